/*
 * Records render calls as a list of commands instead of drawing them, so tests can ask afterwards
 * what a frame contained. Accepted geometry goes through countCall, which keeps the batch tally,
 * and then push, which stamps the command with the current clip depth and stencil state. Stencil
 * calls change that state and close the batch. The queries walk the same list, which survives
 * endFrame and is emptied by clear or the next beginFrame. Textures live in a separate map that
 * neither of those touches.
 */
#include "engine/render/null/NullRenderer.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"

namespace eng {

// Starts from the first corner rather than from zero, so a quad away from the origin is not
// stretched to include it. Corners spanning x 10 to 30 and y 5 to 15 give {10, 5, 20, 10},
// whatever their order.
Rect NullRenderer::Quad::bounds() const {
    float x0 = v[0].x, x1 = v[0].x, y0 = v[0].y, y1 = v[0].y;
    for (const Vertex& p : v) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

TextureId NullRenderer::createTexture(int width, int height, const uint8_t* rgba, bool linearFilter) {
    if (width <= 0 || height <= 0 || !rgba) return 0;
    // Ids only count up from 1, so 0 is left to mean failure and a deleted texture's id is not
    // handed out again.
    TextureId id = nextId_++;
    TextureInfo& info = textures_[id];
    info.width = width;
    info.height = height;
    info.linear = linearFilter;
    info.pixels.assign(rgba, rgba + size_t(width) * size_t(height) * 4);
    ++created_;
    return id;
}

void NullRenderer::setTextureFilter(TextureId id, bool linearFilter) {
    auto it = textures_.find(id);
    if (it != textures_.end() && it->second.alive) it->second.linear = linearFilter;
}

void NullRenderer::deleteTexture(TextureId id) {
    auto it = textures_.find(id);
    if (it == textures_.end() || !it->second.alive) {
        log("null renderer: delete of unknown texture %u", id);
        return;
    }
    // The entry stays in the map with its size, so texture() can still describe it and a second
    // delete is logged.
    it->second.alive = false;
    it->second.pixels.clear();
}

void NullRenderer::beginFrame(const FrameSetup& setup) {
    setup_ = setup;
    ++frames_;
    clear();
}

void NullRenderer::endFrame() {
    lastFrameDrawCalls_ = drawCalls_;
    batchOpen_ = false;
}

// Quads with texture 5, triangles with texture 5, then quads with texture 6 make two calls if the
// blend is the same and no stencil call comes between: the primitive kind is not compared.
void NullRenderer::countCall(TextureId texture, BlendFunc blend) {
    if (batchOpen_ && texture == batchTexture_ && blend == batchBlend_) return;
    ++drawCalls_;
    batchOpen_ = true;
    batchTexture_ = texture;
    batchBlend_ = blend;
}

// The returned reference points into commands_, so it must be filled before the next push, which
// may move the elements.
NullRenderer::Command& NullRenderer::push(Kind kind) {
    Command& c = commands_.emplace_back();
    c.kind = kind;
    c.clipDepth = depth_;
    c.stencilPass = inStencilPass_;
    return c;
}

Vertex* NullRenderer::reserveQuads(TextureId texture, BlendFunc blend, int quadCount) {
    if (quadCount <= 0) return nullptr;
    countCall(texture, blend);
    Command& c = push(Kind::Quads);
    c.texture = texture;
    c.blend = blend;
    c.vertices.assign(size_t(quadCount) * 4, Vertex{});
    return c.vertices.data();
}

void NullRenderer::drawTriangles(TextureId texture, BlendFunc blend, const Vertex* vertices, int vertexCount,
                                 const uint16_t* indices, int indexCount) {
    if (vertexCount <= 0 || indexCount <= 0) return;
    countCall(texture, blend);
    Command& c = push(Kind::Triangles);
    c.texture = texture;
    c.blend = blend;
    c.vertices.assign(vertices, vertices + vertexCount);
    c.indices.assign(indices, indices + indexCount);
}

// Stencil state changes break a batch, as they would in a real backend.
void NullRenderer::beginStencil(float alphaThreshold) {
    batchOpen_ = false;
    // Depth rises before the push here and falls after it in endClip, so the stencil, content and
    // end commands of a single clip all carry clipDepth 1.
    ++depth_;
    inStencilPass_ = true;
    push(Kind::BeginStencil).alphaThreshold = alphaThreshold;
}

void NullRenderer::beginClippedContent(bool inverted) {
    batchOpen_ = false;
    inStencilPass_ = false;
    push(Kind::BeginContent).inverted = inverted;
}

void NullRenderer::endClip() {
    batchOpen_ = false;
    if (depth_ == 0) {
        log("null renderer: endClip without beginStencil");
        return;
    }
    push(Kind::EndClip);
    --depth_;
}

void NullRenderer::contextRecreated() {
    for (auto& [id, info] : textures_) {
        // Ids stay known but dead: a later filter change is ignored and a delete only logs.
        info.alive = false;
        info.pixels.clear();
    }
}

std::vector<NullRenderer::Quad> NullRenderer::quads() const {
    std::vector<Quad> out;
    for (const Command& c : commands_) {
        if (c.kind != Kind::Quads) continue;
        for (size_t i = 0; i + 3 < c.vertices.size(); i += 4) {
            Quad q{c.texture,
                   c.blend,
                   {c.vertices[i], c.vertices[i + 1], c.vertices[i + 2], c.vertices[i + 3]},
                   c.clipDepth,
                   c.stencilPass};
            out.push_back(q);
        }
    }
    return out;
}

std::vector<NullRenderer::Quad> NullRenderer::quadsWithTexture(TextureId texture) const {
    std::vector<Quad> out = quads();
    std::erase_if(out, [&](const Quad& q) { return q.texture != texture; });
    return out;
}

int NullRenderer::quadCount() const {
    int n = 0;
    for (const Command& c : commands_)
        if (c.kind == Kind::Quads) n += int(c.vertices.size() / 4);
    return n;
}

// The pointers refer to elements of commands_ and go stale once another command is recorded or the
// list is cleared.
std::vector<const NullRenderer::Command*> NullRenderer::triangleCommands() const {
    std::vector<const Command*> out;
    for (const Command& c : commands_)
        if (c.kind == Kind::Triangles) out.push_back(&c);
    return out;
}

std::string NullRenderer::sequence() const {
    std::string s;
    for (const Command& c : commands_) {
        if (!s.empty()) s += ' ';
        switch (c.kind) {
        case Kind::Quads: s += "quads"; break;
        case Kind::Triangles: s += "triangles"; break;
        case Kind::BeginStencil: {
            char buf[32];
            std::snprintf(buf, sizeof buf, "stencil(%g)", double(c.alphaThreshold));
            s += buf;
            break;
        }
        case Kind::BeginContent: s += c.inverted ? "content(inverted)" : "content"; break;
        case Kind::EndClip: s += "end"; break;
        }
    }
    return s;
}

const NullRenderer::TextureInfo* NullRenderer::texture(TextureId id) const {
    auto it = textures_.find(id);
    return it == textures_.end() ? nullptr : &it->second;
}

int NullRenderer::texturesAlive() const {
    int n = 0;
    for (auto& [id, info] : textures_) n += info.alive ? 1 : 0;
    return n;
}

void NullRenderer::clear() {
    commands_.clear();
    drawCalls_ = 0;
    batchOpen_ = false;
}

} // namespace eng
