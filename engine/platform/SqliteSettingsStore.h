#pragma once
// Settings in one SQLite file: WAL journal with synchronous=FULL, so every set is its
// own durable commit (it survives kill -9 and power loss). One table
// settings(key TEXT PRIMARY KEY, type INTEGER, value TEXT), prepared statements.
#include "engine/platform/SettingsStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class SqliteSettingsStore : public SettingsStore {
public:
    /// Process (the default): every set reaches the OS before returning, so it survives
    /// kill -9 of the process at any instant; a set costs tens of microseconds, so a
    /// coin pickup never stalls a frame. Full: every set is also fsynced (survives a
    /// power cut too) at the cost of a disk flush per set, milliseconds on a busy disk.
    enum class Durability { Full, Process };

    /// File name used inside a data folder.
    static constexpr const char* kFileName = "settings.sqlite";

    /// Opens or creates the store at `path` and checks it in full (SQLite's integrity
    /// check). A damaged file is renamed with a ".corrupt" suffix and every row that can
    /// still be read is copied into a fresh store (one log line with the count); a file
    /// that cannot be opened or read is renamed the same way and a fresh store starts (one
    /// log line). If even that fails the settings live in memory (one more log line),
    /// holding the rows recovered. Never null.
    static std::unique_ptr<SettingsStore> open(const std::string& path,
                                               Durability durability = Durability::Process);
    /// open(dir + "/" + kFileName), creating the folder when needed.
    static std::unique_ptr<SettingsStore> openInDirectory(const std::string& dir,
                                                          Durability durability = Durability::Process);

    ~SqliteSettingsStore() override;

    const std::string& path() const { return path_; }

    std::vector<Entry> entries() override;
    void remove(std::string_view key) override;
    void clear() override;

protected:
    std::optional<Entry> find(std::string_view key) override;
    void put(std::string_view key, Type type, const std::string& value) override;
    /// One transaction from the outermost begin to its end.
    void beginBatch() override;
    void endBatch() override;
    /// Moves the row into the file's set_aside table.
    void setAside(const Entry& entry) override;

private:
    enum class OpenResult { Ok, Damaged, Failed };
    SqliteSettingsStore(std::string path, Durability d) : path_(std::move(path)), durability_(d) {}
    /// Opens the file and checks it; otherwise fills `error`, leaves nothing open and, for
    /// a damaged file, fills `rescued` with the rows still readable.
    OpenResult tryOpen(std::string& error, std::vector<Entry>* rescued);
    /// Empty when the integrity check passes, else its first complaint.
    std::string integrityProblem();
    std::vector<Entry> readEveryRow();
    /// Writes recovered rows in one transaction.
    void restore(const std::vector<Entry>& rows);
    bool prepareAll(std::string& error);
    void closeAll();
    bool runStatement(sqlite3_stmt* stmt, std::string_view key, const char* what);

    std::string path_;
    Durability durability_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
    sqlite3_stmt* all_ = nullptr;
    sqlite3_stmt* clear_ = nullptr;
    int batchDepth_ = 0;
};

} // namespace eng
