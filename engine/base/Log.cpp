/*
 * Formats messages to their exact length and passes them to logLine, which writes to stderr unless
 * quiet and then calls the hook.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace eng {
namespace {
// Built on first use, so logging works even during static initialisation.
std::function<void(const std::string&)>& hook() {
    static std::function<void(const std::string&)> h;
    return h;
}
bool quiet = false;
} // namespace

void logLine(const std::string& line) {
    if (!quiet) std::fprintf(stderr, "%s\n", line.c_str());
    if (hook()) hook()(line);
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // Measuring consumes an argument list, so it runs on a copy and leaves `args` for the real
    // formatting.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (n > 0) {
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), format, args);
        line.assign(buf.data(), static_cast<size_t>(n));
    }
    va_end(args);
    logLine(line);
}

void setLogHook(std::function<void(const std::string&)> h) { hook() = std::move(h); }
void setLogQuiet(bool q) { quiet = q; }

} // namespace eng
