// assetgen --out DIR --source DIR [--only MODULE]...
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "AssetGen.h"

namespace assetgen {
namespace {
struct Module {
    std::string name;
    Generator generator;
};
// A function-local static is built on first use, so a registration made during static
// initialisation finds a ready list whatever the order of translation units.
std::vector<Module>& modules() {
    static std::vector<Module> list;
    return list;
}
} // namespace

bool registerModule(const char* name, Generator generator) {
    modules().push_back({name, generator});
    return true;
}

// Folders that already exist are fine. One that cannot be made throws, which main() reports as a
// failure of the module that asked.
std::filesystem::path prepare(const Context& ctx, const std::string& relative) {
    auto path = ctx.out / relative;
    std::filesystem::create_directories(path.parent_path());
    return path;
}

} // namespace assetgen

int main(int argc, char** argv) {
    assetgen::Context ctx;
    std::vector<std::string> only;
    // Options are name and value pairs, hence the step of two. A repeated --out or --source
    // replaces the earlier value, while --only accumulates.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--out")) ctx.out = argv[i + 1];
        else if (!std::strcmp(argv[i], "--source")) ctx.source = argv[i + 1];
        else if (!std::strcmp(argv[i], "--only")) only.push_back(argv[i + 1]);
        else {
            std::fprintf(stderr, "assetgen: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    if (ctx.out.empty() || ctx.source.empty()) {
        std::fprintf(stderr, "usage: assetgen --out DIR --source DIR [--only MODULE]...\n");
        return 2;
    }
    auto& list = assetgen::modules();
    // Sorts the registry itself, so modules run in name order however they were registered.
    std::sort(list.begin(), list.end(), [](auto& a, auto& b) { return a.name < b.name; });
    int failures = 0;
    for (auto& m : list) {
        if (!only.empty() && std::find(only.begin(), only.end(), m.name) == only.end()) continue;
        auto start = std::chrono::steady_clock::now();
        try {
            // A module that throws a standard exception is counted and the remaining ones still
            // run. The exit status is then 1, against 2 for bad usage.
            m.generator(ctx);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "assetgen: module %s failed: %s\n", m.name.c_str(), e.what());
            ++failures;
            continue;
        }
        double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::printf("assetgen: %-12s %7.0f ms\n", m.name.c_str(), ms);
    }
    return failures ? 1 : 0;
}
