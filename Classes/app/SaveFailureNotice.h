#pragma once
// Tells the player, once per run, that the profile cannot be saved (a full disk, a
// read-only data folder): a line at the top of the screen for four seconds. What the
// player earns meanwhile stays in memory and is written when the store takes writes again.
#include "engine/base/Ref.h"

namespace eng {
class Node;
}

class SaveFailureNotice {
public:
    static constexpr int kTag = 9400;
    static constexpr float kSeconds = 4.0f;
    static constexpr const char* kText = "Progress cannot be saved";

    /// Hooks the notice to the current settings store.
    static void install();
    /// Drops a notice still waiting for a scene (tests, the app object's end).
    static void uninstall();
};
