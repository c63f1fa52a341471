/*
 * Sells packs of two props for gems from a scrolling list. Setup shows the held counts at the top
 * and creates the table, which then asks this tab for its rows. A row is built blank once and
 * filled from the offer table by index, so a recycled row can show another offer. A press on a
 * row's button finds the offer through the index of the cell above it, pays, adds the props and
 * updates the held count.
 */
#include "store/StoreProps.h"

#include <iterator>

#include "app/Globals.h"
#include "app/Helper.h"
#include "engine/actions/ScaleTo.h"
#include "engine/base/Log.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/platform/SettingsStore.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "store/StoreBelow.h"

// Row order on screen is the order here, since the cell index is used directly as the index of the
// offer. The larger packs are cheaper apiece: 45 gems for 10 is 4.5 each against 5 in the pack of
// 3, and 90 for 10 is 9 against 10.
const StoreProps::Offer StoreProps::kOffers[] = {
    {true, "game/item1.png", "Frozen!", 3, 15},
    {true, "game/item1.png", "Frozen!", 10, 45},
    {false, "game/item0.png", "Seckill!", 3, 30},
    {false, "game/item0.png", "Seckill!", 10, 90},
};
// Has to follow the array's definition, because the header declares it without a size.
const int StoreProps::kOfferCount = static_cast<int>(std::size(kOffers));

namespace {
// Turns layout units into layer coordinates: with a scale of 2 and an offset_w of 10, x 180
// becomes 370. Positions inside a row use the scale alone, as they are relative to the cell.
eng::Vec2 placed(float x, float y) { return {x * scaleNumber + offset_w, y * scaleNumber + offset_h}; }

std::string held(int n) { return ">" + Helper::displayCount(n); }

// Gives null when the atlas label cannot be had, so callers test the result and leave that label
// out.
eng::RefPtr<eng::LabelAtlas> digits(const std::string& text) {
    auto label = Helper::getAthlas0();
    if (label) label->setString(text);
    return label;
}
} // namespace

eng::RefPtr<StoreProps> StoreProps::create() {
    auto tab = eng::makeRef<StoreProps>();
    if (!tab->initProps()) return nullptr;
    return tab;
}

// The table was handed this tab as data source and delegate. Both are cleared so that a table
// still referenced elsewhere cannot call into a destroyed tab.
StoreProps::~StoreProps() {
    if (table_) {
        table_->setDataSource(nullptr);
        table_->setDelegate(nullptr);
    }
}

bool StoreProps::initProps() {
    if (!Layer::init()) return false;
    winSize_ = eng::Director::getInstance()->getWinSize();
    // The tags matter beyond this loop: buyCallBack finds the count label to update by them.
    const struct {
        const char* icon;
        float x;
        int tag, count;
    } kinds[2] = {{"game/item1.png", 180, kFrozenLabelTag, Helper::getFrozenNum()},
                  {"game/item0.png", 300, kKillallLabelTag, Helper::getKillallNum()}};
    for (const auto& k : kinds) {
        if (auto icon = eng::Sprite::create(k.icon)) {
            icon->setScale(0.75f);
            icon->setPosition(placed(k.x, 545));
            addChild(icon);
        }
        if (auto count = digits(held(k.count))) {
            count->setScale(0.7f);
            count->setAnchorPoint({0.5f, 0.5f});
            count->setPosition(placed(k.x + 20, 530));
            addChild(count, 0, k.tag);
        }
    }
    // The view is 360 units high and a row 90, so four rows fit exactly and a fifth offer would
    // need scrolling.
    table_ = eng::TableView::create(this, {351 * scaleNumber, 360 * scaleNumber});
    if (!table_) return false;
    table_->setDelegate(this);
    table_->setPosition(placed(66, 160));
    // Paired with the -133 of the menus in newCell; change the two together.
    table_->setTouchPriority(-132);
    addChild(table_, 1);
    return true;
}

eng::Size StoreProps::cellSizeForTable(eng::TableView* /*table*/) {
    return {364 * scaleNumber, 90 * scaleNumber};
}

ssize_t StoreProps::numberOfCellsInTableView(eng::TableView* /*table*/) { return kOfferCount; }

// A touch on the row itself buys nothing; only the row's button leads to buyCallBack.
void StoreProps::tableCellTouched(eng::TableView* /*table*/, eng::TableViewCell* cell) {
    eng::log("cell touched at index: %i", cell ? int(cell->getIdx()) : -1);
}

// Places its parts as fractions of the size, so the smaller pressed image keeps the same layout:
// the gem sits at 57.4 of 82 units, or at 53.2 of 76. The "0" is overwritten by fillCell.
eng::RefPtr<eng::Node> StoreProps::buttonImage(eng::Size size, bool pressed) {
    auto image = Helper::get9sprite("common/btn_0.png", {20, 28, 1, 1}, size);
    if (!image) return nullptr;
    if (auto price = digits("0")) {
        price->setAnchorPoint({0, 0.5f});
        if (pressed) price->setScale(0.9333f);
        price->setPosition(0.15f * size.width, 0.55f * size.height);
        image->addChild(price, 0, kPriceTag);
    }
    if (auto gem = eng::Sprite::create("gem.png")) {
        gem->setScale(pressed ? 0.56f : 0.6f);
        gem->setPosition(0.7f * size.width, 0.55f * size.height);
        image->addChild(gem);
    }
    return image;
}

