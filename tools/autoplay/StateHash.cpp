/*
 * Folds strings byte by byte into one running hash, so the order of the calls matters.
 */
#include "tools/autoplay/StateHash.h"

#include <algorithm>
#include <cstdio>

#include "engine/platform/SettingsStore.h"

void StateHash::add(const std::string& text) {
    for (unsigned char c : text) {
        h_ ^= c;
        h_ *= 1099511628211ull;
    }
    // Closes each string, so "ab" then "c" differs from "a" then "bc".
    h_ ^= 0xff;
    h_ *= 1099511628211ull;
}

void StateHash::addProfile() {
    auto entries = eng::SettingsStore::getInstance()->entries();
    // Sorting makes the digest independent of the order the store lists its entries in.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    for (const auto& e : entries) {
        add(e.key);
        add(e.value);
    }
}

std::string StateHash::hex() const {
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h_));
    return buf;
}
