#include "engine/scene/Application.h"

#include "engine/base/Log.h"

namespace eng {
namespace {
Application* live = nullptr;
}

// The most recently constructed instance is the live one; destroying it clears it.
Application::Application() { live = this; }

Application::~Application() {
    if (live == this) live = nullptr;
}

Application* Application::getInstance() { return live; }

void Application::openLevel(int levelIndex) {
    log("Application: --level %d is not supported here", levelIndex);
}

} // namespace eng
