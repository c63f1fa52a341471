#pragma once
// Base of the eases: runs an inner interval action over the same duration with its
// progress reshaped by ease(t), where ease(0) = 0 and ease(1) = 1.
#include "engine/actions/Action.h"

namespace eng {

class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    virtual float ease(float t) const = 0;
    ActionInterval* getInnerAction() const { return inner_.get(); }

protected:
    bool initWithAction(RefPtr<ActionInterval> inner);
    RefPtr<ActionInterval> innerClone() const;
    RefPtr<ActionInterval> inner_;
};

/// Makes an ease of type T around `inner` with one float parameter, null when inner is.
template <class T> RefPtr<T> makeEase(RefPtr<ActionInterval> inner, float param) {
    if (!inner) return nullptr;
    RefPtr<T> e(new T());
    e->setParam(param);
    if (!e->initWithActionForEase(std::move(inner))) return nullptr;
    return e;
}

} // namespace eng
