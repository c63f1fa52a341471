#pragma once
// The director runs one scene at a time and advances the world in fixed steps. Hosts
// call step() once per 1/60 s of game time and drawFrame() when they present.
//
// step() order: (1) a pending scene replacement takes effect (the old scene gets onExit
// and cleanup, the new one onEnter and onEnterTransitionDidFinish); (2) unless paused,
// the scheduler runs (per-step updates, then interval timers) and then the actions.
// Touches and the back key are delivered whenever the host pushes them, paused or not.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

class Scene;
class Node;
class Scheduler;
class ActionManager;
class TouchDispatcher;
class KeypadDispatcher;
class Renderer;
class NotificationCenter;

enum class ResolutionPolicy { ShowAll };

class Director {
public:
    static Director* getInstance();
    /// Drops the running scene and the state of the director's own services (scheduler,
    /// actions, touch and key dispatch, notifications). Tests call it between cases;
    /// caches (textures, frames, fonts) have their own purge calls.
    static void reset();

    void runWithScene(RefPtr<Scene> scene);
    /// Takes effect at the start of the next step.
    void replaceScene(RefPtr<Scene> scene);
    Scene* getRunningScene() const;

    /// Stops the scheduler and actions; touches, the back key and drawing go on.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    /// Ends the program: the running scene exits; hosts see isEnded() and quit.
    void end();
    bool isEnded() const { return ended_; }

    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    /// Background / foreground: a stopped director is not stepped by the host.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    /// One fixed step of getAnimationInterval() seconds.
    void step();
    /// Draws the running scene (and the notification node on top) with the renderer.
    void drawFrame();
    unsigned long getTotalSteps() const { return totalSteps_; }
    /// Game time advanced so far (steps × interval), seconds.
    double getTotalTime() const { return totalTime_; }

    // --- screen -----------------------------------------------------------------
    /// The window (frame) size in pixels.
    void setFrameSize(float width, float height);
    Size getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    /// The design size in points (what the game calls the window size).
    Size getWinSize() const { return designSize_; }
    Size getVisibleSize() const { return designSize_; }
    Vec2 getVisibleOrigin() const { return {}; }
    void setContentScaleFactor(float f) { contentScale_ = f; }
    float getContentScaleFactor() const { return contentScale_; }
    /// Window pixels (origin top-left, y down) to world points (origin bottom-left).
    Vec2 convertToGL(Vec2 windowPixel) const;
    /// Where the design area lands in the window, in pixels, origin bottom-left.
    Rect getViewportRect() const;

    // --- services -----------------------------------------------------------------
    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    TouchDispatcher* getTouchDispatcher() const { return touchDispatcher_.get(); }
    KeypadDispatcher* getKeypadDispatcher() const { return keypadDispatcher_.get(); }
    NotificationCenter* getNotificationCenter() const { return notifications_.get(); }
    /// Not owned. Null means nothing is drawn (the --no-render runs and most tests).
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }
    /// What each frame is cleared to before the scene draws (black by default).
    void setClearColor(Color3B color) { clearColor_ = color; }
    /// Drawn above the running scene, never receives scene lifecycle from scenes
    /// (hosts put overlays here, such as the purchase simulator).
    void setNotificationNode(RefPtr<Node> node);
    Node* getNotificationNode() const;

private:
    Director();
    ~Director();
    void applyPendingScene();

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<TouchDispatcher> touchDispatcher_;
    std::unique_ptr<KeypadDispatcher> keypadDispatcher_;
    std::unique_ptr<NotificationCenter> notifications_;
    Renderer* renderer_ = nullptr;

    RefPtr<Scene> running_;
    RefPtr<Scene> next_;
    RefPtr<Node> notificationNode_;
    bool paused_ = false, ended_ = false, animating_ = true;
    double interval_ = 1.0 / 60.0;
    unsigned long totalSteps_ = 0;
    double totalTime_ = 0;
    Size frameSize_{480, 720};
    Size designSize_{480, 720};
    float contentScale_ = 1;
    Color3B clearColor_{0, 0, 0};
};

} // namespace eng
