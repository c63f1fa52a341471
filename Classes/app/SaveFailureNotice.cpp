#include "app/SaveFailureNotice.h"

#include "app/Globals.h"
#include "engine/base/Log.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"

namespace {
// The scheduler's target while the notice is up: it waits for a scene (a failure may
// come while the game is still launching) and puts the line back on each new scene until
// its time is over.
struct Showing {
    eng::RefPtr<eng::Node> clock;
    float remaining = 0;
};
Showing& showing() {
    static auto* s = new Showing(); // never destroyed: the engine ends first
    return *s;
}

void stop() {
    Showing& s = showing();
    if (!s.clock) return;
    eng::Director::getInstance()->getScheduler()->unscheduleUpdate(s.clock.get());
    s.clock = nullptr;
}

void tick(float dt) {
    Showing& s = showing();
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene) return;
    s.remaining -= dt;
    eng::Node* shown = scene->getChildByTag(SaveFailureNotice::kTag);
    if (s.remaining <= 0) {
        if (shown) shown->removeFromParent(true);
        stop();
        return;
    }
    if (shown) return;
    auto label = eng::LabelBMFont::create(SaveFailureNotice::kText, fontBMG2);
    if (!label) return; // no font: the log line stands alone
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    label->setPosition(win.width / 2, win.height - 40);
    scene->addChild(label, 10000, SaveFailureNotice::kTag);
}
} // namespace

void SaveFailureNotice::install() {
    eng::SettingsStore::getInstance()->setSaveFailureHandler([] {
        eng::log("profile: changes cannot be saved; they are kept until the game ends");
        Showing& s = showing();
        if (s.clock) return;
        s.remaining = kSeconds;
        s.clock = eng::Node::create();
        eng::Director::getInstance()->getScheduler()->scheduleUpdate(s.clock.get(), tick);
        tick(0);
    });
}

void SaveFailureNotice::uninstall() { stop(); }
