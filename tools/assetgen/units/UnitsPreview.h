#pragma once
// Contact sheets of a rig for review: one row per animation, poses across the row.
#include <filesystem>
#include <string>
#include <vector>

#include "units/Rig.h"

namespace assetgen::units {

void writePreview(const Rig& rig, const std::filesystem::path& file, double zoom = 2.0, int columns = 6,
                  int maxRows = 99);

/// One pose of each rig in a grid (`columns` per row), for side-by-side review.
void writeGallery(const std::vector<Rig>& rigs, const std::vector<std::string>& animations, double t,
                  const std::filesystem::path& file, double zoom = 2.0, int columns = 4);

} // namespace assetgen::units
