/*
 * Gathers quads and triangles in one CPU vertex array and sends them to GL in batches that share
 * texture, blend and kind. A frame runs from beginFrame through the draw calls to endFrame; a
 * change of batch key, texture filter or clip state flushes what is pending first, so queued
 * geometry is drawn under the state it was queued with. Quads may also be written straight into
 * the array through an open run, which absorbQuadRun counts in later. Program, texture and blend
 * are shadowed in members to skip repeated GL calls, so code that changes them directly must
 * update those members.
 */
#include "engine/render/gles2/GLES2Renderer.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"

namespace eng {
namespace {

// 16-bit indices address 65536 vertices: quads are drawn in chunks of this many.
constexpr int kQuadsPerDraw = 16384;
// Caps a triangle batch, whose indices count from the start of the batch. Quad batches may grow
// past it, since drawQuadBatch splits them.
constexpr size_t kMaxBatchVertices = 65536;

const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform vec4 u_projection;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    v_color = a_color;
    v_texCoord = a_texCoord;
    gl_Position = vec4(a_position * u_projection.xy + u_projection.zw, 0.0, 1.0);
}
)";

// Texture and vertex colour are both premultiplied, so their product is too.
const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

// Stencil marking pass: fragments at or below the threshold leave the stencil alone.
const char* kAlphaTestFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
uniform float u_alphaThreshold;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    vec4 color = texture2D(u_texture, v_texCoord) * v_color;
    if (color.a <= u_alphaThreshold) discard;
    gl_FragColor = color;
}
)";

// Two triangles per quad, sharing the edge from bottom-right to top-left: quad 1 yields 4, 5, 6,
// 6, 5, 7. The last quad starts at 16383 * 4 = 65532, so its highest index is 65535 and still fits
// 16 bits.
std::vector<uint16_t> quadIndices() {
    // Corner order per quad: bottom-left, bottom-right, top-left, top-right.
    std::vector<uint16_t> idx;
    idx.reserve(size_t(kQuadsPerDraw) * 6);
    for (int q = 0; q < kQuadsPerDraw; ++q) {
        auto b = uint16_t(q * 4);
        for (uint16_t k : {0, 1, 2, 2, 1, 3}) idx.push_back(uint16_t(b + k));
    }
    return idx;
}

} // namespace

std::unique_ptr<GLES2Renderer> GLES2Renderer::create() {
    std::unique_ptr<GLES2Renderer> r(new GLES2Renderer());
    if (!r->initGL()) return nullptr;
    return r;
}

GLES2Renderer::~GLES2Renderer() { releaseGL(); }

bool GLES2Renderer::initGL() {
    if (!program_.build(kVertexShader, kFragmentShader)) return false;
    if (!alphaTestProgram_.build(kVertexShader, kAlphaTestFragmentShader)) return false;
    alphaThresholdUniform_ = alphaTestProgram_.uniform("u_alphaThreshold");
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);

    // Sampling this texel gives 1 in each channel, so kWhiteTexture draws show the plain vertex
    // colour through the same shader.
    const uint8_t white[4] = {255, 255, 255, 255};
    whiteTexture_ = createTexture(1, 1, white, false);

    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &triangleIndexBuffer_);
    glGenBuffers(1, &quadIndexBuffer_);
    std::vector<uint16_t> idx = quadIndices();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(uint16_t)), idx.data(),
                 GL_STATIC_DRAW);
    return glGetError() == GL_NO_ERROR;
}

// Needs the context current. GL skips names that are 0, so this also works after an initGL that
// stopped halfway.
void GLES2Renderer::releaseGL() {
    program_.destroy();
    alphaTestProgram_.destroy();
    if (whiteTexture_) glDeleteTextures(1, &whiteTexture_);
    GLuint buffers[3] = {vertexBuffer_, quadIndexBuffer_, triangleIndexBuffer_};
    glDeleteBuffers(3, buffers);
    whiteTexture_ = vertexBuffer_ = quadIndexBuffer_ = triangleIndexBuffer_ = 0;
}

