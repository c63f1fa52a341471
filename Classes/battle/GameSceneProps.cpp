// The two props (freeze-all and kill-all meteors), coin and gem drops flying to the HUD,
// the kill counters of the daily tasks and the answers to purchases made in battle.
#include <cstdio>

#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/Helper.h"
#include "app/MyClipnode.h"
#include "app/ProfileKeys.h"
#include "app/PurchaseBridge.h"
#include "battle/GameOver.h"
#include "battle/GameScene.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/platform/SettingsStore.h"
#include "engine/nodes/Animate.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/ui/MenuItem.h"
#include "units/Defence.h"
#include "units/UnitFx.h"

namespace {
constexpr int kPropCountTag = 0;
// Tag by which showCounter finds a pulse still running on a label.
constexpr int kPulseAction = 78;

std::string numbered(const char* fmt, int n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, fmt, n);
    return buf;
}

// Frames fmt % 0 … count-1 of the frame cache, looping at 0.1 s each.
eng::RefPtr<eng::Action> spinForever(const char* fmt, int count) {
    // Frames absent from the cache are skipped, which shortens the loop instead of failing it. For
    // "coin%d.png" and 5 the names asked for are coin0.png to coin4.png.
    std::vector<eng::RefPtr<eng::SpriteFrame>> frames;
    auto* cache = eng::SpriteFrameCache::getInstance();
    for (int i = 0; i < count; ++i) {
        if (auto* f = cache->getSpriteFrameByName(numbered(fmt, i))) frames.emplace_back(f);
    }
    auto animate = eng::Animate::create(eng::Animation::create(frames, 0.1f));
    if (!animate) return nullptr;
    return eng::RepeatForever::create(animate);
}

void showPropCount(eng::MenuItem* button, int n) {
    if (!button) return;
    if (auto* label = button->getChildByTag<eng::LabelBMFont>(kPropCountTag))
        label->setString(std::to_string(n < 0 ? 0 : n));
}
}

// ---- props ---------------------------------------------------------------------------

// Spends one held prop with its task count; with none held, offers the pack instead.
bool GameScene::spendProp(int held, int (*takeOne)(int)) {
    // False tells the calling button to stop before its effect plays; nothing has been taken then.
    if (held == 0) {
        requestPurchase('7', 0, 0, true);
        return false;
    }
    {
        eng::SettingsStore::Batch whole; // the prop and its task count together
        takeOne(-1);
        storeTaskData("T4", 1);
    }
    updateForzenAndKillall();
    return true;
}

void GameScene::frozenallCallback(eng::Ref*) {
    UnitFx::playEffect(effect_click);
    // Checked before anything is spent: a press outside play, during an earlier freeze or with no
    // active monster costs nothing.
    if (!run_.inGaming || !run_.frozenCanBeEffect || !checkInAttack()) return;
    const int n = Helper::getFrozenNum();
    // The tutorial case must come first, since the next branch turns away every other press up to
    // step 2. From step 3 on the prop is spent as in a normal level.
    if (run_.isTutorialLevel && run_.tutorialStep == 1 && run_.tutorialWaiting) {
        // The lesson's use is free and leads to the kill-all step.
        if (hud_.clipNode) hud_.clipNode->setVisible(false);
        run_.tutorialStep += 1;
        if (auto* hand = getChildByTag(kHandTag)) hand->setVisible(false);
        run_.tutorialWaiting = false;
        runLater(0.7f, [this] { playTutorial(); });
    } else if (run_.isTutorialLevel && run_.tutorialStep <= 2) {
        // Out of turn in the lesson the prop does nothing, though an empty stock still brings up
        // the offer.
        if (n == 0) requestPurchase('7', 0, 0, true);
        return;
    } else if (!spendProp(n, Helper::frozenNumDesc)) {
        return;
    }
    playFrozenAll();
    // Level 0 is not reported. The third argument tells the props apart: 0 for freeze-all, 1 for
    // kill-all.
    if (run_.currentLevel > 0) requestPurchase('Q', run_.currentLevel, 0, false);
}

