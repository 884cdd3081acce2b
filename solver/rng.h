// The solver's random source: xoshiro128++ over 32-bit words, so a seed gives the same
// sequence on 32- and 64-bit builds.
#pragma once
#include <cstdint>

namespace kel {

class Rng {
 public:
  Rng() { seed(0); }
  explicit Rng(uint64_t s) { seed(s); }

  void seed(uint64_t s) {
    // splitmix64 spreads the seed over the four state words (never all zero).
    for (int k = 0; k < 2; k++) {
      s += 0x9E3779B97F4A7C15ull;
      uint64_t z = s;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      z ^= z >> 31;
      s_[2 * k] = uint32_t(z);
      s_[2 * k + 1] = uint32_t(z >> 32);
    }
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
  }

  uint32_t next() {
    uint32_t r = rotl(s_[0] + s_[3], 7) + s_[0];
    uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 11);
    return r;
  }

  // Uniform integer in [0, n) for n >= 1 (unbiased multiply-and-reject); 0 for n < 1.
  int32_t below(int32_t n) {
    if (n <= 1) return 0;
    uint32_t un = uint32_t(n);
    uint64_t m = uint64_t(next()) * un;
    uint32_t lo = uint32_t(m);
    if (lo < un) {
      uint32_t th = uint32_t(-un) % un;
      while (lo < th) {
        m = uint64_t(next()) * un;
        lo = uint32_t(m);
      }
    }
    return int32_t(m >> 32);
  }

  // Uniform real in [0, 1), a multiple of 2^-32.
  double uniform() { return double(next()) * (1.0 / 4294967296.0); }

 private:
  static uint32_t rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
  uint32_t s_[4];
};

}  // namespace kel
