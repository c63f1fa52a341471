/*
 * Shows a logo or a random tip while one big screen gives way to the next, then swaps in the scene
 * whichScene names. Start-up code fills a route table through setRoute, so this class needs no
 * screen's type. The wait starts once the transition has finished; myUpdate reads whichScene only
 * when it fires, so a caller must have set it by then.
 */
#include "menus/GameLoading.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "app/Globals.h"
#include "app/Helper.h"
#include "engine/base/Log.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Director.h"

namespace {
const std::array<const char*, 7> kTips = {
    "Upgrade fruits to increase power and \nget special invincible skill!",
    "Upgrade weapons and walls to \nstrengthen the fruit land!",
    "Use props properly to help level up!",
    "Come into shop for upgrading when \nhave difficulty",
    "Life will recover as time pass by,\ncomplete three-star will get bounus!",
    "Complete daily task and get bonus of \n88 jewels",
    "Upgrade fruit to highest level and \nget super powerful skill!",
};

// Indexed directly by scene id, so slot 0 stays empty. The local static is built at the first
// call, so setRoute works even during static initialisation.
std::array<GameLoading::SceneFactory, 4>& routes() {
    static std::array<GameLoading::SceneFactory, 4> table;
    return table;
}
} // namespace

eng::RefPtr<eng::Scene> GameLoading::scene() {
    auto scene = eng::Scene::create();
    if (auto layer = create()) scene->addChild(layer);
    return scene;
}

eng::RefPtr<GameLoading> GameLoading::create() { return eng::createWithInit<GameLoading>(); }

bool GameLoading::init() {
    if (!eng::Layer::init()) return false;
    winSize_ = eng::Director::getInstance()->getWinSize();
    if (firstIn) showLogo();
    else showTip();
    return true;
}

void GameLoading::showLogo() {
    if (auto logo = eng::Sprite::create("companylogo.png")) {
        logo->setPosition(winSize_.width / 2, winSize_.height / 2);
        addChild(logo);
    }
}

void GameLoading::showTip() {
    if (auto picture = eng::Sprite::create("loading.png")) {
        picture->setPosition(winSize_.width / 2, winSize_.height / 2);
        addChild(picture);
    }
    // Without a title, the window's top edge serves as the limit for the height rule below.
    float titleBottom = winSize_.height;
    if (auto title = eng::LabelBMFont::create(Helper::GbkToUtf8("Tips:"), fontBMG2)) {
        title->setScale(0.8f);
        title->setPosition(winSize_.width * 0.1f, winSize_.height * 0.45f);
        addChild(title);
        titleBottom = title->getBoundingBox().minY();
    }
    // lrand48 is never negative, so the index is 0 to 6; the 7 must follow the size of kTips.
    const char* tip = kTips[size_t(lrand48() % 7)];
    if (auto label = eng::LabelBMFont::create(Helper::GbkToUtf8(tip), fontBMG2)) {
        // At 0.8, or smaller where a tip of two lines would reach the title above it or
        // the panel's sides (the panel is 456 wide about the centre, its rim 14 in).
        const eng::Vec2 at(winSize_.width * 0.5f, winSize_.height * 0.4f);
        const eng::Size size = label->getContentSize();
        float scale = 0.8f;
        // The label grows both ways from its centre, so it may be twice the gap to the title: a
        // gap of 20 and a text 60 high give 40 / 60, about 0.67.
        if (size.height > 0) scale = std::min(scale, 2 * (titleBottom - at.y) / size.height);
        if (size.width > 0) scale = std::min(scale, (456 - 2 * 14) * scaleNumber / size.width);
        label->setScale(scale);
        label->setPosition(at);
        addChild(label);
    }
}

void GameLoading::onEnterTransitionDidFinish() {
    eng::Layer::onEnterTransitionDidFinish();
    schedule([this](float dt) { myUpdate(dt); }, "myUpdate", 0.5f);
}

void GameLoading::myUpdate(float /*dt*/) {
    // The timer repeats, so it is stopped at its first tick. At the first start another second
    // follows, which keeps the logo up for about 1.5 s.
    unschedule("myUpdate");
    if (whichScene == 1 && firstIn) {
        scheduleOnce([this](float) { gotoMainAtFirtIn(); }, 1.0f, "gotoMainAtFirtIn");
        return;
    }
    replaceWith(whichScene);
}

void GameLoading::gotoMainAtFirtIn() { replaceWith(1); }

void GameLoading::setRoute(int sceneId, SceneFactory factory) {
    if (sceneId >= 1 && sceneId <= 3) routes()[size_t(sceneId)] = std::move(factory);
}

void GameLoading::replaceWith(int sceneId) {
    // The range test guards the index, and an empty factory counts as unknown. In that case, or
    // when a factory returns null, the loading scene stays up.
    bool known = sceneId >= 1 && sceneId <= 3 && routes()[size_t(sceneId)];
    auto next = known ? routes()[size_t(sceneId)]() : nullptr;
    if (!next) {
        eng::log("GameLoading: no screen for scene %d", sceneId);
        return;
    }
    eng::Director::getInstance()->replaceScene(next);
}
