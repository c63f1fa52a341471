// Each player-visible change reaches the store as one batch: a kill at any write keeps
// all of it or none.
#include <functional>

#include "ProfileFixture.h"
#include "app/Helper.h"
#include "app/WordsContainer.h"
#include "engine/platform/Clock.h"
#include "engine/platform/MemorySettingsStore.h"

namespace {
// Counts the writes made outside any batch and the outermost batches that wrote.
struct WatchedStore : eng::MemorySettingsStore {
    // depth is the current nesting of batches, and a write at depth 0 counts as loose.
    int depth = 0, loose = 0, batchesWritten = 0;
    bool wroteInBatch = false;
    void put(std::string_view key, Type type, const std::string& value) override {
        if (depth == 0) ++loose;
        else wroteInBatch = true;
        MemorySettingsStore::put(key, type, value);
    }
    void beginBatch() override {
        // Only the outermost begin clears the flag, so a nested batch can't hide an earlier write.
        // Begin, begin, put, end, end counts as one batch, and a batch without writes isn't
        // counted.
        if (depth++ == 0) wroteInBatch = false;
    }
    void endBatch() override {
        if (--depth == 0 && wroteInBatch) ++batchesWritten;
    }
};

class ProfileBatches : public ProfileFixture {
protected:
    // The settings store takes ownership, so the returned reference is valid only until another
    // instance is installed.
    WatchedStore& watch() {
        auto owned = std::make_unique<WatchedStore>();
        WatchedStore* raw = owned.get();
        eng::SettingsStore::setInstance(std::move(owned));
        return *raw;
    }
};
} // namespace

TEST_F(ProfileBatches, EachChangeIsOneBatch) {
    struct Case {
        const char* what;
        std::function<void()> before, change;
    } cases[] = {
        {"first launch", [] {}, [] { WordsContainer::init(); }},
        {"the day's draw", [] { Helper::dataInit(); }, [] { Helper::createTasks(); }},
        {"lives owed by the clock",
         [] {
             Helper::dataInit();
             // Starts from zero lives with a time worth five life intervals and 30 seconds, so
             // several stored values have to change together.
             eng::SettingsStore::getInstance()->setInt("17892", Helper::encode(0));
             Helper::saveCurTime(5 * Helper::kLifeSeconds + 30);
         },
         [] { Helper::getLifeAndResttime(); }},
        {"a life spent from a full stock",
         [] {
             Helper::dataInit();
             eng::SettingsStore::getInstance()->setInt("17892", Helper::encode(5));
         },
         [] { Helper::lifedesc(-1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WatchedStore& store = watch();
        c.before();
        // The preparation writes too, so the counters are zeroed to measure the change alone.
        store.loose = store.batchesWritten = 0;
        c.change();
        EXPECT_EQ(store.loose, 0);
        EXPECT_EQ(store.batchesWritten, 1);
    }
}

// Coins and levels exist but the mark doesn't, as after an interrupted first run. init must keep
// the 5000 coins, fill in what is absent and then set the mark; overwriting everything would lose
// the player's progress.
TEST_F(ProfileBatches, AProfileWithoutItsFirstRunMarkKeepsItsValues) {
    store().setInt("26541", Helper::encode(5000));
    store().setString("22321", "1|1|1|0|");
    WordsContainer::init();
    EXPECT_EQ(Helper::getCoinNum(), 5000);
    EXPECT_EQ(Helper::getUnlockLevel(), 2);
    EXPECT_EQ(store().getInt("578432", 1), 2);
    EXPECT_EQ(Helper::getFrozenNum(), 1); // a missing value gets its first-run value
    EXPECT_EQ(store().getString("98721", ""), "0|0");
}
