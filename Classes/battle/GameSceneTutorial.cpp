// The level-0 tutorial, the new-item notices of later levels and the new-fruit pointer.
#include <cstdlib>
#include <functional>
#include <string>

#include "CsvManager/swCsvMgr.h"
#include "app/Globals.h"
#include "app/Helper.h"
#include "app/MyClipnode.h"
#include "atlas/FruitDetails.h"
#include "atlas/MonsterDetails.h"
#include "battle/GameScene.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/MenuItem.h"

namespace {
// Runs the tutorial steps, the cards for new fruits and monsters, and the lesson that points at a
// new fruit in the right rack. Callers set run_.tutorialStep and call playTutorial, which builds a
// short-lived TutorialStage to place the label, hand and spotlight. run_.tutorialWaiting tells
// whether the step is ready for its tap; showToturialHand sets it. Keys in the settings store
// record which notices and lessons were given, so they are not repeated in later battles. The
// fruit lesson stops the battle through inGaming and pauseAllMonster until playFruitTutorialEnd
// lets it go on.
const char* const kTutorialTexts[7] = {
    "Tap the screen to shoot fruit, defeat \nmonster and protect fruit land!",
    "Tap to try frozen prop.",
    "Tap to try meteorite prop.",
    "Chance to get lots of coin and \ndiamond after defeating monster.",
    ("Coin and diamond can be used \nto buy props\xEF\xBC\x8Cstrengthen fruit \nand upgrade weapon and city "
     "wall."),
    "Fruit, weapon and city wall \ncan be upgraded in the shop",
    "Fruit can upgrade and \nascend stars to get super power!",
};

// One row per level that brings something new. Levels count from 0 like run_.currentLevel, so the
// row for 3 belongs to the level labelled "Lv 4". A row without a fruit has type -1 and a null
// key.
struct NewItems {
    int level;
    int fruitType; ///< -1: no new fruit
    const char* fruitKey;
    int monsterType;
    const char* monsterKey;
};
// Level 0 is listed for completeness; it never shows notices.
constexpr NewItems kNewItems[] = {
    {0, 0, "F0UNLOCK", 0, "M0UNLOCK"},  {1, 4, "F1UNLOCK", 4, "M4UNLOCK"},
    {2, -1, nullptr, 8, "M8UNLOCK"},    {3, 8, "F2UNLOCK", 12, "M12UNLOCK"},
    {5, -1, nullptr, 16, "M16UNLOCK"},  {7, 12, "F3UNLOCK", 1, "M1UNLOCK"},
    {9, -1, nullptr, 5, "M5UNLOCK"},    {11, 16, "F4UNLOCK", 9, "M9UNLOCK"},
    {13, -1, nullptr, 13, "M13UNLOCK"}, {15, -1, nullptr, 17, "M17UNLOCK"},
    {17, -1, nullptr, 2, "M2UNLOCK"},   {19, -1, nullptr, 6, "M6UNLOCK"},
    {21, -1, nullptr, 10, "M10UNLOCK"}, {23, -1, nullptr, 14, "M14UNLOCK"},
    {25, -1, nullptr, 18, "M18UNLOCK"}, {27, -1, nullptr, 3, "M3UNLOCK"},
    {29, -1, nullptr, 7, "M7UNLOCK"},   {31, -1, nullptr, 11, "M11UNLOCK"},
    {33, -1, nullptr, 15, "M15UNLOCK"}, {35, -1, nullptr, 19, "M19UNLOCK"},
};

struct FruitLesson {
    int level;
    float x, y; ///< the new fruit's right-rack slot, content units
    const char* caption;
};
// These are the levels above 0 whose kNewItems row has a fruit. A new fruit row there needs a
// lesson here, or playFruitTutorial just drops the pending flag.
constexpr FruitLesson kFruitLessons[] = {
    {1, 325, 95, "Chestnut is capable of asipration"},
    {3, 384, 129, "Lily is capable of explosion"},
    {7, 384, 60, "Mango can poison enemy"},
    {11, 444, 95, "Peach can knock enemy out"},
};

// Returns null for a level without news, such as 4 or 6; callers must check.
const NewItems* newItemsOf(int level) {
    for (const auto& row : kNewItems) {
        if (row.level == level) return &row;
    }
    return nullptr;
}

const FruitLesson* fruitLessonOf(int level) {
    for (const auto& row : kFruitLessons) {
        if (row.level == level) return &row;
    }
    return nullptr;
}

// Away from the target along the arm and back: dx, dy of 20 with the arm's direction.
eng::RefPtr<eng::Action> handMotion(float dx, float s, float dy = -20) {
    // The two moves cancel out, so the hand is back at its start every second and does not drift.
    return eng::RepeatForever::create(eng::Sequence::create(eng::MoveBy::create(0.5f, {dx * s, dy * s}),
                                                            eng::MoveBy::create(0.5f, {-dx * s, -dy * s})));
}

/// A key that is still false is set, and its item counts as new.
bool takeNew(const char* key) {
    if (!key) return false;
    auto* store = eng::SettingsStore::getInstance();
    if (store->getBool(key, false)) return false;
    // Written as soon as it is asked, so a second call with the same key returns false even if no
    // card was shown.
    store->setBool(key, true);
    return true;
}
} // namespace

