// The heap that a program's operator new hands out: every block counted by its usable size,
// the live total and its peak. Include it in one source file of a program (a measuring tool or
// test) and nowhere else: it replaces the global operator new and delete.
#pragma once
#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace kel::heap {

inline std::atomic<int64_t> live{0}, peak{0}, count{0};

inline size_t usable(void* p) {
#ifdef _WIN32
  return _msize(p);
#else
  return malloc_usable_size(p);
#endif
}

inline void* take(size_t n) {
  void* p = std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  int64_t now = live += int64_t(usable(p));
  count++;
  int64_t was = peak.load();
  while (now > was && !peak.compare_exchange_weak(was, now)) {
  }
  return p;
}

inline void give(void* p) {
  if (!p) return;
  live -= int64_t(usable(p));
  std::free(p);
}

}  // namespace kel::heap

void* operator new(size_t n) { return kel::heap::take(n); }
void* operator new[](size_t n) { return kel::heap::take(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept {
  try {
    return kel::heap::take(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { kel::heap::give(p); }
void operator delete[](void* p) noexcept { kel::heap::give(p); }
void operator delete(void* p, size_t) noexcept { kel::heap::give(p); }
void operator delete[](void* p, size_t) noexcept { kel::heap::give(p); }
