#pragma once
// The store window: a modal frame with its tabs (fruits, weapon, wall, props: the table
// kTabs in Store.cpp) in a layer multiplexer, a tab strip and a close button. It
// swallows every touch and forwards the ones its tab menu claims.
#include "app/ModalLayer.h"
#include "engine/scene/LayerMultiplex.h"
#include "engine/ui/Menu.h"
#include "store/StoreDefence.h"
#include "store/StoreFruits.h"
#include "store/StoreProps.h"
#include "store/StoreWeapon.h"

class Store : public ModalLayer {
public:
    /// Null when the frame or any of its tabs cannot be built.
    static eng::RefPtr<Store> create();
    /// The most recently built frame (cleared when it is destroyed).
    static Store* sharedStatic();

    void changeLayer(eng::Ref* sender);
    void menuClose(eng::Ref* sender);

    void onEnterTransitionDidFinish() override;
    void onExit() override;
    const char* typeName() const override { return "Store"; }

    int getCurrentTab() const { return currentTab_; }
    eng::Menu* getTabMenu() const { return tabMenu_.get(); }
    eng::LayerMultiplex* getTabSwitcher() const { return switcher_.get(); }

    static constexpr int kCaptionTagBase = 20;
    static constexpr int kCloseTag = 10;
    static constexpr int kTouchPriority = -131;
    static constexpr int kTabMenuPriority = -136;

    ~Store() override;

private:
    Store() = default;
    ENG_ALLOW_CREATE
    bool initStore();
    bool buildTabs();
    void buildTabMenu();
    void buildCaptions();
    void setTabImage(int tag, bool selected);
    void fruitTabEntered();
    void removeVeil() override;

    eng::Size winSize_;
    eng::RefPtr<eng::LayerMultiplex> switcher_;
    int currentTab_ = 0;
    eng::RefPtr<eng::Menu> tabMenu_;
};
