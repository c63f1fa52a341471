#pragma once
// The atlas page of the 20 fruit types.
#include "atlas/AtlasGrid.h"

class LayerFurits : public AtlasGrid {
public:
    static eng::RefPtr<LayerFurits> create();
    /// Cherry types by the cherry grade; kinds 1-4 by their grade and level gate.
    bool getUnlock(int type) const override;

    const char* typeName() const override { return "LayerFurits"; }

protected:
    LayerFurits() = default;
    ENG_ALLOW_CREATE
    int pageIndex() const override { return 0; }
    eng::RefPtr<eng::Node> createFigure(int type) override;
    float figureY(int type) const override;
    void dimFigure(eng::Node* figure) override;
    void openCard() override;
};
