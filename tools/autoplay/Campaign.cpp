/*
 * Plays a range of levels in order, as a person would: from the map into a battle, through its
 * result, then on to the next level or back for tasks and upgrades. run() drives the loop and
 * fills one LevelRecord per level, playTry() hands a battle to bot_, and menus_ does the tapping
 * between battles. Both tap through the shared finger_, and waits in menus advance through
 * stepOnce(), so session, finger and clock move together. Scenes can be replaced during any step,
 * so battle, result and map are looked up again after stepping. launchDay_, launches_ and
 * tasksDay_ decide when a new day needs a relaunch and a look at the tasks.
 */
#include "tools/autoplay/Campaign.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "CsvManager/CsvLevel.h"
#include "CsvManager/swCsvMgr.h"
#include "app/Globals.h"
#include "app/Helper.h"
#include "app/ProfileKeys.h"
#include "battle/GameOver.h"
#include "battle/GameScene.h"
#include "engine/base/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Director.h"
#include "hosts/desktop/HostSession.h"
#include "menus/GameLoading.h"
#include "menus/LevelMap.h"
#include "tools/autoplay/MemoryProbe.h"
#include "tools/autoplay/ProcessStats.h"
#include "tools/autoplay/UpgradePolicy.h"
#include "units/Defence.h"

namespace {
// Turns steps into seconds of game time. The bot derives monster speeds from its own 1/60 s step,
// so the two values have to agree.
constexpr int kStepsPerSecond = 60;

// A battle instance counts only while its parent is the running scene, so one that is still
// loading or already replaced gives null. Callers ask again after each step instead of keeping the
// pointer.
GameScene* liveBattle() {
    GameScene* b = GameScene::getinstance();
    return (b && b->getParent() && b->getParent() == eng::Director::getInstance()->getRunningScene())
               ? b
               : nullptr;
}

// Null when no battle is live as well as when the battle has no result yet.
GameOver* liveResult() {
    GameScene* b = liveBattle();
    return b ? dynamic_cast<GameOver*>(b->getChildByTag(GameScene::kResultTag)) : nullptr;
}

bool onMap() {
    LevelMap* map = LevelMap::sharedLevelMap();
    return map && map->getParent() && map->getParent() == eng::Director::getInstance()->getRunningScene();
}

// `level` counts from 0, and so does the number in the table's name. A missing table leaves both
// counts at 0; a null row still counts as a wave but adds no monsters.
void countTable(int level, int& waves, int& monsters) {
    CsvLevel* table = swCsvMgr::getInst()->getCsv("csvlevel" + std::to_string(level), 0);
    waves = monsters = 0;
    if (!table) return;
    waves = static_cast<int>(table->GetAll().size());
    for (const auto& [id, row] : table->GetAll()) monsters += row ? row->monster_count : 0;
}

/// The local calendar day, as a number that changes at every midnight.
int dateKey() {
    const eng::CalendarTime t = eng::Clock::localTime();
    // The factor 400 is larger than any day of the year, so two dates never share a key: day 365
    // of 2023 gives 809565, day 1 of 2024 gives 809601. Keys are good for comparing only; their
    // difference is not a number of days.
    return t.year * 400 + t.dayOfYear;
}

float storedEnergy() { return eng::SettingsStore::getInstance()->getFloat(Keys::kLaserEnergy, 0); }
} // namespace

// The session is held by pointer because a relaunch swaps it. finger_ must be declared before
// bot_, whose constructor already calls finger_.limits(). The callback captures `this`, so a
// Campaign must stay at its address.
Campaign::Campaign(host::HostSession& session, Options options, Relaunch relaunch)
    : session_(&session), options_(std::move(options)), relaunch_(std::move(relaunch)),
      finger_(session, options_.limits, options_.botSeed), bot_(finger_),
      menus_(finger_, [this] { stepOnce(); }) {}

Campaign::Campaign(std::unique_ptr<host::HostSession> session, Options options, Relaunch relaunch)
    : Campaign(*session, std::move(options), std::move(relaunch)) {
    // Ownership moves only after the delegated constructor has used *session; the object itself
    // stays where it is, so session_ remains valid.
    owned_ = std::move(session);
}

// Clears the bot's view while an owned session still exists, since members are destroyed after
// this body.
Campaign::~Campaign() { bot_.reset(); }

// Game time is the player's time: the clock moves with it.
void Campaign::stepOnce() {
    session_->step();
    finger_.tick();
    // The clock gains one second on every 60th step: 120 steps move it by 2 s. waitForLife() is
    // the exception, moving the clock without steps.
    if (++steps_ % kStepsPerSecond == 0) eng::Clock::advance(1);
}