// --- the level-0 tutorial -----------------------------------------------------------

// What a step shows: the text label, the hand and the spotlight of one battle.
class GameScene::TutorialStage {
public:
    // The nodes are looked up again for each step because endStoreLesson and playFruitTutorialEnd
    // remove some of them. Either pointer may be null, so each use has to check it.
    explicit TutorialStage(GameScene& g)
        : g_(g), s_(scaleNumber), hand_(g.getChildByTag<eng::Sprite>(GameScene::kHandTag)),
          label_(g.getChildByTag<eng::LabelBMFont>(GameScene::kTutorialLabelTag)) {
        // Each step starts from a still hand facing right.
        if (hand_) {
            hand_->stopAllActions();
            hand_->setRotationY(0);
            hand_->setScaleY(1);
        }
    }
    // The step is the index into kTutorialTexts, so it must be 0 to 6; steps 7 and 8 have no text
    // and do not call this.
    void say(int step) {
        if (!label_) return;
        label_->setString(kTutorialTexts[step]);
        label_->setScale(0.8f);
        label_->setVisible(true);
    }
    /// The hand stands at `at` and moves; hidden until the spotlight has opened (the
    /// spotlight then calls showToturialHand) unless `shown`.
    /// A hand whose arm would hang below the screen or over the lesson's words points
    /// down at `at` from above.
    void point(eng::Vec2 at, bool mirrored, bool shown = false) {
        if (!hand_) return;
        hand_->setPosition(at);
        hand_->setRotationY(mirrored ? 180.0f : 0.0f);
        // Where the hanging hand reaches over its motion (20 points each way).
        const float w = (hand_->getContentSize().width + 20) * s_,
                    h = (hand_->getContentSize().height + 20) * s_;
        // The hand hangs down from `at`, to the right or, mirrored, to the left. At scale 1, a
        // hand of 80 by 100 needs 100 by 120 with its motion; at height 90 that reaches down to
        // -30, so it is flipped to point from above.
        const eng::Rect hanging(mirrored ? at.x - w : at.x, at.y - h, w, h);
        const bool fromAbove = hanging.minY() < 0 || (label_ && label_->isVisible() &&
                                                      hanging.intersectsRect(label_->getBoundingBox()));
        hand_->setScaleY(fromAbove ? -1.0f : 1.0f);
        hand_->setVisible(shown);
        // The motion is added to whatever is running. The constructor has stopped the earlier one,
        // so a stage should call this once.
        hand_->runAction(handMotion(mirrored ? -20.0f : 20.0f, s_, fromAbove ? 20.0f : -20.0f));
    }
    /// Beside the right end of `text` (centred, as the hint), clear of its words.
    eng::Vec2 besideEnd(const eng::Node* text) const {
        const eng::Rect box = text->getBoundingBox();
        return {box.maxX() + 6 * s_, box.midY() + 6 * s_};
    }
    void spot(float scale, eng::Vec2 at) {
        if (g_.hud_.clipNode) g_.hud_.clipNode->setMyStencil(scale, at.x, at.y);
    }
    // Gives the hint and the hand a place to stand even when the label is missing.
    eng::Vec2 labelAt() const {
        return label_ ? label_->getPosition()
                      : eng::Vec2(g_.winSize_.width * 0.5f, 256 * s_ + static_cast<float>(offset_h));
    }

