/*
 * Turns the battle on stage into a FieldSnapshot of plain values. look() first checks that a
 * battle is being shown, lets lookAtMonsters() fill in the monsters, then reads forts, fruits,
 * buttons, pause layer and tutorial hand from the scene. Between calls the view keeps a table of
 * known monsters with an id and a frame counter, so a monster has the same id from look to look
 * and its return can be noticed. reset() empties that table for the next battle.
 */
#include "tools/autoplay/FieldView.h"

#include <cmath>
#include <cstdlib>

#include "app/Globals.h"
#include "battle/GamePause.h"
#include "data/FruitStats.h"
#include "battle/GameScene.h"
#include "data/MonsterStats.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/scene/Director.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "units/Defence.h"
#include "units/Fort.h"
#include "units/Fruit.h"
#include "units/Monster.h"

bool fruitHitsArea(int type) { return FruitStats::skill(type).blast; }

namespace {

eng::Vec2 worldOf(const eng::Node* node) {
    // A node's position is given in its parent's space, so the parent converts it; a node without
    // a parent is taken to be in world space already.
    const eng::Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

/// A node's bounding box in world points.
eng::Rect worldBox(const eng::Node* node) {
    const eng::Rect box = node->getBoundingBox();
    const eng::Node* parent = node->getParent();
    const eng::Vec2 o = parent ? parent->convertToWorldSpace(box.origin) : box.origin;
    return {o.x, o.y, box.size.width, box.size.height};
}

SeenButton button(const eng::Node* b) {
    SeenButton out;
    // A missing button reads as an invisible one with a default box, so callers need no null
    // check.
    if (!b) return out;
    out.visible = b->isVisible();
    out.box = worldBox(b);
    return out;
}

/// The number a prop button shows (its count label, tag 0).
int shownCount(const eng::Node* b) {
    const auto* label = b ? b->getChildByTag<eng::LabelBMFont>(0) : nullptr;
    return label ? std::atoi(label->getString().c_str()) : 0;
}

SeenFruit fruitOf(const Fruit* f) {
    SeenFruit out;
    if (!f) return out;
    out.pos = worldOf(f);
    out.type = f->type;
    out.power = f->levelData.power;
    out.visible = f->isVisible();
    return out;
}

/// The health bar's fraction while the bar is up.
float barShown(const Monster& m) {
    const auto* fill = m.getChildByTag<eng::ProgressTimer>(Monster::kBloodFillTag);
    if (!fill || !fill->isVisible()) return -1;
    // The timer counts in percent: a fill at 37 is reported as 0.37.
    return fill->getPercentage() / 100.0f;
}

} // namespace

FieldView::FieldView() = default;
FieldView::~FieldView() = default;

void FieldView::reset() {
    // Clearing drops the references held on the old monsters. nextId_ is left running, so ids of
    // one battle do not turn up again in the next.
    known_.clear();
    frame_ = 0;
}

void FieldView::lookAtMonsters(const GameScene& battle, FieldSnapshot& out) {
    ++frame_;
    for (const auto& ref : battle.field().monsters) {
        Monster* m = ref.get();
        if (!m) continue;
        // The entry is found by address, and the reference stored in it below makes that address a
        // usable key for as long as the entry lives.
        auto [it, added] = known_.try_emplace(m);
        Known& k = it->second;
        if (added) {
            k.hold = ref;
            k.id = nextId_++;
        }
        k.seen = frame_;
        // A monster that dies for good also gets the reborn mark, but nothing reports it: the mark
        // is copied out further down, once the monster shows again.
        const bool shows = !m->status().hidden && !m->status().dead && m->isVisible();
        // Hidden again after it had shown up: a ghost's first death.
        if (!shows && k.shown) k.reborn = true;
        k.shown = k.shown || shows;
        if (!shows) continue;
        SeenMonster s;
        s.id = k.id;
        s.pos = m->getPosition();
        // The scale can be negative when a sprite is mirrored; its absolute value keeps the box's
        // width and height positive.
        s.box = {m->getContentSize().width * std::fabs(m->getScaleX()),
                 m->getContentSize().height * std::fabs(m->getScaleY())};
        s.type = m->type;
        s.boss = m->isBoss;
        s.atWall = m->status().arrived;
        s.diving = m->status().diving;
        s.frozen = m->status().frozen;
        s.stopY = m->target.y;
        s.fullHp = m->maxHp;
        // A summoner never strikes the wall: what it calls does.
        s.blow = MonsterStats::sheet(m->type).atWall == WallBehaviour::Summon ? 0 : m->levelData.attack;
        s.barShown = barShown(*m);
        s.reborn = k.reborn;
        out.monsters.push_back(s);
    }
    // Entries not stamped with this frame belong to monsters that left the field; erasing them
    // releases the reference held here.
    std::erase_if(known_, [this](const auto& e) { return e.second.seen != frame_; });
}

FieldSnapshot FieldView::look() {
    FieldSnapshot out;
    GameScene* battle = GameScene::getinstance();
    // The instance can exist without being shown, so the battle must be a direct child of the
    // running scene. Otherwise the snapshot goes back with its defaults and present false.
    if (!battle || battle->getParent() == nullptr ||
        battle->getParent() != eng::Director::getInstance()->getRunningScene())
        return out;
    const GameScene& b = *battle;
    out.present = true;
    out.level = b.run().currentLevel;
    out.winSize = b.winSize();
    out.floorY = 200.0f * scaleNumber;
    out.started = b.run().inGaming || b.run().gameEnded;
    out.running = b.run().inGaming && !b.run().gameEnded && !b.run().paused;
    out.resultShown = b.run().resultShown >= 0 || b.getChildByTag(GameScene::kResultTag);
    lookAtMonsters(b, out);
    if (const eng::Node* sheep = b.getChildByTag(GameScene::kSpecialBossTag)) {
        out.sheep = true;
        out.sheepPos = worldOf(sheep);
    }
    const eng::Node* laser = b.getChildByTag(GameScene::kLaserFortTag);
    const auto* fort = b.getChildByTag<Fort>(GameScene::kFortTag);
    out.laserFort = laser != nullptr;
    // The laser fort takes precedence when both forts are on the field; with neither, the point
    // stays at the origin.
    out.fortPos = laser ? worldOf(laser) : (fort ? worldOf(fort) : eng::Vec2{});
    out.normalFort = b.run().normalFortReady && !b.run().jiguangReady;
    out.laserReady = b.run().jiguangReady && b.run().jiguangShoutOver;
    // Without the test on chargeMax, a fort with charge 0 of 0 would read as full.
    out.chargeFull = fort && fort->chargeMax > 0 && fort->charge >= fort->chargeMax;
    if (const auto* loaded = b.getChildByTag<Fruit>(GameScene::kLoadedFruitTag)) {
        out.loaded = fruitOf(loaded);
        out.loaded.ready = loaded->ready;
    }
    if (!b.field().leftFruits.empty() && b.field().leftFruits.front())
        out.basicType = b.field().leftFruits.front()->type;
    for (const auto& f : b.field().rightFruits) {
        if (!f) continue;
        SeenFruit r = fruitOf(f.get());
        r.ready = f->cooldownLeft < 1; // the cooldown clock is off
        out.rack.push_back(r);
    }
    out.pause = button(b.hud().pauseButton);
    out.freeze = button(b.hud().frozenButton);
    out.killall = button(b.hud().killallButton);
    out.charge = button(b.hud().chargeButton);
    out.freezeCount = shownCount(b.hud().frozenButton);
    out.killallCount = shownCount(b.hud().killallButton);
    out.freezeIdle = b.run().frozenCanBeEffect;
    out.killallIdle = b.run().killallCanBeEffect;
    if (const auto* wall = b.getChildByTag<Defence>(GameScene::kWallTag)) out.wallFrame = wall->frame;
    if (const auto* layer = b.getChildByTag<GamePause>(GameScene::kPauseLayerTag)) {
        out.pauseLayer = true;
        if (const eng::Menu* menu = layer->getMenu())
            out.pauseContinue = button(menu->getChildByTag(GamePause::kContinueTag));
    }
    const eng::Node* hand = b.getChildByTag(GameScene::kHandTag);
    // A hand faded out to opacity 0 still counts as visible for the node, so the opacity is
    // checked too.
    out.handShown = hand && hand->isVisible() && hand->getOpacity() > 0;
    if (out.handShown) out.handPoint = worldOf(hand);
    out.shootingLesson = b.run().isTutorialLevel && b.run().inGaming && b.run().tutorialStep == 0;
    return out;
}
