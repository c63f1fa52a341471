/*
 * Sets up a battle scene and drives its runs. init builds the wall, fort, fruits, counters and
 * buttons once; startGame then prepares a run, first when the enter transition ends and again on a
 * restart. A run's numbers live in run_ and its units in field_, and startGame renews both before
 * it schedules myupdate, which brings on waves, and reZorder, which sorts the drawing order. Both
 * idle until run_.inGaming is set, by the opening banners or at once on level 0. Units report back
 * through SceneEvents, while the purchase bridge, tutorial link and dump registry are unhooked in
 * the destructor.
 */
#include "battle/GameScene.h"

#include <algorithm>
#include <cstdio>

#include "CsvManager/swCsvMgr.h"
#include "app/Globals.h"
#include "app/BattleTutorialLink.h"
#include "app/Helper.h"
#include "app/MyClipnode.h"
#include "app/PurchaseBridge.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/platform/DumpRegistry.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "units/Defence.h"
#include "units/Fort.h"
#include "units/UnitFx.h"

namespace {
// The battle initialised last, not owned. It is null when there is none, so users of getinstance()
// must check it.
GameScene* g_liveBattle = nullptr;

// Lets tutorial code outside the battle read and move the lesson without knowing GameScene. The
// scene owns the link, so the reference inside lives long enough.
class SceneTutorialLink : public BattleTutorialLink {
public:
    explicit SceneTutorialLink(GameScene& scene) : scene_(scene) {}
    int tutorialLevelIndex() const override { return scene_.run().currentLevel; }
    int tutorialStep() const override { return scene_.run().tutorialStep; }
    void setTutorialStep(int step) override { scene_.setTutorialStep(step); }
    void playTutorial() override { scene_.playTutorial(); }
    void showToturialHand() override { scene_.showToturialHand(); }
    void storeLessonOnFruitTab() override { scene_.storeLessonOnFruitTab(); }
    void endStoreLesson() override { scene_.endStoreLesson(); }

private:
    GameScene& scene_;
};
// startGame schedules under these keys; startGame, advanceWave and onExit unschedule by them, so
// the strings must stay the same in all places.
constexpr const char* kUpdateKey = "myupdate";
constexpr const char* kZorderKey = "reZorder";

// Level ranges are inclusive at both ends: 17 gives 1 and 18 gives 2. Negative levels and those
// above 59 fall back to picture 0.
int backgroundIndex(int level) {
    if (level >= 0 && level <= 5) return 0;
    if (level <= 17 && level >= 6) return 1;
    if (level <= 29 && level >= 18) return 2;
    if (level <= 41 && level >= 30) return 3;
    if (level <= 59 && level >= 42) return 4;
    return 0;
}

// The pattern must hold exactly one int conversion. Results longer than 63 characters are cut off,
// so file patterns have to stay short.
std::string format(const char* fmt, int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, n);
    return buf;
}
}

// The units' events land on the battle's own operations.
class GameScene::SceneEvents : public BattleEvents {
public:
    explicit SceneEvents(GameScene& scene) : scene_(scene) {}
    void wallStruck(float damage, Monster& attacker) override {
        scene_.defenceBeAttacting(damage, &attacker);
    }
    void monsterKilled(Monster& monster, int coins, int gems) override {
        scene_.monsterKilled(monster, coins, gems);
    }
    void summonRequested(const eng::RefPtr<Monster>& summoned) override { scene_.joinSummoned(summoned); }
    void monsterShownUp(Monster&) override {
        // The hand appears for the first wave of level 0 only, since waveIndex has moved on by the
        // later waves.
        if (scene_.run_.currentLevel == 0 && scene_.run_.waveIndex == 0) scene_.showToturialHand();
    }
    void iceStarted() override { scene_.iceAnimationStarted(); }
    void iceEnded() override { scene_.iceAnimationEnded(); }
    // On the tutorial level the monsters are told not to attack, so the player can take the lesson
    // at leisure.
    bool monstersAttack() const override { return !scene_.run_.isTutorialLevel; }
    bool lessonHoldsFreeze() const override {
        return scene_.run_.isTutorialLevel && scene_.run_.tutorialStep == 1;
    }
    bool specialFruitTapped(Fruit& fruit) override { return scene_.specialFruitTapped(fruit); }
    void wallUnderAttack() override { scene_.showWarning(); }
    void wallRepaired() override { scene_.playFrozenAll(); }

private:
    // The wall and the right-hand fruits share ownership of this object, but it does not own the
    // scene. The scene must still exist whenever an event is sent.
    GameScene& scene_;
};

