#pragma once
// Shared set-up of the fuzz entry points: a private resource root the inputs are written
// into (the loaders read through FileUtils), a 2x2 PNG page, and a quiet log.
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

/// Called once per process: creates the resource root, points FileUtils at it, mutes
/// the engine log and writes "page.png".
void setUp();
/// Folder (with a trailing slash) that FileUtils resolves names against.
const std::string& root();
/// Writes `data` to root()/name (replacing it).
void writeFile(const std::string& name, const uint8_t* data, size_t size);
void writeFile(const std::string& name, const std::string& text);

} // namespace fuzz

#define VORELUND_FUZZ_ENTRY extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
