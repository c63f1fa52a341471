#include "engine/platform/SqliteSettingsStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/base/Log.h"
#include "engine/platform/MemorySettingsStore.h"

namespace eng {
namespace fs = std::filesystem;

namespace {
bool exists(const std::string& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}

// First free name of the form path.corrupt, path.corrupt.1, ...
std::string asideName(const std::string& path) {
    std::string base = path + ".corrupt";
    std::string name = base;
    for (int n = 1; exists(name); ++n) name = base + "." + std::to_string(n);
    return name;
}

// Renames the store and its WAL companions; returns the new name, empty on failure.
std::string moveAside(const std::string& path) {
    std::string target = asideName(path);
    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) return {};
    for (const char* suffix : {"-wal", "-shm"}) {
        if (exists(path + suffix)) fs::rename(path + suffix, target + suffix, ec);
    }
    return target;
}

// Settings held in memory for a file that cannot be written: every change is a change
// that cannot be saved.
class ReadOnlyCopy : public MemorySettingsStore {
public:
    void remove(std::string_view key) override {
        MemorySettingsStore::remove(key);
        reportSaveFailure();
    }

protected:
    void put(std::string_view key, Type type, const std::string& value) override {
        MemorySettingsStore::put(key, type, value);
        reportSaveFailure();
    }
};

// A file URI for sqlite3_open_v2 (the path's own '%', '?' and '#' escaped).
std::string fileUri(const std::string& path, const char* query) {
    std::string uri = "file:";
    for (char c : path) {
        if (c == '%') uri += "%25";
        else if (c == '?') uri += "%3f";
        else if (c == '#') uri += "%23";
        else uri += c;
    }
    return uri + query;
}

SettingsStore::Type typeFromColumn(int v) {
    if (v < 0 || v > 3) return SettingsStore::Type::String;
    return static_cast<SettingsStore::Type>(v);
}

std::string columnText(sqlite3_stmt* stmt, int col) {
    const unsigned char* text = sqlite3_column_text(stmt, col);
    int n = sqlite3_column_bytes(stmt, col);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(n)) : std::string();
}
} // namespace

std::unique_ptr<SettingsStore> SqliteSettingsStore::open(const std::string& path, Durability durability) {
    std::unique_ptr<SqliteSettingsStore> store(new SqliteSettingsStore(path, durability));
    std::string error;
    std::vector<Entry> rescued;
    OpenResult result = store->tryOpen(error, &rescued);
    if (result == OpenResult::Ok) return store;
    if (result == OpenResult::Failed && exists(path)) {
        std::vector<Entry> rows;
        std::string problem;
        if (readOnly(path, rows, problem)) {
            if (!mayWrite(path)) {
                // A file that opens for reading only (a read-only folder) is shown as it is.
                log("SettingsStore: %s cannot be written (%s%s%s); its %zu values are shown and changes last "
                    "until the game ends",
                    path.c_str(), error.c_str(), problem.empty() ? "" : "; damaged: ", problem.c_str(),
                    rows.size());
                auto copy = std::make_unique<ReadOnlyCopy>();
                for (const Entry& e : rows) copy->restoreEntry(e);
                return copy;
            }
            // The folder and the file take writes, so the file's own bytes refuse them (a
            // damaged header): its rows move to a new file.
            result = OpenResult::Damaged;
            error = "it refuses writes: " + error + (problem.empty() ? "" : "; " + problem);
            rescued = std::move(rows);
        }
    }
    if (exists(path)) {
        std::string aside = moveAside(path);
        if (result == OpenResult::Damaged)
            log("SettingsStore: %s is damaged (%s); moved it to %s and recovered %zu values", path.c_str(),
                error.c_str(), aside.empty() ? "(rename failed)" : aside.c_str(), rescued.size());
        else
            log("SettingsStore: cannot read %s (%s); moved it to %s and started empty", path.c_str(),
                error.c_str(), aside.empty() ? "(rename failed)" : aside.c_str());
        if (!aside.empty() && store->tryOpen(error, nullptr) == OpenResult::Ok) {
            store->restore(rescued);
            return store;
        }
    }
    log("SettingsStore: cannot create %s (%s); settings are kept in memory", path.c_str(), error.c_str());
    auto memory = std::make_unique<ReadOnlyCopy>();
    for (const Entry& e : rescued) memory->restoreEntry(e);
    return memory;
}

