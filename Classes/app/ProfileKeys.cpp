#include "app/ProfileKeys.h"

#include <string>

#include "app/ProfileLists.h"

namespace {
using T = ProfileKey::Type;

std::vector<ProfileKey> build() {
    static const std::string unlocked = ProfileLists::defaultLevelList(true);
    static const std::string zeros = ProfileLists::defaultLevelList(false);
    std::vector<ProfileKey> keys = {
        {"578432", T::Int, "1", nullptr},
        {"26541", T::EncodedInt, "0", "0"},
        {"22899", T::EncodedInt, "0", "0"},
        {"65581", T::EncodedInt, "1", "1"},
        {"54541", T::EncodedInt, "1", "1"},
        {"17892", T::EncodedInt, "0", "0"},
        {"17983", T::Text, "-1", "-1"},
        {"16780", T::Int, "-1", "-1"},
        {"17891", T::Int, "-1", "-1"},
        {"16875", T::Int, "0", "0"},
        {"16879", T::Int, "0", "0"},
        {"22321", T::Text, unlocked.c_str(), unlocked.c_str()},
        {"63221", T::Text, zeros.c_str(), zeros.c_str()},
        {"96421", T::Int, "0", "0"},
        {FruitKeys::kBasic, T::Text, FruitKeys::kBasicAbsent, FruitKeys::kBasicAbsent},
        {FruitKeys::kOthers, T::Text, FruitKeys::kOthersAbsent, FruitKeys::kOthersAbsent},
        {"31354", T::Text, "", ""},
        {"35541", T::Bool, "false", "false"},
        {"68132", T::Float, "0", "0"},
        {"85214", T::Bool, "false", "false"},
        {"SOUNDON", T::Bool, "true", nullptr},
        {"MUSICON", T::Bool, "true", nullptr},
        {"WEPN", T::Int, "0", nullptr},
        {"DEF", T::Int, "0", nullptr},
        {"TOTURIALSTOREOVER", T::Bool, "false", nullptr},
        {"PAYPENDING", T::Text, "", nullptr},
        {"SPECIALTUTORIAL", T::Bool, "false", nullptr},
    };
    static const char* const counters[] = {"T0", "T1", "T2", "T3", "T4", "T5", "T6", "T7", "T8"};
    for (const char* k : counters) keys.push_back({k, T::Int, "0", nullptr});
    static const char* const fruits[] = {"F0UNLOCK", "F1UNLOCK", "F2UNLOCK", "F3UNLOCK", "F4UNLOCK"};
    for (const char* k : fruits) keys.push_back({k, T::Bool, "false", nullptr});
    static const char* const monsters[] = {"M0UNLOCK",  "M1UNLOCK",  "M2UNLOCK",  "M3UNLOCK",  "M4UNLOCK",
                                           "M5UNLOCK",  "M6UNLOCK",  "M7UNLOCK",  "M8UNLOCK",  "M9UNLOCK",
                                           "M10UNLOCK", "M11UNLOCK", "M12UNLOCK", "M13UNLOCK", "M14UNLOCK",
                                           "M15UNLOCK", "M16UNLOCK", "M17UNLOCK", "M18UNLOCK", "M19UNLOCK"};
    for (const char* k : monsters) keys.push_back({k, T::Bool, "false", nullptr});
    return keys;
}
} // namespace

const std::vector<ProfileKey>& profileKeys() {
    static const std::vector<ProfileKey> keys = build();
    return keys;
}
