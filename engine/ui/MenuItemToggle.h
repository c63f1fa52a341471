#pragma once
// A menu item that cycles through sub-items (two states: on and off). Activation
// switches to the next sub-item first, then runs the callback, which can read
// getSelectedIndex().
#include <type_traits>
#include <vector>

#include "engine/ui/MenuItem.h"

namespace eng {

class MenuItemToggle : public MenuItem {
public:
    static RefPtr<MenuItemToggle> create(Callback callback, const std::vector<RefPtr<MenuItem>>& items);
    template <class... I>
    requires(sizeof...(I) > 0 && (std::is_convertible_v<I, RefPtr<MenuItem>> &&
                                  ...)) static RefPtr<MenuItemToggle> create(Callback callback,
                                                                             I&&... items) {
        return create(std::move(callback),
                      std::vector<RefPtr<MenuItem>>{RefPtr<MenuItem>(std::forward<I>(items))...});
    }

    void addSubItem(RefPtr<MenuItem> item);
    const std::vector<RefPtr<MenuItem>>& getSubItems() const { return subItems_; }
    /// Shows sub-item `index` (ignored when out of range); runs no callback.
    void setSelectedIndex(unsigned index);
    unsigned getSelectedIndex() const { return selectedIndex_; }
    MenuItem* getSelectedItem() const;

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    const char* typeName() const override { return "MenuItemToggle"; }
    void dumpFields(nlohmann::json& out) const override;

protected:
    MenuItemToggle() = default;
    ENG_ALLOW_CREATE

    std::vector<RefPtr<MenuItem>> subItems_;
    unsigned selectedIndex_ = 0;
    bool hasShown_ = false;
};

} // namespace eng
