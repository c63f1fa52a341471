// Every text on the screens a player passes through, read off the renderer at a phone's
// resolution: at least 11 design points tall and at least 4.5 : 1 against what is
// behind it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/gles2/EglOffscreenContext.h"
#include "engine/render/gles2/GLES2Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "hosts/desktop/HostSession.h"
#include "hosts/desktop/PurchaseOverlay.h"
#include "hosts/desktop/ScriptParser.h"
#include "hosts/desktop/ScriptRunner.h"
#include "tests/legibility/TextReading.h"

namespace {

using legibility::TextReading;

// A 5-inch phone's short side holds about 1080 pixels: 960 x 1440 gives the text the
// pixels it has there.
constexpr int kWidth = 960, kHeight = 1440;
constexpr float kMinEm = 11 - 0.01f; // 11 design points, less float rounding
constexpr double kMinContrast = 4.5;

// One test case. The name also becomes part of the test's name and of the screenshot's file name.
struct Screen {
    const char* name;
    std::string script; ///< from launch to the screen, settled
    int level = -1;     ///< a battle opened at launch (-1: the main menu)
};

// GoogleTest finds this overload by argument type and uses it to print the parameter. Without it a
// failure would show the raw bytes of the struct.
void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

// A fresh profile on 2026-01-01 (the login gift declined on the map).
const std::string kMap = "wait 2\ntap 240 220\nwait 1.5\npurchase decline\nwait 0.5\n";
// 12 lives, 9,999,999 coins and 1,234,567 gems (the stored values are encoded).
const std::string kLongCounts = "set 17892 int " + std::to_string(12 * 3 + 1357) + "\nset 26541 int " +
                                std::to_string(9999999 * 3 + 1357) + "\nset 22899 int " +
                                std::to_string(1234567 * 3 + 1357) + "\n";
// Built from kMap at start-up. Globals in one source file are initialised in the order they are
// written, so kMap has to stay above this and kScreens below.
const std::string kStore = kMap + "tap 319 88\nwait 1.5\n";
const std::string kAtlas = kMap + "tap 410 88\nwait 1.5\n";

/// The first level's lessons played as a player does, up to `until` (a lesson's name).
std::string tutorial(const std::string& until) {
    // The script grows stage by stage and is returned at the stage asked for. A later lesson
    // therefore replays all the earlier ones, and a change to one step shifts the timing of
    // everything behind it.
    std::string s = "wait 2.5\n";
    if (until == "shoot") return s;
    // Twenty shots a quarter of a second apart, 5 seconds in all.
    for (int i = 0; i < 20; ++i) s += "tap 240 526\nwait 0.25\n";
    s += "wait 1.5\n";
    if (until == "freeze") return s;
    s += "tap 442 532\nwait 1.5\ntap 442 460\nwait 2\n";
    if (until == "coins") return s;
    s += "tap 240 400\n";
    if (until == "gems") return s;
    s += "tap 30 650\nwait 1.6\npurchase decline\n";
    // Sweeps four columns 20 times: 80 taps over 20 seconds.
    for (int i = 0; i < 20; ++i)
        for (int x : {100, 240, 380, 170}) s += "tap " + std::to_string(x) + " 200\nwait 0.25\n";
    s += "tap 240 20\nwait 0.6\ntap 100 500\nwait 0.1\n";
    // Sweeps five columns 30 times: 150 taps over 37.5 seconds.
    for (int i = 0; i < 30; ++i)
        for (int x : {45, 141, 235, 330, 425}) s += "tap " + std::to_string(x) + " 200\nwait 0.25\n";
    s += "wait 4\n";
    if (until == "victory") return s;
    // There is no check for an unknown name. Whatever is not matched above, "store" included, gets
    // the full script.
    return s + "tap 283 180\nwait 1.5\n"; // the store lesson
}

const Screen kScreens[] = {
    {"LevelMap", kMap},
    {"StoreFruit", kStore},
    {"StoreFruitLocked", kStore + "tap 405 455\nwait 0.5\n"},
    {"StoreWeapon", kStore + "tap 173 590\nwait 0.5\n"},
    {"StoreCastle", kStore + "tap 254 590\nwait 0.5\n"},
    {"StoreProp", kStore + "tap 335 590\nwait 0.5\n"},
    {"AtlasFruits", kAtlas},
    {"AtlasMonsters", kAtlas + "tap 205 598\nwait 0.5\n"},
    {"AtlasFruitCard", kAtlas + "tap 115 525\nwait 1\n"},
    {"DailyTasks", kMap + "tap 230 85\nwait 1.5\n"},
    {"LongCountsOnTheMap", kLongCounts + kMap},
    {"LongCountsInBattle", kLongCounts + "wait 3\n", 4},
    {"LoadingTip", kMap + "wait 0.5\ntap 157 175\nwait 1.2\n"},
    {"Help", "wait 2\ntap 289 88\nwait 1.5\n"},
    {"Battle", "wait 3\n", 4},
    {"Defeat", "wait 150\npurchase decline\nwait 4\n", 4},
    {"NewItems", "wait 1.2\n", 1},
    {"FruitLesson", "wait 11\n", 1},
    {"LessonShoot", tutorial("shoot"), 0},
    {"LessonFreeze", tutorial("freeze"), 0},
    {"LessonCoins", tutorial("coins"), 0},
    {"LessonGems", tutorial("gems"), 0},
    {"Victory", tutorial("victory"), 0},
    {"StoreLesson", tutorial("store"), 0},
};

/// The game launched on an offscreen surface of a given size.
class GameOnSurface {
protected:
    // Builds the context, the renderer and the session in that order, as the later ones depend on
    // the earlier. It is called from SetUp(), so a skip or a fatal failure here keeps GoogleTest
    // from running the test body.
    void launch(int width, int height, int level) {
        context_ = eng::EglOffscreenContext::create(width, height);
        if (!context_) GTEST_SKIP() << "no EGL device (surfaceless or pbuffer) could be created";
        renderer_ = eng::GLES2Renderer::create();
        ASSERT_TRUE(renderer_) << "GLES2 renderer did not initialise";
        host::HostOptions options;
        options.width = width;
        options.height = height;
        options.headless = true;
        options.assetDir = VORELUND_ASSET_ROOT;
        // A fixed clock and a fixed seed give the scripted taps the same game in every run.
        options.time = 1767225600;
        options.seed = 7;
        // A negative level leaves the option at its default, which opens the main menu.
        if (level >= 0) options.level = level;
        session_ = std::make_unique<host::HostSession>(options, renderer_.get());
        ASSERT_TRUE(session_->launch(nullptr));
    }
    // Tears down in the reverse order: the session holds a plain pointer to the renderer, and the
    // renderer's GL objects need their context. It also works after a launch that stopped halfway,
    // since resetting an empty pointer does nothing.
    void close() {
        session_.reset();
        renderer_.reset();
        context_.reset();
    }
    // Runs a script to its end on the live session. It can be called again, and the next script
    // then carries on from where the game stands.
    void play(const std::string& script) {
        auto parsed = host::ScriptParser::parse(script);
        ASSERT_TRUE(parsed.ok) << parsed.error;
        host::ScriptRunner runner(std::move(parsed.commands), *session_);
        long steps = 0;
        for (;;) {
            // The runner carries out commands until time has to pass and says how many steps that
            // is. The steps are made here, before it is asked again.
            auto status = runner.next(steps);
            // A fatal assertion leaves only play(), so the calling test goes on with its own
            // checks.
            ASSERT_NE(status, host::ScriptRunner::Status::Failed) << runner.error();
            if (status == host::ScriptRunner::Status::Finished) return;
            for (long i = 0; i < steps; ++i) session_->step();
        }
    }

