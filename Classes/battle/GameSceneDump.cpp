// The "battle" section of the automation dump.
#include <nlohmann/json.hpp>

#include "app/MyClipnode.h"
#include "atlas/DetailCard.h"
#include "battle/GameScene.h"
#include "engine/nodes/LabelBMFont.h"
#include "units/Defence.h"
#include "units/Fort.h"

namespace {
nlohmann::json dumpMonster(const Monster& m) {
    return {{"type", m.type},
            {"tier", m.levelData.tier},
            {"hp", m.levelData.hp},
            {"maxHp", m.maxHp},
            {"x", m.getPositionX()},
            {"y", m.getPositionY()},
            {"target", {m.target.x, m.target.y}},
            {"hidden", m.hidden},
            {"active", m.active},
            {"arrived", m.arrived},
            {"dead", m.dead},
            {"isBoss", m.isBoss},
            {"frozen", m.frozen},
            {"frozenTime", m.frozenTime},
            {"slowed", m.slowed},
            {"slowTime", m.slowTime},
            {"slowRate", m.slowRate},
            {"burning", m.burningOn},
            {"burnTicks", m.burnTicks},
            {"burnDamage", m.burnDamage},
            {"poisoned", m.poisoned},
            {"poisonTicks", m.poisonTicks},
            {"poisonDamage", m.poisonDamage},
            {"dizzy", m.dizzy},
            {"dizzyTime", m.dizzyTime},
            {"raged", m.raged},
            {"diving", m.diving}};
}

// --- tutorial: spotlight, hand, texts and notice cards ---
nlohmann::json dumpTutorial(const GameScene& g, const MyClipnode* spot) {
    nlohmann::json t = {{"step", g.tutorialStep},
                        {"waiting", g.tutorialWaiting},
                        {"waveHold", g.waveHold},
                        {"fruitTutorialPending", g.fruitTutorialPending}};
    if (spot) {
        const eng::Rect& r = spot->getMask()->getTouchRect();
        t["spotlight"] = {{"visible", spot->isVisible()},
                          {"maskPriority", spot->maskPriority()},
                          {"touchRect", {r.origin.x, r.origin.y, r.size.width, r.size.height}}};
    }
    if (const auto* hand = g.getChildByTag(GameScene::kHandTag)) {
        t["hand"] = {{"visible", hand->isVisible()},
                     {"x", hand->getPositionX()},
                     {"y", hand->getPositionY()},
                     {"mirrored", hand->getRotationY() == 180}};
    }
    auto text = [&g](int tag) -> nlohmann::json {
        const auto* label = g.getChildByTag<eng::LabelBMFont>(tag);
        if (!label) return nullptr;
        return {{"text", label->getString()}, {"visible", label->isVisible()}};
    };
    t["label"] = text(GameScene::kTutorialLabelTag);
    t["hint"] = text(GameScene::kHintTag);
    t["caption"] = text(GameScene::kFruitCaptionTag);
    nlohmann::json cards = nlohmann::json::array();
    for (const auto& child : g.getChildren()) {
        if (dynamic_cast<const DetailCard*>(child.get()))
            cards.push_back(
                {{"type", child->typeName()}, {"x", child->getPositionX()}, {"y", child->getPositionY()}});
    }
    t["notices"] = cards;
    return t;
}
}

nlohmann::json GameScene::dumpState() const {
    nlohmann::json out = {{"currentLevel", currentLevel},
                          {"waveIndex", waveIndex},
                          {"waveCount", waveCount},
                          {"inGaming", inGaming},
                          {"paused", paused},
                          {"gameEnded", gameEnded},
                          {"isTutorialLevel", isTutorialLevel},
                          {"tutorialStep", tutorialStep},
                          {"tutorialWaiting", tutorialWaiting},
                          {"waveHold", waveHold},
                          {"fruitTutorialPending", fruitTutorialPending},
                          {"openLayerCount", openLayerCount},
                          {"coinCount", coinCount},
                          {"gemCount", gemCount},
                          {"normalFortReady", normalFortReady},
                          {"jiguangReady", jiguangReady},
                          {"jiguangShoutOver", jiguangShoutOver},
                          {"shotCount", shotCount},
                          {"hitCount", hitCount},
                          {"lastProgress", lastProgress},
                          {"specialBossShown", specialBossShown},
                          {"coinsCollected", coinsCollected},
                          {"gemsCollected", gemsCollected},
                          {"energy", energy},
                          {"monsterKills", monsterKills},
                          {"bossKills", bossKills},
                          {"frozenCanBeEffect", frozenCanBeEffect},
                          {"killallCanBeEffect", killallCanBeEffect},
                          {"warningShown", warningShown},
                          {"reviveOpen", reviveOpen},
                          {"result", resultShown}};
    dumpFight(out);
    nlohmann::json list = nlohmann::json::array();
    for (const auto& m : monsters) {
        if (m) list.push_back(dumpMonster(*m));
    }
    out["monsters"] = list;
    nlohmann::json shots = nlohmann::json::array();
    for (const auto& f : bullets) {
        if (f) shots.push_back({{"type", f->type}, {"x", f->getPositionX()}, {"y", f->getPositionY()}});
    }
    out["bullets"] = shots;
    out["tutorial"] = dumpTutorial(*this, clipNode);
    if (const auto* w = getChildByTag<Defence>(kWallTag)) {
        out["wall"] = {{"level", w->level},           {"hp", w->hp},
                       {"maxHp", w->maxHp},           {"frame", w->frame},
                       {"invincible", w->invincible}, {"blowCount", w->blowCount}};
    }
    if (const auto* f = getChildByTag<Fort>(kFortTag)) {
        out["fort"] = {{"level", f->level},
                       {"angle", f->getRotation()},
                       {"charge", f->charge},
                       {"chargeMax", f->chargeMax}};
    }
    return out;
}
