#pragma once
// Drives the game from the activity's GL thread: the first renderer initialisation starts
// the application, later ones recover the GL state; each frame advances fixed steps for
// the real time that passed and draws.
#include <chrono>
#include <memory>

#include "engine/base/Geometry.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Application.h"

class JniGameRunner {
public:
    static JniGameRunner& getInstance();

    /// Renderer initialisation with the surface size in pixels.
    void surfaceCreated(int width, int height);
    /// One displayed frame: whole fixed steps for the elapsed time (at most a few), then draw.
    void drawFrame();
    void pause();
    void resume();
    /// Advances exactly `steps` fixed steps without drawing (tests).
    void stepFrames(int steps);
    eng::Vec2 toWorld(float pixelX, float pixelY) const;
    bool started() const { return app_ != nullptr; }
    /// Where assets and the profile live (set before the first surface).
    void setPaths(std::string assetRoot, std::string dataDir);

private:
    void startApplication(int width, int height);
    void recoverGlState();
    void makeRenderer();

    std::unique_ptr<eng::Application> app_;
    std::unique_ptr<eng::Renderer> renderer_;
    std::chrono::steady_clock::time_point last_;
    double accumulated_ = 0;
    std::string assetRoot_, dataDir_;
};
