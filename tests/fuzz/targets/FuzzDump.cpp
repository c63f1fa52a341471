// The automation dump: a profile of records "type key NUL value NUL" (any bytes) and the
// same texts as log lines. The dump's text must always parse back as JSON with both
// sections.
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "engine/platform/DumpRegistry.h"
#include "engine/platform/MemorySettingsStore.h"

VORELUND_FUZZ_ENTRY {
    fuzz::setUp();
    eng::MemorySettingsStore store;
    nlohmann::json log = nlohmann::json::array();
    const uint8_t* p = data;
    const uint8_t* end = data + size;
    auto field = [&] {
        const uint8_t* start = p;
        while (p < end && *p) ++p;
        std::string out(reinterpret_cast<const char*>(start), size_t(p - start));
        if (p < end) ++p;
        return out;
    };
    while (p < end) {
        auto type = static_cast<eng::SettingsStore::Type>(*p++ % 4);
        std::string key = field();
        std::string value = field();
        log.push_back(key + " " + value);
        store.restoreEntry({key, type, value});
    }
    eng::DumpRegistry::clear();
    eng::DumpRegistry::add("profile", [&] { return eng::DumpRegistry::settingsSection(store); });
    eng::DumpRegistry::add("log", [&] { return log; });
    std::string text = eng::DumpRegistry::collectText();
    eng::DumpRegistry::clear();
    nlohmann::json back = nlohmann::json::parse(text, nullptr, false);
    if (back.is_discarded() || !back["profile"].is_object() || back["log"].size() != log.size()) std::abort();
    return 0;
}
