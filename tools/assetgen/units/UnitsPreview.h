#pragma once
// Contact sheets of a rig for review: one row per animation, poses across the row.
#include <filesystem>

#include "units/Rig.h"

namespace assetgen::units {

void writePreview(const Rig& rig, const std::filesystem::path& file, double zoom = 2.0, int columns = 6,
                  int maxRows = 99);

} // namespace assetgen::units
