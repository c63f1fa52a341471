#pragma once
// The fort: the turning cannon. Supplies the critical multiplier of every fruit hit and
// counts the laser charge.
#include "engine/nodes/Sprite.h"

class Fort : public eng::Sprite {
public:
    /// From the image "game/fort%d_0.png"; without it an empty fort of its size (logged).
    static eng::RefPtr<Fort> createWithFile(int level);
    /// From the sprite frame "fort%d.png"; null when unknown.
    static eng::RefPtr<Fort> createWithFrameName(int level);
    void fortInit(int level);

    /// Multiplier of one hit: critMultiple on a draw below critChance, else 1.0.
    float getcritBycritChance();
    /// One unit of charge, capped at chargeMax.
    void addChareg();
    /// Back to rotation 0.
    void reset();

    int level = 0;
    float critMultiple = 1.0f;
    float critChance = 0; ///< percent
    int chargeMax = 500;
    int charge = 0;

    const char* typeName() const override { return "Fort"; }

protected:
    Fort() = default;
    ENG_ALLOW_CREATE
};
