// Profile: encoding, currencies, lives, days and gifts, conversions, first-run values.
#include "app/Helper.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "CsvManager/StringHelpers.h"
#include "app/ProfileKeys.h"
#include "app/ProfileLists.h"
#include "engine/platform/Clock.h"
#include "engine/platform/SettingsStore.h"

namespace {
eng::SettingsStore& store() { return *eng::SettingsStore::getInstance(); }

// Counts whose encoding still fits in int32: [(INT32_MIN - A) / K, (INT32_MAX - A) / K].
constexpr int64_t kMinCount = (int64_t{INT_MIN} - Helper::kEncodeA) / Helper::kEncodeK;
// The upper limit is 715827430, which encodes to exactly INT_MAX; the lower one, -715828335,
// encodes to INT_MIN.
constexpr int64_t kMaxCount = (int64_t{INT_MAX} - Helper::kEncodeA) / Helper::kEncodeK;

int saturateCount(int64_t n) { return static_cast<int>(std::clamp(n, kMinCount, kMaxCount)); }

int readEncoded(const char* key, int absent) {
    // The fallback is encoded too, so stored and absent values take the same path through decode:
    // an absent count of 1 is passed as 1360.
    return Helper::decode(store().getInt(key, Helper::encode(absent)));
}
void writeEncoded(const char* key, int64_t n) { store().setInt(key, Helper::encode(saturateCount(n))); }

int addEncoded(const char* key, int absent, int delta, bool floorAtZero) {
    // Added in 64 bits so that a large delta can't overflow before the result is saturated.
    int64_t sum = int64_t{readEncoded(key, absent)} + delta;
    if (floorAtZero) sum = std::max<int64_t>(sum, 0);
    int n = saturateCount(sum);
    writeEncoded(key, n);
    return n;
}

std::string twoDigits(int64_t v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%02lld", static_cast<long long>(v));
    return buf;
}

// Uses only characters that the digit atlas of getAthlas0 contains.
const char* const kNoTimer = ";;:;;";
} // namespace

int Helper::encode(int n) { return static_cast<int>(int64_t{saturateCount(n)} * kEncodeK + kEncodeA); }

int Helper::decode(int v) {
    // Widened first, because subtracting 1357 from a value near INT_MIN would overflow an int.
    int64_t d = int64_t{v} - kEncodeA;
    // A valid value leaves no remainder: 1360 gives 1 and 1354 gives -1, while 1361 reads as 0.
    if (d % kEncodeK != 0) return 0;
    return static_cast<int>(d / kEncodeK);
}

int Helper::getCoinNum() { return readEncoded(Keys::kCoins, 0); }
int Helper::getGemNum() { return readEncoded(Keys::kGems, 0); }
// No floor here, so coins and gems can go below zero; displayCount shows such a balance as 0.
int Helper::coinNumDesc(int delta) { return addEncoded(Keys::kCoins, 0, delta, false); }
int Helper::gemNumDesc(int delta) { return addEncoded(Keys::kGems, 0, delta, false); }
int Helper::getFrozenNum() { return readEncoded(Keys::kFreezeProps, 1); }
int Helper::getKillallNum() { return readEncoded(Keys::kKillAllProps, 1); }
// The fallback of 1 must match the one in getFrozenNum and the value dataInit writes, or an absent
// key would count differently when read and when changed.
int Helper::frozenNumDesc(int delta) { return addEncoded(Keys::kFreezeProps, 1, delta, true); }
int Helper::killallNumDesc(int delta) { return addEncoded(Keys::kKillAllProps, 1, delta, true); }

int Helper::lifedesc(int delta) {
    eng::SettingsStore::Batch whole; // the clock and the lives together
    // Reads the stored count without applying regeneration; getLifeAndResttime does that.
    int n = readEncoded(Keys::kLives, 0);
    // Spending from a full stock starts the regeneration clock now.
    if (n >= kLifeCap && delta < 0) saveCurTime(0);
    // Additions aren't capped at kLifeCap: 5 lives plus 3 are stored as 8. Too large a cost
    // empties the stock: 2 lives with a delta of -3 store 0 and return -1.
    int64_t result = int64_t{n} + delta;
    if (result < 0) {
        writeEncoded(Keys::kLives, 0);
        return -1;
    }
    int stored = saturateCount(result);
    writeEncoded(Keys::kLives, stored);
    return stored;
}

