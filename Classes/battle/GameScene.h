#pragma once
// The battle: one layer in its own scene holding the background, the wall, the fort,
// the fruit racks, the monsters, the fired fruits and the HUD. The methods are split by
// concern: GameScene.cpp (building, starting, frame loop, depth order, alerts, leaving),
// GameSceneShooting.cpp (aiming, loading, firing), GameSceneHits.cpp (flight, hits,
// strikes on the wall), GameSceneWaves.cpp (waves, progress, special boss, warning),
// GameSceneEnergy.cpp (energy, laser fort), GameSceneProps.cpp (props, drops, kill
// counters, purchase answers), GameSceneResult.cpp (the pause layer and the result),
// GameSceneOutcome.cpp (host requests), GameSceneTutorial.cpp (tutorials and new-item
// notices), GameSceneDump.cpp.
#include <functional>
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "battle/OBB.h"
#include "engine/nodes/Animation.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonHold.h"
#include "units/BattleEvents.h"
#include "units/Fruit.h"
#include "units/Monster.h"

class CsvLevel;
class MyClipnode;
class BattleTutorialLink;
struct csvlevel_s;
class Fort;
class Defence;
namespace eng {
class MenuItem;
class ClippingNode;
}

using FruitList = std::vector<eng::RefPtr<Fruit>>;

/// A run's state, from startGame to the next: startGame resets it by assigning a fresh one.
struct BattleRun {
    int currentLevel = 0;
    bool isTutorialLevel = false; ///< level index 0
    int waveIndex = -1;           ///< the wave on the field; -1 before the first
    int waveCount = 0;
    bool inGaming = false; ///< the field runs and takes shots
    bool paused = false;   ///< the pause layer is open
    bool gameEnded = false;
    int resultShown = -1;    ///< -1 none yet, 0 defeat, 1 victory
    bool reviveOpen = false; ///< the revive offer (item '8') waits for its first answer
    int openLayerCount = 0;  ///< layers over the battle that hold its back key
    // the tutorials
    int tutorialStep = 0;
    bool tutorialWaiting = false; ///< the step's hand is shown and waits for its action
    bool waveHold = false;        ///< no new wave while a lesson talks
    bool fruitTutorialPending = false;
    // the fort and the laser
    bool normalFortReady = true;
    bool jiguangReady = false;
    bool jiguangShoutOver = true;
    float energy = 0;
    // counts
    int shotCount = 0, hitCount = 0;
    int coinsCollected = 0, gemsCollected = 0;
    int monsterKills = 0, bossKills = 0; ///< not yet handed to "T8" and "T6"
    int coinCount = 0, gemCount = 0;     ///< the totals the counters show
    // waves and props
    float lastProgress = 0;
    bool specialBossShown = false;
    bool warningShown = false;
    bool frozenCanBeEffect = true, killallCanBeEffect = true;
    int pendingIce = 0; ///< ice animations still running (freeze-all cooldown)
};

/// A coin or gem flying to its counter, credited when it arrives.
struct BattleDrop {
    eng::RefPtr<eng::Node> node;
    int amount = 0;
    bool gem = false;
};

/// What is on the field: the monsters, the fruits in flight and in the racks, the drops.
struct BattleField {
    MonsterList monsters;
    FruitList bullets;     ///< fired fruits in flight, oldest first
    FruitList leftFruits;  ///< the basic rack
    FruitList rightFruits; ///< the special rack
    std::vector<BattleDrop> dropsInFlight;
};

/// The HUD's buttons and the tutorial spotlight (children of the battle).
struct BattleHud {
    eng::MenuItem* pauseButton = nullptr;
    eng::MenuItem* frozenButton = nullptr;
    eng::MenuItem* killallButton = nullptr;
    eng::MenuItem* chargeButton = nullptr;
    MyClipnode* clipNode = nullptr;
};

