// Settings store set and get on the SQLite store in a temporary folder. Besides the
// mean, each set benchmark reports the median single-call time (counter median_us).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/SqliteSettingsStore.h"

namespace fs = std::filesystem;

namespace {
struct BenchStore {
    // The process id in the folder name keeps processes running at the same time out of each
    // other's database. VORELUND_BENCH_DIR moves the folder to another disk, which matters for the
    // fsync figures.
    fs::path dir;
    std::unique_ptr<eng::SettingsStore> store;
    explicit BenchStore(
        eng::SqliteSettingsStore::Durability d = eng::SqliteSettingsStore::Durability::Process) {
        const char* base = std::getenv("VORELUND_BENCH_DIR");
        dir = fs::path(base ? base : fs::temp_directory_path().string()) /
              ("vorelund-bench-" + std::to_string(getpid()));
        fs::create_directories(dir);
        store = eng::SqliteSettingsStore::open((dir / "settings.sqlite").string(), d);
    }
    ~BenchStore() {
        // The store goes first so that the database is closed before its folder is deleted; the
        // error_code overload then keeps a failed delete from throwing out of the destructor.
        store.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

// Passes body a call index counting from 0 and times each call separately. The benchmark's own
// mean also covers the clock reads and the push_back, while the median covers little more than the
// call.
template <class F> void timedLoop(benchmark::State& state, F&& body) {
    std::vector<double> us;
    int i = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        body(i++);
        us.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    // Only the middle element needs its sorted place, so a full sort is avoided. For an even count
    // this is the upper middle: of 4 samples, index 2, the third smallest.
    std::nth_element(us.begin(), us.begin() + us.size() / 2, us.end());
    state.counters["median_us"] = us.empty() ? 0 : us[us.size() / 2];
}

void BM_SettingsSetInt(benchmark::State& state) {
    BenchStore b;
    // The value changes on every call (1357, 1360, 1363), so no set repeats what is already
    // stored.
    timedLoop(state, [&](int i) { b.store->setInt("26541", i * 3 + 1357); });
}

// The same write with an fsync per set (survives a power cut as well).
void BM_SettingsSetIntFsync(benchmark::State& state) {
    BenchStore b(eng::SqliteSettingsStore::Durability::Full);
    timedLoop(state, [&](int i) { b.store->setInt("26541", i * 3 + 1357); });
}

void BM_SettingsSetString(benchmark::State& state) {
    BenchStore b;
    std::string stars = "3|2|1|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|";
    timedLoop(state, [&](int i) {
        // The first digit cycles through 0 to 3, which makes each string differ from the last at
        // the same length.
        stars[0] = char('0' + i % 4);
        b.store->setString("63221", stars);
    });
}

void BM_SettingsGetInt(benchmark::State& state) {
    BenchStore b;
    for (int k = 0; k < 60; ++k) {
        char key[8];
        std::snprintf(key, sizeof key, "K%d", k);
        b.store->setInt(key, k);
    }
    // Odd calls find a stored key and even calls miss and fall back to the default, so the mean
    // blends hits and misses in equal parts.
    timedLoop(state, [&](int i) { benchmark::DoNotOptimize(b.store->getInt(i % 2 ? "K17" : "absent", 0)); });
}
} // namespace

BENCHMARK(BM_SettingsSetInt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SettingsSetIntFsync)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SettingsSetString)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SettingsGetInt)->Unit(benchmark::kMicrosecond);
