/*
 * Declares an ease with a fixed curve, slow at both ends, around another interval action.
 */
#pragma once
#include "engine/actions/ActionEase.h"

namespace eng {

/// Half a cosine wave.
class EaseSineInOut : public ActionEase {
public:
    static RefPtr<EaseSineInOut> create(RefPtr<ActionInterval> action);
    float ease(float t) const override;
    RefPtr<Action> clone() const override { return create(innerClone()); }

protected:
    EaseSineInOut() = default;
    template <class T> friend RefPtr<T> makeEase(RefPtr<ActionInterval>, float);
    // The curve has no parameter; the empty hook gives this class the same shape as the other
    // eases for makeEase.
    void setParam(float) {}
    bool initWithActionForEase(RefPtr<ActionInterval> inner) { return initWithAction(std::move(inner)); }
};

} // namespace eng
