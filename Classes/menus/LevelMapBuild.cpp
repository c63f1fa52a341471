// Building the map: bars, pictures, level buttons, avatar and halo, first scroll.
#include <algorithm>
#include <cstdio>

#include "app/Globals.h"
#include "app/Helper.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "menus/LevelMap.h"
#include "units/Monster.h"

namespace {
// Height of one map page. It stands in for a picture that fails to load and divides the map into
// pages in adjustMap.
constexpr float kPictureHeight = 720;

// A point inside the node given as fractions of its content size, for placing children. It reads
// the size at the call, so the node must have its final picture by then.
eng::Vec2 percentOf(const eng::Node* node, float fx, float fy) {
    const eng::Size size = node->getContentSize();
    return {size.width * fx, size.height * fy};
}
} // namespace

// Makes a button whose click ends in menuClick with its tag. menu_ must exist already; it owns the
// item, and the returned pointer only observes it. Null means the picture is missing, so callers
// test before using the result.
eng::MenuItem* LevelMap::addButton(const std::string& file, int tag, eng::Vec2 at, bool pulse) {
    auto item = Helper::getNormalSpriteMenu(file, file, 0.95f, [this, tag](eng::Ref*) { menuClick(tag); });
    if (!item) {
        eng::log("LevelMap: no button picture %s", file.c_str());
        return nullptr;
    }
    item->setTag(tag);
    item->setPosition(at);
    if (pulse) Helper::playScaleAnimation(item.get());
    menu_->addChild(item);
    return item.get();
}

void LevelMap::buildBottomBar() {
    // These positions are shifted by offset_w but not multiplied by scaleNumber. creatHalo repeats
    // the 230, 88 of the task button, so the two must move together.
    const float ow = float(offset_w);
    addButton("main/btn_back.png", kTagBack, {69 + ow, 88}, true);
    addButton("main/main_btn_task.png", kTagTask, {230 + ow, 88}, true);
    addButton("main/btn_store.png", kTagStore, {319 + ow, 88}, true);
    addButton("main/btn_atlas.png", kTagAtlas, {410 + ow, 88}, true);
}

void LevelMap::buildMapPictures() {
    auto layer = eng::Node::create();
    layer->setPosition(0, 0);
    mapLayer_ = layer.get();
    addChild(layer, 1);
    // y is the running bottom edge of the next picture. The other two values are fallbacks for
    // when the first picture is missing.
    float y = 0, firstHeight = kPictureHeight, width = 668;
    for (int i = 0; i < 6; ++i) {
        char name[40];
        std::snprintf(name, sizeof name, "Level/Level_Map_%d.jpg", i);
        auto picture = eng::Sprite::create(name);
        if (!picture) {
            eng::log("LevelMap: missing %s", name);
            // The gap is kept, so the pictures above still line up with the level buttons, whose
            // positions come from the table and not from the pictures.
            y += kPictureHeight;
            continue;
        }
        picture->setAnchorPoint({0.5f, 0});
        picture->setPosition(240 + float(offset_w), y);
        const eng::Size size = picture->getContentSize();
        if (i == 0) {
            firstHeight = size.height;
            width = size.width;
        }
        y += size.height;
        mapLayer_->addChild(picture, 1);
    }
    // How far the map can travel: six pictures of 720 with offset_h 40 give 4320 - 720 - 80 =
    // 3520.
    scrollLimit_ = y - firstHeight - 2 * float(offset_h);
    // The part of the picture beyond each side of the window: a width of 668 in a window of 480
    // leaves 94.
    slack_ = (width - winSize_.width) / 2;
}

