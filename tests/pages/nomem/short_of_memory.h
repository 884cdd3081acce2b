// The allocator of this test program (nomem_test.cpp) refuses every block above a limit while
// a ShortOfMemory lives, as the 32-bit program runs out of memory on a huge export.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace kel::test {

inline std::atomic<size_t> largestBlock{SIZE_MAX};

// Blocks above limit fail while it lives.
struct ShortOfMemory {
  explicit ShortOfMemory(size_t limit) { largestBlock = limit; }
  ~ShortOfMemory() { largestBlock = SIZE_MAX; }
};

// Far below what an export of a school with long texts needs.
constexpr size_t kLimit = size_t(16) << 10;

}  // namespace kel::test