eng::RefPtr<eng::Scene> GameScene::scene() {
    auto s = eng::Scene::create();
    if (auto layer = GameScene::create()) s->addChild(layer);
    return s;
}

eng::RefPtr<GameScene> GameScene::create() { return eng::createWithInit<GameScene>(); }

GameScene* GameScene::getinstance() { return g_liveBattle; }

GameScene::~GameScene() {
    // A new battle may already have been initialised before the old one is destroyed. The
    // comparison keeps the old one from clearing the new one's pointer and purchase receiver; the
    // tutorial link below is guarded in the same way.
    if (g_liveBattle == this) {
        g_liveBattle = nullptr;
        PurchaseBridge::getInstance().clearReceiver(2);
    }
    if (tutorialLink_ && BattleTutorialLink::live() == tutorialLink_.get())
        BattleTutorialLink::setLive(nullptr);
    // The registered dump function captures this, so it must go with the scene. A negative handle
    // means that nothing was registered.
    if (dumpHandle_ >= 0) eng::DumpRegistry::remove(dumpHandle_);
}

bool GameScene::init() {
    if (!eng::Layer::init()) return false;
    g_liveBattle = this;
    // Has to exist before setDefense and setFruits, which hand it to the units they create.
    events_ = std::make_shared<SceneEvents>(*this);
    tutorialLink_ = std::make_unique<SceneTutorialLink>(*this);
    BattleTutorialLink::setLive(tutorialLink_.get());
    // Looks the battle up when the payment answer arrives instead of capturing this, so an answer
    // that comes after the scene is gone finds null and is dropped.
    PurchaseBridge::getInstance().setReceiver(2, [](int success, int item) {
        if (GameScene* battle = GameScene::getinstance()) battle->cashPayCallback(success != 0, item);
    });
    winSize_ = eng::Director::getInstance()->getWinSize();
    run_.currentLevel = Helper::getCurrentLevel();
    loadRes();
    setDefense();
    setFruits();
    // Must come before buildButtons, whose energy bar is placed by the fort's position and height.
    setWeapon();
    buildHud();
    buildButtons();
    run_.coinCount = Helper::getCoinNum();
    run_.gemCount = Helper::getGemNum();
    run_.gameEnded = false;
    whichScene = currentScene = 2;
    setKeypadEnabled(true);
    dumpHandle_ = eng::DumpRegistry::add("battle", [this] { return dumpState(); });
    return true;
}

// Scales a design point and adds the window offsets. With scaleNumber 1.5 and both offsets 0,
// (153, 98) becomes (229.5, 147).
eng::Vec2 GameScene::contentPoint(float x, float y) const {
    return {x * scaleNumber + static_cast<float>(offset_w), y * scaleNumber + static_cast<float>(offset_h)};
}

// Looked up by tag on each call, so a rebuilt fort or wall is found without a stored pointer going
// stale. The result is null when the unit could not be built.
Fort* GameScene::fort() const { return getChildByTag<Fort>(kFortTag); }
Defence* GameScene::wall() const { return getChildByTag<Defence>(kWallTag); }

