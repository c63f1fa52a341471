/*
 * Keeps one application alive across any number of GL surfaces: the first surfaceCreated builds
 * the renderer and app_, and later ones only restore what the lost context took with it. drawFrame
 * turns elapsed time into fixed director steps through last_ and accumulated_, and resume re-bases
 * both. The paths are read once, in startApplication, so setPaths has no effect after the first
 * surface. Until app_ exists, pause, resume, drawFrame and stepFrames do nothing.
 */
#include "JniGameRunner.h"

#include <EGL/egl.h>

#include "app/AppDelegate.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/render/gles2/GLES2Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/NotificationCenter.h"

namespace {
constexpr int kMaxCatchUpSteps = 4;
}

JniGameRunner& JniGameRunner::getInstance() {
    // Lives as long as the process: the host never unloads the library, and tearing the
    // game down from exit handlers would run after the engine's own statics are gone.
    static JniGameRunner* runner = new JniGameRunner;
    return *runner;
}

void JniGameRunner::setPaths(std::string assetRoot, std::string dataDir) {
    assetRoot_ = std::move(assetRoot);
    dataDir_ = std::move(dataDir);
}

void JniGameRunner::surfaceCreated(int width, int height) {
    if (!app_) startApplication(width, height);
    else recoverGlState();
}

void JniGameRunner::makeRenderer() {
    // The activity's GL thread has a current context; a JVM without a surface has none
    // and runs the game undrawn.
    renderer_.reset();
    if (eglGetCurrentContext() != EGL_NO_CONTEXT) renderer_ = eng::GLES2Renderer::create();
    eng::Director::getInstance()->setRenderer(renderer_.get());
}

void JniGameRunner::startApplication(int width, int height) {
    auto* files = eng::FileUtils::getInstance();
    if (!assetRoot_.empty()) files->setResourceRoot(assetRoot_);
    if (!dataDir_.empty()) files->setWritablePath(dataDir_);
    // The director has its frame size and renderer before the launch code runs, so whatever that
    // code builds can rely on both.
    eng::Director::getInstance()->setFrameSize(float(width), float(height));
    makeRenderer();
    app_ = std::make_unique<AppDelegate>();
    app_->applicationDidFinishLaunching();
    // The clock starts after launching, so loading time is not owed as steps in the first frame.
    last_ = std::chrono::steady_clock::now();
}

void JniGameRunner::recoverGlState() {
    // The else branch covers an application that was started without a GL context. The renderer
    // recovers first, then the textures are reloaded, and only then do listeners hear of the
    // return.
    if (renderer_) renderer_->contextRecreated();
    else makeRenderer();
    eng::TextureCache::getInstance()->reloadAll();
    eng::Director::getInstance()->getNotificationCenter()->postNotification("event_come_to_foreground");
}

void JniGameRunner::drawFrame() {
    if (!app_) return;
    auto* director = eng::Director::getInstance();
    auto now = std::chrono::steady_clock::now();
    accumulated_ += std::chrono::duration<double>(now - last_).count();
    last_ = now;
    double interval = director->getAnimationInterval();
    int steps = 0;
    while (accumulated_ >= interval && steps < kMaxCatchUpSteps && director->isAnimating()) {
        director->step();
        accumulated_ -= interval;
        ++steps;
    }
    // With an interval of 1/60 s, a 0.1 s stall owes six steps: four run, and the remaining 0.033
    // s exceeds one interval and is dropped. A director that is not animating runs no steps, so
    // its backlog is cleared here too.
    if (accumulated_ > interval) accumulated_ = 0; // too far behind: drop the backlog
    director->drawFrame();
}

void JniGameRunner::stepFrames(int steps) {
    // Real time plays no part: accumulated_ stays as it was and isAnimating is not consulted.
    for (int i = 0; i < steps && app_; ++i) eng::Director::getInstance()->step();
}

void JniGameRunner::pause() {
    if (app_) app_->applicationDidEnterBackground();
}

void JniGameRunner::resume() {
    if (!app_) return;
    app_->applicationWillEnterForeground();
    // Without this the whole time in the background would count as elapsed in the next frame.
    last_ = std::chrono::steady_clock::now();
    accumulated_ = 0;
}

eng::Vec2 JniGameRunner::toWorld(float pixelX, float pixelY) const {
    return eng::Director::getInstance()->convertToGL({pixelX, pixelY});
}
