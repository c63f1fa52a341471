#pragma once
// One page of the atlas: a 4 x 5 grid of figures (tags 10-29), dimmed and locked unless
// unlocked, rebuilt whenever the page is shown. A tap on an unlocked entry opens its card.
#include "engine/scene/Layer.h"

class AtlasGrid : public eng::Layer {
public:
    static constexpr int kTouchPriority = -132;
    static constexpr int kFirstTag = 10, kTypes = 20;
    /// Cell backgrounds and locks share one tag so a rebuild drops them with the figures.
    static constexpr int kDecorationTag = 9;

    /// Whether the entry of `type` is unlocked for the current profile.
    virtual bool getUnlock(int type) const = 0;
    /// Whether an unlocked entry lies under a world point (sets touchedType).
    bool touchItem(eng::Vec2 point);
    /// Removes and re-creates the entries.
    void rebuild();

    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;
    void onTouchCancelled(eng::Touch* touch) override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    eng::Size winSize;
    bool touchedItem = false;
    int touchedType = 0;
    eng::Vec2 touchStart, touchEnd;

protected:
    AtlasGrid() = default;
    bool init() override;
    /// The atlas page showing this grid (0 fruits, 1 monsters).
    virtual int pageIndex() const = 0;
    /// The figure of a type, already scaled; null when it cannot be made.
    virtual eng::RefPtr<eng::Node> createFigure(int type) = 0;
    /// Content y of the figure above the grid's base line.
    virtual float figureY(int type) const = 0;
    /// Dims the figure of a locked entry.
    virtual void dimFigure(eng::Node* figure) = 0;
    /// Adds the detail card of touchedType.
    virtual void openCard() = 0;

private:
    /// Whether the touch from touchStart to touchEnd counts as a tap on an entry.
    bool isTap() const;
};
