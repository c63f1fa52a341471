/*
 * Feeds touches and back-key presses to the dispatchers and compares the order in which layers
 * receive them. The fixture puts scripted layers on the scene, a test sends the phases of a touch,
 * and each layer callback appends an entry such as "a.began0" to the shared journal j. A layer's
 * answer to began decides whether it gets the rest of that finger's touch. Hooks let a layer
 * change the scene or the registrations in the middle of a dispatch.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Layer.h"

namespace eng::test {
namespace {

// A layer whose answers and reactions a test scripts; every call lands in a journal.
class ScriptedLayer : public Layer {
public:
    // The journal is not owned and must outlive the layer. It has to be set before any touch
    // arrives, since the callbacks write to it without a null check.
    static RefPtr<ScriptedLayer> make(std::string name, std::vector<std::string>* j, bool claims) {
        RefPtr<ScriptedLayer> l = createWithInit<ScriptedLayer>();
        l->setName(std::move(name));
        l->j_ = j;
        l->claims_ = claims;
        return l;
    }
    // The hook runs after the journal entry and before the answer, so a test can change the
    // handlers while the dispatcher is still offering this touch.
    bool onTouchBegan(Touch* t) override {
        j_->push_back(getName() + ".began" + std::to_string(t->id));
        if (onBegan) onBegan();
        return claims_;
    }
    void onTouchMoved(Touch*) override { j_->push_back(getName() + ".moved"); }
    void onTouchEnded(Touch*) override {
        j_->push_back(getName() + ".ended");
        if (onEnded) onEnded();
    }
    void onTouchCancelled(Touch*) override { j_->push_back(getName() + ".cancelled"); }
    void keyBackClicked() override {
        j_->push_back(getName() + ".back");
        if (onBack) onBack();
    }
    std::function<void()> onBegan, onEnded, onBack;

private:
    std::vector<std::string>* j_ = nullptr;
    bool claims_ = false;
};

class TouchTest : public EngineTest {
protected:
    // Priority and swallowing are set before the layer joins the scene, so they are already in
    // place when it registers on entering. The order of layer() calls is therefore the
    // registration order.
    RefPtr<ScriptedLayer> layer(const std::string& name, int priority, bool claims, bool swallows = true) {
        auto l = ScriptedLayer::make(name, &j, claims);
        l->setTouchPriority(priority);
        l->setSwallowsTouches(swallows);
        l->setTouchEnabled(true);
        scene->addChild(l);
        return l;
    }
    TouchDispatcher* td() { return Director::getInstance()->getTouchDispatcher(); }
    void tap(int id = 0) {
        td()->touchBegan(id, {10, 10});
        td()->touchMoved(id, {12, 10});
        td()->touchEnded(id, {12, 10});
    }
    std::vector<std::string> j;
};

// The two layers at -134 tie, and b134, registered later, is asked first. None of them claims, so
// the touch travels through the whole list.
TEST_F(TouchTest, LowerPriorityFirstAndLatestRegisteredFirstOnTies) {
    layer("late0", 0, false);
    layer("a134", -134, false);
    layer("b134", -134, false);
    layer("m200", -200, false);
    td()->touchBegan(0, {1, 1});
    EXPECT_EQ(j, (std::vector<std::string>{"m200.began0", "b134.began0", "a134.began0", "late0.began0"}));
}

// "first" is asked but declines, so it sees no move or end. "below" would claim, but is never
// asked because the claimer swallows.
TEST_F(TouchTest, SwallowingClaimantHidesTheTouchAndAloneGetsTheRest) {
    layer("first", -10, false);
    layer("claimer", -5, true, true);
    layer("below", 0, true);
    tap();
    EXPECT_EQ(j,
              (std::vector<std::string>{"first.began0", "claimer.began0", "claimer.moved", "claimer.ended"}));
}

TEST_F(TouchTest, NonSwallowingClaimantLetsLaterHandlersClaimToo) {
    layer("top", -5, true, false);
    layer("below", 0, true);
    tap();
    EXPECT_EQ(j, (std::vector<std::string>{"top.began0", "below.began0", "top.moved", "below.moved",
                                           "top.ended", "below.ended"}));
}

TEST_F(TouchTest, HandlerRemovedDuringDispatchGetsNothingFurther) {
    auto top = layer("top", -5, true, false);
    auto victim = layer("victim", 0, true);
    // top does not swallow, so victim would be asked next. The local reference keeps victim alive,
    // which means its silence comes from being unregistered and not from being destroyed.
    top->onBegan = [&] { victim->removeFromParent(true); };
    tap();
    EXPECT_EQ(j, (std::vector<std::string>{"top.began0", "top.moved", "top.ended"}));
}

TEST_F(TouchTest, RemovedClaimantGetsNoMovesOrEnd) {
    auto l = layer("l", 0, true);
    td()->touchBegan(0, {1, 1});
    l->removeFromParent(true);
    td()->touchMoved(0, {2, 2});
    td()->touchEnded(0, {2, 2});
    EXPECT_EQ(j, (std::vector<std::string>{"l.began0"}));
}

// The first touch keeps the order it started with, a then b, and does not see the new layer. The
// second uses the changed priorities: b at -9, added at -1, a at 0.
TEST_F(TouchTest, HandlerAddedOrReprioritisedDuringDispatchCountsFromTheNextTouch) {
    auto a = layer("a", 0, false);
    auto b = layer("b", 5, false);
    RefPtr<ScriptedLayer> added;
    a->onBegan = [&] {
        // The hook also runs for the second touch and must not add another layer then.
        if (added) return;
        added = ScriptedLayer::make("added", &j, false);
        added->setTouchPriority(-1);
        added->setTouchEnabled(true);
        scene->addChild(added);
        b->setTouchPriority(-9);
    };
    td()->touchBegan(0, {1, 1});
    td()->touchBegan(1, {1, 1});
    EXPECT_EQ(j, (std::vector<std::string>{"a.began0", "b.began0", "b.began1", "added.began1", "a.began1"}));
}

// Ending finger 1 must leave finger 0 claimed, so that its later cancel still reaches the layer.
TEST_F(TouchTest, FingersAreTrackedSeparately) {
    auto l = layer("l", 0, true);
    td()->touchBegan(0, {1, 1});
    td()->touchBegan(1, {5, 5});
    td()->touchEnded(1, {5, 5});
    EXPECT_TRUE(td()->isClaimed(0));
    EXPECT_FALSE(td()->isClaimed(1));
    td()->touchCancelled(0, {1, 1});
    EXPECT_EQ(j, (std::vector<std::string>{"l.began0", "l.began1", "l.ended", "l.cancelled"}));
}

TEST_F(TouchTest, TouchCarriesStartPreviousAndCurrentLocations) {
    struct Recorder : TouchHandler {
        std::vector<Touch> seen;
        bool onTouchBegan(Touch* t) override {
            // Stores a copy, so later moves cannot alter what was seen at this call.
            seen.push_back(*t);
            return true;
        }
        void onTouchMoved(Touch* t) override { seen.push_back(*t); }
    } rec;
    td()->addTargetedDelegate(&rec, 0, true);
    td()->touchBegan(3, {1, 2});
    td()->touchMoved(3, {4, 6});
    td()->touchMoved(3, {5, 9});
    // The recorder lives on the stack and must be unregistered before it goes out of scope. Doing
    // so ahead of the ASSERT covers the early return too.
    td()->removeDelegate(&rec);
    ASSERT_EQ(rec.seen.size(), 3u);
    EXPECT_EQ(rec.seen[2].getStartLocation(), (Vec2{1, 2}));
    EXPECT_EQ(rec.seen[2].getPreviousLocation(), (Vec2{4, 6}));
    EXPECT_EQ(rec.seen[2].getDelta(), (Vec2{1, 3}));
}

TEST_F(TouchTest, LayersRegisterOnEnterAndTouchesWorkWhilePaused) {
    auto l = ScriptedLayer::make("l", &j, true);
    // Enabling a layer that is off stage only takes effect once it enters the scene; on stage,
    // disabling it or removing it unregisters it at once.
    l->setTouchEnabled(true);
    EXPECT_FALSE(td()->isRegistered(l.get()));
    scene->addChild(l);
    EXPECT_TRUE(td()->isRegistered(l.get()));
    Director::getInstance()->pause();
    tap();
    EXPECT_EQ(j.size(), 3u);
    l->setTouchEnabled(false);
    EXPECT_FALSE(td()->isRegistered(l.get()));
    l->setTouchEnabled(true);
    l->removeFromParent(true);
    EXPECT_FALSE(td()->isRegistered(l.get()));
}

TEST_F(TouchTest, ClaimantReleasedByItsOwnEndCallbackStaysValidUntilDone) {
    auto l = layer("l", 0, true);
    ScriptedLayer* raw = l.get();
    l->onEnded = [raw] { raw->removeFromParent(true); };
    // Leaves the layer without a reference from the test, so removeFromParent in the hook drops
    // the scene's hold on it while its own onTouchEnded is still running.
    l.reset();
    tap();
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(j.back(), "l.ended");
}

// Layers are enabled in the order b, a, c. During the first dispatch b disables a, which is then
// skipped, and moves itself to the end without being called twice. The second dispatch shows the
// order that remains: c, b.
TEST_F(TouchTest, BackKeyReachesEveryEnabledLayerInEnableOrderAndSurvivesChanges) {
    auto a = ScriptedLayer::make("a", &j, false);
    auto b = ScriptedLayer::make("b", &j, false);
    auto c = ScriptedLayer::make("c", &j, false);
    for (auto& l : {b, a, c}) {
        l->setKeypadEnabled(true);
        scene->addChild(l);
    }
    b->onBack = [&] {
        a->setKeypadEnabled(false);
        b->setKeypadEnabled(false);
        b->setKeypadEnabled(true); // re-enabled: now last, and not again this time
    };
    Director::getInstance()->pause();
    Director::getInstance()->getKeypadDispatcher()->dispatchBackClicked();
    EXPECT_EQ(j, (std::vector<std::string>{"b.back", "c.back"}));
    j.clear();
    // Without the hook, the second dispatch leaves the registrations alone.
    b->onBack = nullptr;
    Director::getInstance()->getKeypadDispatcher()->dispatchBackClicked();
    EXPECT_EQ(j, (std::vector<std::string>{"c.back", "b.back"}));
}

} // namespace
// Where each phase of a touch arrived.
class PointLayer : public Layer {
public:
    bool onTouchBegan(Touch* t) override { return note("began", t); }
    void onTouchMoved(Touch* t) override { note("moved", t); }
    void onTouchEnded(Touch* t) override { note("ended", t); }
    std::vector<std::pair<std::string, Vec2>> seen;

private:
    // Returns true so that onTouchBegan can pass it on as its claim; the other two callbacks
    // ignore it.
    bool note(const char* phase, Touch* t) {
        seen.emplace_back(phase, t->getLocation());
        return true;
    }
};

// A began with a NaN or infinite coordinate is dropped and leaves the id free for the next began.
// Huge but finite values are clamped per axis, so {2e19, -3e38} arrives as {far, -far}.
TEST_F(TouchTest, HostPointsAreClampedAndNonFiniteOnesStartOrMoveNothing) {
    auto l = createWithInit<PointLayer>();
    l->setTouchEnabled(true);
    scene->addChild(l);
    const float inf = std::numeric_limits<float>::infinity(), nan = std::nanf("");
    const float far = TouchDispatcher::kTouchLimit;
    td()->touchBegan(0, {nan, 10});
    td()->touchBegan(0, {10, inf});
    EXPECT_TRUE(l->seen.empty());
    td()->touchBegan(0, {2e19f, -3e38f});
    td()->touchMoved(0, {inf, 5});
    td()->touchMoved(0, {7, 8});
    // An end is delivered even without a usable point, at the last good one, {7, 8}. Dropping it
    // would leave the finger claimed.
    td()->touchEnded(0, {nan, nan});
    using P = std::pair<std::string, Vec2>;
    EXPECT_EQ(l->seen, (std::vector<P>{{"began", {far, -far}}, {"moved", {7, 8}}, {"ended", {7, 8}}}));
    EXPECT_FALSE(td()->isClaimed(0));
}

} // namespace eng::test