class GameScene : public eng::Layer {
public:
    // Child tags.
    static constexpr int kFortBaseTag = 99, kFortTag = 100, kFortTopTag = 101, kLoadedFruitTag = 102,
                         kWallTag = 103, kCoinCountTag = 104, kGemCountTag = 105, kProgressTag = 106,
                         kProgressHeadTag = 107, kLaserFortTag = 108, kEnergyBarTag = 109,
                         kEnergyFrameTag = 110, kSpecialBossTag = 500, kSpecialCaptionTag = 501,
                         kTutorialLabelTag = 600, kHandTag = 601, kLevelLabelTag = 610, kBackgroundTag = 612,
                         kWarningTag = 613, kResultTag = 700, kPauseLayerTag = 3000;
    /// Per-run nodes removed by startGame: monster projectiles, meteors, blasts, drops.
    static constexpr int kProjectileTag = BattleEvents::kProjectileTag, kBannerTag = 621;
    /// Action tags: the pending fruit-tutorial start, the special boss's leave, the
    /// victory delay and other per-run delayed steps of the scene.
    static constexpr int kFruitTutorialAction = 999, kBossLeaveAction = 998, kRunDelayAction = 997;

    static eng::RefPtr<eng::Scene> scene();
    static eng::RefPtr<GameScene> create();
    /// The live battle, or null.
    static GameScene* getinstance();
    bool init() override;
    ~GameScene() override;

    // --- building, starting and the frame loop (GameScene.cpp) ---------------------
    void loadRes();
    void setDefense();
    void setWeapon();
    void setFruits();
    void setWaves(int level);
    void startGame(int level);
    void myupdate(float dt);
    void reZorder(float dt);
    static bool smallerthan(const Monster* a, const Monster* b);
    void playAlert(int n);
    void setInGamingTrue();
    /// Runs `step` after `delay` seconds as a per-run delayed step (kRunDelayAction), which
    /// startGame cancels.
    void runLater(float delay, std::function<void()> step);
    bool checkMonsterInArray() const { return !field_.monsters.empty(); }
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch* touch) override;
    void keyBackClicked() override;

    // --- aiming and shooting (GameSceneShooting.cpp) --------------------------------
    void controlfort(eng::Vec2& point);
    void shotbullet(eng::Vec2 point, float slope);
    void createReadyFruit();
    void setReadyWhenJumped(Fruit* fruit);
    void changeToSpecialFruit(int type, int level);
    void setNormalFortReady() { run_.normalFortReady = true; }
    bool isRightRackFruit(const Fruit* fruit) const;
    /// A right-rack fruit was tapped: the fruit lesson ends, and unless the laser fort is
    /// in place or the fort is reloading, the fruit is loaded (true).
    bool specialFruitTapped(Fruit& fruit);

    // --- flight and hits (GameSceneHits.cpp) ----------------------------------------
    void checkbullets();
    bool checkHitMonsters(Fruit* fruit);
    /// Monsters around a point of impact (strict test), retained.
    MonsterList checkInContain(const MonsterList& list, eng::Vec2 point, float radius) const;
    void defenceBeAttacting(float damage, Monster* monster);
    void checkInAttackPosition();
    bool checkInAttack() const;

    // --- waves, progress and the special boss (GameSceneWaves.cpp) ------------------
    void getMonster(int waveIndex);
    float getMypositionY(int type) const;
    /// Content height a boss's health bar and damage numbers stay under: the HUD's top row.
    static constexpr float kBossCeiling = 650;
    void updateProgress(int waveIndex);
    void createSpecialBoss(int stay);
    void specialBossChangeDir();
    void jumpoutside();
    void showWarning();
    void showWarningEnd();
    void updateLevellabel();

    // --- energy and the laser fort (GameSceneEnergy.cpp) ------------------------------
    /// Energy added by one counted hit on this level.
    float energyIncrement() const;
    float getShotnum();
    void setshotnum();
    float addShotnum();
    /// Adds one increment, sets the fort's charge and redraws the bar.
    void updateEnergyProgress();
    bool energyFrameFlashing() const;
    void chargeAll(eng::Ref* sender);
    void preparejiguagn();
    void showJiguangPaotai();
    void setJiguangready() { run_.jiguangReady = true; }
    void shoutJiguang(float slope);
    void setJiguangshoutOver();
    void showNormalFort();
    /// The beam's hit area in scene coordinates for an aim of theta radians (empty
    /// corners without the laser fort).
    OBB beamBox(float theta) const;
    /// A node's content rectangle carried into scene coordinates.
    OBB sceneBox(const eng::Node* node) const;
    /// Tutorial level, step 8, with the special boss on the field: charge and bonus free.
    bool laserLesson() const;

    // --- props, drops, kill counters and purchase answers (GameSceneProps.cpp) --------
    void frozenallCallback(eng::Ref* sender);
    void killallCallback(eng::Ref* sender);
    void playFrozenAll();
    /// Drops the meteors; returns how many were made.
    int playKillAll();
    void playAerolite1(eng::Node* meteor, int index);
    void setFrozenCanBeEffect() { run_.frozenCanBeEffect = true; }
    void setKillallCanBeEffect() { run_.killallCanBeEffect = true; }
    /// Ice animations in progress; freeze-all is re-enabled when the last one ends.
    void iceAnimationStarted();
    void iceAnimationEnded();
    /// Shows both prop counts of the profile on the buttons.
    void updateForzenAndKillall();
    void createCoins(int amount, float x, float y);
    void createGems(int amount, float x, float y);
    /// Adds the amount to the profile and shows the total; a positive amount pulses.
    void updateCoin(eng::Node* node = nullptr, int amount = 0);
    void updateGem(eng::Node* node = nullptr, int amount = 0);
    /// Credits every drop still flying and removes it.
    void creditDropsInFlight();
    /// The end of a run (restart, leaving the scene): drops credited, the charge button
    /// and the bar frame back to their resting look.
    void endFightRun();
    void addShotMonNum() { ++run_.monsterKills; }
    void addShotBossNum() { ++run_.bossKills; }
    /// A monster died for good: it counts for the daily tasks and its drops fly (on the
    /// tutorial's coin step a single coin, whatever it rolled).
    void monsterKilled(Monster& monster, int coins, int gems);
    void storeTaskData(const char* name, int amount);
    /// Adds monsterKills to "T8" and bossKills to "T6" and zeroes both.
    void flushKillCounters();
    void cashPayCallback(bool success, int item);
    /// Fight fields of the automation dump.
    void dumpFight(nlohmann::json& out) const;

    /// Per-run drop sprites and the actions of the fight's own nodes.
    static constexpr int kDropTag = 622, kBeamTag = 200, kFightAction = 77;

