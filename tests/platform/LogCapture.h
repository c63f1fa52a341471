#pragma once
// Collects eng::log lines while alive and keeps stderr quiet.
#include <string>
#include <vector>

#include "engine/base/Log.h"

struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        eng::setLogQuiet(true);
        eng::setLogHook([this](const std::string& l) { lines.push_back(l); });
    }
    ~LogCapture() {
        eng::setLogHook({});
        eng::setLogQuiet(false);
    }
};
