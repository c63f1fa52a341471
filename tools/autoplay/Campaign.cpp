#include "tools/autoplay/Campaign.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "CsvManager/CsvLevel.h"
#include "CsvManager/swCsvMgr.h"
#include "app/Globals.h"
#include "app/Helper.h"
#include "battle/GameScene.h"
#include "engine/base/Log.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Director.h"
#include "hosts/desktop/HostSession.h"
#include "menus/GameLoading.h"
#include "tools/autoplay/MemoryProbe.h"
#include "tools/autoplay/ProcessStats.h"
#include "units/Defence.h"
#include "units/Fort.h"

namespace {
constexpr int kStepsPerSecond = 60;
/// Time the result layer takes to show and store its stars.
constexpr int kResultSteps = 6 * kStepsPerSecond;
/// Lives regenerate one per 540 s; a day ahead refills them.
constexpr int64_t kClockPerTry = 24 * 3600;

GameScene* liveBattle() {
    GameScene* b = GameScene::getinstance();
    return (b && b->getParent() && b->getParent() == eng::Director::getInstance()->getRunningScene())
               ? b
               : nullptr;
}

void countTable(int level, int& waves, int& monsters) {
    CsvLevel* table = swCsvMgr::getInst()->getCsv("csvlevel" + std::to_string(level), 0);
    waves = monsters = 0;
    if (!table) return;
    waves = static_cast<int>(table->GetAll().size());
    for (const auto& [id, row] : table->GetAll()) monsters += row ? row->monster_count : 0;
}
} // namespace

Campaign::Campaign(host::HostSession& session, Options options)
    : session_(session), options_(options), bot_(session, options.limits, options.botSeed) {}

void Campaign::stepOnce() {
    session_.step();
    ++steps_;
}

bool Campaign::openBattle(int level) {
    // The level map's start path: the chosen level, then the battle through the loading scene.
    Helper::setCurrentLevel(level);
    whichScene = 2;
    eng::Director::getInstance()->replaceScene(GameLoading::scene());
    stepOnce();
    // The previous screen has exited and released its assets: the figures between levels.
    if (options_.memory)
        std::printf("# between %d rss_kb %ld %s\n", level + 1, ProcessStats::rssKb(),
                    MemoryProbe::line().c_str());
    for (int i = 0; i < 30 * kStepsPerSecond; ++i) {
        if (GameScene* b = liveBattle(); b && b->currentLevel == level && b->resultShown < 0) return true;
        stepOnce();
    }
    return false;
}

Campaign::TryResult Campaign::playTry(int level) {
    TryResult t;
    eng::Clock::advance(kClockPerTry);
    if (!openBattle(level)) {
        eng::log("campaign: level %d did not open", level);
        return t;
    }
    bot_.reset();
    const long limit = long(options_.timeLimit * kStepsPerSecond);
    long battleSteps = 0;
    GameScene* battle = liveBattle();
    while (battle && battleSteps < limit && battle->resultShown < 0) {
        if (options_.trace && battleSteps % kStepsPerSecond == 0) trace(*battle, battleSteps);
        bot_.update();
        stepOnce();
        ++battleSteps;
        battle = liveBattle();
    }
    t.seconds = float(battleSteps) / kStepsPerSecond;
    if (!battle) return t;
    t.finished = battle->resultShown >= 0;
    t.won = battle->resultShown == 1;
    t.shots = battle->shotCount;
    t.hits = battle->hitCount;
    t.accuracy = t.shots > 0 ? float(t.hits) / float(t.shots) : 0.0f;
    if (const auto* w = battle->getChildByTag<Defence>(GameScene::kWallTag); w && w->maxHp > 0)
        t.durability = std::max(0.0f, float(w->hp) / float(w->maxHp));
    for (int i = 0; i < kResultSteps && liveBattle(); ++i) stepOnce();
    if (GameScene* b = liveBattle()) {
        t.coins = b->coinsCollected;
        t.gems = b->gemsCollected;
    }
    return t;
}

void Campaign::trace(const GameScene& b, long steps) const {
    const eng::Node* hand = b.getChildByTag(GameScene::kHandTag);
    const auto* wall = b.getChildByTag<Defence>(GameScene::kWallTag);
    int alive = 0;
    for (const auto& m : b.monsters) alive += (m && m->active && !m->dead) ? 1 : 0;
    std::printf("  t=%ld wave %d/%d inGaming %d step %d waiting %d hold %d hand %d (%.0f,%.0f) monsters %zu "
                "active %d "
                "shots %d/%d taps %d tut %d energy %.0f laser %d/%d sheep %d wall %d props %d/%d\n",
                steps / kStepsPerSecond, b.waveIndex, b.waveCount, b.inGaming, b.tutorialStep,
                b.tutorialWaiting, b.waveHold, hand && hand->isVisible(), hand ? hand->getPositionX() : 0.0f,
                hand ? hand->getPositionY() : 0.0f, b.monsters.size(), alive, b.hitCount, b.shotCount,
                bot_.counters().taps, bot_.counters().tutorialTaps, b.energy, bot_.counters().laserCharges,
                bot_.counters().laserShots, b.getChildByTag(GameScene::kSpecialBossTag) != nullptr,
                wall ? wall->hp : 0, Helper::getFrozenNum(), Helper::getKillallNum());
}

int Campaign::starsFor(const TryResult& t) {
    if (!t.won) return 0;
    if (t.accuracy >= 0.8f && t.durability >= 0.8f) return 3;
    if (t.accuracy >= 0.6f && t.durability >= 0.6f) return 2;
    return 1;
}

