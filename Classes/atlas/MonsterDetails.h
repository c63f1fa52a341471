#pragma once
// The detail card of one monster type: name, figure and skill text.
#include "atlas/DetailCard.h"

class MonsterDetails : public DetailCard {
public:
    /// `spare` is not used. Null when set-up fails.
    static eng::RefPtr<MonsterDetails> creatMonsterDetails(int type, int spare, bool closeOnTouch,
                                                           int showSkeleton);
    using DetailCard::init;
    bool init(int type, int spare, bool closeOnTouch, int showSkeleton);
    /// The walking loop when the figure is a skeleton.
    void playNormalAnimation() override;

    const char* typeName() const override { return "MonsterDetails"; }

protected:
    MonsterDetails() = default;
    ENG_ALLOW_CREATE
};
