// The settings store's reading of what it finds stored. The first byte picks the form:
// odd, the rest is the bytes of a settings file opened from disk (recovery included);
// even, the rest is records "type key NUL value NUL" read as stored values. Every read
// must give the stored text back or a usable number, and a read value written back
// must read the same.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "engine/platform/MemorySettingsStore.h"
#include "engine/platform/SqliteSettingsStore.h"

namespace {
using eng::SettingsStore;

void readBack(SettingsStore& store) {
    for (const auto& e : store.entries()) {
        const std::string& key = e.key;
        int i = store.getInt(key, 7);
        bool b = store.getBool(key, false);
        float f = store.getFloat(key, 0.5f);
        std::string s = store.getString(key, "");
        if (!std::isfinite(f)) std::abort();
        if (e.value.size() <= SettingsStore::kMaxValueBytes && store.has(key) && s != e.value) std::abort();
        store.setInt(key, i);
        if (store.getInt(key, i ^ 1) != i) std::abort();
        store.setBool(key, b);
        if (store.getBool(key, !b) != b) std::abort();
        store.setFloat(key, f);
        if (store.getFloat(key, 0.25f) != f) std::abort();
    }
}

std::string nextField(const uint8_t*& p, const uint8_t* end) {
    const uint8_t* start = p;
    while (p < end && *p) ++p;
    std::string out(reinterpret_cast<const char*>(start), size_t(p - start));
    if (p < end) ++p;
    return out;
}
} // namespace

VORELUND_FUZZ_ENTRY {
    fuzz::setUp();
    if (size == 0) return 0;
    const uint8_t* p = data + 1;
    const uint8_t* end = data + size;
    if (data[0] & 1) {
        namespace fs = std::filesystem;
        std::error_code ec;
        for (const auto& f : fs::directory_iterator(fuzz::root(), ec))
            if (f.path().filename().string().rfind("settings.sqlite", 0) == 0) fs::remove(f.path(), ec);
        fuzz::writeFile("settings.sqlite", p, size_t(end - p));
        auto store = eng::SqliteSettingsStore::open(fuzz::root() + "settings.sqlite");
        readBack(*store);
        return 0;
    }
    eng::MemorySettingsStore store;
    while (p < end) {
        auto type = static_cast<SettingsStore::Type>(*p++ % 4);
        std::string key = nextField(p, end);
        std::string value = nextField(p, end);
        store.restoreEntry({key, type, value});
    }
    readBack(store);
    return 0;
}
