// vorelund_autoplay: the campaign bot. Runs the game in-process without rendering, plays
// a range of levels through the touch input with the autoplay bot, prints one line per
// level (with the process's memory) and a digest of the final profile.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/Helper.h"
#include "app/ProfileKeys.h"

#include "engine/base/Log.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Director.h"
#include "menus/MainScene.h"
#include "hosts/desktop/HostOptions.h"
#include "hosts/desktop/HostSession.h"
#include "tools/autoplay/Campaign.h"
#include "tools/autoplay/StateHash.h"

namespace {

const char* kUsage =
    "usage: vorelund_autoplay [--levels A-B] [--seed N] [--upgrades earned|none|full]\n"
    "                         [--tries N] [--time-limit S] [--grades TEXT] [--json FILE] [--assets DIR] "
    "[--trace] [--memory] [--verbose]\n"
    "                         [--energy F] [--time EPOCH]   (laser charge carried in; the clock at launch)\n"
    "                         [--player perfect|expert|average|novice] [--reaction-ms N] [--taps-per-second "
    "R]\n"
    "                         [--aim-error PT] [--speed-error F] [--hp-error F]\n"
    "       vorelund_autoplay --until-menu   (prints \"menu STEPS\" once the main menu takes touches)\n"
    "  Levels are counted from 1. Exit status 0 when every level was won.\n";

// Everything the command line can set, with the defaults of a plain run. Player limits and
// campaign switches go straight into `campaign`; the rest is used by main itself.
struct Args {
    Campaign::Options campaign;
    long seed = 1;
    std::string json;
    std::string assets;
    bool verbose = false;
    bool untilMenu = false;
    std::string grades;        ///< "T|L T|L T|L T|L T|L Fn Wn Pf/k" as the table prints them
    float energy = -1;         ///< laser charge carried in, when given
    int64_t time = 1767268800; ///< 2026-01-01 12:00 UTC: a fixed clock for repeatable runs
};

// Sets fruit grades, fort, wall and props from a campaign's grade text.
void applyGrades(const std::string& text) {
    std::istringstream in(text);
    std::string word;
    // Only a fruit word advances `kind`, so F, W and P words may stand anywhere without using up a
    // fruit slot. Fruit words after the fifth, and words of no known shape, are skipped.
    for (int kind = 0; in >> word;) {
        if (word[0] == 'F') Helper::setWeaponLevel(std::atoi(word.c_str() + 1));
        else if (word[0] == 'W') Helper::setDefenceLevel(std::atoi(word.c_str() + 1));
        else if (word[0] == 'P' && word.find('/') != std::string::npos) {
            // The helpers get the difference between the wanted and the held count, not the count
            // itself: for "P5/2" with 2 frozen held, the first call passes 3. The number after the
            // slash is handled the same way for kill-alls.
            Helper::frozenNumDesc(std::atoi(word.c_str() + 1) - Helper::getFrozenNum());
            Helper::killallNumDesc(std::atoi(word.c_str() + word.find('/') + 1) - Helper::getKillallNum());
        } else if (kind < 5 && word.find('|') != std::string::npos)
            Helper::setFruitGrade(kind++,
                                  {std::atoi(word.c_str()), std::atoi(word.c_str() + word.find('|') + 1)});
    }
}

// Accepts "A-B" or a single level. Levels are 1 to 60 on the command line but indices from 0 in
// the options: "3-10" becomes 2 and 9, and "12" becomes 11 and 11. A range that is reversed or out
// of bounds returns false and leaves `o` as it was.
bool parseRange(const std::string& text, Campaign::Options& o) {
    int a = 0, b = 0;
    if (std::sscanf(text.c_str(), "%d-%d", &a, &b) == 2) {
    } else if (std::sscanf(text.c_str(), "%d", &a) == 1) {
        b = a;
    } else {
        return false;
    }
    if (a < 1 || b > 60 || a > b) return false;
    o.firstLevel = a - 1;
    o.lastLevel = b - 1;
    return true;
}

// Each limit given on its own overrides the profile's, in any order.
struct Overrides {
    // Optional, because 0 is a meaningful value (no limit) and must be told apart from an option
    // that was not given.
    std::optional<float> reactionMs, tapsPerSecond, aimError, speedError, hpError;
    void applyTo(PlayerLimits& l) const {
        if (reactionMs) l.reactionMs = *reactionMs;
        if (tapsPerSecond) l.tapsPerSecond = *tapsPerSecond;
        if (aimError) l.aimError = *aimError;
        if (speedError) l.speedError = *speedError;
        if (hpError) l.hpError = *hpError;
        // The plus sign marks a profile with changed limits in the printed header, for example
        // "average+", even if the given value equals the profile's own.
        if (reactionMs || tapsPerSecond || aimError || speedError || hpError) l.name += "+";
    }
};

// Walks the arguments once; a repeated option takes its last value. False means main prints the
// usage text. An option that needs a value but stands last fails its `hasValue` test and falls
// through to the final else, so it is rejected like an unknown one.
bool parse(int argc, char** argv, Args& out) {
    Overrides overrides;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--levels" && hasValue) {
            if (!parseRange(argv[++i], out.campaign)) return false;
        } else if (a == "--seed" && hasValue) {
            out.seed = std::atol(argv[++i]);
        } else if (a == "--upgrades" && hasValue) {
            const std::string v = argv[++i];
            if (v == "earned") out.campaign.upgrades = Campaign::Upgrades::Earned;
            else if (v == "none") out.campaign.upgrades = Campaign::Upgrades::None;
            else if (v == "full") out.campaign.upgrades = Campaign::Upgrades::Full;
            else return false;
        } else if (a == "--tries" && hasValue) {
            // At least one try per level: "--tries 0" counts as 1.
            out.campaign.maxTries = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--time-limit" && hasValue) {
            out.campaign.timeLimit = float(std::atof(argv[++i]));
        } else if (a == "--json" && hasValue) {
            out.json = argv[++i];
        } else if (a == "--assets" && hasValue) {
            out.assets = argv[++i];
        } else if (a == "--until-menu") {
            out.untilMenu = true;
        } else if (a == "--grades" && hasValue) {
            out.grades = argv[++i];
        } else if (a == "--time" && hasValue) {
            out.time = std::atoll(argv[++i]);
        } else if (a == "--energy" && hasValue) {
            out.energy = float(std::atof(argv[++i]));
        } else if (a == "--player" && hasValue) {
            if (!PlayerLimits::profile(argv[++i], out.campaign.limits)) return false;
        } else if (a == "--reaction-ms" && hasValue) {
            overrides.reactionMs = float(std::atof(argv[++i]));
        } else if (a == "--taps-per-second" && hasValue) {
            overrides.tapsPerSecond = float(std::atof(argv[++i]));
        } else if (a == "--aim-error" && hasValue) {
            overrides.aimError = float(std::atof(argv[++i]));
        } else if (a == "--speed-error" && hasValue) {
            overrides.speedError = float(std::atof(argv[++i]));
        } else if (a == "--hp-error" && hasValue) {
            overrides.hpError = float(std::atof(argv[++i]));
        } else if (a == "--trace") {
            out.campaign.trace = true;
        } else if (a == "--memory") {
            out.campaign.memory = true;
        } else if (a == "--verbose") {
            out.verbose = true;
        } else {
            return false;
        }
    }
    // Must come after the loop, since `--player` overwrites all the limits: "--aim-error 5
    // --player novice" keeps the 5 only because it is applied last.
    overrides.applyTo(out.campaign.limits);
    return true;
}

