/*
 * Owns the running scene, the overlay node and the per-game services, and moves them forward one
 * fixed step at a time. A scene change is only noted in next_ and carried out at the top of step,
 * so the old scene is not torn down in the middle of an update. Drawing is separate from stepping:
 * drawFrame turns the frame and design sizes into a viewport, then visits the scene and the
 * overlay. Touch conversion uses the same viewport, which keeps input and picture aligned.
 */
#include "engine/scene/Director.h"

#include "engine/platform/HostBridge.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/NotificationCenter.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Shutdown.h"
#include "engine/scheduler/Scheduler.h"

namespace eng {

// Never destroyed: nodes released at exit still reach the services through it.
Director* Director::getInstance() {
    // The comma runs shutdownEngineAtExit once, before the director is built. Constructors of the
    // services must not call getInstance, because this static is still being initialised while
    // they run.
    static Director* instance = (shutdownEngineAtExit(), new Director());
    return instance;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()), actionManager_(std::make_unique<ActionManager>()),
      touchDispatcher_(std::make_unique<TouchDispatcher>()),
      keypadDispatcher_(std::make_unique<KeypadDispatcher>()),
      notifications_(std::make_unique<NotificationCenter>()) {}

Director::~Director() = default;

namespace {
// Accepts null, so callers need not check whether there was a node. A node that is not on stage
// skips onExit but still gets cleanup.
void exitAndCleanup(Node* node) {
    if (!node) return;
    if (node->isRunning()) node->onExit();
    node->cleanup();
}

void enter(Node* node) {
    node->onEnter();
    node->onEnterTransitionDidFinish();
}
} // namespace

// Scenes go first (their exit code may still use the services), then everything the
// services hold; the services are then rebuilt empty.
void Director::reset() {
    Director* d = getInstance();
    // The local references keep both nodes alive through their exit code, and are dropped before
    // the services are emptied.
    RefPtr<Scene> running = std::move(d->running_);
    d->next_.reset();
    RefPtr<Node> overlay = std::move(d->notificationNode_);
    exitAndCleanup(running.get());
    exitAndCleanup(overlay.get());
    running.reset();
    overlay.reset();
    d->actionManager_->removeAllActions();
    d->scheduler_->unscheduleAll();
    d->touchDispatcher_->removeAllDelegates();
    d->keypadDispatcher_->removeAllDelegates();
    d->notifications_->removeAllObservers();
    // Service pointers fetched before a reset dangle from here on, so callers have to ask the
    // director again.
    d->actionManager_ = std::make_unique<ActionManager>();
    d->scheduler_ = std::make_unique<Scheduler>();
    d->touchDispatcher_ = std::make_unique<TouchDispatcher>();
    d->keypadDispatcher_ = std::make_unique<KeypadDispatcher>();
    d->notifications_ = std::make_unique<NotificationCenter>();
    d->renderer_ = nullptr;
    // These values repeat the member initialisers in the header; a change to one needs the same
    // change in the other.
    d->paused_ = d->ended_ = false;
    d->animating_ = true;
    d->interval_ = 1.0 / 60.0;
    d->totalSteps_ = 0;
    d->totalTime_ = 0;
    d->frameSize_ = {480, 720};
    d->designSize_ = {480, 720};
    d->contentScale_ = 1;
    d->clearColor_ = {0, 0, 0};
}

void Director::runWithScene(RefPtr<Scene> scene) {
    if (!scene) {
        log("Director::runWithScene: null scene ignored");
        return;
    }
    if (running_) {
        replaceScene(std::move(scene));
        return;
    }
    // With nothing running, the scene enters at once instead of waiting for the next step.
    running_ = std::move(scene);
    enter(running_.get());
}

void Director::replaceScene(RefPtr<Scene> scene) {
    if (!scene) {
        log("Director::replaceScene: null scene ignored");
        return;
    }
    // A second request before the next step overwrites the first, whose scene then never enters.
    next_ = std::move(scene);
}

Scene* Director::getRunningScene() const { return running_.get(); }

void Director::applyPendingScene() {
    if (!next_) return;
    RefPtr<Scene> old = std::move(running_);
    // The new scene is already in place while the old one exits, so getRunningScene called from
    // onExit returns the new one. As next_ was emptied first, a replacement requested during exit
    // or enter waits for the following step.
    running_ = std::move(next_);
    exitAndCleanup(old.get());
    enter(running_.get());
}

void Director::pause() { paused_ = true; }
void Director::resume() { paused_ = false; }

void Director::end() {
    ended_ = true;
    next_.reset();
    RefPtr<Scene> old = std::move(running_);
    exitAndCleanup(old.get());
}

void Director::step() {
    applyPendingScene();
    // Host answers arrive while the game waits paused for them, so they are handed over
    // before the pause check.
    HostBridge::getInstance()->drainAnswers();
    float dt = static_cast<float>(interval_);
    actionManager_->beginStep();
    // Tested once per step: an answer that resumes the game above lets this same step run, and a
    // pause made inside the scheduler update still lets the actions advance.
    if (!paused_) {
        scheduler_->update(dt);
        actionManager_->update(dt);
    } else {
        actionManager_->endStep();
    }
    // Steps and time are counted while paused too.
    ++totalSteps_;
    totalTime_ += interval_;
}

void Director::drawFrame() {
    if (!renderer_) return;
    Rect vp = getViewportRect();
    FrameSetup setup;
    setup.windowWidth = static_cast<int>(frameSize_.width);
    setup.windowHeight = static_cast<int>(frameSize_.height);
    setup.viewport = {static_cast<int>(std::lround(vp.origin.x)), static_cast<int>(std::lround(vp.origin.y)),
                      static_cast<int>(std::lround(vp.size.width)),
                      static_cast<int>(std::lround(vp.size.height))};
    setup.designWidth = designSize_.width;
    setup.designHeight = designSize_.height;
    setup.clearColor = clearColor_;
    renderer_->beginFrame(setup);
    RenderContext ctx{*renderer_};
    if (running_) running_->visit(ctx, AffineTransform::identity(), false);
    if (notificationNode_) notificationNode_->visit(ctx, AffineTransform::identity(), false);
    renderer_->endFrame();
}

// --- screen ----------------------------------------------------------------------------

void Director::setFrameSize(float width, float height) {
    if (width <= 0 || height <= 0) {
        log("Director::setFrameSize: ignoring %gx%g", width, height);
        return;
    }
    frameSize_ = {width, height};
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy /*policy*/) {
    if (width <= 0 || height <= 0) {
        log("Director::setDesignResolutionSize: ignoring %gx%g", width, height);
        return;
    }
    // Only positive sizes get here, since getViewportRect divides by both sides.
    designSize_ = {width, height};
}

// Show-all: the largest uniform scale that fits the whole design area, centred, with
// bars on the two remaining sides.
Rect Director::getViewportRect() const {
    // A 1080x1920 frame with a 480x720 design offers scales 2.25 and 2.67. The smaller gives
    // 1080x1620, leaving bars of 150 pixels below and above.
    float scale = std::min(frameSize_.width / designSize_.width, frameSize_.height / designSize_.height);
    float w = designSize_.width * scale, h = designSize_.height * scale;
    return {(frameSize_.width - w) * 0.5f, (frameSize_.height - h) * 0.5f, w, h};
}

Vec2 Director::convertToGL(Vec2 windowPixel) const {
    Rect vp = getViewportRect();
    float scale = vp.size.width / designSize_.width;
    if (scale <= 0) return {};
    // Flips y before removing the bar. In that 1080x1920 frame, pixel (0, 1770) becomes yUp 150
    // and lands on (0, 0); pixels inside the bars give points outside the design area.
    float yUp = frameSize_.height - windowPixel.y;
    return {(windowPixel.x - vp.origin.x) / scale, (yUp - vp.origin.y) / scale};
}

void Director::setNotificationNode(RefPtr<Node> node) {
    RefPtr<Node> old = std::move(notificationNode_);
    // The old overlay has fully exited before the new one enters; passing null just removes it.
    exitAndCleanup(old.get());
    notificationNode_ = std::move(node);
    if (notificationNode_) enter(notificationNode_.get());
}

Node* Director::getNotificationNode() const { return notificationNode_.get(); }

} // namespace eng
