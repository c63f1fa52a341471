#include "engine/render/Texture2D.h"

#include <unordered_set>

#include "engine/base/Log.h"
#include "engine/render/ImageDecoder.h"

namespace eng {

namespace {
// Every live texture, so a dying renderer can detach them all. Never destroyed: a
// texture released by a static destructor still finds it.
std::unordered_set<Texture2D*>& liveTextures() {
    static auto* set = new std::unordered_set<Texture2D*>();
    return *set;
}
} // namespace

RefPtr<Texture2D> Texture2D::createWithImage(Image image, std::string key) {
    if (image.empty() || image.pixels.size() < size_t(image.width) * size_t(image.height) * 4) return nullptr;
    RefPtr<Texture2D> tex(new Texture2D());
    tex->key_ = std::move(key);
    tex->width_ = image.width;
    tex->height_ = image.height;
    tex->pending_ = std::move(image);
    liveTextures().insert(tex.get());
    return tex;
}

Texture2D::~Texture2D() {
    if (owner_ && id_ != kWhiteTexture) owner_->deleteTexture(id_);
    liveTextures().erase(this);
}

TextureId Texture2D::upload(Renderer& renderer) {
    if (pending_.empty() && !reloadPixels()) {
        // Draw white from now on instead of retrying (and logging) every frame.
        owner_ = &renderer;
        id_ = kWhiteTexture;
        return id_;
    }
    id_ = renderer.createTexture(pending_.width, pending_.height, pending_.pixels.data(), linear_);
    owner_ = &renderer;
    // File-backed textures drop their CPU copy: a lost context re-decodes from the key.
    // Textures made from memory keep it, since there is nothing to reload them from.
    if (!key_.empty()) pending_ = Image();
    return id_;
}

void Texture2D::setAntiAlias(bool linear) {
    if (linear == linear_) return;
    linear_ = linear;
    if (owner_ && id_ != kWhiteTexture) owner_->setTextureFilter(id_, linear);
}

void Texture2D::dropPixels() {
    if (!key_.empty()) pending_ = Image();
}

size_t Texture2D::totalPixelBytesHeld() {
    size_t bytes = 0;
    for (const Texture2D* t : liveTextures()) bytes += t->pixelBytesHeld();
    return bytes;
}

void Texture2D::invalidate() {
    id_ = kWhiteTexture;
    owner_ = nullptr;
}

bool Texture2D::reloadPixels() {
    if (key_.empty()) return false;
    Image img = ImageDecoder::decodeFile(key_);
    if (img.empty()) return false;
    if (img.width != width_ || img.height != height_)
        log("texture: %s changed size on reload (%dx%d -> %dx%d)", key_.c_str(), width_, height_, img.width,
            img.height);
    pending_ = std::move(img);
    return true;
}

void Texture2D::forgetRenderer(Renderer* renderer) {
    for (Texture2D* t : liveTextures())
        if (t->owner_ == renderer) t->invalidate();
}

void Texture2D::invalidateAll() {
    for (Texture2D* t : liveTextures()) t->invalidate();
}

int Texture2D::liveCount() { return int(liveTextures().size()); }

} // namespace eng
