#pragma once
// Everything a designer particle file sets on an emitter, apart from its particle budget,
// its texture and its position.
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/Renderer.h"

namespace eng {

struct ParticleSystemSettings {
    enum class Mode { Gravity = 0, Radius = 1 };
    /// Free: particles stay where they were emitted in the world. Relative: they follow
    /// the emitter's parent but not the emitter's own moves. Grouped: they move with the
    /// emitter.
    enum class PositionType { Free, Relative, Grouped };

    Mode mode_ = Mode::Gravity;
    PositionType positionType_ = PositionType::Free;
    float duration_ = -1, emissionRate_ = 0;
    float life_ = 0, lifeVar_ = 0, angle_ = 0, angleVar_ = 0;
    float speed_ = 0, speedVar_ = 0;
    Vec2 gravity_, posVar_;
    float radialAccel_ = 0, radialAccelVar_ = 0, tangentialAccel_ = 0, tangentialAccelVar_ = 0;
    bool rotationIsDir_ = false;
    float startSize_ = 0, startSizeVar_ = 0, endSize_ = 0, endSizeVar_ = 0;
    Color4F startColor_, startColorVar_{0, 0, 0, 0}, endColor_, endColorVar_{0, 0, 0, 0};
    float startSpin_ = 0, startSpinVar_ = 0, endSpin_ = 0, endSpinVar_ = 0;
    float startRadius_ = 0, startRadiusVar_ = 0, endRadius_ = 0, endRadiusVar_ = 0;
    float rotatePerSecond_ = 0, rotatePerSecondVar_ = 0;
    std::string textureFile_;
    BlendFunc blend_ = BlendFunc::premultiplied();
    bool yFlipped_ = false;
};

} // namespace eng
