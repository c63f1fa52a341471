// Runs `vorelund --headless --demo` on small scripts against the host's demo scene.
#include <gtest/gtest.h>
#include <png.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

// What one run of the program leaves behind. The status is -1 when the process did not exit
// normally, output holds stdout and stderr together, and dump stays null when no dump file was
// written.
struct Outcome {
    int status = -1;
    std::string output;
    nlohmann::json dump;
};

// Holds rows from the top down, four bytes a pixel with no padding. A width of 0 means the image
// could not be read, so tests assert the width before they call at(), which does no range check of
// its own.
struct Pixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    /// x from the left, y from the bottom.
    std::array<int, 4> at(int x, int y) const {
        // Turns the bottom-up y into a top-down row. In a 480 x 720 image, at(125, 460) reads row
        // 259, so its bytes start at (259 * 480 + 125) * 4 = 497780. The size_t casts keep the
        // product out of int arithmetic.
        const uint8_t* p = &rgba[(size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

// Reads a PNG through libpng's simplified API. Failure is reported as an empty Pixels rather than
// as a test failure, so the caller has to check the size.
Pixels readPng(const std::string& path) {
    Pixels out;
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return out;
    // This must come after the header is read, which fills in the file's own format, and before
    // the size is computed, because PNG_IMAGE_SIZE depends on the format. Setting it makes libpng
    // convert whatever the file holds to 8-bit RGBA.
    img.format = PNG_FORMAT_RGBA;
    out.rgba.resize(PNG_IMAGE_SIZE(img));
    // A row stride of 0 asks for tightly packed rows, the layout that Pixels::at() computes with.
    if (!png_image_finish_read(&img, nullptr, out.rgba.data(), 0, nullptr)) return {};
    // The size is filled in only once the pixels have been decoded, so a non-zero width implies
    // usable data.
    out.width = int(img.width);
    out.height = int(img.height);
    return out;
}

// Runs the real program as a child process in a directory of the test's own. A test writes a
// script through run(), then judges the exit status, the captured output, the JSON dump and any
// screenshots found in that directory.
class AutomationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run in parallel out of each other's
        // files.
        dir_ = fs::temp_directory_path() / ("vorelund_auto_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A directory left by an earlier process with the same id would bring in stale dumps and
        // profile data, so it is emptied first.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    /// Runs the script (a dump to dump.json is appended unless `withDump` is false).
    Outcome run(const std::string& script, const std::string& extraArgs = "", bool withDump = true) {
        // The dump goes last so that it shows the state after the whole script. A script that
        // quits never reaches it, and the outcome's dump then stays null.
        std::string body = script + (withDump ? "\ndump " + path("dump.json") + "\n" : "\n");
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the child process opens it.
        std::ofstream(path("script.txt")) << body;
        // SDL unloads Mesa's driver at exit with a few bytes the driver never frees; leak
        // checking stays on for every headless run.
        std::string mode =
            windowed_ ? "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LSAN_OPTIONS=detect_leaks=0 " : "";
        // The command goes through the shell, which applies the variable assignments in front of
        // the program and the redirection behind it. Stderr is joined to stdout after stdout has
        // been sent to the file, so both end up in out.txt.
        std::string cmd = mode + std::string(VORELUND_EXE) + (windowed_ ? "" : " --headless") +
                          " --demo --data " + path("data") + " --script " + path("script.txt") + " " +
                          extraArgs + " > " + path("out.txt") + " 2>&1";
        Outcome r;
        int raw = std::system(cmd.c_str());
        // std::system returns a wait status, not an exit code. An abnormal end becomes -1, which
        // the tests' comparison with 0 also rejects.
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        std::ifstream out(path("out.txt"));
        std::stringstream ss;
        ss << out.rdbuf();
        r.output = ss.str();
        // Exit status 3 is taken to mean that there is no EGL device. Marking the skip does not
        // leave run(), so a test has to check IsSkipped() itself before it looks at the outcome.
        if (r.status == 3) skip(r.output);
        std::ifstream dump(path("dump.json"));
        // With exceptions turned off, malformed JSON gives a discarded value instead of throwing
        // out of the test.
        if (dump) r.dump = nlohmann::json::parse(dump, nullptr, false);
        return r;
    }

    // GTEST_SKIP expands to a return without a value, which would not compile inside run() because
    // that returns an Outcome. Hence this void function.
    void skip(const std::string& why) { GTEST_SKIP() << "no EGL device: " << why; }

    // Compares whole log lines, not parts of them. The dump must hold a "log" entry, since
    // operator[] on a const json value does not create a missing key.
    static bool logHas(const Outcome& r, const std::string& line) {
        const auto& log = r.dump["log"];
        return std::find(log.begin(), log.end(), line) != log.end();
    }

    fs::path dir_;
    // Has to be set before run(), which picks the environment and the --headless flag from it.
    bool windowed_ = false; ///< run the window loop on SDL's offscreen video driver
};

// Searches depth first, the node itself before its children, and returns the first match or null.
// The result points into the given tree, so the dump must outlive it.
const nlohmann::json* findType(const nlohmann::json& node, const std::string& type) {
    // A node without a type falls back to an empty string and so does not match a real type name.
    if (node.value("type", "") == type) return &node;
    for (const auto& c : node["children"])
        if (const nlohmann::json* hit = findType(c, type)) return hit;
    return nullptr;
}

// Button centres of the demo scene (world points): 460, 350, 240 from the top down.
struct TapCase {
    const char* script;
    const char* expectLine; ///< must be logged (null: no button line at all)
};

TEST_F(AutomationTest, TappingAMenuItemRunsItsCallback) {
    // The buttons are 70 points tall, so the one centred at y 460 covers 425 to 495. A release at
    // 470 is still on it, while 300 and 200 lie outside all three buttons.
    const TapCase cases[] = {
        {"tap 240 460", "demo: item 1 activated"},
        {"frames 3\ntap 150 350", "demo: item 2 activated"},
        {"tap 240 40", nullptr},                             // on the backdrop
        {"down 240 460\nmove 240 300\nup 240 200", nullptr}, // dragged off the item
        {"down 240 460\nmove 250 470\nup 250 470", "demo: item 1 activated"},
    };
    for (const TapCase& c : cases) {
        // Starts a new process for the case, so no log lines carry over from the case before.
        Outcome r = run(c.script);
        if (IsSkipped()) return;
        ASSERT_EQ(r.status, 0) << r.output;
        int activations = 0;
        for (const auto& line : r.dump["log"])
            activations += line.get<std::string>().find("activated") != std::string::npos;
        // Counts activations of any item, so a tap that also set off a second button, or the same
        // one twice, would fail here.
        EXPECT_EQ(activations, c.expectLine ? 1 : 0) << c.script;
        if (c.expectLine) { EXPECT_TRUE(logHas(r, c.expectLine)) << c.script << "\n" << r.dump["log"]; }
    }
}

TEST_F(AutomationTest, DraggingTheTableScrollsIt) {
    struct Case {
        const char* script;
        float offsetChange;  ///< container moved up by this much (clamped at the bottom)
        const char* touched; ///< row line expected, or null
    };
    // The empty script must stay first because it supplies the resting offset for the others. A
    // drag from 60 to 140 moves the table by 80. The long drag stops at 12 * 40 - 170 = 310. After
    // a scroll of 80, two rows of 40, the point that showed row 1 shows row 3.
    const Case cases[] = {
        {"", 0, nullptr},
        {"down 240 60\nmove 240 100\nmove 240 140\nup 240 140", 80, nullptr},
        {"down 240 60\nmove 240 400\nmove 240 700\nup 240 700", 310, nullptr}, // 12 rows of 40 in a 170 view
        {"tap 240 170", 0, "demo: row 1 touched"},
        {"down 240 60\nmove 240 140\nup 240 140\nframes 1\ntap 240 170", 80, "demo: row 3 touched"},
    };
    float base = 0;
    for (const Case& c : cases) {
        Outcome r = run(std::string("frames 1\n") + c.script + "\nframes 1");
        if (IsSkipped()) return;
        ASSERT_EQ(r.status, 0) << r.output;
        const nlohmann::json* table = findType(r.dump["scene"], "TableView");
        ASSERT_TRUE(table) << "no TableView in the dump";
        float offset = (*table)["offset"].get<float>();
        // Only the case with the empty script sets the base, so its own change comes out as 0.
        if (c.script[0] == '\0') base = offset;
        EXPECT_NEAR(offset - base, c.offsetChange, 0.5) << c.script;
        bool anyRow = false;
        for (const auto& line : r.dump["log"])
            anyRow |= line.get<std::string>().find("row") != std::string::npos;
        // Cases that only drag expect no row line at all: a scroll must not count as a touch on
        // the row under the finger.
        EXPECT_EQ(anyRow, c.touched != nullptr) << c.script;
        if (c.touched) { EXPECT_TRUE(logHas(r, c.touched)) << c.script << "\n" << r.dump["log"]; }
    }
}

TEST_F(AutomationTest, BackKeyReachesTheLayer) {
    Outcome r = run("back\nwait 0.1\nback");
    if (IsSkipped()) return;
    ASSERT_EQ(r.status, 0) << r.output;
    // An exact count, so a key press that was lost or delivered twice would show.
    EXPECT_EQ(std::count(r.dump["log"].begin(), r.dump["log"].end(), "demo: back key"), 2);
}

TEST_F(AutomationTest, DumpHasSectionsAndTheSceneTree) {
    // Half a second is 30 steps at 60 a second, the count expected below. The set lines and the
    // dump add no steps.
    Outcome r = run("wait 0.5\nset 96421 int 7\nset name string two words");
    if (IsSkipped()) return;
    ASSERT_EQ(r.status, 0) << r.output;
    for (const char* s : {"globals", "profile", "host", "audio", "log", "scene"})
        EXPECT_TRUE(r.dump.contains(s)) << s;
    EXPECT_EQ(r.dump["globals"]["steps"], 30);
    EXPECT_EQ(r.dump["globals"]["designSize"], nlohmann::json({480.0, 720.0}));
    EXPECT_EQ(r.dump["profile"]["96421"], 7);
    // A string value runs to the end of its line, so the space inside it survives.
    EXPECT_EQ(r.dump["profile"]["name"], "two words");
    const auto& scene = r.dump["scene"];
    EXPECT_EQ(scene["type"], "Scene");
    ASSERT_EQ(scene["children"].size(), 2u);
    const auto& layer = scene["children"][1];
    EXPECT_EQ(layer["type"], "DemoLayer");
    for (const auto& child : layer["children"]) {
        for (const char* field : {"tag", "z", "position", "anchor", "scale", "rotation", "visible", "opacity",
                                  "color", "size", "actions", "children"})
            EXPECT_TRUE(child.contains(field)) << field << " in " << child["type"];
    }
    const nlohmann::json* menu = findType(layer, "Menu");
    ASSERT_TRUE(menu);
    int buttons = 0;
    for (const auto& item : (*menu)["children"]) {
        // The running count doubles as the expected tag: the items must carry 1, 2, 3 in child
        // order.
        int tag = item["tag"];
        ++buttons;
        EXPECT_EQ(tag, buttons);
        EXPECT_EQ(item["type"], "MenuItemSprite");
        EXPECT_EQ(item["size"], nlohmann::json({240.0, 70.0}));
    }
    EXPECT_EQ(buttons, 3);
}

TEST_F(AutomationTest, DumpReplacesBytesThatAreNotUtf8) {
    // The literal is split because a hex escape takes all the hex digits that follow it, and c and
    // d are hex digits. The second value ends in the middle of a three-byte UTF-8 sequence.
    Outcome r = run("set name string ab\xff\xfe"
                    "cd\nset half string \xe2\x82");
    if (IsSkipped()) return;
    ASSERT_EQ(r.status, 0) << r.output;
    // Neither 0xff nor 0xfe can occur in UTF-8, so they become one replacement character apiece.
    EXPECT_EQ(r.dump["profile"]["name"], "ab\xef\xbf\xbd\xef\xbf\xbd"
                                         "cd");
    // The two bytes of the cut-off sequence are replaced together by a single character.
    EXPECT_EQ(r.dump["profile"]["half"], "\xef\xbf\xbd");
}

TEST_F(AutomationTest, PurchaseRequestsWaitForTheScriptAnswer) {
    // The same item is bought twice but the script answers once, so the first request ends
    // accepted and the second is still pending when the dump is taken.
    Outcome r = run("tap 240 240\nframes 2\npurchase accept\nframes 1\ntap 240 240\nframes 1");
    if (IsSkipped()) return;
    ASSERT_EQ(r.status, 0) << r.output;
    const auto& host = r.dump["host"];
    ASSERT_EQ(host.size(), 2u);
    // A char is stored in JSON as a number, and '5' is 53, the number that the log lines below
    // print.
    EXPECT_EQ(host[0]["item"], '5');
    EXPECT_EQ(host[0]["state"], "accepted");
    EXPECT_EQ(host[1]["state"], "pending");
    EXPECT_TRUE(logHas(r, "demo: purchase 53 success 1"));
    EXPECT_FALSE(logHas(r, "demo: purchase 53 success 0"));
}

TEST_F(AutomationTest, WindowShowsPurchasePromptOverTheGame) {
    // The prompt is tried in the window loop, so this run leaves out --headless and uses the
    // offscreen video driver.
    windowed_ = true;
    // Buy coins, then press the prompt's Buy (150, 300); the tap on the game's first
    // button under the veil must not reach it.
    Outcome r = run("frames 2\ntap 240 240\nframes 2\ntap 240 460\nscreenshot " + path("prompt.png") +
                    "\ntap 150 300\nframes 2");
    if (IsSkipped()) return;
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.dump["host"][0]["state"], "accepted");
    EXPECT_TRUE(logHas(r, "demo: purchase 53 success 1"));
    EXPECT_FALSE(logHas(r, "demo: item 1 activated"));
    Pixels px = readPng(path("prompt.png"));
    ASSERT_EQ(px.width, 480);
    // The game's own look: an orange Buy button on a cream panel, over the darkened game.
    const auto buy = px.at(100, 300), panel = px.at(60, 440), veil = px.at(20, 600);
    EXPECT_GT(buy[0], 200);
    EXPECT_LT(buy[2], 100);
    EXPECT_GT(panel[0], 200);
    EXPECT_GT(panel[1], 180);
    // The three channels must average below 128, which allows for whatever the game shows under
    // the veil.
    EXPECT_LT(veil[0] + veil[1] + veil[2], 3 * 128);
}

TEST_F(AutomationTest, AScriptedAnswerTakesThePromptAway) {
    windowed_ = true;
    // The script declines the request the prompt shows: the game's first button then
    // takes the tap again.
    Outcome r = run("frames 2\ntap 240 240\nframes 2\npurchase decline\nframes 2\ntap 240 460\nframes 2");
    if (IsSkipped()) return;
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.dump["host"][0]["state"], "declined");
    // This line can only be logged if the tap at 240 460 got through to the game, so it shows that
    // the prompt no longer takes touches.
    EXPECT_TRUE(logHas(r, "demo: item 1 activated"));
}

TEST_F(AutomationTest, PurchasePolicyAnswersWithoutAsking) {
    // The script holds no purchase command: the policy given on the command line settles the
    // request within the one frame that follows the tap.
    Outcome r = run("tap 240 240\nframes 1", "--purchases decline");
    if (IsSkipped()) return;
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.dump["host"][0]["state"], "declined");
    EXPECT_TRUE(logHas(r, "demo: purchase 53 success 0"));
}

