// SPDX-License-Identifier: MIT
// Memory running out, on demand, in the app test program: its operator new, which also counts
// allocations, is defined in tests/unit/app/alloc_test.cpp.
#pragma once

#include <cstddef>

// While it lives, every allocation through operator new of `bytes` or more throws
// std::bad_alloc.
class LargeAllocationsFail {
 public:
  explicit LargeAllocationsFail(std::size_t bytes);
  ~LargeAllocationsFail();
  LargeAllocationsFail(const LargeAllocationsFail&) = delete;
  LargeAllocationsFail& operator=(const LargeAllocationsFail&) = delete;
};
