/*
 * Builds a demo screen from a backdrop, a button menu and a scrolling table, with DemoLayer as the
 * table's parent, data source and delegate. init adds the parts in turn, and images or labels that
 * cannot be created are left out. Button, row and back key input goes to the log, and the last
 * button also sends a request through the host bridge. On exit the layer finds the table by tag
 * and cuts its pointers back to itself.
 */
#include "hosts/desktop/DemoScene.h"

#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/HostBridge.h"
#include "engine/scene/Director.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"

namespace host {
namespace {

const eng::Color4B kButtonColors[DemoLayer::kButtonCount] = {
    {230, 120, 40, 255}, {60, 170, 90, 255}, {70, 120, 220, 255}};
// Indexed together with kButtonColors. buttonActivated treats the last index as the purchase, so
// reordering the texts alone would put that action under another label.
const char* kButtonTexts[DemoLayer::kButtonCount] = {"PLAY", "HELP", "BUY COINS"};
const char* kFont = "ziti/fontwhite.fnt";
const char* kAccentFont = "ziti/fontgreen.fnt";
constexpr float kRowHeight = 40;

} // namespace

eng::RefPtr<DemoLayer> DemoLayer::create() { return eng::createWithInit<DemoLayer>(); }

// Centres lie at y 460, 350 and 240; with buttons 70 high, that leaves 40 points between
// neighbours.
eng::Vec2 DemoLayer::buttonCentre(int index) { return {240, 460 - 110 * float(index)}; }

bool DemoLayer::init() {
    if (!Layer::init()) return false;
    addBackdrop();
    addButtons();
    addTable();
    setKeypadEnabled(true);
    return true;
}

eng::RefPtr<eng::Node> DemoLayer::label(const std::string& text, const char* font, eng::Vec2 at,
                                        float scale) {
    // Missing fonts (no generated assets) leave the label out.
    auto l = eng::LabelBMFont::create(text, font);
    if (!l) return nullptr;
    l->setPosition(at);
    l->setScale(scale);
    return l;
}

void DemoLayer::addBackdrop() {
    if (auto bg = eng::Sprite::create("main/main_bg.jpg")) {
        eng::Size s = bg->getContentSize();
        bg->setPosition(240, 360);
        // The larger ratio covers the whole area. A 960 by 960 image gives 0.5 and 0.75, so it is
        // drawn at 720 by 720 and overhangs the sides.
        bg->setScale(std::max(480 / s.width, 720 / s.height));
        addChild(bg, -2);
    }
    addChild(eng::LayerColor::create({10, 16, 40, 120}), -1); // dims the backdrop under the UI
    if (auto t = label("VORELUND", kFont, {240, 640}, 1.6f)) addChild(t, 0, 100);
    if (auto t = label("engine demo", kAccentFont, {240, 585}, 1.0f)) addChild(t, 0, 101);
    const char* icons[3] = {"life.png", "coin.png", "gem.png"};
    for (int i = 0; i < 3; ++i) {
        if (auto icon = eng::Sprite::create(icons[i])) {
            // The icons land at x 60, 210 and 360.
            icon->setPosition(60 + 150 * float(i), 690);
            icon->setScale(0.8f);
            addChild(icon, 0, 110 + i);
        }
    }
}

// The pressed face swaps the button's own colour for white; the size and text stay the same, so
// the button does not shift when pressed.
eng::RefPtr<eng::Node> DemoLayer::buttonFace(int index, bool selected) {
    const eng::Color4B& c = kButtonColors[index];
    eng::Color4B face = selected ? eng::Color4B{255, 255, 255, 255} : c;
    auto panel = eng::LayerColor::create(face, kButtonWidth, kButtonHeight);
    panel->setCascadeColorEnabled(false); // the text keeps the font's colours
    if (auto t = label(kButtonTexts[index], kFont, {kButtonWidth / 2, kButtonHeight / 2}, 0.9f))
        panel->addChild(t);
    return panel;
}

// Subtracting the design centre puts button 0, at (240, 460) in world points, at (0, 100) in the
// menu.
void DemoLayer::addButtons() {
    std::vector<eng::RefPtr<eng::MenuItem>> items;
    for (int i = 0; i < kButtonCount; ++i) {
        // The callback captures the index by value and calls a static method, so it keeps no
        // pointer to the layer.
        auto item = eng::MenuItemSprite::create(buttonFace(i, false), buttonFace(i, true),
                                                [i](eng::Ref*) { buttonActivated(i); });
        // Menu items sit relative to the menu, which is centred on the design area.
        item->setPosition(buttonCentre(i) - eng::Vec2(240, 360));
        item->setTag(kFirstButtonTag + i);
        items.push_back(item);
    }
    addChild(eng::Menu::create(items), 1, kMenuTag);
}

void DemoLayer::buttonActivated(int index) {
    eng::log("demo: item %d activated", index + 1);
    // The last button buys coins through the host, like the game's store does.
    if (index == kButtonCount - 1) eng::HostBridge::getInstance()->send({kPurchaseItem, 0, 0});
}

void DemoLayer::addTable() {
    eng::Rect r = tableRect();
    auto frame = eng::LayerColor::create({0, 0, 0, 140}, r.size.width, r.size.height);
    frame->setPosition(r.origin);
    addChild(frame, 0);
    // create already calls back into this layer for the row count, sizes and cells. That works
    // during init because those answers depend on no layer state that is set later.
    auto table = eng::TableView::create(this, r.size);
    if (!table) return;
    table->setDelegate(this);
    table->setPosition(r.origin);
    // create has loaded the table once, so this load sends those cells to the reuse queue and
    // refills them.
    table->reloadData();
    addChild(table, 2, kTableTag);
}

// Twelve rows of 40 make 480 points in a 170-point view, which leaves 310 points to scroll.
eng::Size DemoLayer::cellSizeForTable(eng::TableView*) { return {tableRect().size.width, kRowHeight}; }

ssize_t DemoLayer::numberOfCellsInTableView(eng::TableView*) { return kRowCount; }

eng::RefPtr<eng::TableViewCell> DemoLayer::tableCellAtIndex(eng::TableView* table, ssize_t idx) {
    eng::RefPtr<eng::TableViewCell> cell = table->dequeueCell();
    if (!cell) cell = eng::TableViewCell::create();
    // A reused cell still carries the row and label of its former index, which would otherwise
    // pile up under the new ones.
    cell->removeAllChildren();
    // Even rows get 100 and odd rows 70; adding 40 for blue gives 140 and 110, well within a byte.
    uint8_t shade = idx % 2 ? 70 : 100;
    auto row = eng::LayerColor::create({shade, shade, uint8_t(shade + 40), 255}, tableRect().size.width,
                                       kRowHeight - 4);
    // The strip is 36 high in a 40-point cell, so raising it by 2 leaves a 4-point gap between
    // neighbouring rows.
    row->setPosition(0, 2);
    cell->addChild(row);
    if (auto t = label("LEVEL " + std::to_string(idx + 1), kFont,
                       {tableRect().size.width / 2, kRowHeight / 2}, 0.7f))
        cell->addChild(t);
    return cell;
}

void DemoLayer::tableCellTouched(eng::TableView*, eng::TableViewCell* cell) {
    eng::log("demo: row %d touched", int(cell->getIdx()) + 1);
}

void DemoLayer::keyBackClicked() { eng::log("demo: back key"); }

void DemoLayer::onExit() {
    // The table points back at this layer; it must not call it once the layer is gone.
    if (auto* table = getChildByTag<eng::TableView>(kTableTag)) {
        // The table tests both pointers for null before it calls them, so it can outlive this
        // layer's exit without asking for cells or reporting touches.
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
    }
    Layer::onExit();
}

eng::RefPtr<eng::Scene> createDemoScene() {
    auto scene = eng::Scene::create();
    // This opaque colour lies behind the layer and shows through its translucent overlay when the
    // backdrop image is absent.
    scene->addChild(eng::LayerColor::create({24, 32, 56, 255}), -1);
    scene->addChild(DemoLayer::create(), 0, 1);
    return scene;
}

} // namespace host
