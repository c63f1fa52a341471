/*
 * Hides the target in a single step, if there is one; the reverse is a Show action.
 */
#include "engine/actions/Hide.h"

#include "engine/actions/Show.h"
#include "engine/scene/Node.h"

namespace eng {

RefPtr<Hide> Hide::create() { return RefPtr<Hide>(new Hide()); }

void Hide::execute() {
    if (target_) target_->setVisible(false);
}

RefPtr<FiniteTimeAction> Hide::reverse() const { return Show::create(); }

} // namespace eng
