/*
 * Passes taps and drags to the session as touches, and sets the step from which ready() allows the
 * next one.
 */
#include "tools/autoplay/Finger.h"

#include "hosts/desktop/HostSession.h"

Finger::Finger(host::HostSession& session, PlayerLimits limits, uint64_t seed)
    : session_(&session), limits_(std::move(limits)), random_(seed) {}

void Finger::tap(eng::Vec2 world, bool aimed) {
    if (aimed && limits_.aimError > 0) {
        world.x += float(random_.gaussian() * limits_.aimError);
        world.y += float(random_.gaussian() * limits_.aimError);
    }
    session_->touchBegan(world);
    session_->touchEnded(world);
    ++taps_;
    // The interval runs from the current step. Nothing here asks ready(), so the caller must do so
    // before a tap or press.
    nextTap_ = double(steps_) + limits_.tapInterval();
}

void Finger::press(eng::Vec2 at) {
    session_->touchBegan(at);
    ++taps_;
    nextTap_ = double(steps_) + limits_.tapInterval();
}

void Finger::move(eng::Vec2 to) { session_->touchMoved(to); }

void Finger::release(eng::Vec2 at) { session_->touchEnded(at); }