void GLES2Renderer::contextRecreated() {
    // The old names died with the old context; forget them without deleting. Textures
    // upload again on their next draw.
    Texture2D::forgetRenderer(this);
    closeQuadRun();
    // Fresh objects hold program name 0. Otherwise build, which starts with destroy, would pass an
    // old name to the new context and could delete an unrelated program there.
    program_ = GLES2Program();
    alphaTestProgram_ = GLES2Program();
    whiteTexture_ = vertexBuffer_ = quadIndexBuffer_ = triangleIndexBuffer_ = 0;
    vertexCount_ = 0;
    triangleIndices_.clear();
    if (!initGL()) log("GLES2: re-initialising after a lost context failed");
}

TextureId GLES2Renderer::createTexture(int width, int height, const uint8_t* rgba, bool linearFilter) {
    if (width <= 0 || height <= 0 || !rgba) return 0;
    // Checked here rather than through glGetError after the upload: in a browser that
    // call waits until the GPU process has drawn everything queued before it, a hitch of
    // a frame or more each time a texture is first used.
    if (maxTextureSize_ > 0 && (width > maxTextureSize_ || height > maxTextureSize_)) {
        log("GLES2: a %dx%d texture exceeds this GPU's limit of %d pixels; drawn white", width, height,
            int(maxTextureSize_));
        return 0;
    }
    flush();
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    // The bind above bypasses bindTexture, so its record is updated by hand; a stale one would
    // make a later bind be skipped.
    boundTexture_ = tex;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    GLint filter = linearFilter ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // Clamp: GLES2 samples non-power-of-two textures only with clamping and no mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return tex;
}

void GLES2Renderer::deleteTexture(TextureId id) {
    if (id == kWhiteTexture || id == whiteTexture_) return;
    absorbQuadRun();
    // Pending vertices still sample this texture, so they are drawn before its name goes.
    if (batch_.texture == id) flush();
    if (boundTexture_ == id) boundTexture_ = 0;
    GLuint name = id;
    glDeleteTextures(1, &name);
}

