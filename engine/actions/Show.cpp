/*
 * Sets the target visible in a single execute call and names Hide as the reverse.
 */
#include "engine/actions/Show.h"

#include "engine/actions/Hide.h"
#include "engine/scene/Node.h"

namespace eng {

RefPtr<Show> Show::create() { return RefPtr<Show>(new Show()); }

void Show::execute() {
    if (target_) target_->setVisible(true);
}

RefPtr<FiniteTimeAction> Show::reverse() const { return Hide::create(); }

} // namespace eng
