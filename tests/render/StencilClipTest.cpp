/*
 * Draws frames through the renderer's stencil clip and probes single pixels to see which colour
 * won. A clip is opened by beginStencil, the quads drawn next mark the mask, beginClippedContent
 * ends the marking and picks whether content shows inside the marks or, when passed true, outside
 * them, and endClip returns to the enclosing state. Every frame starts with a full red quad, so
 * red at a probe means that the later content was kept out there.
 */
#include "tests/render/RenderFixture.h"

namespace eng::test {
namespace {

using StencilClipTest = RenderFixture;

const Rgba kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255}, kWhite{255, 255, 255, 255};

TEST_F(StencilClipTest, NormalClipShowsContentOnlyInsideStencil) {
    Image img = render([&] {
        fullQuad(kRed);
        renderer_->beginStencil(1);
        quad(190, 310, 100, 100, kWhite);
        renderer_->beginClippedContent(false);
        fullQuad(kBlue);
        renderer_->endClip();
    });
    // The mark spans x 190 to 290 and y 310 to 410, so this probe is its centre and (50, 50) lies
    // well outside.
    expectNear(atPoint(img, 240, 360), kBlue);
    expectNear(atPoint(img, 50, 50), kRed);
}

TEST_F(StencilClipTest, InvertedClipLeavesHoleShowingWhatIsBelow) {
    Image img = render([&] {
        fullQuad(kRed);
        renderer_->beginStencil(1);
        quad(190, 310, 100, 100, kWhite);
        renderer_->beginClippedContent(true);
        fullQuad(kBlue);
        renderer_->endClip();
    });
    expectNear(atPoint(img, 240, 360), kRed); // the hole
    expectNear(atPoint(img, 50, 50), kBlue);
    expectNear(atPoint(img, 450, 700), kBlue);
}

TEST_F(StencilClipTest, AlphaThresholdDiscardsTransparentStencilTexels) {
    // Left half opaque, right half 25% alpha: threshold 0.5 keeps only the left half.
    TextureId mask = texture(2, 1, [](int x, int) {
        return x == 0 ? Rgba{255, 255, 255, 255} : Rgba{64, 64, 64, 64};
    });
    struct Case {
        float threshold;
        Rgba left, right;
    };
    // The right texel's alpha is 64 / 255, about 0.25: under 0.5 it leaves no mark, over 0.1 it
    // does. A threshold of 1 switches the alpha test off, so even the faint half marks.
    const Case cases[] = {{0.5f, kBlue, kRed}, {0.1f, kBlue, kBlue}, {1.0f, kBlue, kBlue}};
    for (const Case& c : cases) {
        Image img = render([&] {
            fullQuad(kRed);
            renderer_->beginStencil(c.threshold);
            // The mask stretches over x 140 to 340 and changes texel at 240. The probes at 160 and
            // 320 sit at u 0.1 and 0.9, beyond the texel centres, so filtering between the two
            // texels cannot blur the result.
            quad(140, 310, 200, 100, kWhite, mask);
            renderer_->beginClippedContent(false);
            fullQuad(kBlue);
            renderer_->endClip();
        });
        expectNear(atPoint(img, 160, 360), c.left);
        expectNear(atPoint(img, 320, 360), c.right);
    }
}

TEST_F(StencilClipTest, StencilGeometryDrawsNoColour) {
    Image img = render([&] {
        fullQuad(kRed);
        renderer_->beginStencil(1);
        // Covers the whole 480 x 720 view in white, so a stencil pass that wrote colour would turn
        // the probe white.
        quad(0, 0, 480, 720, kWhite);
        renderer_->beginClippedContent(false);
        renderer_->endClip();
    });
    expectNear(atPoint(img, 240, 360), kRed);
}

TEST_F(StencilClipTest, NestedClipsIntersectAndUnwind) {
    // Outer clip: left half. Inner inverted clip: a hole in the middle. Content: blue.
    Image img = render([&] {
        fullQuad(kRed);
        renderer_->beginStencil(1);
        quad(0, 0, 240, 720, kWhite);
        renderer_->beginClippedContent(false);
        renderer_->beginStencil(1);
        quad(140, 310, 200, 100, kWhite);
        renderer_->beginClippedContent(true);
        fullQuad(kBlue);
        renderer_->endClip();
        quad(0, 0, 480, 40, kGreen); // back under the outer clip only
        renderer_->endClip();
        quad(0, 700, 480, 20, kGreen); // unclipped
    });
    expectNear(atPoint(img, 100, 500), kBlue); // outer in, inner out
    expectNear(atPoint(img, 200, 360), kRed);  // the inner hole
    expectNear(atPoint(img, 300, 360), kRed);  // outside the outer clip
    // The inverted inner clip alone would let blue through here, so red shows that the inner clip
    // is combined with the outer one.
    expectNear(atPoint(img, 300, 500), kRed);
    expectNear(atPoint(img, 100, 20), kGreen);
    expectNear(atPoint(img, 400, 20), kRed);
    expectNear(atPoint(img, 400, 710), kGreen);
}

TEST_F(StencilClipTest, SecondClipInFrameStartsFromCleanStencil) {
    Image img = render([&] {
        fullQuad(kRed);
        renderer_->beginStencil(1);
        quad(0, 0, 100, 100, kWhite);
        renderer_->beginClippedContent(false);
        renderer_->endClip();
        renderer_->beginStencil(1);
        quad(300, 300, 100, 100, kWhite);
        renderer_->beginClippedContent(false);
        fullQuad(kBlue);
        renderer_->endClip();
    });
    expectNear(atPoint(img, 50, 50), kRed); // the first mark does not leak into the second clip
    expectNear(atPoint(img, 350, 350), kBlue);
}

TEST_F(StencilClipTest, MarksOfTheLastFrameDoNotLeak) {
    auto clipFrame = [&](float x) {
        return render([&] {
            fullQuad(kRed);
            renderer_->beginStencil(1);
            quad(x, 0, 100, 100, kWhite);
            renderer_->beginClippedContent(false);
            fullQuad(kBlue);
            renderer_->endClip();
        });
    };
    // Only the marks of this frame matter, so its image is dropped. If they survived, (50, 50)
    // would be blue in the second frame.
    clipFrame(0);
    Image img = clipFrame(300);
    expectNear(atPoint(img, 50, 50), kRed);
    expectNear(atPoint(img, 350, 50), kBlue);
}

} // namespace
} // namespace eng::test
