#pragma once
// Action base classes. Timing rule under the fixed step: the step that starts an action
// (runAction) does not advance it; each later step adds dt. An interval action of
// duration d finishes on the first step where its elapsed time reaches d (1e-4 s
// tolerance), and a sequence hands the leftover time to its next action in the same step.
#include "engine/base/Ref.h"

namespace eng {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    /// Called once when the action starts on `target`.
    virtual void startWithTarget(Node* target) {
        target_ = target;
        original_ = target;
    }
    /// Advances by dt seconds.
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;
    /// Called when the action is removed before or after finishing.
    virtual void stop() { target_ = nullptr; }
    /// A fresh copy, not started.
    virtual RefPtr<Action> clone() const = 0;
    /// Asks the CPU to fetch inner actions `depth` levels down (the action manager calls
    /// it for actions it will step shortly). Composite actions override it.
    virtual void prefetch(int /*depth*/) const {}

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return original_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;
    Node* original_ = nullptr;
    int tag_ = kInvalidTag;
};

/// An action with a duration (0 for instant ones).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }
    /// The reverse action where one exists, else null.
    virtual RefPtr<FiniteTimeAction> reverse() const { return nullptr; }
    RefPtr<Action> clone() const override = 0;

protected:
    float duration_ = 0;
};

/// clone() typed as a finite-time action.
inline RefPtr<FiniteTimeAction> cloneFinite(const FiniteTimeAction& a) {
    RefPtr<Action> copy = a.clone();
    return RefPtr<FiniteTimeAction>(static_cast<FiniteTimeAction*>(copy.get()));
}

/// Interpolated over its duration: subclasses implement update(t) for t in [0, 1].
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    /// t in [0, 1]; called with exactly 1 on the finishing step.
    virtual void update(float t) = 0;
    float getElapsed() const { return elapsed_; }
    /// Time past the end consumed by the finishing step (given to a sequence's next);
    /// within the tolerance of zero or positive.
    virtual float getOvershoot() const;
    /// Finishing tolerance: elapsed >= duration - kTolerance counts as finished.
    static constexpr float kTolerance = 1e-4f;

protected:
    bool initWithDuration(float d);
    /// Progress for the current elapsed time: 1 once finished.
    float progress() const;
    float elapsed_ = 0;
    bool firstTick_ = true; ///< not stepped since the start
};

/// Happens at once when stepped (call-backs, show, hide, remove-self).
class ActionInstant : public FiniteTimeAction {
public:
    void step(float dt) override;
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override {
        FiniteTimeAction::startWithTarget(target);
        done_ = false;
    }
    virtual void execute() = 0;

protected:
    bool done_ = false;
};

} // namespace eng
