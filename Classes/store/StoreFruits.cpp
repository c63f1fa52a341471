/*
 * Shows the fruit kinds on a sliding carousel and keeps the panel below in step with the one in
 * the centre. The fruits are created when the tab has entered the stage, not in initFruits().
 * Afterwards a drag or an arrow changes selected_, snap() slides the carousel until that slot is
 * centred, and updateFruitInfo() rebuilds the panel for it. Fruits and plates are found by tag,
 * the slot number for a fruit and kPlateTagBase plus the slot for its plate, and a slot may lack
 * either.
 */
#include "store/StoreFruits.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "app/Globals.h"
#include "app/Helper.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Spawn.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "units/Fruit.h"

namespace {
constexpr float kCarouselY = 455;
constexpr float kBandHeight = 170;
// The band around the centre where nodes grow towards the middle and shrink away from it.
constexpr float kGrowFrom = 125, kGrowTo = 355;

eng::Vec2 placed(float x, float y) { return {x * scaleNumber + offset_w, y * scaleNumber + offset_h}; }

/// Some fruit pictures stand lower or higher in their skeletons than the others.
float fruitLift(int type) {
    // The lift is in design points and is added to the base height of 45 in addSlot(), so type 15
    // stands at 75 and type 9 at 40.
    switch (type) {
    case 4:
    case 5:
    case 11:
    case 12:
    case 13:
    case 14: return 10;
    case 7: return 15;
    case 15: return 30;
    case 19: return 20;
    case 9: return -5;
    default: return 0;
    }
}

// The x of a slot while slot 0 is centred: slot 1 lies at 355 and slot 2 at 470, before scaling.
// No screen offset is added, because these are positions inside the carousel node, which is itself
// centred on the window.
float carouselX(int slot) { return (240 + StoreFruits::kSlotSpacing * float(slot)) * scaleNumber; }
} // namespace

eng::RefPtr<StoreFruits> StoreFruits::create() {
    auto tab = eng::makeRef<StoreFruits>();
    if (!tab->initFruits()) return nullptr;
    return tab;
}

bool StoreFruits::initFruits() {
    if (!Layer::init()) return false;
    winSize_ = eng::Director::getInstance()->getWinSize();
    selected_ = 0;
    buildArrows();
    buildCarousel();
    buildFrames();
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

void StoreFruits::buildArrows() {
    auto menu = eng::Menu::create();
    menu->setPosition(0, 0);
    menu->setAnchorPoint({0, 0});
    menu->setTouchPriority(kArrowPriority);
    addChild(menu, 2);
    const char* image = "common/store_btn_dir_normal.png";
    if (auto left =
            Helper::getNormalSpriteMenu(image, image, 0.9f, [this](eng::Ref* s) { goLeftCallback(s); })) {
        left->setPosition(placed(75, kCarouselY));
        menu->addChild(left);
    }
    if (auto right =
            Helper::getNormalSpriteMenu(image, image, 0.9f, [this](eng::Ref* s) { goRightCallback(s); })) {
        right->setPosition(placed(405, kCarouselY));
        right->setRotationY(180);
        menu->addChild(right);
    }
}

void StoreFruits::buildCarousel() {
    const float w = float(com_w) * scaleNumber, h = kBandHeight * scaleNumber;
    auto band = eng::DrawNode::create();
    // The polygon is the stencil of the clipping node, so its shape matters and not its colour. It
    // spans 79 to 401, which is 161 to either side of 240: a neighbour centred at 355 shows, while
    // the slot after it, centred at 470, lies beyond the edge.
    band->drawPolygon(
        {{79 * scaleNumber, 0}, {401 * scaleNumber, 0}, {401 * scaleNumber, h}, {79 * scaleNumber, h}},
        {1, 1, 1, 1});
    carousel_ = eng::ClippingNode::create(band);
    carousel_->setContentSize({w, h});
    carousel_->setAnchorPoint({0.5f, 0.5f});
    carousel_->setPosition(winSize_.width / 2, placed(0, kCarouselY).y);
    addChild(carousel_, 1, kCarouselTag);
}

void StoreFruits::buildFrames() {
    if (auto outer =
            Helper::get9sprite("common/kuang.png", {22, 22, 1, 1}, {296 * scaleNumber, 160 * scaleNumber})) {
        outer->setPosition(placed(240, 284));
        addChild(outer);
    }
    if (auto inner =
            Helper::get9sprite("common/kuang3.png", {22, 22, 1, 1}, {265 * scaleNumber, 123 * scaleNumber})) {
        inner->setPosition(placed(240, 274));
        addChild(inner);
    }
}

void StoreFruits::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    // The fruits must exist before the panel is built, because updateFruitInfo() reads type and
    // level from the fruit node. Coming back on stage therefore shows the current profile again,
    // with slot 0 selected.
    loadFruits();
    selected_ = 0;
    updateFruitInfo(0, false);
}

