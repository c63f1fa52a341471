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

/// The whole key table (T0-T8, F0UNLOCK-F4UNLOCK and M0UNLOCK-M19UNLOCK included).
const std::vector<ProfileKey>& profileKeys();