bool SqliteSettingsStore::mayWrite(const std::string& path) {
    const std::string dir = fs::path(path).parent_path().string();
    return access(path.c_str(), W_OK) == 0 && access(dir.empty() ? "." : dir.c_str(), W_OK) == 0;
}

bool SqliteSettingsStore::readOnly(const std::string& path, std::vector<Entry>& rows, std::string& problem) {
    // Immutable: a WAL file read without its shared-memory companion, which a read-only
    // folder cannot hold.
    SqliteSettingsStore reader(path, Durability::Process);
    if (sqlite3_open_v2(fileUri(path, "?immutable=1").c_str(), &reader.db_,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK ||
        sqlite3_exec(reader.db_, "SELECT count(*) FROM settings", nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    problem = reader.integrityProblem();
    rows = reader.readEveryRow();
    return true;
}

std::unique_ptr<SettingsStore> SqliteSettingsStore::openInDirectory(const std::string& dir,
                                                                    Durability durability) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    return open((fs::path(dir) / kFileName).string(), durability);
}

SqliteSettingsStore::~SqliteSettingsStore() { closeAll(); }

SqliteSettingsStore::OpenResult SqliteSettingsStore::tryOpen(std::string& error,
                                                             std::vector<Entry>* rescued) {
    int rc = sqlite3_open_v2(path_.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        // A file that is not a database fails here. In WAL mode each autocommit appends to
        // the log with write(); FULL adds an fsync per commit, NORMAL leaves the bytes to
        // the OS, which a killed process cannot lose.
        std::string setup = durability_ == Durability::Full
                                ? "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                                : "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;";
        setup += "CREATE TABLE IF NOT EXISTS settings("
                 "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value TEXT NOT NULL);";
        rc = sqlite3_exec(db_, setup.c_str(), nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK && sqlite3_db_readonly(db_, "main") == 1) {
        // Opened, but for reading only (a read-only file or folder, or a header that says
        // so): every write would fail.
        error = "it opens for reading only";
        closeAll();
        return OpenResult::Failed;
    }
    if (rc == SQLITE_OK) {
        // The full check: the quick one passes a damaged index, whose lookups then miss
        // rows the table still holds.
        std::string problem = integrityProblem();
        if (!problem.empty()) {
            error = "integrity check: " + problem;
            if (rescued) *rescued = readEveryRow();
            closeAll();
            return OpenResult::Damaged;
        }
    }
    if (rc == SQLITE_OK && prepareAll(error)) return OpenResult::Ok;
    if (error.empty()) error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    closeAll();
    return OpenResult::Failed;
}

std::string SqliteSettingsStore::integrityProblem() {
    sqlite3_stmt* check = nullptr;
    std::string problem;
    if (sqlite3_prepare_v2(db_, "PRAGMA integrity_check(1)", -1, &check, nullptr) != SQLITE_OK)
        problem = sqlite3_errmsg(db_);
    else if (sqlite3_step(check) != SQLITE_ROW) problem = sqlite3_errmsg(db_);
    else if (std::string first = columnText(check, 0); first != "ok") problem = first;
    sqlite3_finalize(check);
    return problem;
}

// Every row that can still be read: the table in rowid order (a later row of a key that
// a damaged index let in twice is the newer write), then the rows the key index points
// at that the table walk could not reach, each read from the table by its rowid (the
// index's own copy of a key may be the damaged part).
std::vector<SettingsStore::Entry> SqliteSettingsStore::readEveryRow() {
    std::map<std::string, Entry> rows;
    std::vector<sqlite3_int64> seen, indexed;
    sqlite3_stmt* stmt = nullptr;
    auto rowEntry = [&] {
        return Entry{columnText(stmt, 1), typeFromColumn(sqlite3_column_int(stmt, 2)), columnText(stmt, 3)};
    };
    if (sqlite3_prepare_v2(db_, "SELECT rowid, key, type, value FROM settings NOT INDEXED ORDER BY rowid", -1,
                           &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            seen.push_back(sqlite3_column_int64(stmt, 0));
            Entry e = rowEntry();
            rows[e.key] = std::move(e);
        }
    }
    sqlite3_finalize(stmt);
    if (sqlite3_prepare_v2(db_, "SELECT rowid FROM settings INDEXED BY sqlite_autoindex_settings_1", -1,
                           &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) indexed.push_back(sqlite3_column_int64(stmt, 0));
    }
    sqlite3_finalize(stmt);
    std::sort(seen.begin(), seen.end());
    if (sqlite3_prepare_v2(db_, "SELECT rowid, key, type, value FROM settings WHERE rowid = ?1", -1, &stmt,
                           nullptr) == SQLITE_OK) {
        for (sqlite3_int64 id : indexed) {
            if (std::binary_search(seen.begin(), seen.end(), id)) continue;
            sqlite3_bind_int64(stmt, 1, id);
            if (sqlite3_step(stmt) == SQLITE_ROW) {
                Entry e = rowEntry();
                rows.emplace(e.key, std::move(e));
            }
            sqlite3_reset(stmt);
        }
    }
    sqlite3_finalize(stmt);
    std::vector<Entry> out;
    for (auto& [key, e] : rows)
        if (e.value.size() <= kMaxValueBytes) out.push_back(std::move(e));
    return out;
}

void SqliteSettingsStore::restore(const std::vector<Entry>& rows) {
    Batch whole(this);
    for (const Entry& e : rows) put(e.key, e.type, e.value);
}

void SqliteSettingsStore::setAside(const Entry& entry) {
    // Kept in the file for inspection, out of the game's reach; moved in one transaction.
    Batch whole(this);
    sqlite3_stmt* copy = nullptr;
    if (sqlite3_exec(db_,
                     "CREATE TABLE IF NOT EXISTS set_aside(key TEXT NOT NULL, type INTEGER NOT NULL, value "
                     "TEXT NOT NULL)",
                     nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "INSERT INTO set_aside SELECT key, type, value FROM settings WHERE key = ?1",
                           -1, &copy, nullptr) != SQLITE_OK) {
        log("SettingsStore: setting %s aside failed: %s", entry.key.c_str(), sqlite3_errmsg(db_));
    } else {
        sqlite3_bind_text(copy, 1, entry.key.data(), static_cast<int>(entry.key.size()), SQLITE_STATIC);
        runStatement(copy, entry.key, "setting aside");
    }
    sqlite3_finalize(copy);
    remove(entry.key);
}

bool SqliteSettingsStore::prepareAll(std::string& error) {
    struct Item {
        sqlite3_stmt** stmt;
        const char* sql;
    } items[] = {
        {&get_, "SELECT type, value FROM settings WHERE key = ?1"},
        {&put_, "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
                "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&del_, "DELETE FROM settings WHERE key = ?1"},
        {&all_, "SELECT key, type, value FROM settings ORDER BY key"},
        {&clear_, "DELETE FROM settings"},
    };
    for (auto& item : items) {
        if (sqlite3_prepare_v3(db_, item.sql, -1, SQLITE_PREPARE_PERSISTENT, item.stmt, nullptr) !=
            SQLITE_OK) {
            error = sqlite3_errmsg(db_);
            return false;
        }
    }
    return true;
}

void SqliteSettingsStore::closeAll() {
    for (sqlite3_stmt** s : {&get_, &put_, &del_, &all_, &clear_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

std::optional<SettingsStore::Entry> SqliteSettingsStore::find(std::string_view key) {
    // The newest write first: this batch's, then those the file has not taken yet.
    if (auto it = batchWrites_.find(key); it != batchWrites_.end()) return it->second;
    if (auto it = unsaved_.find(key); it != unsaved_.end()) return it->second;
    sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    std::optional<Entry> out;
    int rc = sqlite3_step(get_);
    if (rc == SQLITE_ROW)
        out = Entry{std::string(key), typeFromColumn(sqlite3_column_int(get_, 0)), columnText(get_, 1)};
    else if (rc != SQLITE_DONE)
        log("SettingsStore: reading %.*s failed: %s", static_cast<int>(key.size()), key.data(),
            sqlite3_errmsg(db_));
    sqlite3_reset(get_);
    sqlite3_clear_bindings(get_);
    return out;
}

void SqliteSettingsStore::put(std::string_view key, Type type, const std::string& value) {
    write(key, Entry{std::string(key), type, value});
}

void SqliteSettingsStore::remove(std::string_view key) { write(key, std::nullopt); }

void SqliteSettingsStore::clear() {
    unsaved_.clear();
    batchWrites_.clear();
    runStatement(clear_, "*", "clearing");
}

bool SqliteSettingsStore::writeRow(std::string_view key, const std::optional<Entry>& entry) {
    if (!entry) {
        sqlite3_bind_text(del_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        return runStatement(del_, key, "removing");
    }
    sqlite3_bind_text(put_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(put_, 2, static_cast<int>(entry->type));
    sqlite3_bind_text(put_, 3, entry->value.data(), static_cast<int>(entry->value.size()), SQLITE_STATIC);
    return runStatement(put_, key, "writing");
}

// A change the file does not take stays in memory for the rest of the run (reads see it)
// and goes out again with the next write, in that write's transaction.
void SqliteSettingsStore::write(std::string_view key, std::optional<Entry> entry) {
    if (batchDepth_ == 0) {
        if (!unsaved_.empty()) {
            Batch retry(this);
            write(key, std::move(entry));
            return;
        }
        if (writeRow(key, entry)) return;
        unsaved_[std::string(key)] = std::move(entry);
        reportSaveFailure();
        return;
    }
    bool ok = batchFailed_ || writeRow(key, entry);
    batchWrites_[std::string(key)] = std::move(entry);
    if (!ok) failBatch();
}

void SqliteSettingsStore::failBatch() {
    batchFailed_ = true;
    // Some errors end the transaction by themselves; nothing of the batch may be left.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

// IMMEDIATE takes the write lock at once, so the commit cannot fail on a reader's lock
// taken in between.
void SqliteSettingsStore::beginBatch() {
    if (batchDepth_++ > 0) return;
    batchWrites_.clear();
    batchFailed_ = false;
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        log("SettingsStore: starting a batch failed: %s", sqlite3_errmsg(db_));
        failBatch();
        return;
    }
    for (const auto& [key, entry] : unsaved_) {
        if (!writeRow(key, entry)) {
            failBatch();
            return;
        }
    }
}

void SqliteSettingsStore::endBatch() {
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    if (!batchFailed_ && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        log("SettingsStore: ending a batch failed: %s", sqlite3_errmsg(db_));
        failBatch();
    }
    if (batchFailed_) {
        for (auto& [key, entry] : batchWrites_) unsaved_[key] = std::move(entry);
        if (!unsaved_.empty()) reportSaveFailure();
    } else {
        unsaved_.clear();
    }
    batchWrites_.clear();
    batchFailed_ = false;
}

bool SqliteSettingsStore::runStatement(sqlite3_stmt* stmt, std::string_view key, const char* what) {
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE)
        log("SettingsStore: %s %.*s failed: %s", what, static_cast<int>(key.size()), key.data(),
            sqlite3_errmsg(db_));
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE;
}

std::vector<SettingsStore::Entry> SqliteSettingsStore::entries() {
    std::map<std::string, Entry, std::less<>> rows;
    while (sqlite3_step(all_) == SQLITE_ROW) {
        Entry e{columnText(all_, 0), typeFromColumn(sqlite3_column_int(all_, 1)), columnText(all_, 2)};
        rows.emplace(e.key, std::move(e));
    }
    sqlite3_reset(all_);
    for (const auto* overlay : {&unsaved_, &batchWrites_}) {
        for (const auto& [key, entry] : *overlay) {
            if (entry) rows[key] = *entry;
            else rows.erase(key);
        }
    }
    std::vector<Entry> out;
    out.reserve(rows.size());
    for (auto& [key, e] : rows) out.push_back(std::move(e));
    return out;
}

} // namespace eng
