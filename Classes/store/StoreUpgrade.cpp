/*
 * Runs a tab that sells levels 0 to 3 of one item, with the current level on the left and the next
 * on the right. Setup reads the level, then builds fixed frames, a replaceable panel and the
 * button. A purchase raises and stores the level at once, while the old panel stays up to shrink
 * its pictures; the end of that animation rebuilds the panel for the new level. If leaving the tab
 * cuts the animation short, a pending flag makes the next entry do the rebuild.
 */
#include "store/StoreUpgrade.h"

#include "app/Globals.h"
#include "app/Helper.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/Hide.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Director.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "store/StoreBelow.h"

namespace {
// Centre of the right column, shared by its frames and its contents so that they stay aligned.
constexpr float kRightX = 334;
// buildFrames repeats this height as a plain 456 for the picture frame and the star; they stay
// centred on the picture only while the numbers agree.
constexpr float kPictureY = 456;

eng::Vec2 placed(float x, float y) { return {x * scaleNumber + offset_w, y * scaleNumber + offset_h}; }

eng::RefPtr<eng::LabelBMFont> label(const char* text, const std::string& font, float scale) {
    auto l = eng::LabelBMFont::create(Helper::GbkToUtf8(text), font);
    if (l) l->setScale(scale);
    return l;
}

/// Bottom of a top-anchored label in its parent's space.
float bottomOf(const eng::Node* n) { return n->getPositionY() - n->getContentSize().height * n->getScaleY(); }
} // namespace

// Calls the subclass's readLevel and addPicture, so it must run after the object is fully
// constructed and never from the base constructor.
bool StoreUpgrade::initTab() {
    if (!Layer::init()) return false;
    armed_ = true;
    winSize_ = eng::Director::getInstance()->getWinSize();
    // Read before the panel and the button are built, since both depend on it.
    level_ = readLevel();
    buildFrames(145);
    buildFrames(kRightX);
    // Off for the first build, so the pictures appear at full size instead of growing in.
    justUpgraded_ = false;
    loadDetails(level_);
    buildButton();
    return true;
}

// Adds the frames to the tab itself, not to the panel, so they survive each loadDetails.
void StoreUpgrade::buildFrames(float x) {
    if (auto k1 =
            Helper::get9sprite("common/kuang1.png", {20, 20, 1, 2}, {168 * scaleNumber, 340 * scaleNumber})) {
        k1->setPosition(placed(x, 390));
        addChild(k1);
    }
    if (auto k2 =
            Helper::get9sprite("common/kuang2.png", {19, 19, 1, 1}, {163 * scaleNumber, 195 * scaleNumber})) {
        k2->setPosition(placed(x, 456));
        addChild(k2);
    }
    if (auto star = eng::Sprite::create("common/magicstar0.png")) {
        star->setScale(2);
        star->setPosition(placed(x, 456));
        addChild(star);
    }
    if (auto k =
            Helper::get9sprite("common/kuang.png", {22, 22, 1, 1}, {164 * scaleNumber, 101 * scaleNumber})) {
        k->setPosition(placed(x, 272));
        addChild(k);
    }
}

// Each part sits at a fraction of the given size, which lets one layout serve both the normal and
// the smaller pressed image. Only the price is tagged, because showPrice rewrites it later.
eng::RefPtr<eng::Node> StoreUpgrade::buttonImage(eng::Size size, bool pressed) {
    auto image = Helper::get9sprite("common/btn_0.png", {20, 28, 1, 1}, size);
    if (!image) return nullptr;
    const float w = size.width, h = size.height;
    // The pressed caption has the same scale on both tabs.
    if (auto caption = label("Upgrade", fontBMG1, 1)) {
        caption->setScale(pressed ? 0.42f : traits_.upgradeScaleX, pressed ? 0.56f : 0.6f);
        caption->setPosition(0.75f * w, 0.6f * h);
        image->addChild(caption);
    }
    if (auto plate = eng::Sprite::create("common/bg2.png")) {
        plate->setScale(pressed ? 0.9333f : 1.0f);
        plate->setPosition(0.3f * w, 0.6f * h);
        image->addChild(plate);
    }
    if (auto gem = eng::Sprite::create("gem.png")) {
        gem->setScale(pressed ? 0.4667f : 0.5f);
        gem->setPosition(0.13f * w, 0.6f * h);
        image->addChild(gem);
    }
    if (auto price = label("0", fontBMG2, pressed ? 0.6225f : 0.667f)) {
        price->setPosition(0.35f * w, 0.6f * h);
        image->addChild(price, 0, kPriceTag);
    }
    return image;
}

