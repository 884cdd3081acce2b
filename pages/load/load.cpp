/*
 * Supplies the load page's content apart from its windows: the modes, a card head's fit, the
 * per-class editor's columns, combo lists, save, delete and copy, the class summary, the plan and
 * tariff tables, and the spreadsheet menu's texts. Each column table is a static vector of
 * ListColumn whose text and color functions rowTexts and cellColor read, so a list's rows and
 * colors come from one definition. Save and copy change the loads and then call SyncLessons,
 * keeping the lessons in step with them. A group choice travels as one code: GroupsOf times 10
 * plus Group.
 */
#include "pages/load/load.h"

#include <algorithm>
#include <unordered_set>

#include "kit/gfx.h"
#include "kit/icons.h"
#include "model/plan.h"
#include "model/text.h"
#include "model/validate.h"

namespace kel {

namespace {
// A name as a message box or the status line quotes it.
std::string quoted(const std::string& name) { return cutRunes(name, kShownNameRunes); }
}  // namespace

// ---- modes -------------------------------------------------------------------------------

const std::array<const char*, 3> loadModeNames = {"По классам", "Все классы", "Учителя"};
const std::array<int, 3> loadModeIcons = {iconList, iconSheet, iconPerson};
const std::array<const char*, 3> loadModeHints = {
    "Выберите класс слева — справа добавьте предмет, учителя и часы",
    "Все классы и предметы одной таблицей. * — с делением на группы. Двойной щелчок — открыть класс",
    "Тарификация: часы каждого учителя против ставки. Двойной щелчок — карточка учителя",
};

int loadBarH() { return S(50); }

CardHead cardHead(int x, int w, int y, int titleW, int pillW, const std::vector<ToolBtn>& buttons) {
  CardHead h;
  const int tx = x + S(38), gap = S(10), rowY = y + S(8);
  titleW = std::max(titleW, 0);
  pillW = std::max(pillW, 0);
  // The head block is the icon's 28 plus the title and, with a pill, a gap and the pill; the
  // toolbar fits it as its left item.
  const int headW = S(28) + titleW + (pillW > 0 ? gap + pillW : 0);
  ToolbarFit f = fitToolbar(x + S(10), rowY, w - S(20), BtnH(), S(8), S(8), {{headW, 0, 0, 0}}, buttons);
  h.buttons = f.right;
  // When the buttons wrap onto more rows, the list below moves down by the toolbar's extra height.
  h.listY = y + S(46) + (f.height - BtnH());
  // the row the title shares with buttons ends at the first of them; the title's box is as wide
  // as its text, or what is left before the pill, so no button lies in it
  int end = x + w - S(14);
  // Only buttons on the title's own row limit it; wrapped rows lie below it.
  for (const ToolPlace& b : f.right)
    if (b.box.y == rowY) end = std::min(end, b.box.x - S(8));
  const int room = end - tx - (pillW > 0 ? gap + pillW : 0);
  // Never wider than the text, never negative: with titleW 200 and room for only 150 before the
  // pill, the title is 150 wide and the pill follows right after it.
  h.title = {tx, y + S(12), std::clamp(room, 0, titleW), S(24)};
  h.pillX = tx + h.title.w + gap;
  return h;
}

int modeHit(const std::vector<Area>& rects, int x, int y) {
  // The first rectangle holding the point wins; -1 when none does.
  for (size_t i = 0; i < rects.size(); i++)
    if (rects[i].contains(x, y)) return int(i);
  return -1;
}

// ---- the per-class editor ----------------------------------------------------------------

namespace {

std::string groupText(int code) {
  // A code of 32 reads as group 2 of 3.
  return "Группа " + itoa(code % 10) + " из " + itoa(code / 10);
}

bool hasTeacher(const Project& p, const Load& l) { return l.Teacher > 0 && p.Teacher(l.Teacher) != nullptr; }

}  // namespace

ComboItems groupItems() {
  // Id 0 is the whole class, then each split of 2 to 4 by its groups: 21 and 22, then 31 to 33,
  // then 41 to 44.
  ComboItems r{{"Весь класс"}, {0}};
  for (int n = 2; n <= 4; n++)
    for (int g = 1; g <= n; g++) {
      r.labels.push_back(groupText(n * 10 + g));
      r.ids.push_back(n * 10 + g);
    }
  return r;
}

int groupCode(const Load& l) {
  // A load without a positive group and count gives 0, the whole class.
  if (l.Group < 1 || l.GroupsOf < 1) return 0;
  // GroupsOf 3 with Group 2 gives 32, worked out in 64 bits before narrowing.
  return int(int64_t(l.GroupsOf) * 10 + l.Group);
}

ComboPick groupPick(int code) { return pickValue(groupItems(), code, ValueRule::extra(groupText)); }

int64_t classCap(const Project& p, const Class& c) {
  ClassNormInfo n = ClassNorm(p, c);
  // The norm's maximum when it has one; otherwise lessons per day times days, so 6 a day over 5
  // days caps at 30.
  if (n.Max > 0) return n.Max;
  return int64_t(c.MaxPerDay) * p.Days;
}

const std::vector<ListColumn<Class>>& loadClassColumns() {
  static const std::vector<ListColumn<Class>> cols = {
      {"Класс", 3, [](const Project&, const Class& c) { return c.Name; }},
      {"Часов", 4, [](const Project& p, const Class& c) { return itoa(p.ClassHours(c.ID)) + " из " + itoa(classCap(p, c)); },
       [](const Project& p, const Class& c) -> uint32_t {
         int64_t hours = p.ClassHours(c.ID);
         // No hours are muted, hours above the cap are in danger, and the rest use the usual ink.
         if (hours == 0) return colMuted;
         if (hours > classCap(p, c)) return colDanger;
         return 0;
       }},
  };
  return cols;
}

std::vector<std::string> loadClassRow(const Project& p, const Class& c) { return rowTexts(loadClassColumns(), p, c); }

uint32_t loadClassColor(const Project& p, int32_t classID, int col) {
  ClassP c = p.Class(classID);
  return c ? cellColor(loadClassColumns(), p, *c, col) : 0;
}

const std::vector<ListColumn<Load>>& loadLineColumns() {
  static const std::vector<ListColumn<Load>> cols = {
      {"Предмет", 6,
       [](const Project& p, const Load& l) {
         SubjectP s = p.Subject(l.Subject);
         return s ? s->Name : "—";
       }},
      {"Учитель", 6,
       [](const Project& p, const Load& l) {
         TeacherP t = hasTeacher(p, l) ? p.Teacher(l.Teacher) : nullptr;
         return t ? t->Name : "не назначен";
       },
       [](const Project& p, const Load& l) -> uint32_t { return hasTeacher(p, l) ? 0 : colDanger; }},
      {"Часов", 2, [](const Project&, const Load& l) { return itoa(l.Hours); }},
      {"Сдвоенных", 3, [](const Project&, const Load& l) { return l.Doubles >= 1 ? itoa(l.Doubles) : ""; }},
      {"Группа", 3, [](const Project&, const Load& l) { return GroupLabel(l); }},
      {"Кабинет", 3,
       [](const Project& p, const Load& l) {
         std::string room;
         // The load's own named room first; else the effective room, marked as automatic; else an
         // empty cell.
         if (RoomP own = l.Room != 0 ? p.Room(l.Room) : nullptr; own && !own->Name.empty()) {
           room = own->Name;
         } else if (int32_t eff = p.EffRoom(l); eff != 0) {
           RoomP r = p.Room(eff);
           if (r && !r->Name.empty()) room = r->Name + " (авто)";
         }
         return room;
       }},
  };
  return cols;
}

std::vector<std::string> loadLineRow(const Project& p, const Load& l) { return rowTexts(loadLineColumns(), p, l); }

uint32_t loadLineColor(const Project& p, int32_t loadID, int col) {
  LoadP l = p.Load(loadID);
  return l ? cellColor(loadLineColumns(), p, *l, col) : 0;
}

ComboItems subjectItems(const Project& p) {
  ComboItems r;
  for (const SubjectP& s : p.Subjects) {
    r.labels.push_back(s->Name);
    r.ids.push_back(s->ID);
  }
  return r;
}

ComboItems loadRoomItems(const Project& p) {
  ComboItems r{{"Авто: кабинет учителя или предмета"}, {0}};
  for (const RoomP& room : p.Rooms) {
    r.labels.push_back(room->Name);
    r.ids.push_back(room->ID);
  }
  return r;
}

ComboItems copyItems(const Project& p, int32_t classID) {
  ComboItems r{{"— выберите класс-образец —"}, {0}};
  for (const ClassP& c : p.Classes) {
    // The class itself and classes without hours are not offered as a source.
    if (c->ID == classID || p.ClassHours(c->ID) <= 0) continue;
    r.labels.push_back("Из класса " + c->Name);
    r.ids.push_back(c->ID);
  }
  return r;
}

std::string teacherLabel(const Project& p, const Teacher& t) {
  return t.Name + "  (" + itoa(p.TeacherHours(t.ID)) + " из " + itoa(t.Rate) + ")";
}

ComboItems teacherItems(const Project& p, int32_t subjectID) {
  std::unordered_set<int32_t> teaching;
  // Teachers who already have a load of this subject in any class.
  for (const LoadP& l : p.Loads)
    if (l->Subject == subjectID && l->Teacher > 0) teaching.insert(l->Teacher);
  std::vector<TeacherP> order(p.Teachers.begin(), p.Teachers.end());
  // Stable, so those teachers come first and each group keeps project order; count is 0 or 1, so a
  // sorts before b only when a teaches the subject and b does not.
  std::stable_sort(order.begin(), order.end(), [&](const TeacherP& a, const TeacherP& b) {
    return teaching.count(a->ID) > teaching.count(b->ID);
  });
  ComboItems r{{"— пока не назначен —"}, {0}};
  for (const TeacherP& t : order) {
    std::string label = teacherLabel(p, *t);
    if (teaching.count(t->ID)) label += " — уже ведёт этот предмет";
    r.labels.push_back(std::move(label));
    r.ids.push_back(t->ID);
  }
  return r;
}

int suggestedTeacher(const Project& p, int32_t subjectID) {
  for (const LoadP& l : p.Loads)
    if (l->Subject == subjectID && hasTeacher(p, *l)) return 1;
  return 0;
}

LoadSave saveLoad(Project& p, const LoadForm& f) {
  LoadSave out;
  ClassP cls = f.classID != 0 ? p.Class(f.classID) : nullptr;
  // Checks run in the form's order and stop at the first refusal, which flags the field to focus.
  if (!cls) {
    out.refusal = "Сначала добавьте классы: вкладка «Школа» → «Классы».";
    return out;
  }
  if (f.subject < 1) {
    out.refusal = "Выберите предмет. Если списка нет — добавьте предметы: вкладка «Школа» → «Предметы».";
    out.focusSubject = true;
    return out;
  }
  auto [h, hOK] = atoi(f.hours);
  // Unparseable hours become -1 and fall into the 1 to 30 refusal.
  int32_t hours = hOK ? h : -1;
  if (hours < 1 || hours > 30) {
    out.refusal = "Укажите, сколько часов в неделю (от 1 до 30).";
    out.focusHours = true;
    return out;
  }
  auto [d, dOK] = atoi(f.doubles);
  // An unparseable doubles field counts as none.
  int32_t doubles = dOK ? d : 0;
  // Doubles may take at most half the hours, so 5 hours allow 2 and refuse 3; the product is taken
  // in 64 bits.
  if (2 * int64_t(doubles) > hours) {
    out.refusal = "Сдвоенных пар не может быть больше половины часов.";
    out.focusDoubles = true;
    return out;
  }
  LoadP l = f.selID != 0 ? p.Load(f.selID) : nullptr;
  // No selection, or a selected id that is no longer found, adds a new load with a fresh id.
  out.added = !l;
  if (!l) {
    l = std::make_shared<Load>();
    l->ID = p.NewID();
    p.Loads.push_back(l);
  }
  l->Class = f.classID;
  l->Subject = f.subject;
  l->Teacher = f.teacher < 1 ? 0 : f.teacher;
  l->Hours = hours;
  l->Doubles = doubles;
  // The group code splits back: 32 gives Group 2 of GroupsOf 3; 0 or less means the whole class.
  int32_t c = f.group < 1 ? 0 : f.group;
  l->Group = c % 10;
  l->GroupsOf = c / 10;
  l->Room = f.room < 1 ? 0 : f.room;
  // Lessons are synced before returning, so they match the saved load.
  p.SyncLessons();
  out.id = l->ID;
  out.status = out.added ? quoted(p.SubjectName(l->Subject)) + " добавлен в " + quoted(p.ClassName(f.classID)) : "Сохранено";
  return out;
}

std::string deleteQuestion(const Project& p, int32_t loadID) {
  LoadP l = loadID != 0 ? p.Load(loadID) : nullptr;
  if (!l) return "";
  return "Удалить «" + quoted(p.SubjectName(l->Subject)) + "» из нагрузки класса " + quoted(p.ClassName(l->Class)) + "?";
}

const char* const kCopyNoSource = "Выберите класс-образец в списке";

std::string copyQuestion(const Project& p, int32_t source, int32_t target) {
  std::string q = "Скопировать нагрузку класса " + quoted(p.ClassName(source)) + " в " + quoted(p.ClassName(target)) + "?";
  // The warning about replacement is added only when the target already has lines.
  bool hasLines = std::any_of(p.Loads.begin(), p.Loads.end(), [&](const LoadP& l) { return l->Class == target; });
  if (hasLines) q += "\n\nТекущая нагрузка " + quoted(p.ClassName(target)) + " будет заменена.";
  return q;
}

int copyLoads(Project& p, int32_t source, int32_t target) {
  std::vector<LoadP> from;
  // The source lines are collected before the target's are removed, and each copy gets a fresh id,
  // so the source keeps its own loads.
  for (const LoadP& l : p.Loads)
    if (l->Class == source) from.push_back(l);
  filter(p.Loads, [&](const LoadP& l) { return l->Class != target; });
  for (const LoadP& l : from) {
    auto copy = std::make_shared<Load>(*l);
    copy->ID = p.NewID();
    copy->Class = target;
    p.Loads.push_back(copy);
  }
  p.SyncLessons();
  // The number of lines copied, the figure copyStatus shows.
  return int(from.size());
}

std::string copyStatus(int copies) { return "Скопировано строк: " + itoa(copies) + " — проверьте учителей"; }

ClassPill classPill(const Project& p, const Class& c) {
  int64_t hours = p.ClassHours(c.ID), fits = int64_t(c.MaxPerDay) * p.Days;
  // Over when the week's hours exceed lessons per day times days, whatever the norm says.
  return {itoa(hours) + " ч. в неделю · можно до " + itoa(fits), hours > fits};
}

ClassSummary classSummary(const Project& p, const Class& c) {
  ClassSummary s;
  s.title = "Сводка класса " + c.Name;
  int64_t hours = p.ClassHours(c.ID);
  ClassNormInfo norm = ClassNorm(p, c);
  s.line = itoa(hours) + " ч. в неделю";
  // Without a norm maximum the per-day cap stands in, and the max with 1 keeps a zero cap from
  // dividing by zero; 35 hours against 30 gives a fraction of about 1.17.
  if (norm.Max < 1) {
    int64_t cap = int64_t(c.MaxPerDay) * p.Days;
    s.line += " · помещается до " + itoa(cap);
    s.danger = hours > cap;
    s.fraction = double(hours) / double(std::max<int64_t>(cap, 1));
  } else {
    s.line += " · норма СанПиН до " + itoa(norm.Max);
    // Above the norm, the line names the excess: 34 hours against 32 adds an excess of 2.
    if (hours > norm.Max) {
      s.danger = true;
      s.line += " — превышение на " + itoa(hours - norm.Max);
    }
    s.fraction = double(hours) / double(norm.Max);
  }
  s.caption = norm.Caption;
  std::unordered_set<int32_t> subjects, teachers, grouped;
  int64_t without = 0;
  std::vector<std::string> groupNames;
  for (const LoadP& l : p.Loads) {
    if (l->Class != c.ID) continue;
    subjects.insert(l->Subject);
    if (hasTeacher(p, *l))
      teachers.insert(l->Teacher);
    else
      without++;
    // A subject split into groups is named once, in the order its first line appears.
    if (l->Group >= 1 && grouped.insert(l->Subject).second) groupNames.push_back(p.SubjectShort(l->Subject));
  }
  s.counts = "Предметов: " + itoa(int64_t(subjects.size())) + " · учителей: " + itoa(int64_t(teachers.size()));
  if (without >= 1) s.counts += " · без учителя: " + itoa(without);
  if (!groupNames.empty()) {
    s.groups = "Деление на группы: ";
    for (size_t i = 0; i < groupNames.size(); i++) s.groups += (i ? ", " : "") + groupNames[i];
  }
  return s;
}

// ---- the overviews -----------------------------------------------------------------------

Overview planTable(const Project& p) {
  Overview o;
  std::vector<SubjectP> subjects = PlanSubjects(p);
  const size_t n = subjects.size();
  o.cols.push_back({"Класс", 3});
  for (const SubjectP& s : subjects) o.cols.push_back({p.SubjectShort(s->ID), 2});
  o.cols.push_back({"Всего", 3});
  o.cols.push_back({"СанПиН", 3});
  std::vector<int64_t> totals(n, 0);
  std::vector<bool> over;
  for (const ClassP& c : p.Classes) {
    std::vector<std::string> row{c->Name};
    for (size_t j = 0; j < n; j++) {
      SubjectHours v = ClassSubjectHours(p, c->ID, subjects[j]->ID);
      // Empty for no hours; an asterisk when the subject is split into groups in that class.
      row.push_back(v.Hours < 1 ? "" : itoa(v.Hours) + (v.Split ? "*" : ""));
      if (v.Hours > 0) totals[j] += v.Hours;
    }
    int64_t hours = p.ClassHours(c->ID);
    row.push_back(itoa(hours));
    ClassNormInfo norm = ClassNorm(p, *c);
    row.push_back(norm.Max > 0 ? "до " + itoa(norm.Max) : "—");
    // One flag per class row, in row order, for the color function.
    over.push_back(norm.Max > 0 && norm.Max < hours);
    o.ids.push_back(c->ID);
    o.rows.push_back(std::move(row));
  }
  std::vector<std::string> last{"Итого"};
  int64_t all = 0;
  for (int64_t t : totals) {
    last.push_back(itoa(t));
    all += t;
  }
  last.push_back(itoa(all));
  last.push_back("");
  o.ids.push_back(0);
  o.rows.push_back(std::move(last));
  // The totals are the last row; after the class name and the n subjects, the total column is n +
  // 1.
  const int lastRow = int(o.rows.size()) - 1, totalCol = int(n) + 1;
  // The totals row is dark accent throughout; in class rows only the total column is colored,
  // danger above the norm and success otherwise.
  o.color = [over, lastRow, totalCol](int row, int col) -> uint32_t {
    if (row == lastRow) return colAccentDark;
    if (row < 0 || row > lastRow || col != totalCol) return 0;
    return over[size_t(row)] ? colDanger : colSuccess;
  };
  return o;
}

Overview tariffTable(const Project& p) {
  Overview o;
  o.cols = {{"Учитель", 6}, {"Ставка", 2}, {"Часов", 2}, {"Разница", 2}, {"Классов", 2},
            {"Что ведёт (часов в неделю)", 14}};
  std::vector<int> states;
  for (const TariffRow& r : Tariff(p)) {
    o.ids.push_back(r.T->ID);
    o.rows.push_back({r.T->Name, itoa(r.T->Rate), itoa(r.Hours), signedStr(r.Diff()), itoa(r.Classes),
                      r.What(4 * kListCellRunes)});
    // The states are copied into the color function, which keeps them after this call returns.
    states.push_back(LoadState(r.Hours, r.T->Rate).State);
  }
  o.color = [states](int row, int col) -> uint32_t {
    // Only the difference column is colored: warning under the rate, danger over it, success
    // otherwise.
    if (col != 3 || row < 0 || size_t(row) >= states.size()) return 0;
    switch (states[size_t(row)]) {
      case LoadUnder: return colWarning;
      case LoadOver: return colDanger;
      default: return colSuccess;
    }
  };
  return o;
}

std::string tariffFooter(const Project& p) {
  int64_t hours = 0, rates = 0, under = 0, over = 0;
  for (const TeacherP& t : p.Teachers) {
    int64_t h = p.TeacherHours(t->ID);
    hours += h;
    rates += t->Rate;
    int state = LoadState(h, t->Rate).State;
    // Each teacher adds to at most one of under and over.
    under += state == LoadUnder;
    over += state == LoadOver;
  }
  return "Всего " + itoa(hours) + " ч. при ставках " + itoa(rates) + " ч. · недогруз: " + itoa(under) +
         " · перегруз: " + itoa(over) + " · тарификация в Excel — кнопка «Excel»";
}

// ---- the spreadsheet menu ----------------------------------------------------------------

Menu tableMenu() {
  return {
      menuItem(cmdImportTable, "Загрузить из Excel или CSV…"),
      menuItem(cmdSaveTemplate, "Сохранить шаблон Excel для заполнения…"),
      menuSeparator(),
      menuItem(cmdTariffBook, "Тарификация учителей — Excel"),
      menuItem(cmdPlanBook, "Сводная нагрузка по классам — Excel"),
  };
}

const char* const kBookFilter = "Книга Excel (*.xlsx)|*.xlsx";
const char* const kTableFilter = "Таблица Excel или CSV (*.xlsx;*.csv)|*.xlsx;*.xlsm;*.csv|Все файлы (*.*)|*.*";
const char* const kTemplateName = "Шаблон нагрузки Kelmora.xlsx";
const char* const kTemplateHint = "\n\nГотовый шаблон: кнопка «Excel» → «Сохранить шаблон Excel».";
const char* const kTemplateSaved = "Шаблон сохранён — заполните его и загрузите обратно";

std::string previewText(const std::string& fileName, const ImportResult& r) {
  std::string t = "Файл: " + fileName + "\nРаспознано: " + r.TableKind + ", строк: " + itoa(r.DataRows) +
                  "\n\nБудет добавлено:\n" + r.Summary();
  if (!r.Errors.empty() || r.FaultyRows > 0) {
    // the importer keeps 50 texts but counts every faulty row
    int64_t skipped = std::max<int64_t>(r.FaultyRows, int64_t(r.Errors.size()));
    t += "\n\nПропущено строк: " + itoa(skipped);
    // Up to six texts follow, each cut to kPreviewRowChars with an ellipsis, and a closing
    // ellipsis when seven or more rows were skipped.
    for (size_t i = 0; i < r.Errors.size() && i < 6; i++) {
      const std::string& e = r.Errors[i];
      t += "\n" + (runeCount(e) > kPreviewRowChars ? firstRunes(e, kPreviewRowChars) + "…" : e);
    }
    if (skipped >= 7) t += "\n…";
  }
  return t + "\n\nЗагрузить?";
}

std::string importStatus(const ImportResult& r) {
  std::string s = r.Summary();
  std::string out;
  // Each line break of the summary becomes a comma, so it fits the one-line status.
  for (char ch : s) {
    if (ch == '\n')
      out += ", ";
    else
      out += ch;
  }
  return "Загружено из Excel: " + out;
}

}  // namespace kel
