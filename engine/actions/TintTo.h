#pragma once
#include <cstdint>

#include "engine/actions/Action.h"
#include "engine/base/Color.h"

namespace eng {

/// Changes the target's colour to (r, g, b) from its colour at the start.
class TintTo : public ActionInterval {
public:
    static RefPtr<TintTo> create(float duration, uint8_t r, uint8_t g, uint8_t b);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override { return create(duration_, to_.r, to_.g, to_.b); }

protected:
    TintTo() = default;
    Color3B from_, to_;
};

} // namespace eng
