/*
 * Turns an Animation into a timed action: create lays out the frame start times for one loop,
 * update maps progress to a frame index, and show changes the sprite only when that index changes.
 * The action's duration covers all loops.
 */
#include "engine/nodes/Animate.h"

#include <cmath>

#include "engine/nodes/Sprite.h"

namespace eng {

RefPtr<Animate> Animate::create(RefPtr<Animation> animation) {
    if (!animation || animation->getFrames().empty()) return nullptr;
    RefPtr<Animate> a(new Animate());
    a->animation_ = std::move(animation);
    a->initWithDuration(a->animation_->getDuration() * float(a->animation_->getLoops()));
    // Delays of 1, 2 and 1 units at 0.1 s give starts of 0, 0.1 and 0.3.
    float t = 0;
    for (auto& f : a->animation_->getFrames()) {
        a->starts_.push_back(t);
        t += f.delayUnits * a->animation_->getDelayPerUnit();
    }
    return a;
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    auto* sprite = dynamic_cast<Sprite*>(target);
    original_ = (sprite && animation_->getRestoreOriginalFrame()) ? sprite->getSpriteFrame() : nullptr;
    // Resetting to -1 makes show(0) set the frame even when an earlier run ended on frame 0.
    current_ = -1;
    show(0);
}

void Animate::show(int index) {
    if (index == current_) return;
    current_ = index;
    if (auto* sprite = dynamic_cast<Sprite*>(target_))
        sprite->setSpriteFrame(animation_->getFrames()[size_t(index)].frame);
}

// Works from elapsed seconds rather than t so float rounding of t cannot delay a switch
// by a step.
void Animate::update(float t) {
    const int n = int(starts_.size());
    float loopLen = animation_->getDuration();
    // At the end the time would wrap to frame 0, so the last frame is chosen directly; this also
    // avoids dividing by a zero loop length.
    if (t >= 1 || loopLen <= 0) {
        show(n - 1);
        return;
    }
    float time = t * duration_ + 1e-4f;
    // With a 0.4 s loop, 0.9001 s is two full loops plus 0.1001 s, which selects frame 1 of the
    // starts above.
    float inLoop = time - std::floor(time / loopLen) * loopLen;
    int index = 0;
    while (index + 1 < n && starts_[size_t(index + 1)] <= inLoop) ++index;
    show(index);
}

void Animate::stop() {
    if (original_) {
        if (auto* sprite = dynamic_cast<Sprite*>(target_)) sprite->setSpriteFrame(original_);
    }
    original_ = nullptr;
    ActionInterval::stop();
}

RefPtr<Action> Animate::clone() const { return create(animation_); }

RefPtr<FiniteTimeAction> Animate::reverse() const {
    // Each frame keeps its own delay when the order is reversed, and the shared Animation is left
    // untouched.
    std::vector<Animation::Frame> frames(animation_->getFrames().rbegin(), animation_->getFrames().rend());
    RefPtr<Animation> rev =
        Animation::create(std::move(frames), animation_->getDelayPerUnit(), animation_->getLoops());
    rev->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
    return create(rev);
}

} // namespace eng
