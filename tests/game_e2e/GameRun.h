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

    /// Writes a file under the run's overlay folder, which the game searches before its
    /// assets when `overlay()` is among the options.
    void overlayFile(const std::string& name, const std::string& text) const;
    /// "--overlay DIR" for the options of run().
    std::string overlay() const { return "--overlay " + path("overlay"); }
    /// Script line that writes the dump `name`; read it back with dumpNamed.
    std::string dumpLine(const std::string& name) const { return "dump " + path(name + ".json") + "\n"; }
    /// A dump written by a dumpLine of the last run (null when missing).
    nlohmann::json dumpNamed(const std::string& name) const;

    /// The first node of the dumped scene tree with this type, or null.
    static const nlohmann::json* findType(const nlohmann::json& node, const std::string& type);
    static bool logHas(const GameOutcome& r, const std::string& line);

private:
    std::filesystem::path dir_;
};
