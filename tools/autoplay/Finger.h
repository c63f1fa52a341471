#pragma once
// The player's finger: every tap of the campaign, in battle and on the menus, goes
// through it, so the tap rate holds for all of them together. It counts game steps and
// taps and owns the random source of the player's limits.
#include <cstdint>

#include "engine/base/Geometry.h"
#include "tools/autoplay/BotRandom.h"
#include "tools/autoplay/PlayerLimits.h"

namespace host {
class HostSession;
}

class Finger {
public:
    Finger(host::HostSession& session, PlayerLimits limits, uint64_t seed);

    /// One game step has passed.
    void tick() { ++steps_; }
    /// The tap rate allows a tap now.
    bool ready() const { return double(steps_) >= nextTap_; }
    /// Touches down and up at a world point, the finger's error added when `aimed`.
    void tap(eng::Vec2 world, bool aimed);
    /// A drag: press (counted as a tap), moves, release.
    void press(eng::Vec2 at);
    void move(eng::Vec2 to);
    void release(eng::Vec2 at);

    long taps() const { return taps_; }
    long steps() const { return steps_; }
    const PlayerLimits& limits() const { return limits_; }
    BotRandom& random() { return random_; }
    /// The session the finger touches (swapped when the app is launched again).
    void setSession(host::HostSession& session) { session_ = &session; }

private:
    host::HostSession* session_;
    PlayerLimits limits_;
    BotRandom random_;
    long steps_ = 0;
    long taps_ = 0;
    double nextTap_ = 0;
};