private:
    void specialBossBonus(eng::Node* boss);
    void keepPendingVictory();
    void launchDrop(int amount, float x, float y, bool gem);
    void dropArrived(eng::Node* node);
    void revive();
    void dumpLaser(nlohmann::json& out) const;

public:
    // --- the result and the pause button (GameSceneResult.cpp) -----------------------
    /// The battle's end: records and shows the result once; later calls do nothing.
    void showGameOver(bool won);
    void pauseCallback();
    /// `paused` = false and the director resumes.
    void gameResume();
    /// Hits per shot, 0 without shots.
    float getAccuracy() const;
    /// The wall's hit points over its maximum, 0 without a wall.
    float getDurability() const;
    /// Sends a request to the host app (GameSceneOutcome.cpp); a pausing request pauses
    /// the director.
    void requestPurchase(int item, int a, int b, bool pauseDirector);
    /// Takes one held prop off the profile with its task count (false: none held, the
    /// pack is offered instead).
    bool spendProp(int held, int (*takeOne)(int));

    // --- tutorials and new-item notices (GameSceneTutorial.cpp) ----------------------
    /// The blinking "Tap to continue" and the fruit tutorial's caption.
    static constexpr int kHintTag = 603, kFruitCaptionTag = 614;
    /// Notice cards on the battle.
    static constexpr int kNoticeZ = 5;
    /// The spotlight's veil over the store during the store lesson.
    static constexpr int kStoreLessonPriority = -143;
    /// Shows the current step of the level-0 tutorial.
    void playTutorial();
    /// Shows the hand (tag 601) and waits for the player's action.
    void showToturialHand();
    /// The new fruit and monster cards of the level; true when a card is shown.
    bool showNewItems();
    /// The notice is over: the opening banners start (or, on level 0, the game runs).
    void showItemOver();
    /// Points at the new fruit in the right rack and holds the game.
    void playFruitTutorial();
    /// The new fruit was tapped: the game runs again.
    void playFruitTutorialEnd();
    void pauseAllMonster();
    void resumeAllMonster();
    /// The gift offer: the starter pack while level 0 still runs, else the gift pack
    /// followed by the store lesson check (also called by the result layer).
    void showDalibao();
    /// After the result of level 0: starts the store lesson (step 5) unless it is done or
    /// the basic fruit was already upgraded.
    void checkStoreTutorial();
    /// The store's fruit tab entered over this battle: step 6, once.
    void storeLessonOnFruitTab();
    /// The fruit store's upgrade button: ends step 6 while its hand is on show.
    void endStoreLesson();
    /// The result's store button on level 0: the spotlight goes and stops taking touches.
    void hideTutorialSpotlight();

    /// The "battle" section of the automation dump.
    nlohmann::json dumpState() const;

    // --- the state, read-only -----------------------------------------------------------
    const BattleRun& run() const { return run_; }
    const BattleField& field() const { return field_; }
    const BattleHud& hud() const { return hud_; }
    const eng::Size& winSize() const { return winSize_; }
    /// The full bar's frame flash, once built.
    const eng::Animation* energyFlash() const { return energyFlash_.get(); }

    // --- operations of other classes on the battle --------------------------------------
    /// A monster joins the field (the wave's spawn, tests and benchmarks).
    void addMonster(const eng::RefPtr<Monster>& monster);
    /// A summoned monster joins: on the layer at z 0, on the field, then its show-up clock.
    void joinSummoned(const eng::RefPtr<Monster>& monster);
    /// A fired fruit joins the fruits in flight.
    void addBullet(const eng::RefPtr<Fruit>& fruit);
    /// Leaves the fruits in flight and the scene.
    void removeBullet(Fruit* fruit);
    /// A layer that held the back key (the pause layer) has closed.
    void layerClosed();
    void setTutorialStep(int step) { run_.tutorialStep = step; }
    /// Tests arrange a run through this one door: `change` edits the run's state in place.
    /// The game never calls it.
    void arrangeRun(const std::function<void(BattleRun&)>& change) { change(run_); }

