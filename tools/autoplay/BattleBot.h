#pragma once
// The autoplay player of one battle. Every frame it looks at the field as a player sees
// it (FieldView: positions, health bars, cooldown clocks, counters) and answers with taps
// at world points through the host's touch input, as a finger would: it aims at the
// monster that threatens the wall most and leads it, taps right-rack fruits off cooldown,
// uses the props when the wall is in danger, charges and fires the laser, and follows
// tutorial hands. A player's limits (reaction, tap rate, aim, judgement of speed and hit
// points) hold for every tap; their random draws come from the bot's own source. It never
// writes game state.
#include <map>
#include <vector>

#include "engine/base/Geometry.h"
#include "tools/autoplay/FieldView.h"
#include "tools/autoplay/Finger.h"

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
        int resumeTaps = 0; ///< the pause layer opened by a stray tap, closed again
    };

    explicit BattleBot(Finger& finger) : finger_(finger), limits_(finger.limits()) {}

    /// Forgets the previous battle (call when a try starts).
    void reset();
    /// Looks at the field and taps; call once before every step.
    void update();
    const Counters& counters() const { return counters_; }

private:
    bool mayTap() const { return finger_.ready(); }
    /// Taps at a world point (the finger's error added when `aimed`); counts it.
    void tap(eng::Vec2 world, bool aimed);

    /// What the bot remembers of a monster it has seen.
    struct Memory {
        eng::Vec2 pos;
        eng::Vec2 velocity;
        long seenFrame = 0;
        long firstFrame = 0;
        float fraction = 1.0f; ///< health as last shown by its bar
        bool reborn = false;
        double hpFactor = 1.0;   ///< how far off its hit points are judged
        double leadFactor = 1.0; ///< how far off its speed is judged
    };
    struct Pending {
        long target;
        long hitFrame;
        double damage; ///< as judged
    };

    void observe();
    bool followTutorial();
    bool useProps();
    bool useLaser();
    bool loadSpecial();
    bool shoot();
    /// True once `condition` has held for the reaction time.
    bool reacted(bool condition, long& since) const;
    const SeenMonster* pickTarget(int damage) const;
    double judgedHp(const SeenMonster& m) const;
    double pendingDamage(long id) const;
    eng::Vec2 leadPoint(const SeenMonster& m, eng::Vec2 from, float speed, float& flightTime) const;
    float threat(const SeenMonster& m) const;
    int beamCount(eng::Vec2 fort, eng::Vec2 dir, bool& boss) const;
    bool clearOfButtons(eng::Vec2 from, eng::Vec2& aim) const;
    int arrivedCount() const;
    bool known(const SeenMonster& m) const;

    Finger& finger_;
    const PlayerLimits& limits_;
    FieldView view_;
    FieldSnapshot seen_;
    Counters counters_;
    std::map<long, Memory> memory_;
    std::vector<Pending> pending_;
    long focus_ = 0;
    long aimTarget_ = 0;     ///< the monster the finger is on its way to
    long aimReadyFrame_ = 0; ///< when the reaction to a new target is over
    long frame_ = 0;
    long idleFrames_ = 0;
    long nextTutorialTap_ = 0;
    long nextPropTap_ = 0;
    long nextLaserTap_ = 0;
    long nextSpecialTap_ = 0;
    long propNoticed_ = -1;
    long laserNoticed_ = -1;
};
