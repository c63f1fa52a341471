#pragma once
// Named sections of the automation dump. Any part of the program contributes to a
// section with a callback returning JSON; several contributors to one section are
// merged in the order they registered (objects merge key by key, a later contributor
// wins on a clash; a non-object value replaces). The battle adds "battle", the host
// "scene", "log", "host", the game "globals", and so on.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace eng {
class SettingsStore;

class DumpRegistry {
public:
    using Provider = std::function<nlohmann::json()>;

    /// Returns a handle for remove(). Call from the main thread.
    static int add(const std::string& section, Provider provider);
    static void remove(int handle);
    /// Removes every contributor (tests).
    static void clear();
    /// Every section, evaluated now: {"section": value, ...}.
    static nlohmann::json collect();
    /// collect() as JSON text. Strings may hold bytes that are not UTF-8 (a damaged
    /// profile's values, names read from a garbled file): each such byte becomes U+FFFD,
    /// so the text is always valid JSON.
    static std::string collectText(int indent = 2);
    /// The settings as {"key": value}: ints and floats as numbers, bools as booleans.
    static nlohmann::json settingsSection(SettingsStore& store);
};

} // namespace eng
