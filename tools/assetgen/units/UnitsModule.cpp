// The character assets: monster and fruit skeletons, their still images, the monster
// projectiles and the golden bonus sheep. With VORELUND_UNITS_PREVIEW=DIR set, also
// writes a contact sheet of every skeleton into DIR for review.
#include <cstdlib>
#include <string>
#include <vector>

#include "AssetGen.h"
#include "units/FruitRigs.h"
#include "units/MonsterRigs.h"
#include "units/UnitStills.h"
#include "units/UnitsPreview.h"

namespace assetgen::units {
namespace {
void generate(const Context& ctx) {
    const char* preview = std::getenv("VORELUND_UNITS_PREVIEW");
    std::vector<Rig> reviewed;
    for (int type = 0; type < 20; ++type) {
        Rig rig = buildMonster(type);
        rig.settle();
        const std::string stem = std::string("monster/") + monsterWord(type / 4) + std::to_string(type % 4);
        rig.write(ctx, stem);
        // Cards show the skeleton at 1.5 or this still at 0.8: draw it at their ratio.
        writeStill(ctx, rig, "", 0, 1.5 / 0.8, "atlas/atlas_m" + std::to_string(type) + "_0.png");
        writeMonsterBullet(ctx, type);
        if (preview) {
            writePreview(rig, std::filesystem::path(preview) / (rig.name() + ".png"));
            reviewed.push_back(std::move(rig));
        }
    }
    if (preview) writeGallery(reviewed, {}, 0, std::filesystem::path(preview) / "monsters.png", 1.5);
    writeGoldenSheep(ctx);
    std::vector<Rig> fruits;
    std::vector<std::string> fruitPoses;
    for (int kind = 0; kind < 5; ++kind) {
        Rig rig = buildFruit(kind);
        rig.settle({"rotation"});
        rig.write(ctx, std::string("fruits/") + fruitWord(kind));
        // Cards show the skeleton at 1.0 or this still at 0.8.
        for (int stage = 0; stage < 4; ++stage)
            writeStill(ctx, rig, std::string(fruitWord(kind)) + std::to_string(stage + 1) + "_waiting", 0,
                       1.25, "atlas/f" + std::to_string(kind * 4 + stage) + ".png");
        if (preview) {
            writePreview(rig, std::filesystem::path(preview) / (rig.name() + ".png"), 2.0, 8);
            for (int stage = 0; stage < 4; ++stage) {
                fruits.push_back(rig);
                fruitPoses.push_back(std::string(fruitWord(kind)) + std::to_string(stage + 1) + "_waiting");
            }
        }
    }
    if (preview) writeGallery(fruits, fruitPoses, 0, std::filesystem::path(preview) / "fruits.png", 1.5);
}
} // namespace
} // namespace assetgen::units

ASSETGEN_MODULE(units, assetgen::units::generate);
