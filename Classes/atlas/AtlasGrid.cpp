/*
 * Lays out one atlas page and turns touches on it into opened cards. The page is rebuilt after
 * each enter transition, which is when the unlock states are read. An unlocked figure is raised to
 * a higher z-order, and the hit test later reads that order instead of asking for the unlock state
 * again. A touch is judged in two steps: the item under it is found at the start, the distance
 * moved at the end.
 */
#include "atlas/AtlasGrid.h"

#include <cmath>

#include "app/Globals.h"
#include "app/Helper.h"
#include "atlas/LayerAtlas.h"
#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Director.h"

namespace {
// kUnlockedZ must stay above 1, since touchItem skips figures at 1 or below.
constexpr int kLockZ = 2, kUnlockedZ = 2;
constexpr const char* kTapLog = "touch!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!";
}

bool AtlasGrid::init() {
    if (!eng::Layer::init()) return false;
    winSize = eng::Director::getInstance()->getWinSize();
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    return true;
}

void AtlasGrid::onEnterTransitionDidFinish() {
    eng::Layer::onEnterTransitionDidFinish();
    // Touches start after the transition, so a page still sliding in cannot open a card.
    setTouchEnabled(true);
    rebuild();
}

void AtlasGrid::onExit() {
    setTouchEnabled(false);
    eng::Layer::onExit();
}

void AtlasGrid::rebuild() {
    // Each figure has its own tag, so one removal per tag is enough; the shared decoration tag
    // needs the loop below.
    for (int tag = kFirstTag; tag < kFirstTag + kTypes; ++tag) removeChildByTag(tag);
    while (getChildByTag(kDecorationTag)) removeChildByTag(kDecorationTag);
    const float s = scaleNumber;
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 4; ++j) {
            // Row 2, column 3 gives type 11, whose figure gets tag 21.
            const int t = 4 * i + j;
            const float x = 65 * s + offset_w + 50 * s + 85 * s * j;
            // Rows go downwards. At scale 1 with zero offsets, row 1 has base 60 and its cell
            // centre at y 445.
            const float base = 140 * s + offset_h - 80 * s * i;
            const eng::Vec2 centre(x, base + 385 * s);
            // Stands in for the cell's inner area when the background image cannot be loaded.
            eng::Rect cellBox(centre.x - 36 * s, centre.y - 34 * s, 72 * s, 68 * s);
            if (auto cell = eng::Sprite::create("common/atlas_bg.png")) {
                cell->setPosition(centre);
                addChild(cell, 0, kDecorationTag);
                const eng::Rect b = cell->getBoundingBox();
                cellBox = {b.minX() + 4 * s, b.minY() + 4 * s, b.size.width - 8 * s, b.size.height - 8 * s};
            }
            auto figure = createFigure(t);
            if (!figure) {
                eng::log("AtlasGrid: no figure for type %d", t);
                continue;
            }
            figure->setPosition(x, base + figureY(t) * s);
            // Crowns, hats and wands stay inside the cell, off the neighbours and locks.
            Helper::fitInside(figure.get(), cellBox);
            addChild(figure, 0, t + kFirstTag);
            if (getUnlock(t)) {
                // This order marks the entry as open to taps; locked figures stay at 0.
                reorderChild(figure, kUnlockedZ);
                continue;
            }
            dimFigure(figure);
            if (auto lock = eng::Sprite::create("common/lock.png")) {
                lock->setScale(0.8f);
                lock->setPosition(centre);
                addChild(lock, kLockZ, kDecorationTag);
            }
        }
    }
}

bool AtlasGrid::touchItem(eng::Vec2 point) {
    for (int tag = kFirstTag; tag < kFirstTag + kTypes; ++tag) {
        eng::Node* child = getChildByTag(tag);
        if (!child) continue;
        const eng::Vec2 w = convertToWorldSpace(child->getPosition());
        const eng::Size size = child->getContentSize();
        // Reaches a full content size to each side of the figure's position: a 40 x 50 figure at
        // (100, 200) takes points from x 60 to 140 and y 150 to 250. Where areas overlap, the
        // lowest tag wins.
        const eng::Rect area(w.x - size.width, w.y - size.height, 2 * size.width, 2 * size.height);
        if (!area.containsPoint(point) || child->getLocalZOrder() <= 1) continue;
        eng::log("!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!%d", tag);
        touchedType = tag - kFirstTag;
        return true;
    }
    return false;
}

bool AtlasGrid::onTouchBegan(eng::Touch* touch) {
    const LayerAtlas* atlas = LayerAtlas::getinstance();
    // Both pages can receive the touch, so the one not on the current tab turns it down.
    if (atlas && atlas->currentTab != pageIndex()) return false;
    touchStart = touch->getLocation();
    touchedItem = touchItem(touch->getLocation());
    // Claims the touch even when no entry was hit; touchedItem then keeps it from counting as a
    // tap.
    return true;
}

bool AtlasGrid::isTap() const {
    // Just the vertical movement counts: at scale 1 a move of 2 is a tap, a move of 3 is not.
    return touchedItem && std::fabs(touchStart.y - touchEnd.y) < 3 * scaleNumber;
}

void AtlasGrid::onTouchEnded(eng::Touch* touch) {
    touchEnd = touch->getLocation();
    if (!isTap()) return;
    Helper::playEffect(effect_click);
    eng::log("%s", kTapLog);
    openCard();
}

void AtlasGrid::onTouchCancelled(eng::Touch* touch) {
    touchEnd = touch->getLocation();
    // A cancelled touch is logged but opens no card.
    if (isTap()) eng::log("%s", kTapLog);
}