// The result layer stores stars and unlocks; where it has not (an older build), the
// runner writes what that layer would have.
void Campaign::recordResult(int level, const TryResult& t) {
    if (!t.won) return;
    const int stars = starsFor(t);
    if (Helper::getStarByLevel(level) < stars) Helper::setStarByLevel(level, stars);
    for (int i = 1; i <= std::min(level + 1, Helper::kLevelCount - 1); ++i) {
        if (Helper::getUnlockLevel() < i) Helper::unlockLevel(i);
    }
}

std::string Campaign::gradesText() {
    std::string s;
    for (int kind = 0; kind < 5; ++kind) {
        const FruitGrade g = Helper::getFruitGrade(kind);
        s += std::to_string(g.type) + "|" + std::to_string(g.level) + " ";
    }
    return s + "F" + std::to_string(Helper::getWeaponLevel()) + " W" +
           std::to_string(Helper::getDefenceLevel());
}

bool Campaign::run() {
    bool allWon = true;
    for (int i = 1; i <= options_.firstLevel; ++i) {
        if (Helper::getUnlockLevel() < i) Helper::unlockLevel(i);
    }
    for (int level = options_.firstLevel; level <= options_.lastLevel; ++level) {
        if (options_.upgrades == Upgrades::Full) UpgradePolicy::maxOut();
        LevelRecord r;
        r.level = level;
        countTable(level, r.waves, r.monsters);
        const auto start = std::chrono::steady_clock::now();
        TryResult t;
        while (r.tries < options_.maxTries && !t.won) {
            const int coinsBefore = Helper::getCoinNum(), gemsBefore = Helper::getGemNum();
            t = playTry(level);
            ++r.tries;
            const int dc = Helper::getCoinNum() - coinsBefore, dg = Helper::getGemNum() - gemsBefore;
            r.coinsGained += dc;
            r.gemsGained += dg;
            if (options_.upgrades == Upgrades::Earned) {
                wallet_.coins += dc;
                wallet_.gems += dg;
            }
            r.coins += t.coins;
            r.gems += t.gems;
            r.gameSeconds += t.seconds;
            recordResult(level, t);
            // Before a replay the player may shop too.
            if (!t.won && options_.upgrades == Upgrades::Earned) {
                for (auto& b : UpgradePolicy::spend(wallet_, level)) r.bought.push_back(b + " (replay)");
            }
        }
        r.won = t.won;
        r.stars = starsFor(t);
        r.accuracy = t.accuracy;
        r.durability = t.durability;
        r.shots = t.shots;
        r.hits = t.hits;
        r.bot = bot_.counters();
        r.grades = gradesText();
        if (options_.upgrades == Upgrades::Earned)
            for (auto& b : UpgradePolicy::spend(wallet_, level + 1)) r.bought.push_back(b);
        r.wallMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        r.rssKb = ProcessStats::rssKb();
        r.peakRssKb = ProcessStats::peakRssKb();
        records_.push_back(r);
        std::printf("%s\n", line(r).c_str());
        if (options_.memory)
            std::printf("# memory %d rss_kb %ld %s\n", level + 1, r.rssKb, MemoryProbe::line().c_str());
        std::fflush(stdout);
        if (!r.won) {
            allWon = false;
            if (options_.stopOnFailure) break;
        }
    }
    return allWon;
}

std::string Campaign::header() {
    return "level tries won stars accuracy durability coins gems game_s wall_ms rss_kb peak_kb waves "
           "monsters "
           "lasers freeze killall specials grades | bought";
}

std::string Campaign::line(const LevelRecord& r) {
    char buf[512];
    std::snprintf(buf, sizeof buf, "%2d %d %d %d %.3f %.3f %d %d %.1f %.0f %ld %ld %d %d %d %d %d %d %s |",
                  r.level + 1, r.tries, r.won ? 1 : 0, r.stars, r.accuracy, r.durability, r.coins, r.gems,
                  r.gameSeconds, r.wallMs, r.rssKb, r.peakRssKb, r.waves, r.monsters, r.bot.laserShots,
                  r.bot.freezeUses, r.bot.killallUses, r.bot.specialLoads, r.grades.c_str());
    std::string s = buf;
    for (const auto& b : r.bought) s += " " + b;
    return s;
}

std::string Campaign::stableText(const LevelRecord& r) {
    char buf[256];
    std::snprintf(buf, sizeof buf, "%d %d %d %d %d/%d %d/%d %.4f %d %d %.3f", r.level, r.tries, r.won ? 1 : 0,
                  r.stars, r.hits, r.shots, r.coins, r.gems, r.durability, r.coinsGained, r.gemsGained,
                  r.gameSeconds);
    return buf;
}

std::string Campaign::toJson(const std::vector<LevelRecord>& records) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& r : records) {
        out.push_back({{"level", r.level + 1},
                       {"tries", r.tries},
                       {"won", r.won},
                       {"stars", r.stars},
                       {"accuracy", r.accuracy},
                       {"durability", r.durability},
                       {"coins", r.coins},
                       {"gems", r.gems},
                       {"coinsGained", r.coinsGained},
                       {"gemsGained", r.gemsGained},
                       {"gameSeconds", r.gameSeconds},
                       {"wallMs", r.wallMs},
                       {"rssKb", r.rssKb},
                       {"peakRssKb", r.peakRssKb},
                       {"waves", r.waves},
                       {"monsters", r.monsters},
                       {"shots", r.shots},
                       {"hits", r.hits},
                       {"laserShots", r.bot.laserShots},
                       {"freezeUses", r.bot.freezeUses},
                       {"killallUses", r.bot.killallUses},
                       {"specialLoads", r.bot.specialLoads},
                       {"tutorialTaps", r.bot.tutorialTaps},
                       {"grades", r.grades},
                       {"bought", r.bought}});
    }
    return out.dump(1);
}
