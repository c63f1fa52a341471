/*
 * Turns the shared upgrade tab into the wall tab by supplying its texts and layout in kTraits,
 * reading and writing the level through Helper, and drawing the wall's picture.
 */
#include "store/StoreDefence.h"

#include "app/Helper.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "units/Defence.h"

const StoreUpgrade::Traits StoreDefence::kTraits{
    "T1",
    {"Ordinary wall", "Wall of vine", "Wall of thorn", "Fairy castle"},
    {"Normal.", "Decrease damage.", "Decrease damage, \nrebound damage.",
     "Decrease damage,\nSelf-Healing,frozen \nall."},
    "Lasting:",
    {"100", "800", "3000", "9000"},
    140,
    456,
    0.5f,
    0,
    160,
    -3,
    0,
    353,
    -3,
};

eng::RefPtr<StoreDefence> StoreDefence::create() {
    auto tab = eng::makeRef<StoreDefence>();
    if (!tab->initTab()) return nullptr;
    return tab;
}

int StoreDefence::readLevel() const { return Helper::getDefenceLevel(); }

void StoreDefence::writeLevel(int level) { Helper::setDefenceLevel(level); }

void StoreDefence::addPicture(eng::Node* panel, int level, eng::Vec2 pos, int baseTag) {
    const std::string sheet = "game/defenceres" + std::to_string(level);
    // The level's sheet enters the frame cache before the wall is created; level 2 loads
    // game/defenceres2.plist with game/defenceres2.png.
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet + ".plist", sheet + ".png");
    auto wall = Defence::createWithFrameName(level, 0);
    if (!wall) return;
    wall->setPosition(pos);
    // Tagged with baseTag, the one tag that pictureTags() reports for this picture.
    panel->addChild(wall, 0, baseTag);
}
