#include "engine/core/object_arena.h"

#include <sys/mman.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace engine::object_arena {
namespace {

// GCC defines __SANITIZE_ADDRESS__ under AddressSanitizer; clang reports it as a feature.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SIGHTLINE_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(SIGHTLINE_ADDRESS_SANITIZER)
constexpr bool kUseHeap = true;
#else
constexpr bool kUseHeap = false;
#endif

constexpr std::size_t kGranule = 16;
constexpr std::size_t kLargestBlock = 1024;  // bigger objects are rare; they use the heap
constexpr std::size_t kChunkSize = std::size_t{2} << 20;  // one huge page
constexpr std::size_t kClassCount = kLargestBlock / kGranule;

struct FreeBlock {
  FreeBlock* next;
};

struct Arena {
  std::array<FreeBlock*, kClassCount> freeLists{};
  std::uint8_t* cursor = nullptr;
  std::uint8_t* end = nullptr;
  Stats stats;

  void NewChunk() {
    void* chunk = std::aligned_alloc(kChunkSize, kChunkSize);
    if (chunk == nullptr) throw std::bad_alloc();
    // Only a hint: where huge pages are off the chunk works with ordinary pages.
    (void)madvise(chunk, kChunkSize, MADV_HUGEPAGE);
    cursor = static_cast<std::uint8_t*>(chunk);
    end = cursor + kChunkSize;
    ++stats.chunks;
  }
};

// Never destroyed: objects held by static storage may be freed after any destructor of ours.
Arena& TheArena() {
  static Arena* arena = new Arena();
  return *arena;
}

std::size_t ClassOf(std::size_t size) {
  return (size + kGranule - 1) / kGranule - 1;
}

}  // namespace

void* Allocate(std::size_t size) {
  if (kUseHeap || size > kLargestBlock || size == 0) return ::operator new(size);
  Arena& arena = TheArena();
  const std::size_t cls = ClassOf(size);
  void* block = arena.freeLists[cls];
  if (block != nullptr) {
    arena.freeLists[cls] = arena.freeLists[cls]->next;
  } else {
    const std::size_t bytes = (cls + 1) * kGranule;
    if (static_cast<std::size_t>(arena.end - arena.cursor) < bytes) arena.NewChunk();
    block = arena.cursor;
    arena.cursor += bytes;
  }
  ++arena.stats.liveBlocks;
  return block;
}

void Release(void* block, std::size_t size) noexcept {
  if (block == nullptr) return;
  if (kUseHeap || size > kLargestBlock || size == 0) {
#if defined(__cpp_sized_deallocation)
    ::operator delete(block, size);
#else
    ::operator delete(block);  // clang leaves sized deallocation off unless asked for it
#endif
    return;
  }
  Arena& arena = TheArena();
  const std::size_t cls = ClassOf(size);
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = arena.freeLists[cls];
  arena.freeLists[cls] = freed;
  --arena.stats.liveBlocks;
}

Stats GetStats() {
  return TheArena().stats;
}

bool UsesSystemHeap() {
  return kUseHeap;
}

}  // namespace engine::object_arena
