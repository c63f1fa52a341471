/*
 * Emits, moves and draws quad particles whose settings come from a designer plist or from setters.
 * Initialisation fills the settings and texture, through ParticleSystemCache when a file is named.
 * Each update then emits what the rate allows, advances the live particles, drops the dead ones
 * and, once emission has stopped and none are left, hands over to finish. Draw turns the survivors
 * into world-space quads with premultiplied colours. Random draws come from one generator shared
 * by all emitters, so the order of draws is part of a replay's result.
 */
#include "engine/nodes/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/nodes/EmbeddedImage.h"
#include "engine/nodes/ParticleSystemCache.h"
#include "engine/nodes/PlistReader.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"

namespace eng {

using nlohmann::json;

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.f;

// Starts from a fixed seed, so a run that never calls seedRandom still repeats the same sequence.
std::mt19937& generator() {
    static std::mt19937 gen(0x5eed);
    return gen;
}

// Keeps the trailing slash so the result can be put straight before a file name: "fx/boom.plist"
// gives "fx/", and "boom.plist" gives an empty string.
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Missing keys fall back to opaque white; the variance callers pass 0, 0 so that an absent
// variance adds no spread. Note that the alpha default comes before the colour default.
Color4F readColor(const json& d, const char* prefix, float defAlpha = 1, float def = 1) {
    std::string p = prefix;
    return {PlistReader::getFloat(d, (p + "Red").c_str(), def),
            PlistReader::getFloat(d, (p + "Green").c_str(), def),
            PlistReader::getFloat(d, (p + "Blue").c_str(), def),
            PlistReader::getFloat(d, (p + "Alpha").c_str(), defAlpha)};
}

float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

// Applies to counts read from a dictionary; setTotalParticles itself has no upper limit.
constexpr int kMaxFileParticles = 10000;

} // namespace

void ParticleSystem::seedRandom(uint32_t seed) { generator().seed(seed); }

// 24 random bits as a float in [0, 1): the same sequence on every platform.
float ParticleSystem::random01() { return float(generator()() >> 8) * (1.0f / 16777216.0f); }

RefPtr<ParticleSystem> ParticleSystem::create(const std::string& plistFile) {
    RefPtr<ParticleSystem> obj(new ParticleSystem());
    return obj->initWithFile(plistFile) ? obj : nullptr;
}

RefPtr<ParticleSystem> ParticleSystem::createWithTotalParticles(int count) {
    RefPtr<ParticleSystem> obj(new ParticleSystem());
    return obj->initWithTotalParticles(count) ? obj : nullptr;
}

bool ParticleSystem::initWithTotalParticles(int count) {
    setTotalParticles(count);
    active_ = true;
    scheduleUpdate();
    return Node::init();
}

// Reserving the whole budget here means emit never reallocates the vector. Shrinking cuts the
// particles at the tail at once. The emission rate is left as it was, so callers who want it to
// follow the new count must set it too.
void ParticleSystem::setTotalParticles(int n) {
    totalParticles_ = std::max(0, n);
    particles_.reserve(size_t(totalParticles_));
    if (int(particles_.size()) > totalParticles_) particles_.resize(size_t(totalParticles_));
}

// The first emitter of a file reads it; later ones copy its settings and texture from
// the cache, so an emitter made on every hit costs no file read, parse or lookup.
bool ParticleSystem::initWithFile(const std::string& plistFile) {
    auto def = ParticleSystemCache::getInstance()->definition(plistFile);
    if (!def) return false;
    plistFile_ = plistFile;
    if (def->read) {
        // Only the settings base is copied below, so the budget, the position and the texture,
        // which live outside it, are restored one by one.
        initWithTotalParticles(def->maxParticles);
        static_cast<ParticleSystemSettings&>(*this) = def->settings;
        setPosition(def->origin);
        texture_ = def->texture;
    } else {
        // plistFile_ is already set at this point because the log lines and the embedded texture's
        // cache key use it. On failure the definition stays unread, so the next emitter tries
        // again.
        if (!readDictionary(def->dict)) return false;
        loadTexture(def->dict, folderOf(plistFile));
        // Slices this emitter down to its settings base. It must happen before the caller can
        // change anything through the setters, or those changes would reach later emitters of the
        // file.
        def->settings = *this;
        def->maxParticles = totalParticles_;
        def->origin = getPosition();
        def->texture = texture_;
        def->read = true;
    }
    if (!texture_) log("particles: %s has no usable texture", plistFile_.c_str());
    return true;
}

