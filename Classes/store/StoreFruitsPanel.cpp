// The fruit tab's information panel: name, skill, stars, the three value rows with the
// values after the next upgrade, the two skill rows and the upgrade button.
#include <cstdio>
#include <optional>

#include "app/Globals.h"
#include "app/Helper.h"
#include "data/FruitStats.h"
#include "engine/actions/Blink.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/base/Log.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "store/StoreFruits.h"
#include "units/Fruit.h"

namespace {
const eng::Color3B kCaptionColour{254, 225, 127};
const eng::Color3B kNextColour{255, 247, 33};
// The value rows share their heights with the first three bars in kBarY; the last two bars, at 250
// and 226, carry the skill rows.
constexpr float kRowY[3] = {322, 298, 274};
constexpr float kBarY[5] = {322, 298, 274, 250, 226};

eng::Vec2 placed(float x, float y) { return {x * scaleNumber + offset_w, y * scaleNumber + offset_h}; }

/// Display texts may hold "%": they go into labels as they are, never through a format.
eng::RefPtr<eng::LabelBMFont> label(const std::string& text, const std::string& font) {
    return eng::LabelBMFont::create(Helper::GbkToUtf8(text.c_str()), font);
}

// The format must take exactly one int. Text beyond 31 characters is cut off, not written past the
// buffer.
std::string number(const char* format, int n) {
    char text[32];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

// Accepts null, so the result of a create() call can be passed straight in and a missing picture
// just leaves a gap.
void addAt(eng::Node* parent, eng::RefPtr<eng::Node> node, eng::Vec2 at) {
    if (!node) return;
    node->setPosition(at);
    parent->addChild(node);
}

// A skill text starts just inside its bar and is narrowed only as far as the bar needs.
constexpr float kSkillX = 197, kSkillEnd = 367, kSkillScale = 0.507f;

void fitSkill(eng::Node* skill) {
    // Dividing by kSkillScale turns the room on screen into the width the text may have before
    // scaling: 170 points become about 335 at scaleNumber 1. Only x is narrowed, so the letters
    // keep their height.
    skill->setScale(kSkillScale * Helper::fitScale(skill, (kSkillEnd - kSkillX) * scaleNumber / kSkillScale),
                    kSkillScale);
}

// Texts beside the value bars (178 wide, centred at 282) keep to their own room: a
// caption centred at 150 ends before the bar, a value centred at 227 between the bar's
// start and the arrow at 255, the next value between 276 and the up-arrow at 330.
constexpr float kCaptionRoom = 2 * (193 - 4 - 150), kValueRoom = 2 * (253 - 227), kNextRoom = 320 - 2 - 276;

/// Scale (sx, sy), narrowed in x as far as `room` design points need.
void narrow(eng::Node* text, float sx, float sy, float room) {
    // The room is divided by sx for the same reason as in fitSkill(): 52 points at a scale of 0.6
    // allow about 87 points of unscaled text.
    text->setScale(sx * Helper::fitScale(text, room * scaleNumber / sx), sy);
}

/// The grade the button leads to: the next level, or the next stage from level 2.
std::optional<f_level> nextGrade(int type, int level) {
    f_level next;
    // Levels run from 0 to 2 within a type. Type 5 at level 1 leads to type 5 at level 2, and from
    // there to type 6 at level 0; type 19 at level 2 has no successor. Type 3 at level 2 yields
    // type 4, which starts another kind, so addSkills() and addButton() test for the end of a kind
    // themselves.
    if (level <= 1) {
        FruitStats::set_f_level_data(&next, type, level + 1);
    } else if (type <= 18) {
        FruitStats::set_f_level_data(&next, type + 1, 0);
    } else {
        return std::nullopt;
    }
    return next;
}
} // namespace

void StoreFruits::updateFruitInfo(int slot, bool animate) {
    // The old panel is dropped as a whole, so its labels, running actions and button go with it
    // and nothing has to be updated in place.
    removeChildByTag(kPanelTag);
    auto panel = eng::Layer::create();
    addChild(panel, 1, kPanelTag);
    Fruit* fruit = fruitAt(slot);
    // The new panel is already attached at this point, so a slot without a fruit shows an empty
    // panel and not the one of the previous slot.
    if (!fruit) {
        eng::log("StoreFruits: no fruit in slot %d", slot);
        return;
    }
    fruit->playNormalAnimation();
    const int type = fruit->type, level = fruit->levelData.level;
    // Lives until the end of this method; the helpers below get a plain pointer to it, null when
    // nothing follows, and turn its numbers into text without keeping the pointer.
    const std::optional<f_level> next = nextGrade(type, level);

    addTitles(panel.get(), type);
    // The bars are added before the texts, so that the texts lie on top of them.
    for (float y : kBarY) addAt(panel.get(), eng::Sprite::create("common/store_bg2.png"), placed(282, y));
    addValueRows(panel.get(), fruit->levelData, next ? &*next : nullptr, animate);
    addSkills(panel.get(), type, level);
    addButton(panel.get(), slot, type, level, next ? &*next : nullptr);
    addStars(panel.get(), level);
}

void StoreFruits::addTitles(eng::Node* panel, int type) {
    addAt(panel, label(FruitStats::name(type), fontBMG1), {winSize_.width / 2, placed(0, 550).y});
    if (auto skill = label(FruitStats::skillLabel(type), fontBMG1)) {
        // Types 15 and 19 get a narrower x scale for their skill text, while the height stays at
        // 0.5.
        skill->setScale(type == 15 || type == 19 ? 0.35f : 0.5f, 0.5f);
        addAt(panel, skill, {winSize_.width / 2, placed(0, 349).y});
    }
}

void StoreFruits::addValueRows(eng::Node* panel, const f_level& grade, const f_level* next, bool animate) {
    const char* captions[3] = {"Ascend:", "Power:", "CD:"};
    // Levels count from 0 but are shown from 1, so level 1 reads "2star".
    const std::string current[3] = {number("%dstar", grade.level + 1), number("%d", grade.power),
                                    number("%d", grade.cooldown)};
    // At level 2 the next grade is another type at level 0, so the rows show just the current
    // values and leave out the comparison.
    const bool showNext = next && grade.level <= 1;
    std::string upcoming[3];
    if (showNext) {
        upcoming[0] = number("%dstar", grade.level + 2);
        upcoming[1] = number("%d", next->power);
        upcoming[2] = number("%d", next->cooldown);
    }
    for (int row = 0; row < 3; ++row) {
        const float y = kRowY[row];
        if (auto caption = label(captions[row], fontBMG2)) {
            narrow(caption.get(), 0.6f, 0.6f, kCaptionRoom);
            caption->setColor(kCaptionColour);
            addAt(panel, caption, placed(150, y));
        }
        if (auto value = label(current[row], fontBMG2)) {
            narrow(value.get(), 0.6f, 0.6f, kValueRoom);
            if (animate) {
                // The action must be created before the scale is set to 3: it takes the fitted
                // scale as its target, and the value then shrinks from 3 to that size in 0.3
                // seconds. In the opposite order it would stay at 3.
                value->runAction(eng::ScaleTo::create(0.3f, value->getScaleX(), value->getScaleY()));
                value->setScale(3.0f);
            }
            addAt(panel, value, placed(227, y));
        }
        if (!showNext) continue;
        if (auto arrow = eng::Sprite::create("common/store_array.png")) {
            arrow->setAnchorPoint({0, 0.5f});
            addAt(panel, arrow, placed(255, y));
        }
        if (auto value = label(upcoming[row], fontBMG2)) {
            narrow(value.get(), 0.6f, 0.6f, kNextRoom);
            value->setAnchorPoint({0, 0.5f});
            if (row > 0) value->setColor(kNextColour);
            addAt(panel, value, placed(276, y));
        }
        if (auto up = eng::Sprite::create("common/store_uparrow.png")) {
            // Two blinks a second, repeated until the panel is removed.
            up->runAction(eng::RepeatForever::create(eng::Blink::create(1.0f, 2)));
            addAt(panel, up, placed(330, y));
        }
    }
}

void StoreFruits::addSkills(eng::Node* panel, int type, int level) {
    for (auto [text, y] : {std::pair{"Current skill:", 250.0f}, std::pair{"Evolved skill:", 226.0f}}) {
        if (auto caption = label(text, fontBMG2)) {
            narrow(caption.get(), 0.467f, 0.467f, kCaptionRoom);
            caption->setColor(kCaptionColour);
            addAt(panel, caption, placed(150, y));
        }
    }
    if (auto skill = label(FruitStats::skillLabel(type), fontBMG2)) {
        skill->setAnchorPoint({0, 0.5f});
        fitSkill(skill.get());
        addAt(panel, skill, placed(kSkillX, 250));
    }
    // Only a fruit ready to evolve into a later stage of its kind shows what it becomes.
    const bool evolves = type <= 18 && (type + 1) % 4 != 0 && level == 2;
    if (auto evolved = label(evolves ? FruitStats::skillLabel(type + 1) : "", fontBMG2)) {
        evolved->setAnchorPoint({0, 0.5f});
        evolved->setColor(kNextColour);
        fitSkill(evolved.get());
        addAt(panel, evolved, placed(kSkillX, 226));
    }
}

void StoreFruits::addStars(eng::Node* panel, int level) {
    // Ordered by when a star appears, not from left to right: level 0 shows the middle one, level
    // 1 adds the left one and level 2 the right one.
    const float xs[3] = {240, 195, 285};
    for (int i = 0; i <= level && i < 3; ++i)
        addAt(panel, eng::Sprite::create("common/star.png"), placed(xs[i], 388));
}

eng::RefPtr<eng::Node> StoreFruits::buttonFace(eng::Size size, bool pressed, int level,
                                               const std::string& price) {
    auto face = Helper::get9sprite("common/btn_0.png", {20, 28, 1, 1}, size);
    if (!face) return nullptr;
    // Positions are fractions of the face's size, so the same layout fits both the normal face and
    // the smaller pressed one.
    const float w = size.width, h = size.height;
    const bool evolution = level == 2;
    if (auto caption = label(evolution ? "Evolution" : "Ascend", fontBMG1)) {
        const float sx = evolution ? 0.4f : 0.5f, sy = evolution ? 0.7f : 0.6f;
        caption->setScale(pressed ? 0.9333f * sx : sx, pressed ? 0.56f : sy);
        addAt(face.get(), caption, {0.75f * w, 0.6f * h});
    }
    if (auto plate = eng::Sprite::create("common/bg2.png")) {
        plate->setScale(pressed ? 0.9333f : 1.0f);
        addAt(face.get(), plate, {0.3f * w, 0.6f * h});
    }
    // Level 2 is paid in gems and lower levels in coins, so the icon follows the same test as the
    // caption.
    if (auto icon = eng::Sprite::create(evolution ? "gem.png" : "coin.png")) {
        icon->setScale(pressed ? 0.3733f : 0.4f);
        addAt(face.get(), icon, {0.13f * w, 0.6f * h});
    }
    if (auto text = label(price, fontBMG2)) {
        text->setScale(pressed ? 0.6225f : 0.667f);
        addAt(face.get(), text, {0.35f * w, 0.6f * h});
    }
    return face;
}

void StoreFruits::addLockedPlate(eng::Node* menu, int slot) {
    const eng::Size size{160 * scaleNumber, 45 * scaleNumber};
    auto normal = Helper::get9sprite("common/btn_1.png", {20, 28, 1, 1}, size);
    // A second sprite of the same look, because the menu item needs separate nodes for its normal
    // and its selected state.
    auto selected = Helper::get9sprite("common/btn_1.png", {20, 28, 1, 1}, size);
    if (!normal || !selected) return;
    auto plate = eng::MenuItemSprite::create(normal, selected);
    // A disabled item without a callback: the plate takes the button's place and tag but cannot
    // start an upgrade. For slot 2 it reads "Unlock when 4 level".
    plate->setEnabled(false);
    if (auto text = label(number("Unlock when %d level", unlockLevelNumber(slot)), fontBMG2)) {
        text->setScale(0.6f);
        addAt(plate.get(), text, {0.5f * size.width, 0.6f * size.height});
    }
    plate->setPosition(placed(240, 180));
    menu->addChild(plate, 0, kButtonTag);
}

void StoreFruits::addButton(eng::Node* panel, int slot, int type, int level, const f_level* next) {
    auto menu = eng::Menu::create();
    menu->setPosition(0, 0);
    menu->setAnchorPoint({0, 0});
    menu->setTouchPriority(kButtonPriority);
    panel->addChild(menu);
    if (!isSlotAvailable(slot)) {
        addLockedPlate(menu.get(), slot);
        return;
    }
    const bool priced = next && (type <= 18 || level <= 1);
    // The price is stored with the grade being bought, not with the current one, so it comes from
    // next and stays blank when there is none.
    const std::string price = priced ? number("%d", next->price) : "";
    auto normal = buttonFace({160 * scaleNumber, 45 * scaleNumber}, false, level, price);
    // The pressed face is slightly smaller, 150 by 42 against 160 by 45, which makes the button
    // appear to sink in.
    auto pressed = buttonFace({150 * scaleNumber, 42 * scaleNumber}, true, level, price);
    if (!normal || !pressed) return;
    auto button = eng::MenuItemSprite::create(normal, pressed, [this](eng::Ref* s) { updateTypeOrLevel(s); });
    button->setPosition(placed(240, 180));
    // The last stage at its top level has nothing left to buy.
    if (level == 2 && type % 4 == 3) button->setVisible(false);
    menu->addChild(button, 0, kButtonTag);
}
