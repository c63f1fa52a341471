#include "tests/render/RenderFixture.h"

#include <cmath>
#include <string>

#include "tests/platform/LogCapture.h"

namespace eng::test {
namespace {

using GLES2RendererTest = RenderFixture;

struct TintCase {
    Rgba tint;   ///< premultiplied vertex colour
    Rgba centre; ///< over the black clear
};

TEST_F(GLES2RendererTest, TintedQuadCentreColour) {
    const TintCase cases[] = {
        {{255, 255, 255, 255}, {255, 255, 255, 255}},
        {{255, 128, 0, 255}, {255, 128, 0, 255}},
        {{128, 64, 0, 128}, {128, 64, 0, 255}}, // half opacity over black
        {{0, 0, 0, 0}, {0, 0, 0, 255}},
    };
    for (const TintCase& c : cases) {
        Image img = render([&] { quad(200, 300, 80, 120, c.tint); });
        expectNear(atPoint(img, 240, 360), c.centre);
        expectNear(atPoint(img, 100, 100), {0, 0, 0, 255});
    }
}

TEST_F(GLES2RendererTest, TextureTimesVertexColourBlendsPremultiplied) {
    // Premultiplied half-transparent green texel over an opaque red background.
    TextureId tex = texture(2, 2, [](int, int) { return Rgba{0, 128, 0, 128}; });
    ASSERT_NE(tex, 0u);
    Image img = render([&] {
        fullQuad({255, 0, 0, 255});
        quad(100, 100, 100, 100, {255, 255, 255, 255}, tex);
    });
    expectNear(atPoint(img, 150, 150), {127, 128, 0, 255});
}

TEST_F(GLES2RendererTest, TextureRowsRunTopToBottomAndReadbackIsTopDown) {
    // Top row red, bottom row blue; v = 0 is the first row handed over.
    TextureId tex = texture(1, 2, [](int, int y) {
        return y == 0 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255};
    });
    Image img = render([&] { quad(0, 0, 480, 720, {255, 255, 255, 255}, tex); });
    expectNear(atPoint(img, 240, 700), {255, 0, 0, 255});
    expectNear(atPoint(img, 240, 20), {0, 0, 255, 255});
    // Image row 0 is the top of the surface.
    EXPECT_EQ(img.pixels[0], 255);
    EXPECT_EQ(img.pixels[2], 0);
}

TEST_F(GLES2RendererTest, RotatedFrameFromSheetMapsCornersThroughUVs) {
    // A 2 x 4 sheet whose frame is stored turned 90 degrees clockwise: the frame's top
    // (red) lies along the sheet's right column. Corner UVs undo the turn.
    TextureId sheet = texture(2, 4, [](int x, int) {
        return x == 1 ? Rgba{255, 0, 0, 255} : Rgba{0, 255, 0, 255};
    });
    Image img = render([&] {
        Vertex* v = renderer_->reserveQuads(sheet, BlendFunc::premultiplied(), 1);
        const float x0 = 140, y0 = 260, x1 = 340, y1 = 360; // 2:1 on screen, 1:2 in the sheet
        v[0] = {x0, y0, 255, 255, 255, 255, 0, 0};          // bottom-left  <- sheet top-left
        v[1] = {x1, y0, 255, 255, 255, 255, 0, 1};          // bottom-right <- sheet bottom-left
        v[2] = {x0, y1, 255, 255, 255, 255, 1, 0};          // top-left     <- sheet top-right
        v[3] = {x1, y1, 255, 255, 255, 255, 1, 1};          // top-right    <- sheet bottom-right
    });
    expectNear(atPoint(img, 240, 350), {255, 0, 0, 255}); // frame top row
    expectNear(atPoint(img, 240, 270), {0, 255, 0, 255}); // frame bottom row
}

TEST_F(GLES2RendererTest, TriangleFanCoversQuarterForRadialProgress) {
    // A 25% radial: centre (240,360), from 12 o'clock clockwise to 3 o'clock.
    std::vector<Vertex> v;
    const float cx = 240, cy = 360, r = 150;
    v.push_back({cx, cy, 255, 255, 255, 255, 0.5f, 0.5f});
    const int steps = 8;
    for (int i = 0; i <= steps; ++i) {
        float a = float(M_PI) / 2 - float(M_PI) / 2 * float(i) / steps;
        v.push_back({cx + r * std::cos(a), cy + r * std::sin(a), 255, 255, 255, 255, 0, 0});
    }
    std::vector<uint16_t> idx;
    for (int i = 1; i <= steps; ++i) idx.insert(idx.end(), {0, uint16_t(i), uint16_t(i + 1)});
    Image img = render([&] {
        renderer_->drawTriangles(kWhiteTexture, BlendFunc::premultiplied(), v.data(), int(v.size()),
                                 idx.data(), int(idx.size()));
    });
    expectNear(atPoint(img, 290, 410), {255, 255, 255, 255}); // upper right: filled
    for (auto [x, y] : {std::pair{190.f, 410.f}, {190.f, 310.f}, {290.f, 310.f}})
        expectNear(atPoint(img, x, y), {0, 0, 0, 255});
}

TEST_F(GLES2RendererTest, BadTriangleIndicesAreSkipped) {
    Vertex v[3] = {{0, 0, 255, 255, 255, 255, 0, 0},
                   {480, 0, 255, 255, 255, 255, 0, 0},
                   {0, 720, 255, 255, 255, 255, 0, 0}};
    const uint16_t idx[3] = {0, 1, 7};
    Image img =
        render([&] { renderer_->drawTriangles(kWhiteTexture, BlendFunc::premultiplied(), v, 3, idx, 3); });
    expectNear(atPoint(img, 50, 50), {0, 0, 0, 255});
    EXPECT_EQ(renderer_->drawCallsLastFrame(), 0);
}

// Beyond the context's limit a texture is refused before any GL call (so nothing waits
// on an error query); what refers to it draws white and later uploads still work.
TEST_F(GLES2RendererTest, TextureBeyondTheSizeLimitIsRefusedAndDrawsWhite) {
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    ASSERT_GT(limit, 0);
    LogCapture log;
    const struct { int w, h; } sizes[] = {{limit + 1, 1}, {1, limit + 1}};
    for (const auto& size : sizes) {
        std::vector<uint8_t> px(size_t(size.w) * size_t(size.h) * 4, 0);
        EXPECT_EQ(renderer_->createTexture(size.w, size.h, px.data(), false), 0u);
    }
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[0].find(std::to_string(limit + 1) + "x1"), std::string::npos) << log.lines[0];
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    TextureId blue = texture(2, 2, [](int, int) { return Rgba{0, 0, 255, 255}; });
    ASSERT_NE(blue, 0u);
    Image img = render([&] {
        quad(100, 100, 100, 100, {255, 255, 255, 255}, 0);
        quad(300, 300, 100, 100, {255, 255, 255, 255}, blue);
    });
    expectNear(atPoint(img, 150, 150), {255, 255, 255, 255});
    expectNear(atPoint(img, 350, 350), {0, 0, 255, 255});
}

