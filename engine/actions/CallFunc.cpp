#include "engine/actions/CallFunc.h"

namespace eng {

RefPtr<CallFunc> CallFunc::create(std::function<void()> fn) {
    RefPtr<CallFunc> a(new CallFunc());
    a->fn_ = std::move(fn);
    return a;
}

// Runs a copy: the call may stop this action, and the function stays valid regardless.
void CallFunc::execute() {
    if (!fn_) return;
    auto fn = fn_;
    fn();
}

} // namespace eng
