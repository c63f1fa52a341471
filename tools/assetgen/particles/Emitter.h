#pragma once
// One particle emitter in the common designer property-list format: the numbers, the
// texture it draws and the writer that turns it into a .plist.
#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

/// A colour with variance, channels 0..1.
struct ParticleColor {
    float r = 1, g = 1, b = 1, a = 1;
    float vr = 0, vg = 0, vb = 0, va = 0;
};

struct Emitter {
    enum Type { Gravity = 0, Radius = 1 };
    enum Blend { Additive, Normal }; ///< 770/1 or 1/771 (premultiplied)

    std::string description; ///< one line, written as a comment
    std::string texture;     ///< file beside the plist, e.g. "particle_star.png"
    float duration = 0.2f;   ///< -1 = endless
    int maxParticles = 20;
    float lifespan = 0.5f, lifespanVariance = 0;
    float angle = 90, angleVariance = 180;
    float speed = 100, speedVariance = 0;
    float gravityX = 0, gravityY = 0;
    float radialAccel = 0, radialAccelVariance = 0;
    float tangentialAccel = 0, tangentialAccelVariance = 0;
    float sourceVarianceX = 0, sourceVarianceY = 0;
    float startSize = 20, startSizeVariance = 0;
    float finishSize = 0, finishSizeVariance = 0;
    ParticleColor start, finish;
    float rotationStart = 0, rotationStartVariance = 0;
    float rotationEnd = 0, rotationEndVariance = 0;
    Type type = Gravity;
    float maxRadius = 0, maxRadiusVariance = 0, minRadius = 0;
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;
    Blend blend = Additive;

    /// Particles per second: a burst empties its pool within its duration, an endless
    /// emitter keeps the pool full.
    float emissionRate() const;
    /// The XML property list named `name`; `textureData` is the base64 of the gzipped PNG.
    std::string plist(const std::string& name, const std::string& textureData) const;
};

} // namespace assetgen
