#pragma once
// printf-style debug log. Lines go to stderr and to an optional capture hook (tests and
// the automation dump read them). Data must travel through "%s", never as the format.
#include <functional>
#include <string>

namespace eng {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logLine(const std::string& line);

/// Receives every logged line (without a trailing newline). Pass {} to remove.
void setLogHook(std::function<void(const std::string&)> hook);
/// Silences stderr output (the hook still receives lines).
void setLogQuiet(bool quiet);

} // namespace eng
