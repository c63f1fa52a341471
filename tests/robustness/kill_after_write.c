// Preloaded into the game by the profile crash trials: counts the settings writes that
// reach SQLite (statements that change the database and complete) and, when
// VORELUND_KILL_AFTER_WRITE=N is set, kills the process with SIGKILL right after the N-th.
// VORELUND_WRITE_LOG=FILE appends one line per write (its number), for the trials' plan.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int (*real_step)(sqlite3_stmt*);
static long kill_after = -1;
static long writes;
static int log_fd = -1;

static void load(void) {
    real_step = (int (*)(sqlite3_stmt*))dlsym(RTLD_NEXT, "sqlite3_step");
    const char* n = getenv("VORELUND_KILL_AFTER_WRITE");
    kill_after = n ? atol(n) : -1;
    const char* path = getenv("VORELUND_WRITE_LOG");
    if (path) log_fd = open(path, O_WRONLY | O_CREAT | O_APPEND, 0644);
}

int sqlite3_step(sqlite3_stmt* stmt) {
    if (!real_step) load();
    int rc = real_step(stmt);
    if (rc == SQLITE_DONE && !sqlite3_stmt_readonly(stmt)) {
        ++writes;
        if (log_fd >= 0) {
            char line[32];
            int len = snprintf(line, sizeof line, "%ld\n", writes);
            if (write(log_fd, line, (size_t)len) != len) _exit(90);
        }
        if (kill_after >= 0 && writes >= kill_after) kill(getpid(), SIGKILL);
    }
    return rc;
}
