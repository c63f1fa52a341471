// Automation scripts: parse; a script that parses must give commands whose lines rise.
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "hosts/desktop/ScriptParser.h"

VORELUND_FUZZ_ENTRY {
    auto result = host::ScriptParser::parse(std::string(reinterpret_cast<const char*>(data), size));
    if (!result.ok && (result.errorLine <= 0 || !result.commands.empty())) std::abort();
    int last = 0;
    for (const auto& cmd : result.commands) {
        if (cmd.line <= last) std::abort();
        last = cmd.line;
    }
    return 0;
}
