/*
 * Shows one node as a menu item, zooming the item while pressed and recolouring the node when
 * disabled. The zoom actions share one tag, so a new one replaces the running one, and
 * originalScale_ holds the resting scale they return to.
 */
#include "engine/ui/MenuItemLabel.h"

#include "engine/actions/ScaleTo.h"

namespace eng {
namespace {
constexpr int kZoomActionTag = 0x1A10;
}

RefPtr<MenuItemLabel> MenuItemLabel::create(RefPtr<Node> label, Callback callback) {
    RefPtr<MenuItemLabel> item(new MenuItemLabel());
    return item->initWithLabel(std::move(label), std::move(callback)) ? item : nullptr;
}

bool MenuItemLabel::initWithLabel(RefPtr<Node> label, Callback callback) {
    if (!label) return false;
    initWithCallback(std::move(callback));
    setLabel(std::move(label));
    return true;
}

void MenuItemLabel::setLabel(RefPtr<Node> label) {
    if (label_) removeChild(label_.get(), true);
    label_ = std::move(label);
    if (!label_) return;
    label_->setAnchorPoint({0, 0});
    label_->setPosition(0, 0);
    addChild(label_);
    colorBackup_ = label_->getColor();
    setContentSize(label_->getContentSize());
}

void MenuItemLabel::selected() {
    if (!enabled_) return;
    MenuItem::selected();
    // Mid-zoom, getScale() is a passing value: 1.1 on a base of 1 would give a target of 1.32, not
    // 1.2.
    if (getActionByTag(kZoomActionTag)) {
        stopActionByTag(kZoomActionTag);
    } else {
        originalScale_ = getScale();
    }
    runAction(ScaleTo::create(0.1f, originalScale_ * 1.2f))->setTag(kZoomActionTag);
}

void MenuItemLabel::unselected() {
    if (!enabled_) return;
    MenuItem::unselected();
    stopActionByTag(kZoomActionTag);
    runAction(ScaleTo::create(0.1f, originalScale_))->setTag(kZoomActionTag);
}

void MenuItemLabel::activate() {
    if (!enabled_) return;
    // On release the menu calls unselected() first; its shrink is cut short here so the callback
    // starts at the resting scale.
    stopActionByTag(kZoomActionTag);
    setScale(originalScale_);
    MenuItem::activate();
}

void MenuItemLabel::setEnabled(bool enabled) {
    // Disabling twice would otherwise save the grey as colorBackup_.
    if (enabled_ == enabled) return;
    if (label_) {
        if (!enabled) colorBackup_ = label_->getColor();
        label_->setColor(enabled ? colorBackup_ : disabledColor_);
    }
    MenuItem::setEnabled(enabled);
}

} // namespace eng
