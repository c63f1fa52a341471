/*
 * Supplies the fruit page of the atlas grid with its figures, heights, unlock rule and detail
 * card. A touched fruit opens its card from touchedType, as a skeleton that closes on touch.
 */
#include "atlas/LayerFurits.h"

#include "app/Helper.h"
#include "atlas/FruitDetails.h"
#include "units/Fruit.h"

namespace {
constexpr int kCardTag = 2000, kCardZ = 10;
}

eng::RefPtr<LayerFurits> LayerFurits::create() { return eng::createWithInit<LayerFurits>(); }

bool LayerFurits::getUnlock(int type) const {
    if (type < 0 || type >= kTypes) return false;
    const int kind = type / 4;
    // getFruitGrade reads "98721" (kind 0) and "93175" (kinds 1-4) with their defaults;
    // the level gates of kinds 1-4 are those of the battle's right rack.
    return Helper::getFruitGrade(kind).type >= type && Helper::isFruitKindAvailable(kind);
}

eng::RefPtr<eng::Node> LayerFurits::createFigure(int type) {
    auto fruit = Fruit::createWithFile(type, 0, 1);
    if (!fruit) return nullptr;
    fruit->setScale(0.5f);
    return fruit;
}

float LayerFurits::figureY(int type) const {
    if (type == 15) return 390;
    if (type == 19) return 385;
    return 375;
}

void LayerFurits::dimFigure(eng::Node* figure) {
    auto* fruit = dynamic_cast<Fruit*>(figure);
    // Dimming tints the skeleton dark grey; a figure without one is left as it is.
    if (fruit && fruit->skeleton) fruit->skeleton->setColor({100, 100, 100});
}

void LayerFurits::openCard() {
    auto card = FruitDetails::creatFruitDetails(touchedType, 0, true, 1);
    if (card) addChild(card, kCardZ, kCardTag);
}
