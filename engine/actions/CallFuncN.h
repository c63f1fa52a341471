#pragma once
#include <functional>

#include "engine/actions/Action.h"

namespace eng {

/// Runs a function with the target once when stepped.
class CallFuncN : public ActionInstant {
public:
    static RefPtr<CallFuncN> create(std::function<void(Node*)> fn);
    void execute() override;
    RefPtr<Action> clone() const override { return create(fn_); }
    RefPtr<FiniteTimeAction> reverse() const override { return create(fn_); }

protected:
    CallFuncN() = default;
    std::function<void(Node*)> fn_;
};

} // namespace eng
