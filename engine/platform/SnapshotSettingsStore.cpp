/*
 * Mirrors an in-memory store into a slot as one JSON document. Construction loads the slot's text
 * into the map; after that, reads come from memory and each change goes through changed, which
 * commits at once or leaves the commit to the end of the outermost batch. A failed commit leaves
 * dirty_ set, so a later change or batch end sends the whole state again.
 */
#include "engine/platform/SnapshotSettingsStore.h"

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"

namespace eng {
namespace {

using json = nlohmann::json;

std::optional<SettingsStore::Type> typeFromName(const std::string& name) {
    // Matching against typeName keeps reading and writing in step; renaming a type there makes
    // stored entries with the old name rejected.
    for (auto t : {SettingsStore::Type::Int, SettingsStore::Type::Bool, SettingsStore::Type::Float,
                   SettingsStore::Type::String})
        if (name == SettingsStore::typeName(t)) return t;
    return std::nullopt;
}

json document(json entries) {
    return json{{"format", SnapshotSettingsStore::kFormat},
                {"version", SnapshotSettingsStore::kVersion},
                {"entries", std::move(entries)}};
}

// Invalid UTF-8 in a key or value becomes the replacement character; dump's strict default would
// throw in the middle of a commit.
std::string text(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

} // namespace

SnapshotSettingsStore::SnapshotSettingsStore(std::unique_ptr<SettingsSlot> slot) : slot_(std::move(slot)) {
    load();
}

std::string SnapshotSettingsStore::serialize(const std::vector<Entry>& entries) {
    // Starts as an array because a default json is null, and parse would refuse the document of an
    // empty store.
    json list = json::array();
    for (const Entry& e : entries) list.push_back(json::array({e.key, typeName(e.type), e.value}));
    return text(document(std::move(list)));
}

bool SnapshotSettingsStore::parse(const std::string& stored, std::vector<Entry>& out, std::string& rejected,
                                  std::string& error) {
    json root = json::parse(stored, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = "not JSON";
        return false;
    }
    auto format = root.find("format");
    auto version = root.find("version");
    auto entries = root.find("entries");
    // The end checks come before each dereference. The integer test is needed because a version of
    // 1.0 would compare equal to 1.
    if (format == root.end() || *format != kFormat || version == root.end() ||
        !version->is_number_integer() || *version != kVersion || entries == root.end() ||
        !entries->is_array()) {
        error = "not a settings document of this version";
        return false;
    }
    json bad = json::array();
    for (const json& e : *entries) {
        bool fits = e.is_array() && e.size() == 3 && e[0].is_string() && e[1].is_string() &&
                    e[2].is_string() && !e[0].get_ref<const std::string&>().empty();
        std::optional<Type> type = fits ? typeFromName(e[1].get<std::string>()) : std::nullopt;
        if (!type) {
            bad.push_back(e);
            continue;
        }
        out.push_back(Entry{e[0].get<std::string>(), *type, e[2].get<std::string>()});
    }
    if (!bad.empty()) rejected = text(document(std::move(bad)));
    return true;
}

void SnapshotSettingsStore::load() {
    std::optional<std::string> stored = slot_->read();
    if (!stored) return;
    std::vector<Entry> entries;
    std::string rejected, error;
    if (!parse(*stored, entries, rejected, error)) {
        std::string aside = slot_->setAside(*stored);
        log("settings: the stored settings are unreadable (%s); kept as %s, starting afresh", error.c_str(),
            aside.c_str());
        return;
    }
    // The base put is called directly, since this class's own would commit after the first entry
    // and replace the stored text with a partial state.
    for (const Entry& e : entries) MemorySettingsStore::put(e.key, e.type, e.value);
    if (!rejected.empty()) {
        // Set aside before the commit, which overwrites the slot's copy of these entries. The
        // commit also keeps the next start from finding them again.
        std::string aside = slot_->setAside(rejected);
        log("settings: entries that do not fit were kept as %s; the other %zu are loaded", aside.c_str(),
            entries.size());
        commit();
    }
}

void SnapshotSettingsStore::put(std::string_view key, Type type, const std::string& value) {
    MemorySettingsStore::put(key, type, value);
    changed();
}

void SnapshotSettingsStore::remove(std::string_view key) {
    MemorySettingsStore::remove(key);
    changed();
}

void SnapshotSettingsStore::clear() {
    MemorySettingsStore::clear();
    changed();
}

void SnapshotSettingsStore::endBatch() {
    // With two nested batches the first end only lowers the depth to 1; the second reaches 0 and
    // commits. An end without a begin does nothing.
    if (batchDepth_ > 0 && --batchDepth_ == 0 && dirty_) commit();
}

void SnapshotSettingsStore::changed() {
    dirty_ = true;
    if (batchDepth_ == 0) commit();
}

void SnapshotSettingsStore::commit() {
    bool ok = slot_->write(serialize(entries()));
    // pending_ still holds the previous outcome here, so a run of failures logs one line and the
    // first success after it logs one more.
    if (!ok && !pending_) log("settings: the settings could not be stored; retrying with the next change");
    if (!ok) reportSaveFailure(); // the player is told once
    if (ok && pending_) log("settings: stored again");
    pending_ = !ok;
    dirty_ = !ok;
}

} // namespace eng
