/*
 * Toggles a node's visibility in equal slices of the progress and puts back the visibility it had
 * at the start, both at the end and on stop.
 */
#include "engine/actions/Blink.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace eng {

RefPtr<Blink> Blink::create(float duration, int times) {
    RefPtr<Blink> a(new Blink());
    a->initWithDuration(duration);
    a->times_ = std::max(1, times);
    return a;
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}

void Blink::update(float t) {
    if (!target_) return;
    // The slice arithmetic could leave the node hidden at t = 1, so the end is handled apart.
    if (t >= 1) {
        target_->setVisible(originalVisible_);
        return;
    }
    float slice = 1.0f / float(times_);
    float m = std::fmod(t, slice);
    target_->setVisible(m > slice / 2);
}

void Blink::stop() {
    // Stopping during a hidden half would otherwise leave the node invisible.
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

} // namespace eng