void GameScene::loadRes() {
    if (auto* audio = eng::AudioEngine::getInstance()) audio->preloadEffect(effect_die);
    auto* frames = eng::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("frozenarr.plist", "frozenarr.png");
    frames->addSpriteFramesWithFile("aerolite.plist", "aerolite.png");
    frames->addSpriteFramesWithFile("game/jiguang.plist", "game/jiguang.png");
    std::vector<eng::RefPtr<eng::SpriteFrame>> blast;
    // Nine frames at 0.1 s make a blast of 0.9 s. A frame missing from the sheet is skipped, which
    // shortens the blast. The sheets above must be loaded first for the names to be found.
    for (int i = 0; i <= 8; ++i) {
        if (auto* f = frames->getSpriteFrameByName(format("aerolite1_%d.png", i))) blast.emplace_back(f);
    }
    aeroliteBlastAnimation_ = eng::Animation::create(blast, 0.1f);
}

void GameScene::setDefense() {
    // The old wall is dropped and a new one built from the current defence level, so a level
    // gained between runs shows at the next start.
    removeChildByTag(kWallTag);
    const int level = Helper::getDefenceLevel();
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(format("game/defenceres%d.plist", level),
                                                                  format("game/defenceres%d.png", level));
    auto wallNode = Defence::createWithFrameName(level, 1);
    if (!wallNode) {
        eng::log("battle: wall of level %d could not be built", level);
        return;
    }
    wallNode->setEvents(events_);
    wallNode->setAnchorPoint({0.5f, 0});
    wallNode->setPosition(winSize_.width * 0.5f, 136 * scaleNumber + static_cast<float>(offset_h));
    // Order 53 puts the wall in front of the monsters, which reZorder keeps between 1 and 50.
    addChild(wallNode, 53, kWallTag);
}

void GameScene::setWeapon() {
    removeChildByTag(kFortBaseTag);
    removeChildByTag(kFortTag);
    removeChildByTag(kFortTopTag);
    const int level = Helper::getWeaponLevel();
    const eng::Vec2 at(winSize_.width * 0.5f, 130 * scaleNumber + static_cast<float>(offset_h));
    // Base, fort and top share this anchor and position, so the three pictures line up. The base
    // goes in before the fort at the same order 53 and is drawn behind it; the top at 54 covers
    // both.
    const eng::Vec2 anchor(0.5f, 0.4796f);
    if (auto base = eng::Sprite::create(format("game/fort%d_2.png", level))) {
        base->setAnchorPoint(anchor);
        base->setPosition(at);
        addChild(base, 53, kFortBaseTag);
    }
    auto fortNode = Fort::createWithFile(level);
    if (!fortNode) {
        eng::log("battle: fort of level %d could not be built", level);
        return;
    }
    fortNode->setAnchorPoint(anchor);
    fortNode->setPosition(at);
    addChild(fortNode, 53, kFortTag);
    if (auto top = eng::Sprite::create(format("game/fort%d_1.png", level))) {
        top->setAnchorPoint(anchor);
        top->setPosition(fortNode->getPosition());
        addChild(top, 54, kFortTopTag);
    }
}

