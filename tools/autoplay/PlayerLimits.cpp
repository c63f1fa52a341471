/*
 * Looks up a named set of limits in a fixed table and formats a set as one line of text.
 */
#include "tools/autoplay/PlayerLimits.h"

#include <cstdio>

bool PlayerLimits::profile(const std::string& name, PlayerLimits& out) {
    struct Named {
        const char* name;
        float reaction, taps, aim, speed, hp;
    };
    static const Named kProfiles[] = {
        {"perfect", 0, 0, 0, 0, 0},
        {"expert", 250, 4, 10, 0.10f, 0.30f},
        {"average", 300, 3, 15, 0.15f, 0.30f},
        {"novice", 400, 2, 20, 0.20f, 0.30f},
    };
    for (const Named& p : kProfiles) {
        if (name != p.name) continue;
        // Replaces every field, so overrides must be applied afterwards; an unknown name leaves
        // `out` untouched.
        out = {p.name, p.reaction, p.taps, p.aim, p.speed, p.hp};
        return true;
    }
    return false;
}

std::string PlayerLimits::describe() const {
    char buf[160];
    // The two relative errors are stored as fractions: 0.15 prints as 15 %.
    std::snprintf(buf, sizeof buf, "%s: %.0f ms, %.2g/s, %.0f pt, %.0f %%, %.0f %%", name.c_str(), reactionMs,
                  tapsPerSecond, aimError, speedError * 100, hpError * 100);
    return buf;
}
