/*
 * Gives each test a freshly reset director, an in-memory settings store and captured log lines,
 * then lets it drive the game by fixed steps, touches and the back key. stage() starts a scene on
 * first use, openAtlas() puts a grown atlas on it, and the tests read the result through
 * shownGrid() and logged(). Some tests call SetUp and TearDown themselves for every case; logLines
 * is not cleared by either, so it keeps growing over such a loop.
 */
#include "AtlasFixture.h"

#include <cstdlib>

#include "app/Globals.h"
#include "app/Helper.h"
#include "atlas/AtlasGrid.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MemorySettingsStore.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Director.h"

void AtlasTest::SetUp() {
    eng::Director::reset();
    eng::AudioEngine::setInstance(nullptr);
    eng::SpriteFrameCache::getInstance()->removeAll();
    eng::SettingsStore::setInstance(std::make_unique<eng::MemorySettingsStore>());
    auto* files = eng::FileUtils::getInstance();
    files->setResourceRoot(VORELUND_ASSET_ROOT);
    files->setSearchPaths({"hd_yingyu/cn"});
    eng::setLogQuiet(true);
    // The hook captures this fixture, so TearDown has to remove it before the fixture dies.
    eng::setLogHook([this](const std::string& line) { logLines.push_back(line); });
    Helper::dataInit();
    fontBMG1 = "ziti/fontgreen.fnt";
    fontBMG2 = "ziti/fontwhite.fnt";
    soundon = musicon = false;
    scaleNumber = 1.0f;
    offset_w = offset_h = 0;
    whichScene = currentScene = 0;
    // A fixed seed makes random draws the same on every run.
    srand48(99);
}

void AtlasTest::TearDown() {
    scene.reset();
    eng::Director::reset();
    eng::setLogHook({});
    eng::setLogQuiet(false);
    eng::SettingsStore::setInstance(nullptr);
}

void AtlasTest::steps(int n) {
    for (int i = 0; i < n; ++i) eng::Director::getInstance()->step();
}

eng::Scene* AtlasTest::stage() {
    // A scene already set is reused, so repeated calls neither replace it nor start it twice.
    if (!scene) {
        scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
        steps(1);
    }
    return scene;
}

LayerAtlas* AtlasTest::openAtlas() {
    auto atlas = LayerAtlas::create();
    if (!atlas) return nullptr;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    atlas->setPosition(win.width / 2, win.height / 2);
    stage()->addChild(atlas, 100);
    steps(61); // the 1 s grow
    // The local reference ends here; the scene's child list keeps the atlas alive, so the pointer
    // is good only until the atlas is closed.
    return atlas.get();
}

void AtlasTest::drag(eng::Vec2 from, eng::Vec2 to) {
    auto* touches = eng::Director::getInstance()->getTouchDispatcher();
    touches->touchBegan(1, from);
    // The single move goes to the halfway point: a drag by 12 reports 6 first and 12 at the
    // release.
    touches->touchMoved(1, (from + to) * 0.5f);
    touches->touchEnded(1, to);
}

void AtlasTest::backKey() { eng::Director::getInstance()->getKeypadDispatcher()->dispatchBackClicked(); }

eng::Vec2 AtlasTest::worldCentre(const eng::Node* node) {
    return node->convertToWorldSpace(node->getAnchorPointInPoints());
}

AtlasGrid* AtlasTest::shownGrid(LayerAtlas* atlas) {
    if (!atlas || !atlas->pages) return nullptr;
    // Gives null when the enabled page is not a grid, so callers assert on the result first.
    return dynamic_cast<AtlasGrid*>(atlas->pages->getLayer(atlas->pages->getEnabledIndex()));
}

bool AtlasTest::logged(const std::string& needle) const {
    for (const auto& line : logLines) {
        if (line.find(needle) != std::string::npos) return true;
    }
    return false;
}
