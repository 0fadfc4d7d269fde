#pragma once
// The memory every scene object and component is made in.
//
// Blocks are cut in creation order from large chunks, so an object, its transform and its
// components lie side by side, and a frame that walks thousands of behaviours reads memory
// nearly in sequence. Chunks ask the kernel for huge pages: with many objects the page-table
// walks of ordinary 4 KB pages otherwise cost more than the work itself. Freed blocks are kept in
// lists by size and reused; chunks are never returned.
//
// Objects are made and destroyed on the main thread only (the engine's live-object list relies
// on it too), so the arena takes no lock. Sanitizer builds use the ordinary heap instead, so that
// use-after-free and overflow checks still see every object.

#include <cstddef>

namespace engine::object_arena {

/// A block of at least `size` bytes aligned to 16 bytes.
void* Allocate(std::size_t size);
/// Gives back a block from Allocate; `size` is the size it was asked for.
void Release(void* block, std::size_t size) noexcept;

struct Stats {
  std::size_t chunks = 0;      // chunks taken from the system
  std::size_t liveBlocks = 0;  // blocks handed out and not yet released
};
Stats GetStats();
/// True in sanitizer builds, where every block comes from the ordinary heap.
bool UsesSystemHeap();

}  // namespace engine::object_arena
