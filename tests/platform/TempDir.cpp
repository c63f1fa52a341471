/*
 * Creates a uniquely named directory for a test, writes files into it and deletes it all at the
 * end.
 */
#include "TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/vorelund-test-XXXXXX";
    // mkdtemp fills in the X characters in place. On failure path_ stays empty.
    if (char* p = mkdtemp(tmpl.data())) path_ = p;
}

TempDir::~TempDir() {
    // With an error code remove_all reports failure without throwing, as a destructor needs.
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
}

std::string TempDir::file(const std::string& name) const { return path_ + "/" + name; }

void TempDir::write(const std::string& name, const std::string& bytes) const {
    fs::path p = file(name);
    fs::create_directories(p.parent_path());
    // The temporary stream closes with this statement, so the bytes can be read at once.
    std::ofstream(p, std::ios::binary) << bytes;
}
