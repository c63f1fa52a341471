#pragma once
// A tappable menu entry. Menus hit-test items in the item's own space (its content
// rectangle), select on touch-down and activate on a release inside.
#include <functional>

#include "engine/scene/Node.h"

namespace eng {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static RefPtr<MenuItem> create(Callback callback = {});
    bool init() override { return initWithCallback({}); }
    bool initWithCallback(Callback callback);

    /// Runs the callback when enabled; the item stays alive while it runs.
    virtual void activate();
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    void setCallback(Callback callback) { callback_ = std::move(callback); }
    /// The content rectangle in the parent's space.
    Rect rect() const { return getBoundingBox(); }
    /// Whether a world point lies on the item (its content rectangle in its own space).
    bool containsWorldPoint(Vec2 world) const;

    const char* typeName() const override { return "MenuItem"; }
    void dumpFields(nlohmann::json& out) const override;

protected:
    MenuItem();
    ENG_ALLOW_CREATE

    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

} // namespace eng
