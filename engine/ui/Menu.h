#pragma once
// A layer of menu items that is a targeted touch handler (priority -128 unless set,
// swallowing). Touch-down claims the touch only on a visible, enabled item under it and
// selects that item; moving selects whichever item is under the finger; release
// activates the item under the finger. A cancel counts as a release. Owners that route
// touches by hand (modal layers) call onTouchBegan/Moved/Ended directly.
#include <type_traits>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/ui/MenuItem.h"

namespace eng {

constexpr int kMenuHandlerPriority = -128;

class Menu : public Layer {
public:
    /// Centred on the design area, with the items' positions relative to its centre.
    static RefPtr<Menu> create();
    static RefPtr<Menu> create(const std::vector<RefPtr<MenuItem>>& items);
    template <class... I>
    requires(sizeof...(I) > 0 &&
             (std::is_convertible_v<I, RefPtr<MenuItem>> && ...)) static RefPtr<Menu> create(I&&... items) {
        return create(std::vector<RefPtr<MenuItem>>{RefPtr<MenuItem>(std::forward<I>(items))...});
    }
    bool init() override { return initWithItems({}); }
    bool initWithItems(const std::vector<RefPtr<MenuItem>>& items);

    /// Same as setTouchPriority.
    void setHandlerPriority(int priority) { setTouchPriority(priority); }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override { onTouchEnded(touch); }
    /// The item being pressed, if any.
    MenuItem* getSelectedItem() const { return selectedItem_.get(); }
    /// The topmost visible, enabled item under a world point.
    MenuItem* itemForTouch(const Touch& touch) const;

    void alignItemsVertically(float padding = 5);
    void alignItemsHorizontally(float padding = 5);

    void onExit() override;
    const char* typeName() const override { return "Menu"; }
    void dumpFields(nlohmann::json& out) const override;

protected:
    Menu();
    ENG_ALLOW_CREATE
    bool visibleUpToRoot() const;
    void select(MenuItem* item);

    bool enabled_ = true;
    bool tracking_ = false;
    RefPtr<MenuItem> selectedItem_;
};

} // namespace eng
