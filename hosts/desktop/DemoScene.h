#pragma once
// What the host shows until the game's application is linked in (or with --demo): a
// backdrop, a title, a menu of three buttons and a draggable list. Activating a button
// logs "demo: item N activated"; the last button also asks the host for item
// kPurchaseItem. Touching a list row logs "demo: row N touched"; the back key logs
// "demo: back key". Automation tests drive it.
#include <vector>

#include "engine/nodes/LabelBMFont.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TableView.h"

namespace host {

class DemoLayer : public eng::Layer, public eng::TableViewDataSource, public eng::TableViewDelegate {
public:
    static eng::RefPtr<DemoLayer> create();
    bool init() override;
    void keyBackClicked() override;
    void onExit() override;
    const char* typeName() const override { return "DemoLayer"; }

    // The list.
    eng::Size cellSizeForTable(eng::TableView* table) override;
    eng::RefPtr<eng::TableViewCell> tableCellAtIndex(eng::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(eng::TableView* table) override;
    void tableCellTouched(eng::TableView* table, eng::TableViewCell* cell) override;

    static constexpr int kButtonCount = 3;
    static constexpr int kFirstButtonTag = 1;
    static constexpr int kTableTag = 50;
    static constexpr int kMenuTag = 40;
    static constexpr int kRowCount = 12;
    static constexpr float kButtonWidth = 240, kButtonHeight = 70;
    static constexpr int kPurchaseItem = '5';
    /// Centre of button `index` (0 = top) in world points.
    static eng::Vec2 buttonCentre(int index);
    /// The list's view rectangle in world points.
    static eng::Rect tableRect() { return {40, 20, 400, 170}; }

private:
    DemoLayer() = default;
    ENG_ALLOW_CREATE
    void addBackdrop();
    void addButtons();
    void addTable();
    eng::RefPtr<eng::Node> label(const std::string& text, const char* font, eng::Vec2 at, float scale);
    eng::RefPtr<eng::Node> buttonFace(int index, bool selected);
    static void buttonActivated(int index);
};

/// The demo's scene: backdrop and DemoLayer.
eng::RefPtr<eng::Scene> createDemoScene();

} // namespace host
