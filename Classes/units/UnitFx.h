#pragma once
// Small helpers the battle units share: one-shot particle effects and sound effects.
#include <string>

#include "engine/base/Geometry.h"

namespace eng {
class Node;
}

class UnitFx {
public:
    /// A particle effect from `plist` at `pos` in `parent`, removing itself when done.
    /// Nothing (and no failure) when the parent is null or the file is missing.
    static void addParticle(eng::Node* parent, const std::string& plist, eng::Vec2 pos, int z = 0,
                            float scale = 1.0f);
    /// Plays a sound effect (Helper::playEffect; nothing when sound is off).
    static void playEffect(const std::string& name);
};
