/*
 * Checks the six daily tasks: how they are drawn, how progress is counted and when the bonus
 * becomes due. A draw takes two ids from each of three pools and rejects an id whose progress
 * counter is already in use or whose upgrade is exhausted. Progress is added to the counters T0 to
 * T8, and completion is worked out from them. SetUp writes the first-run values, and the random
 * seed and the clock then decide which tasks a test gets.
 */
#include <algorithm>
#include <cstdlib>
#include <set>

#include "ProfileFixture.h"
#include "app/Helper.h"
#include "engine/platform/Clock.h"

namespace {
class TasksTest : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        Helper::dataInit();
    }
    // Fort and wall at level 3 and every fruit at level 2: pool A then admits only 3, 4
    // and 5, which makes the pool-C dead end (A = {3, 4}, B = {14, 15}) frequent.
    void maxOutUpgrades() {
        Helper::setWeaponLevel(3);
        Helper::setDefenceLevel(3);
        store().setString("98721", "3|2");
        store().setString("93175", "7|2, 11|2, 15|2, 19|2");
    }
    void newDay() { eng::Clock::advance(86400); }
    // A separate copy of the id-to-counter mapping. Ids that share a counter, such as 3, 11 and
    // 22, must not be drawn together, because the same progress would advance them at once.
    static const char* counterOf(int id) {
        switch (id) {
        case 0: return "T0";
        case 1: return "T1";
        case 2:
        case 10: return "T2";
        case 3:
        case 11:
        case 22: return "T3";
        case 4:
        case 12:
        case 23: return "T4";
        case 5:
        case 13: return "T5";
        case 15:
        case 21: return "T6";
        case 14:
        case 24: return "T7";
        case 20: return "T8";
        }
        return "?";
    }
};
} // namespace

TEST_F(TasksTest, AdmissionRules) {
    struct Case {
        int id;
        std::vector<int> chosen;
        bool admitted;
    } cases[] = {
        {3, {}, true},     {3, {3}, false},     {11, {3}, false},  {11, {4}, true},   {22, {3}, false},
        {22, {11}, false}, {22, {4, 12}, true}, {23, {12}, false}, {21, {15}, false}, {21, {14}, true},
        {24, {14}, false}, {13, {5}, false},    {12, {4}, false},  {10, {2}, false},  {10, {}, true},
        {0, {}, true},     {2, {}, true},       {20, {}, true},    {6, {}, false},    {-1, {}, false},
    };
    for (auto& c : cases) EXPECT_EQ(Helper::checkcanin(c.id, c.chosen), c.admitted) << "id " << c.id;

    maxOutUpgrades();
    std::vector<int> none;
    EXPECT_FALSE(Helper::checkcanin(0, none)); // fort at level 3
    EXPECT_FALSE(Helper::checkcanin(1, none)); // wall at level 3
    EXPECT_FALSE(Helper::checkcanin(2, none)); // no fruit level-ups left
    EXPECT_FALSE(Helper::checkcanin(10, none));
    // Leaves a single level-up, on the first fruit.
    store().setString("98721", "3|1");
    EXPECT_TRUE(Helper::checkcanin(10, none));
    EXPECT_FALSE(Helper::checkcanin(2, none)); // needs more than 2
}

TEST_F(TasksTest, TasksAreDrawnOncePerDayAndZeroTheCounters) {
    Helper::createTasks();
    auto first = Helper::getTaskIds();
    ASSERT_EQ(first.size(), 6u);
    std::string text = store().getString("31354", "");
    EXPECT_EQ(std::count(text.begin(), text.end(), '|'), 6);
    EXPECT_EQ(text.back(), '|');

    Helper::storeTaskData("T7", 2);
    store().setBool("35541", true);
    eng::Clock::advance(3600);
    Helper::createTasks(); // same day: nothing changes
    EXPECT_EQ(Helper::getTaskIds(), first);
    EXPECT_EQ(Helper::getTaskData("T7"), 2);
    EXPECT_TRUE(store().getBool("35541", false));

    setNow(utc(2026, 12, 31, 20));
    Helper::createTasks();
    setNow(utc(2027, 1, 1, 8)); // 1 January after 31 December
    // Counted before the new draw, so the zero below must come from createTasks.
    Helper::storeTaskData("T7", 2);
    Helper::createTasks();
    EXPECT_EQ(Helper::getTaskData("T7"), 0);
    // With true as the default, a false here means that the flag was written and not just removed.
    EXPECT_FALSE(store().getBool("35541", true));
    EXPECT_EQ(Helper::getTaskIds().size(), 6u);
}