class BatchingTest : public RenderFixture {
public:
    using RenderFixture::quad;
    GLES2Renderer& r() { return *renderer_; }
};

TEST_F(BatchingTest, DrawCallsFollowTextureBlendAndStencilChanges) {
    TextureId a = texture(1, 1, [](int, int) { return Rgba{255, 0, 0, 255}; });
    TextureId b = texture(1, 1, [](int, int) { return Rgba{0, 255, 0, 255}; });
    struct Case {
        const char* name;
        int calls;
        std::function<void()> body;
    };
    const Rgba w{255, 255, 255, 255};
    const Case cases[] = {
        {"empty frame", 0, [] {}},
        {"same texture", 1,
         [&] {
             for (int i = 0; i < 50; ++i) quad(float(i), 0, 5, 5, w, a);
         }},
        {"alternating textures", 4,
         [&] {
             quad(0, 0, 5, 5, w, a);
             quad(0, 0, 5, 5, w, b);
             quad(0, 0, 5, 5, w, a);
             quad(0, 0, 5, 5, w, b);
         }},
        {"blend change", 2,
         [&] {
             quad(0, 0, 5, 5, w, a);
             quad(0, 0, 5, 5, w, a, BlendFunc::additive());
         }},
        {"quads then triangles", 2,
         [&] {
             quad(0, 0, 5, 5, w, a);
             Vertex v[3] = {{0, 0, 255, 255, 255, 255, 0, 0},
                            {5, 0, 255, 255, 255, 255, 0, 0},
                            {0, 5, 255, 255, 255, 255, 0, 0}};
             const uint16_t idx[3] = {0, 1, 2};
             r().drawTriangles(a, BlendFunc::premultiplied(), v, 3, idx, 3);
         }},
        {"stencil splits", 3,
         [&] {
             quad(0, 0, 5, 5, w, a);
             r().beginStencil(1);
             quad(0, 0, 5, 5, w, a);
             r().beginClippedContent(false);
             r().endClip();
             quad(0, 0, 5, 5, w, a);
         }},
        {"more quads than 16-bit indices reach", 2,
         [&] { r().reserveQuads(a, BlendFunc::premultiplied(), 20000); }},
    };
    for (const Case& c : cases) {
        render(c.body);
        EXPECT_EQ(renderer_->drawCallsLastFrame(), c.calls) << c.name;
    }
}

