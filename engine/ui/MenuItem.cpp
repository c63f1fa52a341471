#include "engine/ui/MenuItem.h"

#include <nlohmann/json.hpp>

namespace eng {

MenuItem::MenuItem() { anchor_ = {0.5f, 0.5f}; }

RefPtr<MenuItem> MenuItem::create(Callback callback) {
    RefPtr<MenuItem> item(new MenuItem());
    return item->initWithCallback(std::move(callback)) ? item : nullptr;
}

bool MenuItem::initWithCallback(Callback callback) {
    callback_ = std::move(callback);
    return true;
}

// The callback often removes the menu (and so this item); a copy and a reference keep
// both alive until it returns.
void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    RefPtr<MenuItem> keep(this);
    Callback fn = callback_;
    fn(this);
}

bool MenuItem::containsWorldPoint(Vec2 world) const {
    Vec2 local = convertToNodeSpace(world);
    return Rect(0, 0, contentSize_.width, contentSize_.height).containsPoint(local);
}

void MenuItem::dumpFields(nlohmann::json& out) const {
    out["enabled"] = enabled_;
    if (selected_) out["selected"] = true;
}

} // namespace eng
