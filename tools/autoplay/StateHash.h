#pragma once
// A 64-bit FNV-1a digest of the saved profile (keys in order) and any extra text: two
// runs with the same seed and inputs must give the same value.
#include <cstdint>
#include <string>

class StateHash {
public:
    void add(const std::string& text);
    void addProfile();
    uint64_t value() const { return h_; }
    std::string hex() const;

private:
    uint64_t h_ = 1469598103934665603ull;
};
