#pragma once
// glibc's allocator set for a software GL driver (Mesa's rasteriser allocates inside each
// draw call and frees at the next frame's start): the heap is no longer trimmed back to
// the system after every frame and faulted in again, and blocks of 1 MiB and more (decoded
// images) still go straight back to the system when freed. Costs a few MiB of resident
// memory; bench/game_frame measures both settings (docs/performance.md).
namespace host {

/// Top-of-heap free space kept before glibc trims it (glibc's default: 128 KiB, adjusted).
constexpr long kTrimThreshold = 64L << 20;
/// Allocations at least this large are mapped on their own (glibc's default: 128 KiB,
/// raised up to 32 MiB as large blocks are freed).
constexpr long kMmapThreshold = 1L << 20;

/// Applies both settings; call first thing in main. False where the allocator refused
/// them (another allocator, such as a sanitizer's).
bool tuneAllocator();

} // namespace host
