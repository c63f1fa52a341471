/*
 * Gives each store test the same starting point and the helpers to drive it. SetUp swaps the
 * engine's global services for in-memory, silent or fixed ones, resets the game globals and runs
 * an empty scene; TearDown unhooks them again. Tests then open the store on that scene, tap at
 * design points and advance animations by hand through the director. What the store did is read
 * back from label texts and from the requests the host recorded.
 */
#include "StoreFixture.h"

#include <cstdlib>
#include <ctime>

#include "app/Globals.h"
#include "app/Helper.h"
#include "app/PurchaseBridge.h"
#include "engine/audio/null/NullAudio.h"
#include "engine/base/Log.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MemorySettingsStore.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"

void StoreTest::SetUp() {
    setenv("TZ", "UTC", 1);
    tzset();
    eng::Director::reset();
    eng::SpriteFrameCache::getInstance()->removeAll();
    eng::SettingsStore::setInstance(std::make_unique<eng::MemorySettingsStore>());
    eng::Clock::setFixedTime(1781524800); // 2026-06-15 12:00 UTC
    eng::AudioEngine::setInstance(std::make_unique<eng::NullAudio>());
    auto* files = eng::FileUtils::getInstance();
    files->setResourceRoot(VORELUND_ASSET_ROOT);
    files->setSearchPaths({"hd_yingyu/cn"});
    eng::setLogQuiet(true);
    srand48(7);
    // Comes after the settings store is replaced, so the profile data it touches lives in memory.
    Helper::dataInit();
    host.requests.clear();
    eng::HostBridge::setInstance(&host);
    PurchaseBridge::getInstance().reset();
    fontBMG1 = "ziti/fontgreen.fnt";
    fontBMG2 = "ziti/fontwhite.fnt";
    soundon = true;
    atlasWidth = 16;
    atlasHeight = 24;
    scaleNumber = 1.0f;
    offset_w = offset_h = 0;
    whichScene = currentScene = 0;
    scene = eng::Scene::create();
    eng::Director::getInstance()->runWithScene(scene);
    steps(1);
}

void StoreTest::TearDown() {
    store = nullptr;
    scene.reset();
    eng::Director::reset();
    PurchaseBridge::getInstance().reset();
    // The bridge was given a plain pointer to a member of this fixture, so it is cleared before
    // the fixture is destroyed.
    eng::HostBridge::setInstance(nullptr);
    eng::setLogQuiet(false);
    eng::Clock::useSystemTime();
    eng::SettingsStore::setInstance(nullptr);
}

void StoreTest::steps(int n) {
    for (int i = 0; i < n; ++i) eng::Director::getInstance()->step();
}

Store* StoreTest::openStore() {
    auto veil = eng::LayerColor::create({0, 0, 0, 122});
    scene->addChild(veil, 100, 399);
    auto frame = Store::create();
    if (!frame) return nullptr;
    eng::Size win = eng::Director::getInstance()->getWinSize();
    frame->setPosition(win.width / 2, win.height / 2);
    scene->addChild(frame, 100);
    // The opening runs for 60 steps; with fewer the frame is still scaling and design points miss
    // their targets.
    steps(60);
    store = frame.get();
    return store;
}

void StoreTest::tap(float x, float y) {
    auto* touches = eng::Director::getInstance()->getTouchDispatcher();
    touches->touchBegan(0, {x, y});
    touches->touchEnded(0, {x, y});
}

void StoreTest::tapNode(eng::Node* node) {
    ASSERT_NE(node, nullptr);
    eng::Size s = node->getContentSize();
    eng::Vec2 p = node->convertToWorldSpace({s.width / 2, s.height / 2});
    tap(p.x, p.y);
}

// The helper takes a difference: with 10 gems held, asking for 45 passes 35 and asking for 0
// passes -10.
void StoreTest::setGems(int n) { Helper::gemNumDesc(n - Helper::getGemNum()); }

std::vector<std::string> StoreTest::texts(eng::Node* node) {
    std::vector<std::string> out;
    if (!node) return out;
    if (auto* label = dynamic_cast<eng::LabelBMFont*>(node)) out.push_back(label->getString());
    for (auto& child : node->getChildren()) {
        auto sub = texts(child.get());
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

// Compares whole labels, so "45" does not match a label reading "145".
bool StoreTest::hasText(eng::Node* node, const std::string& text) {
    for (const auto& t : texts(node)) {
        if (t == text) return true;
    }
    return false;
}

int StoreTest::gemPackRequests() const {
    int n = 0;
    for (const auto& r : host.requests) n += r.item == '6' ? 1 : 0;
    return n;
}
