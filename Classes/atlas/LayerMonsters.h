#pragma once
// The atlas page of the 20 monster types.
#include "atlas/AtlasGrid.h"

class LayerMonsters : public AtlasGrid {
public:
    static eng::RefPtr<LayerMonsters> create();
    /// Unlocked once the level of the type's first tier is unlocked.
    bool getUnlock(int type) const override;

    const char* typeName() const override { return "LayerMonsters"; }

protected:
    LayerMonsters() = default;
    ENG_ALLOW_CREATE
    int pageIndex() const override { return 1; }
    eng::RefPtr<eng::Node> createFigure(int type) override;
    float figureY(int type) const override;
    void dimFigure(eng::Node* figure) override;
    void openCard() override;
};
