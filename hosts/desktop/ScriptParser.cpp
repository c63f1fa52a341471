/*
 * Turns script text into a list of ScriptCommand, all or nothing. parseFile() reads the file and
 * hands its text to parse(), which gives parseLine() one line at a time and stops at the first
 * that fails, dropping the commands gathered so far. parseLine() cuts the comment, splits the rest
 * into words and picks the command by the first word; the helpers check the argument count, number
 * ranges and typed values and put the reason for a refusal into `why`. Values are checked here so
 * that ScriptRunner can convert them later without checks of its own.
 */
#include "hosts/desktop/ScriptParser.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

namespace host {
namespace {

using Op = ScriptCommand::Op;

// Splits at runs of whitespace, which also swallows the carriage return that a CRLF file leaves at
// the end of a line.
std::vector<std::string> splitWords(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The whole text must be a finite number. The end check refuses "1.5s", errno refuses "1e999", and
// isfinite() refuses "inf" and "nan", which strtod reads without an error. `out` may be changed
// even when the result is false.
bool toDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    return errno == 0 && end && *end == '\0' && std::isfinite(out);
}

/// A number a float can hold.
bool toFloat(const std::string& s, double& out) {
    // The limit matters because parseLine() casts the result to float, and casting a double beyond
    // float's range is undefined.
    return toDouble(s, out) && std::fabs(out) <= double(std::numeric_limits<float>::max());
}

// Decimal whole numbers only: "1.5" and "12a" stop before the end of the text, and a value outside
// 64 bits sets errno.
bool toInt64(const std::string& s, int64_t& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(s.c_str(), &end, 10);
    out = v;
    return errno == 0 && end && *end == '\0';
}

// The first '#' ends the line wherever it stands, even within a string value or a file name: `set
// k string a#b` stores "a".
std::string stripComment(const std::string& line) {
    auto hash = line.find('#');
    return hash == std::string::npos ? line : line.substr(0, hash);
}

/// Everything after the first `skipWords` words, outer blanks trimmed.
std::string restAfter(const std::string& line, int skipWords) {
    size_t i = 0;
    for (int w = 0; w < skipWords; ++w) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    }
    // Blanks inside the rest are kept: three words skipped in "set k string  a  b " leave "a  b".
    // The '\r' is trimmed too because parseFile() reads in binary mode.
    size_t b = line.find_first_not_of(" \t\r", i);
    if (b == std::string::npos) return {};
    size_t e = line.find_last_not_of(" \t\r");
    return line.substr(b, e - b + 1);
}

// Checks a `set` value against its type name; `why` is filled only when the result is false.
bool validTypedValue(const std::string& type, const std::string& value, std::string& why) {
    double d = 0;
    int64_t i = 0;
    if (type == "int") {
        // The 32-bit range is checked here because the runner converts the text with std::stoi,
        // which throws on a larger number.
        if (toInt64(value, i) && i >= INT32_MIN && i <= INT32_MAX) return true;
        why = "'" + value + "' is not an int";
    } else if (type == "bool") {
        if (value == "true" || value == "false" || value == "1" || value == "0") return true;
        why = "'" + value + "' is not a bool (true, false, 1 or 0)";
    } else if (type == "float") {
        if (toFloat(value, d)) return true;
        why = "'" + value + "' is not a float (or beyond its range)";
    } else if (type == "string") {
        return true;
    } else {
        why = "unknown value type '" + type + "' (int, bool, float or string)";
    }
    return false;
}

const std::map<std::string, Op>& pointOps() {
    static const std::map<std::string, Op> ops = {
        {"tap", Op::Tap}, {"down", Op::Down}, {"move", Op::Move}, {"up", Op::Up}, {"cancel", Op::Cancel}};
    return ops;
}

const std::map<std::string, Op>& bareOps() {
    static const std::map<std::string, Op> ops = {{"back", Op::Back},
                                                  {"background", Op::Background},
                                                  {"foreground", Op::Foreground},
                                                  {"quit", Op::Quit}};
    return ops;
}

// `n` counts the arguments without the command word, hence n + 1. `w` must not be empty.
bool expectArgs(const std::vector<std::string>& w, size_t n, std::string& why) {
    if (w.size() == n + 1) return true;
    why = "'" + w[0] + "' takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s");
    return false;
}

bool parseClock(const std::string& arg, ScriptCommand& out, std::string& why) {
    int64_t v = 0;
    // The sign is cut off before the number is read, so "+-5" would reach toInt64() as "-5"; the v
    // >= 0 test refuses it. After '=' a negative number is allowed, as an epoch may lie before
    // 1970.
    if (arg.size() > 1 && (arg[0] == '+' || arg[0] == '-' || arg[0] == '=') && toInt64(arg.substr(1), v) &&
        (arg[0] == '=' || v >= 0)) {
        out.op = arg[0] == '=' ? Op::ClockSet : Op::ClockAdvance;
        out.seconds = arg[0] == '-' ? -v : v;
        return true;
    }
    why = "clock needs +SECONDS, -SECONDS or =EPOCH, got '" + arg + "'";
    return false;
}

} // namespace