void GameScene::killallCallback(eng::Ref*) {
    UnitFx::playEffect(effect_click);
    if (!run_.inGaming || !run_.killallCanBeEffect || !checkInAttack()) return;
    const int n = Helper::getKillallNum();
    // The same three branches as the freeze button, one step later. The use is free and moves the
    // lesson to step 3, the step in which monsterKilled drops the single tutorial coin.
    if (run_.isTutorialLevel && run_.tutorialStep == 2 && run_.tutorialWaiting) {
        hideTutorialSpotlight();
        run_.tutorialStep += 1;
        if (auto* hand = getChildByTag(kHandTag)) hand->setVisible(false);
        run_.waveHold = true;
        runLater(1.5f, [this] { playTutorial(); });
    } else if (run_.isTutorialLevel && run_.tutorialStep <= 2) {
        if (n == 0) requestPurchase('7', 0, 0, true);
        return;
    } else if (!spendProp(n, Helper::killallNumDesc)) {
        return;
    }
    playKillAll();
    if (run_.currentLevel > 0) requestPurchase('Q', run_.currentLevel, 1, false);
}

// The caller may be inside a monster's own blow (the wall's repair): the walk changes no list.
void GameScene::playFrozenAll() {
    eng::log("frozen!!!!!!!!!!!!!!!!!!!");
    UnitFx::playEffect(effect_frozen);
    if (auto flash = eng::Sprite::create("frozenall.png")) {
        flash->setPosition(winSize_.width / 2, winSize_.height / 2);
        flash->setScale(0.1f);
        addChild(flash, 0, kProjectileTag);
        flash->runAction(eng::Sequence::create(eng::ScaleTo::create(0.5f, 25.0f), eng::RemoveSelf::create()));
    }
    FieldWalk walk(*this);
    const MonsterList& field = field_.monsters;
    // Stays false when no living active monster was found; the prop then remains available, as no
    // freeze has begun.
    bool reached = false;
    for (size_t i = field.size(); i-- > 0;) {
        Monster* m = field[i];
        if (!m) break;
        if (!m->status().active || m->status().dead) continue;
        m->beAttack(Monster::kFreezeAllSkill, 0, 1.0f);
        reached = true;
    }
    if (!reached) return;
    run_.frozenCanBeEffect = false;
    // Without an ice animation to wait for, nothing would give the prop back.
    if (run_.pendingIce == 0) setFrozenCanBeEffect();
}

void GameScene::iceAnimationStarted() { ++run_.pendingIce; }

void GameScene::iceAnimationEnded() {
    // The guard keeps a surplus end from driving the count below zero, which would upset the
    // comparison with 0 for later freezes.
    if (run_.pendingIce > 0) --run_.pendingIce;
    if (run_.pendingIce == 0) setFrozenCanBeEffect();
}

// Sends a meteor at each living active monster that still has one due and returns how many were
// sent. The damage comes later, when the first one lands; revive reads a result of 0 as a sign
// that it must strike by itself.
int GameScene::playKillAll() {
    eng::log("killllllllll!!!!!!!!!!!!!!");
    FieldWalk walk(*this);
    const MonsterList& field = field_.monsters;
    int made = 0;
    for (size_t i = field.size(); i-- > 0;) {
        Monster* m = field[i];
        if (!m) break;
        if (!m->status().active || m->status().dead || m->status().meteorTargets <= 0) continue;
        // Locked only when a meteor is really sent, because the unlocking call sits at the end of
        // that meteor's blast. Locking with no target would leave the prop shut.
        run_.killallCanBeEffect = false;
        m->takeMeteor();
        auto meteor = eng::Sprite::createWithSpriteFrameName("aerolite0_0.png");
        if (!meteor) {
            eng::log("battle: no meteor frame");
            // An empty sprite still carries the fall and its callback, so a missing picture costs
            // neither the strike nor the unlocking.
            meteor = eng::Sprite::create();
        }
        meteor->setAnchorPoint({0.5f, 0});
        // The meteor starts 150 scaled units above the monster and falls for 0.3 s to where the
        // monster stood at launch; it does not follow a moving one.
        meteor->setPosition(m->getPositionX(), m->getPositionY() + 150 * scaleNumber);
        addChild(meteor, 53, kProjectileTag);
        // Numbers the meteors from 0 in the order they are made; playAerolite1 lets number 0 alone
        // deal the damage.
        const int k = made++;
        meteor->runAction(
            eng::Sequence::create(eng::MoveTo::create(0.3f, m->getPosition()),
                                  eng::CallFuncN::create([this, k](eng::Node* n) { playAerolite1(n, k); }),
                                  eng::RemoveSelf::create()));
    }
    UnitFx::playEffect(effect_explosion);
    return made;
}

