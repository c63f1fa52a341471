/*
 * Prepares a battle whose time, sound and host requests a test can control and read back, then
 * drives its layers by taps and steps. The battle fixture is set up first and the recorders are
 * put over it, so every test starts with empty logs. The layers are looked up by tag in the
 * current battle on each call, so a removed layer reads as null.
 */
#include "ResultFixture.h"

#include "app/Globals.h"
#include "app/Helper.h"
#include "engine/platform/Clock.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Director.h"

void ResultTest::SetUp() {
    BattleTest::SetUp();
    logLines.clear();
    bridge.requests.clear();
    eng::Clock::setFixedTime(1781524800);
    // The engine takes over the sink, so its address must be taken before the move.
    auto sink = std::make_unique<eng::NullAudio>();
    audio = sink.get();
    eng::AudioEngine::setInstance(std::move(sink));
    musicon = soundon = true;
    effect_click = "audio/click.ogg";
    effect_star = "audio/star.ogg";
    music_bg = "audio/bg.mp3";
}

void ResultTest::TearDown() {
    BattleTest::TearDown();
    eng::AudioEngine::setInstance(nullptr);
    eng::Clock::useSystemTime();
}

GameScene* ResultTest::runningBattle(int level) {
    // The level must be written before the battle starts and loads it.
    writeLevel(level, {{FixtureMonster{}}});
    for (int i = 0; i <= level; ++i) Helper::unlockLevel(i);
    GameScene* battle = startBattle(level);
    stepUntilRunning();
    return battle;
}

GameOver* ResultTest::result() const {
    GameScene* battle = GameScene::getinstance();
    return battle ? battle->getChildByTag<GameOver>(GameScene::kResultTag) : nullptr;
}

GamePause* ResultTest::pauseLayer() const {
    GameScene* battle = GameScene::getinstance();
    return battle ? battle->getChildByTag<GamePause>(GameScene::kPauseLayerTag) : nullptr;
}

void ResultTest::tapNode(eng::Node* node) {
    ASSERT_NE(node, nullptr);
    const eng::Size s = node->getContentSize();
    const eng::Vec2 p = node->convertToWorldSpace({s.width / 2, s.height / 2});
    auto* touches = eng::Director::getInstance()->getTouchDispatcher();
    touches->touchBegan(0, p);
    touches->touchEnded(0, p);
}

int ResultTest::stepUntilMenu() {
    int n = 0;
    // A return of 600 means the menu was never enabled; 0 also covers a missing result.
    while (result() && !result()->getMenu()->isEnabled() && n < 600) {
        steps(1);
        ++n;
    }
    return n;
}

void ResultTest::setLives(int n) {
    // Lives are stored encoded, so a plain number would read back wrongly.
    eng::SettingsStore::getInstance()->setInt("17892", Helper::encode(n));
    Helper::saveCurTime(0);
}

int ResultTest::lives() const {
    return Helper::decode(eng::SettingsStore::getInstance()->getInt("17892", 0));
}

int ResultTest::requestsOf(int item) const {
    int n = 0;
    for (const auto& r : bridge.requests) n += r.item == item ? 1 : 0;
    return n;
}
