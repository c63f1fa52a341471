// Kills a writing child process at random instants and checks that every write the
// child saw acknowledged is in the store afterwards.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>

#include "TempDir.h"
#include "engine/base/Log.h"
#include "engine/platform/SqliteSettingsStore.h"

using eng::SqliteSettingsStore;

namespace {
[[noreturn]] void writeForever(const std::string& path, SqliteSettingsStore::Durability d, int ackFd) {
    eng::setLogQuiet(true);
    auto store = SqliteSettingsStore::open(path, d);
    // Each child goes on from the stored counter, so the numbers rise through all the rounds.
    int v = store->getInt("counter", 0);
    for (;;) {
        ++v;
        store->setInt("counter", v);
        store->setString("shadow", std::to_string(v));
        // The number goes out only after both sets have returned. An int is far below PIPE_BUF, so
        // the pipe takes it whole and the reader never gets half a number.
        if (write(ackFd, &v, sizeof v) != sizeof v) _exit(3);
    }
}

// Reads acknowledgements until EOF; returns the last one (or `last` when none).
int drainAcks(int fd, int last) {
    // Numbers already in the pipe outlive the killed child. read returns 0 only once no write end
    // is open, which is why the parent closes its own before draining.
    int v = 0;
    while (read(fd, &v, sizeof v) == sizeof v) last = v;
    return last;
}
} // namespace

class SettingsDurability : public ::testing::TestWithParam<SqliteSettingsStore::Durability> {};

TEST_P(SettingsDurability, AcknowledgedWritesSurviveKill9) {
    TempDir dir;
    std::string path = dir.file("settings.sqlite");
    std::random_device rd;
    unsigned seed = rd();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayUs(0, 30000);

    int lastAck = 0;
    for (int round = 0; round < 6; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            writeForever(path, GetParam(), fds[1]);
        }
        close(fds[1]);
        int first = 0;
        // Waiting for the first number makes sure the child has opened the store and is in its
        // write loop, so the random delay of up to 30 ms falls among the writes.
        ASSERT_EQ(read(fds[0], &first, sizeof first), static_cast<ssize_t>(sizeof first));
        usleep(static_cast<useconds_t>(delayUs(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        int acked = drainAcks(fds[0], first);
        close(fds[0]);
        EXPECT_GT(acked, lastAck);

        auto store = SqliteSettingsStore::open(path);
        int counter = store->getInt("counter", -1);
        SCOPED_TRACE("round " + std::to_string(round) + ", acked " + std::to_string(acked));
        EXPECT_GE(counter, acked);     // nothing acknowledged is lost
        // With 41 acknowledged, the child may have stored 42 and died before sending it, so 41 and
        // 42 are both right.
        EXPECT_LE(counter, acked + 1); // at most the write in flight got through
        int shadow = std::stoi(store->getString("shadow", "-1"));
        // shadow is set after counter: a kill between the two leaves counter 42 with shadow 41.
        EXPECT_TRUE(shadow == counter || shadow == counter - 1) << shadow;
        lastAck = acked;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, SettingsDurability,
                         ::testing::Values(SqliteSettingsStore::Durability::Full,
                                           SqliteSettingsStore::Durability::Process),
                         [](const auto& info) {
                             return info.param == SqliteSettingsStore::Durability::Full ? "Full" : "Process";
                         });