void GameScene::setFruits() {
    // The nodes leave the scene before the list is cleared, because afterwards nothing here could
    // reach them: the right-hand fruits carry no tag of their own.
    for (auto& f : field_.leftFruits) f->removeFromParent();
    field_.leftFruits.clear();
    const FruitGrade basic = Helper::getFruitGrade(0);
    const eng::Vec2 slots[4] = {{153, 98}, {97, 127}, {41, 98}, {97, 64}};
    for (int i = 0; i < 4; ++i) {
        auto fruit = Fruit::createWithFile(basic.type, basic.level, 1);
        if (!fruit) continue;
        fruit->setScale(0.5f);
        fruit->setPosition(contentPoint(slots[i].x, slots[i].y));
        // The four slots of the basic fruit get tags 300 to 303. A fruit that fails to build
        // leaves its tag unused, so list index and tag may then differ.
        addChild(fruit, 53, 300 + i);
        field_.leftFruits.push_back(fruit);
    }
    for (auto& f : field_.rightFruits) f->removeFromParent();
    field_.rightFruits.clear();
    const eng::Vec2 places[4] = {{325, 95}, {384, 129}, {384, 60}, {444, 95}};
    for (int kind = 1; kind <= 4; ++kind) {
        // A place belongs to a kind, so an unavailable kind leaves a gap. With only kinds 1 and 3
        // available they stand at (325, 95) and (384, 60), yet have list indexes 0 and 1: do not
        // read the kind from the index.
        if (!Helper::isFruitKindAvailable(kind)) continue;
        const FruitGrade grade = Helper::getFruitGrade(kind);
        auto fruit = Fruit::createWithFile(grade.type, grade.level, 1);
        if (!fruit) continue;
        fruit->setScale(0.5f);
        fruit->setEvents(events_);
        const eng::Vec2& p = places[kind - 1];
        fruit->setPosition(contentPoint(p.x, p.y));
        addChild(fruit, 53);
        field_.rightFruits.push_back(fruit);
    }
}

void GameScene::setWaves(int level) {
    levelTable_ = swCsvMgr::getInst()->getCsv(format("csvlevel%d", level), 0);
    // Each row of the level's table counts as one wave. Without a table the count is 0. This
    // writes into run_, so it has to follow resetRunState.
    run_.waveCount = levelTable_ ? static_cast<int>(levelTable_->GetAll().size()) : 0;
}

void GameScene::buildHud() {
    const float s = scaleNumber;
    const float top = winSize_.height - 30 * s;
    // The first picture is a placeholder; startGame swaps its texture for the one that belongs to
    // the level.
    if (auto bg = eng::Sprite::create("game/gamebg0.jpg")) {
        bg->setPosition(winSize_.width / 2, winSize_.height / 2);
        addChild(bg, 0, kBackgroundTag);
    }
    if (auto empty = eng::Sprite::create("game/game_progress_empty.png")) {
        empty->setAnchorPoint({0, 0.5f});
        empty->setPosition(169 * s + static_cast<float>(offset_w), top);
        addChild(empty, 54);
    }
    if (auto bar = eng::Sprite::create("game/game_progress_full.png")) {
        // The full width is noted here while the bar is still unchanged. The bar is anchored at
        // its left edge, so that edge stays put when its width changes.
        progressWidth_ = bar->getContentSize().width;
        bar->setAnchorPoint({0, 0.5f});
        bar->setPosition(173 * s + static_cast<float>(offset_w), top);
        addChild(bar, 54, kProgressTag);
        if (auto head = eng::Sprite::create("game/game_progress_fullhead.png")) {
            head->setPosition(bar->getPosition());
            addChild(head, 54, kProgressHeadTag);
        }
    }
    if (auto level = eng::LabelBMFont::create("", fontBMG2)) {
        level->setScale(0.8f);
        level->setPosition(110 * s + static_cast<float>(offset_w), top);
        addChild(level, 54, kLevelLabelTag);
    }
    const struct {
        int tag;
        float dy;
        const char* icon;
        float iconDx;
    } counters[2] = {{kCoinCountTag, 30, "coin.png", 90}, {kGemCountTag, 60, "gem.png", 80}};
    // Both counters hang from the window's right and top edges, without the content offsets. The
    // tags let the labels be found later; the icons need none.
    for (const auto& c : counters) {
        const float y = winSize_.height - c.dy * s;
        if (auto count = Helper::getAthlas0()) {
            count->setAnchorPoint({0.5f, 0.5f});
            count->setPosition(winSize_.width - 40 * s, y);
            addChild(count, 54, c.tag);
        }
        if (auto icon = eng::Sprite::create(c.icon)) {
            icon->setScale(0.7f);
            icon->setPosition(winSize_.width - c.iconDx * s, y);
            addChild(icon, 54);
        }
    }
}

