#pragma once
// The asset generator: modules register themselves and each writes its part of the
// asset tree. Output must be deterministic: same bytes on every run.
#include <filesystem>
#include <string>

namespace assetgen {

struct Context {
    std::filesystem::path out;    ///< the search-path folder ".../hd_yingyu/cn"
    std::filesystem::path source; ///< the repository root (hand-made sources in assets/)
};

using Generator = void (*)(const Context&);

/// Called through ASSETGEN_MODULE at static-initialisation time.
bool registerModule(const char* name, Generator generator);

/// Creates the parent folders of `out / relative` and returns the full path.
std::filesystem::path prepare(const Context& ctx, const std::string& relative);

} // namespace assetgen

#define ASSETGEN_MODULE(name, fn)                                                                            \
    [[maybe_unused]] static const bool assetgen_registered_##name = ::assetgen::registerModule(#name, fn)
