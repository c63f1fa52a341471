/*
 * Keeps one parsed definition per plist name, so repeated emitters skip the file read. A lookup
 * reuses an entry only while the resource root, the search paths and the file's stamp are
 * unchanged; otherwise it parses again. The first ParticleSystem to use a definition fills in its
 * settings and texture.
 */
#include "engine/nodes/ParticleSystemCache.h"

#include <sys/stat.h>

#include "engine/base/Log.h"
#include "engine/nodes/PlistReader.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Shutdown.h"

namespace eng {

ParticleSystemCache* ParticleSystemCache::getInstance() {
    // The comma runs shutdownEngineAtExit before the cache is constructed.
    static auto* instance = (shutdownEngineAtExit(), new ParticleSystemCache());
    return instance;
}

// One stat call: a hit must not pay for path objects and several lookups.
ParticleSystemCache::Stamp ParticleSystemCache::stampOf(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return {};
    // Time in nanoseconds plus size, so a change to either one invalidates the entry.
    return {int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, int64_t(st.st_size)};
}

std::shared_ptr<ParticleSystemCache::Definition>
ParticleSystemCache::definition(const std::string& plistFile) {
    FileUtils* files = FileUtils::getInstance();
    auto it = entries_.find(plistFile);
    if (it != entries_.end()) {
        const Entry& e = it->second;
        if (e.root == files->getResourceRoot() && e.searchPaths == files->getSearchPaths() &&
            stampOf(e.path) == e.stamp)
            return e.def;
        entries_.erase(it);
    }
    Entry entry{files->getResourceRoot(),
                files->getSearchPaths(),
                files->fullPathForFilename(plistFile),
                {},
                nullptr};
    entry.stamp = stampOf(entry.path);
    // A missing file goes through the reader too, for its log line.
    nlohmann::json dict = PlistReader::parseFile(entry.path.empty() ? plistFile : entry.path);
    if (!dict.is_object()) {
        if (!dict.is_null()) log("particles: %s is not a dictionary", plistFile.c_str());
        return nullptr;
    }
    entry.def = std::make_shared<Definition>();
    entry.def->dict = std::move(dict);
    // Copied before the move below, which would leave entry.def null.
    auto def = entry.def;
    if (entry.stamp.bytes >= 0) entries_[plistFile] = std::move(entry);
    return def;
}

} // namespace eng
