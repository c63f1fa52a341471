#include "engine/render/TextureCache.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/ImageDecoder.h"
#include "engine/scene/Director.h"
#include "engine/scene/Shutdown.h"

namespace eng {

// Never destroyed (see Shutdown.h): released textures must find their registry.
TextureCache* TextureCache::getInstance() {
    static TextureCache* cache = (shutdownEngineAtExit(), new TextureCache());
    return cache;
}

std::string TextureCache::keyFor(const std::string& pathOrKey) const {
    if (textures_.count(pathOrKey)) return pathOrKey;
    std::string full = FileUtils::getInstance()->fullPathForFilename(pathOrKey);
    return full.empty() ? pathOrKey : full;
}

RefPtr<Texture2D> TextureCache::addImage(const std::string& path) {
    if (path.empty()) {
        log("texture: empty file name");
        return nullptr;
    }
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty()) {
        log("texture: file not found: %s", path.c_str());
        return nullptr;
    }
    if (auto it = textures_.find(full); it != textures_.end()) return it->second;
    Image img = ImageDecoder::decodeFile(full);
    if (img.empty()) return nullptr; // the decoder or FileUtils logged why
    RefPtr<Texture2D> tex = Texture2D::createWithImage(std::move(img), full);
    if (!tex) return nullptr;
    textures_[full] = tex;
    // No CPU copy stays behind: the pixels go to the renderer now, or, without one, are
    // decoded again from the file if one ever draws them.
    if (Renderer* renderer = Director::getInstance()->getRenderer()) tex->id(*renderer);
    else tex->dropPixels();
    return tex;
}

RefPtr<Texture2D> TextureCache::addImage(Image image, const std::string& key) {
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    // Memory textures carry no key so a lost context re-uploads their kept pixels
    // instead of trying to decode a file that does not exist.
    RefPtr<Texture2D> tex = Texture2D::createWithImage(std::move(image));
    if (tex) textures_[key] = tex;
    return tex;
}

Texture2D* TextureCache::getTextureForKey(const std::string& pathOrKey) const {
    auto it = textures_.find(keyFor(pathOrKey));
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second.get() == texture) {
            textures_.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& pathOrKey) { textures_.erase(keyFor(pathOrKey)); }

void TextureCache::removeUnusedTextures() {
    std::erase_if(textures_, [](const auto& entry) { return entry.second->referenceCount() == 1; });
}

void TextureCache::removeAll() { textures_.clear(); }

// Textures outside the cache (made from memory) lose their ids too, so all live ones go.
void TextureCache::reloadAll() { Texture2D::invalidateAll(); }

std::vector<std::string> TextureCache::keys() const {
    std::vector<std::string> out;
    for (auto& [key, tex] : textures_) out.push_back(key);
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace eng