// Bypasses the definition cache. A missing texture is only logged and still counts as success,
// since draw falls back to the white texture.
bool ParticleSystem::initWithDictionary(const json& d, const std::string& folder) {
    if (!readDictionary(d)) return false;
    if (!loadTexture(d, folder)) log("particles: %s has no usable texture", plistFile_.c_str());
    return true;
}

bool ParticleSystem::readDictionary(const json& d) {
    using P = PlistReader;
    int maxParticles = P::getInt(d, "maxParticles", 0);
    if (maxParticles <= 0) {
        log("particles: %s has no maxParticles", plistFile_.empty() ? "dictionary" : plistFile_.c_str());
        return false;
    }
    // Capped so a corrupt count cannot reserve gigabytes; designer files use hundreds.
    if (maxParticles > kMaxFileParticles) {
        log("particles: %s asks for %d particles, using %d",
            plistFile_.empty() ? "dictionary" : plistFile_.c_str(), maxParticles, kMaxFileParticles);
        maxParticles = kMaxFileParticles;
    }
    // Must precede the emission rate below, which divides the capped totalParticles_ by the
    // lifespan.
    initWithTotalParticles(maxParticles);
    angle_ = P::getFloat(d, "angle");
    angleVar_ = P::getFloat(d, "angleVariance");
    duration_ = P::getFloat(d, "duration", kDurationInfinity);
    blend_ = {uint32_t(P::getInt(d, "blendFuncSource", int(blend::ONE))),
              uint32_t(P::getInt(d, "blendFuncDestination", int(blend::ONE_MINUS_SRC_ALPHA)))};
    // Colours and textures are premultiplied here, so a source factor of SRC_ALPHA
    // would apply alpha twice: it becomes ONE.
    if (blend_.src == blend::SRC_ALPHA) blend_.src = blend::ONE;
    startColor_ = readColor(d, "startColor");
    startColorVar_ = readColor(d, "startColorVariance", 0, 0);
    endColor_ = readColor(d, "finishColor");
    endColorVar_ = readColor(d, "finishColorVariance", 0, 0);
    startSize_ = P::getFloat(d, "startParticleSize");
    startSizeVar_ = P::getFloat(d, "startParticleSizeVariance");
    endSize_ = P::getFloat(d, "finishParticleSize", kSizeEqualToStart);
    endSizeVar_ = P::getFloat(d, "finishParticleSizeVariance");
    // The designer's emitter position; the game usually places the node afterwards.
    setPosition(P::getFloat(d, "sourcePositionx"), P::getFloat(d, "sourcePositiony"));
    posVar_ = {P::getFloat(d, "sourcePositionVariancex"), P::getFloat(d, "sourcePositionVariancey")};
    startSpin_ = P::getFloat(d, "rotationStart");
    startSpinVar_ = P::getFloat(d, "rotationStartVariance");
    endSpin_ = P::getFloat(d, "rotationEnd");
    endSpinVar_ = P::getFloat(d, "rotationEndVariance");
    mode_ = P::getInt(d, "emitterType", 0) == 1 ? Mode::Radius : Mode::Gravity;
    gravity_ = {P::getFloat(d, "gravityx"), P::getFloat(d, "gravityy")};
    speed_ = P::getFloat(d, "speed");
    speedVar_ = P::getFloat(d, "speedVariance");
    radialAccel_ = P::getFloat(d, "radialAcceleration");
    radialAccelVar_ = P::getFloat(d, "radialAccelVariance");
    tangentialAccel_ = P::getFloat(d, "tangentialAcceleration");
    tangentialAccelVar_ = P::getFloat(d, "tangentialAccelVariance");
    rotationIsDir_ = P::getBool(d, "rotationIsDir");
    startRadius_ = P::getFloat(d, "maxRadius");
    startRadiusVar_ = P::getFloat(d, "maxRadiusVariance");
    endRadius_ = P::getFloat(d, "minRadius");
    endRadiusVar_ = P::getFloat(d, "minRadiusVariance");
    rotatePerSecond_ = P::getFloat(d, "rotatePerSecond");
    rotatePerSecondVar_ = P::getFloat(d, "rotatePerSecondVariance");
    life_ = P::getFloat(d, "particleLifespan");
    lifeVar_ = P::getFloat(d, "particleLifespanVariance");
    // A full budget is spread over one lifespan: 100 particles living 2 seconds give 50 per
    // second. A lifespan of zero or less gives rate 0, which update treats as no emission.
    emissionRate_ = life_ > 0 ? float(totalParticles_) / life_ : 0;
    yFlipped_ = P::getInt(d, "yCoordFlipped", 1) == -1;
    // Some designers also store the position type (0 free, 1 relative, 2 grouped).
    int type = P::getInt(d, "positionType", 0);
    positionType_ = type == 1   ? PositionType::Relative
                    : type == 2 ? PositionType::Grouped
                                : PositionType::Free;
    return true;
}

