/*
 * Drives a ModalLayer subclass through the real director and touch dispatcher to pin down how a
 * dialog opens, takes touches and closes. open() stacks the dialog over a touch-counting layer in
 * one scene and runs it until the opening animation is over. The tests then send touches or close
 * calls and read the counters kept by the dialog and the layer below it.
 */
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "app/ModalLayer.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/ui/MenuItemSprite.h"

namespace {
/// A dialog with one 100 x 100 button at (240, 300) and a count of veil removals.
class Dialog : public ModalLayer {
public:
    bool initDialog(Rules rules) {
        if (!initModal(-131, rules)) return false;
        auto menu = eng::Menu::create();
        menu->setPosition(0, 0);
        addChild(menu);
        auto image = [] {
            auto s = eng::Sprite::create();
            s->setContentSize({100, 100});
            return s;
        };
        auto button = eng::MenuItemSprite::create(image(), image(), [this](eng::Ref*) { ++pressed; });
        button->setPosition(240, 300);
        menu->addChild(button);
        forwardTouchesTo(menu.get());
        return true;
    }
    void removeVeil() override { ++veilsRemoved; }
    int pressed = 0, veilsRemoved = 0;
    ENG_ALLOW_CREATE
};

class ModalDialog : public AppFixture {
protected:
    // Runs 60 steps so the opening animation has ended before a test looks; otherwise its action
    // would still count in getNumberOfRunningActions.
    void open(ModalLayer::Rules rules) {
        scene = eng::Scene::create();
        below = eng::createWithInit<Below>();
        below->setTouchEnabled(true);
        scene->addChild(below);
        dialog = eng::makeRef<Dialog>();
        ASSERT_TRUE(dialog->initDialog(rules));
        dialog->setPosition(240, 360);
        scene->addChild(dialog);
        eng::Director::getInstance()->runWithScene(scene);
        step(60);
    }
    static eng::TouchDispatcher* touches() { return eng::Director::getInstance()->getTouchDispatcher(); }

    eng::RefPtr<eng::Scene> scene;
    eng::RefPtr<Below> below;
    eng::RefPtr<Dialog> dialog;
};
} // namespace

TEST_F(ModalDialog, GrowsInSwallowsEveryTouchAndPassesItsMenuOnlyTheTouchesItTakes) {
    open({});
    EXPECT_FLOAT_EQ(dialog->getScale(), 1.0f);
    EXPECT_EQ(dialog->getNumberOfRunningActions(), 0);
    // The first point lies on the button and the second beside it. One press and no touch below
    // show that the dialog swallows both, while its menu reacts to just the first.
    for (eng::Vec2 p : {eng::Vec2{240, 300}, eng::Vec2{20, 20}}) {
        touches()->touchBegan(0, p);
        touches()->touchEnded(0, p);
    }
    EXPECT_EQ(dialog->pressed, 1);
    EXPECT_EQ(below->began, 0);
    EXPECT_FALSE(dialog->menuTouches.taken());
}

TEST_F(ModalDialog, ACancelledTouchReachesTheMenuAsAnEndedOne) {
    open({});
    touches()->touchBegan(0, {240, 300});
    EXPECT_TRUE(dialog->menuTouches.taken());
    touches()->touchCancelled(0, {240, 300});
    // The press count rises although the touch was cancelled, because the menu gets it as an ended
    // touch. The second touch misses the button, so its cancellation must leave the count at 1.
    EXPECT_EQ(dialog->pressed, 1);
    EXPECT_FALSE(dialog->menuTouches.taken());
    touches()->touchBegan(0, {20, 20});
    EXPECT_FALSE(dialog->menuTouches.taken());
    touches()->touchCancelled(0, {20, 20});
    EXPECT_EQ(dialog->pressed, 1);
}

TEST_F(ModalDialog, ClosingShrinksOutThenRemovesTheDialogAndTheVeilOnce) {
    struct Case {
        bool closeOnce;
        int actionsAfterSecondClose;
    };
    // With closeOnce the second close is ignored and one exit action runs; without it a second
    // action is added beside the first. Either way the dialog is still attached after 8 steps,
    // gone after 28, and the veil is removed a single time.
    for (Case c : {Case{true, 1}, Case{false, 2}}) {
        SCOPED_TRACE(c.closeOnce);
        open({.closeOnce = c.closeOnce});
        dialog->keyBackClicked();
        step(4);
        EXPECT_TRUE(dialog->isClosing());
        dialog->playExitAnimation();
        EXPECT_EQ(dialog->getNumberOfRunningActions(), c.actionsAfterSecondClose);
        step(4);
        EXPECT_NE(dialog->getParent(), nullptr);
        step(20);
        EXPECT_EQ(dialog->getParent(), nullptr);
        EXPECT_EQ(dialog->veilsRemoved, 1);
    }
}
