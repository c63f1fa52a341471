#pragma once
// The desktop purchase simulator's prompt, drawn over the game as the director's
// notification node in the game's own look: a veil, a framed panel centred on the view
// with the item's name and one line per thing it grants, and Buy and Cancel buttons. It
// takes every touch while shown (the game below gets none).
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"

namespace host {

class PurchaseOverlay : public eng::Layer {
public:
    /// `answer(true)` for Buy, `answer(false)` for Cancel (or the back key). `detail` is
    /// "Name: +a, +b, ...": the name on one line, each grant on a line of its own.
    static eng::RefPtr<PurchaseOverlay> create(const std::string& title, const std::string& detail,
                                               std::function<void(bool)> answer);
    using eng::Layer::init;
    bool init(const std::string& title, const std::string& detail, std::function<void(bool)> answer);

    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;
    void keyBackClicked() override;
    const char* typeName() const override { return "PurchaseOverlay"; }

    static constexpr int kPanelTag = 3, kBuyTag = 1, kCancelTag = 2;
    /// Centre of a button in world points.
    eng::Vec2 buttonCentre(int tag) const;
    /// The item's name, then what it grants, one entry each.
    static std::vector<std::string> detailLines(const std::string& detail);

private:
    PurchaseOverlay() = default;
    ENG_ALLOW_CREATE
    void addPanel(eng::Size size);
    void addButton(int tag, const char* text, const char* image, const char* font);
    int buttonAt(eng::Vec2 p) const;
    void finish(bool accept);

    std::function<void(bool)> answer_;
    eng::Vec2 centre_;
    float buttonsY_ = 0;
    int pressed_ = 0;
};

} // namespace host
