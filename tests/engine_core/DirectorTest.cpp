/*
 * Drives the director by steps and frames and checks scene changes, the fitting of the design area
 * into a window, and what reset and end undo. Journalled scenes append their lifecycle calls to a
 * vector owned by the fixture, so one comparison checks both the calls and their order. Since the
 * fixture's setup already runs a plain scene, cases that start their own first scene reset the
 * director before that. Drawing cases swap in a recording renderer and read back its frames and
 * batches.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "RecordingRenderer.h"
#include "engine/scene/LayerColor.h"

namespace eng::test {
namespace {

// Each hook writes its entry before calling the base, and the destructor's entry marks the moment
// the last reference goes.
class JournalScene : public Scene {
public:
    // The journal pointer is set only after createWithInit returns, and the hooks use it
    // unchecked, so scenes have to be built here with a vector that outlives them.
    static RefPtr<JournalScene> make(std::string name, std::vector<std::string>* j) {
        RefPtr<JournalScene> s = createWithInit<JournalScene>();
        s->setName(std::move(name));
        s->j_ = j;
        return s;
    }
    void onEnter() override {
        j_->push_back(getName() + ".enter");
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        j_->push_back(getName() + ".finish");
        Scene::onEnterTransitionDidFinish();
    }
    void onExit() override {
        j_->push_back(getName() + ".exit");
        Scene::onExit();
    }
    ~JournalScene() override { j_->push_back(getName() + ".deleted"); }

private:
    std::vector<std::string>* j_ = nullptr;
};

class DirectorTest : public EngineTest {
protected:
    std::vector<std::string> j; // outlives the scenes released in TearDown
};

TEST_F(DirectorTest, ReplacementHappensAtTheNextStepOldExitsFirstAndIsReleased) {
    Director* d = Director::getInstance();
    Director::reset();
    // The test keeps no reference of its own, which is what lets "a.deleted" appear once the
    // director lets go.
    d->runWithScene(JournalScene::make("a", &j));
    EXPECT_EQ(j, (std::vector<std::string>{"a.enter", "a.finish"}));
    j.clear();
    d->replaceScene(JournalScene::make("b", &j));
    // The request is only stored: "a" keeps running and no hook fires until the step.
    EXPECT_EQ(d->getRunningScene()->getName(), "a");
    EXPECT_TRUE(j.empty());
    d->step();
    // The old scene exits before the new one enters, but is released only after "b" has finished
    // entering.
    EXPECT_EQ(j, (std::vector<std::string>{"a.exit", "b.enter", "b.finish", "a.deleted"}));
    EXPECT_EQ(d->getRunningScene()->getName(), "b");
}

TEST_F(DirectorTest, SceneReplacedWhilePausedStillSwitches) {
    Director* d = Director::getInstance();
    d->pause();
    auto next = Scene::create();
    d->replaceScene(next);
    d->step();
    EXPECT_EQ(d->getRunningScene(), next.get());
}

// Window pixels count y downwards from the top left, while world points count it upwards from the
// bottom left.
struct ViewportCase {
    Size frame;
    Rect expected;
    Vec2 windowPixel, expectedWorld;
};

class DirectorViewportTest : public EngineTest, public ::testing::WithParamInterface<ViewportCase> {};

TEST_P(DirectorViewportTest, ShowAllLetterboxesAndConvertsTouches) {
    const ViewportCase& c = GetParam();
    Director* d = Director::getInstance();
    d->setDesignResolutionSize(480, 720, ResolutionPolicy::ShowAll);
    d->setFrameSize(c.frame.width, c.frame.height);
    Rect vp = d->getViewportRect();
    EXPECT_NEAR(vp.origin.x, c.expected.origin.x, 1e-3);
    EXPECT_NEAR(vp.origin.y, c.expected.origin.y, 1e-3);
    EXPECT_NEAR(vp.size.width, c.expected.size.width, 1e-3);
    EXPECT_NEAR(vp.size.height, c.expected.size.height, 1e-3);
    Vec2 w = d->convertToGL(c.windowPixel);
    EXPECT_NEAR(w.x, c.expectedWorld.x, 1e-3);
    EXPECT_NEAR(w.y, c.expectedWorld.y, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, DirectorViewportTest,
    ::testing::Values(ViewportCase{{480, 720}, {0, 0, 480, 720}, {0, 0}, {0, 720}},
                      ViewportCase{{960, 720}, {240, 0, 480, 720}, {240, 720}, {0, 0}}, // bars left and right
                      ViewportCase{
                          {480, 1440}, {0, 360, 480, 720}, {240, 720}, {240, 360}}, // bars top and bottom
                      ViewportCase{{240, 360}, {0, 0, 240, 360}, {120, 0}, {240, 720}}));

TEST_F(DirectorTest, ResetDropsSceneAndServiceState) {
    Director* d = Director::getInstance();
    // The test and the fixture still hold the node and the scene across the reset, so the later
    // checks show a real exit, not mere destruction.
    auto n = Node::create();
    scene->addChild(n);
    n->schedule([](float) {}, "t", 1);
    d->pause();
    d->step();
    Director::reset();
    EXPECT_EQ(d->getRunningScene(), nullptr);
    EXPECT_FALSE(d->isPaused());
    EXPECT_EQ(d->getTotalSteps(), 0u);
    EXPECT_FALSE(n->isRunning());
    EXPECT_FALSE(n->isScheduled("t"));
}

TEST_F(DirectorTest, EndExitsTheRunningScene) {
    Director* d = Director::getInstance();
    Director::reset();
    d->runWithScene(JournalScene::make("a", &j));
    j.clear();
    d->end();
    EXPECT_TRUE(d->isEnded());
    EXPECT_EQ(j, (std::vector<std::string>{"a.exit", "a.deleted"}));
}

TEST_F(DirectorTest, DrawFrameSetsTheLetterboxAndDrawsTheOverlayLast) {
    Director* d = Director::getInstance();
    // This is twice the design width at the same height, so 480 pixels stay in use with a 240
    // pixel bar on either side.
    d->setFrameSize(960, 720);
    RecordingRenderer r;
    d->setRenderer(&r);
    auto below = LayerColor::create({255, 0, 0, 255}, 10, 10);
    scene->addChild(below);
    auto overlay = LayerColor::create({0, 0, 255, 255}, 10, 10);
    d->setNotificationNode(overlay);
    // The overlay runs as soon as it is set, without being a child of the scene.
    EXPECT_TRUE(overlay->isRunning());
    d->drawFrame();
    ASSERT_EQ(r.frames.size(), 1u);
    EXPECT_EQ(r.frames[0].windowWidth, 960);
    EXPECT_EQ(r.frames[0].viewport.x, 240);
    EXPECT_EQ(r.frames[0].viewport.width, 480);
    ASSERT_EQ(r.batches.size(), 2u);
    // Red is the scene's layer and blue the overlay; a later batch lies on top.
    EXPECT_EQ(r.batches[0].vertices[0].r, 255);
    EXPECT_EQ(r.batches[1].vertices[0].b, 255);
    d->replaceScene(Scene::create());
    d->step();
    EXPECT_TRUE(overlay->isRunning()); // scene changes do not reach it
}

TEST_F(DirectorTest, OpacityCascadesIntoTheQuadColour) {
    Director* d = Director::getInstance();
    RecordingRenderer r;
    d->setRenderer(&r);
    auto parent = Node::create();
    parent->setOpacity(128);
    auto veil = LayerColor::create({0, 0, 0, 122});
    parent->addChild(veil);
    scene->addChild(parent);
    d->drawFrame();
    // The plain parent adds no batch and only passes its opacity down.
    ASSERT_EQ(r.batches.size(), 1u);
    EXPECT_EQ(r.batches[0].vertices[0].a, 61); // 122 * 128 / 255
}

} // namespace
} // namespace eng::test
