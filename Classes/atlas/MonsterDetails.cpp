/*
 * Builds the card that shows one monster: its name, a skeleton or still figure, and its skill
 * text. init clamps the type, then calls beginCard before the other helpers and finishCard last,
 * when everything is in place to receive touches. playNormalAnimation later derives the animation
 * name from the stored card type.
 */
#include "atlas/MonsterDetails.h"

#include <cstdio>

#include "app/Globals.h"
#include "data/MonsterStats.h"

eng::RefPtr<MonsterDetails> MonsterDetails::creatMonsterDetails(int type, int spare, bool closeOnTouch,
                                                                int showSkeleton) {
    eng::RefPtr<MonsterDetails> card = eng::makeRef<MonsterDetails>();
    if (!card->init(type, spare, closeOnTouch, showSkeleton)) return nullptr;
    return card;
}

bool MonsterDetails::init(int type, int, bool close, int skeleton) {
    if (!eng::Layer::init()) return false;
    type = MonsterStats::clampType(type);
    beginCard(type, close, skeleton);
    addTitle("common/atlas_detal_title1.png");
    addShines();
    addText(MonsterStats::name(type), {winSize.width / 2, 460 * scaleNumber + offset_h}, 0.6f, 0.6f);
    char base[48];
    // Skeleton files count from 0 within a kind, while the animation names count from 1: type 5
    // loads a file ending in 1 but plays an animation ending in "2_walking".
    std::snprintf(base, sizeof base, "monster/%s%d", MonsterStats::kindWord(type), type % 4);
    char still[32];
    std::snprintf(still, sizeof still, "atlas/atlas_m%d_0.png", type);
    addFigure(std::string(base) + ".json", std::string(base) + ".atlas", 1.5f, still);
    addText(MonsterStats::skillLabel(type), {240 * scaleNumber + offset_w, 270 * scaleNumber + offset_h},
            0.6f, 0.6f);
    finishCard();
    return true;
}

void MonsterDetails::playNormalAnimation() {
    if (!showSkeleton || !figure) return;
    char name[48];
    std::snprintf(name, sizeof name, "%s%d_walking", MonsterStats::kindWord(cardType), cardType % 4 + 1);
    figure->setAnimation(0, name, true);
}
