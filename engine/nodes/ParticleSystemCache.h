#pragma once
// Particle files read once: the battle makes the same emitters on every hit. An entry
// remembers where its name was found (for the root and search paths of that time) and
// is read again when that file's size or modification time changes; files that are
// missing or malformed are never kept.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Ref.h"
#include "engine/nodes/ParticleSystemSettings.h"
#include "engine/render/Texture2D.h"

namespace eng {

class ParticleSystemCache {
public:
    struct Definition {
        nlohmann::json dict; ///< the file's top dictionary
        /// Filled by the first emitter made from the file; later ones copy them.
        bool read = false;
        ParticleSystemSettings settings;
        int maxParticles = 0;
        Vec2 origin;
        RefPtr<Texture2D> texture; ///< null when the file names none usable
    };

    static ParticleSystemCache* getInstance();

    /// The parsed file; null, with a log line, when it is missing or not a dictionary.
    std::shared_ptr<Definition> definition(const std::string& plistFile);
    /// Drops every entry (and the textures they hold).
    void purge() { entries_.clear(); }
    size_t size() const { return entries_.size(); }

private:
    struct Stamp {
        int64_t modifiedNs = 0;
        int64_t bytes = -1;
        bool operator==(const Stamp&) const = default;
    };
    struct Entry {
        std::string root;
        std::vector<std::string> searchPaths;
        std::string path;
        Stamp stamp;
        std::shared_ptr<Definition> def;
    };
    static Stamp stampOf(const std::string& path);
    std::unordered_map<std::string, Entry> entries_;
};

} // namespace eng
