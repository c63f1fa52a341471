/*
 * Checks the settings stores from two sides. A parameterised suite runs the same typed reads,
 * writes and listings against the memory and the SQLite store, so both must behave alike. The
 * tests after it work on the SQLite file itself: they damage, lock or write-protect it, often
 * through a second raw connection, and then check what the store returns, what it logs and what is
 * left on disk. Stores are mostly closed by a scope or a reset before the file is read or changed,
 * because SQLite may keep recent writes in a separate -wal file until the last connection closes.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "LogCapture.h"
#include "TempDir.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MemorySettingsStore.h"
#include "engine/platform/SqliteSettingsStore.h"

using eng::SettingsStore;
using eng::SqliteSettingsStore;
namespace fs = std::filesystem;

namespace {
// Binary mode keeps the bytes as they are, so two files can be compared exactly. A file that
// cannot be opened reads as an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct StoreKind {
    const char* name;
    // Gets the test's own folder so that the SQLite kind can place its file there; the memory kind
    // ignores it.
    std::function<std::unique_ptr<SettingsStore>(const TempDir&)> open;
};

class SettingsStoreTest : public ::testing::TestWithParam<StoreKind> {
protected:
    // Makes a new store at each call. The caller holds it as a local, so it is closed before the
    // fixture's folder goes away.
    std::unique_ptr<SettingsStore> open() { return GetParam().open(dir); }
    TempDir dir;
};
} // namespace

TEST_P(SettingsStoreTest, AbsentKeysReturnTheCallersDefault) {
    auto store = open();
    EXPECT_EQ(store->getInt("578432", 1), 1);
    // A second default for the same key shows that the first read did not store the one it was
    // given.
    EXPECT_EQ(store->getInt("578432", -7), -7);
    EXPECT_TRUE(store->getBool("SOUNDON", true));
    EXPECT_FALSE(store->getBool("SOUNDON", false));
    EXPECT_FLOAT_EQ(store->getFloat("68132", 2.5f), 2.5f);
    EXPECT_EQ(store->getString("17983", "-1"), "-1");
    EXPECT_FALSE(store->has("578432"));
    EXPECT_TRUE(store->entries().empty());
}

TEST_P(SettingsStoreTest, EveryTypeRoundTrips) {
    auto store = open();
    for (int v : {0, 1, -1, 1357, INT_MAX, INT_MIN}) {
        store->setInt("i", v);
        // The default 42 is not among the values tried, so a lost write cannot pass for a right
        // answer.
        EXPECT_EQ(store->getInt("i", 42), v);
    }
    for (bool v : {true, false}) {
        store->setBool("b", v);
        EXPECT_EQ(store->getBool("b", !v), v);
    }
    for (float v : {0.0f, 0.1f, -3.75f, 1.0e-30f, 3.4e38f, 123456.789f}) {
        store->setFloat("f", v);
        // EXPECT_EQ rather than EXPECT_FLOAT_EQ: a stored form with too few digits would pass the
        // looser check and fail this one.
        EXPECT_EQ(store->getFloat("f", 9.f), v); // exact, not approximate
    }
    for (std::string v : {"", "0|0", "4|0, 8|0, 12|0, 16|0", "it's \"quoted\"",
                          "props\xEF\xBC\x8C"
                          "x",
                          "1|1|0|"}) {
        store->setString("s", v);
        // An empty string is a stored value and not an absent key, so it must come back as "" and
        // not as "default".
        EXPECT_EQ(store->getString("s", "default"), v);
    }
    EXPECT_TRUE(store->has("s"));
}

TEST_P(SettingsStoreTest, EntriesListKeysTypesAndValuesInKeyOrder) {
    auto store = open();
    store->setString("T0", "x");
    store->setInt("26541", 1357);
    store->setBool("SOUNDON", true);
    store->setFloat("68132", 0.5f);
    store->setInt("T0", 3); // overwrite changes the type too
    auto all = store->entries();
    // Five sets leave four entries, because the second set of T0 replaces the first.
    ASSERT_EQ(all.size(), 4u);
    // Keys sort as text by character code: digits come before capital letters, and "26541" before
    // "68132" by its first digit.
    EXPECT_EQ(all[0].key, "26541");
    EXPECT_EQ(all[0].type, SettingsStore::Type::Int);
    EXPECT_EQ(all[0].value, "1357");
    EXPECT_EQ(all[1].key, "68132");
    EXPECT_STREQ(SettingsStore::typeName(all[1].type), "float");
    EXPECT_EQ(all[1].value, "0.5");
    EXPECT_EQ(all[2].key, "SOUNDON");
    EXPECT_EQ(all[2].value, "true");
    EXPECT_EQ(all[3].key, "T0");
    EXPECT_EQ(all[3].type, SettingsStore::Type::Int);
    EXPECT_EQ(all[3].value, "3");
}

TEST_P(SettingsStoreTest, ReadsOfAnotherTypeConvertOrFallBack) {
    auto store = open();
    store->setString("n", "42");
    store->setString("word", "abc");
    store->setFloat("f", 2.75f);
    store->setBool("b", true);
    EXPECT_EQ(store->getInt("n", 0), 42);
    EXPECT_EQ(store->getInt("word", -5), -5);
    // A float read as an int loses its fraction, 2.75 giving 2, while text that is no number, such
    // as "abc" above, gives the caller's default.
    EXPECT_EQ(store->getInt("f", 0), 2);
    EXPECT_EQ(store->getInt("b", 0), 1);
    EXPECT_TRUE(store->getBool("n", false));
    EXPECT_TRUE(store->getBool("word", true));
    EXPECT_FLOAT_EQ(store->getFloat("n", 0.f), 42.f);
    EXPECT_EQ(store->getString("b", ""), "true");
}

TEST_P(SettingsStoreTest, RemoveAndClear) {
    auto store = open();
    store->setInt("a", 1);
    store->setInt("b", 2);
    store->remove("a");
    EXPECT_FALSE(store->has("a"));
    EXPECT_EQ(store->getInt("b", 0), 2);
    store->clear();
    EXPECT_TRUE(store->entries().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SettingsStoreTest,
    ::testing::Values(
        StoreKind{"memory", [](const TempDir&) { return std::make_unique<eng::MemorySettingsStore>(); }},
        StoreKind{"sqlite", [](const TempDir& d) { return SqliteSettingsStore::open(d.file("s.sqlite")); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SqliteSettingsStore, ValuesSurviveReopenAndTheFileIsWalMode) {
    TempDir dir;
    std::string path = dir.file("settings.sqlite");
    {
        auto store = SqliteSettingsStore::open(path);
        store->setInt("26541", 301);
        store->setString("22321", "1|0|");
        store->setFloat("68132", 0.25f);
    }
    auto store = SqliteSettingsStore::open(path);
    EXPECT_EQ(store->getInt("26541", 0), 301);
    EXPECT_EQ(store->getString("22321", ""), "1|0|");
    EXPECT_EQ(store->getFloat("68132", 0.f), 0.25f);

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

TEST(SqliteSettingsStore, UnreadableFileIsMovedAsideAndTheStoreStartsEmpty) {
    TempDir dir;
    std::string path = dir.file("settings.sqlite");
    {
        auto store = SqliteSettingsStore::open(path);
        store->setInt("26541", 301);
    }
    // The main file alone holds the stored row here, because closing the last connection moves the
    // -wal content into it.
    std::string valid = readFile(path);
    // The cases below cut at 100 and at 60 bytes. An SQLite file starts with a 100-byte header, so
    // the second case keeps just that and the third not even all of it.
    ASSERT_GT(valid.size(), 100u);
    struct Damage {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"garbage", std::string(4096, '\x5a')},
        {"header kept, pages garbage", valid.substr(0, 100) + std::string(valid.size() - 100, '\xa5')},
        {"truncated", valid.substr(0, 60)},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The temporary stream is closed at the end of this statement, so the bytes are on file
        // before the store opens it. Truncating drops what the last round's store left there.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        LogCapture capture;
        auto store = SqliteSettingsStore::open(path);
        ASSERT_EQ(capture.lines.size(), 1u);
        // Files set aside earlier are not overwritten: round 0 expects .corrupt, round 1
        // .corrupt.1 and round 2 .corrupt.2.
        std::string aside = path + ".corrupt" + (round ? "." + std::to_string(round) : std::string());
        EXPECT_NE(capture.lines[0].find(aside), std::string::npos) << capture.lines[0];
        EXPECT_EQ(readFile(aside), c.bytes);
        EXPECT_TRUE(store->entries().empty());
        EXPECT_EQ(store->getInt("26541", -1), -1);
        store->setInt("26541", 7);
        // Closing first makes the next line read the 7 from the new file and not from this store's
        // memory.
        store.reset();
        EXPECT_EQ(SqliteSettingsStore::open(path)->getInt("26541", 0), 7);
        ++round;
    }
}

namespace {
// Rewrites the first copy of `from` inside the key index's page: the b-tree stays well
// formed (the quick check passes) while the index no longer matches the table.
void damageKeyIndex(const std::string& path, const std::string& from, const std::string& to) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    // SQLite itself gives this name to the index behind the table's key constraint. rootpage is
    // the number of the index's first page, which for a small table holds all its entries.
    ASSERT_EQ(
        sqlite3_prepare_v2(db,
                           "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_master "
                           "WHERE name = 'sqlite_autoindex_settings_1'",
                           -1, &stmt, nullptr),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    long page = sqlite3_column_int(stmt, 0), pageSize = sqlite3_column_int(stmt, 1);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    std::string bytes = readFile(path);
    // Pages count from 1: page 3 of 4096 bytes covers offsets 8192 to 12287. Starting the search
    // there passes over the copy of the key in any earlier page.
    size_t at = bytes.find(from, static_cast<size_t>((page - 1) * pageSize));
    // Also catches a key that was not found, since npos is larger than any offset.
    ASSERT_LT(at, static_cast<size_t>(page * pageSize));
    // Overwrites to.size() bytes, so the file keeps its length. Both strings need the same length,
    // or a neighbouring byte would be overwritten or a tail of the old key left behind.
    bytes.replace(at, to.size(), to);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Returns the first column of the first row as an int, so it serves for single values and lengths
// as well as counts. It stays -1 when the query fails or gives no row, which no caller expects as
// a result.
int countRows(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* stmt = nullptr;
    int n = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        n = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return n;
}
} // namespace

TEST(SqliteSettingsStore, ADamagedIndexIsFoundAtOpenAndEveryRowIsRecovered) {
    TempDir dir;
    std::string path = dir.file("settings.sqlite");
    {
        auto store = SqliteSettingsStore::open(path);
        store->setInt("578432", 2);
        store->setInt("26541", 16357);
        store->setString("22321", "1|1|0|");
    }
    // The new key has the same length and still sorts after the other two, so only the match
    // between index and table is broken.
    damageKeyIndex(path, "578432", "578433");
    // Kept because the open below replaces the file; the copy set aside must equal these bytes.
    std::string damaged = readFile(path);
    LogCapture capture;
    auto store = SqliteSettingsStore::open(path);
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_NE(capture.lines[0].find("damaged"), std::string::npos) << capture.lines[0];
    EXPECT_NE(capture.lines[0].find("recovered 3 values"), std::string::npos) << capture.lines[0];
    EXPECT_EQ(readFile(path + ".corrupt"), damaged);
    EXPECT_EQ(store->getInt("578432", 1), 2); // the lookup that missed through the index
    EXPECT_EQ(store->getInt("26541", 0), 16357);
    EXPECT_EQ(store->getString("22321", ""), "1|1|0|");
    store->setInt("578432", 2);
    store.reset();
    // A lookup that misses an existing row could lead to a second row for the same key. One row
    // shows that the rebuilt file finds its own keys.
    EXPECT_EQ(countRows(path, "SELECT count(*) FROM settings WHERE key = '578432'"), 1);
    // The recovered file must pass the check at the next open without a further log line.
    LogCapture again;
    EXPECT_EQ(SqliteSettingsStore::open(path)->getInt("26541", 0), 16357);
    EXPECT_TRUE(again.lines.empty());
}

TEST(SettingsStoreLimits, AnOverLargeValueIsSetAsideAndReadsAsTheDefault) {
    TempDir dir;
    std::string path = dir.file("settings.sqlite");
    // One byte above the limit is the smallest size that must be refused.
    std::string huge(SettingsStore::kMaxValueBytes + 1, '1');
    {
        auto store = SqliteSettingsStore::open(path);
        store->setString("22321", "1|0|");
    }
    // The value goes in through raw SQLite because setString refuses this size, as the end of the
    // test shows.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "UPDATE settings SET value = ?1 WHERE key = '22321'", -1, &stmt, nullptr);
    // SQLITE_STATIC makes SQLite use the string's own memory, so huge must stay unchanged until
    // the statement has run.
    sqlite3_bind_text(stmt, 1, huge.data(), static_cast<int>(huge.size()), SQLITE_STATIC);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_DONE);
    sqlite3_finalize(stmt);
    sqlite3_close(db);

    auto store = SqliteSettingsStore::open(path);
    {
        // The capture starts after the open, so its first line comes from the read that meets the
        // value.
        LogCapture capture;
        EXPECT_EQ(store->getString("22321", "default"), "default");
        ASSERT_EQ(capture.lines.size(), 1u);
        EXPECT_NE(capture.lines[0].find("22321"), std::string::npos);
        EXPECT_FALSE(store->has("22321"));
        store->setString("huge", huge); // refused, with its own line
        EXPECT_FALSE(store->has("huge"));
        // One line for the value set aside and one for the refused set; the has calls add none.
        EXPECT_EQ(capture.lines.size(), 2u);
    }
    store.reset();
    // The value is moved and not cut: the set_aside table holds it at full length.
    EXPECT_EQ(countRows(path, "SELECT length(value) FROM set_aside WHERE key = '22321'"), int(huge.size()));
}

namespace {
// Another connection holding the write lock: every write of the store fails while it lives.
struct WriteLock {
    sqlite3* db = nullptr;
    explicit WriteLock(const std::string& path) {
        sqlite3_open(path.c_str(), &db);
        // BEGIN IMMEDIATE takes the write lock at once, without any write. In WAL mode readers are
        // not held up, so countRows can still look at the file while this object lives.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    }
    ~WriteLock() {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
};
} // namespace

TEST(SqliteSettingsStore, WritesTheFileRefusesAreKeptRetriedAndReportedOnce) {
    TempDir dir;
    std::string path = dir.file("settings.sqlite");
    auto store = SqliteSettingsStore::open(path);
    store->setInt("26541", 1);
    int told = 0;
    store->setSaveFailureHandler([&] { ++told; });
    {
        LogCapture quiet;
        // Declared last, the lock is released first at the end of the block. All the writes in
        // between meet a locked file.
        WriteLock lock(path);
        store->setInt("26541", 2);
        {
            // The batch ends inside its own block, while the lock is still held, so it is the
            // commit of the whole group that fails.
            SettingsStore::Batch credit(store.get());
            store->setInt("22899", 5);
            store->setInt("26541", 3);
        }
        store->remove("T0");
        EXPECT_EQ(store->getInt("26541", 0), 3); // the run goes on with what it earned
        EXPECT_EQ(store->getInt("22899", 0), 5);
        // The entries are 26541 and 22899; removing T0, which was never set, adds nothing to the
        // list.
        EXPECT_EQ(store->entries().size(), 2u);
        // The file still has the 1 from before the lock, while the store already answers 3.
        EXPECT_EQ(countRows(path, "SELECT value FROM settings WHERE key = '26541'"), 1); // nothing in part
        EXPECT_EQ(countRows(path, "SELECT count(*) FROM settings"), 1);
    }
    // One call, although both the single set and the batch met the lock.
    EXPECT_EQ(told, 1);
    // The lock is gone by now, but nothing has been written since, so the failure still stands.
    EXPECT_TRUE(store->saveFailed());
    store->setBool("SOUNDON", true); // the next write takes the kept ones with it
    store.reset();
    // Reading through a new store proves that the kept values reached the file and were not just
    // held in memory.
    auto reopened = SqliteSettingsStore::open(path);
    EXPECT_EQ(reopened->getInt("26541", 0), 3);
    EXPECT_EQ(reopened->getInt("22899", 0), 5);
    EXPECT_TRUE(reopened->getBool("SOUNDON", false));
    EXPECT_FALSE(reopened->saveFailed());
}

TEST(SqliteSettingsStore, AReadOnlyFolderShowsTheStoredProfile) {
    TempDir dir;
    std::string folder = dir.file("data"), path = folder + "/settings.sqlite";
    // The temporary store closes at the end of this statement, so the bytes read next include the
    // value.
    SqliteSettingsStore::openInDirectory(folder)->setInt("26541", 16357);
    const std::string bytes = readFile(path);
    // The child may run as another user and has to pass through this folder to reach the data in
    // it.
    fs::permissions(dir.path(), fs::perms(0755));
    fs::permissions(path, fs::perms(0444));
    // Without write permission on the folder, SQLite cannot create its -wal and -shm files beside
    // the database either.
    fs::permissions(folder, fs::perms(0555));
    // Root writes anywhere: the store is opened by a child that gave up root.
    pid_t child = fork();
    if (child == 0) {
        // The group goes first, because a process that has given up root may no longer change it.
        // 99 lies outside the results 0 to 15 that the checks can form.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(99);
        LogCapture quiet;
        auto store = SqliteSettingsStore::openInDirectory(folder);
        // The child's results reach the parent only as an exit status, so each check has its own
        // bit: 6 means that checks 2 and 4 both failed.
        int told = 0, bad = 0;
        store->setSaveFailureHandler([&] { ++told; });
        if (store->getInt("26541", 0) != 16357) bad |= 1;
        store->setInt("26541", 16360);
        store->setInt("22899", 1372);
        if (store->getInt("26541", 0) != 16360 || store->getInt("22899", 0) != 1372) bad |= 2;
        if (told != 1 || !store->saveFailed()) bad |= 4;
        if (readFile(path) != bytes || fs::exists(path + ".corrupt")) bad |= 8;
        // _exit skips the destructors, so the child does not tear down the folder object it shares
        // with the parent through the fork.
        _exit(bad);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Put back before the assertions, which may leave the test early; a folder without write
    // permission could not be emptied.
    fs::permissions(folder, fs::perms(0755));
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 99) GTEST_SKIP() << "cannot give up root here";
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "1 stored value lost, 2 change not kept, 4 not told once, 8 file touched";
}

TEST(SqliteSettingsStore, UncreatableFileFallsBackToMemoryWithOneLogLine) {
    TempDir dir;
    // A path that runs through a plain file cannot be created by any user, root included, so this
    // needs no change of permissions.
    dir.write("blocker", "a file where a folder should be");
    LogCapture capture;
    auto store = SqliteSettingsStore::open(dir.file("blocker/settings.sqlite"));
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(capture.lines.size(), 1u);
    store->setInt("x", 3);
    EXPECT_EQ(store->getInt("x", 0), 3);
}

TEST(SettingsStoreInstance, OpensTheSqliteStoreInTheWritablePath) {
    TempDir dir;
    eng::FileUtils::getInstance()->setWritablePath(dir.file("data"));
    // Drops any instance left by an earlier test, so that the next getInstance opens one in the
    // new writable path.
    SettingsStore::setInstance(nullptr);
    SettingsStore::getInstance()->setInt("578432", 2);
    SettingsStore::setInstance(nullptr); // closes the file
    EXPECT_TRUE(fs::exists(dir.file("data/settings.sqlite")));
    // This call opens the store again, so the 2 comes from the file; the default 1 would show a
    // lost write.
    EXPECT_EQ(SettingsStore::getInstance()->getInt("578432", 1), 2);

    SettingsStore::setInstance(std::make_unique<eng::MemorySettingsStore>());
    // The file still holds 2 for this key. Getting the default shows that reads go to the store
    // just installed.
    EXPECT_EQ(SettingsStore::getInstance()->getInt("578432", 1), 1);
    // The instance and the writable path are shared by the whole process, so both are put back for
    // later tests.
    SettingsStore::setInstance(nullptr);
    eng::FileUtils::getInstance()->reset();
}

namespace {
// Counts the writes that get as far as put; a set that is dropped as unchanged does not reach it.
struct CountingStore : eng::MemorySettingsStore {
    int puts = 0;
    void put(std::string_view key, Type type, const std::string& value) override {
        ++puts;
        MemorySettingsStore::put(key, type, value);
    }
};
} // namespace

TEST(SettingsStoreWrites, AnUnchangedValueIsNotWrittenAgain) {
    CountingStore store;
    store.setInt("17892", 1372);
    store.setInt("17892", 1372);
    EXPECT_EQ(store.puts, 1);
    store.setString("17892", "1372"); // same text, other type: written
    EXPECT_EQ(store.puts, 2);
    store.setBool("b", false);
    store.setBool("b", true);
    store.setFloat("f", 0.5f);
    store.setFloat("f", 0.5f);
    // Two puts so far, two for b and one for f. The first set of b counts although it is false: an
    // absent key is not the same as a stored false.
    EXPECT_EQ(store.puts, 5);
}

namespace {
// The rows of a damaged file that SQLite can still read by walking the table.
std::map<std::string, std::string> readableRows(const std::string& path) {
    std::map<std::string, std::string> rows;
    sqlite3* db = nullptr;
    // immutable=1 makes SQLite read the file without locks and without looking for a -wal file, so
    // the check leaves the set-aside copy as it was.
    if (sqlite3_open_v2(("file:" + path + "?immutable=1").c_str(), &db,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        // NOT INDEXED forces a walk through the table, so a damaged index cannot hide a row. The
        // loop below ends at the first error, and rows after that point are not reported.
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM settings NOT INDEXED", -1, &stmt, nullptr) ==
            SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                const unsigned char *key = sqlite3_column_text(stmt, 0),
                                    *value = sqlite3_column_text(stmt, 1);
                if (key && value)
                    rows[reinterpret_cast<const char*>(key)] = reinterpret_cast<const char*>(value);
            }
        }
        sqlite3_finalize(stmt);
    }
    // A handle has to be closed even when the open failed.
    sqlite3_close(db);
    return rows;
}
} // namespace

// One byte of a stored profile changed, at places all over the file: the store either
// opens it as it is, with every value outside the damaged row unchanged, or finds the
// damage, says so, sets the file aside and keeps every row still readable; either way it
// takes writes again (a header byte that marks the file read-only is damage too). A value
// never changes without a word unless the byte was its own row's, which the file format
// cannot tell.
TEST(SqliteSettingsStore, EachDamagedByteIsFoundOrLeavesTheOtherValuesAsTheyWere) {
    TempDir dir;
    std::string path = dir.file("settings.sqlite");
    std::map<std::string, std::string> stored;
    {
        auto store = SqliteSettingsStore::open(path);
        for (int i = 0; i < 24; ++i) {
            std::string key = "k" + std::to_string(10 + i);
            // i = 0 gives k10 "value1000" and i = 6 gives k16 "value1222x". The four-digit numbers
            // all differ, so no value is contained in another and the search for it below finds
            // its own row.
            stored[key] = "value" + std::to_string(1000 + 37 * i) + std::string(size_t(i % 5), 'x');
            store->setString(key, stored[key]);
        }
    }
    const std::string clean = readFile(path);
    // Rows still waiting in a -wal file would be missing from the bytes just read.
    ASSERT_FALSE(fs::exists(path + "-wal") && fs::file_size(path + "-wal") > 0);
    // Each row's bytes on disk: its record header, key, type and value.
    std::map<std::string, std::pair<size_t, size_t>> span;
    for (const auto& [key, value] : stored) {
        size_t at = clean.find(value);
        ASSERT_NE(at, std::string::npos) << key;
        // The range is half open. With three-byte keys it starts 15 bytes before the value:
        // "value1000" found at 4000 gives 3985 up to, but not including, 4009.
        span[key] = {at - key.size() - 12, at + value.size()};
    }
    const size_t page = 4096;
    int setAside = 0, unchanged = 0, inRow = 0;
    // Offset 4100 is tried, being 4 bytes into its page; 4200 is 104 bytes in and no multiple of
    // 11, so it is passed over; 4202 is 11 times 382 and is tried.
    for (size_t at = 0; at < clean.size(); ++at) {
        // Every byte of the file header and of each page's header and cell pointers, and
        // every eleventh byte of the rest.
        if (at >= 100 && at % page >= 64 && at % 11 != 0) continue;
        std::string bytes = clean;
        // XOR with a value other than zero changes the byte whatever it was, so no round runs on
        // an undamaged file.
        bytes[at] = char(bytes[at] ^ 0x5a);
        // A -wal file from the last round could be applied to the new bytes, and an old .corrupt
        // file would make this round look as if it had been set aside.
        for (const char* suffix : {"", "-wal", "-shm", ".corrupt"}) fs::remove(path + suffix);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        LogCapture capture;
        std::map<std::string, std::string> now;
        {
            auto store = SqliteSettingsStore::open(path);
            // The entries are copied before the probe is written, so the probe is not among them.
            for (const auto& e : store->entries()) now[e.key] = e.value;
            store->setString("probe", "written");
            EXPECT_FALSE(store->saveFailed()) << "byte " << at << ": the store takes no more writes\n"
                                              << ::testing::PrintToString(capture.lines);
        }
        const bool aside = fs::exists(path + ".corrupt");
        if (aside) {
            ++setAside;
            EXPECT_EQ(capture.lines.size(), 1u) << "byte " << at;
            for (const auto& [key, value] : readableRows(path + ".corrupt")) {
                // A row that can be read but no longer has its stored key and value is the damaged
                // one, and nothing is asked of it.
                if (stored.count(key) && stored[key] == value) {
                    EXPECT_EQ(now[key], value) << "byte " << at << ": readable row " << key << " lost";
                }
            }
            continue;
        }
        bool touchedRow = false;
        for (const auto& [key, value] : stored) {
            const bool own = at >= span[key].first && at < span[key].second;
            touchedRow |= own;
            if (!own) {
                // now[key] gives an empty string for a missing row. No stored value is empty, so a
                // lost row fails here just as a changed one does.
                EXPECT_EQ(now[key], value) << "byte " << at << ": " << key << " changed without a word";
            }
        }
        ++(touchedRow ? inRow : unchanged);
    }
    // The three totals are only printed; how the bytes divide among them is not checked.
    std::printf("damaged bytes: %d set aside with their readable rows, %d inside one row, %d harmless\n",
                setAside, inRow, unchanged);
}