    void shooting() {
        say(0);
        const eng::Vec2 at(g_.winSize_.width * 0.5f, 526 * s_ + static_cast<float>(offset_h));
        spot(0.08f, at);
        point(at, false);
    }
    // Steps 1 and 2: the freeze-all and the kill-all button.
    void prop(int step, eng::MenuItem* button) {
        say(step);
        if (button) {
            const eng::Vec2 b = button->getPosition();
            spot(0.08f, {b.x - (step == 1 ? s_ : 0.0f), b.y + 2 * s_});
            point(b, true);
        }
        // No tap is awaited until the spotlight has opened and showToturialHand sets this again.
        g_.run_.tutorialWaiting = false;
    }
    void coins() {
        say(3);
        // Stays set through step 4; backToTheFight or laser clears it.
        g_.run_.waveHold = true;
        spot(0.0f, {g_.winSize_.width * 0.5f, g_.winSize_.height * 0.5f});
        const eng::Vec2 at = labelAt();
        // A leftover hint would share the tag, and gems could then find the wrong one.
        g_.removeChildByTag(GameScene::kHintTag);
        auto hint = eng::LabelBMFont::create("Tap to continue", fontBMG2);
        if (hint) {
            hint->setScale(0.7f);
            hint->setPosition(at.x, at.y - 60 * s_);
            hint->runAction(eng::RepeatForever::create(eng::Sequence::create(
                eng::FadeOut::create(0.5f), eng::FadeIn::create(0.5f), eng::DelayTime::create(0.6f))));
            g_.addChild(hint, 60, GameScene::kHintTag);
        }
        // The hand points at the hint from its end rather than over its words.
        point(hint ? besideEnd(hint.get()) : eng::Vec2{at.x, at.y - 30 * s_}, false);
    }
    void gems() {
        say(4);
        const eng::Vec2 at = labelAt();
        auto* hint = g_.getChildByTag(GameScene::kHintTag);
        if (hint) hint->setPosition(at.x, at.y - 60 * s_);
        // Shown at once: this step opens no new spotlight, so nothing would call showToturialHand
        // to reveal the hand.
        point(hint ? besideEnd(hint) : eng::Vec2{at.x, at.y - 30 * s_}, false, true);
    }
    void backToTheFight() {
        g_.run_.waveHold = false;
        if (label_) label_->setVisible(false);
        g_.removeChildByTag(GameScene::kHintTag);
        g_.hideTutorialSpotlight();
        if (hand_) hand_->setVisible(false);
        // The delayed call captures the scene and not `this`, because the stage is a local of
        // playTutorial and is gone long before the 1.5 s are over.
        GameScene* scene = &g_;
        g_.runLater(1.5f, [scene] { scene->showDalibao(); });
    }
    void laser() {
        // Cleared before the button check, so the hold ends even if there is no button to point
        // at.
        g_.run_.waveHold = false;
        if (!g_.hud_.chargeButton) return;
        const eng::Vec2 b = g_.hud_.chargeButton->getPosition();
        spot(0.08f, b);
        point(b, false);
    }
    // Steps 5 and 6: the result's store button, then the fruit store's upgrade button.
    void store(int step) {
        say(step);
        if (label_) label_->setPosition(g_.winSize_.width * 0.5f, 100 * s_ + static_cast<float>(offset_h));
        const eng::Vec2 at(((step == 5 ? 283.0f : 290.0f) * s_ + static_cast<float>(offset_w)),
                           180 * s_ + static_cast<float>(offset_h));
        spot(0.08f, at);
        point(at, false);
        // Step 5 only points the way to the store; the mask and the stored key belong to step 6.
        if (step != 6) return;
        // Over the store the veil must sit above the store's own handlers.
        if (g_.hud_.clipNode) g_.hud_.clipNode->registerMask(GameScene::kStoreLessonPriority);
        g_.run_.tutorialWaiting = false;
        // Stored when the lesson is shown, not when it is finished, so leaving halfway does not
        // bring it back.
        eng::SettingsStore::getInstance()->setBool("TOTURIALSTOREOVER", true);
    }

private:
    GameScene& g_;
    float s_;
    eng::Sprite* hand_;
    eng::LabelBMFont* label_;
};

