#pragma once
// A quad particle emitter configured by the common designer .plist format: gravity
// (emitterType 0) or radius (1) mode, with every key of that format. It emits
// maxParticles / particleLifespan particles per second for `duration` seconds (-1 =
// endless), advancing in the scheduler's per-step update. Randomness comes from the
// emitter's own generator (seedRandom), never from lrand48, so particles do not disturb
// the game's random sequence.
#include <random>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/nodes/ParticleSystemSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace eng {

// The settings live in a base of their own so that a cached file is applied by one copy.
class ParticleSystem : public Node, private ParticleSystemSettings {
public:
    using Mode = ParticleSystemSettings::Mode;
    using PositionType = ParticleSystemSettings::PositionType;
    static constexpr float kDurationInfinity = -1;
    static constexpr float kSizeEqualToStart = -1;

    struct Particle {
        Vec2 pos;      ///< offset from the emission origin (node space)
        Vec2 startPos; ///< emission origin: world (Free), parent space (Relative), unused (Grouped)
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
        // gravity mode
        Vec2 dir;
        float radialAccel = 0, tangentialAccel = 0;
        // radius mode
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    };

    /// From a designer .plist (through FileUtils); null, with a log line, when the file
    /// is missing or malformed.
    static RefPtr<ParticleSystem> create(const std::string& plistFile);
    /// An empty emitter of `count` particles, to be configured by the setters.
    static RefPtr<ParticleSystem> createWithTotalParticles(int count);
    bool initWithFile(const std::string& plistFile);
    /// `folder` prefixes the texture file name. False when the dictionary is unusable.
    bool initWithDictionary(const nlohmann::json& dict, const std::string& folder);
    bool initWithTotalParticles(int count);

    /// Seeds the generator every emitter draws from (tests and replays).
    static void seedRandom(uint32_t seed);

    void update(float dt) override;
    void draw(RenderContext& ctx) override;
    const char* typeName() const override { return "ParticleSystem"; }
    void dumpFields(nlohmann::json& out) const override;

    void stopSystem();
    void resetSystem();
    bool isActive() const { return active_; }
    bool isFull() const { return int(particles_.size()) >= totalParticles_; }
    int getParticleCount() const { return int(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    /// A particle's centre in node space for the current position type.
    Vec2 particleNodePosition(const Particle& p) const;

    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    void setPositionType(PositionType t) { positionType_ = t; }
    PositionType getPositionType() const { return positionType_; }
    void setTexture(RefPtr<Texture2D> texture) { texture_ = std::move(texture); }
    Texture2D* getTexture() const { return texture_.get(); }
    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    BlendFunc getBlendFunc() const { return blend_; }

    Mode getEmitterMode() const { return mode_; }
    void setEmitterMode(Mode m) { mode_ = m; }
    int getTotalParticles() const { return totalParticles_; }
    void setTotalParticles(int n);
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }
    float getEmissionRate() const { return emissionRate_; }
    void setEmissionRate(float r) { emissionRate_ = r; }
    float getLife() const { return life_; }
    void setLife(float l) { life_ = l; }
    void setLifeVar(float v) { lifeVar_ = v; }
    void setAngle(float a) { angle_ = a; }
    void setAngleVar(float v) { angleVar_ = v; }
    void setSpeed(float s) { speed_ = s; }
    void setSpeedVar(float v) { speedVar_ = v; }
    void setGravity(Vec2 g) { gravity_ = g; }
    Vec2 getGravity() const { return gravity_; }
    void setRadialAccel(float a) { radialAccel_ = a; }
    void setTangentialAccel(float a) { tangentialAccel_ = a; }
    void setPosVar(Vec2 v) { posVar_ = v; }
    void setStartSize(float s) { startSize_ = s; }
    void setStartSizeVar(float v) { startSizeVar_ = v; }
    void setEndSize(float s) { endSize_ = s; }
    void setEndSizeVar(float v) { endSizeVar_ = v; }
    void setStartColor(Color4F c) { startColor_ = c; }
    void setStartColorVar(Color4F c) { startColorVar_ = c; }
    void setEndColor(Color4F c) { endColor_ = c; }
    void setEndColorVar(Color4F c) { endColorVar_ = c; }
    Color4F getStartColor() const { return startColor_; }
    Color4F getEndColor() const { return endColor_; }
    void setStartSpin(float s) { startSpin_ = s; }
    void setStartSpinVar(float v) { startSpinVar_ = v; }
    void setEndSpin(float s) { endSpin_ = s; }
    void setEndSpinVar(float v) { endSpinVar_ = v; }
    void setStartRadius(float r) { startRadius_ = r; }
    void setStartRadiusVar(float v) { startRadiusVar_ = v; }
    void setEndRadius(float r) { endRadius_ = r; }
    void setEndRadiusVar(float v) { endRadiusVar_ = v; }
    void setRotatePerSecond(float d) { rotatePerSecond_ = d; }
    void setRotatePerSecondVar(float v) { rotatePerSecondVar_ = v; }
    float getStartSize() const { return startSize_; }
    float getEndSize() const { return endSize_; }
    float getSpeed() const { return speed_; }
    float getAngle() const { return angle_; }
    float getStartRadius() const { return startRadius_; }
    float getEndRadius() const { return endRadius_; }
    float getRotatePerSecond() const { return rotatePerSecond_; }
    float getRadialAccel() const { return radialAccel_; }
    float getTangentialAccel() const { return tangentialAccel_; }
    Vec2 getPosVar() const { return posVar_; }
    bool isYCoordFlipped() const { return yFlipped_; }
    const std::string& getTextureFileName() const { return textureFile_; }

protected:
    ParticleSystem() = default;
    ENG_ALLOW_CREATE

private:
    static float random01();
    static float randomMinus1To1() { return random01() * 2 - 1; }
    void emit();
    void initParticle(Particle& p);
    bool advance(Particle& p, float dt);
    /// Every setting of the dictionary but the texture; false without maxParticles.
    bool readDictionary(const nlohmann::json& dict);
    bool loadTexture(const nlohmann::json& dict, const std::string& folder);
    void finish();

    std::vector<Particle> particles_;
    int totalParticles_ = 0;
    bool active_ = true, autoRemove_ = false;
    float elapsed_ = 0, emitCounter_ = 0;
    RefPtr<Texture2D> texture_;
    std::string plistFile_;
};

using ParticleSystemQuad = ParticleSystem;

} // namespace eng
