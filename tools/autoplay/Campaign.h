#pragma once
// Plays levels in order the way a player does: from the main menu to the level map, each
// level opened by taps on its node (the lock holds: a lost level is replayed before the
// next one opens), the battle played by the bot, the result's buttons used to go on. Lives
// are spent and come back by the clock; with none left the campaign waits. Game time moves
// the clock; after midnight the app is launched again, as a player's phone would, so the
// day's tasks are drawn, and once a day the task dialog is looked at and its bonus taken.
// Upgrades and props are bought through the store's screens by the spending rule
// (UpgradePolicy); every host offer is declined. Every try leaves a record.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tools/autoplay/BattleBot.h"
#include "tools/autoplay/Finger.h"
#include "tools/autoplay/MenuPlayer.h"
#include "tools/autoplay/PlayerLimits.h"

class GameScene;
namespace host {
class HostSession;
}

class Campaign {
public:
    enum class Upgrades { Earned, None, Full };
    struct Options {
        int firstLevel = 0;
        int lastLevel = 59;
        Upgrades upgrades = Upgrades::Earned;
        int maxTries = 10;     ///< tries per level before the campaign gives up
        float timeLimit = 900; ///< game seconds per try before the player leaves it (lost)
        bool trace = false;    ///< a line of battle state every game second
        bool memory = false;   ///< memory figures before every try and after every level
        PlayerLimits limits;   ///< the player the bot plays as
        uint64_t botSeed = 1;  ///< the bot's own random source
    };
    struct TryRecord {
        bool won = false;
        int stars = 0;
        float accuracy = 0;
        float durability = 0;
        int coins = 0, gems = 0; ///< picked up in the battle (drops, bonus)
        float battleSeconds = 0;
        float waitingSeconds = 0; ///< waited for a life before the try
        int taps = 0;             ///< in the battle
    };
    struct LevelRecord {
        int level = 0;
        std::vector<TryRecord> tries;
        bool won = false;
        int stars = 0;
        float accuracy = 0;
        float durability = 0;
        int coins = 0; ///< picked up over all tries
        int gems = 0;
        int coinsGained = 0; ///< change of the profile's coins over all tries (spending left out)
        int gemsGained = 0;
        float gameSeconds = 0;    ///< battle time of all tries
        float waitingSeconds = 0; ///< waiting for lives
        long taps = 0;            ///< every tap, menus included
        double wallMs = 0;
        long rssKb = 0;
        long peakRssKb = 0;
        int waves = 0;
        int monsters = 0; ///< monsters in the level table
        int shots = 0, hits = 0;
        BattleBot::Counters bot;         ///< of the last try
        std::vector<std::string> bought; ///< upgrades bought before the next level
        std::string gradesBefore;        ///< fruit grades, fort, wall and props before its first try
        std::string grades;              ///< the same after it
        float energyBefore = 0;          ///< laser charge carried into its first try
        int day = 0;                     ///< days since the campaign began, at its first try
        int tasksCollected = 0;          ///< task bonuses taken before it
    };
    /// Launches the app again (after midnight) at the given clock; null when it failed.
    using Relaunch = std::function<std::unique_ptr<host::HostSession>(int64_t clock, long seed)>;

    Campaign(host::HostSession& session, Options options, Relaunch relaunch = {});
    /// The campaign owns the running app's session.
    Campaign(std::unique_ptr<host::HostSession> session, Options options, Relaunch relaunch);
    ~Campaign();

    /// Plays every level of the range from the main menu; false when a level was never won.
    bool run();
    const std::vector<LevelRecord>& records() const { return records_; }
    /// Opens the battle of level index `level` straight away, the way the level map does,
    /// and steps until it runs (for tests and fixtures); false when it did not come up.
    bool openBattle(int level);
    /// Steps taken (1/60 s each).
    long steps() const { return steps_; }
    /// Seconds the clock was moved on while waiting for lives.
    double waitedSeconds() const { return waited_; }
    /// Launches of the app so far (one, and one more after every midnight).
    int launches() const { return launches_; }

    static std::string header();
    static std::string line(const LevelRecord& r);
    /// The record without its wall-clock and memory figures.
    static std::string stableText(const LevelRecord& r);
    static std::string toJson(const std::vector<LevelRecord>& records);
    /// "T|L T|L T|L T|L T|L Fn Wn" of the profile.
    static std::string gradesText();

private:
    enum class Next { Map, Restart, NextLevel };
    TryRecord playTry(int level);
    void stepOnce();
    void shop(int nextLevel, LevelRecord& r);
    bool waitForLife(LevelRecord& r);
    void dailyVisit(LevelRecord& r);
    bool relaunchIfNewDay();
    /// Leaves the result for the map, or replays / goes on when nothing waits on the map.
    bool leaveResult(bool won, int level, bool lastLevel);
    bool followStoreLesson();
    void trace(const GameScene& battle, long steps) const;
    int dayNumber() const;

    host::HostSession* session_;
    std::unique_ptr<host::HostSession> owned_;
    Options options_;
    Relaunch relaunch_;
    Finger finger_;
    BattleBot bot_;
    MenuPlayer menus_;
    std::vector<LevelRecord> records_;
    long steps_ = 0;
    double waited_ = 0;
    int64_t startClock_ = 0;
    int launchDay_ = 0; ///< day number of the running app's launch
    int tasksDay_ = -1; ///< the day the tasks were last looked at
    int launches_ = 1;
    int bonuses_ = 0;
};
