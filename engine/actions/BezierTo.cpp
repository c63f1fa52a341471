/*
 * Follows a Bézier curve given in absolute points by converting them to offsets from the start
 * position, which the inherited update then plays.
 */
#include "engine/actions/BezierTo.h"

#include "engine/scene/Node.h"

namespace eng {

RefPtr<BezierTo> BezierTo::create(float duration, const BezierConfig& config) {
    RefPtr<BezierTo> a(new BezierTo());
    a->initWithDuration(duration);
    a->config_ = config;
    return a;
}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    // Replaces the plain copy made by the base start, which must run first to set start_; config_
    // stays absolute for clones and restarts.
    relative_ = {config_.controlPoint1 - start_, config_.controlPoint2 - start_,
                 config_.endPosition - start_};
}

} // namespace eng
