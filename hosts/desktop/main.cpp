// vorelund: the desktop game, the headless runner and the automation scripts.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/scene/Shutdown.h"
#include "hosts/desktop/AllocatorTuning.h"
#include "hosts/desktop/HeadlessHost.h"
#include "hosts/desktop/HostOptions.h"
#include "hosts/desktop/ScriptParser.h"
#include "hosts/desktop/WindowHost.h"

// Exits with 0 after printing the help, with 2 for bad options or a bad script, and otherwise with
// the status of the host that ran.
int main(int argc, char** argv) {
    host::tuneAllocator();
    std::vector<std::string> args(argv + 1, argv + argc);
    // Help is recognised here only as the first argument.
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::fputs(host::HostOptions::usage(), stdout);
        return 0;
    }
    host::HostOptions options;
    std::string error;
    if (!host::HostOptions::parse(args, options, error)) {
        std::fprintf(stderr, "vorelund: %s\n%s", error.c_str(), host::HostOptions::usage());
        return 2;
    }
    // Without an asset directory in the options, the path set at build time is used.
    if (options.assetDir.empty()) options.assetDir = VORELUND_ASSET_ROOT;
    std::vector<host::ScriptCommand> script;
    if (!options.script.empty()) {
        // The whole script is parsed before a host starts, so a typo on its last line is reported
        // before any command has run.
        host::ScriptParser::Result parsed = host::ScriptParser::parseFile(options.script);
        if (!parsed.ok) {
            std::fprintf(stderr, "vorelund: script %s: %s\n", options.script.c_str(), parsed.error.c_str());
            return 2;
        }
        script = std::move(parsed.commands);
    }
    const int status = options.headless ? host::runHeadless(options, std::move(script))
                                        : host::runWindow(options, std::move(script));
    // Before any static destructor of the game runs: its scenes' exit code may use them.
    eng::shutdownEngine();
    return status;
}
