#pragma once
// The real game without rendering, with one level table replaced by a fixture.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/Helper.h"
#include "battle/GameScene.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "hosts/desktop/HostSession.h"
#include "tools/autoplay/BattleBot.h"
#include "tools/autoplay/Campaign.h"

namespace autoplay_test {

namespace fs = std::filesystem;
inline constexpr int kLevel = 4; // no tutorial and no new-item notice

class BotField : public ::testing::Test {
protected:
    void SetUp() override {
        // Per process: CTest runs the cases of this fixture in parallel.
        dir_ = fs::temp_directory_path() / ("vorelund_autoplay_field_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "csv");
        eng::setLogQuiet(true);
        options_.headless = options_.noRender = true;
        options_.seed = 3;
        options_.time = 1767268800;
        options_.purchases = host::PurchasePolicy::Decline;
        options_.assetDir = VORELUND_ASSET_ROOT;
        options_.overlayDir = dir_.string();
        session_ = launch(options_);
        ASSERT_TRUE(session_);
        for (int i = 1; i <= kLevel; ++i) Helper::unlockLevel(i);
    }
    static std::unique_ptr<host::HostSession> launch(const host::HostOptions& o) {
        auto s = std::make_unique<host::HostSession>(o, nullptr);
        return s->launch(nullptr) ? std::move(s) : nullptr;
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
    GameScene* play(Finger& finger, BattleBot& bot, float seconds) {
        Campaign campaign(*session_, {});
        if (!campaign.openBattle(kLevel)) return nullptr;
        GameScene* b = GameScene::getinstance();
        for (long i = 0; b && b->run().resultShown < 0 && i < long(seconds * 60); ++i) {
            bot.update();
            session_->step();
            finger.tick();
            b = GameScene::getinstance();
        }
        return (b && b->run().resultShown >= 0) ? b : nullptr;
    }

    fs::path dir_;
    host::HostOptions options_;
    std::unique_ptr<host::HostSession> session_;
};

} // namespace autoplay_test