bool Campaign::openBattle(int level) {
    // The level map's start path: the chosen level, then the battle through the loading scene.
    Helper::setCurrentLevel(level);
    whichScene = 2;
    eng::Director::getInstance()->replaceScene(GameLoading::scene());
    for (int i = 0; i < 30 * kStepsPerSecond; ++i) {
        // The level and the absent result are both checked because the previous battle can still
        // be on screen while the new one loads. The loop gives up after 30 * 60 = 1800 steps.
        if (GameScene* b = liveBattle(); b && b->run().currentLevel == level && b->run().resultShown < 0)
            return true;
        stepOnce();
    }
    return false;
}

// Expects the battle to be on screen already. It returns with the result still showing, or after
// leaving through the pause layer.
Campaign::TryRecord Campaign::playTry(int level) {
    TryRecord t;
    // Besides forgetting the last battle this zeroes the counters, so the taps read below belong
    // to this try alone.
    bot_.reset();
    if (options_.memory)
        std::printf("# between %d rss_kb %ld %s\n", level + 1, ProcessStats::rssKb(),
                    MemoryProbe::line().c_str());
    // A timeLimit of 300 s, for example, allows 18000 steps.
    const long limit = long(options_.timeLimit * kStepsPerSecond);
    long battleSteps = 0;
    GameScene* battle = liveBattle();
    while (battle && battleSteps < limit && battle->run().resultShown < 0) {
        if (options_.trace && battleSteps % kStepsPerSecond == 0) trace(*battle, battleSteps);
        bot_.update();
        stepOnce();
        ++battleSteps;
        battle = liveBattle();
    }
    t.battleSeconds = float(battleSteps) / kStepsPerSecond;
    t.taps = bot_.counters().taps;
    // This branch is also taken when the battle has left the running scene. Only the battle time
    // and the taps are filled in then.
    if (!battle || battle->run().resultShown < 0) {
        // Too long: the player gives up through the pause layer.
        eng::log("campaign: level %d left after %.0f s", level + 1, double(t.battleSeconds));
        menus_.leaveBattle();
        return t;
    }
    // The outcome of this wait is not checked: a result whose menu is still disabled is read all
    // the same, and with no result the fields keep their defaults.
    menus_.waitUntil(
        [] { return liveResult() && liveResult()->getMenu() && liveResult()->getMenu()->isEnabled(); }, 20);
    if (GameOver* result = liveResult()) {
        t.won = result->isVictory;
        t.stars = result->starCount;
        t.accuracy = result->accuracy;
        t.durability = result->durability;
        t.coins = result->coinsShown;
        t.gems = result->gemsShown;
    }
    return t;
}

void Campaign::shop(int nextLevel, LevelRecord& r) {
    // The policy is asked before the store is opened, so no visit is made when there is nothing to
    // buy.
    if (options_.upgrades != Upgrades::Earned || !UpgradePolicy::next(nextLevel)) return;
    if (!menus_.openStore()) return;
    // Each purchase changes what can be afforded, so the policy is asked afresh every time round.
    while (auto offer = UpgradePolicy::next(nextLevel)) {
        if (!menus_.buy(offer->purchase)) {
            eng::log("campaign: could not buy %s", offer->what.c_str());
            // Without this break the same offer could come back for ever, as a failed purchase
            // changes nothing.
            break;
        }
        r.bought.push_back(offer->what);
    }
    menus_.closeStore();
}

// Skips the wait by moving the clock instead of playing it out. The extra second carries it past
// the moment the life is due: a countdown of 125 moves the clock by 126. When no countdown can be
// read, 540 s is used.
bool Campaign::waitForLife(LevelRecord& r) {
    int seconds = menus_.secondsToNextLife();
    if (seconds <= 0) seconds = 540;
    eng::Clock::advance(seconds + 1);
    r.waitingSeconds += float(seconds + 1);
    waited_ += seconds + 1;
    // The map's one-second refresh shows the life.
    menus_.wait(1.5f);
    return menus_.livesShown() > 0;
}

// False means either that no relaunch was due or that it did not reach the map.
bool Campaign::relaunchIfNewDay() {
    if (!relaunch_ || dateKey() == launchDay_) return false;
    // The order matters: the bot lets go of the old scene first, the clock is read before its
    // session goes, and the old session is destroyed before the next one is created. The new
    // session receives that time, so the calendar carries on.
    bot_.reset();
    const int64_t clock = eng::Clock::now();
    owned_.reset();
    // Adding launches_ gives every relaunch a different number, yet the same one when the campaign
    // is repeated with the same seed.
    owned_ = relaunch_(clock, long(options_.botSeed) + launches_);
    if (!owned_) return false;
    session_ = owned_.get();
    finger_.setSession(*session_);
    launchDay_ = dateKey();
    ++launches_;
    return menus_.toLevelMap();
}

