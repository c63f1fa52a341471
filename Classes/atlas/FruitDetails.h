#pragma once
// The detail card of one fruit type: name, figure and long skill description.
#include "atlas/DetailCard.h"

class FruitDetails : public DetailCard {
public:
    /// `spare` is not used. Null when set-up fails.
    static eng::RefPtr<FruitDetails> creatFruitDetails(int type, int spare, bool closeOnTouch,
                                                       int showSkeleton);
    using DetailCard::init;
    bool init(int type, int spare, bool closeOnTouch, int showSkeleton);
    /// The idle loop ("cherry1_waiting" … "peal4_waiting") when the figure is a skeleton.
    void playNormalAnimation() override;
    /// Scales of the name and of the skill text for a type.
    static eng::Vec2 textScales(int type);

    const char* typeName() const override { return "FruitDetails"; }

protected:
    FruitDetails() = default;
    ENG_ALLOW_CREATE
};
