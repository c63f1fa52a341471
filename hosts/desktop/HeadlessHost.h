#pragma once
// `--headless`: an EGL offscreen surface (or none with --no-render), the script drives
// everything, the process exits when the script ends. Frames are drawn only for
// screenshots: the simulation never depends on drawing.
#include <vector>

#include "hosts/desktop/HostOptions.h"
#include "hosts/desktop/ScriptCommand.h"

namespace host {

/// Exit status: 0 done, 1 launch or script failure, 3 no EGL device.
int runHeadless(const HostOptions& options, std::vector<ScriptCommand> script);

} // namespace host
