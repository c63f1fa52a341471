/*
 * Gives the fuzz targets a folder of their own on disk and puts their inputs there. setUp must run
 * before root or writeFile, since both rely on the path it chooses; the folder is deleted at
 * normal process exit.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace fuzz {
namespace {

// A 2x2 RGBA PNG, so sheets and pages have a texture to point at.
const uint8_t kPagePng[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d,
                            0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02,
                            0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xb6, 0x0d, 0x24, 0x00, 0x00, 0x00,
                            0x0e, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0x0f, 0x05, 0x0c,
                            0x30, 0x06, 0x00, 0x8f, 0x82, 0x0f, 0xf1, 0x3c, 0xa5, 0x56, 0x51, 0x00,
                            0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// Empty until setUp has run, which also serves as its "already done" flag. Ends in a slash, so
// file names are simply appended.
std::string g_root;

// Runs as an exit handler, where an exception would terminate the process, so errors go into ec
// and are ignored.
void removeRoot() {
    std::error_code ec;
    std::filesystem::remove_all(g_root, ec);
}

} // namespace

void setUp() {
    if (!g_root.empty()) return;
    // Memory-backed when available: the loaders re-read their file on every input.
    std::filesystem::path base =
        std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    // The process id keeps fuzzers running side by side out of each other's files.
    g_root = (base / ("vorelund_fuzz_" + std::to_string(getpid()))).string() + "/";
    std::filesystem::create_directories(g_root);
    std::atexit(removeRoot);
    eng::setLogQuiet(true);
    auto* files = eng::FileUtils::getInstance();
    files->setResourceRoot(g_root);
    files->setSearchPaths({""});
    // Needs g_root and the folder to be in place already.
    writeFile("page.png", kPagePng, sizeof kPagePng);
}

const std::string& root() { return g_root; }

// Missing parent folders are created, so a name such as csv/fuzz.csv works. Truncation keeps a
// shorter input from ending in bytes of the previous one, and the stream closes on return, so a
// loader can read the file straight away.
void writeFile(const std::string& name, const uint8_t* data, size_t size) {
    std::filesystem::create_directories(std::filesystem::path(g_root + name).parent_path());
    std::ofstream out(g_root + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

void writeFile(const std::string& name, const std::string& text) {
    writeFile(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

} // namespace fuzz
