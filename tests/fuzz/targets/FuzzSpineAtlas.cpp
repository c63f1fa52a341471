// Spine text atlases: parse, give every page a size, look every region up.
#include <string>

#include "FuzzSupport.h"
#include "engine/skeleton/Atlas.h"

VORELUND_FUZZ_ENTRY {
    eng::skel::Atlas atlas;
    std::string error;
    if (!atlas.parse(std::string(reinterpret_cast<const char*>(data), size), &error)) return 0;
    for (size_t i = 0; i < atlas.pages.size(); ++i) {
        (void)atlas.pagePath(i, "folder");
        atlas.setPageSize(i, int(i % 3), 64);
        atlas.setPageSize(i, 0, 0);
    }
    for (const auto& region : atlas.regions) (void)atlas.findRegion(region.name);
    return 0;
}