// Single quads after the first of a batch are written straight into the batch's free
// space; whatever comes next (a bulk reservation, growth of the buffer, another texture,
// triangles, the end of the frame) must take them back in order.
TEST_F(BatchingTest, SingleQuadRunsSurviveGrowthAndMixedCalls) {
    TextureId a = texture(1, 1, [](int, int) { return Rgba{255, 0, 0, 255}; });
    TextureId b = texture(1, 1, [](int, int) { return Rgba{0, 255, 0, 255}; });
    const Rgba w{255, 255, 255, 255};
    Image img = render([&] {
        // 3000 quads of a: 12000 vertices, past the first buffer of 4096.
        for (int i = 0; i < 2999; ++i) quad(float(i % 100), float(i / 100), 1, 1, w, a);
        quad(400, 600, 40, 40, w, a);
        // A bulk reservation of the same texture lands behind the run.
        Vertex* v = r().reserveQuads(a, BlendFunc::premultiplied(), 2);
        for (int k = 0; k < 2; ++k) {
            float x = 100 + 60 * float(k);
            v[4 * k + 0] = {x, 300, 255, 255, 255, 255, 0, 1};
            v[4 * k + 1] = {x + 40, 300, 255, 255, 255, 255, 1, 1};
            v[4 * k + 2] = {x, 340, 255, 255, 255, 255, 0, 0};
            v[4 * k + 3] = {x + 40, 340, 255, 255, 255, 255, 1, 0};
        }
        quad(300, 300, 40, 40, w, a); // and single quads go on after it
        quad(300, 400, 40, 40, w, b);
        Vertex tri[3] = {{0, 500, 255, 255, 255, 255, 0, 0},
                         {60, 500, 255, 255, 255, 255, 0, 0},
                         {0, 560, 255, 255, 255, 255, 0, 0}};
        const uint16_t idx[3] = {0, 1, 2};
        r().drawTriangles(b, BlendFunc::premultiplied(), tri, 3, idx, 3);
        quad(400, 400, 40, 40, w, a);
    });
    EXPECT_EQ(renderer_->drawCallsLastFrame(), 4); // a (3000 + 2 + 1) | b quad | b triangles | a
    expectNear(atPoint(img, 50.5f, 10.5f), {255, 0, 0, 255});
    expectNear(atPoint(img, 420, 620), {255, 0, 0, 255});
    expectNear(atPoint(img, 120, 320), {255, 0, 0, 255});
    expectNear(atPoint(img, 180, 320), {255, 0, 0, 255});
    expectNear(atPoint(img, 320, 320), {255, 0, 0, 255});
    expectNear(atPoint(img, 320, 420), {0, 255, 0, 255});
    expectNear(atPoint(img, 10, 510), {0, 255, 0, 255});
    expectNear(atPoint(img, 420, 420), {255, 0, 0, 255});
}

