#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/Helper.h"
#include "battle/GameScene.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "hosts/desktop/HostSession.h"
#include "tools/autoplay/BattleBot.h"
#include "tools/autoplay/Campaign.h"
#include "tools/autoplay/PlayerLimits.h"

namespace {

namespace fs = std::filesystem;
constexpr int kLevel = 4; // no tutorial and no new-item notice

/// The real game without rendering, with one level table replaced by a fixture.
class BotField : public ::testing::Test {
protected:
    void SetUp() override {
        // Per process: CTest runs the cases of this fixture in parallel.
        dir_ = fs::temp_directory_path() / ("vorelund_autoplay_field_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "csv");
        eng::setLogQuiet(true);
        host::HostOptions o;
        o.headless = o.noRender = true;
        o.seed = 3;
        o.time = 1767268800;
        o.purchases = host::PurchasePolicy::Decline;
        o.assetDir = VORELUND_ASSET_ROOT;
        session_ = std::make_unique<host::HostSession>(o, nullptr);
        ASSERT_TRUE(session_->launch(nullptr));
        eng::FileUtils::getInstance()->setSearchPaths({dir_.string(), "hd_yingyu/cn"});
        for (int i = 1; i <= kLevel; ++i) Helper::unlockLevel(i);
    }
    void TearDown() override {
        session_.reset();
        fs::remove_all(dir_);
    }

    /// Rows: type list, delays, start x, stop x (boss flags 0), all entering at `startY`.
    void writeLevel(const std::vector<std::array<std::string, 4>>& waves, int startY = 760) {
        std::ofstream f(dir_ / "csv" / ("csvlevel" + std::to_string(kLevel) + ".csv"));
        f << "h\nh\n";
        int id = 0;
        for (const auto& w : waves) {
            const size_t n = std::count(w[0].begin(), w[0].end(), '|') + 1;
            std::string ys, zeros;
            for (size_t i = 0; i < n; ++i) {
                ys += (i ? "|" : "") + std::to_string(startY);
                zeros += (i ? "|" : "") + std::string("0");
            }
            f << id++ << ",0,0," << w[0] << "," << zeros << "," << n << "," << w[1] << "," << w[2] << ","
              << ys << "," << w[3] << "," << ys << "," << zeros << "," << zeros << "\n";
        }
    }

    /// Plays the level with the bot; the battle when it ended, else null.
    GameScene* play(BattleBot& bot, float seconds) {
        Campaign campaign(*session_, {});
        if (!campaign.openBattle(kLevel)) return nullptr;
        GameScene* b = GameScene::getinstance();
        for (long i = 0; b && b->resultShown < 0 && i < long(seconds * 60); ++i) {
            bot.update();
            session_->step();
            b = GameScene::getinstance();
        }
        return (b && b->resultShown >= 0) ? b : nullptr;
    }

    fs::path dir_;
    std::unique_ptr<host::HostSession> session_;
};

TEST_F(BotField, WalkersAcrossTheFieldAreShotDownWithEveryAimedTapAShot) {
    writeLevel({{"0|0|0|0", "0|1|2|3", "60|200|300|420", "80|220|300|400"},
                {"4|0|4", "0|0|1", "420|240|60", "400|240|80"}});
    BattleBot bot(*session_);
    GameScene* b = play(bot, 240);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->resultShown, 1);
    ASSERT_GT(b->shotCount, 0);
    // The bot taps the field only with a ready fruit, so every aimed tap leaves as a shot.
    EXPECT_EQ(b->shotCount, bot.counters().aimedShots);
    EXPECT_GE(float(b->hitCount) / float(b->shotCount), 0.85f);
    EXPECT_EQ(b->monsters.size(), 0u);
}

TEST_F(BotField, EveryPurchaseIsDeclinedAndAFallenWallIsADefeat) {
    // Bosses far beyond a fresh cherry: the wall falls and the revive is offered.
    writeLevel({{"19|19|19", "0|0|0", "100|240|380", "100|240|380"},
                {"19|19|19", "0|0|0", "100|240|380", "100|240|380"},
                {"19|19|19", "0|0|0", "100|240|380", "100|240|380"}});
    const int coins = Helper::getCoinNum(), gems = Helper::getGemNum();
    BattleBot bot(*session_);
    GameScene* b = play(bot, 900);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->resultShown, 0);
    bool revive = false;
    for (const auto& r : session_->bridge().records()) {
        if (host::DesktopHostBridge::isNotice(r.request.item)) continue;
        EXPECT_EQ(r.state, host::DesktopHostBridge::Record::State::Declined) << "item " << r.request.item;
        revive = revive || r.request.item == '8';
    }
    EXPECT_TRUE(revive);
    EXPECT_GE(Helper::getCoinNum(), coins); // nothing was bought with them
    EXPECT_GE(Helper::getGemNum(), gems);
}

TEST_F(BotField, APlayersTapRateAndReactionHoldForEveryShot) {
    // Walkers showing up on the field a tick apart: each can be shot the moment it shows.
    writeLevel({{"0|0|0|0|0|0", "0|1|2|3|4|5", "80|160|240|320|400|240", "80|160|240|320|400|240"}}, 600);
    PlayerLimits novice;
    ASSERT_TRUE(PlayerLimits::profile("novice", novice));
    BattleBot bot(*session_, novice, 5);
    Campaign campaign(*session_, {});
    ASSERT_TRUE(campaign.openBattle(kLevel));
    GameScene* b = GameScene::getinstance();
    std::vector<long> shotFrames;
    long firstShowUp = -1;
    for (long frame = 0; b && b->resultShown < 0 && frame < 240L * 60; ++frame) {
        for (const auto& m : b->monsters)
            if (firstShowUp < 0 && m && !m->hidden) firstShowUp = frame;
        const int before = b->shotCount;
        bot.update();
        session_->step();
        b = GameScene::getinstance();
        if (b && b->shotCount > before) shotFrames.push_back(frame);
    }
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->resultShown, 1) << "six walkers are within a novice's reach";
    ASSERT_GE(shotFrames.size(), 6u);
    ASSERT_GE(firstShowUp, 0);
    // 400 ms from the first monster's showing to the first shot at it.
    EXPECT_GE(shotFrames.front() - firstShowUp, 24);
    // Two taps a second: shots at least 30 steps apart.
    for (size_t i = 1; i < shotFrames.size(); ++i)
        EXPECT_GE(shotFrames[i] - shotFrames[i - 1], 30) << "shot " << i;
}

} // namespace
