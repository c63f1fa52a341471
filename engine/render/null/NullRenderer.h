#pragma once
// A renderer that draws nothing and records every command, for tests: textures made and
// deleted, quads and triangles with their texture, blend and vertices, stencil
// operations, and draw calls (consecutive geometry with the same texture and blend
// counts as one call, as a batching backend would).
#include <map>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace eng {

class NullRenderer : public Renderer {
public:
    enum class Kind { Quads, Triangles, BeginStencil, BeginContent, EndClip };

    struct Command {
        Kind kind = Kind::Quads;
        TextureId texture = kWhiteTexture;
        BlendFunc blend;
        std::vector<Vertex> vertices;  ///< Quads: 4 per quad (BL, BR, TL, TR)
        std::vector<uint16_t> indices; ///< Triangles only
        float alphaThreshold = 1;      ///< BeginStencil
        bool inverted = false;         ///< BeginContent
        int clipDepth = 0;             ///< open clips around this command
        bool stencilPass = false;      ///< geometry that only marks the stencil
    };

    /// One recorded quad, flattened out of the Quads commands.
    struct Quad {
        TextureId texture;
        BlendFunc blend;
        Vertex v[4]; ///< BL, BR, TL, TR
        int clipDepth;
        bool stencilPass;
        Rect bounds() const; ///< axis-aligned hull of the positions
    };

    struct TextureInfo {
        int width = 0, height = 0;
        bool linear = true;
        bool alive = true;
        std::vector<uint8_t> pixels;
    };

    NullRenderer() = default;

    // Renderer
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
    Image readPixels() override { return {}; }
    void contextRecreated() override;
    int drawCallsLastFrame() const override { return lastFrameDrawCalls_; }

    // --- queries -----------------------------------------------------------------
    const std::vector<Command>& commands() const { return commands_; }
    std::vector<Quad> quads() const;
    /// Quads drawn with `texture` only.
    std::vector<Quad> quadsWithTexture(TextureId texture) const;
    int quadCount() const;
    /// Triangle-list commands only.
    std::vector<const Command*> triangleCommands() const;
    /// Kinds in order, e.g. "stencil(1) quads content(inverted) quads end".
    std::string sequence() const;
    /// Draw calls since the last clear() or beginFrame().
    int drawCalls() const { return drawCalls_; }
    int framesBegun() const { return frames_; }
    const FrameSetup& lastSetup() const { return setup_; }
    /// Open clips (0 when every beginStencil was closed).
    int clipDepth() const { return depth_; }
    bool stencilPassOpen() const { return inStencilPass_; }

    const TextureInfo* texture(TextureId id) const;
    int texturesCreated() const { return created_; }
    int texturesAlive() const;
    /// Forgets the recorded commands and the draw-call count (textures stay).
    void clear();

private:
    void countCall(TextureId texture, BlendFunc blend);
    Command& push(Kind kind);

    std::vector<Command> commands_;
    std::map<TextureId, TextureInfo> textures_;
    TextureId nextId_ = 1;
    int created_ = 0;
    int drawCalls_ = 0, lastFrameDrawCalls_ = 0, frames_ = 0;
    bool batchOpen_ = false;
    TextureId batchTexture_ = kWhiteTexture;
    BlendFunc batchBlend_;
    int depth_ = 0;
    bool inStencilPass_ = false;
    FrameSetup setup_;
};

} // namespace eng
