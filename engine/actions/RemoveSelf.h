#pragma once
#include "engine/actions/Action.h"

namespace eng {

/// Removes the target from its parent (with clean-up by default). The target stays alive
/// until the step ends.
class RemoveSelf : public ActionInstant {
public:
    static RefPtr<RemoveSelf> create(bool cleanup = true);
    void execute() override;
    RefPtr<Action> clone() const override { return create(cleanup_); }

protected:
    RemoveSelf() = default;
    bool cleanup_ = true;
};

} // namespace eng
