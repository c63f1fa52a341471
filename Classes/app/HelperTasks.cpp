// Profile: the daily tasks (drawing, admission, counters, completion).
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "CsvManager/StringHelpers.h"
#include "app/Helper.h"
#include "app/ProfileKeys.h"
#include "app/ProfileLists.h"
#include "engine/base/Log.h"
#include "engine/platform/SettingsStore.h"

namespace {
eng::SettingsStore& store() { return *eng::SettingsStore::getInstance(); }

// counter is a store key that several tasks may share; a task is complete once that counter
// reaches target.
struct TaskDef {
    int id;
    const char* text;
    const char* counter;
    int target;
};

// Ids 0-5, 10-15 and 20-24 match the ranges in kDrawOrder. Tasks on one counter progress together:
// T3 at 2 completes 11 and 22 and leaves 3 at 2 of 5.
const TaskDef kTasks[] = {
    {0, "Upgrade 1 fort", "T0", 1},   {1, "Upgrade wall", "T1", 1},       {2, "Upgrade fruit 3", "T2", 3},
    {3, "Buy 5 props", "T3", 5},      {4, "Use props x5", "T4", 5},       {5, "Kill 3 bonus boss", "T5", 3},
    {10, "Upgrade 1 fruit", "T2", 1}, {11, "Buy 2 props", "T3", 2},       {12, "Use 2 props", "T4", 2},
    {13, "Kill bonus boss", "T5", 1}, {14, "Clear 5 levels", "T7", 5},    {15, "Defeat 2 boss", "T6", 2},
    {20, "Beat 10 Npcs", "T8", 10},   {21, "Kill 1 bonus boss", "T6", 1}, {22, "Buy 1 prop", "T3", 1},
    {23, "Use prop", "T4", 1},        {24, "Clear 2 levels", "T7", 2},
};

const TaskDef* findTask(int id) {
    for (const auto& t : kTasks)
        if (t.id == id) return &t;
    return nullptr;
}

// Must list each counter kTasks names, or clearTaskData would carry its value over into the next
// task list.
const char* const kCounters[] = {"T0", "T1", "T2", "T3", "T4", "T5", "T6", "T7", "T8"};

// low is included, high is not.
struct Pool {
    int low, high;
};
// Two draws per pool, lowest ids first; checkcanin depends on this order.
const Pool kDrawOrder[6] = {{0, 6}, {0, 6}, {10, 16}, {10, 16}, {20, 25}, {20, 25}};
constexpr int kMaxRestarts = 32;

bool contains(const std::vector<int>& v, int id) { return std::find(v.begin(), v.end(), id) != v.end(); }

// Asked before drawAll's random loop, which would spin forever on a pool with nothing admissible.
bool poolHasAdmissible(const Pool& pool, std::vector<int>& chosen) {
    for (int id = pool.low; id < pool.high; ++id)
        if (Helper::checkcanin(id, chosen)) return true;
    return false;
}

// Skips checkcanin and just avoids duplicates, so the last pass can fill a pool whose remaining
// ids are ruled out.
int lowestUnchosen(const Pool& pool, const std::vector<int>& chosen) {
    for (int id = pool.low; id < pool.high; ++id)
        if (!contains(chosen, id)) return id;
    return pool.low;
}

// One pass over the six pools; false when a pool had no admissible id left.
bool drawAll(std::vector<int>& chosen, bool lastChance) {
    chosen.clear();
    for (const Pool& pool : kDrawOrder) {
        if (!poolHasAdmissible(pool, chosen)) {
            if (!lastChance) return false;
            chosen.push_back(lowestUnchosen(pool, chosen));
            continue;
        }
        int id;
        do id = Helper::getTaskID(pool.low, pool.high);
        while (!Helper::checkcanin(id, chosen));
        chosen.push_back(id);
    }
    return true;
}
} // namespace