// Once a day, or when the task button glows, the player looks at the tasks.
void Campaign::dailyVisit(LevelRecord& r) {
    relaunchIfNewDay();
    // Looked up after the relaunch, which replaces the map along with the session.
    LevelMap* map = LevelMap::sharedLevelMap();
    const bool glowing = map && map->getChildByTag(LevelMap::kTagTaskHalo);
    // tasksDay_ holds a launch number, not a date. It is updated only after a successful look, so
    // a failed one is tried again on the next visit.
    if (tasksDay_ == launches_ && !glowing) return;
    bool collected = false;
    if (menus_.lookAtTasks(collected)) tasksDay_ = launches_;
    if (collected) {
        ++bonuses_;
        ++r.tasksCollected;
    }
}

// After the first level's result the store lesson holds the screen: its hand points at
// the store button, then at the basic fruit's upgrade.
bool Campaign::followStoreLesson() {
    GameScene* b = liveBattle();
    if (!b || !b->run().isTutorialLevel || b->run().tutorialStep != 5) return false;
    // The hand shows once the spotlight has closed in on its button.
    auto handAt = [](int step) {
        // Fetched anew on each call, because the predicate runs across many steps.
        GameScene* g = liveBattle();
        const eng::Node* hand = g ? g->getChildByTag(GameScene::kHandTag) : nullptr;
        return g && g->run().tutorialStep == step && hand && hand->isVisible();
    };
    if (!menus_.waitUntil([&] { return handAt(5); }, 5) || !menus_.tapSpotlight()) return false;
    if (!menus_.openStore() || !menus_.waitUntil([&] { return handAt(6); }, 5)) return false;
    // Copied before the tap, so the level can be compared afterwards. An unchanged level is only
    // logged; the lesson still ends by closing the store.
    const FruitGrade before = Helper::getFruitGrade(0);
    if (!menus_.tapSpotlight()) return false;
    if (Helper::getFruitGrade(0).level == before.level) eng::log("campaign: the store lesson bought nothing");
    return menus_.closeStore();
}

bool Campaign::leaveResult(bool won, int level, bool lastLevel) {
    if (!menus_.waitUntil([] { return liveResult() && liveResult()->getMenu()->isEnabled(); }, 20)) {
        eng::log("campaign: the result of level %d takes no touches", level + 1);
        return false;
    }
    menus_.wait(1.5f); // the life given back for a win
    if (followStoreLesson()) eng::log("campaign: store lesson followed");
    // Upgrades are judged for the level played next: the following one after a win, the same one
    // after a loss.
    const int nextLevel = won ? level + 1 : level;
    const bool shopping = options_.upgrades == Upgrades::Earned && UpgradePolicy::next(nextLevel).has_value();
    const bool newDay = dateKey() != launchDay_ || tasksDay_ != launches_;
    // Next and restart skip the map, so they are used only when nothing needs it: no purchase, no
    // new day or unseen tasks, and a life left. A loss with no lives therefore goes to the map,
    // where run() waits for one. A win on the last level goes there too.
    const bool stay = !shopping && !newDay && menus_.livesShown() > 0;
    if (stay && won && !lastLevel) return menus_.resultButton(GameOver::kNextTag);
    if (stay && !won) return menus_.resultButton(GameOver::kRestartTag);
    return menus_.resultButton(GameOver::kMainTag);
}

// Counts relaunches, not calendar days: passing midnight without a relaunch leaves it unchanged.
int Campaign::dayNumber() const { return launches_ - 1; }

// Gives five type|level pairs, then weapon, defence and the two prop counts, such as "0|3 1|1 ...
// F2 W1 P3/1". The text contains spaces, so it spans eight columns when a report line is split on
// them.
std::string Campaign::gradesText() {
    std::string s;
    for (int kind = 0; kind < 5; ++kind) {
        const FruitGrade g = Helper::getFruitGrade(kind);
        s += std::to_string(g.type) + "|" + std::to_string(g.level) + " ";
    }
    return s + "F" + std::to_string(Helper::getWeaponLevel()) + " W" +
           std::to_string(Helper::getDefenceLevel()) + " P" + std::to_string(Helper::getFrozenNum()) + "/" +
           std::to_string(Helper::getKillallNum());
}

