// The "battle" section of the automation dump.
#include <nlohmann/json.hpp>

#include "app/MyClipnode.h"
#include "atlas/DetailCard.h"
#include "battle/GameScene.h"
#include "engine/nodes/LabelBMFont.h"
#include "units/Defence.h"
#include "units/Fort.h"

namespace {
// Builds a JSON snapshot of the running battle without changing it. dumpState writes the run's
// flags and counters first, passes the same object to dumpFight for further fields, then adds the
// monsters, the fired fruits, the tutorial, the wall and the fort. The helpers here each take
// const input and return a finished piece for dumpState to store under its own key. A spotlight,
// hand, wall or fort that is not in the scene leaves its key out, while a missing tutorial text
// stays in the output as null.
nlohmann::json dumpMonster(const Monster& m) {
    // Each inner pair begins with a string, so the outer braces become a JSON object. The value of
    // "target" begins with a number, so it stays a two-element array of x and y.
    return {{"type", m.type},
            {"tier", m.levelData.tier},
            {"hp", m.levelData.hp},
            {"maxHp", m.maxHp},
            {"x", m.getPositionX()},
            {"y", m.getPositionY()},
            {"target", {m.target.x, m.target.y}},
            {"hidden", m.status().hidden},
            {"active", m.status().active},
            {"arrived", m.status().arrived},
            {"dead", m.status().dead},
            {"isBoss", m.isBoss},
            {"frozen", m.status().frozen},
            {"frozenTime", m.status().frozenTime},
            {"slowed", m.status().slowed},
            {"slowTime", m.status().slowTime},
            {"slowRate", m.status().slowRate},
            {"burning", m.status().burning},
            {"burnTicks", m.status().burnTicks},
            {"burnDamage", m.status().burnDamage},
            {"poisoned", m.status().poisoned},
            {"poisonTicks", m.status().poisonTicks},
            {"poisonDamage", m.status().poisonDamage},
            {"dizzy", m.status().dizzy},
            {"dizzyTime", m.status().dizzyTime},
            {"raged", m.status().raged},
            {"diving", m.status().diving}};
}

// --- tutorial: spotlight, hand, texts and notice cards ---
nlohmann::json dumpTutorial(const GameScene& g, const MyClipnode* spot) {
    // These four values also stand at the top level of dumpState, where "step" is called
    // "tutorialStep" and "waiting" is "tutorialWaiting". Both places read the same run_ fields, so
    // a reader may use either.
    nlohmann::json t = {{"step", g.run().tutorialStep},
                        {"waiting", g.run().tutorialWaiting},
                        {"waveHold", g.run().waveHold},
                        {"fruitTutorialPending", g.run().fruitTutorialPending}};
    // A spotlight that exists but is switched off is still reported, with "visible" false; the key
    // is absent only when there is no clip node.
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
    // The return type is spelled out because the branches return different types, a null pointer
    // and an object. A missing label turns into JSON null.
    auto text = [&g](int tag) -> nlohmann::json {
        const auto* label = g.getChildByTag<eng::LabelBMFont>(tag);
        if (!label) return nullptr;
        return {{"text", label->getString()}, {"visible", label->isVisible()}};
    };
    t["label"] = text(GameScene::kTutorialLabelTag);
    t["hint"] = text(GameScene::kHintTag);
    t["caption"] = text(GameScene::kFruitCaptionTag);
    // Started as an explicit array so that a battle without cards gives [] and not null. The lists
    // of monsters and bullets below do the same.
    nlohmann::json cards = nlohmann::json::array();
    for (const auto& child : g.getChildren()) {
        // Cards are recognised by class and not by tag, so a class derived from DetailCard is
        // listed too, and "type" tells them apart. Only direct children of the battle are
        // searched.
        if (dynamic_cast<const DetailCard*>(child.get()))
            cards.push_back(
                {{"type", child->typeName()}, {"x", child->getPositionX()}, {"y", child->getPositionY()}});
    }
    t["notices"] = cards;
    return t;
}
}

nlohmann::json GameScene::dumpState() const {
    nlohmann::json out = {{"currentLevel", run_.currentLevel},
                          {"waveIndex", run_.waveIndex},
                          {"waveCount", run_.waveCount},
                          {"inGaming", run_.inGaming},
                          {"paused", run_.paused},
                          {"gameEnded", run_.gameEnded},
                          {"isTutorialLevel", run_.isTutorialLevel},
                          {"tutorialStep", run_.tutorialStep},
                          {"tutorialWaiting", run_.tutorialWaiting},
                          {"waveHold", run_.waveHold},
                          {"fruitTutorialPending", run_.fruitTutorialPending},
                          {"openLayerCount", run_.openLayerCount},
                          {"coinCount", run_.coinCount},
                          {"gemCount", run_.gemCount},
                          {"normalFortReady", run_.normalFortReady},
                          {"jiguangReady", run_.jiguangReady},
                          {"jiguangShoutOver", run_.jiguangShoutOver},
                          {"shotCount", run_.shotCount},
                          {"hitCount", run_.hitCount},
                          {"lastProgress", run_.lastProgress},
                          {"specialBossShown", run_.specialBossShown},
                          {"coinsCollected", run_.coinsCollected},
                          {"gemsCollected", run_.gemsCollected},
                          {"energy", run_.energy},
                          {"monsterKills", run_.monsterKills},
                          {"bossKills", run_.bossKills},
                          {"frozenCanBeEffect", run_.frozenCanBeEffect},
                          {"killallCanBeEffect", run_.killallCanBeEffect},
                          {"warningShown", run_.warningShown},
                          {"reviveOpen", run_.reviveOpen},
                          {"result", run_.resultShown}};
    // Writes into the same object, so a key assigned further down would replace one of the same
    // name set by dumpFight.
    dumpFight(out);
    nlohmann::json list = nlohmann::json::array();
    for (const auto& m : field_.monsters) {
        // Null entries are skipped, so a position in the output can differ from the index in
        // field_.monsters. A dead monster not yet swept from the field is still listed, with
        // "dead" true.
        if (m) list.push_back(dumpMonster(*m));
    }
    out["monsters"] = list;
    nlohmann::json shots = nlohmann::json::array();
    for (const auto& f : field_.bullets) {
        if (f) shots.push_back({{"type", f->type}, {"x", f->getPositionX()}, {"y", f->getPositionY()}});
    }
    out["bullets"] = shots;
    out["tutorial"] = dumpTutorial(*this, hud_.clipNode);
    if (const auto* w = getChildByTag<Defence>(kWallTag)) {
        out["wall"] = {{"level", w->level},           {"hp", w->hp},
                       {"maxHp", w->maxHp},           {"frame", w->frame},
                       {"invincible", w->invincible}, {"blowCount", w->blowCount}};
    }
    if (const auto* f = getChildByTag<Fort>(kFortTag)) {
        // "charge" is the whole-number copy of the run's "energy" made by updateEnergyProgress, so
        // the two can differ by a fraction: energy 3.9 gives charge 3.
        out["fort"] = {{"level", f->level},
                       {"angle", f->getRotation()},
                       {"charge", f->charge},
                       {"chargeMax", f->chargeMax}};
    }
    return out;
}