void GameScene::playAerolite1(eng::Node* meteor, int index) {
    auto blast = eng::Sprite::createWithSpriteFrameName("aerolite1_0.png");
    if (!blast) blast = eng::Sprite::create();
    blast->setPosition(meteor->getPosition());
    addChild(blast, 53, kProjectileTag);
    eng::RefPtr<eng::FiniteTimeAction> play;
    // Without blast frames a plain wait of 0.9 s takes the animation's place, so the steps after
    // it still run.
    if (aeroliteBlastAnimation_ && !aeroliteBlastAnimation_->getFrames().empty())
        play = eng::Animate::create(aeroliteBlastAnimation_);
    else play = eng::DelayTime::create(0.9f);
    blast->runAction(eng::Sequence::create(play, eng::DelayTime::create(0.2f),
                                           eng::CallFunc::create([this] { setKillallCanBeEffect(); }),
                                           eng::RemoveSelf::create()));
    // The other meteors are for show. If each one struck, a monster would take the blow once per
    // meteor.
    if (index != 0) return;
    // The first meteor strikes the whole active field, meteor or not.
    FieldWalk walk(*this);
    const MonsterList& field = field_.monsters;
    for (size_t i = field.size(); i-- > 0;) {
        Monster* m = field[i];
        if (!m) break;
        if (m->status().active && !m->status().dead) m->beAttack(21, 9999999, 1.0f);
    }
}

void GameScene::updateForzenAndKillall() {
    showPropCount(hud_.frozenButton, Helper::getFrozenNum());
    showPropCount(hud_.killallButton, Helper::getKillallNum());
}

// ---- drops ---------------------------------------------------------------------------

namespace {
// How a drop looks and where it flies: targetDy is the distance of its goal below the top edge,
// before scaling, so coins and gems end at different heights.
struct DropLook {
    const char* firstFrame;
    const char* frames;
    int frameCount;
    float targetDy;
};
constexpr DropLook kCoinLook{"coin0.png", "coin%d.png", 5, 30};
constexpr DropLook kGemLook{"gem0.png", "gem%d.png", 4, 60};
}

// Counts the kill, launches the drops and only then settles the field, so the monster's position
// is read while it is surely still there.
void GameScene::monsterKilled(Monster& monster, int coins, int gems) {
    monster.isBoss ? addShotBossNum() : addShotMonNum();
    const float x = monster.getPositionX(), y = monster.getPositionY();
    // In step 3 of level 0, until the first victory reward is on record, a kill gives exactly one
    // coin whatever amount was passed in.
    const bool tutorialCoin = run_.currentLevel == 0 && run_.tutorialStep == 3 &&
                              !eng::SettingsStore::getInstance()->getBool(Keys::kFirstVictoryRewarded, false);
    if (tutorialCoin) createCoins(1, x, y);
    else if (coins > 0) createCoins(coins, x, y);
    if (gems > 0) createGems(gems, x, y);
    // While a loop over field_.monsters is open, settling is left for later, because a change to
    // the list would upset the loop's index or iterator.
    if (fieldWalks_ == 0) settleField();
}

void GameScene::createCoins(int amount, float x, float y) {
    // The battle's tally grows at the kill, the player's balance only on arrival: 5 coins raise
    // coinsCollected by 5 at once and coinCount about 1.5 s later.
    run_.coinsCollected += amount;
    launchDrop(amount, x, y, false);
}

void GameScene::createGems(int amount, float x, float y) {
    run_.gemsCollected += amount;
    launchDrop(amount, x, y, true);
}

