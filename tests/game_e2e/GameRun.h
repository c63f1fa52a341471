#pragma once
// Runs the game headless on a script and reads back its dump: the end-to-end harness.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

struct GameOutcome {
    int status = -1;
    std::string output;
    nlohmann::json dump; ///< the last "dump" of the script
};

class GameRun {
public:
    /// A fresh folder for the profile and files of one test.
    explicit GameRun(const std::string& name);
    ~GameRun();
    /// Runs `script` (a final dump is appended) with the given extra options.
    GameOutcome run(const std::string& script, const std::string& options = "--no-render") const;
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    /// The first node of the dumped scene tree with this type, or null.
    static const nlohmann::json* findType(const nlohmann::json& node, const std::string& type);
    static bool logHas(const GameOutcome& r, const std::string& line);

private:
    std::filesystem::path dir_;
};
