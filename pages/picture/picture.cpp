/*
 * Lays out a chat picture as a list of drawing steps with fixed pixel boxes, then reports how
 * saving it went, and builds the class and teacher submenus that start one. layoutPicture steps y
 * by the same amounts that pictureContent sums, so the footer placed at content + 10 lands below
 * the last day. pictureResult turns the facts of a save into a result, and pictureOutcome turns
 * that result into the text shown. The PictureIds that pictureMenu returns must be kept and passed
 * to pictureTarget to map a chosen command back to its class or teacher.
 */
#include "pages/picture/picture.h"

#include <algorithm>

#include "export/dates.h"
#include "export/export.h"
#include "model/nomem.h"
#include "pages/about/about.h"

namespace kel {

const char* const kNoLessonsText = "уроков нет";
const char* const kPicDrawFailed = "не удалось нарисовать картинку";
const char* const kPicSaveFailed = "не удалось сохранить картинку";

// The return after the switch serves values outside the enum and gives them the Second font.
PicFontDef picFontDef(PicFont f) {
  switch (f) {
    case PicFont::Title: return {46, 700};
    case PicFont::Subtitle: return {26, 400};
    case PicFont::DayHead: return {30, 700};
    case PicFont::Num: return {28, 700};
    case PicFont::LineTitle: return {32, 700};
    case PicFont::Second: return {25, 400};
    case PicFont::Bell: return {24, 400};
  }
  return {25, 400};
}

// Example: a named day with three lines and an unnamed day without lines give 176 + 64 + 92·3 + 24
// + 116 = 656. The sum is 64-bit so a huge line count cannot overflow it.
int64_t pictureContent(const std::vector<PicDay>& days) {
  int64_t h = 176;
  for (const PicDay& d : days) {
    if (!d.Name.empty()) h += 64;
    h += d.Lines.empty() ? 116 : 92 * int64_t(d.Lines.size()) + 24;
  }
  return h;
}

namespace {
PicOp op(PicOp::Kind k, int x, int y, int w, int h, uint32_t c) {
  PicOp o;
  o.kind = k;
  o.box = {x, y, w, h};
  o.color = c;
  return o;
}
PicOp textOp(std::string s, int x, int y, int w, int h, PicFont f, uint32_t c, PicOp::Align a = PicOp::Left) {
  PicOp o = op(PicOp::Text, x, y, w, h, c);
  o.text = std::move(s);
  o.font = f;
  o.align = a;
  return o;
}
PicOp roundOp(int x, int y, int w, int h, int r, uint32_t c) {
  PicOp o = op(PicOp::Round, x, y, w, h, c);
  o.radius = r;
  return o;
}
}  // namespace

PicLayout layoutPicture(const std::string& title, const std::string& subtitle,
                        const std::vector<PicDay>& days, uint32_t accent, uint32_t accent2,
                        const std::string& footer) {
  PicLayout L;
  // a picture taller than a bitmap can be is not drawn at all (the caller sees height 0)
  int64_t H = pictureContent(days);
  // L keeps height 0 and no ops, which drawPicture takes as a failure.
  if (H + 60 > 30000) return L;
  L.content = int(H);
  L.height = L.content + 60;
  auto& ops = L.ops;
  // The white background goes first in the list and covers the whole height, footer included.
  ops.push_back(op(PicOp::Fill, 0, 0, kPictureWidth, L.height, 0xFFFFFF));
  PicOp band = op(PicOp::Gradient, 0, 0, kPictureWidth, 14, accent);
  band.color2 = accent2;
  ops.push_back(band);
  ops.push_back(textOp(title, 48, 48, 984, 60, PicFont::Title, picDark));
  ops.push_back(textOp(subtitle, 48, 108, 984, 44, PicFont::Subtitle, picGrey));
  int y = 176;
  for (const PicDay& d : days) {
    if (!d.Name.empty()) {
      ops.push_back(roundOp(48, y + 8, 984, 48, 12, mix(accent, 0xFFFFFF, 0.88)));
      ops.push_back(textOp(d.Name, 68, y + 8, 944, 48, PicFont::DayHead, mix(accent, 0x000000, 0.3)));
      y += 64;
    }
    if (d.Lines.empty()) {
      ops.push_back(textOp(kNoLessonsText, 68, y, 984, 92, PicFont::Second, picPale));
      y += 116;
      continue;
    }
    for (size_t i = 0; i < d.Lines.size(); i++) {
      const PicLine& l = d.Lines[i];
      // The bar uses the line's own accent when it is nonzero, else the picture's accent.
      ops.push_back(roundOp(52, y + 14, 8, 64, 4, l.Accent ? l.Accent : accent));
      ops.push_back(op(PicOp::Disc, 76, y + 22, 48, 48, picDisc));
      ops.push_back(textOp(l.Num, 76, y + 22, 48, 48, PicFont::Num, picDark, PicOp::Centre));
      ops.push_back(textOp(l.Title, 144, y + 12, 718, 40, PicFont::LineTitle, l.Strike ? picStruck : picDark));
      ops.push_back(textOp(l.Sub, 144, y + 50, 888, 32, PicFont::Second, picSecond));
      ops.push_back(textOp(l.Time, 862, y + 12, 170, 40, PicFont::Bell, picGrey, PicOp::Right));
      // A divider goes only between lines, never after a day's last.
      if (i + 1 < d.Lines.size()) ops.push_back(op(PicOp::Fill, 144, y + 91, 888, 1, picDivider));
      y += 92;
    }
    y += 24;
  }
  ops.push_back(textOp(footer, 48, L.content + 10, 984, 30, PicFont::Second, picPale));
  return L;
}

std::string pictureFooter(const std::string& date) {
  return std::string("Kelmora · ") + siteURL + " · " + date;
}

std::string pictureFooter() { return pictureFooter(formatDate(today())); }

// Without a drawing, only the error is set. A saved file gives the path. A copy that was not saved
// leaves both path and error empty, which still counts as success.
PictureResult pictureResult(bool drawn, const std::string& path, bool saved, bool copied) {
  PictureResult r;
  if (!drawn) {
    r.error = kPicDrawFailed;
    return r;
  }
  r.copied = copied;
  if (saved) r.path = path;
  else if (!copied) r.error = kPicSaveFailed;
  return r;
}

PictureResult pictureOrNoMemory(const std::function<PictureResult()>& make) {
  PictureResult r;
  // make runs inside orNoMemory. On failure, the braces fill path, error and copied in that order:
  // no path, the no-memory error and no copy.
  Error e = orNoMemory(kExportNoMemoryText, [&] {
    r = make();
    return Error();
  });
  if (!e.empty()) return {"", e, false};
  return r;
}

PictureOutcome pictureOutcome(const PictureResult& r) {
  PictureOutcome o;
  if (!r.error.empty()) {
    o.box = true;
    o.text = "Не удалось сделать картинку:\n" + r.error;
    return o;
  }
  // Only a saved file is opened. When nothing was copied, the status names just the part after the
  // last slash or backslash, so "D:\w\Картинки\a.png" shows "a.png".
  o.open = !r.path.empty();
  if (r.copied) {
    o.text = "Картинка скопирована — вставьте её в чат (Ctrl+V)";
  } else {
    std::string file = r.path;
    size_t cut = file.find_last_of("/\\");
    if (cut != std::string::npos) file = file.substr(cut + 1);
    o.text = "Картинка сохранена: " + file + " (скопировать не удалось)";
  }
  return o;
}

std::string weekSubtitle(const Project& p) {
  std::string s = exportText(p.School);
  if (!p.Year.empty()) s += " · " + exportText(p.Year);
  return s;
}

PictureIds pictureMenu(Menu& menu, int base, const Project& p) {
  PictureIds ids;
  ids.base = base;
  // Capping classes at 2^20 keeps the int ids in range. Teacher ids start at least 500 past base:
  // with base 1000, 30 classes give teacherBase 1500 and 700 classes give 1700.
  int nc = int(std::min<size_t>(p.Classes.size(), 1u << 20));
  ids.teacherBase = base + std::max(500, nc);
  std::vector<MenuItem> classes, teachers;
  for (const ClassP& c : p.Classes) {
    // Null classes take no id, so a class's id minus base is always its index in classIDs.
    if (!c || int(ids.classIDs.size()) >= nc) continue;
    MenuItem m;
    m.id = base + int(ids.classIDs.size());
    m.text = c->Name;
    classes.push_back(m);
    ids.classIDs.push_back(c->ID);
  }
  for (const TeacherP& t : p.Teachers) {
    if (!t) continue;
    MenuItem m;
    m.id = ids.teacherBase + int(ids.teacherIDs.size());
    m.text = t->Name;
    teachers.push_back(m);
    ids.teacherIDs.push_back(t->ID);
  }
  menu.push_back(menuSub("Картинка для чата: класс", std::move(classes)));
  menu.push_back(menuSub("Картинка для чата: учитель", std::move(teachers)));
  return ids;
}

PictureTarget pictureTarget(int id, const PictureIds& ids) {
  PictureTarget t;
  // The subtraction is 64-bit so it cannot overflow. Class ids are tried first, and an id in
  // neither range comes back with handled false.
  int64_t k = int64_t(id) - ids.base;
  if (k >= 0 && k < int64_t(ids.classIDs.size())) return {true, ids.classIDs[size_t(k)], false};
  k = int64_t(id) - ids.teacherBase;
  if (k >= 0 && k < int64_t(ids.teacherIDs.size())) return {true, ids.teacherIDs[size_t(k)], true};
  return t;
}

}  // namespace kel
