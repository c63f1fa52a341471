/*
 * Runs the game as a child process in a temporary folder and turns its exit status, console output
 * and JSON dumps into values a test can check. run() writes the script, clears old dumps, starts
 * the program and reads the files it left. The data folder outlasts a run, so a second run() on
 * the same object continues with the same profile. The destructor deletes the whole folder.
 */
#include "GameRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

// The process id keeps runs of the same test in other checkouts out of this folder.
GameRun::GameRun(const std::string& name)
    : dir_(fs::temp_directory_path() / ("vorelund_e2e_" + name + "_" + std::to_string(getpid()))) {
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
}

GameRun::~GameRun() { fs::remove_all(dir_); }

GameOutcome GameRun::run(const std::string& script, const std::string& options) const {
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // the program starts.
    std::ofstream(path("script.txt")) << script << "\ndump " << path("dump.json") << "\n";
    // Dumps of an earlier run must not pass for this one's.
    for (const auto& e : fs::directory_iterator(dir_))
        if (e.path().extension() == ".json") fs::remove(e.path());
    std::string cmd = std::string(VORELUND_EXE) + " --headless " + options + " --data " + path("data") +
                      " --script " + path("script.txt") + " > " + path("out.txt") + " 2>&1";
    GameOutcome r;
    int raw = std::system(cmd.c_str());
    // A program killed by a signal has no exit code; -1 makes a status check against 0 fail.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::stringstream out;
    out << std::ifstream(path("out.txt")).rdbuf();
    r.output = out.str();
    std::ifstream dump(path("dump.json"));
    // Parsing with exceptions off turns a malformed dump into a discarded value, while a missing
    // file leaves it null.
    if (dump) r.dump = nlohmann::json::parse(dump, nullptr, false);
    return r;
}

void GameRun::overlayFile(const std::string& name, const std::string& text) const {
    const fs::path file = dir_ / "overlay" / name;
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

nlohmann::json GameRun::dumpNamed(const std::string& name) const {
    std::ifstream in(path(name + ".json"));
    if (!in) return nullptr;
    return nlohmann::json::parse(in, nullptr, false);
}

// Searches depth first, a parent before its children. The result points into `node`, so the dump
// must outlive it.
const nlohmann::json* GameRun::findType(const nlohmann::json& node, const std::string& type) {
    if (!node.is_object()) return nullptr;
    if (node.value("type", "") == type) return &node;
    if (node.contains("children"))
        for (const auto& c : node["children"])
            if (const nlohmann::json* hit = findType(c, type)) return hit;
    return nullptr;
}

bool GameRun::logHas(const GameOutcome& r, const std::string& line) {
    if (!r.dump.contains("log")) return false;
    const auto& log = r.dump["log"];
    // Whole entries are compared, so part of a log line does not match.
    return std::find(log.begin(), log.end(), line) != log.end();
}