// Steps until the main menu is on screen with its buttons enabled.
int untilMenu(host::HostSession& session) {
    // Gives up after 1800 steps, which is 30 seconds of game time at 60 steps per second. The
    // check comes before the step, so the printed number is the count of steps already made, and 0
    // is possible.
    for (long i = 0; i < 60L * 30; ++i) {
        const MainScene* menu = MainScene::getInstance();
        // An existing menu scene is not enough: it must hang directly under the running scene, and
        // its menu must be present and enabled.
        if (menu && menu->getParent() == eng::Director::getInstance()->getRunningScene() && menu->getMenu() &&
            menu->getMenu()->isEnabled()) {
            std::printf("menu %ld\n", i);
            // Output to a pipe is buffered, so the flush lets a waiting reader see the line at
            // once.
            std::fflush(stdout);
            return 0;
        }
        session.step();
    }
    std::printf("no menu\n");
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    Args args;
    if (!parse(argc, argv, args)) {
        std::fputs(kUsage, stderr);
        // Status 2 is for a bad command line; 1 means a failed launch, no menu in time, or a
        // campaign that did not succeed.
        return 2;
    }
    eng::setLogQuiet(!args.verbose);
    host::HostOptions options;
    options.headless = true;
    options.noRender = true;
    options.seed = args.seed;
    // The same seed feeds both the game and the bot, so one number repeats a run.
    args.campaign.botSeed = uint64_t(args.seed);
    options.time = args.time;
    options.purchases = host::PurchasePolicy::Decline;
    options.assetDir = args.assets.empty() ? VORELUND_ASSET_ROOT : args.assets;
    // The profile lives in a folder of its own, so the app can be launched again with it.
    char folder[] = "/tmp/vorelund_autoplay_XXXXXX";
    // mkdtemp replaces the X's in `folder` itself, which is why it is a writable array. With
    // `--until-menu` no folder is made.
    if (!args.untilMenu && mkdtemp(folder)) options.dataDir = folder;
    // Copies `options`, so it has to be created after the data folder is set; each session it
    // launches then uses the same profile. Clock and seed are parameters because the campaign
    // receives this function too and can launch again with other values. Returns null when the
    // launch fails.
    auto launch = [options](int64_t clock, long seed) -> std::unique_ptr<host::HostSession> {
        host::HostOptions o = options;
        o.time = clock;
        o.seed = seed;
        auto session = std::make_unique<host::HostSession>(o, nullptr);
        if (!session->launch(nullptr)) return nullptr;
        return session;
    };
    // The inner block ends the campaign, and the session moved into it, before the profile folder
    // is deleted below.
    int status = 0;
    {
        auto session = launch(*options.time, args.seed);
        if (!session) return 1;
        if (args.untilMenu) return untilMenu(*session);
        // Grades and energy are written after the launch and before the campaign is built, so they
        // are in place when play begins.
        if (!args.grades.empty()) applyGrades(args.grades);
        // Zero is a valid charge; only the negative default means that nothing was given.
        if (args.energy >= 0) eng::SettingsStore::getInstance()->setFloat(Keys::kLaserEnergy, args.energy);
        std::printf("# %s: %s\n", args.campaign.limits.describe().c_str(), Campaign::header().c_str());
        Campaign campaign(std::move(session), args.campaign, launch);
        status = campaign.run() ? 0 : 1;
        StateHash hash;
        hash.addProfile();
        // The level records go in after the profile, so two runs that end with equal profiles but
        // different records still get different digests.
        for (const auto& r : campaign.records()) hash.add(Campaign::stableText(r));
        std::printf("steps %ld\nstate hash %s\n", campaign.steps(), hash.hex().c_str());
        if (!args.json.empty()) std::ofstream(args.json) << Campaign::toJson(campaign.records()) << "\n";
    }
    // An empty path means no folder was set, so there is nothing to remove.
    if (!options.dataDir.empty()) std::filesystem::remove_all(options.dataDir);
    return status;
}
