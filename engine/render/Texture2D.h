#pragma once
// A decoded image on the GPU. Content size in points equals pixels (content scale 1).
// Pixels are premultiplied. Uploading waits for the first draw that has a renderer, so
// textures can be made before one exists (tests, loading).
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"

namespace eng {

class Texture2D : public Ref {
public:
    /// `key` is the cache key (usually the full path); null when the image is empty.
    static RefPtr<Texture2D> createWithImage(Image image, std::string key = {});

    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    Size getContentSize() const { return {float(width_), float(height_)}; }
    const std::string& key() const { return key_; }

    /// Backend id, uploading on first use. 0 (white) when there is no renderer.
    TextureId id(Renderer& renderer) { return owner_ == &renderer ? id_ : upload(renderer); }
    /// Forget the backend id after a lost context; next id() uploads again from `reload`.
    void invalidate();
    /// Linear (default) or nearest filtering; applies to an uploaded texture at once.
    void setAntiAlias(bool linear);
    /// True once the pixels are on `renderer` (tests).
    bool isUploaded() const { return owner_ != nullptr; }
    /// File textures only: forgets the decoded pixels until an upload needs them again
    /// (decoded again from the file then).
    void dropPixels();
    /// Decoded pixels kept on the CPU side: waiting for an upload, or kept because a
    /// texture made from memory has nothing to reload from.
    size_t pixelBytesHeld() const { return pending_.pixels.size(); }
    /// pixelBytesHeld of every live texture (memory figures).
    static size_t totalPixelBytesHeld();

    /// A renderer is going away: every texture uploaded to it forgets its id (the
    /// Renderer destructor calls this so no texture deletes through a dead renderer).
    static void forgetRenderer(Renderer* renderer);
    /// A lost context: every live texture uploads again on its next draw.
    static void invalidateAll();
    /// Number of live Texture2D objects (tests check for leaks with it).
    static int liveCount();

    ~Texture2D() override;

private:
    TextureId upload(Renderer& renderer); ///< id() when not on `renderer` yet
    Texture2D() = default;
    bool reloadPixels();

    std::string key_;
    int width_ = 0, height_ = 0;
    Image pending_; ///< pixels not yet uploaded
    TextureId id_ = 0;
    Renderer* owner_ = nullptr;
    bool linear_ = true;
};

} // namespace eng