// The named file wins; the embedded image is used when the file does not exist.
bool ParticleSystem::loadTexture(const json& d, const std::string& folder) {
    std::string name = PlistReader::getString(d, "textureFileName");
    textureFile_ = name;
    FileUtils* fu = FileUtils::getInstance();
    if (!name.empty()) {
        // The plist's own folder is tried before the bare name. A file that exists but yields no
        // texture does not end the search, so the embedded image can still be used.
        for (const std::string& candidate : {folder + name, name}) {
            if (fu->isFileExist(candidate)) {
                texture_ = TextureCache::getInstance()->addImage(candidate);
                if (texture_) return true;
            }
        }
    }
    std::string data = PlistReader::getString(d, "textureImageData");
    if (data.empty()) return false;
    // An unnamed image gets a key derived from its plist, while a named one is shared by every
    // emitter that uses the same name.
    std::string key = name.empty() ? plistFile_ + "#textureImageData" : name;
    if (Texture2D* cached = TextureCache::getInstance()->getTextureForKey(key)) {
        texture_ = cached;
        return true;
    }
    // Once per texture: later emitters find it in the cache.
    if (!name.empty())
        log("particles: %s has no %s; its embedded image is used", plistFile_.c_str(), name.c_str());
    Image img = EmbeddedImage::decode(data, key);
    if (img.empty()) return false;
    texture_ = TextureCache::getInstance()->addImage(std::move(img), key);
    return bool(texture_);
}

