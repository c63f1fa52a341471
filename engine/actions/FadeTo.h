#pragma once
#include <cstdint>

#include "engine/actions/Action.h"

namespace eng {

/// Changes the target's opacity to `opacity` from its value at the start.
class FadeTo : public ActionInterval {
public:
    static RefPtr<FadeTo> create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RefPtr<Action> clone() const override { return create(duration_, to_); }

protected:
    FadeTo() = default;
    uint8_t from_ = 255, to_ = 255;
};

} // namespace eng