TEST_F(AutomationTest, BackgroundStopsStepsAndClockMoves) {
    // Steps are 5 + 2 = 7, where the one-second wait in the background would have added 60. The
    // clock is 1000 + 60 = 1060, which leaves no room for that second either.
    Outcome r = run("frames 5\nbackground\nwait 1\nforeground\nframes 2\nclock +60", "--time 1000");
    if (IsSkipped()) return;
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.dump["globals"]["steps"], 7);
    EXPECT_EQ(r.dump["globals"]["clock"], 1060);
    EXPECT_EQ(r.dump["globals"]["background"], false);
}

TEST_F(AutomationTest, ScreenshotShowsTheScene) {
    Outcome r = run("frames 1\nscreenshot " + path("shot.png"));
    if (IsSkipped()) return;
    ASSERT_EQ(r.status, 0) << r.output;
    Pixels px = readPng(path("shot.png"));
    ASSERT_EQ(px.width, 480);
    ASSERT_EQ(px.height, 720);
    // Button panels left of their labels, and the list's first row.
    EXPECT_EQ(px.at(125, 460), (std::array<int, 4>{230, 120, 40, 255}));
    EXPECT_EQ(px.at(125, 350), (std::array<int, 4>{60, 170, 90, 255}));
    EXPECT_EQ(px.at(125, 240), (std::array<int, 4>{70, 120, 220, 255}));
    EXPECT_EQ(px.at(50, 170), (std::array<int, 4>{100, 100, 140, 255}));
    // The title's glyphs are white-ish somewhere along its baseline row.
    int bright = 0;
    // Scans one pixel row across the title. More than 20 bright pixels out of 280 are enough, so
    // the test does not depend on the exact glyph shapes.
    for (int x = 100; x < 380; ++x) {
        auto c = px.at(x, 640);
        bright += c[0] > 230 && c[1] > 230 && c[2] > 230;
    }
    EXPECT_GT(bright, 20);
}