// True only when every level in the range was won. The first level that stays unwon ends the run,
// but its record is stored and printed first.
bool Campaign::run() {
    launchDay_ = dateKey();
    // Unlocks upwards one level at a time: a firstLevel of 3 unlocks 1, 2 and 3. Levels that are
    // already open are left alone.
    for (int i = 1; i <= options_.firstLevel; ++i) {
        if (Helper::getUnlockLevel() < i) Helper::unlockLevel(i);
    }
    Helper::setCurrentLevel(options_.firstLevel);
    if (!menus_.toLevelMap()) {
        eng::log("campaign: the level map did not come up");
        return false;
    }
    bool inBattle = false; // a result's restart or next started the battle already
    for (int level = options_.firstLevel; level <= options_.lastLevel; ++level) {
        if (options_.upgrades == Upgrades::Full) UpgradePolicy::maxOut();
        LevelRecord r;
        r.level = level;
        countTable(level, r.waves, r.monsters);
        r.gradesBefore = gradesText();
        r.energyBefore = storedEnergy();
        const auto start = std::chrono::steady_clock::now();
        const long tapsBefore = finger_.taps();
        bool stuck = false;
        while (!r.won && int(r.tries.size()) < options_.maxTries && !stuck) {
            float waited = 0;
            if (!inBattle) {
                // Comes before shopping because it may relaunch the game, and the store has to be
                // opened in the new session.
                dailyVisit(r);
                shop(level, r);
                MenuPlayer::Start s = menus_.startLevel(level);
                while (s == MenuPlayer::Start::NoLives) {
                    const float before = r.waitingSeconds;
                    waitForLife(r);
                    // `waited` is this try's share, while r.waitingSeconds keeps the level's total
                    // over all tries.
                    waited += r.waitingSeconds - before;
                    s = menus_.startLevel(level);
                }
                if (s != MenuPlayer::Start::Started) {
                    eng::log("campaign: level %d did not open", level + 1);
                    stuck = true;
                    break;
                }
            }
            if (r.tries.empty()) r.day = dayNumber();
            // The balance is compared across the battle alone, so purchases and task rewards stay
            // out of coinsGained and gemsGained. r.coins and r.gems instead add up what the result
            // screens showed.
            const int coinsBefore = Helper::getCoinNum(), gemsBefore = Helper::getGemNum();
            TryRecord t = playTry(level);
            t.waitingSeconds = waited;
            r.coinsGained += Helper::getCoinNum() - coinsBefore;
            r.gemsGained += Helper::getGemNum() - gemsBefore;
            r.tries.push_back(t);
            r.won = t.won;
            // Coins, gems and time add up over the tries, while stars, accuracy, durability and
            // the bot's counters are those of the last one. Tries showing 20 and 50 coins leave
            // r.coins at 70.
            r.coins += t.coins;
            r.gems += t.gems;
            r.gameSeconds += t.battleSeconds;
            r.bot = bot_.counters();
            r.stars = t.stars;
            r.accuracy = t.accuracy;
            r.durability = t.durability;
            // Read before leaveResult(), which can replace the battle that holds these counts.
            if (GameScene* b = liveBattle()) {
                r.shots = b->run().shotCount;
                r.hits = b->run().hitCount;
            }
            inBattle = false;
            if (!liveResult()) continue; // left through the pause layer: on the map
            const bool last = level == options_.lastLevel;
            if (!leaveResult(t.won, level, last || level == LevelMap::kLevelCount - 1)) stuck = true;
            // Judged by what is on screen, not by the button tapped. A result that did not close
            // leaves this false, and the next try goes through the menus.
            inBattle = liveBattle() && !liveResult() && !onMap();
        }
        r.grades = gradesText();
        // Includes the taps made in menus, unlike the taps of a TryRecord, which come from the
        // battle only.
        r.taps = finger_.taps() - tapsBefore;
        // Real time spent on the level, as opposed to gameSeconds, which counts steps.
        r.wallMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        r.rssKb = ProcessStats::rssKb();
        r.peakRssKb = ProcessStats::peakRssKb();
        records_.push_back(r);
        std::printf("%s\n", line(r).c_str());
        if (options_.memory)
            std::printf("# memory %d rss_kb %ld %s\n", level + 1, r.rssKb, MemoryProbe::line().c_str());
        // Makes each finished level appear at once even when the output goes to a file or a pipe.
        std::fflush(stdout);
        if (!r.won) return false; // the next level stays locked
        // What was bought on the way to the next level is counted with this one.
        if (inBattle || level == options_.lastLevel) continue;
        if (!onMap()) return false;
    }
    return true;
}

