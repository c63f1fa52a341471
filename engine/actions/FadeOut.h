/*
 * Narrows the inherited opacity fade to one fixed end value.
 */
#pragma once
#include "engine/actions/FadeTo.h"

namespace eng {

/// Fades to transparent.
class FadeOut : public FadeTo {
public:
    static RefPtr<FadeOut> create(float duration);
    RefPtr<Action> clone() const override { return create(duration_); }
    // Defined in the source file because the two fades create each other.
    RefPtr<FiniteTimeAction> reverse() const override;

protected:
    FadeOut() = default;
};

} // namespace eng
