#pragma once
// A fresh directory under $TMPDIR (or /tmp), removed with its contents on destruction.
#include <string>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    /// path() + "/" + name
    std::string file(const std::string& name) const;
    /// Writes `bytes` to path()/name, creating parent folders.
    void write(const std::string& name, const std::string& bytes) const;

private:
    std::string path_;
};