namespace {
eng::RefPtr<eng::MenuItemSprite> pictureButton(const char* file, Helper::MenuHandler cb) {
    return Helper::getNormalSpriteMenu(file, file, 0.95f, std::move(cb));
}
}

void GameScene::addPropCount(eng::MenuItem* button, int count) {
    // A negative count is shown as 0. The label is a child of the button, so its position is a
    // share of the button's own size and it moves along with it.
    auto label = eng::LabelBMFont::create(std::to_string(count < 0 ? 0 : count), fontBMG2);
    if (!label) return;
    label->setScale(0.667f);
    label->setPosition(0.7f * button->getContentSize().width, 0.2f * button->getContentSize().height);
    button->addChild(label, 1, 0);
}

// The energy bar sits under the fort; its height depends on the fort built by setWeapon.
void GameScene::buildEnergyBar() {
    Fort* f = fort();
    // Without a fort the bar falls back to the height at which setWeapon would have put one, with
    // a fort height of 0.
    const float fortY = f ? f->getPositionY() : 130 * scaleNumber + static_cast<float>(offset_h);
    const float fortH = f ? f->getContentSize().height : 0;
    const float k = f && f->level >= 2 ? 5.0f : 10.0f;
    auto frame = eng::Sprite::create("game/energy_empty.png");
    if (!frame) return;
    // The fort's anchor lies 0.4796 up its height, so subtracting that share gives its lower edge,
    // and k is the gap below it. With fortY 130, height 100, level 2 and scale 1 the frame sits at
    // 130 - 47.96 - 5 = 77.04.
    frame->setPosition(winSize_.width * 0.5f, fortY - fortH * 0.4796f - k * scaleNumber);
    addChild(frame, 54, kEnergyFrameTag);
    auto fullSprite = eng::Sprite::create("game/energy_full.png");
    if (!fullSprite) return;
    auto bar = eng::ProgressTimer::create(fullSprite);
    bar->setType(eng::ProgressTimer::Type::Bar);
    // Midpoint (0, 0) with a change rate of (1, 0) makes the bar fill from left to right at full
    // height.
    bar->setMidpoint({0, 0});
    bar->setBarChangeRate({1, 0});
    bar->setAnchorPoint({0, 0.5f});
    bar->setPosition(198 * scaleNumber + static_cast<float>(offset_w), frame->getPositionY());
    addChild(bar, 54, kEnergyBarTag);
}

void GameScene::buildButtons() {
    const float s = scaleNumber;
    auto menu = eng::Menu::create();
    menu->setPosition(0, 0);
    if (auto pause =
            pictureButton("game/game_btn_pause_normal.png", [this](eng::Ref*) { pauseCallback(); })) {
        const eng::Size sz = pause->getContentSize();
        pause->setPosition(10 * s + sz.width / 2, winSize_.height - sz.height / 2 - 10 * s);
        menu->addChild(pause);
        hud_.pauseButton = pause;
    }
    float frozenWidth = 0;
    if (auto frozenAll =
            pictureButton("game/item1.png", [this](eng::Ref* sender) { frozenallCallback(sender); })) {
        frozenWidth = frozenAll->getContentSize().width;
        frozenAll->setPosition(winSize_.width - frozenWidth / 2 - 5 * s,
                               532 * s + static_cast<float>(offset_h));
        menu->addChild(frozenAll);
        hud_.frozenButton = frozenAll;
        addPropCount(frozenAll, Helper::getFrozenNum());
    }
    if (auto killAll =
            pictureButton("game/item0.png", [this](eng::Ref* sender) { killallCallback(sender); })) {
        // Uses the width of the freeze button, not its own, so both buttons share one centre line.
        // If that button is missing the width is 0 and the centre falls 5 scaled units from the
        // edge.
        killAll->setPosition(winSize_.width - frozenWidth / 2 - 5 * s,
                             460 * s + static_cast<float>(offset_h));
        menu->addChild(killAll);
        hud_.killallButton = killAll;
        addPropCount(killAll, Helper::getKillallNum());
    }
    if (auto charge = pictureButton("game/btn_charge.png", [this](eng::Ref* sender) { chargeAll(sender); })) {
        charge->setPosition(winSize_.width * 0.5f, 20 * s + static_cast<float>(offset_h));
        menu->addChild(charge);
        hud_.chargeButton = charge;
    }
    addChild(menu, 54);
    buildEnergyBar();
    if (auto spot = MyClipnode::createMyClipnode()) {
        spot->setVisible(false);
        // Order 60 lies above the counters and buttons at 54, while the tutorial label and hand go
        // in at 61 and stay visible over it.
        addChild(spot, 60);
        hud_.clipNode = spot;
    }
}

