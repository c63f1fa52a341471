/*
 * Keeps a list of sub-items and attaches one at a time as a tagged child; switching detaches the
 * old child without cleanup, attaches the new one and adopts its size. Activation advances the
 * index with wrap-around before it reaches the base class. Pressed state is passed to the shown
 * sub-item, while enabling is passed to the whole list.
 */
#include "engine/ui/MenuItemToggle.h"

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"

namespace eng {
namespace {
constexpr int kCurrentItemTag = 0x1A20;
}

RefPtr<MenuItemToggle> MenuItemToggle::create(Callback callback, const std::vector<RefPtr<MenuItem>>& items) {
    RefPtr<MenuItemToggle> t(new MenuItemToggle());
    t->initWithCallback(std::move(callback));
    for (auto& item : items) t->addSubItem(item);
    // Checked after the loop because addSubItem drops nulls, so a list of nothing but nulls fails
    // too.
    if (t->subItems_.empty()) {
        log("MenuItemToggle: no sub-items");
        return nullptr;
    }
    t->setSelectedIndex(0);
    return t;
}

void MenuItemToggle::addSubItem(RefPtr<MenuItem> item) {
    if (item) subItems_.push_back(std::move(item));
}

MenuItem* MenuItemToggle::getSelectedItem() const {
    return selectedIndex_ < subItems_.size() ? subItems_[selectedIndex_].get() : nullptr;
}

// The shown sub-item is a child centred in the toggle, which takes its size.
void MenuItemToggle::setSelectedIndex(unsigned index) {
    if (index >= subItems_.size()) return;
    // A repeat is skipped just while its child is still attached. selectedIndex_ starts at 0, so
    // the first call for index 0 must not count as one.
    if (hasShown_ && index == selectedIndex_ && getChildByTag(kCurrentItemTag)) return;
    removeChildByTag(kCurrentItemTag, false);
    selectedIndex_ = index;
    hasShown_ = true;
    MenuItem* item = subItems_[index].get();
    Size s = item->getContentSize();
    setContentSize(s);
    item->setPosition(s.width / 2, s.height / 2);
    addChild(subItems_[index], 0, kCurrentItemTag);
}

void MenuItemToggle::activate() {
    if (!enabled_) return;
    // With two sub-items the index goes 0, 1, 0. The modulo needs a non-empty list.
    setSelectedIndex((selectedIndex_ + 1) % static_cast<unsigned>(subItems_.size()));
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* item = getSelectedItem()) item->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* item = getSelectedItem()) item->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    for (auto& item : subItems_) item->setEnabled(enabled);
}

void MenuItemToggle::dumpFields(nlohmann::json& out) const {
    MenuItem::dumpFields(out);
    out["selectedIndex"] = selectedIndex_;
}

} // namespace eng
