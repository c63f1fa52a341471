/*
 * Calls a stored function with the action's target; an empty function is skipped.
 */
#include "engine/actions/CallFuncN.h"

namespace eng {

RefPtr<CallFuncN> CallFuncN::create(std::function<void(Node*)> fn) {
    RefPtr<CallFuncN> a(new CallFuncN());
    a->fn_ = std::move(fn);
    return a;
}

void CallFuncN::execute() {
    if (!fn_) return;
    // The copy stays valid even if the call releases this action.
    auto fn = fn_;
    fn(target_);
}

} // namespace eng
