#pragma once
// What a player sees of a battle, taken from the scene once a frame: the monsters that
// have shown up (where, how big, what kind, whether their health bar is up and what it
// shows), the fort and the loaded fruit, the rack, the HUD buttons with their counts, the
// energy bar, the wall's damage picture, the bonus sheep, the tutorial hand and the
// layers over the field. This is the only place that reads the battle's state; the bot
// decides from the view alone and never writes game state.
#include <map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

class GameScene;
class Monster;

struct SeenMonster {
    long id = 0;         ///< this monster's own number in the battle, never reused
    eng::Vec2 pos;       ///< world point
    eng::Size box;       ///< its hit box in world points
    int type = 0;        ///< its kind and stage, as its look tells
    bool boss = false;   ///< drawn at double size
    bool atWall = false; ///< stands at its stop point and attacks
    bool diving = false; ///< under ground: single-target fruits pass it by
    bool frozen = false;
    float stopY = 0;     ///< where its kind stops, world y
    int fullHp = 0;      ///< hit points of a healthy one of its kind and tier (learned by playing)
    int blow = 0;        ///< how hard its kind strikes the wall (learned by playing; 0 for a summoner)
    float barShown = -1; ///< fraction its health bar shows while the bar is up, else -1
    bool reborn = false; ///< has come back after its first death
};

struct SeenFruit {
    eng::Vec2 pos;
    int type = 0;
    int power = 0; ///< as the store shows it
    bool ready = false;
    bool visible = false;
};

struct SeenButton {
    bool visible = false;
    eng::Rect box; ///< its touch area in world points
    eng::Vec2 centre() const { return {box.midX(), box.midY()}; }
};

struct FieldSnapshot {
    bool present = false; ///< a battle is on stage
    bool running = false; ///< the battle runs (not paused, not ended)
    bool started = false; ///< the opening banners are over
    bool pauseLayer = false;
    bool resultShown = false;
    int level = 0;
    eng::Size winSize;
    float floorY = 0; ///< lowest aim height, world y

    std::vector<SeenMonster> monsters;
    bool sheep = false; ///< the bonus sheep is on the field
    eng::Vec2 sheepPos;

    eng::Vec2 fortPos;
    bool normalFort = false;     ///< the normal fort stands and can fire
    bool laserFort = false;      ///< the laser fort is on the field
    bool laserReady = false;     ///< the laser fort can fire now
    bool chargeFull = false;     ///< the energy bar is full
    SeenFruit loaded;            ///< the fruit in the fort
    int basicType = 0;           ///< the left rack's fruit
    std::vector<SeenFruit> rack; ///< the right rack

    SeenButton pause, freeze, killall, charge, pauseContinue;
    int freezeCount = 0, killallCount = 0;      ///< the numbers on the prop buttons
    bool freezeIdle = true, killallIdle = true; ///< the prop's last effect has ended
    int wallFrame = 0;                          ///< the wall's damage picture 0-3 (below 75, 50, 25 %)

    bool handShown = false;
    eng::Vec2 handPoint;
    bool shootingLesson = false; ///< the tutorial's first step: shoot in the spotlight
};

class FieldView {
public:
    FieldView();
    ~FieldView();
    /// Forgets the monsters of the previous battle.
    void reset();
    /// The live battle as a player sees it now.
    FieldSnapshot look();

private:
    struct Known {
        eng::RefPtr<Monster> hold; ///< keeps the address from being reused while it is known
        long id = 0;
        bool shown = false;
        bool reborn = false;
        long seen = 0;
    };
    void lookAtMonsters(const GameScene& battle, FieldSnapshot& out);
    std::map<const Monster*, Known> known_;
    long nextId_ = 1;
    long frame_ = 0;
};

/// Fruit kinds whose hit reaches every monster around the impact, diving ones too.
bool fruitHitsArea(int type);
