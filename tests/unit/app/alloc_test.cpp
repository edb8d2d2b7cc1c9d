// SPDX-License-Identifier: MIT
// A frame tick allocates nothing: its rectangles are locals and every picture and surface
// exists before the first tick. This program's operator new counts, and so do SDL's memory
// functions while a test asks them to, so the test sees every allocation the C++ code and SDL
// make during the ticks. It also fails large allocations when a test asks it to.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <random>

#include "app/upelmar.h"
#include "platform/application.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "puzzle/board.h"
#include "tests/unit/support/allocation_fault.h"
#include "tests/unit/support/game_run.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
std::atomic<std::size_t> failingSize{SIZE_MAX};

void Count() {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1);
}

SDL_malloc_func sdlMalloc;
SDL_calloc_func sdlCalloc;
SDL_realloc_func sdlRealloc;
SDL_free_func sdlFree;

void* CountedMalloc(size_t size) {
  Count();
  return sdlMalloc(size);
}
void* CountedCalloc(size_t n, size_t size) {
  Count();
  return sdlCalloc(n, size);
}
void* CountedRealloc(void* p, size_t size) {
  Count();
  return sdlRealloc(p, size);
}
void CountedFree(void* p) {
  sdlFree(p);
}

// Counts what is allocated while it lives, by operator new and by SDL.
class AllocationCount {
 public:
  AllocationCount() {
    SDL_GetMemoryFunctions(&sdlMalloc, &sdlCalloc, &sdlRealloc, &sdlFree);
    SDL_SetMemoryFunctions(CountedMalloc, CountedCalloc, CountedRealloc, CountedFree);
    allocations = 0;
    counting = true;
  }
  ~AllocationCount() {
    counting = false;
    SDL_SetMemoryFunctions(sdlMalloc, sdlCalloc, sdlRealloc, sdlFree);
  }
  long Made() const { return allocations.load(); }
};

}  // namespace

// The replacements pair malloc with free themselves; GCC, seeing free called on what it takes
// for a new-expression's pointer after inlining, warns of a mismatch that is not there.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

LargeAllocationsFail::LargeAllocationsFail(std::size_t bytes) {
  failingSize = bytes;
}
LargeAllocationsFail::~LargeAllocationsFail() {
  failingSize = SIZE_MAX;
}

void* operator new(std::size_t size) {
  Count();
  if (size >= failingSize.load(std::memory_order_relaxed)) throw std::bad_alloc();
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
// Aligned allocations count too.
void* operator new(std::size_t size, std::align_val_t alignment) {
  Count();
  if (size >= failingSize.load(std::memory_order_relaxed)) throw std::bad_alloc();
  const auto align = static_cast<std::size_t>(alignment);
  if (void* p = std::aligned_alloc(align, (size + align - 1) / align * align)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}

namespace {

class TickAllocations : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    OpenGame();
    Form1->GameTimerTimer(Form1->GameTimer);
  }
  void TearDown() override { CloseGame(); }

  ScratchFolder folder_{"pelmar-alloc"};
};

TEST_F(TickAllocations, AThousandTicksAllocateNothing) {
  // Between the ticks the keeper walks about, so the ticks draw boards that change; the keys
  // themselves are not counted.
  std::mt19937 random(20261218);
  long made = 0;
  for (int tick = 0; tick < 1000; ++tick) {
    WORD key = Arrows[random() % 4].Key;
    Form1->FormKeyDown(Form1, key, 0);
    AllocationCount count;
    Form1->GameTimerTimer(Form1->GameTimer);
    made += count.Made();
  }
  EXPECT_EQ(made, 0) << "allocations in 1000 ticks";
}

// The counter itself works: without it the test above could never fail.
TEST_F(TickAllocations, TheCounterSeesNewAndSdlAllocations) {
  AllocationCount count;
  // Kept in a volatile, so that the compiler cannot leave the allocation out.
  static int* volatile kept;
  kept = new int(1);
  delete kept;
  SDL_free(SDL_malloc(16));
  // A screen-sized bitmap's pixels and a tile-sized one's.
  TBitmap large(1024, 768);
  TBitmap small(20, 20);
  EXPECT_EQ(count.Made(), 4);
}

}  // namespace
