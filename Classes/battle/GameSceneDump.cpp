// The "battle" section of the automation dump.
#include <nlohmann/json.hpp>

#include "battle/GameScene.h"
#include "units/Defence.h"
#include "units/Fort.h"

namespace {
nlohmann::json dumpMonster(const Monster& m) {
    return {{"type", m.type}, {"tier", m.levelData.tier}, {"hp", m.levelData.hp}, {"maxHp", m.maxHp},
            {"x", m.getPositionX()}, {"y", m.getPositionY()}, {"target", {m.target.x, m.target.y}},
            {"hidden", m.hidden}, {"active", m.active}, {"arrived", m.arrived}, {"dead", m.dead},
            {"isBoss", m.isBoss}, {"frozen", m.frozen}, {"frozenTime", m.frozenTime}, {"slowed", m.slowed},
            {"slowTime", m.slowTime}, {"slowRate", m.slowRate}, {"burning", m.burningOn},
            {"burnTicks", m.burnTicks}, {"burnDamage", m.burnDamage}, {"poisoned", m.poisoned},
            {"poisonTicks", m.poisonTicks}, {"poisonDamage", m.poisonDamage}, {"dizzy", m.dizzy},
            {"dizzyTime", m.dizzyTime}, {"raged", m.raged}, {"diving", m.diving}};
}
}

nlohmann::json GameScene::dumpState() const {
    nlohmann::json out = {{"currentLevel", currentLevel}, {"waveIndex", waveIndex}, {"waveCount", waveCount},
                          {"inGaming", inGaming}, {"paused", paused}, {"gameEnded", gameEnded},
                          {"isTutorialLevel", isTutorialLevel}, {"tutorialStep", tutorialStep},
                          {"tutorialWaiting", tutorialWaiting}, {"waveHold", waveHold},
                          {"fruitTutorialPending", fruitTutorialPending}, {"openLayerCount", openLayerCount},
                          {"coinCount", coinCount}, {"gemCount", gemCount}, {"normalFortReady", normalFortReady},
                          {"jiguangReady", jiguangReady}, {"jiguangShoutOver", jiguangShoutOver},
                          {"shotCount", shotCount}, {"hitCount", hitCount}, {"lastProgress", lastProgress},
                          {"specialBossShown", specialBossShown}, {"coinsCollected", coinsCollected},
                          {"gemsCollected", gemsCollected}, {"energy", energy}, {"monsterKills", monsterKills},
                          {"bossKills", bossKills}, {"frozenCanBeEffect", frozenCanBeEffect},
                          {"killallCanBeEffect", killallCanBeEffect}, {"warningShown", warningShown},
                          {"reviveOpen", reviveOpen}, {"result", resultShown}};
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
    if (const auto* w = getChildByTag<Defence>(kWallTag)) {
        out["wall"] = {{"level", w->level}, {"hp", w->hp}, {"maxHp", w->maxHp}, {"frame", w->frame},
                       {"invincible", w->invincible}, {"blowCount", w->blowCount}};
    }
    if (const auto* f = getChildByTag<Fort>(kFortTag)) {
        out["fort"] = {{"level", f->level}, {"angle", f->getRotation()}, {"charge", f->charge},
                       {"chargeMax", f->chargeMax}};
    }
    return out;
}
