/*
 * Works the game's menus by tapping what is on screen and stepping the game until the expected
 * screen appears. Each public action finds its live screen, checks that the button can be pressed
 * where that matters, taps through tapNode() and tapAt(), and waits with a time limit in game
 * seconds. Results are judged by what changed, such as the running scene, a fruit's grade or the
 * gem count, since a tap by itself proves nothing. Screens are looked up again after waiting,
 * because a step may replace them. Most failures are logged through fail().
 */
#include "tools/autoplay/MenuPlayer.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Helper.h"
#include "app/MyClipnode.h"
#include "app/MyMaskTouchLayer.h"
#include "battle/GameOver.h"
#include "battle/GamePause.h"
#include "battle/GameScene.h"
#include "engine/base/Log.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/scene/Director.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/TableView.h"
#include "menus/DailyTask.h"
#include "menus/LevelMap.h"
#include "menus/MainScene.h"
#include "store/Store.h"
#include "tools/autoplay/Finger.h"

namespace {

constexpr int kStepsPerSecond = 60;

// Climbs the parents until it meets the running scene. A null node, or one whose tree was taken
// off the stage, gives false.
bool onStage(const eng::Node* n) {
    const eng::Node* scene = eng::Director::getInstance()->getRunningScene();
    for (; n; n = n->getParent())
        if (n == scene) return true;
    return false;
}

// The bounding box lies in the parent's space, so it is the parent that converts its middle to a
// world point.
eng::Vec2 worldCentre(const eng::Node* node) {
    const eng::Rect box = node->getBoundingBox();
    const eng::Vec2 mid{box.midX(), box.midY()};
    const eng::Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(mid) : mid;
}

// The shared pointer may name a map that is not on screen; callers get null then, and the same
// holds for the battle and the store below.
LevelMap* liveMap() {
    LevelMap* map = LevelMap::sharedLevelMap();
    return map && onStage(map) ? map : nullptr;
}

GameScene* liveBattle() {
    GameScene* b = GameScene::getinstance();
    return b && onStage(b) ? b : nullptr;
}

GameOver* liveResult() {
    GameScene* b = liveBattle();
    return b ? dynamic_cast<GameOver*>(b->getChildByTag(GameScene::kResultTag)) : nullptr;
}

Store* liveStore() {
    Store* s = Store::sharedStatic();
    return s && onStage(s) ? s : nullptr;
}

// Looks at direct children alone and returns the first match, or null, also for a null parent.
template <class T> T* childOfType(const eng::Node* parent) {
    if (!parent) return nullptr;
    for (const auto& c : parent->getChildren())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

/// A menu item that can be pressed now.
bool pressable(const eng::Node* item) {
    const auto* mi = dynamic_cast<const eng::MenuItem*>(item);
    if (!mi || !mi->isVisible() || !mi->isEnabled()) return false;
    // A disabled menu blocks its items even when they are enabled themselves; an item whose parent
    // is no menu is judged on its own state.
    const auto* menu = dynamic_cast<const eng::Menu*>(mi->getParent());
    return !menu || menu->isEnabled();
}

// The result is false by design, so a caller can log and give up in one return, or write
// "succeeded || fail(...)".
bool fail(const char* what) {
    eng::log("menus: %s", what);
    return false;
}

int counterValue(const eng::LabelAtlas* label) { return label ? std::atoi(label->getString().c_str()) : 0; }

} // namespace

void MenuPlayer::wait(float seconds) {
    // The step count is cut to a whole number: 0.5 seconds make 30 steps, and anything under 1/60
    // second makes none.
    for (long i = 0; i < long(seconds * kStepsPerSecond); ++i) step_();
}

// The condition is tested before each step and once more after the last, so one that already holds
// costs no step, and a limit of 2 seconds means at most 120 steps.
bool MenuPlayer::waitUntil(const std::function<bool()>& done, float seconds) {
    for (long i = 0; i < long(seconds * kStepsPerSecond); ++i) {
        if (done()) return true;
        step_();
    }
    return done();
}

bool MenuPlayer::tapAt(eng::Vec2 world) {
    // A look at the screen before the finger moves, then the tap rate.
    wait(float(finger_.limits().reactionSteps()) / kStepsPerSecond);
    // ready() changes only as the finger's step count grows, so the game has to be stepped here.
    // After 10 seconds without leave to tap, nothing is touched and the result is false.
    if (!waitUntil([this] { return finger_.ready(); }, 10)) return false;
    finger_.tap(world, false);
    // One step lets the game act on the tap before the caller looks at the outcome; buy() relies
    // on this when it compares values right after a tap.
    step_();
    return true;
}

bool MenuPlayer::tapNode(const eng::Node* node) {
    // Callers may pass the result of a lookup unchecked: a missing node or one off the stage fails
    // without spending a tap.
    if (!node || !onStage(node)) return false;
    return tapAt(worldCentre(node));
}

bool MenuPlayer::tapSpotlight() {
    GameScene* b = liveBattle();
    const MyClipnode* spot = b ? b->hud().clipNode : nullptr;
    if (!spot || !spot->isVisible() || !spot->getMask()) return fail("no spotlight");
    // The mask's touch rectangle is used as world points without conversion, and the tap goes to
    // its middle.
    const eng::Rect& hole = spot->getMask()->getTouchRect();
    return tapAt({hole.midX(), hole.midY()});
}

bool MenuPlayer::toLevelMap() {
    if (liveMap()) return true;
    const bool menuUp = waitUntil(
        [] {
            MainScene* m = MainScene::getInstance();
            return m && onStage(m) && m->getMenu() && m->getMenu()->isEnabled();
        },
        30);
    if (!menuUp) return false;
    const eng::Menu* menu = MainScene::getInstance()->getMenu();
    // The start button is taken to be the first child of the main menu, so a change in the order
    // of its items would send this tap elsewhere.
    if (menu->getChildren().empty() || !tapNode(menu->getChildren().front().get())) return false;
    return waitUntil([] { return liveMap() && liveMap()->isMapTouchEnabled(); }, 30);
}

// Reads the number off whichever screen is up, the map first. With neither up it gives 0, which
// startLevel() would take as no lives left.
int MenuPlayer::livesShown() const {
    if (LevelMap* map = liveMap()) return counterValue(map->getLifeLabel());
    if (GameOver* result = liveResult()) return counterValue(result->livesLabel.get());
    return 0;
}

int MenuPlayer::secondsToNextLife() const {
    const eng::LabelAtlas* label = nullptr;
    if (LevelMap* map = liveMap()) label = map->getTimeLabel();
    else if (GameOver* result = liveResult()) label = result->restTimeLabel.get();
    int minutes = 0, seconds = 0;
    // Both numbers must be read, so a text such as "4:35" gives 275 seconds, while a missing label
    // or any other text gives -1.
    if (!label || std::sscanf(label->getString().c_str(), "%d:%d", &minutes, &seconds) != 2) return -1;
    return minutes * 60 + seconds;
}

bool MenuPlayer::bringIntoView(int level) {
    for (int attempt = 0; attempt < 6; ++attempt) {
        LevelMap* map = liveMap();
        if (!map || !map->getLevelButton(level)) return false;
        const float h = eng::Director::getInstance()->getWinSize().height;
        // The node must lie in this band to be tapped, clear of the bars at the bottom and top of
        // the screen.
        const float low = 170, high = h - 150;
        const float y = worldCentre(map->getLevelButton(level)).y;
        if (y >= low && y <= high) return true;
        // A drag from the middle of the map, away from the bars and the nodes' taps.
        const float dy = (low + high) / 2 - y;
        // The drag is centred on half the height. With a height of 960 the band is 170 to 810; a
        // node at 100 gives dy 390, so the finger goes from 285 up to 675 and aims to bring the
        // node to 490.
        const eng::Vec2 from{30, h / 2 - dy / 2};
        if (!waitUntil([this] { return finger_.ready(); }, 10)) return false;
        finger_.press(from);
        // Ten moves with a step after each make the map see a gradual drag rather than a jump.
        for (int i = 1; i <= 10; ++i) {
            finger_.move({from.x, from.y + dy * float(i) / 10});
            step_();
        }
        finger_.release({from.x, from.y + dy});
        // The map gets time to settle before the node's place is measured again; up to six drags
        // are tried.
        wait(0.5f);
    }
    return false;
}

MenuPlayer::Start MenuPlayer::startLevel(int level) {
    if (!waitUntil([] { return liveMap() && liveMap()->isMapTouchEnabled(); }, 10)) return Start::Failed;
    for (int attempt = 0; attempt < 4; ++attempt) {
        // Asked anew in each round, so a lack of lives is told apart from a failure and the caller
        // can wait for one.
        if (livesShown() < 1) return Start::NoLives;
        if (!bringIntoView(level) || !tapNode(liveMap()->getLevelButton(level))) return Start::Failed;
        // The avatar walks there first; a second tap on its level starts it.
        waitUntil(
            [] {
                LevelMap* map = liveMap();
                return !map || map->isStarting() || map->isMapTouchEnabled();
            },
            3);
        LevelMap* map = liveMap();
        // The map is still up and not starting, so the tap merely moved the avatar: go round and
        // tap again. A null map means the scene has already changed, and the battle is awaited
        // below.
        if (map && !map->isStarting()) continue;
        const bool up = waitUntil(
            [level] {
                GameScene* b = liveBattle();
                // The level number and the absence of a result make sure this is the new battle,
                // not one that has ended.
                return b && b->run().currentLevel == level && b->run().resultShown < 0;
            },
            30);
        return up ? Start::Started : Start::Failed;
    }
    return Start::Failed;
}

bool MenuPlayer::resultButton(int tag) {
    // The button can be there before it accepts presses, so it is awaited until pressable and
    // looked up afresh for the tap.
    const bool ready = waitUntil(
        [tag] {
            GameOver* r = liveResult();
            return r && r->getMenu() && pressable(r->getMenu()->getChildByTag(tag));
        },
        20);
    if (!ready || !tapNode(liveResult()->getMenu()->getChildByTag(tag))) return fail("no result button");
    // Each button has its own sign of success: the map taking touches, the store on stage, or a
    // battle whose result is gone.
    bool done = false;
    if (tag == GameOver::kMainTag)
        done = waitUntil([] { return liveMap() && liveMap()->isMapTouchEnabled(); }, 30);
    else if (tag == GameOver::kStoreTag) done = waitUntil([] { return liveStore() != nullptr; }, 5);
    // Restart and next take a life, fly it to the button and start the battle again.
    else
        done =
            waitUntil([] { return liveBattle() && !liveResult() && liveBattle()->run().resultShown < 0; }, 5);
    return done || fail("the result's button led nowhere");
}

bool MenuPlayer::leaveBattle() {
    GameScene* b = liveBattle();
    if (!b || !b->hud().pauseButton) return fail("the battle could not be left");
    // With the pause layer already up, the pause button is left alone and the layer's own button
    // is used.
    if (!b->getChildByTag(GameScene::kPauseLayerTag) && !tapNode(b->hud().pauseButton))
        return fail("the battle could not be left");
    const bool paused = waitUntil(
        [] {
            GameScene* g = liveBattle();
            auto* layer = g ? dynamic_cast<GamePause*>(g->getChildByTag(GameScene::kPauseLayerTag)) : nullptr;
            return layer && layer->getMenu() &&
                   pressable(layer->getMenu()->getChildByTag(GamePause::kMainTag));
        },
        5);
    if (!paused) return fail("the battle could not be left");
    // The layer is fetched again because the lambda above reports just whether it was found, not
    // the pointer.
    auto* layer = dynamic_cast<GamePause*>(liveBattle()->getChildByTag(GameScene::kPauseLayerTag));
    if (!tapNode(layer->getMenu()->getChildByTag(GamePause::kMainTag)))
        return fail("the battle could not be left");
    return waitUntil([] { return liveMap() && liveMap()->isMapTouchEnabled(); }, 30);
}

bool MenuPlayer::openStore() {
    // A store already open is used as it is. Otherwise it is opened from the map if that is on
    // stage, else from the battle's result.
    if (liveStore() == nullptr) {
        if (LevelMap* map = liveMap()) {
            if (!tapNode(map->getMenu() ? map->getMenu()->getChildByTag(LevelMap::kTagStore) : nullptr))
                return fail("the store did not open");
        } else if (!resultButton(GameOver::kStoreTag)) {
            return fail("the store did not open");
        }
    }
    // It grows in before its buttons sit where they are drawn.
    return waitUntil([] { return liveStore() && liveStore()->getNumberOfRunningActions() == 0; }, 5);
}

bool MenuPlayer::closeStore() {
    Store* store = liveStore();
    // Nothing to close counts as success, so this can be called without knowing whether the store
    // is open.
    if (!store) return true;
    if (!tapNode(store->getTabMenu()->getChildByTag(Store::kCloseTag)))
        return fail("the store did not close");
    return waitUntil([] { return liveStore() == nullptr; }, 5);
}

bool MenuPlayer::buy(const Purchase& what) {
    Store* store = liveStore();
    if (!store) return fail("a purchase found no button");
    using K = Purchase::Kind;
    // The tabs are numbered 0 fruit, 1 fort, 2 wall and 3 props; the number serves both as the
    // button's tag and as the value getCurrentTab() is compared with.
    const int tab = what.kind == K::Fruit ? 0 : what.kind == K::Fort ? 1 : what.kind == K::Wall ? 2 : 3;
    if (store->getCurrentTab() != tab) {
        if (!tapNode(store->getTabMenu()->getChildByTag(tab))) return fail("a purchase found no button");
        if (!waitUntil([store, tab] { return store->getCurrentTab() == tab; }, 2))
            return fail("a purchase found no button");
        wait(0.1f);
    }
    eng::Node* page = store->getTabSwitcher();
    if (what.kind == K::Fruit) {
        auto* fruits = childOfType<StoreFruits>(page);
        if (!fruits) return fail("a purchase found no button");
        // The arrows turn the carousel one slot at a time.
        const eng::Menu* arrows = nullptr;
        // The arrows' menu is recognised by having exactly two items, the first turning left and
        // the second right.
        for (const auto& c : fruits->getChildren())
            if (auto* m = dynamic_cast<const eng::Menu*>(c.get()); m && m->getChildren().size() == 2)
                arrows = m;
        // From slot 1 to slot 3 this taps the right arrow twice. The guard ends the loop after
        // eight taps if the carousel does not follow, and the check after it refuses to buy for
        // the wrong fruit.
        for (int guard = 0; fruits->getSelectedSlot() != what.index && guard < 8; ++guard) {
            if (!arrows) return fail("a purchase found no button");
            const bool right = what.index > fruits->getSelectedSlot();
            if (!tapNode(arrows->getChildren()[right ? 1 : 0].get()))
                return fail("a purchase found no button");
            waitUntil([fruits] { return fruits->getRunningActions() == 0; }, 2);
        }
        if (fruits->getSelectedSlot() != what.index) return fail("a purchase found no button");
        // Type and level are both compared afterwards, since a change in either one counts as an
        // upgrade.
        const FruitGrade before = Helper::getFruitGrade(what.index);
        const eng::Node* panel = fruits->getChildByTag(StoreFruits::kPanelTag);
        const auto* menu = childOfType<eng::Menu>(panel);
        const eng::Node* button = menu ? menu->getChildByTag(StoreFruits::kButtonTag) : nullptr;
        if (!pressable(button) || !tapNode(button)) return fail("a purchase found no button");
        const FruitGrade after = Helper::getFruitGrade(what.index);
        return after.type != before.type || after.level != before.level || fail("the fruit was not upgraded");
    }
    if (what.kind == K::Props) {
        auto* props = childOfType<StoreProps>(page);
        eng::TableViewCell* cell =
            props && props->getTable() ? props->getTable()->cellAtIndex(what.index) : nullptr;
        const eng::Node* menu = cell ? cell->getChildByTag(StoreProps::kMenuTag) : nullptr;
        const eng::Node* button = menu ? menu->getChildByTag(StoreProps::kButtonTag) : nullptr;
        // The two props are summed, so a purchase that raises either count is noticed whichever
        // cell was pressed.
        const int before = Helper::getFrozenNum() + Helper::getKillallNum();
        if (!pressable(button) || !tapNode(button)) return fail("a purchase found no button");
        return Helper::getFrozenNum() + Helper::getKillallNum() > before || fail("the props were not bought");
    }
    // Fort and wall share the StoreUpgrade base and so the code below. A page of the wrong type
    // gives null, which the next check catches.
    StoreUpgrade* tabLayer = what.kind == K::Fort
                                 ? static_cast<StoreUpgrade*>(childOfType<StoreWeapon>(page))
                                 : static_cast<StoreUpgrade*>(childOfType<StoreDefence>(page));
    if (!tabLayer || !tabLayer->getButtonMenu()) return fail("a purchase found no button");
    // A press disarms the button for a second.
    waitUntil([tabLayer] { return tabLayer->isArmed(); }, 2);
    // Read before the tap, as a higher level afterwards is the proof that the purchase went
    // through.
    const int before = tabLayer->getLevel();
    const eng::Node* button = tabLayer->getButtonMenu()->getChildByTag(StoreUpgrade::kButtonTag);
    if (!pressable(button) || !tapNode(button)) return fail("a purchase found no button");
    return tabLayer->getLevel() > before || fail("the upgrade was not bought");
}

// The result tells whether the dialog was opened and closed again; collected tells separately
// whether the gem count rose. A day without a bonus is therefore still a success.
bool MenuPlayer::lookAtTasks(bool& collected) {
    collected = false;
    LevelMap* map = liveMap();
    if (!map || !map->getMenu() || !tapNode(map->getMenu()->getChildByTag(LevelMap::kTagTask)))
        return fail("the task dialog did not work");
    const bool up = waitUntil(
        [] {
            auto* dialog = liveMap() ? childOfType<DailyTask>(liveMap()) : nullptr;
            // The dialog must have finished its opening actions, or its buttons could be tapped
            // where they no longer are.
            return dialog && dialog->getNumberOfRunningActions() == 0;
        },
        5);
    if (!up) return fail("the task dialog did not work");
    auto* dialog = childOfType<DailyTask>(liveMap());
    const eng::MenuItemSprite* play = dialog->getPlayButton();
    const auto* caption =
        play && play->getNormalImage() ? play->getNormalImage()->getChildByTag<eng::LabelBMFont>(0) : nullptr;
    // The same button carries other captions too, so it is pressed just when it reads "Reward";
    // otherwise it is left alone.
    if (caption && caption->getString() == "Reward" && pressable(play)) {
        const int gems = Helper::getGemNum();
        tapNode(play);
        collected = Helper::getGemNum() > gems;
    }
    // The close button is the menu's other item.
    const eng::Node* close = nullptr;
    if (dialog->getMenu())
        for (const auto& c : dialog->getMenu()->getChildren())
            if (c.get() != play) close = c.get();
    // If no other item was found, close is null and tapNode() refuses it, which ends here as a
    // failure.
    if (!tapNode(close)) return fail("the task dialog did not work");
    return waitUntil([] { return liveMap() && !childOfType<DailyTask>(liveMap()); }, 5);
}