// "monsters" is the size of the whole list, while "active" leaves out the dead and those not yet
// in play. The shots pair reads hits/shots, and a missing wall prints as 0.
void Campaign::trace(const GameScene& b, long steps) const {
    const eng::Node* hand = b.getChildByTag(GameScene::kHandTag);
    const auto* wall = b.getChildByTag<Defence>(GameScene::kWallTag);
    int alive = 0;
    for (const auto& m : b.field().monsters) alive += (m && m->status().active && !m->status().dead) ? 1 : 0;
    std::printf("  t=%ld wave %d/%d inGaming %d step %d waiting %d hold %d hand %d monsters %zu active %d "
                "shots %d/%d taps %d tut %d energy %.0f laser %d/%d sheep %d wall %d props %d/%d\n",
                steps / kStepsPerSecond, b.run().waveIndex, b.run().waveCount, b.run().inGaming,
                b.run().tutorialStep, b.run().tutorialWaiting, b.run().waveHold, hand && hand->isVisible(),
                b.field().monsters.size(), alive, b.run().hitCount, b.run().shotCount, bot_.counters().taps,
                bot_.counters().tutorialTaps, b.run().energy, bot_.counters().laserCharges,
                bot_.counters().laserShots, b.getChildByTag(GameScene::kSpecialBossTag) != nullptr,
                wall ? wall->hp : 0, Helper::getFrozenNum(), Helper::getKillallNum());
}

// The names must keep the order of the values in line(). Grades contain bars themselves, so
// purchases start after the bar that has spaces around it.
std::string Campaign::header() {
    return "level tries won stars accuracy durability coins gems game_s wait_s taps wall_ms rss_kb peak_kb "
           "waves "
           "monsters lasers freeze killall specials grades | bought";
}

std::string Campaign::line(const LevelRecord& r) {
    char buf[512];
    std::snprintf(
        buf, sizeof buf, "%2d %d %d %d %.3f %.3f %d %d %.1f %.0f %ld %.0f %ld %ld %d %d %d %d %d %d %s |",
        r.level + 1, int(r.tries.size()), r.won ? 1 : 0, r.stars, r.accuracy, r.durability, r.coins, r.gems,
        r.gameSeconds, r.waitingSeconds, r.taps, r.wallMs, r.rssKb, r.peakRssKb, r.waves, r.monsters,
        r.bot.laserShots, r.bot.freezeUses, r.bot.killallUses, r.bot.specialLoads, r.grades.c_str());
    // Purchases are appended to the string, not the buffer, because their number has no fixed
    // limit.
    std::string s = buf;
    for (const auto& b : r.bought) s += " " + b;
    return s;
}

// Leaves out wall time and memory, which vary between identical runs, so two campaigns can be
// compared by this text. The level counts from 0 here, but from 1 in line() and toJson().
std::string Campaign::stableText(const LevelRecord& r) {
    char buf[256];
    std::snprintf(buf, sizeof buf, "%d %d %d %d %d/%d %d/%d %.4f %d %d %.3f %.0f %ld", r.level,
                  int(r.tries.size()), r.won ? 1 : 0, r.stars, r.hits, r.shots, r.coins, r.gems, r.durability,
                  r.coinsGained, r.gemsGained, r.gameSeconds, r.waitingSeconds, r.taps);
    return buf;
}

std::string Campaign::toJson(const std::vector<LevelRecord>& records) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& r : records) {
        nlohmann::json tries = nlohmann::json::array();
        for (const auto& t : r.tries)
            tries.push_back({{"won", t.won},
                             {"stars", t.stars},
                             {"accuracy", t.accuracy},
                             {"durability", t.durability},
                             {"coins", t.coins},
                             {"gems", t.gems},
                             {"battleSeconds", t.battleSeconds},
                             {"waitingSeconds", t.waitingSeconds},
                             {"taps", t.taps}});
        // A list of key and value pairs becomes a JSON object. "tries" is only the number of
        // tries; their details are under "attempts".
        out.push_back({{"level", r.level + 1},
                       {"tries", int(r.tries.size())},
                       {"won", r.won},
                       {"stars", r.stars},
                       {"accuracy", r.accuracy},
                       {"durability", r.durability},
                       {"coins", r.coins},
                       {"gems", r.gems},
                       {"coinsGained", r.coinsGained},
                       {"gemsGained", r.gemsGained},
                       {"gameSeconds", r.gameSeconds},
                       {"waitingSeconds", r.waitingSeconds},
                       {"taps", r.taps},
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
                       {"gradesBefore", r.gradesBefore},
                       {"energyBefore", r.energyBefore},
                       {"grades", r.grades},
                       {"day", r.day},
                       {"tasksCollected", r.tasksCollected},
                       {"bought", r.bought},
                       {"attempts", tries}});
    }
    return out.dump(1);
}