// Shows the current step but does not advance it. The step must be set first: getMonster sets 1,
// checkStoreTutorial 5, storeLessonOnFruitTab 6 and updateProgress 8.
void GameScene::playTutorial() {
    TutorialStage stage(*this);
    switch (run_.tutorialStep) {
    case 0: stage.shooting(); break;
    case 1: stage.prop(1, hud_.frozenButton); break;
    case 2: stage.prop(2, hud_.killallButton); break;
    case 3: stage.coins(); break;
    case 4: stage.gems(); break;
    case 7: stage.backToTheFight(); break;
    case 8: stage.laser(); break;
    case 5:
    case 6: stage.store(run_.tutorialStep); break;
    default: eng::log("tutorial: no step %d", run_.tutorialStep); break;
    }
}

// Called once the spotlight has opened. Until then controlfort ignores taps in steps 0 and 3.
void GameScene::showToturialHand() {
    if (auto* hand = getChildByTag(kHandTag)) hand->setVisible(true);
    run_.tutorialWaiting = true;
}

void GameScene::hideTutorialSpotlight() {
    if (!hud_.clipNode) return;
    hud_.clipNode->setVisible(false);
    hud_.clipNode->endMyStencil();
}

// backToTheFight calls this in mid-battle, where the first branch makes its request and stops.
// Once the battle is over, the second one also looks at whether the store lesson is due.
void GameScene::showDalibao() {
    if (run_.isTutorialLevel && run_.inGaming && !run_.gameEnded) {
        requestPurchase(';', 0, 0, true);
        return;
    }
    requestPurchase(':', run_.currentLevel, 0, false);
    checkStoreTutorial();
}

void GameScene::checkStoreTutorial() {
    if (!run_.isTutorialLevel) return;
    auto* store = eng::SettingsStore::getInstance();
    if (store->getBool("TOTURIALSTOREOVER", false)) return;
    // A player who already upgraded the basic fruit needs no store lesson.
    if (const FruitGrade basic = Helper::getFruitGrade(0); basic.type > 0 || basic.level > 0) {
        store->setBool("TOTURIALSTOREOVER", true);
        return;
    }
    run_.tutorialStep = 5;
    playTutorial();
}

// Step 6 stores the key tested here, so opening the tab again does not restart the lesson.
void GameScene::storeLessonOnFruitTab() {
    if (whichScene != 2 || run_.currentLevel != 0 || !run_.isTutorialLevel) return;
    if (eng::SettingsStore::getInstance()->getBool("TOTURIALSTOREOVER", false)) return;
    run_.tutorialStep = 6;
    playTutorial();
}

// tutorialWaiting is the test that the spotlight has opened, and clearing it makes a second call
// do nothing. The stored key cannot serve here, since step 6 has already set it when the lesson
// began.
void GameScene::endStoreLesson() {
    if (whichScene != 2 || run_.currentLevel != 0 || !run_.isTutorialLevel || !run_.tutorialWaiting) return;
    hideTutorialSpotlight();
    removeChildByTag(kHandTag);
    removeChildByTag(kTutorialLabelTag);
    run_.tutorialWaiting = false;
}

// --- new-item notices ---------------------------------------------------------------

namespace {
// A card slides in from `from`, rests, slides out to `out` and removes itself; `then`
// runs just before the removal.
void slide(eng::Node* card, eng::Vec2 from, eng::Vec2 rest, eng::Vec2 out, std::function<void()> then) {
    card->setPosition(from);
    // The steps run in order and take 2.5 s before `then` is called; the removal comes last so
    // that the card is still in the scene during that call.
    card->runAction(eng::Sequence::create(eng::MoveTo::create(0.5f, rest), eng::DelayTime::create(1.5f),
                                          eng::MoveTo::create(0.5f, out), eng::CallFunc::create([then] {
                                              if (then) then();
                                          }),
                                          eng::RemoveSelf::create()));
}
} // namespace

