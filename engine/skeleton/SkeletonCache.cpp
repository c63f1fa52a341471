/*
 * Turns a JSON path, an atlas path and a scale into a parsed skeleton, reusing one that is still
 * alive. A load builds a key, looks for a living entry and otherwise reads the atlas, then its
 * page images, then the JSON, since the JSON step computes quads from the atlas. The map has only
 * weak pointers, so lifetime rests with the callers and the registered holds. A failed read is
 * logged and returned as null.
 */
#include "engine/skeleton/SkeletonCache.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/scene/Shutdown.h"

namespace eng::skel {
namespace {

std::string folderOf(const std::string& path) {
    // "monster/ball0.atlas" gives "monster", without the slash; a path with no slash gives an
    // empty folder.
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

} // namespace

SkeletonCache* SkeletonCache::getInstance() {
    // The comma expression makes the shutdown call run once, before the cache object is built.
    static auto* cache = (shutdownEngineAtExit(), new SkeletonCache());
    return cache;
}

// Keys use the resolved paths, so the same name under another resource root (a test's
// temporary folder) is another skeleton.
std::shared_ptr<const SkeletonAsset> SkeletonCache::load(const std::string& jsonFile,
                                                         const std::string& atlasFile, float scale) {
    FileUtils* files = FileUtils::getInstance();
    std::string key = files->fullPathForFilename(jsonFile) + "\n" + files->fullPathForFilename(atlasFile) +
                      "\n" + std::to_string(scale);
    // Holds are offered the asset on a cache hit as well as after a fresh read, so a hold begun
    // late still gets skeletons that were loaded before it.
    std::shared_ptr<const SkeletonAsset> asset = lookUp(key, jsonFile, atlasFile, scale);
    if (asset)
        for (SkeletonHold* hold : holds_) hold->keep(asset);
    return asset;
}

std::shared_ptr<const SkeletonAsset> SkeletonCache::lookUp(const std::string& key,
                                                           const std::string& jsonFile,
                                                           const std::string& atlasFile, float scale) {
    // Dropping dead entries on each lookup keeps the map from growing with keys whose skeletons
    // are gone.
    std::erase_if(entries_, [](const auto& e) { return e.second.expired(); });
    if (auto found = entries_.find(key); found != entries_.end())
        if (auto asset = found->second.lock()) return asset;
    // Counted before the read, so failed attempts count too. A failure is not stored, and the next
    // load of that key tries the files again.
    ++reads_;
    std::shared_ptr<const SkeletonAsset> asset = read(jsonFile, atlasFile, scale);
    if (asset) entries_[key] = asset;
    return asset;
}

size_t SkeletonCache::liveCount() const {
    size_t n = 0;
    for (const auto& e : entries_) n += e.second.expired() ? 0 : 1;
    return n;
}

std::shared_ptr<SkeletonAsset> SkeletonCache::read(const std::string& jsonFile, const std::string& atlasFile,
                                                   float scale) {
    auto asset = std::make_shared<SkeletonAsset>();
    std::string atlasText = FileUtils::getInstance()->getStringFromFile(atlasFile);
    std::string error;
    if (atlasText.empty() || !asset->atlas.parse(atlasText, &error)) {
        log("skeleton: %s: unreadable atlas (%s)", atlasFile.c_str(),
            atlasText.empty() ? "missing" : error.c_str());
        return nullptr;
    }
    loadPages(*asset, folderOf(atlasFile));
    std::string jsonText = FileUtils::getInstance()->getStringFromFile(jsonFile);
    std::string notes;
    asset->data =
        jsonText.empty() ? nullptr : SkeletonJson::parse(jsonText, &asset->atlas, scale, &error, &notes);
    if (!asset->data) {
        log("skeleton: %s: unreadable skeleton (%s)", jsonFile.c_str(),
            jsonText.empty() ? "missing" : error.c_str());
        return nullptr;
    }
    if (!notes.empty()) log("skeleton: %s: %s", jsonFile.c_str(), notes.c_str());
    return asset;
}

// Page sizes missing from the atlas come from the images, so texture coordinates are
// known before the skeleton's quads are built.
void SkeletonCache::loadPages(SkeletonAsset& asset, const std::string& folder) {
    Atlas& atlas = asset.atlas;
    for (size_t i = 0; i < atlas.pages.size(); ++i) {
        std::string path = atlas.pagePath(i, folder);
        RefPtr<Texture2D> tex = TextureCache::getInstance()->addImage(path);
        if (!tex) log("skeleton: atlas page %s is missing; its regions are not drawn", path.c_str());
        if (tex) {
            tex->setAntiAlias(atlas.pages[i].linearFilter);
            if (atlas.pages[i].width <= 0 || atlas.pages[i].height <= 0)
                atlas.setPageSize(i, tex->pixelsWide(), tex->pixelsHigh());
        }
        // Pushed even when null, so that pages[i] stays the texture of atlas page i.
        asset.pages.push_back(std::move(tex));
    }
}

} // namespace eng::skel
