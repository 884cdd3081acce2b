// Bit counting without relying on a popcount instruction (the product runs on old CPUs too).
#pragma once
#include <bit>
#include <cstdint>

namespace kel {

inline int bitCount(uint32_t x) {
  x = x - ((x >> 1) & 0x55555555u);
  x = (x & 0x33333333u) + ((x >> 2) & 0x33333333u);
  x = (x + (x >> 4)) & 0x0F0F0F0Fu;
  return int((x * 0x01010101u) >> 24);
}
inline int bitCount64(uint64_t x) { return bitCount(uint32_t(x)) + bitCount(uint32_t(x >> 32)); }
inline int lowBit(uint32_t m) { return std::countr_zero(m); }
inline int highBit(uint32_t m) { return 31 - std::countl_zero(m); }

}  // namespace kel
