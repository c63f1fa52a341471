/*
 * Declares an ease that wraps another interval action and bends its progress by a period, which
 * clones carry along.
 */
#pragma once
#include "engine/actions/ActionEase.h"

namespace eng {

/// Winds up like a spring before moving.
class EaseElasticIn : public ActionEase {
public:
    static RefPtr<EaseElasticIn> create(RefPtr<ActionInterval> action, float period = 0.3f);
    float ease(float t) const override;
    RefPtr<Action> clone() const override { return create(innerClone(), param_); }

protected:
    EaseElasticIn() = default;
    // Gives the shared factory access to the protected constructor and to the two hooks below,
    // which subclasses of ActionEase here declare alike.
    template <class T> friend RefPtr<T> makeEase(RefPtr<ActionInterval>, float);
    void setParam(float v) { param_ = v; }
    bool initWithActionForEase(RefPtr<ActionInterval> inner) { return initWithAction(std::move(inner)); }
    float param_ = 1;
};

} // namespace eng
