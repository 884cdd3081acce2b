// The New Year decoration as geometry: the snowflake's strokes and the header's flakes,
// garland and bulbs, laid out by a generator with a fixed seed so every paint is the same.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace kel {

struct Seg {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// Six arms from the centre (the first straight up), each with two side branches that start
// 0.58 r out and run 0.32 r long at −45° and +45° from the arm: arm, branch, branch per arm.
std::array<Seg, 18> snowflakeSegments(double cx, double cy, double r);

// A small deterministic generator (any fixed seed gives the same sequence everywhere).
class NyRandom {
 public:
  explicit NyRandom(uint64_t seed) : state_(seed) {}
  uint64_t next();
  double real();       // uniform in [0, 1)
  int below(int n);    // uniform in 0 .. n − 1; 0 when n < 1
 private:
  uint64_t state_;
};

inline constexpr std::array<uint32_t, 4> nyBulbColors = {0xFFCD40, 0x4ADE80, 0x60B4FF, 0xFFFFFF};
inline constexpr uint32_t nyGarlandArgb = 0x78143C1E;
inline constexpr uint64_t nySeed = 2027;

struct NyFlake {
  double cx = 0, cy = 0, r = 0;
  uint32_t argb = 0;
  double pen = 1;
};
struct NyCircle {
  double cx = 0, cy = 0, r = 0;
  uint32_t argb = 0;
};
struct NyDecoration {
  std::vector<NyFlake> flakes;
  std::vector<Seg> garland;
  double garlandPen = 1;
  std::vector<NyCircle> dots;  // per bulb: glow, bulb, highlight
};

// The decoration of a header band `width` pixels wide, at the current dpi.
NyDecoration nyDecoration(int width);

}  // namespace kel
