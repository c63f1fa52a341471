/*
 * Keeps a settings slot in the page's localStorage through inline JavaScript. Strings cross as
 * UTF-8, and those coming back are allocated with _malloc, then copied and freed by take. Storage
 * exceptions are caught on the JavaScript side and become a null, a 0 or a placeholder name.
 */
#include "engine/platform/web/LocalStorageSlot.h"

#include <emscripten.h>

#include <cstdlib>

// clang-format off
EM_JS(char*, vl_storage_read, (const char* item), {
    let text = null;
    try { text = localStorage.getItem(UTF8ToString(item)); } catch (e) { console.warn("storage: " + e); }
    if (text === null) return 0;
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

EM_JS(int, vl_storage_write, (const char* item, const char* text), {
    try {
        localStorage.setItem(UTF8ToString(item), UTF8ToString(text));
        return 1;
    } catch (e) {
        console.warn("storage: " + e);
        return 0;
    }
});

EM_JS(char*, vl_storage_set_aside, (const char* item, const char* text), {
    const base = UTF8ToString(item) + ".corrupt";
    let name = base;
    try {
        // Looks for the first free name so that earlier copies stay: if "s.corrupt" is taken, the
        // next try is "s.corrupt.1".
        for (let i = 1; localStorage.getItem(name) !== null; ++i) name = base + "." + i;
        localStorage.setItem(name, UTF8ToString(text));
    } catch (e) {
        console.warn("storage: " + e);
        name = "(nowhere: " + e + ")";
    }
    const size = lengthBytesUTF8(name) + 1;
    const out = _malloc(size);
    stringToUTF8(name, out, size);
    return out;
});
// clang-format on

namespace eng {
namespace {
std::string take(char* text) {
    std::string out = text ? text : "";
    std::free(text);
    return out;
}
} // namespace

std::optional<std::string> LocalStorageSlot::read() {
    char* text = vl_storage_read(item_.c_str());
    // Null means no item or a failed read; a stored empty string still arrives as an allocated
    // "\0" and counts as a value.
    if (!text) return std::nullopt;
    return take(text);
}

bool LocalStorageSlot::write(const std::string& text) {
    return vl_storage_write(item_.c_str(), text.c_str()) != 0;
}

std::string LocalStorageSlot::setAside(const std::string& text) {
    return take(vl_storage_set_aside(item_.c_str(), text.c_str()));
}

} // namespace eng
