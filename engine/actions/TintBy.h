#pragma once
#include <cstdint>

#include "engine/actions/Action.h"
#include "engine/base/Color.h"

namespace eng {

/// Adds (dr, dg, db) to the target's colour over the duration (clamped to 0-255).
class TintBy : public ActionInterval {
public:
    static RefPtr<TintBy> create(float duration, int16_t dr, int16_t dg, int16_t db);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override { return create(duration_, dr_, dg_, db_); }
    RefPtr<FiniteTimeAction> reverse() const override {
        return create(duration_, int16_t(-dr_), int16_t(-dg_), int16_t(-db_));
    }

protected:
    TintBy() = default;
    int16_t dr_ = 0, dg_ = 0, db_ = 0;
    Color3B from_;
};

} // namespace eng
