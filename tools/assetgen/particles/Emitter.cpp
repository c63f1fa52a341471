/*
 * Turns an emitter's settings into the text of a particle plist; writing it to disk is left to the
 * caller. plist() passes the values through a small builder that appends key and value pairs to
 * one string, then wraps that body in the XML header, a comment holding the description, and the
 * closing tags. Keys are emitted in a fixed order, so equal settings and arguments give equal
 * text.
 */
#include "particles/Emitter.h"

#include <algorithm>
#include <cstdio>

namespace assetgen {
namespace {

// Fixed formatting keeps the files byte-identical across runs and machines.
std::string number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", static_cast<double>(v));
    // The decimal point stops the zero stripping from eating into the whole part: 10.0000 becomes
    // "10." and then 10, while 2.5000 becomes 2.5.
    std::string s = text;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    // A tiny negative such as -0.00001 prints as -0.0000 and trims to -0, so it is folded into
    // plain 0.
    return s == "-0" ? "0" : s;
}

class PlistText {
public:
    void real(const char* key, float value) { entry(key, "<real>" + number(value) + "</real>"); }
    void integer(const char* key, int value) {
        entry(key, "<integer>" + std::to_string(value) + "</integer>");
    }
    void string(const char* key, const std::string& value) { entry(key, "<string>" + value + "</string>"); }
    // Expands one colour into eight entries, the four channels and then their variances; the
    // prefix startColor gives startColorRed through startColorVarianceAlpha.
    void color(const char* prefix, const ParticleColor& c) {
        const std::string p = prefix;
        real((p + "Red").c_str(), c.r);
        real((p + "Green").c_str(), c.g);
        real((p + "Blue").c_str(), c.b);
        real((p + "Alpha").c_str(), c.a);
        real((p + "VarianceRed").c_str(), c.vr);
        real((p + "VarianceGreen").c_str(), c.vg);
        real((p + "VarianceBlue").c_str(), c.vb);
        real((p + "VarianceAlpha").c_str(), c.va);
    }
    std::string body;

private:
    void entry(const char* key, const std::string& value) {
        body += "\t<key>" + std::string(key) + "</key>\n\t" + value + "\n";
    }
};

} // namespace

// The rate that emits maxParticles within one lifespan, or within the duration when that is
// shorter. With 200 particles living 2 seconds it is 100 per second, but a 0.5 second duration
// raises it to 400. A negative duration is no usable length, so the lifespan alone counts. The
// 0.01 floor prevents division by zero.
float Emitter::emissionRate() const {
    if (duration < 0) return maxParticles / std::max(lifespan, 0.01f);
    return maxParticles / std::max(std::min(duration, lifespan), 0.01f);
}

std::string Emitter::plist(const std::string& name, const std::string& textureData) const {
    PlistText p;
    p.real("angle", angle);
    p.real("angleVariance", angleVariance);
    // Both factors switch on the same test and belong together: 770 with 1 for Additive, 1 with
    // 771 otherwise.
    p.integer("blendFuncSource", blend == Additive ? 770 : 1);
    p.integer("blendFuncDestination", blend == Additive ? 1 : 771);
    p.string("configName", name);
    p.real("duration", duration);
    // Derived rather than stored, so it follows changes to the particle count, lifespan or
    // duration.
    p.real("emissionRate", emissionRate());
    p.integer("emitterType", type);
    p.color("finishColor", finish);
    p.real("finishParticleSize", finishSize);
    p.real("finishParticleSizeVariance", finishSizeVariance);
    p.real("gravityx", gravityX);
    p.real("gravityy", gravityY);
    p.real("maxParticles", static_cast<float>(maxParticles));
    p.real("maxRadius", maxRadius);
    p.real("maxRadiusVariance", maxRadiusVariance);
    p.real("minRadius", minRadius);
    p.real("minRadiusVariance", 0);
    p.real("particleLifespan", lifespan);
    p.real("particleLifespanVariance", lifespanVariance);
    // both spellings of the acceleration variances are in use; readers take either
    p.real("radialAccelVariance", radialAccelVariance);
    p.real("radialAcceleration", radialAccel);
    p.real("radialAccelerationVariance", radialAccelVariance);
    p.real("rotatePerSecond", rotatePerSecond);
    p.real("rotatePerSecondVariance", rotatePerSecondVariance);
    p.real("rotationEnd", rotationEnd);
    p.real("rotationEndVariance", rotationEndVariance);
    p.real("rotationStart", rotationStart);
    p.real("rotationStartVariance", rotationStartVariance);
    p.real("sourcePositionVariancex", sourceVarianceX);
    p.real("sourcePositionVariancey", sourceVarianceY);
    // The source position is fixed at zero; only its spread comes from the settings.
    p.real("sourcePositionx", 0);
    p.real("sourcePositiony", 0);
    p.real("speed", speed);
    p.real("speedVariance", speedVariance);
    p.color("startColor", start);
    p.real("startParticleSize", startSize);
    p.real("startParticleSizeVariance", startSizeVariance);
    p.real("tangentialAccelVariance", tangentialAccelVariance);
    p.real("tangentialAcceleration", tangentialAccel);
    p.real("tangentialAccelerationVariance", tangentialAccelVariance);
    p.string("textureFileName", texture);
    p.string("textureImageData", textureData);
    p.integer("yCoordFlipped", 1);
    // The description lands inside an XML comment, so it must not contain two hyphens in a row.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<!-- " +
           description +
           " -->\n"
           "<plist version=\"1.0\">\n<dict>\n" +
           p.body + "</dict>\n</plist>\n";
}

} // namespace assetgen
