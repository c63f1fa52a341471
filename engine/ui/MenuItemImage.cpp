/*
 * Builds the images of a menu item from file names or sprite frames and hands them to the
 * MenuItemSprite base, which holds and switches them. Both create() overloads end in
 * initWithImages(), where file names become sprites; the frame setters replace single images
 * later.
 */
#include "engine/ui/MenuItemImage.h"

#include <nlohmann/json.hpp>

#include "engine/nodes/Sprite.h"

namespace eng {

namespace {
RefPtr<Node> spriteOrNull(const std::string& file) {
    // An empty name gives a null node, which initWithNodes() accepts for the selected and disabled
    // images but refuses for the normal one.
    if (file.empty()) return nullptr;
    return Sprite::create(file);
}
} // namespace

RefPtr<MenuItemImage> MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                            Callback callback) {
    return create(normalImage, selectedImage, {}, std::move(callback));
}

RefPtr<MenuItemImage> MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                            const std::string& disabledImage, Callback callback) {
    RefPtr<MenuItemImage> item(new MenuItemImage());
    if (!item->initWithImages(normalImage, selectedImage, disabledImage, std::move(callback))) return nullptr;
    return item;
}

bool MenuItemImage::initWithImages(const std::string& normalImage, const std::string& selectedImage,
                                   const std::string& disabledImage, Callback callback) {
    normalFile_ = normalImage;
    return initWithNodes(spriteOrNull(normalImage), spriteOrNull(selectedImage), spriteOrNull(disabledImage),
                         std::move(callback));
}

void MenuItemImage::setNormalSpriteFrame(RefPtr<SpriteFrame> frame) {
    // A null frame leaves the current image in place, so this cannot clear it.
    if (frame) setNormalImage(Sprite::createWithSpriteFrame(std::move(frame)));
}

void MenuItemImage::setSelectedSpriteFrame(RefPtr<SpriteFrame> frame) {
    if (frame) setSelectedImage(Sprite::createWithSpriteFrame(std::move(frame)));
}

void MenuItemImage::setDisabledSpriteFrame(RefPtr<SpriteFrame> frame) {
    if (frame) setDisabledImage(Sprite::createWithSpriteFrame(std::move(frame)));
}

void MenuItemImage::dumpFields(nlohmann::json& out) const {
    MenuItemSprite::dumpFields(out);
    if (auto* s = dynamic_cast<Sprite*>(getNormalImage())) {
        // The sprite writes to a scratch object, so of its fields only texture and frame reach the
        // item's dump.
        nlohmann::json inner;
        s->dumpFields(inner);
        if (inner.contains("texture")) out["texture"] = inner["texture"];
        if (inner.contains("frame")) out["frame"] = inner["frame"];
    }
}

} // namespace eng
