#pragma once
// The atlas panel: the fruit and monster pages, their two tabs and the close button.
// Modal: it claims every touch, passes them to its menu, and closes with the back key.
#include "app/ModalLayer.h"
#include "engine/scene/LayerMultiplex.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Menu.h"

class LayerAtlas : public ModalLayer {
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
    void onExit() override;

    eng::Size winSize;
    eng::LayerMultiplex* pages = nullptr;
    int currentTab = 0;
    eng::Menu* tabMenu = nullptr;

    const char* typeName() const override { return "LayerAtlas"; }

protected:
    LayerAtlas() = default;
    ENG_ALLOW_CREATE

private:
    /// On the level map, the map's veil.
    void removeVeil() override;
    void buildTabs();
    void addTabLabel(const char* text, eng::Vec2 at, float sx, float sy, int tag);
};
