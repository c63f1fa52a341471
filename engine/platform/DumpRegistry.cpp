#include "engine/platform/DumpRegistry.h"

#include <vector>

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
    static Registry r;
    return r;
}

} // namespace

int DumpRegistry::add(const std::string& section, Provider provider) {
    Registry& r = registry();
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
        if (slot.is_object() && value.is_object()) slot.update(value);
        else slot = std::move(value);
    }
    return out;
}

} // namespace eng
