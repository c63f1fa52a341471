#pragma once
#include "engine/actions/ActionEase.h"

namespace eng {

/// Overshoots and settles like a spring: 2^(-10t) sin((t - p/4) 2pi / p) + 1.
class EaseElasticOut : public ActionEase {
public:
    static RefPtr<EaseElasticOut> create(RefPtr<ActionInterval> action, float period = 0.3f);
    float ease(float t) const override;
    RefPtr<Action> clone() const override { return create(innerClone(), param_); }

protected:
    EaseElasticOut() = default;
    template <class T> friend RefPtr<T> makeEase(RefPtr<ActionInterval>, float);
    void setParam(float v) { param_ = v; }
    bool initWithActionForEase(RefPtr<ActionInterval> inner) { return initWithAction(std::move(inner)); }
    float param_ = 1;
};

} // namespace eng
