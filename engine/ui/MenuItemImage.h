#pragma once
// A sprite menu item made from image files (or frames of the sprite-frame cache).
#include <string>

#include "engine/nodes/SpriteFrame.h"
#include "engine/ui/MenuItemSprite.h"

namespace eng {

class MenuItemImage : public MenuItemSprite {
public:
    /// Empty selected or disabled names mean none. Null when the normal image is missing.
    static RefPtr<MenuItemImage> create(const std::string& normalImage, const std::string& selectedImage,
                                        Callback callback = {});
    static RefPtr<MenuItemImage> create(const std::string& normalImage, const std::string& selectedImage,
                                        const std::string& disabledImage, Callback callback);
    bool initWithImages(const std::string& normalImage, const std::string& selectedImage,
                        const std::string& disabledImage, Callback callback);

    void setNormalSpriteFrame(RefPtr<SpriteFrame> frame);
    void setSelectedSpriteFrame(RefPtr<SpriteFrame> frame);
    void setDisabledSpriteFrame(RefPtr<SpriteFrame> frame);

    const char* typeName() const override { return "MenuItemImage"; }
    void dumpFields(nlohmann::json& out) const override;

protected:
    MenuItemImage() = default;
    ENG_ALLOW_CREATE

private:
    std::string normalFile_;
};

} // namespace eng