std::vector<std::string> Helper::getLifeAndResttime() {
    eng::SettingsStore::Batch whole; // the advanced clock and the lives it paid out together
    int n = readEncoded(Keys::kLives, 0);
    // A stock above the cap is returned before the clock is looked at, so the clamp below can't
    // cut 8 lives to 5.
    if (n > kLifeCap) return {integerToString(n), kNoTimer};
    // Bounded so an absurd stored clock cannot overflow the subtraction.
    constexpr int64_t kClockLimit = int64_t{1} << 62;
    // An absent clock reads as -1, so elapsed is the current time plus one. Once that reaches 2700
    // seconds, five intervals are due, which fills the 0 lives of a new profile.
    int64_t clock =
        std::clamp(string2long(store().getString(Keys::kLifeClock, "-1")), -kClockLimit, kClockLimit);
    int64_t elapsed = eng::Clock::now() - clock;
    // A clock in the future gives a negative interval count; it must not take lives.
    int64_t k = std::max<int64_t>(elapsed / kLifeSeconds, 0);
    // Keeps the part of an interval already waited. With 1 life and 1300 s elapsed, k is 2, the
    // clock moves to 220 s ago, the lives become 3 and the rest is 320 s, shown as "05:20".
    if (k > 0) saveCurTime(elapsed - kLifeSeconds * k);
    int lives = static_cast<int>(std::clamp<int64_t>(int64_t{n} + k, 0, kLifeCap));
    writeEncoded(Keys::kLives, lives);
    if (lives == kLifeCap) return {integerToString(lives), kNoTimer};
    // The remainder is the same before and after the clock was moved, so the old elapsed still
    // serves. It is 0 right after a payout, which shows the full "09:00".
    int64_t r = kLifeSeconds - (elapsed % kLifeSeconds);
    return {integerToString(lives), twoDigits(r / 60) + ":" + twoDigits(r % 60)};
}

void Helper::saveCurTime(int64_t elapsed) {
    store().setString(Keys::kLifeClock, longToString(eng::Clock::now() - elapsed));
}

bool Helper::firstOfDay() {
    eng::CalendarTime t = eng::Clock::localTime();
    int storedYear = store().getInt(Keys::kDayStartYear, -1);
    int storedDay = store().getInt(Keys::kDayStartDay, -1);
    // The year is compared first, so day 1 of a new year counts as later than day 365 of the old
    // one. A device clock set back gives false and leaves the stored day alone.
    if (t.year > storedYear || (t.year == storedYear && t.dayOfYear > storedDay)) {
        // Year and day belong together; a new year stored with the old day 365 would hold back the
        // days that follow.
        eng::SettingsStore::Batch whole;
        store().setInt(Keys::kDayStartDay, t.dayOfYear);
        store().setInt(Keys::kDayStartYear, t.year);
        return true;
    }
    return false;
}

bool Helper::ShowLoginGift() {
    // The default 0 stands for no gift taken yet, so a new profile is offered one; SetLoginGift
    // ends the offer by storing the current day.
    return eng::Clock::localTime().dayOfMonth != store().getInt(Keys::kLoginGiftDay, 0);
}
bool Helper::ShowDailyGift() {
    return eng::Clock::localTime().dayOfMonth != store().getInt(Keys::kDailyGiftDay, 0);
}
void Helper::SetLoginGift() { store().setInt(Keys::kLoginGiftDay, eng::Clock::localTime().dayOfMonth); }
void Helper::SetDailyGift() { store().setInt(Keys::kDailyGiftDay, eng::Clock::localTime().dayOfMonth); }

std::string Helper::getRestTime() {
    eng::CalendarTime t = eng::Clock::localTime();
    // At 23:59:59 one second is left, giving "00:00:01"; the result stays within 1 to 86400 for an
    // ordinary time of day.
    int r = 86400 - (t.hour * 3600 + t.minute * 60 + t.second);
    return twoDigits(r / 3600) + ":" + twoDigits((r % 3600) / 60) + ":" + twoDigits(r % 60);
}

void Helper::dataInit() {
    auto& s = store();
    // Groups all the writes, so that the profile is set up as a whole.
    eng::SettingsStore::Batch whole;
    s.setInt(Keys::kLoginGiftDay, 0);
    s.setInt(Keys::kDailyGiftDay, 0);
    s.setInt(Keys::kDayStartYear, -1);
    s.setInt(Keys::kDayStartDay, -1);
    // The counts, the clock and the day values here repeat the fallbacks that the readers above
    // use for absent keys; change both together.
    s.setInt(Keys::kLives, encode(0));
    s.setString(Keys::kLifeClock, "-1");
    s.setInt(Keys::kFreezeProps, encode(1));
    s.setInt(Keys::kKillAllProps, encode(1));
    s.setInt(Keys::kCoins, encode(0));
    s.setInt(Keys::kGems, encode(0));
    s.setBool(Keys::kTaskBonusCollected, false);
    s.setString(Keys::kDailyTasks, "");
    s.setString(FruitKeys::kBasic, FruitKeys::kBasicAbsent);
    s.setString(FruitKeys::kOthers, FruitKeys::kOthersAbsent);
    s.setString(Keys::kLevelUnlocks, ProfileLists::defaultLevelList(true));
    s.setString(Keys::kLevelStars, ProfileLists::defaultLevelList(false));
    s.setInt(Keys::kCurrentLevel, 0);
    s.setFloat(Keys::kLaserEnergy, 0.0f);
    s.setBool(Keys::kFirstVictoryRewarded, false);
}

std::string Helper::integerToString(int n) { return std::to_string(n); }
std::string Helper::longToString(int64_t n) { return std::to_string(n); }
// Text without leading digits gives 0 and values beyond 64 bits saturate, so a damaged life clock
// never throws.
int64_t Helper::string2long(const std::string& text) { return StringToLongLong(text); }
// A null pointer gives an empty string, as constructing a std::string from null is undefined.
std::string Helper::GbkToUtf8(const char* text) { return text ? std::string(text) : std::string(); }
std::string Helper::displayCount(int n) { return std::to_string(std::max(n, 0)); }
