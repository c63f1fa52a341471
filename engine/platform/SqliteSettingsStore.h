#pragma once
// Settings in one SQLite file: WAL journal, every set its own commit (see Durability).
// One table settings(key TEXT PRIMARY KEY, type INTEGER, value TEXT), prepared
// statements. A write or a batch the file does not take (disk full, a lock, an I/O
// error) is kept in memory for the rest of the run, read back from there, and written
// again with the next write or batch, in its transaction; the first such failure is
// reported once (SettingsStore::setSaveFailureHandler). A file that opens only for reading
// (a read-only data folder) gives a store holding its rows in memory, reported the same.
#include <map>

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
    /// Reads the rows of a file that opens for reading only (problem: the integrity
    /// check's complaint, if any); false when it cannot.
    static bool readOnly(const std::string& path, std::vector<Entry>& rows, std::string& problem);
    /// The file and its folder take writes from this process.
    static bool mayWrite(const std::string& path);
    /// Writes recovered rows in one transaction.
    void restore(const std::vector<Entry>& rows);
    bool prepareAll(std::string& error);
    void closeAll();
    bool runStatement(sqlite3_stmt* stmt, std::string_view key, const char* what);
    /// One row written (nullopt: removed); false when the file did not take it.
    bool writeRow(std::string_view key, const std::optional<Entry>& entry);
    void write(std::string_view key, std::optional<Entry> entry);
    /// Rolls the batch back; its writes then live in memory only.
    void failBatch();

    std::string path_;
    Durability durability_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
    sqlite3_stmt* all_ = nullptr;
    sqlite3_stmt* clear_ = nullptr;
    int batchDepth_ = 0;
    bool batchFailed_ = false;
    using Overlay = std::map<std::string, std::optional<Entry>, std::less<>>;
    Overlay batchWrites_; ///< the writes of the batch under way (nullopt: removed)
    Overlay unsaved_;     ///< writes the file has not taken yet, retried with the next write
};

} // namespace eng
