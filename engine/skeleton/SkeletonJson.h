#pragma once
// Reads the Spine JSON export (3.8) into SkeletonData; the subset is listed in
// SkeletonData.h. Regions are looked up in the atlas by attachment path.
#include <memory>
#include <string>

#include "engine/skeleton/SkeletonData.h"

namespace eng::skel {

class Atlas;

class SkeletonJson {
public:
    /// Null, with `error` set, when the text is not a readable skeleton. `notes` receives
    /// one line about skipped or unsupported content (empty when nothing was skipped).
    static std::shared_ptr<SkeletonData> parse(const std::string& text, const Atlas* atlas, float scale,
                                               std::string* error, std::string* notes = nullptr);
};

} // namespace eng::skel