void GLES2Renderer::setTextureFilter(TextureId id, bool linearFilter) {
    if (id == kWhiteTexture || id == whiteTexture_) return;
    absorbQuadRun();
    // The filter belongs to the texture, not to the draw call: queued geometry has to go out
    // before it changes.
    if (batch_.texture == id) flush();
    bindTexture(id);
    GLint filter = linearFilter ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

void GLES2Renderer::beginFrame(const FrameSetup& setup) {
    frame_ = setup;
    // The returned position is dropped on purpose: vertices queued before the frame and not
    // flushed are discarded with the count below.
    closeQuadRun();
    drawCalls_ = 0;
    vertexCount_ = 0;
    triangleIndices_.clear();
    clips_.clear();
    pass_ = Pass::Normal;

    // The whole surface is cleared first: what the design area does not cover are the bars.
    glViewport(0, 0, setup.windowWidth, setup.windowHeight);
    // glClear obeys the scissor box and the colour mask, so both are reset before it; the viewport
    // does not limit it.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(setup.clearColor.r / 255.0f, setup.clearColor.g / 255.0f, setup.clearColor.b / 255.0f, 1);
    // No stencil clear here: every clip level clears its own bit when it begins.
    glClear(GL_COLOR_BUFFER_BIT);
    glViewport(setup.viewport.x, setup.viewport.y, setup.viewport.width, setup.viewport.height);

    // Design coordinates 0 to designWidth map to clip space -1 to 1. With a width of 960 the scale
    // is 2/960, so x = 480 gives 1 - 1 = 0, the centre. A size of zero or less falls back to scale
    // 1 and avoids the division.
    float sx = setup.designWidth > 0 ? 2.0f / setup.designWidth : 1.0f;
    float sy = setup.designHeight > 0 ? 2.0f / setup.designHeight : 1.0f;
    program_.setProjection(sx, sy, -1, -1);
    alphaTestProgram_.setProjection(sx, sy, -1, -1);
    // setProjection has just switched programs behind this record, so the first flush must select
    // its program again.
    usedProgram_ = nullptr;

    glEnable(GL_BLEND);
    appliedBlend_ = {0, 0};
    boundTexture_ = 0;
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glEnableVertexAttribArray(GLES2Program::kPositionAttrib);
    glEnableVertexAttribArray(GLES2Program::kColorAttrib);
    glEnableVertexAttribArray(GLES2Program::kTexCoordAttrib);
}

// At least doubles, so repeated small reservations copy little: from 0 it goes to 4096, from 4096
// to 8192, or straight to needed if that is more. Just vertexCount_ vertices are copied, so an
// open quad run must be absorbed first, and pointers handed out earlier become invalid.
void GLES2Renderer::growVertices(size_t needed) {
    size_t cap = std::max({needed, vertexCapacity_ * 2, size_t(4096)});
    std::unique_ptr<Vertex[]> grown(new Vertex[cap]);
    if (vertexCount_) std::memcpy(grown.get(), vertices_.get(), vertexCount_ * sizeof(Vertex));
    vertices_ = std::move(grown);
    vertexCapacity_ = cap;
}

void GLES2Renderer::startBatch(const BatchKey& key, int extraVertices) {
    if (!(key == batch_)) {
        flush();
        batch_ = key;
    }
    size_t needed = vertexCount_ + size_t(extraVertices);
    if (needed > vertexCapacity_) growVertices(needed);
}

// Quads written through an open run are not in vertexCount_ yet. closeQuadRun gives the position
// after the last one, and its distance from the array start is the new count; null leaves the
// count as it is.
void GLES2Renderer::absorbQuadRun() {
    if (Vertex* next = closeQuadRun()) vertexCount_ = size_t(next - vertices_.get());
}

// Single quads of the same batch that follow go through Renderer::reserveQuad straight
// into the free space behind this reservation, with no call back here until it is full.
Vertex* GLES2Renderer::reserveQuads(TextureId texture, BlendFunc blend, int quadCount) {
    absorbQuadRun();
    if (quadCount <= 0) quadCount = 0;
    startBatch({texture, blend, Kind::Quads}, quadCount * 4);
    // Taken after startBatch, which may have moved the array or emptied it by a flush.
    Vertex* out = vertices_.get() + vertexCount_;
    vertexCount_ += size_t(quadCount) * 4;
    // Rounds down so that a run holds whole quads. With capacity 4096 and 40 vertices in use,
    // (4096 - 40) / 4 = 1014 quads can follow before the next call.
    size_t freeQuads = (vertexCapacity_ - vertexCount_) / 4;
    Vertex* next = vertices_.get() + vertexCount_;
    openQuadRun(texture, blend, next, next + freeQuads * 4);
    return out;
}

void GLES2Renderer::drawTriangles(TextureId texture, BlendFunc blend, const Vertex* vertices, int vertexCount,
                                  const uint16_t* indices, int indexCount) {
    if (vertexCount <= 0 || indexCount <= 0 || !vertices || !indices) return;
    absorbQuadRun();
    if (size_t(vertexCount) > kMaxBatchVertices) {
        log("GLES2: drawTriangles with %d vertices (more than 65536) skipped", vertexCount);
        return;
    }
    // Checked before anything is queued, so a rejected call adds no vertices or indices to the
    // batch.
    for (int i = 0; i < indexCount; ++i) {
        if (indices[i] >= vertexCount) {
            log("GLES2: drawTriangles index %d out of range, skipped", int(indices[i]));
            return;
        }
    }
    BatchKey key{texture, blend, Kind::Triangles};
    // Rebased indices must stay within 16 bits. With 65000 vertices pending and 1000 more to come,
    // the sum 66000 is over the limit, so the batch is drawn and base starts at 0 again. A
    // different key needs no test, because startBatch flushes for it.
    if (key == batch_ && vertexCount_ + size_t(vertexCount) > kMaxBatchVertices) flush();
    startBatch(key, vertexCount);
    auto base = uint16_t(vertexCount_);
    std::memcpy(vertices_.get() + vertexCount_, vertices, size_t(vertexCount) * sizeof(Vertex));
    vertexCount_ += size_t(vertexCount);
    for (int i = 0; i < indexCount; ++i) triangleIndices_.push_back(uint16_t(base + indices[i]));
}

// The threshold shader runs just while marking with a threshold below 1; at 1 or more, the whole
// geometry marks the stencil, whatever its alpha. flush asks at draw time, so pass_ must not
// change while vertices are pending.
const GLES2Program& GLES2Renderer::currentProgram() const {
    return pass_ == Pass::StencilMark && alphaThreshold_ < 1 ? alphaTestProgram_ : program_;
}

void GLES2Renderer::flush() {
    absorbQuadRun();
    if (vertexCount_ == 0) return;
    const GLES2Program& program = currentProgram();
    if (usedProgram_ != &program) {
        program.use();
        usedProgram_ = &program;
    }
    bindTexture(batch_.texture);
    applyBlend(batch_.blend);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexCount_ * sizeof(Vertex)), vertices_.get(), GL_STREAM_DRAW);
    if (batch_.kind == Kind::Quads) drawQuadBatch();
    else drawTriangleBatch();
    vertexCount_ = 0;
    triangleIndices_.clear();
}