TEST_F(TasksTest, EveryDrawEndsWithSixAdmissibleTasksOnSeparateCounters) {
    maxOutUpgrades();
    int deadEnds = 0;
    for (long seed = 1; seed <= 1500; ++seed) {
        // What the plain rejection loop would draw for pools A and B with this seed.
        srand48(seed);
        std::vector<int> plain;
        // Pool B cannot get stuck: 14 and 15 share no counter with 3, 4 or 5, so two ids remain
        // whatever pool A gave.
        for (auto [low, high] : {std::pair{0, 6}, {0, 6}, {10, 16}, {10, 16}}) {
            int id;
            do id = Helper::getTaskID(low, high);
            while (!Helper::checkcanin(id, plain));
            plain.push_back(id);
        }
        std::sort(plain.begin(), plain.end());
        // These four use T3, T4, T7 and T6. In pool C that rules out 22, 23, 24 and 21, which
        // leaves only 20 for two places, so a plain rejection loop would not end.
        bool deadEnd = plain == std::vector<int>{3, 4, 14, 15};
        deadEnds += deadEnd;

        // The same seed again, so that createTasks starts from the point where the plain loop
        // began.
        srand48(seed);
        newDay();
        Helper::createTasks();
        auto ids = Helper::getTaskIds();
        ASSERT_EQ(ids.size(), 6u) << "seed " << seed;
        std::set<std::string> counters;
        std::vector<int> prefix;
        const std::pair<int, int> pools[6] = {{0, 6}, {0, 6}, {10, 16}, {10, 16}, {20, 25}, {20, 25}};
        for (size_t i = 0; i < 6; ++i) {
            EXPECT_GE(ids[i], pools[i].first) << "seed " << seed;
            EXPECT_LT(ids[i], pools[i].second) << "seed " << seed;
            // Checked against the ids before it, in the order in which they were stored.
            EXPECT_TRUE(Helper::checkcanin(ids[i], prefix)) << "seed " << seed << " id " << ids[i];
            prefix.push_back(ids[i]);
            counters.insert(counterOf(ids[i]));
        }
        EXPECT_EQ(counters.size(), 6u) << "seed " << seed;
        // After a dead end createTasks has to choose differently, so the comparison is made for
        // the other seeds only.
        if (!deadEnd) {
            // No dead end: the same lrand48 sequence as the plain loop.
            std::vector<int> firstFour(ids.begin(), ids.begin() + 4);
            std::sort(firstFour.begin(), firstFour.end());
            EXPECT_EQ(firstFour, plain) << "seed " << seed;
        }
    }
    EXPECT_GT(deadEnds, 10); // the dead end was really exercised
}

TEST_F(TasksTest, FortAtLevelThreeNeverDrawsTaskZero) {
    Helper::setWeaponLevel(3);
    for (long seed = 1; seed <= 300; ++seed) {
        srand48(seed);
        newDay();
        Helper::createTasks();
        auto ids = Helper::getTaskIds();
        EXPECT_EQ(std::count(ids.begin(), ids.end(), 0), 0) << "seed " << seed;
        bool has3 = std::count(ids.begin(), ids.end(), 3) > 0;
        bool has11or22 = std::count(ids.begin(), ids.end(), 11) + std::count(ids.begin(), ids.end(), 22) > 0;
        EXPECT_FALSE(has3 && has11or22) << "seed " << seed;
    }
}

TEST_F(TasksTest, CompletionAndTheBonusFlag) {
    // Tasks 2 and 10 share T2, which a draw would not allow. Here it shows one counter finishing
    // them at different amounts, task 10 at 2 and task 2 at 3.
    store().setString("31354", "0|1|2|10|20|24|");
    struct Step {
        const char* key;
        int amount;
        bool bonus;
        int complete;
    } steps[] = {
        {"T0", 1, false, 1},  {"T1", 1, false, 2}, {"T2", 2, false, 3}, // task 10 done, task 2 not yet
        {"T8", 10, false, 4}, {"T7", 2, false, 5}, {"T2", 1, true, 6},
    };
    for (const auto& s : steps) {
        // The return value turns true on the step that completes the sixth task, here T2 going
        // from 2 to 3.
        EXPECT_EQ(Helper::storeTaskData(s.key, s.amount), s.bonus) << s.key;
        EXPECT_EQ(Helper::getTaskCompeleteCount(), s.complete) << s.key;
    }
    EXPECT_TRUE(Helper::getTaskCompelete(2));
    store().setBool("35541", true); // bonus collected
    // Once the bonus is collected nothing more is due, but the counter still goes from 2 to 3.
    EXPECT_FALSE(Helper::storeTaskData("T7", 1));
    EXPECT_EQ(Helper::getTaskData("T7"), 3);
}

TEST_F(TasksTest, ShortOrUnknownTaskListsAreSafe) {
    store().setString("31354", "3|99|");
    Helper::storeTaskData("T3", 5);
    // An id that no task has stays in the list but does not count as complete.
    EXPECT_EQ(Helper::getTaskIds(), (std::vector<int>{3, 99}));
    EXPECT_EQ(Helper::getTaskCompeleteCount(), 1);
    EXPECT_FALSE(Helper::getTaskCompelete(99));
    EXPECT_STREQ(Helper::getTaskText(99), "");
    EXPECT_STREQ(Helper::getTaskText(21), "Kill 1 bonus boss");
    EXPECT_EQ(Helper::getTaskData(nullptr), 0);
    Helper::clearTaskData();
    EXPECT_EQ(Helper::getTaskData("T3"), 0);
}
