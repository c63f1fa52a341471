/*
 * Builds the profile's key table once, on first use, and hands out the same read-only vector
 * afterwards. Each row pairs a key with its type, the text it reads as when absent and, for some
 * keys, the text the first launch stores. WordsContainer walks the table to find which first-run
 * values a store still lacks, so a row's last column decides whether the key takes part in that
 * check.
 */
#include "app/ProfileKeys.h"

#include <string>

#include "app/ProfileLists.h"

namespace {
using T = ProfileKey::Type;

std::vector<ProfileKey> build() {
    // The rows keep bare pointers into these two strings. They are static so that the pointers
    // stay valid after build() returns; as plain locals they would dangle.
    static const std::string unlocked = ProfileLists::defaultLevelList(true);
    static const std::string zeros = ProfileLists::defaultLevelList(false);
    // Values of encoded integers stand here in plain form, and writeFirstRunValue encodes them
    // when storing. The first-run mark has a null last column because initProfileOnFirstRun writes
    // it separately.
    std::vector<ProfileKey> keys = {
        {Keys::kFirstRun, T::Int, "1", nullptr},
        {Keys::kCoins, T::EncodedInt, "0", "0"},
        {Keys::kGems, T::EncodedInt, "0", "0"},
        {Keys::kFreezeProps, T::EncodedInt, "1", "1"},
        {Keys::kKillAllProps, T::EncodedInt, "1", "1"},
        {Keys::kLives, T::EncodedInt, "0", "0"},
        {Keys::kLifeClock, T::Text, "-1", "-1"},
        {Keys::kDayStartYear, T::Int, "-1", "-1"},
        {Keys::kDayStartDay, T::Int, "-1", "-1"},
        {Keys::kLoginGiftDay, T::Int, "0", "0"},
        {Keys::kDailyGiftDay, T::Int, "0", "0"},
        {Keys::kLevelUnlocks, T::Text, unlocked.c_str(), unlocked.c_str()},
        {Keys::kLevelStars, T::Text, zeros.c_str(), zeros.c_str()},
        {Keys::kCurrentLevel, T::Int, "0", "0"},
        {FruitKeys::kBasic, T::Text, FruitKeys::kBasicAbsent, FruitKeys::kBasicAbsent},
        {FruitKeys::kOthers, T::Text, FruitKeys::kOthersAbsent, FruitKeys::kOthersAbsent},
        {Keys::kDailyTasks, T::Text, "", ""},
        {Keys::kTaskBonusCollected, T::Bool, "false", "false"},
        {Keys::kLaserEnergy, T::Float, "0", "0"},
        {Keys::kFirstVictoryRewarded, T::Bool, "false", "false"},
        {"SOUNDON", T::Bool, "true", nullptr},
        {"MUSICON", T::Bool, "true", nullptr},
        {"WEPN", T::Int, "0", nullptr},
        {"DEF", T::Int, "0", nullptr},
        {"TOTURIALSTOREOVER", T::Bool, "false", nullptr},
        {"PAYPENDING", T::Text, "", nullptr},
        {"SPECIALTUTORIAL", T::Bool, "false", nullptr},
    };
    // These loops add 9, 5 and 20 rows with a null last column, so they never count as missing on
    // a first launch.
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
