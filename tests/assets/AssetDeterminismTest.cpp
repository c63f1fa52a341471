// The generator writes the same bytes on every run: two runs of the interface modules
// into fresh folders must give identical trees.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace {
namespace fs = std::filesystem;

// Keys are paths relative to root, so trees from two different output folders compare name by
// name. Only regular files are recorded.
std::map<std::string, std::string> readTree(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[fs::relative(entry.path(), root).string()] =
            std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

fs::path runGenerator(const std::string& tag) {
    fs::path out =
        fs::temp_directory_path() / ("vorelund_assetgen_" + tag + "_" + std::to_string(::getpid()));
    // Files left under the same tag and process id would otherwise be read back as fresh output.
    fs::remove_all(out);
    fs::create_directories(out);
    std::string cmd =
        std::string(VORELUND_ASSETGEN) + " --out " + out.string() + " --source " + VORELUND_SOURCE_DIR;
    for (const char* m : {"ui_root", "ui_battle_bg", "ui_battle_units", "ui_battle_hud", "ui_menu",
                          "ui_common", "ui_levelmap", "ui_fonts"})
        cmd += std::string(" --only ") + m;
    cmd += " > /dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return out;
}

TEST(AssetDeterminism, TwoRunsWriteIdenticalFiles) {
    fs::path a = runGenerator("a"), b = runGenerator("b");
    auto first = readTree(a), second = readTree(b);
    // Two empty or nearly empty trees would also be identical, so a minimum count comes first.
    EXPECT_GT(first.size(), 150u);
    // With equal counts, finding each name of the first tree in the second proves that the name
    // sets match, and no reverse loop is needed.
    ASSERT_EQ(first.size(), second.size());
    for (auto& [name, bytes] : first) {
        auto it = second.find(name);
        ASSERT_NE(it, second.end()) << name;
        // Comparing inside EXPECT_TRUE keeps whole file contents out of the failure message.
        EXPECT_TRUE(bytes == it->second) << name << " differs between runs";
    }
    fs::remove_all(a);
    fs::remove_all(b);
}

} // namespace
