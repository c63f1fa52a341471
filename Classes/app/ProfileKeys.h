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

/// The numbered keys of the profile.
namespace Keys {
inline constexpr const char* kFirstRun = "578432";   ///< 1 until the first launch has initialised the profile
inline constexpr const char* kCoins = "26541";       ///< encoded coin count
inline constexpr const char* kGems = "22899";        ///< encoded gem count
inline constexpr const char* kFreezeProps = "65581"; ///< encoded freeze-all props
inline constexpr const char* kKillAllProps = "54541"; ///< encoded kill-all props
inline constexpr const char* kLives = "17892";        ///< encoded lives
inline constexpr const char* kLifeClock = "17983";    ///< epoch seconds the next life counts from
inline constexpr const char* kDayStartYear = "16780"; ///< year of the last day start
inline constexpr const char* kDayStartDay = "17891";  ///< day of year of the last day start
inline constexpr const char* kLoginGiftDay = "16875"; ///< day of month the login gift was last granted
inline constexpr const char* kDailyGiftDay = "16879"; ///< day of month the daily gift pack was last bought
inline constexpr const char* kLevelUnlocks = "22321"; ///< "|" list of 60 unlock flags
inline constexpr const char* kLevelStars = "63221";   ///< "|" list of 60 best star counts
inline constexpr const char* kCurrentLevel = "96421"; ///< the chosen level index
inline constexpr const char* kDailyTasks = "31354";   ///< the day's task ids and progress
inline constexpr const char* kTaskBonusCollected = "35541";   ///< the day's task bonus has been taken
inline constexpr const char* kLaserEnergy = "68132";          ///< the laser charge carried between battles
inline constexpr const char* kFirstVictoryRewarded = "85214"; ///< first level's first win rewarded
} // namespace Keys

/// The fruit strings, "type|level" entries: kind 0 alone, kinds 1-4 in entries 0-3.
namespace FruitKeys {
inline constexpr const char* kBasic = "98721";
inline constexpr const char* kBasicAbsent = "0|0";
inline constexpr const char* kOthers = "93175";
inline constexpr const char* kOthersAbsent = "4|0, 8|0, 12|0, 16|0";
} // namespace FruitKeys

/// The whole key table (T0-T8, F0UNLOCK-F4UNLOCK and M0UNLOCK-M19UNLOCK included).
const std::vector<ProfileKey>& profileKeys();