// On failure `out` may be half filled, so the caller must drop it. `skip` is set on each call,
// before the command word is looked up.
bool ScriptParser::parseLine(const std::string& rawLine, ScriptCommand& out, bool& skip, std::string& why) {
    const std::string line = stripComment(rawLine);
    const std::vector<std::string> w = splitWords(line);
    skip = w.empty();
    if (skip) return true;
    const std::string& cmd = w[0];
    double d = 0;
    int64_t n = 0;
    if (auto it = pointOps().find(cmd); it != pointOps().end()) {
        double x = 0, y = 0;
        if (!expectArgs(w, 2, why)) return false;
        if (!toFloat(w[1], x) || !toFloat(w[2], y)) {
            why = "'" + cmd + "' needs two numbers X Y within the float range";
            return false;
        }
        out.op = it->second;
        out.x = float(x);
        out.y = float(y);
        return true;
    }
    if (auto it = bareOps().find(cmd); it != bareOps().end()) {
        // The op is stored before the argument check; when that fails, parse() discards the
        // command.
        out.op = it->second;
        return expectArgs(w, 0, why);
    }
    if (cmd == "wait") {
        if (!expectArgs(w, 1, why)) return false;
        // The upper bound keeps the step count at 600000000 or less, the same limit as `frames`,
        // which fits a 32-bit long.
        if (!toDouble(w[1], d) || d < 0 || d > 1e7) {
            why = "wait needs a number of seconds >= 0, got '" + w[1] + "'";
            return false;
        }
        out.op = Op::Wait;
        // Rounds to the nearest step: 0.5 s gives 30, 0.01 s gives 1 (from 0.6) and 0.005 s gives
        // 0 (from 0.3).
        out.steps = std::lround(d * 60.0);
        return true;
    }
    if (cmd == "frames") {
        if (!expectArgs(w, 1, why)) return false;
        if (!toInt64(w[1], n) || n < 0 || n > 600000000) {
            why = "frames needs a whole number >= 0, got '" + w[1] + "'";
            return false;
        }
        out.op = Op::Frames;
        out.steps = long(n);
        return true;
    }
    if (cmd == "clock") return expectArgs(w, 1, why) && parseClock(w[1], out, why);
    if (cmd == "purchase") {
        if (!expectArgs(w, 1, why)) return false;
        if (w[1] != "accept" && w[1] != "decline") {
            why = "purchase needs accept or decline, got '" + w[1] + "'";
            return false;
        }
        out.op = Op::Purchase;
        out.accept = w[1] == "accept";
        return true;
    }
    if (cmd == "answer") {
        if (!expectArgs(w, 2, why)) return false;
        if ((w[1] != "0" && w[1] != "1") || !toInt64(w[2], n) || n < INT32_MIN || n > INT32_MAX) {
            why = "answer needs 0|1 ITEM, got '" + w[1] + " " + w[2] + "'";
            return false;
        }
        out.op = Op::Answer;
        out.accept = w[1] == "1";
        out.item = int(n);
        return true;
    }
    if (cmd == "set") {
        // Counts the command word too, so a string needs at least one word of text: `set k string`
        // alone is refused.
        if (w.size() < 4) {
            why = "set needs KEY TYPE VALUE";
            return false;
        }
        out.op = Op::Set;
        out.key = w[1];
        out.valueType = w[2];
        // Only a string may hold blanks, so it is taken from the line itself rather than from the
        // split words.
        out.value = w[2] == "string" ? restAfter(line, 3) : w[3];
        if (w[2] != "string" && w.size() != 4) {
            why = "set KEY " + w[2] + " takes one value";
            return false;
        }
        return validTypedValue(out.valueType, out.value, why);
    }
    if (cmd == "screenshot" || cmd == "dump") {
        out.op = cmd == "dump" ? Op::Dump : Op::Screenshot;
        // The path is the rest of the line, so file names with blanks need no quotes.
        out.path = restAfter(line, 1);
        if (!out.path.empty()) return true;
        why = cmd + " needs a file name";
        return false;
    }
    why = "unknown command '" + cmd + "'";
    return false;
}

ScriptParser::Result ScriptParser::parse(const std::string& text) {
    Result result;
    std::istringstream in(text);
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        // Blank and comment lines count as well, so the numbers match what an editor shows.
        ++lineNo;
        // A fresh command for each line keeps values of one line from leaking into the next.
        ScriptCommand cmd;
        bool skip = false;
        std::string why;
        if (!parseLine(line, cmd, skip, why)) {
            result.ok = false;
            result.errorLine = lineNo;
            result.error = "line " + std::to_string(lineNo) + ": " + why + " (\"" + line + "\")";
            result.commands.clear();
            return result;
        }
        if (skip) continue;
        // Kept for ScriptRunner, which names this line when a command fails at run time.
        cmd.line = lineNo;
        result.commands.push_back(std::move(cmd));
    }
    return result;
}

ScriptParser::Result ScriptParser::parseFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Result r;
        r.ok = false;
        // errorLine stays 0, which tells an unreadable file from a bad line.
        r.error = "cannot read script '" + path + "'";
        return r;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str());
}

} // namespace host