bool StoreFruits::isSlotAvailable(int slot) { return Helper::isFruitKindAvailable(slot); }

int StoreFruits::unlockLevelNumber(int slot) {
    static const int numbers[kSlots] = {0, 2, 4, 8, 12};
    return slot >= 0 && slot < kSlots ? numbers[slot] : 0;
}

Fruit* StoreFruits::fruitAt(int slot) const {
    return carousel_ ? carousel_->getChildByTag<Fruit>(slot) : nullptr;
}

void StoreFruits::loadFruits() {
    for (int slot = 0; slot < kSlots; ++slot) {
        // Old nodes go first, since new ones are added under the same tags and a lookup by tag
        // could otherwise find a stale fruit.
        carousel_->removeChildByTag(slot);
        carousel_->removeChildByTag(kPlateTagBase + slot);
    }
    for (int slot = 0; slot < kSlots; ++slot) addSlot(slot);
}

// The grades come through the profile's lenient reader: a missing or broken entry reads
// as its kind's first grade, so the carousel always has its five slots.
void StoreFruits::addSlot(int slot) {
    const FruitGrade grade = Helper::getFruitGrade(slot);
    const float x = carouselX(slot);
    if (auto plate = eng::Sprite::create("common/store_bottom.png")) {
        plate->setPosition(x, 47 * scaleNumber);
        // Slot 0 starts in the centre at full size, and the others start small.
        if (slot > 0) plate->setScale(0.5f);
        carousel_->addChild(plate, 0, kPlateTagBase + slot);
    }
    auto fruit = Fruit::createWithFile(grade.type, grade.level, 0);
    // The plate stays even when its fruit cannot be created, so the code that walks the slots
    // checks the two separately.
    if (!fruit) return;
    fruit->setAnchorPoint({0.5f, 0});
    fruit->setPosition(x, (45 + fruitLift(grade.type)) * scaleNumber);
    if (slot > 0) fruit->setScale(0.6f);
    if (!isSlotAvailable(slot)) {
        if (fruit->skeleton) fruit->skeleton->setColor({100, 100, 100});
        if (auto lock = eng::Sprite::create("lock1.png")) {
            lock->setScale(0.5f);
            // Placed in the fruit's own coordinates, so the lock moves and scales with it. Its tag
            // 0 does not clash with slot 0, as it is a child of the fruit and not of the carousel.
            lock->setPosition(fruit->getContentSize().width / 2, fruit->getContentSize().height / 2);
            fruit->addChild(lock, 1, kLockTag);
        }
    }
    carousel_->addChild(fruit, 0, slot);
}

int StoreFruits::getRunningActions() const {
    int n = 0;
    for (int slot = 0; slot < kSlots; ++slot) {
        // Plates are not counted: snap() gives a plate the same actions as its fruit, so the
        // fruits are enough to tell whether a slide is running.
        if (Fruit* fruit = fruitAt(slot)) n += fruit->getNumberOfRunningActions();
    }
    return n;
}

bool StoreFruits::onTouchBegan(eng::Touch* touch) {
    // A touch during a slide is swallowed and does not select by its start; its moves
    // still drag, measured from where it began (not from an older touch).
    touchRecorded_ = getRunningActions() == 0;
    lastTouch_ = touch->getLocation();
    if (touchRecorded_) touchStart_ = lastTouch_;
    return true;
}

void StoreFruits::onTouchMoved(eng::Touch* touch) {
    const eng::Vec2 p = touch->getLocation();
    // Passes on the distance since the last event, not since the start of the touch, because
    // changeposition() adds it to the current positions.
    changeposition(p.x - lastTouch_.x);
    lastTouch_ = p;
}

