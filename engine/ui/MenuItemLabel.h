#pragma once
// A menu item showing a label (any node; usually a bitmap-font label). Pressing zooms
// it to 1.2 times its scale; disabling greys it.
#include "engine/base/Color.h"
#include "engine/ui/MenuItem.h"

namespace eng {

class MenuItemLabel : public MenuItem {
public:
    static RefPtr<MenuItemLabel> create(RefPtr<Node> label, Callback callback = {});
    bool initWithLabel(RefPtr<Node> label, Callback callback);

    void setLabel(RefPtr<Node> label);
    Node* getLabel() const { return label_.get(); }
    void setDisabledColor(Color3B c) { disabledColor_ = c; }

    void selected() override;
    void unselected() override;
    void activate() override;
    void setEnabled(bool enabled) override;
    const char* typeName() const override { return "MenuItemLabel"; }

protected:
    MenuItemLabel() = default;
    ENG_ALLOW_CREATE

    RefPtr<Node> label_;
    float originalScale_ = 1;
    Color3B colorBackup_ = Color3B::white();
    Color3B disabledColor_{126, 126, 126};
};

} // namespace eng
