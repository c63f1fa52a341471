#pragma once
// Particle files parsed once, by resolved path: the battle makes the same emitters on
// every hit. An entry is read again when its file's size or modification time changes;
// files that are missing or malformed are never kept.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"

namespace eng {

class ParticleSystemCache {
public:
    struct Definition {
        nlohmann::json dict;       ///< the file's top dictionary
        bool textureResolved = false;
        RefPtr<Texture2D> texture; ///< once resolved; null when the file names none usable
    };

    static ParticleSystemCache* getInstance();

    /// The parsed file; null, with a log line, when it is missing or not a dictionary.
    std::shared_ptr<Definition> definition(const std::string& plistFile);
    /// Drops every entry (and the textures they hold).
    void purge() { entries_.clear(); }
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::filesystem::file_time_type modified;
        uintmax_t bytes = 0;
        std::shared_ptr<Definition> def;
    };
    std::unordered_map<std::string, Entry> entries_;
};

} // namespace eng
