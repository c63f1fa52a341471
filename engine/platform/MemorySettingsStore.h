#pragma once
// Settings kept in memory only (tests and runs without a data folder).
#include <map>

#include "engine/platform/SettingsStore.h"

namespace eng {

class MemorySettingsStore : public SettingsStore {
public:
    std::vector<Entry> entries() override;
    void remove(std::string_view key) override;
    void clear() override;
    /// Puts a value as it was stored (rows recovered from a damaged file).
    void restoreEntry(const Entry& e) { put(e.key, e.type, e.value); }

protected:
    std::optional<Entry> find(std::string_view key) override;
    void put(std::string_view key, Type type, const std::string& value) override;

private:
    std::map<std::string, Entry, std::less<>> values_;
};

} // namespace eng
