// Generated monsters and fruits drawn by the skeleton runtime on the headless GLES2
// renderer, each in two poses: every skeleton draws, and its second pose differs from the
// first. With VORELUND_DOCS=1 the sheet is also written to docs/skeleton-poses.png
// (scripts/skeleton-poses runs this).
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "hosts/desktop/PngWriter.h"
#include "tests/render/RenderFixture.h"

namespace eng::test {
namespace {

// Every column of the 1200 x 400 surface holds one skeleton twice, placed by place() in the upper
// and lower cell. The test advances both rows together through the director, draws them over a
// flat background and uses covered() to measure and copy each cell. Comparing the two copies shows
// whether the poses differ, which works because both cells place the skeleton at the same offset.
constexpr int kCell = 150, kRow = 200, kColumns = 8, kWidth = kCell * kColumns, kHeight = 2 * kRow;

// Top row: walking (fruits: their stage idle); bottom row: the second animation.
// Fruits go into their in-flight spin after 6 steps of the idle, keeping the stage look.
struct Column {
    // Path without extension, from which place() forms the .json and .atlas names.
    const char* file;
    const char* first;
    const char* second;
};
// The name "rotation" in the last field is also what the test uses to recognise a fruit.
const Column kColumns_[kColumns] = {
    {"monster/ball0", "ball1_walking", "ball1_attack"},
    {"monster/ball1", "ball2_walking", "ball2_qualm"},
    {"monster/boar1", "boar2_walking", "boar2_bite"},
    {"monster/octopus1", "octopus2_walking", "octopus2_attack"},
    {"monster/bug2", "bug3_walking", "bug3_call"},
    {"monster/ghost3", "ghost4_walking", "ghost4_attack"},
    {"fruits/cherry", "cherry3_waiting", "rotation"},
    {"fruits/mango", "mango4_waiting", "rotation"},
};

class SkeletonPosesTest : public RenderFixture {
protected:
    void SetUp() override {
        // Called in place of RenderFixture::SetUp(), which would open a 480 x 720 surface.
        open(kWidth, kHeight);
        if (IsSkipped()) return;
        // open() has fitted frame_ to a 480 x 720 design, here a viewport of 267 x 400; these
        // values make one design point one pixel again.
        frame_.viewport = {0, 0, kWidth, kHeight};
        frame_.designWidth = kWidth;
        frame_.designHeight = kHeight;
        Director::reset();
        FileUtils::getInstance()->reset();
        FileUtils::getInstance()->setResourceRoot(VORELUND_ASSET_ROOT);
        FileUtils::getInstance()->setSearchPaths({"hd_yingyu/cn"});
        auto* d = Director::getInstance();
        d->setFrameSize(kWidth, kHeight);
        d->setDesignResolutionSize(kWidth, kHeight, ResolutionPolicy::ShowAll);
        d->setRenderer(renderer_.get());
        scene_ = Scene::create();
        d->runWithScene(scene_);
        d->step();
    }
    void TearDown() override {
        Director::reset();
        scene_.reset();
        TextureCache::getInstance()->removeAll();
        // Drops the asset root and search path set above, so they do not reach later tests in the
        // same process.
        FileUtils::getInstance()->reset();
        RenderFixture::TearDown();
    }
    RefPtr<SkeletonAnimation> place(const Column& c, const char* animation, int column, int row) {
        auto s =
            SkeletonAnimation::create(std::string(c.file) + ".json", std::string(c.file) + ".atlas", 1.0f);
        if (!s || !s->isLoaded()) return nullptr;
        // Setup bounds centred across the cell, standing 20 above the row's floor.
        const Rect b = s->getSkeletonBounds();
        // Subtracting the bounds makes up for a skeleton whose origin is not at its feet or
        // centre. Column 2 is centred on x 150 * 2.5 = 375; row 0 stands at y 220 and row 1 at y
        // 20, since world y grows upwards while row 0 is the top one.
        s->setPosition(kCell * (column + 0.5f) - b.midX(), kRow * (1 - row) + 20 - b.minY());
        s->setAnimation(0, animation, true);
        scene_->addChild(s);
        return s;
    }
    /// Pixels in a cell that differ from the background.
    static int covered(const Image& img, int column, int row, std::vector<uint8_t>* copy = nullptr) {
        int n = 0;
        for (int y = row * kRow; y < (row + 1) * kRow; ++y)
            for (int x = column * kCell; x < (column + 1) * kCell; ++x) {
                const uint8_t* p = &img.pixels[(size_t(y) * kWidth + size_t(x)) * 4];
                if (copy) copy->insert(copy->end(), p, p + 4);
                // Adds one when the summed channel difference from the background (40, 44, 52)
                // exceeds 24: (50, 50, 60) differs by 10 + 6 + 8 = 24 and is not counted.
                n += std::abs(p[0] - 40) + std::abs(p[1] - 44) + std::abs(p[2] - 52) > 24;
            }
        return n;
    }
    RefPtr<Scene> scene_;
};

TEST_F(SkeletonPosesTest, MonstersAndFruitsInTwoPoses) {
    // Must keep the colour that covered() compares against, and is added first so that it lies
    // behind the skeletons.
    scene_->addChild(LayerColor::create(Color4B{40, 44, 52, 255}, kWidth, kHeight));
    std::vector<RefPtr<SkeletonAnimation>> inFlight;
    for (int i = 0; i < kColumns; ++i) {
        const Column& c = kColumns_[i];
        ASSERT_TRUE(place(c, c.first, i, 0)) << c.file;
        const bool fruit = std::string(c.second) == "rotation";
        // A fruit starts on the same idle in both rows; only the later switch sets its lower pose
        // apart.
        auto second = place(c, fruit ? c.first : c.second, i, 1);
        ASSERT_TRUE(second) << c.file;
        if (fruit) inFlight.push_back(second);
    }
    for (int i = 0; i < 18; ++i) {
        // The switch comes before the seventh step, leaving 6 steps of idle and 12 of spin.
        if (i == 6)
            for (auto& s : inFlight) s->setAnimation(0, "rotation", true);
        Director::getInstance()->step();
    }
    Director::getInstance()->drawFrame();
    const Image img = renderer_->readPixels();
    ASSERT_EQ(img.width, kWidth);
    ASSERT_EQ(img.height, kHeight);
    for (int i = 0; i < kColumns; ++i) {
        std::vector<uint8_t> top, bottom;
        // The bound is 150 * 150 / 20 = 1125 pixels of the 30000 in a cell, enough to rule out a
        // skeleton that draws next to nothing.
        EXPECT_GT(covered(img, i, 0, &top), kCell * kCell / 20) << kColumns_[i].file;
        EXPECT_GT(covered(img, i, 1, &bottom), kCell * kCell / 20) << kColumns_[i].file;
        EXPECT_NE(top, bottom) << kColumns_[i].file;
    }
    // Unset or any value but "1" writes no file. A failed EXPECT above does not stop the sheet
    // from being written, so it can help to see what went wrong.
    if (const char* docs = std::getenv("VORELUND_DOCS"); docs && std::string(docs) == "1") {
        const std::string path = std::string(VORELUND_SOURCE_ROOT) + "/docs/skeleton-poses.png";
        EXPECT_TRUE(host::writePng(path, img)) << path;
    }
}

} // namespace
} // namespace eng::test
