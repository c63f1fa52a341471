#pragma once
// Settings kept in memory and written whole, as one JSON text, to a slot that stores a
// single value atomically (the browser's local storage). Each set outside a batch, and
// each outermost batch at its end, replaces the stored text in one write, so the slot
// always holds a whole state: a batch is kept whole or not at all.
//
// Stored text: {"format":"vorelund-settings","version":1,"entries":[[key,type,value],...]}
// with type "int", "bool", "float" or "string". Text that is not such a document (corrupt,
// or another program's) is set aside whole, with one log line, and the store starts empty;
// single entries that do not fit are set aside together and the rest is kept.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/MemorySettingsStore.h"

namespace eng {

/// Where a snapshot lives. Each write replaces the whole value or leaves the old one.
class SettingsSlot {
public:
    virtual ~SettingsSlot() = default;
    /// The stored text; nullopt when nothing is stored.
    virtual std::optional<std::string> read() = 0;
    /// Replaces the stored text; false when it could not be stored (the old text stays).
    virtual bool write(const std::string& text) = 0;
    /// Keeps `text` under a name of its own, beside the slot; returns that name.
    virtual std::string setAside(const std::string& text) = 0;
};

class SnapshotSettingsStore : public MemorySettingsStore {
public:
    static constexpr const char* kFormat = "vorelund-settings";
    static constexpr int kVersion = 1;

    /// Loads what `slot` holds (setting aside what cannot be read).
    explicit SnapshotSettingsStore(std::unique_ptr<SettingsSlot> slot);

    void remove(std::string_view key) override;
    void clear() override;

    /// The document for `entries`.
    static std::string serialize(const std::vector<Entry>& entries);
    /// False (and `error`) when `text` is not a settings document; otherwise the entries
    /// that fit go to `out` and those that do not to `rejected` (as a document of their own).
    static bool parse(const std::string& text, std::vector<Entry>& out, std::string& rejected,
                      std::string& error);

    /// True while the latest write did not reach the slot (it is retried on the next one).
    bool writePending() const { return pending_; }

protected:
    void put(std::string_view key, Type type, const std::string& value) override;
    void beginBatch() override { ++batchDepth_; }
    void endBatch() override;

private:
    void load();
    void changed();
    void commit();

    std::unique_ptr<SettingsSlot> slot_;
    int batchDepth_ = 0;
    bool dirty_ = false;
    bool pending_ = false;
};

} // namespace eng
