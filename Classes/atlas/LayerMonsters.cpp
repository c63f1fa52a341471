/*
 * Supplies the monster page of the atlas grid with walking figures, their heights, the unlock rule
 * and the detail card. A touched monster opens its card from touchedType, as a skeleton that
 * closes on touch.
 */
#include "atlas/LayerMonsters.h"

#include "app/Helper.h"
#include "atlas/MonsterDetails.h"
#include "data/MonsterStats.h"
#include "units/Monster.h"

namespace {
constexpr int kCardZ = 10;
}

eng::RefPtr<LayerMonsters> LayerMonsters::create() { return eng::createWithInit<LayerMonsters>(); }

// Thresholds are level numbers; the unlock level is an index.
bool LayerMonsters::getUnlock(int type) const {
    if (type < 0 || type >= kTypes) return false;
    // With a threshold of 6 the type opens once the unlock level reaches index 5.
    return Helper::getUnlockLevel() >= MonsterStats::threshold(type, 0) - 1;
}

eng::RefPtr<eng::Node> LayerMonsters::createFigure(int type) {
    auto monster = Monster::createWithFile(type, 0, false);
    if (!monster) return nullptr;
    monster->setScale(0.8f);
    monster->playMoveAnimation();
    return monster;
}

float LayerMonsters::figureY(int type) const {
    // The bands do not follow the groups of four: type 10 stands at 370, while type 11 already
    // stands at 390.
    if (type <= 7) return 380;
    if (type <= 10) return 370;
    if (type <= 17) return 390;
    return 410;
}

void LayerMonsters::dimFigure(eng::Node* figure) {
    auto* monster = dynamic_cast<Monster*>(figure);
    if (monster && monster->skeleton) monster->skeleton->setColor({100, 100, 100});
}

void LayerMonsters::openCard() {
    auto card = MonsterDetails::creatMonsterDetails(touchedType, 0, true, 1);
    if (card) addChild(card, kCardZ);
}
