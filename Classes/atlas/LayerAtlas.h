#pragma once
// The atlas panel: the fruit and monster pages, their two tabs and the close button.
// Modal: it claims every touch, passes them to its menu, and closes with the back key.
#include "engine/scene/LayerColor.h"
#include "engine/scene/LayerMultiplex.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Menu.h"

class LayerAtlas : public eng::LayerColor {
public:
    static constexpr int kTouchPriority = -131, kMenuPriority = -134;
    static constexpr int kFruitLabelTag = 20, kMonsterLabelTag = 21;

    static eng::RefPtr<LayerAtlas> create();
    /// A scene holding one atlas at the window centre.
    static eng::RefPtr<eng::Scene> scene();
    /// The most recently initialised atlas still alive, or null.
    static LayerAtlas* getinstance();
    ~LayerAtlas() override;

    bool init() override;
    /// Tab button handler: shows page (sender's tag).
    void changeLayer(eng::Ref* sender);
    void closeCallback(eng::Ref* sender);
    /// Shrinks to 0.2 in 0.15 s, then removes itself.
    void playExitAnimation();
    /// Removes the panel and, on the level map, the map's veil.
    void myremovefromparent();

    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;
    void onTouchCancelled(eng::Touch* touch) override;
    void keyBackClicked() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    eng::Size winSize;
    eng::LayerMultiplex* pages = nullptr;
    int currentTab = 0;
    eng::Menu* tabMenu = nullptr;
    bool menuTouched = false;

    const char* typeName() const override { return "LayerAtlas"; }

protected:
    LayerAtlas() = default;
    ENG_ALLOW_CREATE

private:
    void buildTabs();
    void addTabLabel(const char* text, eng::Vec2 at, float sx, float sy, int tag);
    bool exiting_ = false;
};