void GLES2Renderer::drawQuadBatch() {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer_);
    int quads = int(vertexCount_ / 4);
    // The index buffer covers 16384 quads, so larger batches move the attribute start instead. For
    // 20000 quads, the first draw takes 16384 from vertex 0 and the second takes 3616 from vertex
    // 65536.
    for (int first = 0; first < quads; first += kQuadsPerDraw) {
        setVertexLayout(size_t(first) * 4);
        int count = std::min(kQuadsPerDraw, quads - first);
        glDrawElements(GL_TRIANGLES, count * 6, GL_UNSIGNED_SHORT, nullptr);
        ++drawCalls_;
    }
}

void GLES2Renderer::drawTriangleBatch() {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, triangleIndexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(triangleIndices_.size() * sizeof(uint16_t)),
                 triangleIndices_.data(), GL_STREAM_DRAW);
    setVertexLayout(0);
    glDrawElements(GL_TRIANGLES, GLsizei(triangleIndices_.size()), GL_UNSIGNED_SHORT, nullptr);
    ++drawCalls_;
}

// Core GLES2 has no base-vertex draw call, so the offset goes into the attribute pointers, which
// are byte offsets into the buffer bound to GL_ARRAY_BUFFER. The colour bytes are normalised: 255
// reaches the shader as 1.0.
void GLES2Renderer::setVertexLayout(size_t firstVertex) {
    auto base = firstVertex * sizeof(Vertex);
    auto at = [base](size_t member) { return reinterpret_cast<const void*>(base + member); };
    glVertexAttribPointer(GLES2Program::kPositionAttrib, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          at(offsetof(Vertex, x)));
    glVertexAttribPointer(GLES2Program::kColorAttrib, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          at(offsetof(Vertex, r)));
    glVertexAttribPointer(GLES2Program::kTexCoordAttrib, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          at(offsetof(Vertex, u)));
}

void GLES2Renderer::bindTexture(TextureId id) {
    GLuint name = id == kWhiteTexture ? whiteTexture_ : id;
    if (name == boundTexture_) return;
    glBindTexture(GL_TEXTURE_2D, name);
    boundTexture_ = name;
}

void GLES2Renderer::applyBlend(BlendFunc blend) {
    if (blend == appliedBlend_) return;
    glBlendFunc(blend.src, blend.dst);
    appliedBlend_ = blend;
}

