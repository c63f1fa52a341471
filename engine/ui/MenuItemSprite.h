#pragma once
// A menu item drawn by up to three nodes: normal, selected and disabled. Only one shows
// at a time: disabled when disabled (or normal when there is none), selected while
// pressed (or normal when there is none), else normal. The item takes the normal
// node's content size.
#include "engine/ui/MenuItem.h"

namespace eng {

class MenuItemSprite : public MenuItem {
public:
    static RefPtr<MenuItemSprite> create(RefPtr<Node> normal, RefPtr<Node> selected, Callback callback = {});
    static RefPtr<MenuItemSprite> create(RefPtr<Node> normal, RefPtr<Node> selected, RefPtr<Node> disabled,
                                         Callback callback);
    bool initWithNodes(RefPtr<Node> normal, RefPtr<Node> selected, RefPtr<Node> disabled, Callback callback);

    void setNormalImage(RefPtr<Node> image);
    void setSelectedImage(RefPtr<Node> image);
    void setDisabledImage(RefPtr<Node> image);
    Node* getNormalImage() const { return normal_.get(); }
    Node* getSelectedImage() const { return selected_img_.get(); }
    Node* getDisabledImage() const { return disabled_.get(); }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    const char* typeName() const override { return "MenuItemSprite"; }

protected:
    MenuItemSprite() = default;
    ENG_ALLOW_CREATE
    void swapImage(RefPtr<Node>& slot, RefPtr<Node> image, int tag);
    void updateImagesVisibility();

    RefPtr<Node> normal_, selected_img_, disabled_;
};

} // namespace eng
