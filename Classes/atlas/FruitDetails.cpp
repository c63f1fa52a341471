/*
 * Builds the card that shows one fruit: its name, a skeleton or still figure, and its skill text.
 * The factory hands back a card only when init succeeds. init clamps the type before using it,
 * calls beginCard first and finishCard last, because the other helpers add to what beginCard set
 * up and finishCard registers for touches.
 */
#include "atlas/FruitDetails.h"

#include <cstdio>

#include "app/Globals.h"
#include "data/FruitStats.h"

eng::RefPtr<FruitDetails> FruitDetails::creatFruitDetails(int type, int spare, bool closeOnTouch,
                                                          int showSkeleton) {
    eng::RefPtr<FruitDetails> card = eng::makeRef<FruitDetails>();
    if (!card->init(type, spare, closeOnTouch, showSkeleton)) return nullptr;
    return card;
}

// The two components are not horizontal and vertical: x scales the name evenly and y scales the
// skill text evenly. Type 19 gives 0.6 for the name and 0.5 for the text.
eng::Vec2 FruitDetails::textScales(int type) {
    switch (type) {
    case 3:
    case 18: return {0.6f, 0.6f};
    case 19: return {0.6f, 0.5f};
    case 5:
    case 6:
    case 7:
    case 9:
    case 10:
    case 11:
    case 12:
    case 15: return {0.7f, 0.5f};
    default: return {0.7f, 0.6f};
    }
}

bool FruitDetails::init(int type, int, bool close, int skeleton) {
    if (!eng::Layer::init()) return false;
    type = FruitStats::clampType(type);
    beginCard(type, close, skeleton);
    addShines();
    addTitle("common/atlas_detal_title0.png");
    const eng::Vec2 scales = textScales(type);
    addText(FruitStats::name(type), {winSize.width / 2, 460 * scaleNumber + offset_h}, scales.x, scales.x);
    const std::string word = FruitStats::kindWord(type);
    char still[32];
    std::snprintf(still, sizeof still, "atlas/f%d.png", type);
    addFigure("fruits/" + word + ".json", "fruits/" + word + ".atlas", 1.0f, still);
    addText(FruitStats::skillDescription(type), {240 * scaleNumber + offset_w, 270 * scaleNumber + offset_h},
            scales.y, scales.y);
    finishCard();
    return true;
}

void FruitDetails::playNormalAnimation() {
    if (!showSkeleton || !figure) return;
    char name[32];
    // Animation names count from 1 within a kind: type 19 gives 19 % 4 + 1 = 4, so the name ends
    // in "4_waiting".
    std::snprintf(name, sizeof name, "%s%d_waiting", FruitStats::kindWord(cardType), cardType % 4 + 1);
    figure->setAnimation(0, name, true);
}
