// Still images of the units: atlas cards, projectiles and the golden bonus sheep.
#include <gtest/gtest.h>

#include "UnitAssets.h"

using namespace unit_assets;

namespace {
// Alpha of a pixel of a premultiplied RGBA image.
int alphaAt(const eng::Image& im, int x, int y) { return im.pixels[size_t(y * im.width + x) * 4 + 3]; }

void expectFigure(const std::string& file, int minSize, int maxSize) {
    const auto im = readImage(file);
    ASSERT_FALSE(im.empty()) << file;
    EXPECT_GE(std::min(im.width, im.height), minSize) << file;
    EXPECT_LE(std::max(im.width, im.height), maxSize) << file;
    // A cut-out figure: clear corners, solid middle.
    EXPECT_EQ(alphaAt(im, 0, 0), 0) << file;
    EXPECT_EQ(alphaAt(im, im.width - 1, im.height - 1), 0) << file;
    int opaque = 0;
    for (size_t i = 3; i < im.pixels.size(); i += 4) opaque += im.pixels[i] == 255;
    EXPECT_GT(opaque, im.width * im.height / 5) << file;
}
} // namespace

TEST(UnitStills, AtlasCardsOfEveryType) {
    for (int type = 0; type < 20; ++type) {
        expectFigure("atlas/f" + std::to_string(type) + ".png", 60, 200);
        expectFigure("atlas/atlas_m" + std::to_string(type) + "_0.png", 80, 340);
    }
}

TEST(UnitStills, ProjectilesAndTheGoldenSheep) {
    for (int type = 0; type < 20; ++type) {
        const auto im = readImage("monster/monsterbullet" + std::to_string(type) + ".png");
        ASSERT_FALSE(im.empty()) << type;
        EXPECT_GE(im.width, 40);
        EXPECT_LE(im.width, 80);
        EXPECT_GT(alphaAt(im, im.width / 2, im.height / 2), 200) << type;
    }
    expectFigure("monster/godensheepmini.png", 100, 240);
}