void StoreUpgrade::buildButton() {
    menu_ = eng::Menu::create();
    menu_->setPosition(0, 0);
    menu_->setAnchorPoint({0, 0});
    menu_->setTouchPriority(kButtonPriority);
    addChild(menu_, 1);
    // At the top level the menu exists but stays empty and button_ stays null, which is why later
    // uses of the button test it.
    if (level_ >= kMaxLevel) return;
    auto normal = buttonImage({160 * scaleNumber, 45 * scaleNumber}, false);
    auto pressed = buttonImage({150 * scaleNumber, 42 * scaleNumber}, true);
    if (!normal || !pressed) return;
    button_ = eng::MenuItemSprite::create(normal, pressed, [this](eng::Ref* sender) { buyCallback(sender); });
    if (!button_) return;
    button_->setPosition(placed(240, 180));
    menu_->addChild(button_, 0, kButtonTag);
    showPrice();
}

void StoreUpgrade::showPrice() {
    if (!button_ || level_ >= kMaxLevel) return;
    // Prices are indexed by the level being bought: at level 1 the button shows entry 2, which is
    // 100. The check above keeps the index from passing 3.
    const std::string text = std::to_string(kPrices[size_t(level_ + 1)]);
    for (eng::Node* image : {button_->getNormalImage(), button_->getSelectedImage()}) {
        if (!image) continue;
        if (auto* price = image->getChildByTag<eng::LabelBMFont>(kPriceTag)) price->setString(text);
    }
}

// Fills one column from top to bottom. Each text below the skill caption starts from the bottom of
// the one before, so a skill text of more lines pushes the rest down.
void StoreUpgrade::addColumn(eng::Node* panel, int level, float x, float skillX, bool left) {
    // shrinkPictures looks the pictures up under the same bases, 100 and 200.
    const int baseTag = left ? 100 : 200;
    addPicture(panel, level, placed(x, kPictureY), baseTag);
    // After a purchase the new pictures grow from 0.1, the scale at which the old ones vanished.
    if (justUpgraded_) {
        for (int tag : pictureTags(baseTag)) {
            if (auto* picture = panel->getChildByTag(tag)) {
                picture->setScale(0.1f);
                picture->runAction(eng::ScaleTo::create(0.5f, 1.0f));
            }
        }
    }
    if (auto name = label(traits_.names[size_t(level)], fontBMG1, 0.6f)) {
        name->setPosition(placed(x, 340));
        panel->addChild(name);
    }
    auto skillCaption = label("Skill:", fontBMG1, 0.5f);
    auto skill = label(traits_.skills[size_t(level)], fontBMG2, 0.55f);
    // Without these two there is no bottom edge to hang the second caption on, so the column ends
    // here.
    if (!skillCaption || !skill) return;
    skillCaption->setAnchorPoint({0, 1});
    skillCaption->setPosition(placed(skillX, 320));
    panel->addChild(skillCaption);
    skill->setAnchorPoint({0, 1});
    // Inside the text frame (164 wide about x, its border 10 in): narrowed only as it needs.
    const float room = (x + 82 - 10 - skillX) * scaleNumber;
    // Dividing by 0.55 turns the room into the label's unscaled width. In the right column the
    // room is 334 + 82 - 10 - 260 = 146 units, or about 265 before scaling. Only the width is
    // narrowed; the height stays at 0.55.
    skill->setScale(0.55f * Helper::fitScale(skill.get(), room / 0.55f), 0.55f);
    // Only x goes through placed(): the y is already in panel coordinates, and converting it would
    // scale and offset it twice.
    skill->setPosition(placed(skillX, 0).x, bottomOf(skillCaption.get()) + 1 * scaleNumber);
    panel->addChild(skill);

    // Depends on the skill's final scale and position, so it must come after both are set.
    const float yB = bottomOf(skill.get());
    const float captionDy = left ? traits_.leftCaptionDy : traits_.rightCaptionDy;
    const float valueX = left ? traits_.leftValueX : traits_.rightValueX;
    const float valueDy = left ? traits_.leftValueDy : traits_.rightValueDy;
    if (auto caption = label(traits_.secondCaption, fontBMG1, 0.5f)) {
        caption->setAnchorPoint({0, 1});
        caption->setPosition(placed(skillX, 0).x, yB + captionDy * scaleNumber);
        panel->addChild(caption);
    }
    if (auto value = label(traits_.secondValues[size_t(level)], fontBMG2, 0.5f)) {
        value->setAnchorPoint({0, 1});
        value->setPosition(placed(valueX, 0).x, yB + valueDy * scaleNumber);
        panel->addChild(value);
    }
}

