#pragma once
// Every key of the player profile with its type and the value an absent key reads as.
#include <vector>

struct ProfileKey {
    enum class Type { Int, EncodedInt, Bool, Float, Text };
    const char* key;
    Type type;
    const char* absent;   ///< absent value as text (decoded for encoded integers)
    const char* firstRun; ///< written by Helper::dataInit; null when not written there
};

/// The fruit strings, "type|level" entries: kind 0 alone, kinds 1-4 in entries 0-3.
namespace FruitKeys {
inline constexpr const char* kBasic = "98721";
inline constexpr const char* kBasicAbsent = "0|0";
inline constexpr const char* kOthers = "93175";
inline constexpr const char* kOthersAbsent = "4|0, 8|0, 12|0, 16|0";
} // namespace FruitKeys

/// The whole key table (T0-T8, F0UNLOCK-F4UNLOCK and M0UNLOCK-M19UNLOCK included).
const std::vector<ProfileKey>& profileKeys();
