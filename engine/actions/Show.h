/*
 * Declares an instant action without parameters, so a clone is simply a newly created one.
 */
#pragma once
#include "engine/actions/Action.h"

namespace eng {

/// Makes the target visible.
class Show : public ActionInstant {
public:
    static RefPtr<Show> create();
    void execute() override;
    RefPtr<Action> clone() const override { return create(); }
    RefPtr<FiniteTimeAction> reverse() const override;

protected:
    Show() = default;
};

} // namespace eng
