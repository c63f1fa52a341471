/*
 * Supplies the building steps and touch handling of an atlas detail card. beginCard has to run
 * first, because the later steps read the window size and the two switches it stores. finishCard
 * comes last: it adds the menu and turns touches on once the content is in place. From then on
 * each touch is passed to the menu, and a card set to close on touch removes itself as soon as one
 * begins.
 */
#include "atlas/DetailCard.h"

#include "app/Globals.h"
#include "app/Helper.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Director.h"

void DetailCard::beginCard(int type, bool close, int skeleton) {
    closeOnTouch = close;
    showSkeleton = skeleton;
    cardType = type;
    winSize = eng::Director::getInstance()->getWinSize();
    // Added before the other parts so that they draw on top of it. A missing image leaves the card
    // without a background but otherwise usable.
    if (auto bg = eng::Sprite::create("common/atlas_detal_bg.png")) {
        bg->setPosition(winSize.width / 2, winSize.height / 2);
        addChild(bg);
    }
}

void DetailCard::addShines() {
    // The two shines turn in opposite directions, half a turn in 5 seconds, so a full turn takes
    // 10.
    for (float degrees : {180.0f, -180.0f}) {
        auto shine = eng::Sprite::create("common/atlas_detal_shine.png");
        if (!shine) continue;
        shine->setPosition(winSize.width / 2, winSize.height / 2);
        shine->runAction(eng::RepeatForever::create(eng::RotateBy::create(5.0f, degrees)));
        addChild(shine);
    }
}

void DetailCard::addTitle(const char* file) {
    // A card that closes on touch is shown without a title.
    if (closeOnTouch) return;
    if (auto title = eng::Sprite::create(file)) {
        title->setPosition(winSize.width / 2, 510 * scaleNumber + offset_h);
        addChild(title);
    }
}

// Returns the label so that the caller can adjust it, or null when the font cannot be loaded;
// callers must check before using it.
eng::Node* DetailCard::addText(const char* text, eng::Vec2 at, float sx, float sy) {
    // Texts are data (some contain "%"): they go straight into the label.
    auto label = eng::LabelBMFont::create(Helper::GbkToUtf8(text), fontBMG2);
    if (!label) {
        eng::log("DetailCard: font %s missing", fontBMG2.c_str());
        return nullptr;
    }
    label->setPosition(at);
    label->setScaleX(sx);
    label->setScaleY(sy);
    addChild(label);
    return label;
}

// Shows the skeleton when showSkeleton is nonzero and it loads, otherwise the still picture. If
// the picture is missing too, the card simply has no figure.
void DetailCard::addFigure(const std::string& json, const std::string& atlas, float skeletonScale,
                           const std::string& still) {
    const eng::Vec2 centre(winSize.width / 2, winSize.height / 2);
    if (showSkeleton) {
        figure = eng::SkeletonAnimation::create(json, atlas, 1.0f);
        // A skeleton object can exist without its data. Clearing the member sends such a case on
        // to the still picture and leaves no unusable figure behind.
        if (figure && !figure->isLoaded()) figure = nullptr;
        if (figure) {
            figure->setScale(skeletonScale);
            figure->setPosition(centre);
            addChild(figure);
            return;
        }
        eng::log("DetailCard: skeleton %s missing; the card shows %s", json.c_str(), still.c_str());
    }
    if (auto picture = eng::Sprite::create(still)) {
        picture->setScale(0.8f);
        picture->setPosition(centre);
        addChild(picture);
    }
}

void DetailCard::finishCard() {
    auto menu = eng::Menu::create();
    if (menu) {
        // With the menu at the origin, its items are placed in the card's own coordinates.
        menu->setPosition(0, 0);
        cardMenu = menu.get();
        addChild(menu);
    }
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
}

void DetailCard::onEnterTransitionDidFinish() {
    eng::Layer::onEnterTransitionDidFinish();
    // Waits for the end of the transition, so the animation does not start while the card is still
    // coming in.
    playNormalAnimation();
}

bool DetailCard::onTouchBegan(eng::Touch* touch) {
    // The menu gets the touch before the card may remove itself.
    menuTouches.began(cardMenu, touch);
    if (closeOnTouch) {
        // The parent may hold the last reference; stay alive until this call returns.
        eng::RefPtr<DetailCard> keep(this);
        removeFromParent();
    }
    // Claims the touch wherever it lands, which keeps it from the layers below while the card is
    // open.
    return true;
}

// Moves, ends and cancels go to the same tracker as the start, so the menu sees the whole touch.
void DetailCard::onTouchMoved(eng::Touch* touch) { menuTouches.moved(cardMenu, touch); }

void DetailCard::onTouchEnded(eng::Touch* touch) { menuTouches.ended(cardMenu, touch); }

void DetailCard::onTouchCancelled(eng::Touch* touch) { menuTouches.cancelled(cardMenu, touch); }
