#pragma once
// Parses automation scripts: one command a line, '#' starts a comment, blank lines are
// skipped. Commands:
//   wait S | frames N | tap X Y | down X Y | move X Y | up X Y | cancel X Y | back
//   background | foreground | clock +S | clock -S | clock =EPOCH | purchase accept|decline
//   answer 0|1 ITEM (a raw host answer, success 0 or 1, for item code ITEM)
//   set KEY int|bool|float|string VALUE | screenshot FILE.png | dump FILE.json | quit
// `wait S` advances round(S * 60) fixed steps. A string VALUE is the rest of the line.
// Parsing stops at the first bad line; the error names that line.
#include <string>
#include <vector>

#include "hosts/desktop/ScriptCommand.h"

namespace host {

class ScriptParser {
public:
    struct Result {
        std::vector<ScriptCommand> commands;
        bool ok = true;
        int errorLine = 0;
        std::string error; ///< "line N: ..." when !ok
    };

    static Result parse(const std::string& text);
    /// Reads and parses a file; a missing file is an error at line 0.
    static Result parseFile(const std::string& path);

private:
    /// False with `why` set when the line is malformed; `skip` for blank/comment lines.
    static bool parseLine(const std::string& line, ScriptCommand& out, bool& skip, std::string& why);
};

} // namespace host
