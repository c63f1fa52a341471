/*
 * Takes the target, if there is one, out of its parent, passing on the clean-up choice.
 */
#include "engine/actions/RemoveSelf.h"

#include "engine/scene/Node.h"

namespace eng {

RefPtr<RemoveSelf> RemoveSelf::create(bool cleanup) {
    RefPtr<RemoveSelf> a(new RemoveSelf());
    a->cleanup_ = cleanup;
    return a;
}

void RemoveSelf::execute() {
    if (target_) target_->removeFromParent(cleanup_);
}

} // namespace eng
