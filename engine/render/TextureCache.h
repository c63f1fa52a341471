#pragma once
// Process-wide cache of textures decoded from files, keyed by full path. The cache holds
// one reference per entry; removeUnusedTextures drops the entries nobody else holds.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture2D.h"

namespace eng {

class TextureCache {
public:
    static TextureCache* getInstance();

    /// The texture of `path` (resolved through FileUtils), decoded on first use and
    /// uploaded at once to the director's renderer; without one its pixels are dropped
    /// and decoded again by the first draw. Null, with one log line, when the file is
    /// missing or cannot be decoded.
    RefPtr<Texture2D> addImage(const std::string& path);
    /// Caches an already decoded image under `key` (embedded particle images).
    RefPtr<Texture2D> addImage(Image image, const std::string& key);
    /// The cached texture for a path or key, or null; never loads.
    Texture2D* getTextureForKey(const std::string& pathOrKey) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& pathOrKey);
    /// Drops entries whose only holder is the cache.
    void removeUnusedTextures();
    void removeAll();
    /// After a lost context: every texture forgets its id and uploads again on its next
    /// draw (file textures re-decode from their path).
    void reloadAll();

    size_t size() const { return textures_.size(); }
    std::vector<std::string> keys() const;

private:
    std::string keyFor(const std::string& pathOrKey) const;
    std::unordered_map<std::string, RefPtr<Texture2D>> textures_;
};

} // namespace eng