// Per-run nodes of the previous run: monsters, fruits in flight, projectiles and drops.
void GameScene::clearField() {
    // Loops over a copy, so the field's own list may change while nodes are being removed without
    // upsetting the loop. The bullets are handled the same way.
    for (auto& m : MonsterList(field_.monsters)) m->removeFromParent(true);
    field_.monsters.clear();
    summonedWaiting_.clear();
    for (auto& f : FruitList(field_.bullets)) f->removeFromParent(true);
    field_.bullets.clear();
    // Several nodes can carry the same tag and removeChildByTag takes one at a time, hence the
    // inner loop. Removing a banner also ends the action chain that would have started the play.
    for (int tag : {kProjectileTag, kBannerTag}) {
        while (getChildByTag(tag)) removeChildByTag(tag);
    }
}

void GameScene::startGame(int level) {
    // The callbacks stop before anything is torn down, and are scheduled again at the very end,
    // once the new run is complete.
    unschedule(kUpdateKey);
    unschedule(kZorderKey);
    // Every delayed step of the previous run goes, not only the fruit tutorial's.
    stopAllActions();
    if (auto* bg = getChildByTag<eng::Sprite>(kBackgroundTag)) {
        bg->setTexture(format("game/gamebg%d.jpg", backgroundIndex(level)));
    }
    endFightRun();
    clearField();
    setDefense();
    setFruits();
    setWeapon();
    if (auto* f = fort()) f->reset();
    if (auto* w = wall()) w->reset(false);
    for (int tag : {kSpecialBossTag, kLaserFortTag, kSpecialCaptionTag, kWarningTag}) removeChildByTag(tag);
    // Replaces run_ as a whole, so whatever belongs to the new run must be written after this
    // line: setWaves, the fruit and the energy bar all follow it.
    resetRunState(level);
    for (int tag : {kTutorialLabelTag, kHandTag, kHintTag, kFruitCaptionTag}) removeChildByTag(tag);
    if (hud_.clipNode) {
        hud_.clipNode->setVisible(false);
        hud_.clipNode->endMyStencil();
    }
    setWaves(level);
    updateProgress(0);
    updateCoin();
    updateGem();
    removeChildByTag(kLoadedFruitTag);
    createReadyFruit();
    updateEnergyProgress();
    updateLevellabel();
    // Level 0 never asks for new items. On other levels a true result from showNewItems means the
    // opening banner is not started from here.
    if (level == 0 || !showNewItems()) playAlert(0);
    if (run_.isTutorialLevel) {
        if (auto label = eng::LabelBMFont::create("", fontBMG2)) {
            label->setScale(0.8f);
            label->setPosition(winSize_.width * 0.5f, 256 * scaleNumber + static_cast<float>(offset_h));
            addChild(label, 61, kTutorialLabelTag);
        }
        if (auto hand = eng::Sprite::create("game/hand.png")) {
            hand->setAnchorPoint({0, 1});
            addChild(hand, 61, kHandTag);
        }
        runLater(1.0f, [this] { playTutorial(); });
    }
    if (run_.fruitTutorialPending) {
        if (auto hand = eng::Sprite::create("game/hand.png")) {
            hand->setAnchorPoint({0, 1});
            // The hand waits unseen, since the fruit lesson starts only some time after the
            // opening banners.
            hand->setVisible(false);
            addChild(hand, 61, kHandTag);
        }
    }
    schedule([this](float dt) { myupdate(dt); }, kUpdateKey, 0);
    schedule([this](float dt) { reZorder(dt); }, kZorderKey, 0.1f);
    requestPurchase('P', level, 0, false);
}

