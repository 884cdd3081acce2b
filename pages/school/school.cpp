/*
 * Turns the project's classes, teachers, subjects and rooms into what their pages show and edit,
 * and writes edited forms back into the project. For each kind, a fill function sets the form's
 * combo values and week flags from a stored record or from defaults. A save function cleans and
 * checks the typed names, makes records with new IDs when needed and forces numbers into range. A
 * static column table feeds both the list rows and the cell colors. Summary panels are lists of
 * PanelOp drawing steps built from the project and, for teachers and rooms, from an optional
 * solver's placed lessons; names are cut to different rune counts depending on where they appear.
 */
#include "pages/school/school.h"

#include <algorithm>
#include <cstdlib>

#include "export/table.h"
#include "kit/controls.h"
#include "model/plan.h"
#include "model/text.h"
#include "model/validate.h"
#include "pages/common/crud.h"
#include "solver/solver.h"

namespace kel {

// Indexed by the difficulty itself, 1 to 13. Slot 0 is an empty label so that difficultyItems can
// use the value as the index with no offset.
const std::array<const char*, 14> difficultyScale = {
    "",   "1 — очень лёгкий", "2",          "3 — музыка, ИЗО",          "4",
    "5 — литература",         "6 — история", "7 — биология",             "8 — русский, иностранный",
    "9 — физика",             "10 — математика", "11 — химия", "12", "13 — самый трудный",
};

namespace {

// The 84 stored flags of a grid's cells (cut or padded).
List<bool> weekFlags(const std::vector<bool>& cells) {
  // The result always has exactly kWeekFlags entries. Cells past that are dropped and missing ones
  // stay false, so a stored Busy or Avoid list has a fixed length whatever the form sent.
  List<bool> out;
  out.resize(kWeekFlags, false);
  for (size_t i = 0; i < cells.size() && i < size_t(kWeekFlags); i++) out[i] = cells[i];
  return out;
}

// An all-false week, used as the busy and avoid grids of a new record's form.
List<bool> clearedWeek() { return weekFlags({}); }

// kNoItem (nothing picked in a combo) maps to the fallback. Any other value is clamped to [lo,
// hi], with hi raised to lo first so std::clamp always gets lo <= hi. Example: Start with Periods
// 0 gives hi -1, which becomes 0, so the range is [0, 0].
int clampID(int v, int lo, int hi, int none) { return v == kNoItem ? none : std::clamp(v, lo, std::max(lo, hi)); }
// kNoItem becomes lo itself, and values below lo are raised to it.
int atLeast(int v, int lo) { return v == kNoItem ? lo : std::max(v, lo); }
// Zero, negative values and kNoItem all store 0, which the records use for "no room" and "no
// head".
int positiveOr0(int v) { return v != kNoItem && v > 0 ? v : 0; }

// Puts sep only between parts, so an empty list gives "" and one part gives that part alone.
std::string join(const std::vector<std::string>& parts, const std::string& sep) {
  std::string out;
  for (size_t i = 0; i < parts.size(); i++) {
    if (i) out += sep;
    out += parts[i];
  }
  return out;
}

// Days and Periods are clamped to the week grid's bounds, so loops built on them stay inside the
// flag layout even if the project stores larger numbers.
int weekDays(const Project& p) { return std::clamp(int(p.Days), 0, kWeekDays); }
int dayPeriods(const Project& p) { return std::clamp(int(p.Periods), 0, kDayPeriods); }

// A short list reads as false past its end. A negative BusyIdx result turns into a huge size_t and
// also fails the size check.
bool flagAt(const List<bool>& f, int d, int p) {
  size_t i = size_t(BusyIdx(d, p));
  return i < f.size() && f[i];
}

// A fraction for a bar; the divisor taken as 1 when below 2.
double ratio(int64_t part, int64_t whole) { return double(part) / double(whole < 2 ? 1 : whole); }

// Only the fields every kind shares are set here. Callers set the kind-specific ones (icon,
// fraction, radius) on the returned copy.
PanelOp op(PanelOp::Kind k, Area box, std::string text, PanelFont font, uint32_t color) {
  PanelOp o;
  o.kind = k;
  o.box = box;
  o.text = std::move(text);
  o.font = font;
  o.color = color;
  return o;
}
PanelOp line(Area box, std::string text, PanelFont font, uint32_t color) {
  return op(PanelOp::Line, box, std::move(text), font, color);
}
// The fraction is passed on unclamped, so an overload gives a value above 1. Example: 35 hours
// against a norm of 32 gives about 1.09.
PanelOp barOp(Area box, double fraction, uint32_t color) {
  PanelOp o = op(PanelOp::Bar, box, "", PanelFont::UI, color);
  o.fraction = fraction;
  return o;
}

// The names of a save, each cleaned as an imported name: a selected record's one name, else
// several cut by splitNames.
std::vector<std::string> typedNames(int32_t id, std::string_view text, bool blanks) {
  // A nonzero id means an existing record is being edited, so the whole text stays one name. Only
  // a new record (id 0) may be split into several names. A name that cleans to empty gives an
  // empty vector, which the save functions report as a missing name.
  if (id != 0) {
    std::string one = cleanName(text);
    if (one.empty()) return {};
    return {one};
  }
  std::vector<std::string> out;
  for (const std::string& piece : splitNames(cleanCell(text), blanks))
    if (std::string name = cleanName(piece); !name.empty()) out.push_back(std::move(name));
  return out;
}

// A stored name as its field shows it; a save of that text keeps the whole stored name.
std::string shownName(const std::string& stored) { return cutRunes(stored, size_t(kNameFieldChars)); }
// True only when the stored name is longer than the field can show and the typed text still equals
// its cut form, that is, the user left the field as it was. The save then keeps the full stored
// name instead of writing back the cut one.
bool keepsStored(std::string_view typed, const std::string& stored) {
  return runeCount(stored) > size_t(kNameFieldChars) && typed == shownName(stored);
}

// A name as a message box, the status line, a card's title or a summary panel quotes it.
std::string quoted(std::string_view name) { return cutRunes(name, kShownNameRunes); }

// A name as a list's cell keeps it (for its tip) and as a drop-down list shows it.
std::string cell(std::string_view s) { return cutRunes(s, kListTipRunes); }
std::string item(std::string_view s) { return cutRunes(s, kListCellRunes); }

// A summary panel's text: a line or a few wrapped lines show no more than this.
constexpr size_t kPanelTextRunes = 500;
std::string panelText(std::string_view s) { return cutRunes(s, kPanelTextRunes); }

// Builds the label for a per-day limit of n lessons; subjectPerDayItems and the extra rule in
// subjectFill both use it.
std::string perDayLabel(int n) { return "не более " + itoa(n); }

// The teacher's subjects by their short names, each as a message quotes it, in load order.
std::string teacherSubjects(const Project& p, int32_t id) {
  // seen removes repeats, so a subject taught in several classes appears once, in the order of its
  // first load. Null loads are skipped, and a subject ID with no record shows a dash.
  std::vector<int32_t> seen;
  std::vector<std::string> parts;
  for (auto& l : p.Loads) {
    if (!l || l->Teacher != id || std::find(seen.begin(), seen.end(), l->Subject) != seen.end()) continue;
    seen.push_back(l->Subject);
    SubjectP s = p.Subject(l->Subject);
    parts.push_back(s ? quoted(s->Short) : "—");
  }
  return cell(join(parts, ", "));
}

// Under the rate gives the warning color and over it the danger color. Every other state counts as
// within the rate and gives the success color.
uint32_t loadColor(int64_t hours, int32_t rate) {
  switch (LoadState(hours, rate).State) {
    case LoadUnder: return colWarning;
    case LoadOver: return colDanger;
    default: return colSuccess;
  }
}

}  // namespace

// ---- shared ------------------------------------------------------------------------------

std::string busyDays(const Project& p, const List<bool>& flags) {
  // For each day in range, counts the closed periods. A fully closed day gets its short name, a
  // partly closed one gets the name with the "part" marker, and open days are skipped. No closed
  // day at all gives a dash.
  std::vector<std::string> parts;
  int np = dayPeriods(p);
  for (int d = 0; d < weekDays(p); d++) {
    int closed = 0;
    for (int q = 0; q < np; q++) closed += flagAt(flags, d, q);
    if (closed == 0) continue;
    parts.push_back(closed == np ? std::string(dayShortName(d)) : std::string(dayShortName(d)) + " (част.)");
  }
  return parts.empty() ? "—" : join(parts, ", ");
}

std::string wishText(const Project& p, const Teacher& t) {
  std::vector<std::string> parts;
  // MethodDay uses the methodDayItems encoding: -1 means any day, chosen by the program; 1 to Days
  // means that day, 1-based, hence the d - 1; 0 or an out-of-range value adds nothing.
  if (t.MethodDay == -1)
    parts.push_back("метод. день");
  else if (t.MethodDay >= 1 && t.MethodDay <= weekDays(p))
    parts.push_back(std::string("метод. ") + dayShortName(t.MethodDay - 1));
  if (t.NoGaps) parts.push_back("без окон");
  if (t.NoFirst) parts.push_back("не 1-е");
  // Counts avoided periods that are not also busy, so a period marked both ways counts only as
  // busy. Example: 3 avoided periods, one of them busy, gives "2 ур.".
  int n = 0;
  for (int d = 0; d < weekDays(p); d++)
    for (int q = 0; q < dayPeriods(p); q++) n += t.AvoidAt(d, q) && !flagAt(t.Busy, d, q);
  if (n > 0) parts.push_back(itoa(n) + " ур.");
  return parts.empty() ? "—" : join(parts, ", ");
}

ComboItems roomItems(const Project& p, const std::string& first) {
  // The first entry has ID 0, the "no room" value that positiveOr0 stores; the caller supplies its
  // label.
  ComboItems it{{first}, {0}};
  for (auto& r : p.Rooms) {
    it.labels.push_back(item(r->Name));
    it.ids.push_back(r->ID);
  }
  return it;
}

// The offered values are 1 to Periods; with Periods 0 the list is empty.
ComboItems perDayItems(const Project& p) { return numItems(1, p.Periods, ""); }

// ---- classes -----------------------------------------------------------------------------

ComboItems startItems(const Project& p) {
  // Labels are 1-based and IDs are 0-based period indices, matching Class::Start. Example: the
  // label for the 3rd lesson carries ID 2.
  ComboItems it;
  for (int n = 1; n <= p.Periods; n++) {
    it.labels.push_back("с " + itoa(n) + "-го урока");
    it.ids.push_back(n - 1);
  }
  return it;
}

ComboItems headItems(const Project& p) {
  ComboItems it{{"— не указан —"}, {0}};
  for (auto& t : p.Teachers) {
    it.labels.push_back(item(t->Name));
    it.ids.push_back(t->ID);
  }
  return it;
}

// With id 0 or an unknown class, the form gets defaults: at most min(Periods, 6) lessons a day,
// starting at the first period, no room, no head and an empty week. Example: Periods 5 gives a
// default of 5, Periods 8 gives 6.
ClassFill classFill(const Project& p, int32_t id) {
  ClassFill f;
  ClassP c = id ? p.Class(id) : nullptr;
  const ComboItems rooms = roomItems(p, "— нет —"), heads = headItems(p);
  if (!c) {
    f.maxPerDay = pickValue(perDayItems(p), std::min<int>(p.Periods, 6), ValueRule::nearest());
    f.start = pickValue(startItems(p), 0, ValueRule::nearest());
    f.room = pickValue(rooms, 0, ValueRule::orElse(0));
    f.head = pickValue(heads, 0, ValueRule::orElse(0));
    f.busy = clearedWeek();
    return f;
  }
  // The name field gets the cut form, which keepsStored recognises when the form is saved.
  f.name = shownName(c->Name);
  f.maxPerDay = pickValue(perDayItems(p), c->MaxPerDay, ValueRule::nearest());
  f.start = pickValue(startItems(p), c->Start, ValueRule::nearest());
  f.room = pickValue(rooms, c->Room, ValueRule::orElse(0));
  f.head = pickValue(heads, c->Head, ValueRule::orElse(0));
  f.busy = normBusy(c->Busy);
  return f;
}

SaveResult saveClass(Project& p, int32_t id, const ClassForm& f) {
  SaveResult r;
  ClassP old = id ? p.Class(id) : nullptr;
  // An untouched cut name keeps the full stored name. Otherwise the typed text is cleaned and, for
  // a new class only, may hold several names, split with blanks allowed.
  std::vector<std::string> names = old && keepsStored(f.name, old->Name) ? std::vector{old->Name}
                                                                         : typedNames(id, f.name, true);
  if (names.empty() || names[0].empty()) {
    r.err = "Введите название класса, например 5А";
    return r;
  }
  // Every name is checked before any record is made, so a clash leaves the project unchanged.
  // Names are compared with equalFold against every class except the one being edited, and against
  // the earlier names in the same batch. Example: "5а, 5А" fails on the second name.
  for (size_t i = 0; i < names.size(); i++) {
    bool clash = false;
    for (auto& c : p.Classes) clash = clash || (c->ID != id && equalFold(c->Name, names[i]));
    // the same name twice in one batch is a duplicate too
    for (size_t j = 0; j < i; j++) clash = clash || equalFold(names[j], names[i]);
    if (clash) {
      r.err = "Класс «" + quoted(names[i]) + "» уже есть";
      return r;
    }
  }
  // Each name gets its own record with the same settings. When editing, p.Class(id) returns the
  // same record, and names then holds a single entry.
  for (const std::string& name : names) {
    ClassP c = id ? p.Class(id) : nullptr;
    if (!c) {
      c = std::make_shared<Class>();
      c->ID = p.NewID();
      p.Classes.push_back(c);
    }
    c->Name = name;
    // The lessons-per-day limit is clamped to 1 to Periods and the start to 0 to Periods - 1. If
    // nothing was picked, the limit becomes 1 and the start 0.
    c->MaxPerDay = clampID(f.maxPerDay, 1, p.Periods, 1);
    c->Start = clampID(f.start, 0, p.Periods - 1, 0);
    c->Room = positiveOr0(f.room);
    // The class head is stored only when one class is saved; each class in a batch of several gets
    // no head.
    c->Head = names.size() == 1 ? positiveOr0(f.head) : 0;
    c->Busy = weekFlags(f.busy);
    // After a batch, r.id holds the ID of the last class created.
    r.id = c->ID;
  }
  // The message depends on the case: editing, adding one class (which names it), or adding several
  // (which gives the count).
  if (id != 0)
    r.ok = "Класс сохранён";
  else if (names.size() == 1)
    r.ok = "Класс " + quoted(names[0]) + " добавлен";
  else
    r.ok = "Добавлено классов: " + itoa(int64_t(names.size()));
  return r;
}

std::string classTitle(const Project& p, int32_t id) {
  ClassP c = p.Class(id);
  return "Класс " + (c ? quoted(c->Name) : std::string("—"));
}

// Built once on the first call and shared by classRow and classColor. Each entry has a header, a
// number and a text function, and some also have a color function.
const std::vector<ListColumn<Class>>& classColumns() {
  static const std::vector<ListColumn<Class>> cols = {
      {"Класс", 3, [](const Project&, const Class& c) { return cell(c.Name); }},
      {"Часов / норма", 4,
       [](const Project& p, const Class& c) {
         // The norm is shown after a slash only when ClassNorm gives a positive Max.
         std::string hours = itoa(p.ClassHours(c.ID));
         int norm = ClassNorm(p, c).Max;
         if (norm > 0) hours += " / " + itoa(norm);
         return hours;
       },
       [](const Project& p, const Class& c) -> uint32_t {
         // The cap is the norm when there is one, else MaxPerDay × Days. Hours above the cap get
         // the danger color, and 0 (no special color) otherwise. Example: no norm, 6 lessons a
         // day, 5 days gives a cap of 30, so 31 hours shows red.
         int norm = ClassNorm(p, c).Max;
         int64_t cap = norm > 0 ? int64_t(norm) : int64_t(c.MaxPerDay) * p.Days;
         return p.ClassHours(c.ID) > cap ? colDanger : 0;
       }},
      {"В день до", 3, [](const Project&, const Class& c) { return itoa(c.MaxPerDay); }},
      {"Начало", 3, [](const Project&, const Class& c) { return "с " + itoa(int64_t(c.Start) + 1) + "-го"; }},
      {"Кабинет", 3,
       [](const Project& p, const Class& c) {
         RoomP r = p.Room(c.Room);
         return r ? cell(r->Name) : std::string();
       }},
      {"Кл. руководитель", 5,
       [](const Project& p, const Class& c) {
         // Head 0 means none, and the lookup is skipped in that case.
         TeacherP head = c.Head ? p.Teacher(c.Head) : nullptr;
         return head ? cell(head->Short) : std::string();
       }},
  };
  return cols;
}

// An unknown ID gives an empty row, and its color lookup below gives 0.
std::vector<std::string> classRow(const Project& p, int32_t id) {
  ClassP c = p.Class(id);
  return c ? rowTexts(classColumns(), p, *c) : std::vector<std::string>{};
}

uint32_t classColor(const Project& p, int32_t id, int col) {
  ClassP c = p.Class(id);
  return c ? cellColor(classColumns(), p, *c, col) : 0;
}

std::string classDeleteQuestion(const Project& p, int32_t id) {
  ClassP c = p.Class(id);
  return "Удалить класс «" + quoted(c ? c->Name : std::string()) + "» вместе с его нагрузкой и уроками?";
}

// ---- teachers ----------------------------------------------------------------------------

std::string rateLabel(int n) {
  // Only 9, 18, 27 and 36 hours get a note giving the share of a full rate; every other value is
  // shown as plain hours.
  std::string s = itoa(n) + " ч.";
  switch (n) {
    case 9: return s + " (½ ставки)";
    case 18: return s + " (1 ставка)";
    case 27: return s + " (1,5 ставки)";
    case 36: return s + " (2 ставки)";
    default: return s;
  }
}

// Offers 1 to 36 hours; each item's ID is the hour count itself.
ComboItems rateItems() {
  ComboItems it;
  for (int n = 1; n <= 36; n++) {
    it.labels.push_back(rateLabel(n));
    it.ids.push_back(n);
  }
  return it;
}

// The IDs 0 and 1 become false and true for NoFirst and NoGaps in saveTeacher.
ComboItems firstItems() { return {{"можно ставить", "лучше не ставить"}, {0, 1}}; }
ComboItems windowItems() { return {{"как у всех", "без окон"}, {0, 1}}; }

// The IDs follow the MethodDay encoding: 0 for none, 1 to Days for a 1-based day, and -1 for "any"
// as the last item.
ComboItems methodDayItems(const Project& p) {
  ComboItems it{{"нет"}, {0}};
  for (int d = 1; d <= weekDays(p); d++) {
    it.labels.push_back(dayName(d - 1));
    it.ids.push_back(d);
  }
  it.labels.push_back("любой (подберёт программа)");
  it.ids.push_back(-1);
  return it;
}

TeacherFill teacherFill(const Project& p, int32_t id) {
  TeacherFill f;
  TeacherP t = id ? p.Teacher(id) : nullptr;
  const ComboItems rooms = roomItems(p, "— нет —");
  if (!t) {
    // A new teacher defaults to a rate of 18 hours, a per-day limit of Periods, and no room, no
    // restrictions and no method day.
    f.rate = pickValue(rateItems(), 18, ValueRule::nearest());
    f.maxPerDay = pickValue(perDayItems(p), p.Periods, ValueRule::nearest());
    f.room = pickValue(rooms, 0, ValueRule::orElse(0));
    f.noFirst = pickValue(firstItems(), 0, ValueRule::nearest());
    f.noGaps = pickValue(windowItems(), 0, ValueRule::nearest());
    f.methodDay = pickValue(methodDayItems(p), 0, ValueRule::orElse(0));
    f.busy = f.avoid = clearedWeek();
    return f;
  }
  f.name = shownName(t->Name);
  // The extra rule gets a label function for the stored rate, and fits the same pattern as the
  // difficulty and per-day fields below.
  f.rate = pickValue(rateItems(), t->Rate, ValueRule::extra([](int n) { return itoa(n) + " ч."; }));
  f.maxPerDay = pickValue(perDayItems(p), t->MaxPerDay, ValueRule::nearest());
  f.room = pickValue(rooms, t->Room, ValueRule::orElse(0));
  f.noFirst = pickValue(firstItems(), t->NoFirst ? 1 : 0, ValueRule::nearest());
  f.noGaps = pickValue(windowItems(), t->NoGaps ? 1 : 0, ValueRule::nearest());
  f.methodDay = pickValue(methodDayItems(p), t->MethodDay, ValueRule::orElse(0));
  f.busy = normBusy(t->Busy);
  f.avoid = normBusy(t->Avoid);
  return f;
}

SaveResult saveTeacher(Project& p, int32_t id, const TeacherForm& f) {
  SaveResult r;
  TeacherP old = id ? p.Teacher(id) : nullptr;
  // Teacher names are never split, so one save always makes or updates exactly one teacher. Unlike
  // classes and subjects, no duplicate-name check is done.
  std::string name = old && keepsStored(f.name, old->Name) ? old->Name : cleanName(f.name);
  if (name.empty()) {
    r.err = "Введите фамилию, имя и отчество учителя";
    return r;
  }
  TeacherP t = id ? p.Teacher(id) : nullptr;
  if (!t) {
    t = std::make_shared<Teacher>();
    t->ID = p.NewID();
    p.Teachers.push_back(t);
  }
  t->Name = name;
  // The short name is rebuilt from the full name on every save, so it follows renames.
  t->Short = ShortName(name);
  t->Rate = atLeast(f.rate, 1);
  t->MaxPerDay = clampID(f.maxPerDay, 1, p.Periods, 1);
  t->Room = positiveOr0(f.room);
  t->NoFirst = f.noFirst == 1;
  t->NoGaps = f.noGaps == 1;
  // If nothing was picked, MethodDay becomes 0 (no method day). The picked values -1 and 1 to Days
  // are stored as they are.
  t->MethodDay = f.methodDay == kNoItem ? 0 : f.methodDay;
  t->Busy = weekFlags(f.busy);
  t->Avoid = weekFlags(f.avoid);
  r.id = t->ID;
  // The message for a new teacher quotes the short name, not the full one.
  r.ok = id != 0 ? "Сохранено" : "Учитель " + quoted(t->Short) + " добавлен";
  return r;
}

std::string teacherTitle(const Project& p, int32_t id) {
  TeacherP t = p.Teacher(id);
  return t ? quoted(t->Name) : "—";
}

const std::vector<ListColumn<Teacher>>& teacherColumns() {
  static const std::vector<ListColumn<Teacher>> cols = {
      {"Ф. И. О.", 6, [](const Project&, const Teacher& t) { return cell(t.Name); }},
      {"Нагрузка (ч. из ставки)", 5,
       [](const Project& p, const Teacher& t) { return LoadText(p.TeacherHours(t.ID), t.Rate); },
       [](const Project& p, const Teacher& t) { return loadColor(p.TeacherHours(t.ID), t.Rate); }},
      {"Предметы", 5, [](const Project& p, const Teacher& t) { return teacherSubjects(p, t.ID); }},
      {"Не работает", 3, [](const Project& p, const Teacher& t) { return busyDays(p, t.Busy); }},
      {"Пожелания", 3, [](const Project& p, const Teacher& t) { return wishText(p, t); }},
  };
  return cols;
}

std::vector<std::string> teacherRow(const Project& p, int32_t id) {
  TeacherP t = p.Teacher(id);
  return t ? rowTexts(teacherColumns(), p, *t) : std::vector<std::string>{};
}

uint32_t teacherColor(const Project& p, int32_t id, int col) {
  TeacherP t = p.Teacher(id);
  return t ? cellColor(teacherColumns(), p, *t, col) : 0;
}

// Counts teachers under and over their rate with the same LoadState test that colors the load
// column.
std::string teacherSummary(const Project& p) {
  int under = 0, over = 0;
  for (auto& t : p.Teachers) {
    int s = LoadState(p.TeacherHours(t->ID), t->Rate).State;
    under += s == LoadUnder;
    over += s == LoadOver;
  }
  if (under == 0 && over == 0) return "Нагрузка всех учителей в пределах ставки";
  return "Недогруз: " + itoa(under) + "  ·  перегруз: " + itoa(over) + "  —  нагрузку меняют на вкладке «Нагрузка»";
}

std::string teacherDeleteQuestion(const Project& p, int32_t id) {
  TeacherP t = p.Teacher(id);
  return "Удалить учителя «" + quoted(t ? t->Name : std::string()) + "»?\nЕго уроки останутся без учителя.";
}

// ---- subjects ----------------------------------------------------------------------------

ComboItems colorItems() {
  // Twelve palette entries, each with its index as ID. subjectFill and the default color both rely
  // on that count through their % 12.
  ComboItems it;
  for (int i = 0; i < 12; i++) {
    it.labels.push_back(subjectPalette[i].Name);
    it.ids.push_back(i);
  }
  return it;
}

ComboItems difficultyItems() {
  ComboItems it;
  // The IDs are 1 to 13 and index difficultyScale directly, skipping its empty slot 0.
  for (int i = 1; i <= 13; i++) {
    it.labels.push_back(difficultyScale[size_t(i)]);
    it.ids.push_back(i);
  }
  return it;
}

ComboItems subjectPerDayItems() { return {{perDayLabel(1), perDayLabel(2), perDayLabel(3)}, {1, 2, 3}}; }

// Names of up to 12 runes are kept whole. Longer ones become their first 10 runes plus a dot.
// Example: a 15-rune name gives 10 runes and ".".
std::string autoShort(std::string_view name) {
  if (runeCount(name) <= 12) return std::string(name);
  return firstRunes(name, 10) + ".";
}

SubjectFill subjectFill(const Project& p, int32_t id) {
  SubjectFill f;
  SubjectP s = id ? p.Subject(id) : nullptr;
  const ComboItems rooms = roomItems(p, "— обычный —");
  if (!s) {
    f.difficulty = pickValue(difficultyItems(), 5, ValueRule::nearest());
    f.maxPerDay = pickValue(subjectPerDayItems(), 1, ValueRule::nearest());
    // New subjects cycle through the palette by count, so the 13th subject gets color 0 again.
    f.color = pickValue(colorItems(), int(p.Subjects.size() % 12), ValueRule::nearest());
    f.room = pickValue(rooms, 0, ValueRule::orElse(0));
    return f;
  }
  f.name = shownName(s->Name);
  f.shortName = shownName(s->Short);
  f.difficulty = pickValue(difficultyItems(), s->Difficulty, ValueRule::extra([](int n) { return itoa(n); }));
  f.maxPerDay = pickValue(subjectPerDayItems(), s->MaxPerDay, ValueRule::extra(perDayLabel));
  // Folds any stored color into 0 to 11, negatives included. Example: -1 gives ((-1 % 12) + 12) %
  // 12 = 11.
  f.color = pickValue(colorItems(), ((s->Color % 12) + 12) % 12, ValueRule::nearest());
  f.room = pickValue(rooms, s->Room, ValueRule::orElse(0));
  return f;
}

SaveResult saveSubject(Project& p, int32_t id, const SubjectForm& f) {
  SaveResult r;
  SubjectP old = id ? p.Subject(id) : nullptr;
  // A subject is always one name. It is checked with equalFold against every subject except the
  // one being edited.
  std::string name = old && keepsStored(f.name, old->Name) ? old->Name : cleanName(f.name);
  if (name.empty()) {
    r.err = "Введите название предмета";
    return r;
  }
  for (auto& s : p.Subjects)
    if (s->ID != id && equalFold(s->Name, name)) {
      r.err = "Предмет «" + quoted(name) + "» уже есть";
      return r;
    }
  SubjectP s = id ? p.Subject(id) : nullptr;
  if (!s) {
    s = std::make_shared<Subject>();
    s->ID = p.NewID();
    p.Subjects.push_back(s);
  }
  // The old name is kept so that a short name that merely repeats it can be spotted below.
  std::string prev = s->Name;
  s->Name = name;
  // An untouched cut short field keeps the stored short name. If the typed short name is empty or
  // equals the previous full name, it is replaced by autoShort of the new name, so such a short
  // name follows a rename. For a new subject both prev and Short start empty.
  if (!keepsStored(f.shortName, s->Short)) {
    std::string typed = cleanName(f.shortName);
    s->Short = typed.empty() || typed == prev ? autoShort(name) : typed;
  }
  // If nothing was picked, these fall back to their lower bounds. Color is not folded into the
  // palette range here; subjectFill does that when reading it back.
  s->Difficulty = atLeast(f.difficulty, 1);
  s->MaxPerDay = atLeast(f.maxPerDay, 1);
  s->Color = atLeast(f.color, 0);
  s->Room = positiveOr0(f.room);
  r.id = s->ID;
  r.ok = id != 0 ? "Сохранено" : "Предмет «" + quoted(name) + "» добавлен";
  return r;
}

std::string subjectTitle(const Project& p, int32_t id) {
  SubjectP s = p.Subject(id);
  return s ? quoted(s->Name) : "—";
}

const std::vector<ListColumn<Subject>>& subjectColumns() {
  static const std::vector<ListColumn<Subject>> cols = {
      {"Предмет", 6, [](const Project&, const Subject& s) { return cell(s.Name); },
       [](const Project& p, const Subject& s) { return p.subjColor(s.ID).Accent; }},
      {"Кратко", 3, [](const Project&, const Subject& s) { return cell(s.Short); }},
      {"Трудность", 2, [](const Project&, const Subject& s) { return itoa(s.Difficulty); }},
      {"В день", 2, [](const Project&, const Subject& s) { return itoa(s.MaxPerDay); }},
      {"Кабинет", 3,
       [](const Project& p, const Subject& s) {
         RoomP r = p.Room(s.Room);
         return r ? cell(r->Name) : std::string();
       }},
      {"Часов", 2,
       [](const Project& p, const Subject& s) {
         // Adds up the weekly hours of every load for this subject, across all classes and
         // teachers.
         int64_t hours = 0;
         for (auto& l : p.Loads)
           if (l->Subject == s.ID) hours += l->Hours;
         return itoa(hours);
       }},
  };
  return cols;
}

std::vector<std::string> subjectRow(const Project& p, int32_t id) {
  SubjectP s = p.Subject(id);
  return s ? rowTexts(subjectColumns(), p, *s) : std::vector<std::string>{};
}

uint32_t subjectColor(const Project& p, int32_t id, int col) {
  SubjectP s = p.Subject(id);
  return s ? cellColor(subjectColumns(), p, *s, col) : 0;
}

std::string subjectDeleteQuestion(const Project& p, int32_t id) {
  SubjectP s = p.Subject(id);
  return "Удалить предмет «" + quoted(s ? s->Name : std::string()) + "» вместе с нагрузкой по нему?";
}

// ---- rooms -------------------------------------------------------------------------------

std::string capacityLabel(int n) {
  // 2 has its own label. Other counts use Russian plural forms: endings in 1 except 11 take the
  // singular, endings 2 to 4 except 12 to 14 take the second form, and the rest take the genitive
  // plural. Example: 21 gives "класс", 3 gives "класса", 11 gives "классов".
  if (n == 2) return "2 класса (спортзал)";
  int m100 = std::abs(n % 100), m10 = std::abs(n % 10);
  const char* word = "классов";
  if (m10 == 1 && m100 != 11)
    word = "класс";
  else if (m10 >= 2 && m10 <= 4 && (m100 < 12 || m100 > 14))
    word = "класса";
  return itoa(n) + " " + word;
}

ComboItems capacityItems() { return {{capacityLabel(1), capacityLabel(2), capacityLabel(3), capacityLabel(4)}, {1, 2, 3, 4}}; }

RoomFill roomFill(const Project& p, int32_t id) {
  RoomFill f;
  RoomP r = id ? p.Room(id) : nullptr;
  if (!r) {
    f.capacity = pickValue(capacityItems(), 1, ValueRule::nearest());
    return f;
  }
  f.name = shownName(r->Name);
  f.capacity = pickValue(capacityItems(), r->Capacity, ValueRule::extra(capacityLabel));
  return f;
}

SaveResult saveRoom(Project& p, int32_t id, const RoomForm& f) {
  SaveResult r;
  // Room names split with blanks not allowed, and no duplicate-name check is done. Each name of a
  // new batch becomes a room with the same capacity.
  RoomP old = id ? p.Room(id) : nullptr;
  std::vector<std::string> names = old && keepsStored(f.name, old->Name) ? std::vector{old->Name}
                                                                         : typedNames(id, f.name, false);
  if (names.empty() || names[0].empty()) {
    r.err = "Введите название кабинета";
    return r;
  }
  for (const std::string& name : names) {
    RoomP room = id ? p.Room(id) : nullptr;
    if (!room) {
      room = std::make_shared<Room>();
      room->ID = p.NewID();
      p.Rooms.push_back(room);
    }
    room->Name = name;
    room->Capacity = atLeast(f.capacity, 1);
    r.id = room->ID;
  }
  // The count is reported even when a single room is added.
  r.ok = id != 0 ? "Сохранено" : "Добавлено кабинетов: " + itoa(int64_t(names.size()));
  return r;
}

std::string roomTitle(const Project& p, int32_t id) {
  RoomP r = p.Room(id);
  return r ? quoted(r->Name) : "";
}

// Lists holders unquoted, teachers first, then classes, then subjects; it gives "" when the room
// has none.
std::string roomHolders(const Project& p, int32_t id) {
  std::vector<std::string> parts;
  for (auto& t : p.Teachers)
    if (t->Room == id) parts.push_back(t->Short);
  for (auto& c : p.Classes)
    if (c->Room == id) parts.push_back(c->Name);
  for (auto& s : p.Subjects)
    if (s->Room == id) parts.push_back(s->Name);
  return join(parts, ", ");
}

// Collects in one pass over each list the holders per room and the load hours per effective room.
// This lets roomRow fill many rows without scanning the project again for each one. A room ID of 0
// is not listed as held.
RoomFacts roomFacts(const Project& p) {
  RoomFacts f;
  for (auto& t : p.Teachers)
    if (t->Room != 0) f.holders[t->Room].push_back(quoted(t->Short));
  for (auto& c : p.Classes)
    if (c->Room != 0) f.holders[c->Room].push_back(quoted(c->Name));
  for (auto& s : p.Subjects)
    if (s->Room != 0) f.holders[s->Room].push_back(quoted(s->Name));
  for (auto& l : p.Loads)
    if (l) f.hours[p.EffRoom(*l)] += l->Hours;
  return f;
}

const std::vector<ListColumn<RoomLine>>& roomColumns() {
  static const std::vector<ListColumn<RoomLine>> cols = {
      {"Кабинет", 4, [](const Project&, const RoomLine& l) { return cell(l.room->Name); }},
      {"Классов одновременно", 4, [](const Project&, const RoomLine& l) { return itoa(l.room->Capacity); }},
      {"Закреплён за", 8,
       [](const Project&, const RoomLine& l) {
         // A room missing from either map shows an empty holder cell and 0 hours.
         auto h = l.facts->holders.find(l.room->ID);
         return h == l.facts->holders.end() ? std::string() : cell(join(h->second, ", "));
       }},
      {"Часов", 2,
       [](const Project&, const RoomLine& l) {
         auto n = l.facts->hours.find(l.room->ID);
         return itoa(n == l.facts->hours.end() ? 0 : n->second);
       }},
  };
  return cols;
}

// Recomputes the facts on every call. Callers filling many rows should build roomFacts once and
// use the overload that takes it.
std::vector<std::string> roomRow(const Project& p, int32_t id) { return roomRow(p, id, roomFacts(p)); }

std::vector<std::string> roomRow(const Project& p, int32_t id, const RoomFacts& facts) {
  RoomP r = p.Room(id);
  // RoomLine holds raw pointers to the room and the facts, which are only valid during this call.
  return r ? rowTexts(roomColumns(), p, RoomLine{r.get(), &facts}) : std::vector<std::string>{};
}

std::string roomDeleteQuestion(const Project& p, int32_t id) {
  RoomP r = p.Room(id);
  return "Удалить кабинет «" + quoted(r ? r->Name : std::string()) + "»?";
}

// ---- summary panels ----------------------------------------------------------------------

int infoHead(Panel& out, int x, int y, int w, int icon, const std::string& title) {
  // Draws a divider line at the top, an icon and a bold title. It returns the y where the panel's
  // content starts, S(34) below the top.
  out.push_back(op(PanelOp::Fill, {x, y, w, 1}, "", PanelFont::UI, colLine));
  PanelOp ic = op(PanelOp::Icon, {x, y + S(10), S(16), S(16)}, "", PanelFont::UI, colAccent);
  ic.icon = icon;
  out.push_back(ic);
  out.push_back(line({x + S(24), y + S(8), w - S(24), S(20)}, panelText(title), PanelFont::Bold, colInk));
  return y + S(34);
}

namespace {

// "Алг 5 · Рус 4 · …": the class's subjects by their hours, most first; "" without any.
std::string classSubjects(const Project& p, int32_t id) {
  // stable_sort keeps the PlanSubjects order among subjects with equal hours; subjects with no
  // hours are left out.
  struct sh {
    std::string name;
    int64_t h;
  };
  std::vector<sh> items;
  for (const SubjectP& s : PlanSubjects(p)) {
    int64_t n = ClassSubjectHours(p, id, s->ID).Hours;
    if (n > 0) items.push_back({quoted(s->Short), n});
  }
  std::stable_sort(items.begin(), items.end(), [](const sh& a, const sh& b) { return a.h > b.h; });
  std::vector<std::string> parts;
  for (const sh& it : items) parts.push_back(it.name + " " + itoa(it.h));
  return panelText(join(parts, " · "));
}

}  // namespace

// Must mirror classPanel's layout: the header's S(34), the text line's S(22), the bar's S(12),
// S(20) for a caption and the wrapped subject lines. If the two drift apart, the card gets the
// wrong height. The subjects take at least S(18), even if fitLines returns no lines.
int classPanelHeight(const Project& p, int32_t id, int w, int lineH, const TextMeasure& width) {
  ClassP c = id ? p.Class(id) : nullptr;
  if (!c) return 0;
  int h = S(34) + S(22) + S(12);
  if (!ClassNorm(p, *c).Caption.empty()) h += S(20);
  std::string subjects = classSubjects(p, id);
  if (!subjects.empty()) h += std::max(int(fitLines(subjects, w, 1000, width).size()) * lineH, S(18));
  return h;
}

Panel classPanel(const Project& p, int32_t id, int x, int y, int w, int h) {
  Panel out;
  ClassP c = id ? p.Class(id) : nullptr;
  if (!c) return out;
  const int bottom = y + h;
  int top = infoHead(out, x, y, w, 21, "Сводка класса");
  int64_t hours = p.ClassHours(id);
  ClassNormInfo norm = ClassNorm(p, *c);
  uint32_t color = colSuccess;
  std::string text = itoa(hours) + " ч. в неделю";
  double fraction = 0;
  // With no positive norm, the bar compares hours with MaxPerDay × Days. With a norm, it compares
  // them with norm.Max, and the danger color plus the excess appear once hours exceed it. Example:
  // norm 32 and 35 hours gives "больше на 3" and a fraction of about 1.09.
  if (norm.Max <= 0) {
    fraction = ratio(hours, int64_t(c->MaxPerDay) * p.Days);
  } else {
    text += " · норма СанПиН до " + itoa(norm.Max);
    if (hours > norm.Max) {
      color = colDanger;
      text += " — больше на " + itoa(hours - norm.Max);
    }
    fraction = double(hours) / double(norm.Max);
  }
  // Zero hours replaces the text and the color; the bar is still added, with fraction 0.
  if (hours == 0) {
    text = "Нагрузки пока нет — добавьте предметы на вкладке «Нагрузка»";
    color = colMuted;
  }
  out.push_back(line({x, top, w, S(20)}, text, PanelFont::UI, color));
  top += S(22);
  out.push_back(barOp({x, top, w, S(6)}, fraction, color));
  top += S(12);
  // The caption and the subject list are drawn only while at least S(18) remains above bottom. The
  // subjects wrap into whatever height is left.
  if (!norm.Caption.empty() && bottom >= top + S(18)) {
    out.push_back(line({x, top, w, S(18)}, norm.Caption, PanelFont::Small, colMuted));
    top += S(20);
  }
  std::string subjects = classSubjects(p, id);
  if (!subjects.empty() && bottom >= top + S(18))
    out.push_back(op(PanelOp::Wrap, {x, top, w, bottom - top}, subjects, PanelFont::Small, colInk));
  return out;
}

namespace {

// The last index with this ID among the solver's records, -1 when none.
template <class T>
int lastIndexOf(const std::vector<std::shared_ptr<T>>& v, int32_t id) {
  // Searches from the end, so with repeated IDs the last match wins; null entries are skipped.
  for (size_t i = v.size(); i-- > 0;)
    if (v[i] && v[i]->ID == id) return int(i);
  return -1;
}

}  // namespace

// Has no header. It shows a bold load line colored by loadColor and a bar of hours over the rate,
// with a rate below 1 treated as 1. The per-day line needs a solver, at least S(40) of height, a
// teacher the solver knows, and at least one placed lesson. The assigned loads then wrap into the
// rest, at least S(18) high.
Panel teacherPanel(const Project& p, const Solver* sv, int32_t id, int x, int y, int w, int h) {
  Panel out;
  TeacherP t = id ? p.Teacher(id) : nullptr;
  if (!t) return out;
  int64_t hours = p.TeacherHours(id);
  uint32_t color = loadColor(hours, t->Rate);
  std::string text = "Нагрузка: " + LoadText(hours, t->Rate) + " ч.";
  std::vector<std::string> heads;
  for (auto& c : p.Classes)
    if (c->Head == id) heads.push_back(quoted(c->Name));
  if (!heads.empty()) text += "  ·  кл. рук. " + join(heads, ", ");
  out.push_back(line({x, y, w, S(20)}, panelText(text), PanelFont::Bold, color));
  out.push_back(barOp({x, y + S(22), w, S(6)}, double(hours) / double(std::max(t->Rate, 1)), color));
  y += S(34);
  h -= S(34);
  if (sv && h >= S(40)) {
    int ti = lastIndexOf(sv->Tch, id);
    if (ti >= 0 && sv->Stats().Placed > 0) {
      std::vector<std::string> days;
      for (int d = 0; d < sv->D && d < kWeekDays; d++) {
        int n = 0;
        // A period counts once if it holds any of the teacher's units, however many there are.
        for (int q = 0; q < sv->NP; q++) n += !sv->TeacherUnits(ti, d, q).empty();
        days.push_back(std::string(dayShortName(d)) + " " + itoa(n));
      }
      out.push_back(line({x, y, w, S(18)}, "По дням: " + join(days, " · ") + "   окон: " + itoa(sv->TeacherWindows(ti)),
                         PanelFont::Small, colInk));
      y += S(20);
      h -= S(20);
    }
  }
  std::vector<std::string> loads;
  for (auto& l : p.Loads)
    if (l->Teacher == id)
      loads.push_back(quoted(p.ClassName(l->Class)) + " " + quoted(p.SubjectShort(l->Subject)) + " " + itoa(l->Hours));
  std::string what =
      loads.empty() ? "Пока не ведёт уроков — назначьте на вкладке «Нагрузка»" : panelText("Ведёт: " + join(loads, ", "));
  out.push_back(op(PanelOp::Wrap, {x, y, w, std::max(h, S(18))}, what, PanelFont::Small, colMuted));
  return out;
}

Panel subjectPanel(const Project& p, int32_t id, int x, int y, int w, int h) {
  Panel out;
  // Both a zero id and an unknown subject give an empty panel.
  if (!id || !p.Subject(id)) return out;
  const int bottom = y + h;
  int top = infoHead(out, x, y, w, 21, "Где ведётся");
  struct Held {
    int32_t teacher;
    std::vector<std::string> labels;
    int64_t hours = 0;
  };
  std::vector<Held> teachers;
  std::vector<int32_t> classes;
  int64_t total = 0;
  // Groups this subject's loads by teacher in order of first appearance, and collects each
  // teacher's class labels (with the group number when Group > 0) and hour total. It also counts
  // distinct classes and total hours.
  for (auto& l : p.Loads) {
    if (l->Subject != id) continue;
    auto it = std::find_if(teachers.begin(), teachers.end(), [&](const Held& t) { return t.teacher == l->Teacher; });
    // Inserting at end() returns an iterator to the new entry, so it is updated just like an entry
    // that was found.
    if (it == teachers.end()) it = teachers.insert(teachers.end(), Held{l->Teacher, {}, 0});
    std::string label = quoted(p.ClassName(l->Class));
    if (l->Group > 0) label += " гр." + itoa(l->Group);
    it->labels.push_back(label);
    it->hours += l->Hours;
    total += l->Hours;
    if (std::find(classes.begin(), classes.end(), l->Class) == classes.end()) classes.push_back(l->Class);
  }
  // A zero total, including loads that all have 0 hours, shows only a hint.
  if (total == 0) {
    out.push_back(line({x, top, w, S(20)}, "Пока ни в одном классе — добавьте на вкладке «Нагрузка»", PanelFont::UI,
                       colMuted));
    return out;
  }
  out.push_back(line({x, top, w, S(20)},
                     "Классов: " + itoa(int64_t(classes.size())) + " · " + itoa(total) +
                         " ч. в неделю · учителей: " + itoa(int64_t(teachers.size())),
                     PanelFont::UI, colInk));
  top += S(26);
  for (const Held& t : teachers) {
    // When less than S(18) remains, an ellipsis is drawn S(4) up into the gap and the remaining
    // teachers are left out.
    if (bottom < top + S(18)) {
      out.push_back(line({x, top - S(4), w, S(18)}, "…", PanelFont::Small, colMuted));
      break;
    }
    TeacherP who = p.Teacher(t.teacher);
    // A teacher ID of 0 or one with no record is shown as not assigned.
    std::string name = who ? quoted(who->Short) : "не назначен";
    out.push_back(line({x, top, w, S(18)}, panelText(name + " — " + itoa(t.hours) + " ч.: " + join(t.labels, ", ")),
                       PanelFont::Small, colInk));
    top += S(20);
  }
  return out;
}

Panel roomPanel(const Project& p, const Solver* sv, int32_t id, int x, int y, int w, int h) {
  Panel out;
  RoomP r = id ? p.Room(id) : nullptr;
  if (!r) return out;
  const int bottom = y + h;
  int top = infoHead(out, x, y, w, 5, "Загрузка кабинета");
  int64_t used = 0;
  std::vector<std::string> subjects;
  for (auto& l : p.Loads) {
    if (p.EffRoom(*l) != id) continue;
    used += l->Hours;
    std::string s = quoted(p.SubjectShort(l->Subject));
    if (std::find(subjects.begin(), subjects.end(), s) == subjects.end()) subjects.push_back(s);
  }
  // The capacity is the sum of the lesson periods over all days, times the room's capacity (at
  // least 1). Example: 5 days of 6 periods with capacity 2 gives 60; 48 used hours is 80%, which
  // gets the warning color.
  int64_t possible = 0;
  for (int d = 0; d < p.Days; d++) possible += p.PerDay(d);
  possible *= std::max<int64_t>(r->Capacity, 1);
  // A capacity below 2 divides by 1, so a room in a project with no periods shows no division by
  // zero.
  int64_t percent = used * 100 / (possible < 2 ? 1 : possible);
  // Up to 75% gets the success color, up to 90% the warning color, and anything higher the danger
  // color.
  uint32_t color = percent <= 75 ? colSuccess : percent <= 90 ? colWarning : colDanger;
  out.push_back(line({x, top, w, S(20)},
                     itoa(used) + " ч. в неделю из " + itoa(possible) + " возможных — " + itoa(percent) + "%",
                     PanelFont::UI, color));
  top += S(22);
  out.push_back(barOp({x, top, w, S(6)}, ratio(used, possible), color));
  top += S(14);
  if (!subjects.empty() && bottom >= top + S(18)) {
    out.push_back(line({x, top, w, S(18)}, panelText("Предметы: " + join(subjects, ", ")), PanelFont::Small, colMuted));
    top += S(22);
  }
  if (!sv) return out;
  int ri = lastIndexOf(sv->Rms, id);
  if (ri < 0 || sv->Stats().Placed == 0) return out;
  const int D = std::min(sv->D, kWeekDays), NP = sv->NP;
  // The cell size is the width left after the S(30) day-label column, shared among the periods and
  // capped at S(22).
  int k = std::min((w - S(30)) / std::max(NP, 1), S(22));
  // a card too narrow for any cell draws no chart
  if (k <= 0) return out;
  // Draws the chart only when all its rows fit above bottom; otherwise the panel ends after the
  // subjects line.
  if (bottom < top + S(18) + (S(2) + k) * D) return out;
  out.push_back(line({x, top, w, S(18)}, "Когда занят по расписанию (заливка — урок):", PanelFont::Small, colInk));
  top += S(20);
  for (int q = 0; q < NP; q++)
    out.push_back(op(PanelOp::Centre, {x + S(30) + q * (S(2) + k), top, k, S(16)}, itoa(q + 1), PanelFont::Small,
                     colMuted));
  top += S(18);
  for (int d = 0; d < D; d++) {
    out.push_back(line({x, top, S(28), k}, dayShortName(d), PanelFont::Small, colMuted));
    for (int q = 0; q < NP; q++) {
      // Periods past that day's PerDay get the line color, as there are no lessons there. A period
      // with a unit in the room gets the accent color, and a free one the page background.
      uint32_t fill = q >= p.PerDay(d) ? colLine : !sv->RoomUnits(ri, d, q).empty() ? colAccent : colPageBg;
      PanelOp sq = op(PanelOp::Round, {x + S(30) + q * (k + S(2)), top, k, k}, "", PanelFont::UI, fill);
      sq.radius = S(4);
      out.push_back(sq);
    }
    top += k + S(2);
  }
  return out;
}

}  // namespace kel
