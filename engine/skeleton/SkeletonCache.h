#pragma once
// Loads skeleton files once while they are in use: every node made from the same JSON,
// atlas and scale shares one parsed SkeletonData, atlas and page textures. The cache
// holds them weakly, so they go when the last node using them goes (and a file changed
// on disk is read again once no node uses the old copy), unless a SkeletonHold keeps
// them for longer.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonHold.h"

namespace eng::skel {

/// A loaded skeleton file pair.
struct SkeletonAsset {
    Atlas atlas;
    std::vector<RefPtr<Texture2D>> pages; ///< per atlas page; null where the image is missing
    std::shared_ptr<SkeletonData> data;
};

class SkeletonCache {
public:
    static SkeletonCache* getInstance();

    /// Reads the files through FileUtils (page images through the texture cache, from the
    /// atlas's folder). Null, with a log line, when either file is missing or malformed.
    std::shared_ptr<const SkeletonAsset> load(const std::string& jsonFile, const std::string& atlasFile,
                                              float scale);
    /// Skeletons currently shared (tests).
    size_t liveCount() const;
    /// Skeleton file pairs read so far (tests, memory figures).
    long readCount() const { return reads_; }

private:
    friend class SkeletonHold;
    void addHold(SkeletonHold* hold) { holds_.push_back(hold); }
    void removeHold(SkeletonHold* hold) { std::erase(holds_, hold); }
    std::shared_ptr<const SkeletonAsset> lookUp(const std::string& key, const std::string& jsonFile,
                                                const std::string& atlasFile, float scale);

    static std::shared_ptr<SkeletonAsset> read(const std::string& jsonFile, const std::string& atlasFile,
                                               float scale);
    static void loadPages(SkeletonAsset& asset, const std::string& folder);

    std::map<std::string, std::weak_ptr<const SkeletonAsset>> entries_;
    std::vector<SkeletonHold*> holds_; ///< active holds, in the order they began
    long reads_ = 0;
};

} // namespace eng::skel
