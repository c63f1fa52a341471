/*
 * Holds each entry in a map under its key, so reads return copies in key order and a set either
 * adds an entry or overwrites the one there.
 */
#include "engine/platform/MemorySettingsStore.h"

namespace eng {

std::vector<SettingsStore::Entry> MemorySettingsStore::entries() {
    std::vector<Entry> out;
    out.reserve(values_.size());
    for (const auto& [key, entry] : values_) out.push_back(entry);
    return out;
}

void MemorySettingsStore::remove(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void MemorySettingsStore::clear() { values_.clear(); }

std::optional<SettingsStore::Entry> MemorySettingsStore::find(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void MemorySettingsStore::put(std::string_view key, Type type, const std::string& value) {
    auto it = values_.find(key);
    // A new entry starts with an empty value; the two assignments below fill it and also update an
    // existing one.
    if (it == values_.end()) it = values_.emplace(std::string(key), Entry{std::string(key), type, {}}).first;
    it->second.type = type;
    it->second.value = value;
}

} // namespace eng