void StoreFruits::onTouchEnded(eng::Touch* touch) {
    if (touchRecorded_ && getRunningActions() == 0) {
        const float xe = touch->getLocation().x, xs = touchStart_.x;
        // A release where it began counts one slot: the carousel steps to the left.
        if (xe >= xs) {
            const int n = int(std::trunc((xe - xs) / kSlotSpacing * scaleNumber + 1));
            // A drag to the right brings lower slots to the centre, so the index falls, and it
            // stops at slot 0 however long the drag was.
            selected_ = std::max(0, selected_ - n);
        } else {
            const int n = int(std::trunc((xs - xe) / kSlotSpacing * scaleNumber + 1));
            selected_ = std::min(kSlots - 1, selected_ + n);
        }
    }
    touchRecorded_ = false;
    // Runs even when the touch selected nothing, since its moves may still have dragged the
    // carousel away from the selected slot.
    snap();
    updateFruitInfo(selected_, false);
}

// An interrupted drag has moved the nodes as well, so it must also end with a snap to a slot.
void StoreFruits::onTouchCancelled(eng::Touch* touch) { onTouchEnded(touch); }

namespace {
/// Grows (sign +1) or shrinks (sign -1) a node by k, kept inside 0.5-1.0 on the side it moves to.
void rescale(eng::Node* node, float k, float sign, bool towardsFloor) {
    float s = node->getScale() + sign * k;
    s = towardsFloor ? std::max(s, 0.5f) : std::min(s, 1.0f);
    node->setScale(s);
}
} // namespace

void StoreFruits::changeposition(float dx) {
    const float a = kGrowFrom * scaleNumber, b = kGrowTo * scaleNumber;
    const float m = float(com_w / 2) * scaleNumber;
    // With com_w at 480 the divisor is 240 - 125 = 115, so a move of 23 changes the scale by 0.2.
    // The sign of dx stays in k and is combined with the side the fruit is on.
    const float k = dx / (float(com_w / 2) - kGrowFrom);
    for (int slot = 0; slot < kSlots; ++slot) {
        Fruit* fruit = fruitAt(slot);
        eng::Node* plate = carousel_->getChildByTag(kPlateTagBase + slot);
        if (plate) plate->setPositionX(plate->getPositionX() + dx);
        if (!fruit) continue;
        fruit->setPositionX(fruit->getPositionX() + dx);
        const float x = fruit->getPositionX();
        // Left of the centre a move right grows; right of it a move left grows.
        float sign = 0;
        bool floor = false;
        // Example for the right half: dx -23 gives k -0.2 and sign -1, so a fruit at 0.5 grows to
        // 0.7, with 1.0 as the limit. With dx 23 it shrinks instead, and 0.5 is the limit.
        if (x >= a && x < m) {
            sign = 1;
            floor = dx < 0;
        } else if (x >= m && x < b) {
            sign = -1;
            floor = dx >= 0;
        }
        if (sign == 0) continue;
        rescale(fruit, k, sign, floor);
        // The plate is judged by its fruit's position, which keeps the pair growing and shrinking
        // together.
        if (plate) rescale(plate, k, sign, floor);
    }
}

void StoreFruits::snap() {
    Fruit* chosen = fruitAt(selected_);
    if (!chosen) return;
    // One shift, measured on the chosen fruit, serves every node and so keeps the spacing: with
    // scaleNumber 1 and com_w 480, a fruit at 355 gives -115.
    const float shift = float(com_w / 2) * scaleNumber - chosen->getPositionX();
    for (int slot = 0; slot < kSlots; ++slot) {
        const float scale = slot == selected_ ? 1.0f : 0.5f;
        for (eng::Node* node :
             {static_cast<eng::Node*>(fruitAt(slot)), carousel_->getChildByTag(kPlateTagBase + slot)}) {
            if (!node) continue;
            node->runAction(eng::Spawn::create(eng::MoveBy::create(kSnapSeconds, {shift, 0}),
                                               eng::ScaleTo::create(kSnapSeconds, scale)));
        }
    }
}

void StoreFruits::goLeftCallback(eng::Ref* /*sender*/) {
    // At the end of the row the index stays as it is, and the snap and the panel update simply
    // repeat for the same slot.
    selected_ = std::max(0, selected_ - 1);
    snap();
    updateFruitInfo(selected_, false);
}

void StoreFruits::goRightCallback(eng::Ref* /*sender*/) {
    selected_ = std::min(kSlots - 1, selected_ + 1);
    snap();
    updateFruitInfo(selected_, false);
}

void StoreFruits::dumpFields(nlohmann::json& out) const {
    Layer::dumpFields(out);
    out["selectedSlot"] = selected_;
}
