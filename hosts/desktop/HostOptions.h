#pragma once
// Command line of the `vorelund` program.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host {

enum class PurchasePolicy { Manual, Accept, Decline };

struct HostOptions {
    int width = 480, height = 720; ///< --size WxH: window (or offscreen surface) pixels
    std::string dataDir;           ///< --data DIR; empty: a per-user data folder
    std::string assetDir;          ///< --assets DIR; empty: the build's generated assets
    std::string overlayDir;        ///< --overlay DIR: searched before the asset tree (test fixtures)
    std::optional<long> seed;      ///< --seed N
    std::optional<int64_t> time;   ///< --time EPOCH
    std::optional<int> level;      ///< --level N
    PurchasePolicy purchases = PurchasePolicy::Manual;
    bool headless = false; ///< --headless: offscreen EGL, script driven
    bool noRender = false; ///< --no-render: no GL at all
    std::string script;    ///< --script FILE
    bool demo = false;     ///< --demo: the host's demo instead of the game

    /// Parses argv; on failure `error` says what was wrong.
    static bool parse(const std::vector<std::string>& args, HostOptions& out, std::string& error);
    static const char* usage();
};

} // namespace host