void Helper::createTasks() {
    // The new day's stamp, cleared counters and bonus and the task list: one write.
    eng::SettingsStore::Batch whole;
    if (!firstOfDay()) return;
    clearTaskData();
    store().setBool(Keys::kTaskBonusCollected, false);
    // The rejection loop alone never ends when pool A gave 3 and 4 and pool B 14 and 15
    // (pool C then has only 20). Such a day is redrawn from pool A; after the bound the
    // dead-end pool yields its lowest unchosen id, so six ids are always stored.
    std::vector<int> chosen;
    bool done = false;
    // Attempts 0 to 32 allow up to 33 passes; only the last may fall back on lowestUnchosen.
    for (int attempt = 0; attempt <= kMaxRestarts && !done; ++attempt)
        done = drawAll(chosen, attempt == kMaxRestarts);
    std::vector<std::string> fields;
    for (int id : chosen) fields.push_back(integerToString(id));
    ProfileLists::write(Keys::kDailyTasks, fields, "|");
}

// lrand48 is never negative, so 20 and 25 give 20 to 24. An empty range returns low before the
// modulo could divide by zero.
int Helper::getTaskID(int low, int high) {
    if (high <= low) return low;
    return low + static_cast<int>(lrand48() % (high - low));
}

// Refuses duplicates, upgrades with too few levels left, and ids whose counter an earlier pool's
// pick already uses. These counter tests look one way: 22 checks for 3 and 11, but 3 checks for
// neither, which works only while the pools are drawn in kDrawOrder's order.
bool Helper::checkcanin(int id, std::vector<int>& chosen) {
    if (contains(chosen, id)) return false;
    switch (id) {
    case 0: return getWeaponLevel() < 3;
    case 1: return getDefenceLevel() < 3;
    // Task 2 asks for three upgrades, so at least three must be left.
    case 2: return getFruitCanLevelUpNum() > 2;
    case 10: return getFruitCanLevelUpNum() >= 1 && !contains(chosen, 2);
    case 11: return !contains(chosen, 3);
    case 12: return !contains(chosen, 4);
    case 13: return !contains(chosen, 5);
    case 21: return !contains(chosen, 15);
    case 22: return !contains(chosen, 3) && !contains(chosen, 11);
    case 23: return !contains(chosen, 4) && !contains(chosen, 12);
    case 24: return !contains(chosen, 14);
    case 3:
    case 4:
    case 5:
    case 14:
    case 15:
    case 20: return true;
    default: return false;
    }
}

// An id that kTasks lacks counts as not complete.
bool Helper::getTaskCompelete(int id) {
    const TaskDef* t = findTask(id);
    return t && getTaskData(t->counter) >= t->target;
}

int Helper::getTaskCompeleteCount() {
    auto ids = ProfileLists::read(Keys::kDailyTasks, "", "|");
    int n = 0;
    for (const auto& id : ids)
        if (getTaskCompelete(StringToInt(id))) ++n;
    return n;
}

int Helper::getTaskData(const char* key) { return key ? store().getInt(key, 0) : 0; }

// Adds in 64 bits and clamps, so a counter near INT_MAX stops there instead of overflowing. The
// counter is stored before the tasks are counted, so this very step can complete one. True means
// at least six tasks are complete and the bonus flag is unset; later calls can return it again
// until that flag is set.
bool Helper::storeTaskData(const char* key, int amount) {
    if (!key) return false;
    int64_t sum = int64_t{getTaskData(key)} + amount;
    store().setInt(key, static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX)));
    return !store().getBool(Keys::kTaskBonusCollected, false) && getTaskCompeleteCount() > 5;
}

void Helper::clearTaskData() {
    for (const char* key : kCounters) store().setInt(key, 0);
}

std::vector<int> Helper::getTaskIds() {
    auto fields = ProfileLists::read(Keys::kDailyTasks, "", "|");
    std::vector<int> ids;
    // Ids past the sixth are dropped.
    for (size_t i = 0; i < fields.size() && i < 6; ++i) ids.push_back(StringToInt(fields[i]));
    return ids;
}

// The text is a string literal, so the caller may keep the pointer; an unknown id gives an empty
// string.
const char* Helper::getTaskText(int id) {
    const TaskDef* t = findTask(id);
    return t ? t->text : "";
}
