#include "engine/nodes/ParticleSystemCache.h"

#include "engine/base/Log.h"
#include "engine/nodes/PlistReader.h"
#include "engine/platform/FileUtils.h"

namespace eng {

ParticleSystemCache* ParticleSystemCache::getInstance() {
    static ParticleSystemCache instance;
    return &instance;
}

std::shared_ptr<ParticleSystemCache::Definition> ParticleSystemCache::definition(const std::string& plistFile) {
    const std::string path = FileUtils::getInstance()->fullPathForFilename(plistFile);
    std::error_code ec;
    Entry stamp;
    if (!path.empty()) {
        stamp.modified = std::filesystem::last_write_time(path, ec);
        if (!ec) stamp.bytes = std::filesystem::file_size(path, ec);
        if (auto it = entries_.find(path);
            !ec && it != entries_.end() && it->second.modified == stamp.modified && it->second.bytes == stamp.bytes)
            return it->second.def;
    }
    // A missing file goes through the reader too, for its log line.
    nlohmann::json dict = PlistReader::parseFile(path.empty() ? plistFile : path);
    if (!dict.is_object()) {
        if (!dict.is_null()) log("particles: %s is not a dictionary", plistFile.c_str());
        if (!path.empty()) entries_.erase(path);
        return nullptr;
    }
    stamp.def = std::make_shared<Definition>();
    stamp.def->dict = std::move(dict);
    if (!path.empty() && !ec) entries_[path] = stamp;
    return stamp.def;
}

} // namespace eng
