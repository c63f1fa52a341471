#pragma once
// A settings slot in the browser's local storage: one item holds the whole snapshot.
// localStorage.setItem replaces an item whole and is visible to every later read of
// the origin at once, also after a reload or in a new tab, so a write that returned is
// kept when the page closes right after it.
#include <string>

#include "engine/platform/SnapshotSettingsStore.h"

namespace eng {

class LocalStorageSlot : public SettingsSlot {
public:
    /// `item`: the storage key (set-aside copies get ".corrupt", ".corrupt.1", ...).
    explicit LocalStorageSlot(std::string item) : item_(std::move(item)) {}

    std::optional<std::string> read() override;
    bool write(const std::string& text) override;
    std::string setAside(const std::string& text) override;

private:
    std::string item_;
};

} // namespace eng
