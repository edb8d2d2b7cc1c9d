#include "platform/pixel_memory.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t HugePage = std::size_t{2} << 20;
constexpr std::size_t LargeBlock = std::size_t{1} << 20;

std::size_t RoundUpToHugePages(std::size_t bytes) {
  return (bytes + HugePage - 1) / HugePage * HugePage;
}

}  // namespace

void* AllocatePixelMemory(std::size_t bytes) {
  if (bytes < LargeBlock) {
    void* block = std::malloc(bytes > 0 ? bytes : 1);
    if (block == nullptr) throw std::bad_alloc();
    return block;
  }
  const std::size_t size = RoundUpToHugePages(bytes);
  void* block = std::aligned_alloc(HugePage, size);
  if (block == nullptr) throw std::bad_alloc();
  // Only advice: refused (no huge pages in this kernel), the block is used as it is.
  madvise(block, size, MADV_HUGEPAGE);
  return block;
}

void FreePixelMemory(void* block, std::size_t) {
  std::free(block);
}