TEST_F(GLES2RendererTest, ManyQuadsInOneBatchAllLand) {
    // 20000 quads crosses the 16-bit chunk boundary; the last quad must still be drawn.
    Image img = render([&] {
        Vertex* v = renderer_->reserveQuads(kWhiteTexture, BlendFunc::premultiplied(), 20000);
        for (int i = 0; i < 20000; ++i) {
            float x = i == 19999 ? 400 : 0, y = i == 19999 ? 600 : 0, s = i == 19999 ? 40 : 1;
            Vertex* q = v + i * 4;
            q[0] = {x, y, 0, 0, 255, 255, 0, 0};
            q[1] = {x + s, y, 0, 0, 255, 255, 0, 0};
            q[2] = {x, y + s, 0, 0, 255, 255, 0, 0};
            q[3] = {x + s, y + s, 0, 0, 255, 255, 0, 0};
        }
    });
    expectNear(atPoint(img, 420, 620), {0, 0, 255, 255});
}

struct LetterboxCase {
    int w, h;
    int barLeft, barBottom; ///< size of the bars in pixels
};

TEST_F(GLES2RendererTest, LetterboxBarsAreBlack) {
    const LetterboxCase cases[] = {
        {1080, 1920, 0, 150}, // taller than 2:3: bars above and below
        {768, 1024, 43, 0},   // wider than 2:3: bars left and right
        {480, 720, 0, 0},
    };
    for (const LetterboxCase& c : cases) {
        renderer_.reset();
        context_.reset();
        open(c.w, c.h);
        if (IsSkipped()) return;
        EXPECT_NEAR(frame_.viewport.x, c.barLeft, 1);
        EXPECT_NEAR(frame_.viewport.y, c.barBottom, 1);
        Image img = render([&] { fullQuad({255, 255, 255, 255}); });
        ASSERT_EQ(img.width, c.w);
        ASSERT_EQ(img.height, c.h);
        int x0 = frame_.viewport.x, y0 = frame_.viewport.y;
        int x1 = x0 + frame_.viewport.width, y1 = y0 + frame_.viewport.height;
        expectNear(at(img, c.w / 2, c.h / 2), {255, 255, 255, 255});
        expectNear(at(img, x0 + 1, y0 + 1), {255, 255, 255, 255});
        expectNear(at(img, x1 - 2, y1 - 2), {255, 255, 255, 255});
        if (c.barBottom > 1) {
            expectNear(at(img, c.w / 2, y0 - 2), {0, 0, 0, 255});
            expectNear(at(img, c.w / 2, y1 + 1), {0, 0, 0, 255});
            expectNear(at(img, 0, 0), {0, 0, 0, 255});
            expectNear(at(img, c.w - 1, c.h - 1), {0, 0, 0, 255});
        }
        if (c.barLeft > 1) {
            expectNear(at(img, x0 - 2, c.h / 2), {0, 0, 0, 255});
            expectNear(at(img, x1 + 1, c.h / 2), {0, 0, 0, 255});
        }
    }
}

TEST_F(GLES2RendererTest, FrameClearsToItsClearColour) {
    renderer_.reset();
    context_.reset();
    open(768, 1024);
    if (IsSkipped()) return;
    frame_.clearColor = {26, 26, 38};
    Image img = render([&] { quad(100, 100, 50, 50, {255, 255, 255, 255}); });
    expectNear(at(img, 5, 512), {26, 26, 38, 255});        // the bar
    expectNear(atPoint(img, 300, 500), {26, 26, 38, 255}); // the design area under nothing
    expectNear(atPoint(img, 125, 125), {255, 255, 255, 255});
}

TEST_F(GLES2RendererTest, DrawsAfterContextRecreated) {
    renderer_->contextRecreated();
    TextureId tex = texture(1, 1, [](int, int) { return Rgba{0, 255, 0, 255}; });
    Image img = render([&] { quad(0, 0, 480, 720, {255, 255, 255, 255}, tex); });
    expectNear(atPoint(img, 240, 360), {0, 255, 0, 255});
}

} // namespace
} // namespace eng::test
