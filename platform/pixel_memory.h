// Memory for bitmap pixels.
//
// The first touch of every 4 KiB page of a new block traps into the kernel, and a screen-sized
// picture spans hundreds of them: filling the 3 MB brick background the first time took about
// 5 ms of the game's start-up, the back buffer another 3. Blocks of a megabyte or more are
// therefore placed on 2 MiB boundaries and offered to the kernel for transparent huge pages,
// where a few faults map them (and a few TLB entries cover them while a frame is drawn). Where
// the kernel keeps no huge pages the offer is declined and the block works as any other.
// Smaller blocks come from the heap.
#pragma once

#include <cstddef>

void* AllocatePixelMemory(std::size_t bytes);
void FreePixelMemory(void* block, std::size_t bytes);

template <class T>
struct PixelAllocator {
  using value_type = T;
  PixelAllocator() = default;
  template <class U>
  explicit PixelAllocator(const PixelAllocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(AllocatePixelMemory(n * sizeof(T))); }
  void deallocate(T* block, std::size_t n) { FreePixelMemory(block, n * sizeof(T)); }
  bool operator==(const PixelAllocator&) const = default;
};