void LevelMap::buildTopBar() {
    // Created at the origin first, because its place depends on the size of its picture. Without
    // it the whole top bar is left out, and the daily gift too, since lifePanel_ stays null.
    auto lives = addButton("bg_show.png", kTagLives, {}, false);
    if (!lives) return;
    const eng::Size panel = lives->getContentSize();
    const float y = winSize_.height - panel.height / 2 - 10;
    lives->setPosition(20 + panel.width / 2, y);
    lifePanel_ = lives;
    if (auto icon = eng::Sprite::create("life.png")) {
        icon->setPosition(percentOf(lives, 0.13f, 0.5f));
        Helper::playScaleAnimation(icon.get());
        lifeIcon_ = icon.get();
        lives->addChild(icon);
    }
    const auto lifeAndTime = Helper::getLifeAndResttime();
    if (auto label = Helper::getAthlas0()) {
        label->setAnchorPoint({0.5f, 0.5f});
        label->setPosition(percentOf(lives, 0.12f, 0.6f));
        label->setString(lifeAndTime.empty() ? "0" : lifeAndTime[0]);
        // The count is centred at 12% of the panel's width, so it can spread over 24% before it
        // reaches the left edge; 4 are kept free. A panel of 150 leaves 32.
        lifeRoom_ = 0.24f * lives->getContentSize().width - 4;
        Helper::fitCount(label.get(), lifeRoom_);
        lifeLabel_ = label.get();
        lives->addChild(label);
    }
    if (auto label = Helper::getAthlas0()) {
        label->setAnchorPoint({0.5f, 0.5f});
        label->setPosition(percentOf(lives, 0.6f, 0.55f));
        label->setString(lifeAndTime.size() > 1 ? lifeAndTime[1] : ";;:;;");
        timeLabel_ = label.get();
        lives->addChild(label);
    }

    // label points at the member to fill, so one loop can set both coinLabel_ and gemLabel_.
    struct Counter {
        int tag;
        const char* icon;
        float x;
        eng::LabelAtlas** label;
        int value;
    };
    const Counter counters[] = {
        {kTagCoins, "coin.png", winSize_.width / 2, &coinLabel_, Helper::getCoinNum()},
        {kTagGems, "gem.png", winSize_.width - panel.width / 2 - 20, &gemLabel_, Helper::getGemNum()},
    };
    for (const Counter& c : counters) {
        eng::MenuItem* item = addButton("bg_show.png", c.tag, {c.x, y}, false);
        if (!item) continue;
        if (auto icon = eng::Sprite::create(c.icon)) {
            icon->setPosition(percentOf(item, 0.19f, 0.5f));
            Helper::playScaleAnimation(icon.get());
            item->addChild(icon);
        }
        if (auto label = Helper::getAthlas0()) {
            label->setAnchorPoint({0.5f, 0.5f});
            label->setPosition(c.x + 15, y);
            label->setString(Helper::displayCount(c.value));
            // Centred 15 right of the panel's middle, between the icon and the rim.
            const float w = item->getContentSize().width;
            // Twice the smaller of the free halves, as the text grows evenly both ways. A panel
            // 150 wide has 38.5 towards the icon and 52 towards the rim, so the count may be 77
            // wide. updateCoin and updateGem reuse this value.
            counterRoom_ = 2 * std::min(0.31f * w - 8, 0.5f * w - 23);
            Helper::fitCount(label.get(), counterRoom_);
            *c.label = label.get();
            // Added to the map and not to the panel, which is why its position is in window units.
            addChild(label, 2);
        }
    }
}

void LevelMap::buildDailyGift() {
    giftItem_ = nullptr;
    if (!Helper::ShowDailyGift() || !lifePanel_) return;
    // Loaded only for its size, which the button's position needs before the button exists.
    auto probe = eng::Sprite::create("Level/Level_DailyGift.png");
    if (!probe) {
        eng::log("LevelMap: missing Level/Level_DailyGift.png");
        return;
    }
    const eng::Size size = probe->getContentSize();
    const eng::Vec2 at(size.width / 2 + 4, lifePanel_->getPositionY() -
                                               lifePanel_->getContentSize().height / 2 - size.height / 2 -
                                               15);
    // May still be null. The glow is a separate child with its own tag, so cashPayCallback has to
    // remove it besides hiding the button. It lies at z 1, below the menu at 2, and turns once in
    // 3 s.
    giftItem_ = addButton("Level/Level_DailyGift.png", kTagGift, at, true);
    if (auto glow = eng::Sprite::create("Level/Level_DailyGift_BG.png")) {
        glow->setPosition(at);
        glow->runAction(eng::RepeatForever::create(eng::RotateBy::create(0.75f, 90)));
        addChild(glow, 1, kTagGiftGlow);
    }
}

void LevelMap::createLevels() {
    // An index, inclusive in the test below: 0 opens the first level alone.
    const int unlocked = Helper::getUnlockLevel();
    for (int i = 0; i < kLevelCount; ++i) {
        auto button = getLevelItem(i);
        if (!button) continue;
        buttons_[size_t(i)] = button.get();
        // The tag is the level index, which unlockLevel reads back. A button that could not be
        // made leaves null in buttons_.
        mapLayer_->addChild(button, 2, i);
        if (i <= unlocked) unlockLevel(button.get());
    }
    if (auto avatar = eng::Sprite::create("Level/Level_Avator.png")) {
        avatar_ = avatar.get();
        mapLayer_->addChild(avatar, 2);
    }
    if (auto halo = eng::Sprite::create("Level/Level_Halo.png")) {
        halo_ = halo.get();
        mapLayer_->addChild(halo, 1);
    }
}

