#pragma once
// OpenGL ES 2.0 backend of the render interface. Geometry arrives already in design
// points; consecutive submissions with the same texture, blend function, program and
// primitive kind share one draw call. Quads use a static index buffer (6 indices per
// quad), triangle lists bring their own indices. Needs a current GLES2 context for its
// whole life (an SDL window context or an EglOffscreenContext).
//
// Texture coordinates: (0, 0) is the first pixel row handed to createTexture (the top
// of the image), (1, 1) the bottom-right corner.
#include <GLES2/gl2.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/gles2/GLES2Program.h"

namespace eng {

class GLES2Renderer : public Renderer {
public:
    /// Null (with a log line) when the shaders do not build on the current context.
    static std::unique_ptr<GLES2Renderer> create();
    ~GLES2Renderer() override;

    TextureId createTexture(int width, int height, const uint8_t* rgba, bool linearFilter) override;
    void deleteTexture(TextureId id) override;
    void setTextureFilter(TextureId id, bool linearFilter) override;

    void beginFrame(const FrameSetup& setup) override;
    Vertex* reserveQuads(TextureId texture, BlendFunc blend, int quadCount) override;
    void drawTriangles(TextureId texture, BlendFunc blend, const Vertex* vertices, int vertexCount,
                       const uint16_t* indices, int indexCount) override;

    void beginStencil(float alphaThreshold) override;
    void beginClippedContent(bool inverted) override;
    void endClip() override;

    void endFrame() override;
    Image readPixels() override;

    void contextRecreated() override;
    int drawCallsLastFrame() const override { return drawCallsLastFrame_; }
    /// Draw calls issued so far in the frame being built.
    int drawCallsThisFrame() const { return drawCalls_; }

    static constexpr int kMaxStencilDepth = 8;

private:
    enum class Kind { Quads, Triangles };
    enum class Pass { Normal, StencilMark };
    struct BatchKey {
        TextureId texture = kWhiteTexture;
        BlendFunc blend;
        Kind kind = Kind::Quads;
        bool operator==(const BatchKey&) const = default;
    };
    struct ClipLayer {
        bool inverted = false;
        bool active = false; ///< false when nested beyond kMaxStencilDepth
    };

    GLES2Renderer() = default;
    bool initGL();
    void releaseGL();
    /// Takes back the quads written through Renderer::reserveQuad.
    void absorbQuadRun();
    void startBatch(const BatchKey& key, int extraVertices);
    void growVertices(size_t needed);
    void flush();
    void drawQuadBatch();
    void drawTriangleBatch();
    void bindTexture(TextureId id);
    void applyBlend(BlendFunc blend);
    void setVertexLayout(size_t firstVertex);
    void clearStencilBit(unsigned bit);
    void applyContentTest();
    const GLES2Program& currentProgram() const;

    GLES2Program program_, alphaTestProgram_;
    GLint alphaThresholdUniform_ = -1;
    GLuint whiteTexture_ = 0;
    GLint maxTextureSize_ = 0; ///< the context's GL_MAX_TEXTURE_SIZE
    GLuint vertexBuffer_ = 0, quadIndexBuffer_ = 0, triangleIndexBuffer_ = 0;

    std::unique_ptr<Vertex[]> vertices_;
    size_t vertexCapacity_ = 0, vertexCount_ = 0;
    std::vector<uint16_t> triangleIndices_;
    BatchKey batch_;

    FrameSetup frame_;
    Pass pass_ = Pass::Normal;
    float alphaThreshold_ = 1;
    std::vector<ClipLayer> clips_;
    GLuint boundTexture_ = 0;
    BlendFunc appliedBlend_{0, 0};
    const GLES2Program* usedProgram_ = nullptr;
    int drawCalls_ = 0, drawCallsLastFrame_ = 0;
};

} // namespace eng
