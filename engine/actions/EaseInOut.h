#pragma once
#include "engine/actions/ActionEase.h"

namespace eng {

/// Slow at both ends (rate > 1) or fast at both ends (rate < 1).
class EaseInOut : public ActionEase {
public:
    static RefPtr<EaseInOut> create(RefPtr<ActionInterval> action, float rate);
    float ease(float t) const override;
    RefPtr<Action> clone() const override { return create(innerClone(), param_); }

protected:
    EaseInOut() = default;
    template <class T> friend RefPtr<T> makeEase(RefPtr<ActionInterval>, float);
    void setParam(float v) { param_ = v; }
    bool initWithActionForEase(RefPtr<ActionInterval> inner) { return initWithAction(std::move(inner)); }
    float param_ = 1;
};

} // namespace eng
