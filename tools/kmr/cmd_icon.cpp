// kmr icon-mvg SIZE: the program's logo tile (the About page's: a rounded tile in the default
// theme's gradient with the white calendar icon) as an ImageMagick drawing, SIZE pixels square.
// res/make-icon turns it into the window icon.
#include <cstdio>
#include <string>

#include "kit/gfx.h"
#include "kit/icons.h"
#include "kmr.h"
#include "model/model.h"

namespace {

std::string num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", double(v));
  return buf;
}
std::string pt(float x, float y) { return num(x) + "," + num(y); }
std::string hex(uint32_t c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%06X", unsigned(c & 0xFFFFFF));
  return buf;
}

// ImageMagick's pixel centres lie on whole coordinates; GDI+ with half-pixel offset draws
// pixel (0, 0) over 0..1. Shift by half a pixel so both agree.
struct MvgSink : kel::IconSink {
  std::string out;
  static std::string P(float x, float y) { return pt(x - 0.5f, y - 0.5f); }
  void stroke(const std::string& what) { out += "fill none stroke white " + what + "\n"; }
  void fill(const std::string& what) { out += "stroke none fill white " + what + "\n"; }
  void line(float x1, float y1, float x2, float y2) override { stroke("line " + P(x1, y1) + " " + P(x2, y2)); }
  void poly(const std::vector<float>& xy) override {
    std::string s = "polyline";
    for (size_t i = 0; i + 1 < xy.size(); i += 2) s += " " + P(xy[i], xy[i + 1]);
    stroke(s);
  }
  void circle(float cx, float cy, float r) override { stroke("circle " + P(cx, cy) + " " + P(cx + r, cy)); }
  void dot(float cx, float cy, float r) override { fill("circle " + P(cx, cy) + " " + P(cx + r, cy)); }
  void arc(float cx, float cy, float r, float start, float sweep) override {
    stroke("ellipse " + P(cx, cy) + " " + pt(r, r) + " " + num(start) + "," + num(start + sweep));
  }
  void rrect(float x, float y, float w, float h, float r) override {
    stroke("roundrectangle " + P(x, y) + " " + P(x + w, y + h) + " " + pt(r, r));
  }
  void fillPoly(const std::vector<float>& xy) override {
    std::string s = "polygon";
    for (size_t i = 0; i + 1 < xy.size(); i += 2) s += " " + P(xy[i], xy[i + 1]);
    fill(s);
  }
  void fillRect(float x, float y, float w, float h) override {
    fill("rectangle " + P(x, y) + " " + P(x + w, y + h));
  }
};

int iconMvg(const kmr::Args& args) {
  if (args.size() != 1) return kmr::usage("icon-mvg");
  auto [size, ok] = kel::atoi(args[0]);
  if (!ok || size < 16 || size > 256) return kmr::fail("SIZE must be a whole number from 16 to 256");
  kel::applyTheme(kel::themeDefault);
  float u = float(size);
  int radius = size * 24 / 100;
  int off = size / 5, iconSize = 3 * size / 5;
  std::string mvg = "viewbox 0 0 " + std::to_string(size) + " " + std::to_string(size) + "\n";
  mvg += "push defs\npush gradient 'tile' linear -1,0 " + num(u + 1) + ",0\n";
  mvg += "stop-color '" + hex(kel::colAccent) + "' 0\nstop-color '" + hex(kel::colAccent2) + "' 1\n";
  mvg += "pop gradient\npop defs\n";
  // the gradient fill stays in force to the end of its graphic context
  mvg += "push graphic-context\nstroke none fill 'url(#tile)' roundrectangle " + pt(-0.5f, -0.5f) + " " +
         pt(u - 0.5f, u - 0.5f) + " " + pt(float(radius), float(radius)) + "\npop graphic-context\n";
  MvgSink sink;
  float sc = float(iconSize) / 24.0f;
  mvg += "stroke-width " + num(kel::iconPenWidth(iconSize)) + "\nstroke-linecap round\nstroke-linejoin round\n";
  kel::playIcon(kel::iconCalendar, float(off), float(off), sc, sink);
  mvg += sink.out;
  std::fputs(mvg.c_str(), stdout);
  return 0;
}

KMR_COMMAND("icon-mvg", "SIZE", iconMvg);

}  // namespace
