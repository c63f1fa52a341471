#pragma once
// Resolves asset names against a resource root and a list of search paths and reads
// whole files. A missing or unreadable file gives empty data and one log line.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class FileUtils {
public:
    /// The process-wide instance (never null).
    static FileUtils* getInstance();

    /// Folder that holds the asset tree (e.g. the folder containing "hd_yingyu/cn").
    void setResourceRoot(const std::string& path);
    const std::string& getResourceRoot() const { return root_; }

    /// Folders relative to the resource root, searched in order (e.g. {"hd_yingyu/cn"}).
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    /// Path of the first search path holding `name`; absolute names are checked as they
    /// are. Empty when the file is not found.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;

    /// Whole file as bytes; empty with one log line when missing or unreadable.
    std::vector<uint8_t> getDataFromFile(const std::string& name) const;
    /// Whole file as text; same rules as getDataFromFile.
    std::string getStringFromFile(const std::string& name) const;

    /// Folder the game may write to (the settings store lives there).
    void setWritablePath(const std::string& path);
    const std::string& getWritablePath() const { return writablePath_; }

    /// Back to no root, no search paths and no writable path (tests).
    void reset();

private:
    bool readWhole(const std::string& name, std::string& out) const;

    std::string root_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
};

} // namespace eng