    // Declared in this order so that default destruction, which runs backwards, also ends with the
    // context.
    std::unique_ptr<eng::EglOffscreenContext> context_;
    std::unique_ptr<eng::GLES2Renderer> renderer_;
    std::unique_ptr<host::HostSession> session_;
};

class Legibility : public GameOnSurface, public ::testing::TestWithParam<Screen> {
protected:
    void SetUp() override { launch(kWidth, kHeight, GetParam().level); }
    void TearDown() override { close(); }
};

TEST_P(Legibility, EveryTextIsTallAndStandsOffWhatIsBehindIt) {
    play(GetParam().script);
    auto readings = legibility::readTexts(eng::Director::getInstance()->getRunningScene(), *renderer_);
    // Without this check a screen that drew no text would pass, because the loop below would have
    // nothing to test.
    EXPECT_FALSE(readings.empty()) << "no text drawn";
    // Set this variable to a directory to keep a picture of the screen under test.
    if (const char* dir = std::getenv("LEGIBILITY_SHOTS"))
        session_->screenshot(std::string(dir) + "/" + GetParam().name + ".png");
    for (const TextReading& r : readings) {
        if (std::getenv("LEGIBILITY_PRINT"))
            std::printf("%s %s\n", GetParam().name, legibility::describe(r).c_str());
        // These checks do not stop the test, so one run reports all the texts that fail on a
        // screen.
        EXPECT_GE(r.em, kMinEm) << legibility::describe(r);
        EXPECT_GE(r.contrast, kMinContrast) << legibility::describe(r);
    }
}

// GoogleTest needs names that are unique and made of letters, digits and underscores, so a new
// screen's name must keep to that.
INSTANTIATE_TEST_SUITE_P(Screens, Legibility, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

// The desktop purchase simulator over the map, at the default window, a wide one and a
// phone-sized one: its texts read as the game's do.
class PurchaseSimulator : public GameOnSurface, public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    void SetUp() override { launch(GetParam().first, GetParam().second, -1); }
    void TearDown() override {
        // The Director is shared by the whole process. The overlay is taken off it before the
        // renderer and the context go, so the next test does not start with this one's prompt.
        eng::Director::getInstance()->setNotificationNode(nullptr);
        close();
    }
};

TEST_P(PurchaseSimulator, TextsAreTallAndStandOffThePanel) {
    play(kMap);
    auto overlay = host::PurchaseOverlay::create(
        "PURCHASE", "Daily gift pack: +600 coins, +60 gems, +3 freeze-all, +5 lives", [](bool) {});
    ASSERT_TRUE(overlay);
    eng::Director::getInstance()->setNotificationNode(overlay);
    // Lets two frames pass with the overlay in place before its texts are read.
    play("frames 2\n");
    // Starts at the overlay, not at the running scene, so the map's own texts are left out of the
    // count.
    auto readings = legibility::readTexts(overlay.get(), *renderer_);
    EXPECT_EQ(readings.size(), 8u) << "title, name, four grants, two buttons";
    const std::string size = std::to_string(GetParam().first) + "x" + std::to_string(GetParam().second);
    if (const char* dir = std::getenv("LEGIBILITY_SHOTS"))
        session_->screenshot(std::string(dir) + "/purchase-" + size + ".png");
    for (const TextReading& r : readings) {
        if (std::getenv("LEGIBILITY_PRINT"))
            std::printf("Purchase %s %s\n", size.c_str(), legibility::describe(r).c_str());
        EXPECT_GE(r.em, kMinEm) << legibility::describe(r);
        EXPECT_GE(r.contrast, kMinContrast) << legibility::describe(r);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, PurchaseSimulator,
                         ::testing::Values(std::pair{480, 720}, std::pair{800, 900}, std::pair{1080, 1920}),
                         [](const auto& info) {
                             // Gives names such as 480x720, which contain only characters that
                             // GoogleTest allows.
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

} // namespace