eng::RefPtr<eng::Sprite> LevelMap::getLevelItem(int i) {
    auto button = eng::Sprite::create(isBossLevel(i) ? "Level/boss_unlock.png" : "Level/Level_BTN_Lock.png");
    if (!button) {
        // Without its lock picture the button is an empty sprite, so unlocked levels still
        // get their own picture and stay playable.
        eng::log("LevelMap: no lock picture for level %d", i);
        button = eng::Sprite::create();
        if (!button) return nullptr;
    }
    button->setTag(i);
    button->setPosition(levelPosition(i));
    return button;
}

// Gives the existing sprite its unlocked look, so the pointer in buttons_ stays valid. The picture
// comes first, because the number, guard and stars are placed by the new size. Index 23 is a boss
// level: it takes level_boss2.png and, as boss 7, guard type 2 * 4 + 1 = 9.
void LevelMap::unlockLevel(eng::Sprite* button) {
    const int i = button->getTag();
    const bool boss = isBossLevel(i);
    char name[40];
    std::snprintf(name, sizeof name, boss ? "Level/level_boss%d.png" : "Level/Level_Btn_%d.png",
                  buttonGroup(i));
    if (!button->initWithFile(name)) eng::log("LevelMap: missing %s", name);
    if (auto number = Helper::getAthlas0()) {
        number->setAnchorPoint({0.5f, 0.5f});
        // Players count from 1, so index 4 reads 5. Boss buttons carry the number too, but hidden.
        number->setString(std::to_string(i + 1));
        number->setPosition(percentOf(button, 0.5f, 0.65f));
        number->setVisible(!boss);
        button->addChild(number, 1);
    }
    if (boss) {
        // Guards are decoration only: a missing skeleton leaves the button without one.
        if (auto guard = Monster::createWithFile(guardType(i / 3), 0, false)) {
            guard->setPosition(percentOf(button, 0.5f, 0.5f));
            guard->setScale(0.5f);
            // Above the star row (stars reach 62 points up), inside the badge.
            const eng::Size size = button->getContentSize();
            // Leaves 8 free at each side and 2 at the top: in a badge 130 high the guard's box
            // runs from 63 to 128.
            Helper::fitInside(guard.get(), {8, 63, size.width - 16, size.height - 65});
            guard->playMoveAnimation();
            button->addChild(guard, 2);
        } else {
            eng::log("LevelMap: no guard for level %d", i);
        }
    }
    const int stars = Helper::getStarByLevel(i);
    for (int j = 0; j < 3; ++j) {
        auto star =
            eng::Sprite::create(j < stars ? "Level/Level_Star_Light.png" : "Level/Level_Star_Dim.png");
        if (!star) continue;
        // The stars sit at -20, 0 and 20 from the middle, with the centre one 5 higher. Two earned
        // stars light the left and middle ones.
        star->setPosition(button->getContentSize().width * 0.5f + float(20 * j - 20), j == 1 ? 50.0f : 45.0f);
        button->addChild(star, 1);
    }
}

// Puts the avatar and halo on the current level and scrolls the map to it. The avatar stands 60
// design units above the button. The halo grows to 2.0, fades out on its way to 2.5, then jumps
// back to 1.5 with steps of zero length.
void LevelMap::adjustMap() {
    const int c = Helper::getCurrentLevel();
    selectedLevel_ = c;
    const eng::Vec2 at = levelPosition(c);
    if (avatar_) {
        avatar_->setPosition(at.x, at.y + 60 * scaleNumber);
        avatar_->runAction(eng::RepeatForever::create(eng::Sequence::create(
            eng::ScaleTo::create(0.5f, 0.9f, 1.0f), eng::ScaleTo::create(0.5f, 1.0f, 1.0f))));
    }
    if (halo_) {
        halo_->setPosition(at);
        halo_->runAction(eng::RepeatForever::create(eng::Sequence::create(
            eng::ScaleTo::create(0.5f, 2.0f),
            eng::Spawn::create(eng::ScaleTo::create(0.5f, 2.5f), eng::FadeOut::create(0.5f)),
            eng::Spawn::create(eng::ScaleTo::create(0, 1.5f), eng::FadeIn::create(0)))));
    }
    // Height of the level above the map's bottom edge, in design units.
    const float h = kMapHeight - levelTablePoint(c).y;
    const int page = int(h / kPictureHeight);
    // Up to page 4 the level comes to rest 280 design units above the window's bottom: h = 1000
    // gives y = -720 at scale 1. On the top page that rule could scroll past the end of the map,
    // so the view stops 100 short of the limit instead.
    float y = page <= 4 ? (280 - h) * scaleNumber : 100 * scaleNumber - scrollLimit_;
    // Happens for levels lower than 280, where a positive y would open a gap under the map: h =
    // 120 gives 160, replaced by -100.
    if (y > 0) y = -100 * scaleNumber;
    mapLayer_->setPosition(0, y);
}
