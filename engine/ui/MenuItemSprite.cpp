/*
 * Keeps up to three child nodes for the normal, selected and disabled looks of a menu item and
 * shows one at a time. The image setters replace a child through swapImage(), and both they and
 * the state changes end in updateImagesVisibility(), which picks the visible one from enabled_ and
 * selected_.
 */
#include "engine/ui/MenuItemSprite.h"

namespace eng {
namespace {
constexpr int kNormalTag = 0x1A01, kSelectedTag = 0x1A02, kDisabledTag = 0x1A03;
} // namespace

RefPtr<MenuItemSprite> MenuItemSprite::create(RefPtr<Node> normal, RefPtr<Node> selected, Callback callback) {
    return create(std::move(normal), std::move(selected), nullptr, std::move(callback));
}

RefPtr<MenuItemSprite> MenuItemSprite::create(RefPtr<Node> normal, RefPtr<Node> selected,
                                              RefPtr<Node> disabled, Callback callback) {
    RefPtr<MenuItemSprite> item(new MenuItemSprite());
    if (!item->initWithNodes(std::move(normal), std::move(selected), std::move(disabled),
                             std::move(callback)))
        return nullptr;
    return item;
}

bool MenuItemSprite::initWithNodes(RefPtr<Node> normal, RefPtr<Node> selected, RefPtr<Node> disabled,
                                   Callback callback) {
    // The normal image is required because it sets the item's size and stands in for a missing
    // selected or disabled image.
    if (!normal) return false;
    initWithCallback(std::move(callback));
    setNormalImage(std::move(normal));
    setSelectedImage(std::move(selected));
    setDisabledImage(std::move(disabled));
    return true;
}

// Images sit at the item's origin with their own anchor at (0, 0), so the item's content
// rectangle and the normal image coincide.
void MenuItemSprite::swapImage(RefPtr<Node>& slot, RefPtr<Node> image, int tag) {
    // Setting the same node again must not remove it with cleanup and add it back.
    if (slot == image) return;
    if (slot) removeChild(slot.get(), true);
    slot = std::move(image);
    if (!slot) return;
    slot->setAnchorPoint({0, 0});
    slot->setPosition(0, 0);
    addChild(slot, 0, tag);
}

void MenuItemSprite::setNormalImage(RefPtr<Node> image) {
    swapImage(normal_, std::move(image), kNormalTag);
    // Only the normal image sets the size, so the touch area stays put when another look is shown.
    if (normal_) setContentSize(normal_->getContentSize());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(RefPtr<Node> image) {
    swapImage(selected_img_, std::move(image), kSelectedTag);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(RefPtr<Node> image) {
    swapImage(disabled_, std::move(image), kDisabledTag);
    updateImagesVisibility();
}

void MenuItemSprite::selected() {
    // The base call comes first because the update reads the flag it sets.
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
    Node* show = normal_.get();
    // Disabled wins over selected: a disabled item with no disabled image shows the normal one,
    // even while selected_ is true.
    if (!enabled_ && disabled_) show = disabled_.get();
    else if (enabled_ && selected_ && selected_img_) show = selected_img_.get();
    for (Node* n : {normal_.get(), selected_img_.get(), disabled_.get()})
        if (n) n->setVisible(n == show);
}

} // namespace eng