void GameScene::resetRunState(int level) {
    // Fields not set below take the defaults of BattleRun, so nothing is carried over from the
    // previous run.
    run_ = BattleRun{};
    run_.currentLevel = level;
    run_.isTutorialLevel = level == 0;
    run_.energy = getShotnum();
}

void GameScene::myupdate(float) {
    if (!run_.inGaming) return;
    // A wave starts once the field is empty, unless waveHold delays it. It comes before the two
    // checks, so they already see the new monsters.
    if (field_.monsters.empty() && !run_.waveHold) advanceWave();
    checkbullets();
    checkInAttackPosition();
}

void GameScene::advanceWave() {
    // The index moves before it is used. With 3 waves, going from 1 to 2 shows banner 3 and brings
    // on the last wave; going from 2 to 3 ends the run.
    run_.waveIndex += 1;
    if (run_.waveIndex == run_.waveCount - 1) playAlert(3);
    if (run_.waveIndex < run_.waveCount) {
        getMonster(run_.waveIndex);
    } else {
        run_.gameEnded = true;
        // The field stays empty after the last wave, so without this the next frame would advance
        // again and queue another victory.
        unschedule(kUpdateKey);
        unschedule(kZorderKey);
        runLater(0.8f, [this] { showGameOver(true); });
    }
    updateProgress(run_.waveIndex);
}

// Compares the feet, half a body height below the centre, so tall and short monsters are sorted by
// where they stand. The lowest comes first and is drawn in front.
bool GameScene::smallerthan(const Monster* a, const Monster* b) {
    return a->getPositionY() - a->bodyHeight / 2 < b->getPositionY() - b->bodyHeight / 2;
}

void GameScene::reZorder(float) {
    if (!run_.inGaming) return;
    MonsterList sorted;
    for (auto& m : field_.monsters) {
        // Empty entries are left out because smallerthan reads both monsters without a check.
        if (m) sorted.push_back(m);
    }
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return smallerthan(a, b); });
    std::vector<int> order(sorted.size());
    // The order is floored at 1 so a crowd never sinks behind the background.
    for (size_t i = 0; i < sorted.size(); ++i) order[i] = std::max(1, 50 - static_cast<int>(i));
    eng::Node* boss = getChildByTag(kSpecialBossTag);
    if (boss) {
        const float bossFoot = boss->getPositionY() - boss->getContentSize().height / 2;
        int bossOrder = boss->getLocalZOrder();
        for (size_t i = 0; i < sorted.size(); ++i) {
            const float foot = sorted[i]->getPositionY() - sorted[i]->bodyHeight / 2;
            // Fits the boss between the monsters. Feet at 200, 260 and 300 give orders 50, 49 and
            // 48; with the boss's foot at 230 the first stays at 50, the boss takes 49, and the
            // others drop to 48 and 47.
            if (foot > bossFoot) order[i] = std::max(1, order[i] - 1);
            else if (foot < bossFoot) bossOrder = std::max(1, order[i] - 1);
        }
        if (boss->getLocalZOrder() != bossOrder) reorderChild(boss, bossOrder);
    }
    // Reordering re-sorts the scene's children, so only changed orders are written.
    for (size_t i = 0; i < sorted.size(); ++i) {
        if (sorted[i]->getLocalZOrder() != order[i]) reorderChild(sorted[i], order[i]);
    }
}

