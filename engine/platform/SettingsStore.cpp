/*
 * Turns typed reads and writes into text entries for a backend that supplies find and put. A get
 * goes through lookup, which applies the size limit, then converts the text where needed or falls
 * back to the default. A set formats its value and goes through putIfChanged, which leaves the
 * backend alone when nothing changed. The process-wide store is created on first use, and save
 * failures are passed on to one handler.
 */
#include "engine/platform/SettingsStore.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MemorySettingsStore.h"
#ifndef ENG_NO_SQLITE
#include "engine/platform/SqliteSettingsStore.h"
#endif
#include "engine/scene/Shutdown.h"

namespace eng {
namespace {
// Never destroyed: emptied by shutdownEngine, after the scenes' exit code has written.
std::unique_ptr<SettingsStore>& instance() {
    static auto* store = (shutdownEngineAtExit(), new std::unique_ptr<SettingsStore>());
    return *store;
}

// Whole-text numeric parse; a partial number is not a number.
std::optional<double> parseNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(text.c_str(), &end);
    // strtod turns an overflow into infinity, which passes here: for "1e999" getInt clamps to the
    // largest int and getFloat returns its default. NaN stops here because it would slip through
    // clampToInt's comparisons.
    if (end == text.c_str() || *end != '\0' || std::isnan(v)) return std::nullopt;
    return v;
}

std::optional<long long> parseInteger(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(text.c_str(), &end, 10);
    // Digits beyond the range of long long fail here, so getInt goes on to parseNumber and clamps
    // instead of returning the default.
    if (end == text.c_str() || *end != '\0' || errno == ERANGE) return std::nullopt;
    return v;
}

int clampToInt(double v) {
    // The bounds are tested before the cast because converting a double outside int's range is
    // undefined.
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}
} // namespace

int SettingsStore::getInt(std::string_view key, int defaultValue) {
    auto e = lookup(key);
    if (!e) return defaultValue;
    if (e->type == Type::Bool) return e->value == "true" ? 1 : 0;
    // Whole integers are tried first, then other numbers: "42" gives 42, while "2.9" fails
    // parseInteger at the point and is cut to 2.
    if (auto i = parseInteger(e->value)) return clampToInt(static_cast<double>(*i));
    if (auto d = parseNumber(e->value)) return clampToInt(*d);
    return defaultValue;
}

bool SettingsStore::getBool(std::string_view key, bool defaultValue) {
    auto e = lookup(key);
    if (!e) return defaultValue;
    // The type tag plays no part here, so a string "true" reads as true. Other text must be a
    // number: "0.0" is false, "2" is true and "yes" yields the default.
    if (e->value == "true") return true;
    if (e->value == "false") return false;
    if (auto d = parseNumber(e->value)) return *d != 0.0;
    return defaultValue;
}

float SettingsStore::getFloat(std::string_view key, float defaultValue) {
    auto e = lookup(key);
    if (!e) return defaultValue;
    if (e->type == Type::Bool) return e->value == "true" ? 1.f : 0.f;
    // Text beyond the float range is not a float this store wrote.
    if (auto d = parseNumber(e->value); d && std::fabs(*d) <= std::numeric_limits<float>::max())
        return static_cast<float>(*d);
    return defaultValue;
}

std::string SettingsStore::getString(std::string_view key, std::string_view defaultValue) {
    auto e = lookup(key);
    return e ? e->value : std::string(defaultValue);
}

std::optional<SettingsStore::Entry> SettingsStore::lookup(std::string_view key) {
    auto e = find(key);
    if (!e || e->value.size() <= kMaxValueBytes) return e;
    log("SettingsStore: the value of %s is %zu bytes (limit %zu); set aside, the default is used",
        e->key.c_str(), e->value.size(), kMaxValueBytes);
    setAside(*e);
    return std::nullopt;
}

void SettingsStore::putIfChanged(std::string_view key, Type type, const std::string& value) {
    if (value.size() > kMaxValueBytes) {
        log("SettingsStore: refused a %zu-byte value for %.*s (limit %zu)", value.size(),
            static_cast<int>(key.size()), key.data(), kMaxValueBytes);
        return;
    }
    // Screens refresh some values every second; an unchanged value costs a read, not a
    // durable commit.
    auto old = find(key);
    // The type counts too: setting the string "1" over the int 1 is written. Because find skips
    // the size limit, an over-large old value is simply overwritten, not set aside.
    if (old && old->type == type && old->value == value) return;
    put(key, type, value);
}

void SettingsStore::setInt(std::string_view key, int value) {
    putIfChanged(key, Type::Int, std::to_string(value));
}

void SettingsStore::setBool(std::string_view key, bool value) {
    putIfChanged(key, Type::Bool, value ? "true" : "false");
}

void SettingsStore::setFloat(std::string_view key, float value) {
    // 9 significant digits round-trip every float exactly.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(value));
    putIfChanged(key, Type::Float, buf);
}

void SettingsStore::setString(std::string_view key, std::string_view value) {
    putIfChanged(key, Type::String, std::string(value));
}

void SettingsStore::setSaveFailureHandler(std::function<void()> handler) {
    onSaveFailure_ = std::move(handler);
    // A new handler starts untold, so an earlier failure reaches it at once even if the previous
    // handler heard of it.
    told_ = false;
    if (saveFailed_) reportSaveFailure();
}

void SettingsStore::reportSaveFailure() {
    saveFailed_ = true;
    if (told_ || !onSaveFailure_) return;
    // Set before the call, so a handler that saves something and fails again does not re-enter
    // itself.
    told_ = true;
    onSaveFailure_();
}

bool SettingsStore::has(std::string_view key) { return lookup(key).has_value(); }

const char* SettingsStore::typeName(Type type) {
    switch (type) {
    case Type::Int: return "int";
    case Type::Bool: return "bool";
    case Type::Float: return "float";
    case Type::String: return "string";
    }
    return "string";
}

SettingsStore* SettingsStore::getInstance() {
    auto& store = instance();
    if (!store) {
#ifndef ENG_NO_SQLITE
        const std::string& dir = FileUtils::getInstance()->getWritablePath();
        if (!dir.empty()) store = SqliteSettingsStore::openInDirectory(dir);
#endif
        if (!store) store = std::make_unique<MemorySettingsStore>();
    }
    return store.get();
}

// The old store is destroyed here, so pointers from earlier getInstance calls, including one held
// by a live Batch, must not be used afterwards.
void SettingsStore::setInstance(std::unique_ptr<SettingsStore> store) { instance() = std::move(store); }

} // namespace eng
