// Preloaded into the game by the missing-asset sweep: appends the path of every file the
// process opens (open, openat, fopen and their 64-bit forms) to VORELUND_FILE_TRACE, when
// the path holds VORELUND_FILE_TRACE_MATCH (default "hd_yingyu/cn/"). Attempts are logged
// whether or not the file exists, so a run shows which assets it reached for.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

// Holds -2 until the first call of note, then a descriptor, or -1 when tracing is off because no
// file was named or it could not be opened.
static int trace_fd = -2;
static const char* match = "hd_yingyu/cn/";

// Sets itself up on the first call, then appends the path and a newline if the path contains the
// match text. It runs before the real call in each wrapper, so a failed open still leaves its own
// errno for the caller.
static void note(const char* path) {
    if (trace_fd == -2) {
        // Calling plain open here would enter the wrapper below, which calls note again while
        // trace_fd is still -2, and so recurse without end.
        int (*real_open)(const char*, int, ...) = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, "open");
        const char* file = getenv("VORELUND_FILE_TRACE");
        const char* m = getenv("VORELUND_FILE_TRACE_MATCH");
        // An unset or empty variable keeps the default text.
        if (m && *m) match = m;
        trace_fd = file && real_open ? real_open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
    }
    if (trace_fd < 0 || !path || !strstr(path, match)) return;
    size_t n = strlen(path);
    char line[4096];
    // Paths of 4095 bytes or more are skipped; 4094 bytes plus the newline is the longest line
    // written.
    if (n + 1 >= sizeof line) return;
    memcpy(line, path, n);
    line[n] = '\n';
    if (write(trace_fd, line, n + 1) < 0) return; // one write: lines from threads never mix
}

// Declares mode in the wrapper's own scope and leaves it 0 when the flags hold no create bits. The
// flags argument must be the wrapper's last named parameter, because va_start needs that.
#define MODE_ARG(flags, mode)                                                                                \
    mode_t mode = 0;                                                                                         \
    if ((flags) & (O_CREAT | O_TMPFILE)) {                                                                   \
        va_list ap;                                                                                          \
        va_start(ap, flags);                                                                                 \
        mode = (mode_t)va_arg(ap, int);                                                                      \
        va_end(ap);                                                                                          \
    }

int open(const char* path, int flags, ...) {
    MODE_ARG(flags, mode)
    static int (*real)(const char*, int, ...);
    // RTLD_NEXT finds the next definition after this library, the one the game would have called.
    // The pointer is kept for later calls.
    if (!real) real = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, "open");
    note(path);
    return real(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    MODE_ARG(flags, mode)
    static int (*real)(const char*, int, ...);
    if (!real) real = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, "open64");
    note(path);
    return real(path, flags, mode);
}

int openat(int dir, const char* path, int flags, ...) {
    MODE_ARG(flags, mode)
    static int (*real)(int, const char*, int, ...);
    if (!real) real = (int (*)(int, const char*, int, ...))dlsym(RTLD_NEXT, "openat");
    // The path is logged as passed, not joined to the directory behind dir.
    note(path);
    return real(dir, path, flags, mode);
}

int openat64(int dir, const char* path, int flags, ...) {
    MODE_ARG(flags, mode)
    static int (*real)(int, const char*, int, ...);
    if (!real) real = (int (*)(int, const char*, int, ...))dlsym(RTLD_NEXT, "openat64");
    note(path);
    return real(dir, path, flags, mode);
}

// The C library's fopen does not pass through the exported open, so it needs a wrapper of its own.
FILE* fopen(const char* path, const char* how) {
    static FILE* (*real)(const char*, const char*);
    if (!real) real = (FILE * (*)(const char*, const char*)) dlsym(RTLD_NEXT, "fopen");
    note(path);
    return real(path, how);
}

FILE* fopen64(const char* path, const char* how) {
    static FILE* (*real)(const char*, const char*);
    if (!real) real = (FILE * (*)(const char*, const char*)) dlsym(RTLD_NEXT, "fopen64");
    note(path);
    return real(path, how);
}
