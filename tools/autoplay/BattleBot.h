#pragma once
// The autoplay player of one battle. Every frame it looks at the field (positions, hit
// points, cooldowns and counters the screen shows) and answers with taps at world points
// through the host's touch input, as a player's finger would: it aims at the monster that
// threatens the wall most and leads it, taps right-rack fruits off cooldown, uses the
// props when the wall is in danger, charges and fires the laser, and follows tutorial
// hands. It never writes game state.
#include <map>
#include <vector>

#include "engine/base/Geometry.h"

class GameScene;
class Monster;
namespace host {
class HostSession;
}

class BattleBot {
public:
    /// What the bot did in one battle.
    struct Counters {
        int taps = 0;
        int aimedShots = 0;
        int specialLoads = 0;
        int freezeUses = 0;
        int killallUses = 0;
        int laserCharges = 0;
        int laserShots = 0;
        int tutorialTaps = 0;
    };

    explicit BattleBot(host::HostSession& session) : session_(session) {}

    /// Forgets the previous battle (call when a try starts).
    void reset();
    /// Looks at the field and taps; call once before every step.
    void update();
    const Counters& counters() const { return counters_; }

private:
    struct Track {
        eng::Vec2 pos;
        eng::Vec2 velocity;
        long seenFrame = 0;
    };
    struct Pending {
        const Monster* target;
        long hitFrame;
        int damage;
    };

    void tap(eng::Vec2 world);
    void observe(GameScene& battle);
    bool followTutorial(GameScene& battle);
    bool useProps(GameScene& battle);
    bool useLaser(GameScene& battle);
    bool loadSpecial(GameScene& battle);
    bool shoot(GameScene& battle);
    const Monster* pickTarget(GameScene& battle, int damage) const;
    int pendingDamage(const Monster* m) const;
    eng::Vec2 leadPoint(const Monster& m, eng::Vec2 from, float speed, float& flightTime) const;
    float threat(const Monster& m) const;
    int beamCount(GameScene& battle, eng::Vec2 fort, eng::Vec2 dir, bool& boss) const;
    bool clearOfButtons(GameScene& battle, eng::Vec2 from, eng::Vec2& aim) const;
    float wallRatio(GameScene& battle) const;
    int arrivedCount(GameScene& battle) const;

    host::HostSession& session_;
    Counters counters_;
    std::map<const Monster*, Track> tracks_;
    std::vector<Pending> pending_;
    const Monster* focus_ = nullptr;
    long frame_ = 0;
    long idleFrames_ = 0;
    long nextTutorialTap_ = 0;
    long nextPropTap_ = 0;
    long nextLaserTap_ = 0;
    long nextSpecialTap_ = 0;
};