TEST_F(AutomationTest, ScreenshotIncludesLetterboxBars) {
    // The design is 480 x 720, so the scale is the smaller of 1080 / 480 = 2.25 and 1920 / 720 =
    // 2.67. The picture is then 720 * 2.25 = 1620 pixels tall, which leaves (1920 - 1620) / 2 =
    // 150 for a bar at the top and at the bottom.
    Outcome r = run("screenshot " + path("tall.png"), "--size 1080x1920");
    if (IsSkipped()) return;
    ASSERT_EQ(r.status, 0) << r.output;
    Pixels px = readPng(path("tall.png"));
    ASSERT_EQ(px.width, 1080);
    ASSERT_EQ(px.height, 1920);
    EXPECT_EQ(px.at(540, 10), (std::array<int, 4>{0, 0, 0, 255}));   // bottom bar
    EXPECT_EQ(px.at(540, 1910), (std::array<int, 4>{0, 0, 0, 255})); // top bar
    EXPECT_NE(px.at(20, 160), (std::array<int, 4>{0, 0, 0, 255}));   // design area
    // Scaled by 2.25 and raised by the 150 px bar: design (125, 460) lands at (281, 1185).
    EXPECT_EQ(px.at(281, 150 + 1035), (std::array<int, 4>{230, 120, 40, 255}));
}

TEST_F(AutomationTest, NoRenderRunsSkipScreenshots) {
    // Without rendering the screenshot command is still accepted and the run succeeds, but no file
    // appears. Touches keep working, as the log shows.
    Outcome r = run("tap 240 460\nscreenshot " + path("none.png"), "--no-render");
    if (IsSkipped()) return;
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_FALSE(fs::exists(path("none.png")));
    EXPECT_TRUE(logHas(r, "demo: item 1 activated"));
}

TEST_F(AutomationTest, BadScriptLineFailsNamingTheLine) {
    // A tap needs two coordinates, so the second line is the bad one. Lines are counted from 1 in
    // the message.
    Outcome r = run("frames 1\ntap 1\nquit", "", false);
    if (IsSkipped()) return;
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find("line 2"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(path("dump.json")));
}

TEST_F(AutomationTest, QuitStopsBeforeLaterLines) {
    // Both this dump and the one that run() appends come after quit, so neither is written, yet
    // the exit status is still 0.
    Outcome r = run("quit\ndump " + path("late.json"));
    if (IsSkipped()) return;
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_FALSE(fs::exists(path("late.json")));
}

} // namespace