// Rolls each setting as base plus variance times a number in [-1, 1). The braced lists evaluate
// left to right, which fixes the order of the draws; reordering them, or adding one, changes every
// later particle for a given seed.
void ParticleSystem::initParticle(Particle& p) {
    p.timeToLive = std::max(0.f, life_ + lifeVar_ * randomMinus1To1());
    p.pos = {posVar_.x * randomMinus1To1(), posVar_.y * randomMinus1To1()};
    Color4F s{clamp01(startColor_.r + startColorVar_.r * randomMinus1To1()),
              clamp01(startColor_.g + startColorVar_.g * randomMinus1To1()),
              clamp01(startColor_.b + startColorVar_.b * randomMinus1To1()),
              clamp01(startColor_.a + startColorVar_.a * randomMinus1To1())};
    Color4F e{clamp01(endColor_.r + endColorVar_.r * randomMinus1To1()),
              clamp01(endColor_.g + endColorVar_.g * randomMinus1To1()),
              clamp01(endColor_.b + endColorVar_.b * randomMinus1To1()),
              clamp01(endColor_.a + endColorVar_.a * randomMinus1To1())};
    // The deltas are per second, so they are divided by the lifetime: alpha from 1 to 0 over 2
    // seconds gives -0.5. A zero lifetime uses 1 to avoid dividing by zero; such a particle is
    // removed in its first advance.
    float life = p.timeToLive > 0 ? p.timeToLive : 1;
    p.color = s;
    p.deltaColor = {(e.r - s.r) / life, (e.g - s.g) / life, (e.b - s.b) / life, (e.a - s.a) / life};
    float startSize = std::max(0.f, startSize_ + startSizeVar_ * randomMinus1To1());
    p.size = startSize;
    if (endSize_ == kSizeEqualToStart) {
        p.deltaSize = 0;
    } else {
        float endSize = std::max(0.f, endSize_ + endSizeVar_ * randomMinus1To1());
        p.deltaSize = (endSize - startSize) / life;
    }
    float startSpin = startSpin_ + startSpinVar_ * randomMinus1To1();
    float endSpin = endSpin_ + endSpinVar_ * randomMinus1To1();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / life;
    // Records where the emitter was at birth, in the space particleNodePosition expects for this
    // position type. Grouped particles need no origin as they move with the node.
    if (positionType_ == PositionType::Free) p.startPos = getNodeToWorldTransform().apply({0, 0});
    else if (positionType_ == PositionType::Relative) p.startPos = position_;
    float a = (angle_ + angleVar_ * randomMinus1To1()) * kDegToRad;
    if (mode_ == Mode::Gravity) {
        float speed = speed_ + speedVar_ * randomMinus1To1();
        p.dir = Vec2(std::cos(a), std::sin(a)) * speed;
        p.radialAccel = radialAccel_ + radialAccelVar_ * randomMinus1To1();
        p.tangentialAccel = tangentialAccel_ + tangentialAccelVar_ * randomMinus1To1();
        // The minus sign cancels the one in draw, so the quad's x axis points along the starting
        // velocity: moving straight up gives -90 here and a turn of +90 degrees there. It is set
        // at birth only and does not follow later changes of direction.
        if (rotationIsDir_) p.rotation = -std::atan2(p.dir.y, p.dir.x) / kDegToRad;
    } else {
        float startRadius = startRadius_ + startRadiusVar_ * randomMinus1To1();
        float endRadius = endRadius_ + endRadiusVar_ * randomMinus1To1();
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) / life;
        p.angle = a;
        // Stored in radians per second, whatever the field's name says, because advance adds it to
        // an angle in radians.
        p.degreesPerSecond = (rotatePerSecond_ + rotatePerSecondVar_ * randomMinus1To1()) * kDegToRad;
    }
}

void ParticleSystem::emit() {
    if (isFull()) return;
    particles_.emplace_back();
    initParticle(particles_.back());
}

// Gravity mode accelerates along the radial (away from the origin) and tangential axes
// plus gravity; radius mode circles the origin with a changing radius.
bool ParticleSystem::advance(Particle& p, float dt) {
    p.timeToLive -= dt;
    if (p.timeToLive <= 0) return false;
    if (mode_ == Mode::Gravity) {
        Vec2 radial;
        // A particle exactly on the origin has no direction, and the check avoids dividing by
        // zero.
        float len = p.pos.length();
        if (len > 0) radial = p.pos / len;
        Vec2 tangential{-radial.y, radial.x};
        Vec2 acc = radial * p.radialAccel + tangential * p.tangentialAccel + gravity_;
        // Velocity changes first and the new velocity moves the particle; swapping the two lines
        // would alter every path.
        p.dir += acc * dt;
        p.pos += p.dir * dt;
    } else {
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        // Overwrites the position completely, so the position variance rolled at birth does not
        // last in this mode. The signs put angle 0 on the left: radius 10 gives (-10, 0).
        p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
    }
    p.color = {p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt,
               p.color.b + p.deltaColor.b * dt, p.color.a + p.deltaColor.a * dt};
    p.size = std::max(0.f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
    return true;
}

// Emission keeps a counter with carry-over: one particle per 1/rate seconds (1e-4 s
// tolerance, like the scheduler), at most up to the particle budget.
void ParticleSystem::update(float dt) {
    if (active_ && emissionRate_ > 0) {
        float rate = 1.0f / emissionRate_;
        // Time spent with a full budget is not saved up, which would otherwise release a burst
        // once room appears. At 50 per second the interval is 0.02, so a step of 0.05 emits two
        // particles and carries 0.01 over.
        if (!isFull()) emitCounter_ += dt;
        while (!isFull() && emitCounter_ >= rate - 1e-4f) {
            emit();
            emitCounter_ -= rate;
        }
        // Runs only while emission is on, so a zero rate also holds the duration still. The check
        // follows the loop, so the last step still emits.
        elapsed_ += dt;
        if (duration_ != kDurationInfinity && elapsed_ >= duration_ - 1e-4f) stopSystem();
    }
    // Includes the particles emitted just above, which therefore age by the full step.
    for (size_t i = 0; i < particles_.size();) {
        if (advance(particles_[i], dt)) {
            ++i;
        } else {
            // Fills the gap with the last particle instead of shifting the rest. The index stays
            // put so that the moved particle is advanced in this step too; drawing order may
            // change.
            particles_[i] = particles_.back();
            particles_.pop_back();
        }
    }
    // Must stay the last statement, since finish may remove this node from its parent and with
    // that drop the last reference to it.
    if (!active_ && particles_.empty()) finish();
}

void ParticleSystem::finish() {
    if (!autoRemove_ || !parent_) return;
    unscheduleUpdate();
    removeFromParent(true);
}

// Ends emission only: live particles play out their remaining time in update.
void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = duration_;
    emitCounter_ = 0;
}

