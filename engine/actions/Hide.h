/*
 * Declares an instant action without settings, so a clone is simply a new instance.
 */
#pragma once
#include "engine/actions/Action.h"

namespace eng {

/// Makes the target invisible.
class Hide : public ActionInstant {
public:
    static RefPtr<Hide> create();
    void execute() override;
    RefPtr<Action> clone() const override { return create(); }
    // Defined in the source file, which includes Show.
    RefPtr<FiniteTimeAction> reverse() const override;

protected:
    Hide() = default;
};

} // namespace eng
