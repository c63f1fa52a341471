#pragma once
// One parsed line of an automation script (see ScriptParser for the grammar).
#include <cstdint>
#include <string>

namespace host {

struct ScriptCommand {
    enum class Op {
        Wait,   ///< steps = round(seconds * 60)
        Frames, ///< steps
        Tap,    ///< x, y
        Down,
        Move,
        Up,
        Cancel,
        Back,
        Background,
        Foreground,
        ClockAdvance, ///< seconds (may be negative)
        ClockSet,     ///< epoch
        Purchase,     ///< accept
        Answer,       ///< accept (success), item: an answer posted as the host would, asked or not
        Set,          ///< key, valueType, value
        Screenshot,   ///< path
        Dump,         ///< path
        Quit,
    };

    Op op = Op::Quit;
    int line = 0; ///< 1-based line in the script
    long steps = 0;
    float x = 0, y = 0;
    int64_t seconds = 0; ///< clock +S / =EPOCH
    bool accept = false;
    int item = 0;
    std::string key, valueType, value, path;
};

} // namespace host
