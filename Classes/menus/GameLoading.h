#pragma once
// The transition scene between the big screens: the logo at the first start, otherwise a
// loading picture with a tip; then the scene named by whichScene.
#include <functional>

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

class GameLoading : public eng::Layer {
public:
    using SceneFactory = std::function<eng::RefPtr<eng::Scene>()>;

    static eng::RefPtr<eng::Scene> scene();
    static eng::RefPtr<GameLoading> create();
    bool init() override;
    void onEnterTransitionDidFinish() override;

    /// Replaces the running scene with the main menu.
    void gotoMainAtFirtIn();
    /// The factory of the screen for a scene id (1 main menu, 2 battle, 3 level map),
    /// installed at start-up.
    static void setRoute(int sceneId, SceneFactory factory);

    const char* typeName() const override { return "GameLoading"; }

private:
    void myUpdate(float dt);
    void showLogo();
    void showTip();
    static void replaceWith(int sceneId);

    eng::Size winSize_;
};
