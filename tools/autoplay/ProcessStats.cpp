/*
 * Reads one numeric field of this process's status in /proc, reopening the file on each query so
 * the figure is current.
 */
#include "tools/autoplay/ProcessStats.h"

#include <cstdio>
#include <cstring>

namespace {
long statusField(const char* name) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long value = 0;
    const size_t len = std::strlen(name);
    while (std::fgets(line, sizeof line, f)) {
        // The colon test rejects a longer field name that merely begins with `name`.
        if (std::strncmp(line, name, len) == 0 && line[len] == ':') {
            std::sscanf(line + len + 1, "%ld", &value);
            break;
        }
    }
    std::fclose(f);
    return value;
}
} // namespace

long ProcessStats::rssKb() { return statusField("VmRSS"); }
long ProcessStats::peakRssKb() { return statusField("VmHWM"); }
