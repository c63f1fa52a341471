/*
 * Fixes the end value of the inherited opacity fade, so clone and reverse need only the duration.
 */
#pragma once
#include "engine/actions/FadeTo.h"

namespace eng {

/// Fades to full opacity.
class FadeIn : public FadeTo {
public:
    static RefPtr<FadeIn> create(float duration);
    RefPtr<Action> clone() const override { return create(duration_); }
    RefPtr<FiniteTimeAction> reverse() const override;

protected:
    FadeIn() = default;
};

} // namespace eng
