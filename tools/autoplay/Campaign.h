#pragma once
// Plays levels in order from the running profile with the autoplay bot: each try opens
// the battle the way the level map does, the bot plays it, and a lost level is replayed.
// Between levels the policy spends what was earned. Every level leaves a record.
#include <string>
#include <vector>

#include "tools/autoplay/BattleBot.h"
#include "tools/autoplay/PlayerLimits.h"
#include "tools/autoplay/UpgradePolicy.h"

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
        int maxTries = 10;          ///< tries per level before the campaign gives up on it
        float timeLimit = 900;      ///< game seconds per try before it counts as lost
        bool stopOnFailure = false; ///< stop after a level that was never won
        bool trace = false;         ///< a line of battle state every game second
        bool memory = false;        ///< memory figures before every try and after every level
        PlayerLimits limits;        ///< the player the bot plays as
        uint64_t botSeed = 1;       ///< the bot's own random source
    };
    struct LevelRecord {
        int level = 0;
        int tries = 0;
        bool won = false;
        int stars = 0;
        float accuracy = 0;
        float durability = 0;
        int coins = 0; ///< picked up over all tries (drops and bonus)
        int gems = 0;
        int coinsGained = 0; ///< change of the profile's coins over all tries
        int gemsGained = 0;
        float gameSeconds = 0; ///< battle time of all tries
        double wallMs = 0;
        long rssKb = 0;
        long peakRssKb = 0;
        int waves = 0;
        int monsters = 0; ///< monsters in the level table
        int shots = 0, hits = 0;
        BattleBot::Counters bot;
        std::vector<std::string> bought; ///< upgrades bought after the level
        std::string grades;              ///< fruit grades, fort and wall when the level was won
    };

    Campaign(host::HostSession& session, Options options);

    /// Plays every level of the range; false when a level was never won.
    bool run();
    const std::vector<LevelRecord>& records() const { return records_; }
    /// Opens the battle of level index `level` the way the level map does and steps until
    /// it runs; false when it did not come up within 30 s.
    bool openBattle(int level);
    /// Steps taken (1/60 s each).
    long steps() const { return steps_; }

    static std::string header();
    static std::string line(const LevelRecord& r);
    /// The record without its wall-clock and memory figures.
    static std::string stableText(const LevelRecord& r);
    static std::string toJson(const std::vector<LevelRecord>& records);

private:
    struct TryResult {
        bool won = false;
        bool finished = false;
        float accuracy = 0;
        float durability = 0;
        int coins = 0, gems = 0, shots = 0, hits = 0;
        float seconds = 0;
    };
    TryResult playTry(int level);
    void stepOnce();
    void recordResult(int level, const TryResult& t);
    static int starsFor(const TryResult& t);
    void trace(const GameScene& battle, long steps) const;
    static std::string gradesText();

    host::HostSession& session_;
    Options options_;
    BattleBot bot_;
    UpgradePolicy::Wallet wallet_;
    std::vector<LevelRecord> records_;
    long steps_ = 0;
};
