// The named particle effects of the battle, the result screen and the level map, written
// as designer-format property lists under lizixiaoguo/ beside their textures. Sizes are
// in points at the 480 x 720 design resolution; every effect is a finite burst except
// the map's endless final-level glow.
#include <fstream>
#include <stdexcept>
#include <string>

#include "AssetGen.h"
#include "particles/Emitter.h"
#include "particles/ParticleTextures.h"

namespace assetgen {
namespace {

// Colour helpers: (r, g, b, a) with an optional variance on every channel.
ParticleColor rgba(float r, float g, float b, float a, float var = 0) {
    // The variance reaches red, green and blue, while alpha variance is fixed at 0, so particles
    // of one effect share the same fade. For example rgba(1, 0.92f, 0.35f, 1, 0.05f) gives vr = vg
    // = vb = 0.05 and va = 0.
    return {r, g, b, a, var, var, var, 0};
}

// Fields not set here keep the Emitter defaults, notably angle 90 with variance 180, which covers
// the full circle. A star flies about 170 * 0.6 = 102 points while gravity pulls it down by 0.5 *
// 160 * 0.36 = 29, so the burst sags a little.
Emitter appearsankaixingxing() {
    Emitter e;
    e.description = "golden stars scattering outwards as a monster appears";
    e.texture = "particle_star.png";
    e.duration = 0.15f, e.maxParticles = 24, e.lifespan = 0.6f, e.lifespanVariance = 0.2f;
    e.speed = 170, e.speedVariance = 60, e.gravityY = -160;
    e.startSize = 22, e.startSizeVariance = 6, e.finishSize = 6;
    e.start = rgba(1, 0.92f, 0.35f, 1, 0.05f), e.finish = rgba(1, 0.6f, 0.2f, 0);
    // The end angle varies from 180 to 540 degrees, so the stars do not spin in step.
    e.rotationEnd = 360, e.rotationEndVariance = 180;
    return e;
}

// The source variance spreads births over an area 70 wide and 60 high, and a star then drifts only
// about 30 * 0.7 = 21 points. The last ones can fade 0.4 + 0.9 = 1.3 s after the start: emission
// time plus the longest life.
Emitter appearxingxing() {
    Emitter e;
    e.description = "white stars twinkling over the body while a monster appears";
    e.texture = "particle_star.png";
    e.duration = 0.4f, e.maxParticles = 12, e.lifespan = 0.7f, e.lifespanVariance = 0.2f;
    e.speed = 30, e.speedVariance = 20, e.sourceVarianceX = 35, e.sourceVarianceY = 30;
    e.startSize = 18, e.startSizeVariance = 6, e.finishSize = 0;
    e.start = rgba(1, 1, 0.85f, 1), e.finish = rgba(1, 0.95f, 0.6f, 0);
    e.rotationEnd = 180, e.rotationEndVariance = 90;
    return e;
}

// The widening comes from size alone: speed 0 holds the rings on the source while each grows from
// 20 to between 130 and 170 points. Any speed would push the three rings apart and break the
// circle.
Emitter appearyuanquan() {
    Emitter e;
    e.description = "a bright ring widening from the spot where a monster appears";
    e.texture = "particle_ring.png";
    e.duration = 0.1f, e.maxParticles = 3, e.lifespan = 0.5f, e.lifespanVariance = 0.05f;
    e.speed = 0, e.angleVariance = 0;
    e.startSize = 20, e.finishSize = 150, e.finishSizeVariance = 20;
    e.start = rgba(1, 1, 0.8f, 0.9f), e.finish = rgba(1, 0.85f, 0.45f, 0);
    return e;
}

// Only the start rotation varies, so a spark begins at any angle and turns back towards 0 as it
// dies. The short life keeps the fall small: 0.5 * 300 * 0.09 = 13.5 points against about 69
// flown.
Emitter guaiwufasan() {
    Emitter e;
    e.description = "hit sparks flying off a struck monster";
    e.texture = "particle_spark.png";
    e.duration = 0.1f, e.maxParticles = 18, e.lifespan = 0.3f, e.lifespanVariance = 0.1f;
    e.speed = 230, e.speedVariance = 80, e.gravityY = -300;
    e.startSize = 24, e.startSizeVariance = 6, e.finishSize = 4;
    e.start = rgba(1, 0.95f, 0.6f, 1), e.finish = rgba(1, 0.45f, 0.1f, 0);
    e.rotationStartVariance = 180;
    return e;
}

Emitter fasanxingxingxunsu() {
    Emitter e;
    e.description = "a quick ring of gold stars: the special boss sparkles when hit";
    e.texture = "particle_star.png";
    e.duration = 0.2f, e.maxParticles = 16, e.lifespan = 0.5f, e.lifespanVariance = 0.1f;
    e.speed = 260, e.speedVariance = 60, e.radialAccel = -300;
    e.startSize = 20, e.startSizeVariance = 5, e.finishSize = 4;
    e.start = rgba(1, 0.85f, 0.2f, 1), e.finish = rgba(1, 1, 0.7f, 0);
    e.rotationEnd = 270, e.rotationEndVariance = 90;
    return e;
}

// No gravity or radial pull, so the dots fly straight, about 300 * 0.25 = 75 points, and shrink to
// nothing on the way.
Emitter fasanxunsu() {
    Emitter e;
    e.description = "a fast white flash of dots bursting from a hit";
    e.texture = "particle_circle.png";
    e.duration = 0.1f, e.maxParticles = 20, e.lifespan = 0.25f, e.lifespanVariance = 0.08f;
    e.speed = 300, e.speedVariance = 100;
    e.startSize = 12, e.startSizeVariance = 4, e.finishSize = 0;
    e.start = rgba(1, 1, 1, 1), e.finish = rgba(0.7f, 0.9f, 1, 0);
    return e;
}

// The default additive blend lets overlapping puffs add up to a hot centre. Radial pull holds the
// ball together (140 - 120 * 0.6 = 68 left at the end), the positive y gravity lifts it, and the
// puffs grow from 38 to about 70 points as they darken.
Emitter bomb() {
    Emitter e;
    e.description = "a fiery explosion ball with rising smoke: the lily's area hit";
    e.texture = "particle_smoke.png";
    e.duration = 0.15f, e.maxParticles = 30, e.lifespan = 0.6f, e.lifespanVariance = 0.2f;
    e.speed = 140, e.speedVariance = 60, e.gravityY = 90, e.radialAccel = -120;
    e.startSize = 38, e.startSizeVariance = 12, e.finishSize = 70, e.finishSizeVariance = 10;
    e.start = rgba(1, 0.78f, 0.25f, 1, 0.05f), e.finish = rgba(0.55f, 0.15f, 0.05f, 0);
    e.rotationEnd = 90, e.rotationEndVariance = 90;
    return e;
}

// Normal blending keeps the cloud green over bright ground, where adding light would wash it out.
// The source is 120 points wide but only 36 high, which makes the cloud lie flat, and the last
// puffs can linger until 1.0 + 1.3 = 2.3 s.
Emitter zhongduchangdi() {
    Emitter e;
    e.description = "a green poison cloud spreading low over the ground";
    e.texture = "particle_smoke.png";
    e.blend = Emitter::Normal;
    e.duration = 1.0f, e.maxParticles = 40, e.lifespan = 1.0f, e.lifespanVariance = 0.3f;
    e.speed = 22, e.speedVariance = 10, e.gravityY = 18, e.sourceVarianceX = 60, e.sourceVarianceY = 18;
    e.startSize = 40, e.startSizeVariance = 10, e.finishSize = 72, e.finishSizeVariance = 10;
    e.start = rgba(0.45f, 0.85f, 0.2f, 0.7f, 0.05f), e.finish = rgba(0.35f, 0.55f, 0.1f, 0);
    e.rotationEnd = 60, e.rotationEndVariance = 60;
    return e;
}

// Angle variance 20 around the default 90 limits the bubbles to 70..110 degrees, nearly straight
// up. They climb about 45 * 0.6 = 27 points.
Emitter zhongdu() {
    Emitter e;
    e.description = "small green bubbles rising from a poisoned monster";
    e.texture = "particle_bubble.png";
    e.blend = Emitter::Normal;
    e.duration = 0.3f, e.maxParticles = 10, e.lifespan = 0.6f, e.lifespanVariance = 0.15f;
    e.angleVariance = 20, e.speed = 45, e.speedVariance = 15, e.sourceVarianceX = 20, e.sourceVarianceY = 10;
    e.startSize = 12, e.startSizeVariance = 4, e.finishSize = 7;
    e.start = rgba(0.55f, 1, 0.3f, 0.95f), e.finish = rgba(0.3f, 0.8f, 0.2f, 0);
    return e;
}

// Upward gravity speeds the flames up as they shrink from 30 to 10 points, which draws them out
// into tongues about 70 * 0.5 + 0.5 * 60 * 0.25 = 42 points high.
Emitter ranshao() {
    Emitter e;
    e.description = "licking flames on a burning monster";
    e.texture = "particle_flame.png";
    e.duration = 0.4f, e.maxParticles = 25, e.lifespan = 0.5f, e.lifespanVariance = 0.15f;
    e.angleVariance = 15, e.speed = 70, e.speedVariance = 20, e.gravityY = 60;
    e.sourceVarianceX = 18, e.sourceVarianceY = 6;
    e.startSize = 30, e.startSizeVariance = 8, e.finishSize = 10;
    e.start = rgba(1, 0.82f, 0.25f, 1), e.finish = rgba(1, 0.2f, 0.02f, 0);
    return e;
}

// Normal blending lets the final grey-blue tint show; added light would leave the puff plain
// white. The radial pull slows it from 80 to about 44 while it swells.
Emitter disappear() {
    Emitter e;
    e.description = "a soft white puff where a beaten monster vanishes";
    e.texture = "particle_smoke.png";
    e.blend = Emitter::Normal;
    e.duration = 0.12f, e.maxParticles = 20, e.lifespan = 0.6f, e.lifespanVariance = 0.2f;
    e.speed = 80, e.speedVariance = 30, e.radialAccel = -60;
    e.startSize = 30, e.startSizeVariance = 10, e.finishSize = 60, e.finishSizeVariance = 10;
    e.start = rgba(1, 1, 1, 0.85f), e.finish = rgba(0.8f, 0.82f, 0.92f, 0);
    e.rotationEnd = 120, e.rotationEndVariance = 120;
    return e;
}

// Gravity is strong for so short a life: in 0.5 s a shard drops 0.5 * 420 * 0.25 = 52 points below
// its straight path of 90. Both ends of the rotation vary, so the shards tumble at different
// rates.
Emitter frozen1() {
    Emitter e;
    e.description = "ice shards bursting and falling as a freeze breaks";
    e.texture = "particle_shard.png";
    e.blend = Emitter::Normal;
    e.duration = 0.1f, e.maxParticles = 16, e.lifespan = 0.5f, e.lifespanVariance = 0.15f;
    e.speed = 180, e.speedVariance = 60, e.gravityY = -420;
    e.startSize = 18, e.startSizeVariance = 6, e.finishSize = 9;
    e.start = rgba(0.8f, 0.96f, 1, 1), e.finish = rgba(0.6f, 0.85f, 1, 0);
    e.rotationStartVariance = 180, e.rotationEnd = 360, e.rotationEndVariance = 180;
    return e;
}

// The blend stays additive, unlike frozen1, so the pale mist glows. No rotation is set because the
// disc texture is round and turning it would not show.
Emitter frozen2() {
    Emitter e;
    e.description = "a cold mist with glinting crystals where the ice was";
    e.texture = "particle_circle.png";
    e.duration = 0.15f, e.maxParticles = 20, e.lifespan = 0.6f, e.lifespanVariance = 0.15f;
    e.speed = 50, e.speedVariance = 20, e.sourceVarianceX = 25, e.sourceVarianceY = 20;
    e.startSize = 30, e.startSizeVariance = 8, e.finishSize = 50;
    e.start = rgba(0.8f, 0.95f, 1, 0.6f), e.finish = rgba(0.7f, 0.9f, 1, 0);
    return e;
}

// The source variance of 120 makes a strip 240 points wide, half the design width, and the narrow
// angle sends the stars up by about 60 * 0.8 = 48 points.
Emitter repairdefence() {
    Emitter e;
    e.description = "green-gold sparkles rising along the wall as it is repaired";
    e.texture = "particle_star.png";
    e.duration = 0.8f, e.maxParticles = 30, e.lifespan = 0.8f, e.lifespanVariance = 0.3f;
    e.angleVariance = 10, e.speed = 60, e.speedVariance = 20, e.sourceVarianceX = 120, e.sourceVarianceY = 10;
    e.startSize = 16, e.startSizeVariance = 6, e.finishSize = 0;
    e.start = rgba(0.5f, 1, 0.6f, 1), e.finish = rgba(1, 1, 0.6f, 0);
    e.rotationEnd = 180, e.rotationEndVariance = 90;
    return e;
}

// In Radius mode a particle moves from maxRadius to minRadius, so the larger minRadius is what
// sends the stars outwards, from about 8 to 95 points. Speed and gravity belong to Gravity mode
// and play no part. At 120 degrees a second a star sweeps about 72 degrees in its 0.6 s.
Emitter zhuangji() {
    Emitter e;
    e.description = "a ring of stars spinning outwards as a result star lands";
    e.texture = "particle_star.png";
    e.type = Emitter::Radius;
    e.duration = 0.1f, e.maxParticles = 20, e.lifespan = 0.6f, e.lifespanVariance = 0.1f;
    e.maxRadius = 8, e.maxRadiusVariance = 4, e.minRadius = 95, e.rotatePerSecond = 120,
    e.rotatePerSecondVariance = 30;
    e.startSize = 20, e.startSizeVariance = 5, e.finishSize = 6;
    e.start = rgba(1, 0.9f, 0.3f, 1), e.finish = rgba(1, 0.7f, 0.2f, 0);
    e.rotationEnd = 360;
    return e;
}

// Large, slow, half-transparent discs overlap and add up to the glow; as they shrink from about 50
// to 12 points they turn into the sparkles.
Emitter xingxingbeijin() {
    Emitter e;
    e.description = "a warm glow with a few sparkles behind a result star";
    e.texture = "particle_circle.png";
    e.duration = 0.6f, e.maxParticles = 20, e.lifespan = 0.8f, e.lifespanVariance = 0.2f;
    e.speed = 20, e.speedVariance = 10, e.sourceVarianceX = 20, e.sourceVarianceY = 20;
    e.startSize = 50, e.startSizeVariance = 10, e.finishSize = 12;
    e.start = rgba(1, 0.85f, 0.35f, 0.7f), e.finish = rgba(1, 0.95f, 0.7f, 0);
    return e;
}

// Radius mode again runs outwards, from about 10 to 80 points, while a star sweeps 200 * 0.9 = 180
// degrees. Emission lasts nearly as long as a life, so stars of different ages are spread along
// the spiral instead of forming one ring as in zhuangji.
Emitter levelup() {
    Emitter e;
    e.description = "a golden spiral of stars bursting up as a fruit levels up";
    e.texture = "particle_star.png";
    e.type = Emitter::Radius;
    e.duration = 0.8f, e.maxParticles = 40, e.lifespan = 0.9f, e.lifespanVariance = 0.2f;
    e.angleVariance = 180, e.maxRadius = 10, e.maxRadiusVariance = 5, e.minRadius = 80;
    e.rotatePerSecond = 200, e.rotatePerSecondVariance = 40;
    e.startSize = 22, e.startSizeVariance = 6, e.finishSize = 4;
    e.start = rgba(1, 0.9f, 0.3f, 1), e.finish = rgba(1, 1, 1, 0);
    e.rotationEnd = 360, e.rotationEndVariance = 180;
    return e;
}

// Duration -1 means that emission does not stop by itself, so whoever shows the effect has to end
// it. The slow speed and long life keep the glow near its source.
Emitter finallevel() {
    Emitter e;
    e.description = "an endless golden-pink glow drifting around the final level on the map";
    e.texture = "particle_circle.png";
    e.duration = -1, e.maxParticles = 30, e.lifespan = 1.5f, e.lifespanVariance = 0.5f;
    e.speed = 15, e.speedVariance = 10, e.gravityY = 10, e.sourceVarianceX = 30, e.sourceVarianceY = 30;
    e.startSize = 40, e.startSizeVariance = 10, e.finishSize = 10, e.finishSizeVariance = 5;
    e.start = rgba(1, 0.85f, 0.3f, 0.6f, 0.05f), e.finish = rgba(1, 0.6f, 0.9f, 0);
    return e;
}

// The name serves as both the file stem and the name inside the property list; the function builds
// a fresh Emitter on each call.
struct Effect {
    const char* name;
    Emitter (*make)();
};

// A new effect needs a function above and a row here. Names must differ, because a repeated one
// would overwrite the earlier file.
const Effect kEffects[] = {
    {"appearsankaixingxing", appearsankaixingxing},
    {"appearxingxing", appearxingxing},
    {"appearyuanquan", appearyuanquan},
    {"guaiwufasan", guaiwufasan},
    {"fasanxingxingxunsu", fasanxingxingxunsu},
    {"fasanxunsu", fasanxunsu},
    {"bomb", bomb},
    {"zhongduchangdi", zhongduchangdi},
    {"zhongdu", zhongdu},
    {"ranshao", ranshao},
    {"disappear", disappear},
    {"frozen1", frozen1},
    {"frozen2", frozen2},
    {"repairdefence", repairdefence},
    {"zhuangji", zhuangji},
    {"xingxingbeijin", xingxingbeijin},
    {"levelup", levelup},
    {"finallevel", finallevel},
};

// Writes one property list per row of kEffects and stops at the first failure, leaving the files
// written so far in place.
void generateParticles(const Context& ctx) {
    // Has to be built before the loop: its constructor writes the PNG files and fills the table
    // that embedded() reads below.
    const ParticleTextures textures(ctx);
    for (const Effect& effect : kEffects) {
        const Emitter emitter = effect.make();
        const std::string relative = std::string("lizixiaoguo/") + effect.name + ".plist";
        // Binary mode keeps the line endings the same on each platform.
        std::ofstream out(prepare(ctx, relative), std::ios::binary | std::ios::trunc);
        // The texture name must match a ParticleTextures entry exactly; an unknown one yields an
        // empty string here, not an error.
        out << emitter.plist(effect.name, textures.embedded(emitter.texture));
        // A failed open also sets the stream's fail state, so one test after the insertion covers
        // both.
        if (!out) throw std::runtime_error("cannot write " + relative);
    }
}

} // namespace
} // namespace assetgen

ASSETGEN_MODULE(particles, assetgen::generateParticles);