// The drop waits 1 s, flies 0.5 s to the counter and is credited when it gets there.
void GameScene::launchDrop(int amount, float x, float y, bool gem) {
    const DropLook& look = gem ? kGemLook : kCoinLook;
    auto sprite = eng::Sprite::createWithSpriteFrameName(look.firstFrame);
    if (!sprite) {
        eng::log("battle: no drop frame %s", look.firstFrame);
        // With no picture to fly, the amount is credited at once, so a missing frame never costs
        // the player a drop.
        gem ? updateGem(nullptr, amount) : updateCoin(nullptr, amount);
        return;
    }
    sprite->setPosition(x, y);
    addChild(sprite, 0, kDropTag);
    if (auto spin = spinForever(look.frames, look.frameCount)) sprite->runAction(spin);
    // Entered in the list before the flight starts, because dropArrived finds the amount and kind
    // through this entry.
    field_.dropsInFlight.push_back({sprite, amount, gem});
    eng::Node* raw = sprite;
    const eng::Vec2 to(winSize_.width - 90 * scaleNumber, winSize_.height - look.targetDy * scaleNumber);
    sprite->runAction(eng::Sequence::create(eng::DelayTime::create(1.0f), eng::MoveTo::create(0.5f, to),
                                            eng::CallFunc::create([this, raw] { dropArrived(raw); })));
}

// Credits a drop only if it is still listed. One that creditDropsInFlight has already paid out is
// not found, so it cannot be paid twice.
void GameScene::dropArrived(eng::Node* node) {
    for (auto it = field_.dropsInFlight.begin(); it != field_.dropsInFlight.end(); ++it) {
        if (it->node.get() != node) continue;
        // Copied out first, since the erase makes the iterator and its entry invalid while the
        // amount and kind are still needed.
        const BattleDrop drop = *it;
        field_.dropsInFlight.erase(it);
        drop.gem ? updateGem(node, drop.amount) : updateCoin(node, drop.amount);
        UnitFx::playEffect(drop.gem ? effect_gem : effect_coin);
        node->removeFromParent(true);
        return;
    }
}

// What the player saw drop is theirs even when the flight is cut short.
void GameScene::creditDropsInFlight() {
    std::vector<BattleDrop> flying;
    // The list is emptied before anything is credited, so no entry is left for a late arrival. The
    // amounts go straight to the stored balance, without touching the counters on screen.
    flying.swap(field_.dropsInFlight);
    eng::SettingsStore::Batch whole;
    for (const auto& d : flying) {
        d.gem ? Helper::gemNumDesc(d.amount) : Helper::coinNumDesc(d.amount);
        d.node->removeFromParent(true);
    }
}

namespace {
// Room between the counter's icon and the screen's edge, centred on the counter.
constexpr float kCoinRoom = 68, kGemRoom = 50;

void showCounter(eng::Node* scene, int tag, int total, int amount, float half, float room) {
    auto* label = scene->getChildByTag<eng::LabelAtlas>(tag);
    if (!label) return;
    label->setString(Helper::displayCount(total));
    // A plain refresh changes the text without a pulse. While a pulse runs the fitting is left out
    // too, since the animation is driving the scale.
    if (amount <= 0) {
        if (!label->getActionByTag(kPulseAction)) Helper::fitCount(label, room * scaleNumber);
        return;
    }
    // The old pulse must stop and the label be fitted before its scale is read. A resting scale of
    // 1 caught at 1.3 would otherwise make the next pulse peak at 1.95 and leave the label at 1.3
    // for good.
    label->stopActionByTag(kPulseAction);
    Helper::fitCount(label, room * scaleNumber);
    const float bx = label->getScaleX(), by = label->getScaleY();
    auto pulse = eng::Sequence::create(eng::ScaleTo::create(half, 1.5f * bx, 1.5f * by),
                                       eng::ScaleTo::create(half, bx, by));
    pulse->setTag(kPulseAction);
    label->runAction(pulse);
}
}

void GameScene::updateCoin(eng::Node*, int amount) {
    // An amount of 0 only reads the stored total again; any other is booked, and the total that
    // comes back is shown.
    run_.coinCount = amount != 0 ? Helper::coinNumDesc(amount) : Helper::getCoinNum();
    showCounter(this, kCoinCountTag, run_.coinCount, amount, 0.1f, kCoinRoom);
}