// Replaces the whole panel and drops any pending rebuild. Besides setup, it is called at the end
// of the shrink animation and from onEnter.
void StoreUpgrade::loadDetails(int level) {
    if (level < 0) level = 0;
    if (level > kMaxLevel) level = kMaxLevel;
    rebuildPending_ = false;
    removeChildByTag(kPanelTag);
    auto panel = eng::Layer::create();
    addChild(panel, 0, kPanelTag);
    addColumn(panel, level, traits_.leftX, 69, true);
    // The top level has nothing to compare with, so it gets neither arrow nor right column. This
    // also keeps level + 1 inside the text arrays.
    if (level >= kMaxLevel) return;
    if (auto arrow = eng::Sprite::create("common/store_array1.png")) {
        arrow->setPosition(winSize_.width / 2, placed(0, traits_.arrowY).y);
        panel->addChild(arrow);
    }
    addColumn(panel, level + 1, kRightX, 260, false);
}

void StoreUpgrade::updateRestTime(float /*dt*/) { armed_ = true; }

// Switching tabs stops this tab's timer and actions; coming back must not find the
// button dead or the pictures shrunk.
void StoreUpgrade::onEnter() {
    Layer::onEnter();
    armed_ = true;
    // Set when the shrink animation had not reached its rebuild; level_ already holds the bought
    // level by then.
    if (rebuildPending_) loadDetails(level_);
}

// Expects level_ to be raised already while the panel still shows the level before it.
void StoreUpgrade::shrinkPictures() {
    auto* panel = getChildByTag(kPanelTag);
    if (!panel) return;
    rebuildPending_ = true;
    const int newLevel = level_;
    auto shrink = [](eng::RefPtr<eng::FiniteTimeAction> last) {
        std::vector<eng::RefPtr<eng::FiniteTimeAction>> steps{eng::ScaleTo::create(0.5f, 0.1f),
                                                              eng::Hide::create()};
        if (last) steps.push_back(last);
        return eng::Sequence::create(steps);
    };
    for (int tag : pictureTags(100)) {
        auto* picture = panel->getChildByTag(tag);
        if (!picture) continue;
        eng::RefPtr<eng::FiniteTimeAction> call;
        // Only one picture carries the rebuild, so it runs once however many pictures the column
        // has. A subclass must therefore tag one picture with exactly the base tag.
        if (tag == 100) call = eng::CallFunc::create([this, newLevel] { loadDetails(newLevel); });
        picture->runAction(shrink(call));
    }
    // When level 3 was just bought, the right picture stays at full size until the rebuild removes
    // its column.
    if (newLevel > 2) return;
    for (int tag : pictureTags(200)) {
        if (auto* picture = panel->getChildByTag(tag)) picture->runAction(shrink(nullptr));
    }
}

// Takes one press a second. The wait starts before the checks below, so a press without enough
// gems also uses it up. One second spans the half second of shrinking and the half second of
// growing.
void StoreUpgrade::buyCallback(eng::Ref* /*sender*/) {
    if (!armed_) return;
    armed_ = false;
    scheduleOnce([this](float dt) { updateRestTime(dt); }, 1.0f, "updateRestTime");
    Helper::playEffect(effect_click);
    if (level_ >= kMaxLevel) return;

    const int price = kPrices[size_t(level_ + 1)];
    if (Helper::getGemNum() < price) {
        Helper::payWithItemID(this, '6', 0, 0, false);
        return;
    }
    eng::SettingsStore::Batch whole; // a crash keeps the gems and the level together
    Helper::gemNumDesc(-price);
    const bool tasksDone = Helper::storeTaskData(traits_.taskCounter, 1);
    StoreBelow::refreshGems(tasksDone);

    // Raised before showPrice and shrinkPictures, which both read it. Going from 1 to 2 costs 100,
    // and the button then shows 300.
    ++level_;
    writeLevel(level_);
    if (level_ >= kMaxLevel) {
        // No next price exists at the top level, and showPrice would leave the old one standing.
        if (button_) button_->setVisible(false);
    } else {
        showPrice();
    }
    justUpgraded_ = true;
    shrinkPictures();
}