void GameScene::playAlert(int n) {
    if (run_.currentLevel == 0) {
        // Level 0 has no banners, so play opens at once instead of after the chain.
        run_.inGaming = true;
        return;
    }
    auto banner = eng::Sprite::create(format("game/alert%d.png", n));
    const float y = (n == 4 || n == 5) ? winSize_.height * 0.4f : winSize_.height * 0.5f;
    if (n == 0) UnitFx::playEffect(effect_readygo);
    if (n == 4 || n == 5) UnitFx::playEffect(effect_bossenter);
    // Banner 0 is followed by banner 1, and the end of banner 1 opens the play. At 1.5 s each,
    // that is 3 s after the start. Other numbers are shown and have no further effect.
    auto after = eng::CallFunc::create([this, n] {
        if (n == 0) playAlert(1);
        if (n != 1) return;
        setInGamingTrue();
        if (!run_.fruitTutorialPending) return;
        auto start = eng::Sequence::create(eng::DelayTime::create(3.0f),
                                           eng::CallFunc::create([this] { playFruitTutorial(); }));
        // Has a tag of its own, so the pending fruit lesson can be stopped apart from the other
        // delayed steps.
        start->setTag(kFruitTutorialAction);
        runAction(start);
    });
    if (!banner) {
        // Without the picture the banner's timing still holds.
        auto wait = eng::Sequence::create(eng::DelayTime::create(1.5f), after);
        wait->setTag(kRunDelayAction);
        runAction(wait);
        return;
    }
    banner->setPosition(winSize_.width * 0.5f, y);
    addChild(banner, 54, kBannerTag);
    // The follow-up must run before RemoveSelf, because the sequence belongs to the banner and
    // ends with it.
    banner->runAction(eng::Sequence::create(
        eng::DelayTime::create(1.0f),
        eng::Spawn::create(eng::ScaleTo::create(0.5f, 1.5f), eng::FadeOut::create(0.5f)), after,
        eng::RemoveSelf::create()));
}

void GameScene::setInGamingTrue() { run_.inGaming = true; }

void GameScene::onEnterTransitionDidFinish() {
    eng::Layer::onEnterTransitionDidFinish();
    // Priority 0 comes after the pause layer's -129, so an open pause layer gets the touch first.
    // The matching removal is in onExit.
    eng::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
    startGame(run_.currentLevel);
}

// Runs the step as an action of the scene, so it waits while the scene is paused and is dropped by
// stopAllActions when a new run starts.
void GameScene::runLater(float delay, std::function<void()> step) {
    auto later = eng::Sequence::create(eng::DelayTime::create(delay), eng::CallFunc::create(std::move(step)));
    later->setTag(kRunDelayAction);
    runAction(later);
}

bool GameScene::onTouchBegan(eng::Touch* touch) {
    // Before the play opens the touch is refused, not swallowed, and the fort stays still.
    if (!run_.inGaming) return false;
    eng::Vec2 p = convertToNodeSpace(touch->getLocation());
    controlfort(p);
    return true;
}

void GameScene::onExit() {
    unschedule(kUpdateKey);
    unschedule(kZorderKey);
    eng::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    // These lists hold references to the units, and the animation below holds its frames. Unless
    // they are released here, their textures would still count as used in the final purge.
    field_.leftFruits.clear();
    field_.rightFruits.clear();
    field_.monsters.clear();
    summonedWaiting_.clear();
    field_.bullets.clear();
    aeroliteBlastAnimation_ = nullptr;
    endFightRun();
    currentScene = 0;
    eng::Layer::onExit();
    removeAllChildren(true);
    skeletonHold_.release(); // before the textures, so their atlas pages go too
    // Comes last, since a texture is dropped only after the nodes, frames and skeletons using it
    // have let go.
    eng::TextureCache::getInstance()->removeUnusedTextures();
}
