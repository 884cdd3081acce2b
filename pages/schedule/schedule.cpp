/*
 * Computes the timetable page's geometry and the contents of its side card without touching any
 * window. scheduleLayout turns the buttons' natural widths into boxes through fitToolbar, then
 * splits the space below the toolbar into the grid card and a fixed-width side column. sideTop,
 * selInfo, unplacedRow and avoidSummary turn a Solver and its stats into the strings and colors
 * that the window side draws. Solver lookups go through the local at helper, so a bad index or an
 * empty entry gives an empty text instead of a read past the end. exportName, printableName and
 * printMenu supply the export file names and the print popup.
 */
#include "pages/schedule/schedule.h"

#include <algorithm>

#include "kit/controls.h"
#include "kit/toolbar.h"
#include "model/text.h"
#include "shell/names.h"

namespace kel {

const char* const kRebuildQuestion =
    "Составить расписание заново?\n\nВсе уроки, кроме закреплённых, будут расставлены по-новому.";
const char* const kClearQuestion = "Убрать из расписания все незакреплённые уроки?";
const char* const kScheduleGuidance =
    "Перетащите урок мышью или щёлкните его, а потом новую клетку. Щелчок по пустой клетке — выбрать, какой урок "
    "поставить сюда (в виде «Учителя» — урок этого учителя).";
const char* const kSolvingTitle = "Составляю расписание…";
const char* const kSolvingStopHint = "Можно нажать «Остановить» — сохранится лучший вариант";

const std::array<LegendEntry, 3> moveLegend = {
    {{moveFree, "свободно"}, {moveSwap, "обмен"}, {moveDisplace, "вытеснить"}}};

// Every size goes through S, so the fixed figures are at the unscaled size. pad centres the button
// height inside the nominal 50-unit band. The toolbar box grows by f.height - bh, so when
// fitToolbar wraps the right group onto a second row, the toolbar and everything laid out below it
// move down.
ScheduleLayout scheduleLayout(int x, int y, int w, int h, const ScheduleWidths& nat) {
  ScheduleLayout L;
  const int p = PagePad();
  const int bh = BtnH(), pad = (S(50) - bh) / 2;
  const int tx = x + p, tw = w - 2 * p;
  const int b = nat.bare;
  // Each button gets its full width and its icon-only width. The bare width is 0 for every button
  // when nat.bare is 0, and extra widens the solve button in both widths. The drop figures follow
  // the order the header gives for losing texts: print 0, Excel 1, improve 3, clear 4, the toggles
  // 6 to 8 and solve 9.
  auto btn = [&](int full, int gap, int drop, int extra = 0) {
    return ToolBtn{full + extra, b > 0 ? b + extra : 0, gap, drop};
  };
  // A gap of -1 starts the second and third view toggles on their left neighbour's last pixel.
  // SchedulePage::Layout detects this overlap and clips that pixel with a window region.
  const std::vector<ToolBtn> left = {btn(nat.solve, 0, 9, S(12)), btn(nat.improve, S(8), 3), btn(nat.clear, S(8), 4),
                                     btn(nat.modes[0], S(24), 8), btn(nat.modes[1], -1, 7),
                                     btn(nat.modes[2], -1, 6)};
  const std::vector<ToolBtn> right = {btn(nat.excel, 0, 1), btn(nat.print, S(8), 0)};
  ToolbarFit f = fitToolbar(tx + S(10), y + p + pad, tw - S(20), bh, S(8), S(8), left, right);
  L.toolbar = {tx, y + p, tw, S(50) + f.height - bh};
  L.bSolve = f.left[0].box;
  // The stop button takes the solve button's box, and only one of the two is shown at a time.
  L.bStop = L.bSolve;
  L.bImprove = f.left[1].box;
  L.bClear = f.left[2].box;
  for (size_t i = 0; i < 3; i++) {
    L.modes[i] = f.left[3 + i].box;
    L.bare.modes[i] = f.left[3 + i].bare;
  }
  L.bExcel = f.right[0].box;
  L.bPrint = f.right[1].box;
  L.bare.solve = f.left[0].bare;
  L.bare.improve = f.left[1].bare;
  L.bare.clear = f.left[2].bare;
  L.bare.excel = f.right[0].bare;
  L.bare.print = f.right[1].bare;

  // The side column has a fixed width of S(290), and the grid card takes the rest of the toolbar's
  // width less one pad. Both run down to the page's bottom padding.
  const int sdW = S(290);
  L.gridCard.x = L.toolbar.x;
  L.gridCard.y = L.toolbar.y + L.toolbar.h + p;
  L.gridCard.w = L.toolbar.w - sdW - p;
  L.gridCard.h = y + h - p - L.gridCard.y;
  const Area& g = L.gridCard;
  // The grid window is inset by 6 on each side. It is clamped at 0 so that a tiny page gives an
  // empty window rather than a negative size.
  L.gridWin = {g.x + S(6), g.y + S(6), std::max(g.w - S(12), 0), std::max(g.h - S(12), 0)};
  L.side = {g.x + g.w + p, g.y, sdW, g.h};
  L.listY = g.y + S(110);
  // The list gets 45% of the card height left below its top offset, with a floor of S(90). For
  // example, a 600-unit card at scale 1 gives (600 - 110) * 45 / 100 = 220. infoY then sits below
  // the 32-unit caption, the list and a 12-unit gap, and paintInfo draws from there.
  int listH = std::max(S(90), (g.h - S(110)) * 45 / 100);
  L.list = {L.side.x + S(8), L.listY + S(32), sdW - S(16), listH};
  L.infoY = L.listY + S(32) + listH + S(12);
  return L;
}

// Boxes are placed inside the side card with a 14-unit inset. During a solve the card shows the
// solve title, the progress bar, the unplaced hours and the stop hint, then returns. Otherwise the
// figures come from st, and a null st leaves the top empty.
SideTop sideTop(const Area& side, bool solving, const Progress& prog, const SolverStats* st) {
  SideTop t;
  const int x0 = side.x + S(14), w0 = side.w - S(28), top = side.y + S(10);
  auto add = [&](std::string s, uint32_t c, SideFont f, int dy, int h, bool wrap = false) {
    t.texts.push_back({std::move(s), c, f, {x0, top + dy, w0, h}, wrap});
  };
  if (solving) {
    add(kSolvingTitle, colInk, SideFont::Bold, 0, S(22));
    t.bar = true;
    t.barBox = {x0, top + S(30), w0, S(8)};
    t.frac = prog.Frac;
    t.barColor = colAccent;
    add("Не расставлено: " + itoa(prog.Unplaced) + " ч.", colMuted, SideFont::UI, S(44), S(20));
    add(kSolvingStopHint, colMuted, SideFont::Small, S(66), S(20));
    return t;
  }
  if (!st) return t;
  // A total of zero or less means no workload has been entered, so the card shows a wrapping hint
  // and no bar.
  if (st->Total <= 0) {
    add("Нагрузка не заполнена", colInk, SideFont::Bold, 0, S(22));
    add("Откройте вкладку «Нагрузка» и укажите предметы и часы для каждого класса.", colMuted, SideFont::Small,
        S(26), S(60), true);
    return t;
  }
  std::string title = "Расставлено не всё";
  uint32_t c = colWarning;
  // The title follows the counts: nothing placed gives muted "not built", even when Unplaced is
  // positive; nothing left unplaced gives success; anything in between gives a warning.
  if (st->Placed <= 0) {
    title = "Расписание ещё не составлено";
    c = colMuted;
  } else if (st->Unplaced <= 0) {
    title = "Расписание составлено";
    c = colSuccess;
  }
  add(title, c, SideFont::Bold, 0, S(22));
  t.bar = true;
  t.barBox = {x0, top + S(28), w0, S(8)};
  // Total is positive here, so the division is defined. For example, 180 placed of 200 gives a bar
  // at 0.9.
  t.frac = double(st->Placed) / double(st->Total);
  t.barColor = c;
  add("Уроков: " + itoa(st->Placed) + " из " + itoa(st->Total), colInk, SideFont::UI, S(42), S(20));
  add("Окна у учителей: " + itoa(st->Windows) + "   ·   у классов: " + itoa(st->ClassGaps), colMuted, SideFont::UI,
      S(62), S(20));
  if (st->Placed > 0 && st->Unmet > 0)
    add("Пожелания учителей не выполнены: " + itoa(st->Unmet), colWarning, SideFont::UI, S(82), S(20));
  return t;
}

PillLook unplacedPill(int rows) {
  if (rows <= 0) return {"0", colSuccessBg, colSuccess};
  return {itoa(rows), colWarningBg, colWarning};
}

std::string avoidSummary(const std::vector<std::string>& list) {
  if (list.empty()) return {};
  std::string s = "Не удалось учесть пожелания: ";
  size_t n = std::min<size_t>(list.size(), 4);
  for (size_t i = 0; i < n; i++) s += (i ? "; " : "") + list[i];
  // Only the first four entries are named. Seven entries give four names and " и ещё 3", while
  // exactly four get no suffix.
  if (list.size() >= 5) s += " и ещё " + itoa(int64_t(list.size() - 4));
  return s;
}

namespace {
template <class P>
const P* at(const std::vector<P>& v, int i) {
  // Returns a pointer only when the index is in range and the entry tests true. Negative indices
  // and empty entries give null.
  return i >= 0 && i < int(v.size()) && v[size_t(i)] ? &v[size_t(i)] : nullptr;
}
}  // namespace

SelInfo selInfo(const Solver& s, int block) {
  SelInfo info;
  // A block out of range yields an empty SelInfo. The rows for teacher and room are skipped when
  // their entries are missing.
  if (block < 0 || block >= int(s.U.size())) return info;
  const unit& u = s.U[size_t(block)];
  const auto* subj = at(s.Sub, u.s);
  int32_t color = subj ? (*subj)->Color : 11;
  // A missing subject uses color 11. The double modulo maps any color, including negative ones,
  // into 0..11, so -1 becomes 11.
  const PaletteEntry& pal = subjectPalette[((color % 12) + 12) % 12];
  info.subject = subj ? (*subj)->Name : std::string();
  info.fill = pal.Fill;
  info.text = pal.Text;
  const auto* cls = at(s.Cls, u.c);
  std::string who = u.g > 0 ? "группа " + itoa(u.g) + " из " + itoa(u.gm) : std::string("весь класс");
  info.rows.push_back({"Класс", (cls ? (*cls)->Name : std::string()) + ", " + who});
  if (const auto* t = at(s.Tch, u.t)) info.rows.push_back({"Учитель", (*t)->Name});
  if (const auto* r = at(s.Rms, u.r)) info.rows.push_back({"Кабинет", (*r)->Name});
  std::string when = "не расставлен";
  // A negative d means the lesson is unplaced. p is zero-based and is shown plus one, and ln 2
  // marks a double lesson.
  if (u.d >= 0)
    when = std::string(dayName(u.d)) + ", " + itoa(u.p + 1) + "-й урок" + (u.ln == 2 ? " (пара)" : "");
  info.rows.push_back({"Когда", when});
  if (u.pin) info.rows.push_back({"", "закреплён"});
  return info;
}

std::array<std::string, 3> unplacedRow(const Solver& s, int block) {
  std::array<std::string, 3> r;
  if (block < 0 || block >= int(s.U.size())) return r;
  const unit& u = s.U[size_t(block)];
  if (const auto* c = at(s.Cls, u.c)) r[0] = (*c)->Name;
  if (const auto* sb = at(s.Sub, u.s)) r[1] = (*sb)->Short;
  if (u.ln == 2) r[1] += " (пара)";
  if (u.g > 0) r[1] += " гр." + itoa(u.g);
  const auto* t = at(s.Tch, u.t);
  // An absent teacher or an empty short name shows a dash.
  r[2] = t && !(*t)->Short.empty() ? (*t)->Short : std::string("—");
  return r;
}

std::string exportName(const std::string& school, const std::string& ext) {
  std::string name = safeName(school);
  // The generic word replaces the school name when the name is empty, equals the default name, or
  // is reduced to nothing by safeName.
  if (school.empty() || school == kDefaultSchool || name.empty()) name = "школы";
  return "Расписание " + name + ext;
}

std::string printableName(int hour, int minute, int second) {
  auto two = [](int v) {
    // Each field is clamped to 0..99 and written as two digits, so 9 becomes "09".
    v = clamp(v, 0, 99);
    return std::string(1, char('0' + v / 10)) + char('0' + v % 10);
  };
  return "Kelmora_" + two(hour) + two(minute) + two(second) + ".html";
}

Menu printMenu(const Project& p, PictureIds* ids) {
  Menu m;
  m.push_back(menuItem(kPrintOpen, "Открыть для печати (в браузере, Ctrl+P)"));
  m.push_back(menuItem(kPrintSave, "Сохранить страницу для сайта школы…"));
  m.push_back(menuSeparator());
  // pictureMenu appends its items with IDs from kPictureBase. Their mapping is handed back through
  // ids only when ids is non-null.
  PictureIds got = pictureMenu(m, kPictureBase, p);
  if (ids) *ids = std::move(got);
  return m;
}

}  // namespace kel
