/*
 * Finds asset files by trying each search folder under the resource root, and reads them whole.
 * Both public readers go through readWhole, which resolves the name first, so they share the same
 * lookup and logging. Changing the root or search paths takes effect on the next call, since no
 * resolved path is cached.
 */
#include "engine/platform/FileUtils.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/base/Log.h"

namespace eng {
namespace fs = std::filesystem;

namespace {
bool isRegularFile(const fs::path& p) {
    // The error_code overload reports a failed check as false instead of throwing, so an
    // inaccessible path counts as not found.
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

fs::path joinUnder(const std::string& root, const std::string& folder, const std::string& name) {
    fs::path p = root.empty() ? fs::path() : fs::path(root);
    // Root /r, folder hd and name a.png give /r/hd/a.png. Appending an absolute folder would
    // discard the root, so folders must be relative.
    if (!folder.empty()) p /= folder;
    return p / name;
}
} // namespace

// Never destroyed: exit code still resolves files.
FileUtils* FileUtils::getInstance() {
    static auto* instance = new FileUtils();
    return instance;
}

void FileUtils::setResourceRoot(const std::string& path) { root_ = path; }

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) { searchPaths_ = paths; }

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    // An absolute name skips the root and search paths, and is returned unchanged rather than
    // normalised.
    if (name.front() == '/') return isRegularFile(name) ? name : std::string();
    // No search path configured means the root itself is the only place to look.
    static const std::vector<std::string> rootOnly{""};
    const auto& folders = searchPaths_.empty() ? rootOnly : searchPaths_;
    for (const auto& folder : folders) {
        fs::path candidate = joinUnder(root_, folder, name);
        // The first match wins, so the order of the search paths decides which copy of a file is
        // used. Normalising is purely textual: hd/../a.png becomes a.png.
        if (isRegularFile(candidate)) return candidate.lexically_normal().string();
    }
    return {};
}

bool FileUtils::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

bool FileUtils::readWhole(const std::string& name, std::string& out) const {
    out.clear();
    std::string path = fullPathForFilename(name);
    if (path.empty()) {
        log("FileUtils: file not found: %s", name.c_str());
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log("FileUtils: cannot read file: %s", path.c_str());
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        out.clear();
        log("FileUtils: cannot read file: %s", path.c_str());
        return false;
    }
    return true;
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name) const {
    std::string text;
    // The result flag is dropped: a missing file and an existing empty one both give an empty
    // vector, and only the log tells them apart.
    readWhole(name, text);
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::string text;
    readWhole(name, text);
    return text;
}

void FileUtils::setWritablePath(const std::string& path) { writablePath_ = path; }

void FileUtils::reset() {
    root_.clear();
    searchPaths_.clear();
    writablePath_.clear();
}

} // namespace eng