// Builds a row without any offer in it. The tags given here are how fillCell finds the parts
// again, so both must use the same ones.
eng::RefPtr<eng::TableViewCell> StoreProps::newCell() {
    auto cell = eng::TableViewCell::create();
    const float s = scaleNumber;
    if (auto bg = Helper::get9sprite("common/kuang.png", {22, 22, 1, 1}, {350 * s, 88 * s})) {
        bg->setAnchorPoint({0, 0});
        bg->setPosition(0, 0);
        cell->addChild(bg);
    }
    auto icon = eng::Sprite::create("game/item1.png");
    // An empty sprite stands in if the picture fails to load, so the row still has an icon node
    // for fillCell to give a texture.
    if (!icon) icon = eng::Sprite::create();
    icon->setPosition(45 * s, 43 * s);
    cell->addChild(icon, 0, kIconTag);
    if (auto quantity = digits(">0")) {
        quantity->setAnchorPoint({0.5f, 0.5f});
        quantity->setPosition(70 * s, 25 * s);
        cell->addChild(quantity, 0, kQuantityTag);
    }
    if (auto name = eng::LabelBMFont::create("", fontBMG2)) {
        name->setScale(0.7f);
        name->setPosition(180 * s, 43 * s);
        cell->addChild(name, 0, kNameTag);
    }
    auto menu = eng::Menu::create();
    menu->setPosition(0, 0);
    menu->setTouchPriority(-133);
    cell->addChild(menu, 0, kMenuTag);
    auto normal = buttonImage({82 * s, 43 * s}, false);
    auto pressed = buttonImage({76 * s, 40 * s}, true);
    if (normal && pressed) {
        // Captures the tab but no offer: the cell may be showing a different row by the time it is
        // pressed.
        auto button =
            eng::MenuItemSprite::create(normal, pressed, [this](eng::Ref* sender) { buyCallBack(sender); });
        button->setPosition(290 * s, 43 * s);
        menu->addChild(button, 0, kButtonTag);
    }
    return cell;
}

// Must set everything that differs between offers, or a recycled row would keep the old row's
// value.
void StoreProps::fillCell(eng::TableViewCell* cell, const Offer& offer) {
    if (auto* icon = cell->getChildByTag<eng::Sprite>(kIconTag)) {
        if (auto texture = eng::TextureCache::getInstance()->addImage(offer.icon)) {
            icon->setTexture(texture);
            // The sprite may still have the rectangle of the previous icon, so it is reset to the
            // whole new texture.
            icon->setTextureRect({0, 0, float(texture->pixelsWide()), float(texture->pixelsHigh())});
        }
    }
    if (auto* quantity = cell->getChildByTag<eng::LabelAtlas>(kQuantityTag))
        quantity->setString(held(offer.quantity));
    if (auto* name = cell->getChildByTag<eng::LabelBMFont>(kNameTag))
        name->setString(Helper::GbkToUtf8(offer.name));
    auto* menu = cell->getChildByTag(kMenuTag);
    auto* button = menu ? menu->getChildByTag<eng::MenuItemSprite>(kButtonTag) : nullptr;
    if (!button) return;
    // The normal and pressed images each have their own price label, and both must show the same
    // number.
    for (eng::Node* image : {button->getNormalImage(), button->getSelectedImage()}) {
        if (!image) continue;
        if (auto* price = image->getChildByTag<eng::LabelAtlas>(kPriceTag))
            price->setString(std::to_string(offer.price));
    }
}

eng::RefPtr<eng::TableViewCell> StoreProps::tableCellAtIndex(eng::TableView* table, ssize_t idx) {
    auto cell = table ? table->dequeueCell() : nullptr;
    if (!cell) cell = newCell();
    // An index outside the offers leaves the cell as it came, blank or with its former content.
    if (idx >= 0 && idx < kOfferCount) fillCell(cell.get(), kOffers[idx]);
    return cell;
}

// Climbs from button to menu to cell, the nesting newCell sets up. Another node put between them
// would make every press return here without buying.
void StoreProps::buyCallBack(eng::Ref* sender) {
    Helper::playEffect(effect_click);
    auto* button = dynamic_cast<eng::Node*>(sender);
    auto* menu = button ? button->getParent() : nullptr;
    auto* cell = menu ? dynamic_cast<eng::TableViewCell*>(menu->getParent()) : nullptr;
    if (!cell || cell->getIdx() < 0 || cell->getIdx() >= kOfferCount) return;
    const Offer& offer = kOffers[cell->getIdx()];

    if (Helper::getGemNum() < offer.price) {
        Helper::payWithItemID(this, '6', 0, 0, false);
        return;
    }
    // Must come before the first change to the profile and stay in scope until the last one.
    eng::SettingsStore::Batch whole; // a crash keeps the gems and the props together
    Helper::gemNumDesc(-offer.price);
    // Counts props, not purchases: one pack of 10 adds 10.
    const bool tasksDone = Helper::storeTaskData("T3", offer.quantity);
    StoreBelow::refreshGems(tasksDone);

    // The helper's result is used as the new total on the label, so the count is not read again.
    const int count =
        offer.frozen ? Helper::frozenNumDesc(offer.quantity) : Helper::killallNumDesc(offer.quantity);
    StoreBelow::refreshProps();
    if (auto* label = getChildByTag<eng::LabelAtlas>(offer.frozen ? kFrozenLabelTag : kKillallLabelTag)) {
        label->setString(held(count));
        // The label jumps to 2.0 and settles at 0.75 within half a second to draw the eye to the
        // new count.
        label->setScale(2.0f);
        label->runAction(eng::ScaleTo::create(0.5f, 0.75f));
    }
}
