/*
 * Builds the New Year geometry with no drawing. Snowflakes come from fixed angle steps, and the
 * header layout draws from a generator seeded with nySeed. The same width therefore always yields
 * the same flakes, garland and bulbs.
 */
#include "kit/newyear.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kit/gfx.h"

namespace kel {

std::array<Seg, 18> snowflakeSegments(double cx, double cy, double r) {
  std::array<Seg, 18> out;
  const double pi = std::numbers::pi;
  for (int i = 0; i < 6; ++i) {
    // Starts at −90°, which points up because y grows downwards, then steps 60° per arm. With r =
    // 10 at the origin, arm 0 ends at (0, −10), and its first branch runs from (0, −5.8) towards
    // (−2.26, −8.06).
    double e = i * pi / 3 - pi / 2;
    out[size_t(i * 3)] = Seg{cx, cy, cx + r * std::cos(e), cy + r * std::sin(e)};
    double hx = cx + 0.58 * r * std::cos(e), hy = cy + 0.58 * r * std::sin(e);
    for (int k = 0; k < 2; ++k) {
      double f = e + (k == 0 ? -pi / 4 : pi / 4);
      out[size_t(i * 3 + 1 + k)] = Seg{hx, hy, hx + 0.32 * r * std::cos(f), hy + 0.32 * r * std::sin(f)};
    }
  }
  return out;
}

uint64_t NyRandom::next() {
  // splitmix64
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Keeps the top 53 bits and scales them by 2^-53, which gives [0, 1) at full double precision.
double NyRandom::real() { return double(next() >> 11) * 0x1.0p-53; }

// When n < 1 it returns 0 without calling next(), so the sequence does not advance.
int NyRandom::below(int n) { return n < 1 ? 0 : int(next() % uint64_t(n)); }

NyDecoration nyDecoration(int width) {
  NyDecoration d;
  if (width <= 0) return d;
  NyRandom rnd(nySeed);
  const double W = width;
  int flakes = width / S(46) + 4;
  for (int i = 0; i < flakes; ++i) {
    // Each flake draws exactly four values in this order, so inserting or reordering draws would
    // shift every later flake.
    double r1 = rnd.real(), r2 = rnd.real(), r3 = rnd.real();
    int n = rnd.below(70);
    NyFlake f;
    f.cx = W * r1;
    f.cy = S(14) + (S(66) - S(18)) * r2;
    f.r = S(3) + S(6) * r3;
    // n is 0..69, so the alpha ranges from 45 to 114.
    f.argb = argbA(0xFFFFFF, uint32_t(45 + n));
    f.pen = std::max(1.0, f.r / 5);
    d.flakes.push_back(f);
  }
  const double period = S(150);
  auto fy = [&](double x) { return S(2) + S(7) * std::fabs(std::sin(std::numbers::pi * x / period)); };
  d.garlandPen = std::max(1, S(1));
  // 3-pixel steps; the last segment may end up to 3 pixels past width.
  for (int x = 0; x < width; x += 3) d.garland.push_back(Seg{double(x), fy(x), x + 3.0, fy(x + 3.0)});
  const double u = 0.9 * S(4);
  int k = 0;
  // Bulbs sit at an eighth of the period and then every quarter period, with colors cycling
  // through the four entries. Glow, bulb and highlight are pushed in that order so they paint
  // bottom to top.
  for (double x = 0.125 * period; x < W; x += 0.25 * period, ++k) {
    uint32_t c = nyBulbColors[size_t(k % 4)];
    double y = fy(x) + 0.9 * u;
    d.dots.push_back(NyCircle{x, y, 1.9 * u, argbA(c, 0x46)});
    d.dots.push_back(NyCircle{x, y, u, argb(c)});
    d.dots.push_back(NyCircle{x - 0.1 * u, y - 0.25 * u, 0.35 * u, argbA(0xFFFFFF, 0xC8)});
  }
  return d;
}

}  // namespace kel
