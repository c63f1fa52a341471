#pragma once
#include <string>

#include "engine/render/Renderer.h"

namespace host {

/// Writes RGBA8 rows (top to bottom) as a PNG. False (with a log line) on failure.
bool writePng(const std::string& path, const eng::Image& image);

} // namespace host