// Drops live particles at once and restarts the duration. The settings and the vector's capacity
// are kept.
void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

// Brings the birth origin back into node space, so a moving emitter leaves its particles behind.
// For Relative, a birth at x 100 with the node now at x 130 shifts the particle by -30.
Vec2 ParticleSystem::particleNodePosition(const Particle& p) const {
    switch (positionType_) {
    case PositionType::Free: return getWorldToNodeTransform().apply(p.startPos) + p.pos;
    case PositionType::Relative: return p.pos + p.startPos - position_;
    case PositionType::Grouped: break;
    }
    return p.pos;
}

void ParticleSystem::draw(RenderContext& ctx) {
    if (particles_.empty()) return;
    TextureId id = texture_ ? texture_->id(ctx.renderer) : kWhiteTexture;
    // Room for exactly one quad per particle is reserved, so the loop below must write four
    // vertices for each and skip none.
    Vertex* v = ctx.renderer.reserveQuads(id, blend_, int(particles_.size()));
    if (!v) return;
    // Texture rows run downwards, so the bottom corners normally take v = 1; a flipped file swaps
    // the two.
    float vTop = yFlipped_ ? 1.f : 0.f, vBottom = yFlipped_ ? 0.f : 1.f;
    float us[4] = {0, 1, 0, 1}, vs[4] = {vBottom, vBottom, vTop, vTop};
    float nodeA = displayedOpacity_ / 255.f;
    AffineTransform toWorld = world_;
    for (const Particle& p : particles_) {
        Vec2 c = particleNodePosition(p);
        float h = p.size / 2;
        // Negated so that positive rotation turns clockwise on screen.
        float r = -p.rotation * kDegToRad, cs = std::cos(r), sn = std::sin(r);
        Vec2 corners[4] = {{-h, -h}, {h, -h}, {-h, h}, {h, h}};
        // Colours are multiplied by alpha to suit premultiplied blending: red 1 at alpha 0.5, with
        // full node opacity and a white tint, writes 128 for both red and alpha.
        float a = clamp01(p.color.a) * nodeA;
        auto to8 = [](float x) { return uint8_t(std::lround(clamp01(x) * 255.f)); };
        uint8_t cr = to8(p.color.r * a * displayedColor_.r / 255.f),
                cg = to8(p.color.g * a * displayedColor_.g / 255.f),
                cb = to8(p.color.b * a * displayedColor_.b / 255.f), ca = to8(a);
        for (int k = 0; k < 4; ++k) {
            Vec2 q{corners[k].x * cs - corners[k].y * sn + c.x, corners[k].x * sn + corners[k].y * cs + c.y};
            Vec2 w = toWorld.apply(q);
            *v++ = {w.x, w.y, cr, cg, cb, ca, us[k], vs[k]};
        }
    }
}

// The texture entry is the name given in the dictionary, even when the embedded image was used
// instead.
void ParticleSystem::dumpFields(json& out) const {
    if (!plistFile_.empty()) out["file"] = plistFile_;
    out["texture"] = textureFile_;
    out["particles"] = getParticleCount();
    out["active"] = active_;
}

} // namespace eng
