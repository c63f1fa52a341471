// Profile: level unlocks, stars, current level, fruit strings, fort and wall levels.
#include <algorithm>

#include "CsvManager/StringHelpers.h"
#include "CsvManager/swCsvMgr.h"
#include "app/Helper.h"
#include "app/ProfileKeys.h"
#include "app/ProfileLists.h"
#include "engine/base/Log.h"
#include "engine/platform/SettingsStore.h"

namespace {
eng::SettingsStore& store() { return *eng::SettingsStore::getInstance(); }

// Guards the setters that index a level list: an index outside 0 to kLevelCount - 1 is logged
// under the caller's name, and the caller returns without writing.
bool validLevel(int index, const char* what) {
    if (index >= 0 && index < Helper::kLevelCount) return true;
    eng::log("Helper::%s ignores level index %d", what, index);
    return false;
}

// Where each fruit kind lives: "98721" holds kind 0, "93175" kinds 1-4 in entries 0-3.
struct FruitSlot {
    const char* key;
    const char* absent;
    size_t entry;
    size_t entries;
};

// Kind 3 maps to entry 2 of the kOthers text. A kind of 0 or below takes the single-entry text, so
// kind - 1 can't wrap when cast to size_t.
FruitSlot fruitSlot(int kind) {
    if (kind <= 0) return {FruitKeys::kBasic, FruitKeys::kBasicAbsent, 0, 1};
    return {FruitKeys::kOthers, FruitKeys::kOthersAbsent, static_cast<size_t>(kind - 1), 4};
}

std::vector<std::string> readFruitEntries(const FruitSlot& slot) {
    return swCsvMgr::tokenizeStr(store().getString(slot.key, slot.absent), ",");
}

// An entry without a digit holds no grade, so getFruitGrade keeps the kind's defaults instead of
// parsing it.
bool hasDigit(const std::string& s) { return s.find_first_of("0123456789") != std::string::npos; }
} // namespace

// Rewrites the whole list to change one field. The indexing needs readLevelList to return at least
// kLevelCount fields.
void Helper::unlockLevel(int index) {
    if (!validLevel(index, "unlockLevel")) return;
    auto fields = ProfileLists::readLevelList(Keys::kLevelUnlocks, true);
    fields[static_cast<size_t>(index)].assign(
        1, '1'); // (assigning "1" trips a GCC 12 -Wrestrict false positive at -O3)
    ProfileLists::write(Keys::kLevelUnlocks, fields, "|");
}

// Returns an index, not a count: the last level before the first locked field. "1|1|0|1" gives 1,
// because the 0 at index 2 ends the scan and the later 1 is not looked at.
int Helper::getUnlockLevel() {
    auto fields = ProfileLists::read(Keys::kLevelUnlocks, ProfileLists::defaultLevelList(true), "|");
    if (fields.empty()) return 0;
    int last = static_cast<int>(fields.size()) - 1;
    for (int i = 0; i <= last; ++i) {
        if (StringToInt(fields[static_cast<size_t>(i)]) == 0) {
            last = i - 1;
            break;
        }
    }
    // A 0 in the first field leaves last at -1, which becomes level 0.
    return std::clamp(last, 0, kLevelCount - 1);
}

void Helper::setStarByLevel(int index, int stars) {
    if (!validLevel(index, "setStarByLevel")) return;
    auto fields = ProfileLists::readLevelList(Keys::kLevelStars, false);
    std::string& field = fields[static_cast<size_t>(index)];
    // Only a better result replaces the stored one: 2 stars over 3 leave 3.
    if (StringToInt(field) < stars) field = integerToString(stars);
    ProfileLists::write(Keys::kLevelStars, fields, "|");
}

int Helper::getStarByLevel(int index) {
    if (index < 0 || index >= kLevelCount) return 0;
    auto fields = ProfileLists::readLevelList(Keys::kLevelStars, false);
    return StringToInt(fields[static_cast<size_t>(index)]);
}

void Helper::setCurrentLevel(int index) { store().setInt(Keys::kCurrentLevel, index); }

// setCurrentLevel stores the index as given, so the range is enforced here, on reading.
int Helper::getCurrentLevel() {
    return std::clamp(store().getInt(Keys::kCurrentLevel, 0), 0, kLevelCount - 1);
}

// Kinds own four types in a row from kind * 4, so kind 2 has 8 to 11. There "9|1" reads as type 9,
// level 1, while a missing entry gives type 8, level 0.
FruitGrade Helper::getFruitGrade(int kind) {
    kind = std::clamp(kind, 0, 4);
    FruitSlot slot = fruitSlot(kind);
    auto entries = readFruitEntries(slot);
    FruitGrade g{kind * 4, 0};
    if (slot.entry < entries.size() && hasDigit(entries[slot.entry])) {
        auto parts = swCsvMgr::tokenizeStr(entries[slot.entry], "|");
        g.type = parts.empty() ? kind * 4 : StringToInt(parts[0]);
        g.level = parts.size() > 1 ? StringToInt(parts[1]) : 0;
    }
    g.type = std::clamp(g.type, kind * 4, kind * 4 + 3);
    g.level = std::clamp(g.level, 0, 2);
    return g;
}

void Helper::setFruitGrade(int kind, FruitGrade grade) {
    kind = std::clamp(kind, 0, 4);
    FruitSlot slot = fruitSlot(kind);
    auto entries = readFruitEntries(slot);
    // Entries the text lacks are filled with their kinds' defaults.
    auto defaults = swCsvMgr::tokenizeStr(slot.absent, ",");
    // The defaults text must hold slot.entries parts, or defaults[i] would run past its end.
    for (size_t i = entries.size(); i < slot.entries; ++i) entries.push_back(defaults[i]);
    std::string& entry = entries[slot.entry];
    // Leading spaces and tabs survive the rewrite; an entry made of nothing else loses them.
    std::string blanks = entry.substr(0, entry.find_first_not_of(" \t"));
    if (blanks.size() == entry.size()) blanks.clear();
    int type = std::clamp(grade.type, kind * 4, kind * 4 + 3);
    int level = std::clamp(grade.level, 0, 2);
    entry = blanks + integerToString(type) + "|" + integerToString(level);
    ProfileLists::write(slot.key, entries, ",");
}

// Counts the upgrades left: 10 with all five kinds at level 0, none with all at level 2.
int Helper::getFruitCanLevelUpNum() {
    int sum = 0;
    for (int kind = 0; kind < 5; ++kind) sum += 2 - getFruitGrade(kind).level;
    return sum;
}

// gates holds the lowest getUnlockLevel index per kind: kind 3 opens at 7.
bool Helper::isFruitKindAvailable(int kind) {
    static const int gates[5] = {0, 1, 3, 7, 11};
    if (kind < 0 || kind > 4) return false;
    return getUnlockLevel() >= gates[kind];
}

int Helper::getWeaponLevel() { return std::clamp(store().getInt("WEPN", 0), 0, 3); }
int Helper::getDefenceLevel() { return std::clamp(store().getInt("DEF", 0), 0, 3); }
void Helper::setWeaponLevel(int level) { store().setInt("WEPN", std::clamp(level, 0, 3)); }
void Helper::setDefenceLevel(int level) { store().setInt("DEF", std::clamp(level, 0, 3)); }