// Each clip level owns one stencil bit. Marking sets the level's bit where the stencil
// geometry lands; content passes where every open level's bit matches (set for a normal
// clip, clear for an inverted one), so nested clips intersect.
void GLES2Renderer::beginStencil(float alphaThreshold) {
    flush();
    ClipLayer layer;
    layer.active = clips_.size() < size_t(kMaxStencilDepth);
    if (!layer.active) log("GLES2: clipping nested deeper than %d levels is ignored", kMaxStencilDepth);
    // Pushed even when inactive, so that the matching endClip pops this level and not its parent.
    clips_.push_back(layer);
    if (!layer.active) return;
    // Level 0 gets bit 1, level 2 gets bit 4. The write mask below confines marking to that bit,
    // so the marks of outer levels survive.
    auto bit = 1u << (clips_.size() - 1);
    // The outermost level owns the whole buffer: a full clear is the driver's fast path.
    clearStencilBit(clips_.size() == 1 ? 0xFFu : bit);
    glEnable(GL_STENCIL_TEST);
    glStencilMask(bit);
    glStencilFunc(GL_ALWAYS, GLint(bit), bit);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    pass_ = Pass::StencilMark;
    alphaThreshold_ = alphaThreshold;
    // glUniform1f writes to the program in use, hence the switch here, recorded in usedProgram_.
    // With a threshold of 0.5, a fragment of alpha 0.5 is discarded and one of 0.6 marks.
    if (alphaThreshold < 1) {
        alphaTestProgram_.use();
        glUniform1f(alphaThresholdUniform_, alphaThreshold);
        usedProgram_ = &alphaTestProgram_;
    }
}

void GLES2Renderer::clearStencilBit(unsigned bit) {
    // glClear respects the stencil write mask, so bits outside it keep their value. A later clip
    // at the same depth reuses the bit and needs it cleared.
    glStencilMask(bit);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
}

void GLES2Renderer::beginClippedContent(bool inverted) {
    flush();
    if (clips_.empty()) return;
    clips_.back().inverted = inverted;
    pass_ = Pass::Normal;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    applyContentTest();
}

// Builds one comparison for the open levels. With level 0 normal and level 1 inverted, mask is 3
// and ref is 1: a pixel passes where bit 0 is set and bit 1 is clear. Inactive levels add nothing,
// and the write mask of 0 keeps content from altering the marks.
void GLES2Renderer::applyContentTest() {
    unsigned mask = 0, ref = 0;
    for (size_t i = 0; i < clips_.size(); ++i) {
        if (!clips_[i].active) continue;
        mask |= 1u << i;
        if (!clips_[i].inverted) ref |= 1u << i;
    }
    if (mask == 0) {
        glDisable(GL_STENCIL_TEST);
        return;
    }
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0);
    glStencilFunc(GL_EQUAL, GLint(ref), mask);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void GLES2Renderer::endClip() {
    // Content of the closing level must be drawn while its test is still in force; afterwards the
    // test is rebuilt from the levels that remain.
    flush();
    if (clips_.empty()) return;
    clips_.pop_back();
    pass_ = Pass::Normal;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    applyContentTest();
}

void GLES2Renderer::endFrame() {
    flush();
    // Clips left open would otherwise keep the stencil test and colour mask in force after the
    // frame.
    if (!clips_.empty()) {
        log("GLES2: frame ended with %d open clip(s)", int(clips_.size()));
        clips_.clear();
        pass_ = Pass::Normal;
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDisable(GL_STENCIL_TEST);
    }
    drawCallsLastFrame_ = drawCalls_;
}

// Reads the bound framebuffer at the window size given to the last beginFrame. Nothing is flushed
// here, so call it after endFrame to include queued geometry. An empty image means no size or a GL
// error.
Image GLES2Renderer::readPixels() {
    Image img;
    int w = frame_.windowWidth, h = frame_.windowHeight;
    if (w <= 0 || h <= 0) return img;
    std::vector<uint8_t> raw(size_t(w) * size_t(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    if (glGetError() != GL_NO_ERROR) {
        log("GLES2: readPixels failed");
        return img;
    }
    // GL rows run bottom to top; images run top to bottom.
    img.width = w;
    img.height = h;
    img.pixels.resize(raw.size());
    size_t row = size_t(w) * 4;
    // With h = 3, image row 0 comes from GL row 2 and row 2 from GL row 0.
    for (int y = 0; y < h; ++y) std::memcpy(&img.pixels[size_t(y) * row], &raw[size_t(h - 1 - y) * row], row);
    return img;
}

} // namespace eng
