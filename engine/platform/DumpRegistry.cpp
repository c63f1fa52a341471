/*
 * Keeps an ordered list of callbacks and builds the automation dump by calling them one after
 * another and merging their results by section. Nothing is cached, so each collection reflects the
 * state at that moment.
 */
#include "engine/platform/DumpRegistry.h"

#include <cstdlib>
#include <vector>

#include "engine/platform/SettingsStore.h"
#include "engine/scene/Shutdown.h"

namespace eng {
namespace {

struct Entry {
    int handle;
    std::string section;
    DumpRegistry::Provider provider;
};

struct Registry {
    std::vector<Entry> entries;
    int nextHandle = 1;
};

Registry& registry() {
    static auto* r = (shutdownEngineAtExit(), new Registry());
    return *r;
}

} // namespace

int DumpRegistry::add(const std::string& section, Provider provider) {
    Registry& r = registry();
    // Handles keep counting up even after clear(), so a stale handle can't remove a newer
    // contributor.
    int handle = r.nextHandle++;
    r.entries.push_back({handle, section, std::move(provider)});
    return handle;
}

void DumpRegistry::remove(int handle) {
    auto& e = registry().entries;
    std::erase_if(e, [handle](const Entry& x) { return x.handle == handle; });
}

void DumpRegistry::clear() { registry().entries.clear(); }

nlohmann::json DumpRegistry::collect() {
    nlohmann::json out = nlohmann::json::object();
    // A copy: a provider may register or remove others while the dump runs.
    std::vector<Entry> entries = registry().entries;
    for (const Entry& e : entries) {
        nlohmann::json value = e.provider ? e.provider() : nlohmann::json();
        nlohmann::json& slot = out[e.section];
        // A new slot is null, so the first value is simply stored. After that {"a":1,"b":2}
        // followed by {"b":3} gives {"a":1,"b":3}, while a null or other non-object on either side
        // makes the later value replace the slot.
        if (slot.is_object() && value.is_object()) slot.update(value);
        else slot = std::move(value);
    }
    return out;
}

std::string DumpRegistry::collectText(int indent) {
    return collect().dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

nlohmann::json DumpRegistry::settingsSection(SettingsStore& store) {
    using T = SettingsStore::Type;
    nlohmann::json out = nlohmann::json::object();
    for (const auto& e : store.entries()) {
        nlohmann::json& v = out[e.key];
        // Values are stored as text and converted by their type. Numeric text that doesn't parse
        // gives 0, and a bool is true only for the exact text "true".
        switch (e.type) {
        case T::Int: v = std::strtoll(e.value.c_str(), nullptr, 10); break;
        case T::Bool: v = e.value == "true"; break;
        case T::Float: v = std::strtod(e.value.c_str(), nullptr); break;
        case T::String: v = e.value; break;
        }
    }
    return out;
}

} // namespace eng
