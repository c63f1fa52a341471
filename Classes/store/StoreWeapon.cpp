/*
 * Supplies the fort's texts, its stored level and its pictures to the shared upgrade tab, which
 * calls these overrides while it is set up and after each purchase.
 */
#include "store/StoreWeapon.h"

#include "app/Helper.h"
#include "engine/nodes/Sprite.h"

// Filled by position, so the order must follow the fields of Traits. Each list is indexed by
// level, 0 to 3.
const StoreUpgrade::Traits StoreWeapon::kTraits{
    "T0",
    {"Ordinary fort", "Crystal fort", "Golden fort", "Diamond fort"},
    {"Normal.", "Chance to make \n150% critical \nstrike damage!",
     "Tyrant's favourite \nfort,200% cirtical \nstrike damage!",
     "Jewels made,300% \ncritical strike \ndamage."},
    "Speed:",
    {"Slow", "Medium", "Fast", "Very fast"},
    145,
    476,
    0.45f,
    0,
    141,
    -2,
    -2,
    330,
    -5,
};

eng::RefPtr<StoreWeapon> StoreWeapon::create() {
    auto tab = eng::makeRef<StoreWeapon>();
    if (!tab->initTab()) return nullptr;
    return tab;
}

int StoreWeapon::readLevel() const { return Helper::getWeaponLevel(); }

void StoreWeapon::writeLevel(int level) { Helper::setWeaponLevel(level); }

// The fort is three stacked pictures: base (_2), body (_0) and top (_1).
void StoreWeapon::addPicture(eng::Node* panel, int level, eng::Vec2 pos, int baseTag) {
    const char* parts[3] = {"_2", "_0", "_1"};
    // The first part gets baseTag itself, the tag whose animation triggers the panel's rebuild.
    // Level 2 loads fort2_2, fort2_0 and fort2_1.
    for (int i = 0; i < 3; ++i) {
        auto sprite = eng::Sprite::create("game/fort" + std::to_string(level) + parts[i] + ".png");
        if (!sprite) continue;
        sprite->setPosition(pos);
        panel->addChild(sprite, 0, baseTag + i);
    }
}
