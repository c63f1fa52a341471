#pragma once
// Plays an Animation on a Sprite. Frame k shows from the time its predecessors' delays
// add up to (1e-4 s tolerance, so 0.1 s frames switch every 6 steps). The first frame
// shows when the action starts. On stop the sprite gets its original frame back when the
// animation asks for it.
#include "engine/actions/Action.h"
#include "engine/nodes/Animation.h"

namespace eng {

class Animate : public ActionInterval {
public:
    /// Null without an animation or with no frames.
    static RefPtr<Animate> create(RefPtr<Animation> animation);

    Animation* getAnimation() const { return animation_.get(); }
    /// Index of the frame shown last (-1 before the start).
    int getCurrentFrameIndex() const { return current_; }

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    RefPtr<Action> clone() const override;
    RefPtr<FiniteTimeAction> reverse() const override;

private:
    Animate() = default;
    ENG_ALLOW_CREATE
    void show(int index);

    RefPtr<Animation> animation_;
    RefPtr<SpriteFrame> original_;
    std::vector<float> starts_; ///< start time of each frame within one loop, seconds
    int current_ = -1;
};

} // namespace eng
