#pragma once
// The desktop window: SDL2 with a GLES2 context, mouse as touch 0, Escape/Backspace as
// the back key, minimise/focus loss as background, fixed 1/60 s steps from real time.
#include <vector>

#include "hosts/desktop/HostOptions.h"
#include "hosts/desktop/ScriptCommand.h"

namespace host {

/// Runs until the window closes or the game ends; a script, when given, runs alongside.
int runWindow(const HostOptions& options, std::vector<ScriptCommand> script);

} // namespace host
