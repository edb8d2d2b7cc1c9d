#include "platform/pixel_memory.h"

#include <sys/mman.h>

#include <new>

namespace {

constexpr std::size_t HugePage = std::size_t{2} << 20;
constexpr std::size_t LargeBlock = std::size_t{1} << 20;

std::size_t RoundUpToHugePages(std::size_t bytes) {
  return (bytes + HugePage - 1) / HugePage * HugePage;
}

}  // namespace

void* AllocatePixelMemory(std::size_t bytes) {
  if (bytes < LargeBlock) return ::operator new(bytes);
  const std::size_t size = RoundUpToHugePages(bytes);
  void* block = ::operator new (size, std::align_val_t{HugePage});
  // Only advice: refused (no huge pages in this kernel), the block is used as it is.
  madvise(block, size, MADV_HUGEPAGE);
  return block;
}

void FreePixelMemory(void* block, std::size_t bytes) {
  if (bytes < LargeBlock)
    ::operator delete(block);
  else
    ::operator delete (block, std::align_val_t{HugePage});
}
