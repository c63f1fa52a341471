#pragma once
// The application the host runs when no game is linked in.
#include "engine/scene/Application.h"

namespace host {

class DemoApplication : public eng::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

} // namespace host
