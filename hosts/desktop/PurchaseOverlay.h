#pragma once
// The desktop purchase simulator's prompt, drawn over the game as the director's
// notification node: a veil, a panel naming the item and what it grants, Buy and
// Cancel. It takes every touch while shown (the game below gets none).
#include <functional>
#include <string>

#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"

namespace host {

class PurchaseOverlay : public eng::Layer {
public:
    /// `answer(true)` for Buy, `answer(false)` for Cancel (or the back key).
    static eng::RefPtr<PurchaseOverlay> create(const std::string& title, const std::string& detail,
                                               std::function<void(bool)> answer);
    bool init(const std::string& title, const std::string& detail, std::function<void(bool)> answer);

    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;
    void keyBackClicked() override;
    const char* typeName() const override { return "PurchaseOverlay"; }

    static constexpr int kBuyTag = 1, kCancelTag = 2;
    /// Centre of a button in world points (design 480 x 720).
    static eng::Vec2 buttonCentre(int tag) { return {tag == kBuyTag ? 150.f : 330.f, 300.f}; }

private:
    PurchaseOverlay() = default;
    ENG_ALLOW_CREATE
    void addButton(int tag, const char* text, eng::Color4B color);
    int buttonAt(eng::Vec2 p) const;
    void finish(bool accept);

    std::function<void(bool)> answer_;
    int pressed_ = 0;
};

} // namespace host
