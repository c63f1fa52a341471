/*
 * Shifts the colour read at start by signed channel offsets scaled with progress; working from
 * that colour keeps clamping from distorting later updates.
 */
#include "engine/actions/TintBy.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace eng {
namespace {
uint8_t add8(uint8_t base, int16_t delta, float t) {
    // From base 200 with delta 100, t = 0.5 gives 250 and t = 1 gives 300, stored as 255.
    long v = std::lround(float(base) + float(delta) * t);
    return static_cast<uint8_t>(std::clamp(v, 0L, 255L));
}
} // namespace

RefPtr<TintBy> TintBy::create(float duration, int16_t dr, int16_t dg, int16_t db) {
    RefPtr<TintBy> a(new TintBy());
    a->initWithDuration(duration);
    a->dr_ = dr;
    a->dg_ = dg;
    a->db_ = db;
    return a;
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintBy::update(float t) {
    if (target_) target_->setColor({add8(from_.r, dr_, t), add8(from_.g, dg_, t), add8(from_.b, db_, t)});
}

} // namespace eng
