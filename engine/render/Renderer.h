#pragma once
// The render interface. Nodes transform their geometry to world space on the CPU and
// hand it here; a backend batches consecutive submissions that share texture, blend and
// program into one draw call. Colours are premultiplied by alpha everywhere: images are
// premultiplied when decoded, vertex colours carry (r*a, g*a, b*a, a).
#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace eng {

/// GL enum values, so particle files and backends speak the same numbers.
namespace blend {
constexpr uint32_t ZERO = 0, ONE = 1, SRC_COLOR = 0x0300, ONE_MINUS_SRC_COLOR = 0x0301, SRC_ALPHA = 0x0302,
                   ONE_MINUS_SRC_ALPHA = 0x0303, DST_ALPHA = 0x0304, ONE_MINUS_DST_ALPHA = 0x0305,
                   DST_COLOR = 0x0306, ONE_MINUS_DST_COLOR = 0x0307;
}

struct BlendFunc {
    uint32_t src = blend::ONE;
    uint32_t dst = blend::ONE_MINUS_SRC_ALPHA;
    constexpr bool operator==(const BlendFunc&) const = default;
    static constexpr BlendFunc premultiplied() { return {blend::ONE, blend::ONE_MINUS_SRC_ALPHA}; }
    static constexpr BlendFunc additive() { return {blend::SRC_ALPHA, blend::ONE}; }
    static constexpr BlendFunc straightAlpha() { return {blend::SRC_ALPHA, blend::ONE_MINUS_SRC_ALPHA}; }
};

/// One vertex: world position, premultiplied colour, texture coordinate.
struct Vertex {
    float x, y;
    uint8_t r, g, b, a;
    float u, v;
};

/// Backend handle of a texture; 0 is a built-in 1 x 1 opaque white texture, used for
/// untextured geometry (colour layers, draw nodes).
using TextureId = uint32_t;
constexpr TextureId kWhiteTexture = 0;

struct Viewport {
    int x = 0, y = 0, width = 0, height = 0; ///< in window pixels, origin bottom-left
};

struct FrameSetup {
    int windowWidth = 0, windowHeight = 0; ///< the whole surface, cleared to clearColor first
    Viewport viewport;                     ///< where the design area lands
    float designWidth = 480, designHeight = 720;
    Color3B clearColor{0, 0, 0}; ///< the bars, and the design area under what is drawn
};

/// RGBA8 pixels, rows top to bottom.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    bool empty() const { return width <= 0 || height <= 0; }
};

class Renderer {
public:
    /// Every texture uploaded to this renderer forgets its id, so none deletes through a
    /// dead renderer (whichever backend it was).
    virtual ~Renderer();

    /// Uploads premultiplied RGBA8 pixels (rows top to bottom). 0 on failure.
    virtual TextureId createTexture(int width, int height, const uint8_t* rgba, bool linearFilter) = 0;
    virtual void deleteTexture(TextureId id) = 0;
    /// Changes the filtering of an uploaded texture (backends without filtering ignore it).
    virtual void setTextureFilter(TextureId, bool /*linearFilter*/) {}

    virtual void beginFrame(const FrameSetup& setup) = 0;
    /// Appends `quadCount` quads (4 vertices each: bottom-left, bottom-right, top-left,
    /// top-right) to the batch and returns where to write them. Valid until the next call.
    virtual Vertex* reserveQuads(TextureId texture, BlendFunc blend, int quadCount) = 0;
    /// reserveQuads(texture, blend, 1), without a call into the backend while it keeps a
    /// run of that texture and blend open (see openQuadRun).
    Vertex* reserveQuad(TextureId texture, BlendFunc blend) {
        if (texture == run_.texture && blend == run_.blend && run_.next != run_.end) {
            Vertex* v = run_.next;
            run_.next += 4;
            return v;
        }
        return reserveQuads(texture, blend, 1);
    }
    /// Appends an indexed triangle list (indices relative to `vertices`).
    virtual void drawTriangles(TextureId texture, BlendFunc blend, const Vertex* vertices, int vertexCount,
                               const uint16_t* indices, int indexCount) = 0;

    /// Clipping through the stencil buffer; nests. Between beginStencil and
    /// beginClippedContent, geometry only marks the stencil (fragments whose alpha is at or
    /// below `alphaThreshold` are discarded; a threshold >= 1 keeps the whole geometry).
    /// Content is then drawn where the mark is set, or where it is not when `inverted`.
    virtual void beginStencil(float alphaThreshold) = 0;
    virtual void beginClippedContent(bool inverted) = 0;
    virtual void endClip() = 0;

    virtual void endFrame() = 0;
    /// Reads the whole surface (bars included) after endFrame. Empty when unsupported.
    virtual Image readPixels() = 0;

    /// The GL context was lost and re-made: every texture id is invalid; the texture
    /// cache re-uploads afterwards.
    virtual void contextRecreated() {}
    virtual int drawCallsLastFrame() const { return 0; }

protected:
    /// A backend that appends quads to a flat buffer may hand reserveQuad the free space
    /// of its current batch: quads of `texture` and `blend` then go to `next` (moving on by
    /// 4 vertices each) until `end`. The backend takes the written part back with
    /// closeQuadRun before anything else uses its vertex count.
    void openQuadRun(TextureId texture, BlendFunc blend, Vertex* next, Vertex* end) {
        run_ = {next, end, texture, blend};
    }
    /// Closes the run; returns where the next vertex would have gone (null when none was open).
    Vertex* closeQuadRun() {
        Vertex* next = run_.next;
        run_ = {};
        return next;
    }

private:
    struct QuadRun {
        Vertex* next = nullptr;
        Vertex* end = nullptr;
        TextureId texture = kWhiteTexture;
        BlendFunc blend;
    };
    QuadRun run_;
};

} // namespace eng
