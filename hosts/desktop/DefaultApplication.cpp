// The fallback application factory: weak, so the game library's definition wins when
// it is linked in.
#include "hosts/desktop/DemoApplication.h"

__attribute__((weak)) std::unique_ptr<eng::Application> createApplication() {
    return std::make_unique<host::DemoApplication>();
}