protected:
    GameScene() = default;
    ENG_ALLOW_CREATE

private:
    void buildHud();
    void buildButtons();
    void buildEnergyBar();
    void addPropCount(eng::MenuItem* button, int count);
    void clearField();
    void resetRunState(int level);
    void advanceWave();
    void clampPoint(eng::Vec2& point) const;
    void launchFruit(Fruit* loaded, eng::Vec2 point, float slope);
    void hitArea(Fruit* fruit, float crit);
    bool outOfScreen(const Fruit* fruit) const;
    eng::Vec2 contentPoint(float x, float y) const;
    void spawnWaveMonster(const csvlevel_s& row, size_t i);
    Fort* fort() const;
    Defence* wall() const;

    class TutorialStage;
    class SceneEvents;
    /// While the battle walks its field, deaths and summons change no list: when the
    /// outermost walk ends, the dead are swept and the summoned join.
    class FieldWalk {
    public:
        explicit FieldWalk(GameScene& scene) : scene_(scene) { ++scene_.fieldWalks_; }
        ~FieldWalk() {
            if (--scene_.fieldWalks_ == 0) scene_.settleField();
        }
        FieldWalk(const FieldWalk&) = delete;
        FieldWalk& operator=(const FieldWalk&) = delete;

    private:
        GameScene& scene_;
    };
    /// The dead leave the field, then the summoned waiting for a walk's end join it.
    void settleField();

    BattleRun run_;
    BattleField field_;
    BattleHud hud_;
    eng::Size winSize_;
    CsvLevel* levelTable_ = nullptr;
    float progressWidth_ = 0;
    eng::RefPtr<eng::Animation> aeroliteBlastAnimation_;
    eng::RefPtr<eng::Animation> energyFlash_;
    int fieldWalks_ = 0;
    MonsterList summonedWaiting_;
    /// What the units raise, handed to them weakly.
    std::shared_ptr<BattleEvents> events_;
    int dumpHandle_ = -1;
    /// How the shared spotlight reaches this battle while it exists.
    std::unique_ptr<BattleTutorialLink> tutorialLink_;

    // ---- Skeleton assets --------------------------------------------------------------
    /// Every skeleton loaded while the battle lives stays parsed until it exits, so a
    /// monster type that comes back a wave later is not read again.
    eng::skel::SkeletonHold skeletonHold_;
};
