// A batch of sets is all-or-nothing across kill -9: a child process writes inside
// batches and kills itself at a chosen point; the parent reopens the store.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "TempDir.h"
#include "engine/base/Log.h"
#include "engine/platform/SqliteSettingsStore.h"

using eng::SettingsStore;
using eng::SqliteSettingsStore;

namespace {
// Runs `body` on a store at `path` in a child that then dies by SIGKILL.
void inKilledChild(const std::string& path, const std::function<void(SettingsStore&)>& body) {
    // The child opens its own store after the fork, because an SQLite connection must not be
    // carried across one. The caller has closed its store by then.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        eng::setLogQuiet(true);
        auto store = SqliteSettingsStore::open(path);
        body(*store);
        // SIGKILL cannot be caught, so no destructor runs here: the store is not closed and a
        // batch still open never ends. Bodies that return, such as the second case, are killed by
        // this line.
        kill(getpid(), SIGKILL);
        _exit(3);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child that ended by itself, for instance through _exit(3), fails here, so a pass means the
    // kill took place.
    ASSERT_TRUE(WIFSIGNALED(status));
}
} // namespace

TEST(SettingsBatch, KeepsAllOrNoneOfItsSetsAcrossKill9) {
    struct Case {
        const char* what;
        std::function<void(SettingsStore&)> body;
        int gems, level; // what the reopened store holds (-1: absent)
    };
    const Case cases[] = {
        {"killed inside the batch",
         [](SettingsStore& s) {
             SettingsStore::Batch b(&s);
             s.setInt("gems", 70);
             s.setInt("level", 1);
             kill(getpid(), SIGKILL);
         },
         100, 0},
        {"killed after the batch",
         [](SettingsStore& s) {
             {
                 SettingsStore::Batch b(&s);
                 s.setInt("gems", 70);
                 s.setInt("level", 1);
             }
         },
         70, 1},
        {"killed after an inner batch ended, inside the outer",
         [](SettingsStore& s) {
             SettingsStore::Batch outer(&s);
             {
                 // The end of the inner batch must not commit while the outer one is open: gems
                 // stays at 100 although its own batch has ended.
                 SettingsStore::Batch inner(&s);
                 s.setInt("gems", 70);
             }
             s.setInt("level", 1);
             kill(getpid(), SIGKILL);
         },
         100, 0},
        {"a set outside any batch is its own write",
         [](SettingsStore& s) {
             s.setInt("gems", 70);
             SettingsStore::Batch b(&s);
             s.setInt("level", 1);
             kill(getpid(), SIGKILL);
         },
         70, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.file("settings.sqlite");
        {
            // 100 and 0 are stored and the store closed before the fork. Reading them back means
            // nothing from the batch arrived, while -1 means a key was lost.
            auto store = SqliteSettingsStore::open(path);
            store->setInt("gems", 100);
            store->setInt("level", 0);
        }
        inKilledChild(path, c.body);
        auto store = SqliteSettingsStore::open(path);
        EXPECT_EQ(store->getInt("gems", -1), c.gems);
        EXPECT_EQ(store->getInt("level", -1), c.level);
    }
}

TEST(SettingsBatch, ReadsInsideABatchSeeItsSets) {
    TempDir dir;
    auto store = SqliteSettingsStore::open(dir.file("settings.sqlite"));
    // Declared after the store, the batch is destroyed first, while the store it points to still
    // lives.
    SettingsStore::Batch b(store.get());
    store->setString("name", "pear");
    EXPECT_EQ(store->getString("name", ""), "pear");
}