void GameScene::updateGem(eng::Node*, int amount) {
    run_.gemCount = amount != 0 ? Helper::gemNumDesc(amount) : Helper::getGemNum();
    // Half a pulse takes 0.5 s here against 0.1 s for coins, so a gem's pulse lasts 1 s and a
    // coin's 0.2 s.
    showCounter(this, kGemCountTag, run_.gemCount, amount, 0.5f, kGemRoom);
}

// ---- task counters -------------------------------------------------------------------

void GameScene::storeTaskData(const char* name, int amount) { Helper::storeTaskData(name, amount); }

void GameScene::flushKillCounters() {
    eng::SettingsStore::Batch whole;
    storeTaskData("T8", run_.monsterKills);
    storeTaskData("T6", run_.bossKills);
    // Cleared once handed over, so a second flush adds nothing for the same kills.
    run_.monsterKills = run_.bossKills = 0;
}

// ---- purchase answers ----------------------------------------------------------------

void GameScene::cashPayCallback(bool success, int item) {
    const bool mayResume = PurchaseBridge::getInstance().answerMayResume();
    // Props, coins and gems are all read again whatever the item was, so the screen follows the
    // stored values without knowing what was bought.
    if (success) {
        updateForzenAndKillall();
        updateCoin();
        updateGem();
    }
    // Only the first answer to an open revive offer counts.
    if (item == '8' && run_.reviveOpen) {
        run_.reviveOpen = false;
        // A refused offer is what finally brings up the lost result; until then defenceBeAttacking
        // has only marked the game as ended.
        if (success) revive();
        else showGameOver(false);
    }
    // The gift pack's lives show on the result at once.
    if (success && item == ':' && run_.gameEnded) {
        if (auto* over = getChildByTag<GameOver>(kResultTag)) over->updateLifeAndTime(0.5f);
    }
    // Comes last, after the revival or the result has been set up, and leaves a battle that is
    // paused on its own account standing still.
    if (!run_.paused && mayResume) eng::Director::getInstance()->resume();
}

// The wall comes back invincible and the field is struck down; monsters without a meteor
// left still take the blow.
void GameScene::revive() {
    run_.inGaming = true;
    // Cleared before the wall is reset, as defenceBeAttacting passes damage to the wall only while
    // the game has not ended.
    run_.gameEnded = false;
    if (Defence* w = wall()) w->reset(true);
    // One meteor is enough: on landing, the first strikes every living active monster, so a blow
    // here as well would hit them twice.
    if (playKillAll() > 0) return;
    FieldWalk walk(*this);
    // This loop goes over the live list and not a copy, which is why the walk above must stay open
    // around it.
    for (const auto& m : field_.monsters) {
        if (m && m->status().active && !m->status().dead) m->beAttack(21, 9999999, 1.0f);
    }
}

void GameScene::dumpFight(nlohmann::json& out) const {
    auto countOf = [](const eng::MenuItem* button) {
        // A missing button or label gives an empty string, which is distinct from a shown "0".
        const auto* label = button ? button->getChildByTag<eng::LabelBMFont>(kPropCountTag) : nullptr;
        return label ? label->getString() : std::string();
    };
    out["frozenNum"] = Helper::getFrozenNum();
    out["killallNum"] = Helper::getKillallNum();
    // The texts on the buttons are written beside the stored counts, so a label that was not
    // refreshed shows up as a difference.
    out["frozenLabel"] = countOf(hud_.frozenButton);
    out["killallLabel"] = countOf(hud_.killallButton);
    out["pendingIce"] = run_.pendingIce;
    nlohmann::json drops = nlohmann::json::array();
    for (const auto& d : field_.dropsInFlight) {
        drops.push_back({{"kind", d.gem ? "gem" : "coin"},
                         {"amount", d.amount},
                         {"x", d.node->getPositionX()},
                         {"y", d.node->getPositionY()}});
    }
    out["dropsInFlight"] = drops;
    dumpLaser(out);
}