// True means a card is on its way and showItemOver will follow when it leaves. False means nothing
// was shown and showItemOver will not be called from here, so the caller has to carry on by
// itself.
bool GameScene::showNewItems() {
    const NewItems* row = newItemsOf(run_.currentLevel);
    // Level 0 leaves before takeNew, so its keys are not touched here.
    if (!row || run_.currentLevel == 0) return false;
    const bool newFruit = row->fruitType >= 0 && takeNew(row->fruitKey);
    const bool newMonster = takeNew(row->monsterKey);
    eng::RefPtr<FruitDetails> fruitCard;
    eng::RefPtr<MonsterDetails> monsterCard;
    if (newFruit) fruitCard = FruitDetails::creatFruitDetails(row->fruitType, 0, false, 1);
    if (newMonster) monsterCard = MonsterDetails::creatMonsterDetails(row->monsterType, 0, false, 1);
    // Set even if the card could not be built: the pointer lesson is still due. While it is set,
    // keyBackClicked does nothing.
    if (newFruit) run_.fruitTutorialPending = true;
    if (newFruit && !fruitCard) eng::log("notice: fruit card %d could not be built", row->fruitType);
    if (newMonster && !monsterCard) eng::log("notice: monster card %d could not be built", row->monsterType);
    if (!fruitCard && !monsterCard) return false;
    const float W = winSize_.width, cw = static_cast<float>(com_w);
    auto over = [this] { showItemOver(); };
    // With two cards only the monster's gets the callback, so showItemOver runs once. They rest a
    // quarter of com_w to either side: at 640 that is -160 and 160.
    if (fruitCard && monsterCard) {
        addChild(fruitCard, kNoticeZ);
        addChild(monsterCard, kNoticeZ);
        slide(fruitCard, {W, 0}, {-cw * 0.25f, 0}, {-W - cw / 2, 0}, nullptr);
        slide(monsterCard, {W + cw / 2, 0}, {cw * 0.25f, 0}, {-W, 0}, over);
        return true;
    }
    eng::Node* card = fruitCard ? static_cast<eng::Node*>(fruitCard.get()) : monsterCard.get();
    addChild(card, kNoticeZ);
    slide(card, {W, 0}, {0, 0}, {-W, 0}, over);
    return true;
}

void GameScene::showItemOver() {
    if (run_.isTutorialLevel) {
        resumeAllMonster();
        run_.inGaming = true;
        return;
    }
    playAlert(0);
}

// --- the new-fruit pointer ----------------------------------------------------------

void GameScene::playFruitTutorial() {
    const FruitLesson* lesson = fruitLessonOf(run_.currentLevel);
    if (!lesson) {
        // Without a lesson the flag must be dropped here, or the back key would stay blocked by
        // it.
        run_.fruitTutorialPending = false;
        return;
    }
    // Also keeps pauseCallback from opening the pause layer during the lesson.
    run_.inGaming = false;
    pauseAllMonster();
    const eng::Vec2 at = contentPoint(lesson->x, lesson->y);
    if (hud_.clipNode) hud_.clipNode->setMyStencil(0.06f, at.x, at.y);
    auto* hand = getChildByTag<eng::Sprite>(kHandTag);
    if (!hand) {
        if (auto made = eng::Sprite::create("game/hand.png")) {
            // Anchored at its top left corner, so the hand's upper left end sits on the fruit and
            // the rest hangs below it to the right.
            made->setAnchorPoint({0, 1});
            addChild(made, 61, kHandTag);
            hand = made;
        }
    }
    if (hand) {
        hand->stopAllActions();
        hand->setRotationY(0);
        hand->setPosition(at);
        // Visible at once, unlike the tutorial steps that wait for the spotlight.
        hand->setVisible(true);
        hand->runAction(handMotion(20, scaleNumber));
    }
    removeChildByTag(kFruitCaptionTag);
    if (auto caption = eng::LabelBMFont::create(lesson->caption, fontBMG2)) {
        caption->setScale(0.8f);
        caption->setPosition(winSize_.width * 0.5f, 200 * scaleNumber + static_cast<float>(offset_h));
        addChild(caption, 61, kFruitCaptionTag);
    }
}

// Undoes playFruitTutorial: spotlight, hand and caption go, then the monsters move again.
// specialFruitTapped calls it while the lesson is pending, before deciding whether the tapped
// fruit can be loaded.
void GameScene::playFruitTutorialEnd() {
    stopActionByTag(kFruitTutorialAction);
    hideTutorialSpotlight();
    run_.fruitTutorialPending = false;
    removeChildByTag(kHandTag);
    removeChildByTag(kFruitCaptionTag);
    run_.inGaming = true;
    resumeAllMonster();
}

// Works on field_.monsters as it stands; a summoned monster still in summonedWaiting_ is not
// reached until settleField has moved it over.
void GameScene::pauseAllMonster() {
    for (const auto& m : field_.monsters) {
        if (!m) break;
        m->pause();
    }
}

void GameScene::resumeAllMonster() {
    for (const auto& m : field_.monsters) {
        if (!m) break;
        m->resume();
    }
}
