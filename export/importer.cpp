/*
 * Turns a grid of cell texts into project records. ImportTable finds the header row with
 * detectCols, picks one of four table kinds from the roles it found, and then feeds each non-blank
 * row below the header to ImportBook's get-or-create lookups. Names are compared after norm, and
 * class names also through foldKey, so differences in ё, letter case and spacing still reach the
 * same record. Each lookup builds its hash index from the project's list on first use and then
 * adds every record it creates, so the index and the list stay in step for one ImportBook. Counts
 * of new and updated records, plus up to kImportErrorTexts row messages, gather in one
 * ImportResult, and the project is normalised once at the end.
 */
#include "export/importer.h"

#include <charconv>
#include <climits>
#include <cmath>

#include "export/xlsx.h"
#include "model/text.h"

namespace kel {

const char* const kImportNoHeader =
    "не найдена строка заголовков. Первая строка таблицы должна содержать названия столбцов: «Класс», "
    "«Предмет», «Учитель», «Часов в неделю» — как в шаблоне";
const char* const kImportNeedHours =
    "для нагрузки нужны столбцы «Класс», «Предмет» и «Часов в неделю» (учитель — по желанию)";

namespace {

// Only the first 15 rows are searched for a header, so a table with a longer title block above its
// header is refused with kImportNoHeader.
constexpr int kHeaderRows = 15;
// Upper bound for both weekly hours and a teacher's rate, since both are read through parseHours.
constexpr int32_t kMaxHours = 60;

std::string joinWords(std::string_view s) { return cleanName(s); }

bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

std::string_view firstWord(std::string_view s) { return s.substr(0, s.find(' ')); }

// A week with every slot flag cleared; each class and teacher the import creates gets one.
List<bool> freeWeek() { return List<bool>(std::vector<bool>(kWeekFlags, false)); }

}  // namespace

std::string norm(std::string_view s) {
  std::string t(s);
  static_assert(sizeof("ё") == sizeof("е"));
  // Both letters take the same number of UTF-8 bytes, as the assert checks, so each replacement
  // keeps the string's length and the scan resumes right after the replaced letter.
  for (size_t i = 0; (i = t.find("ё", i)) != std::string::npos; i += sizeof("е") - 1) t.replace(i, sizeof("е") - 1, "е");
  return toLower(joinWords(t));
}

std::string cell(const TableRow& row, int col) {
  if (col < 0 || static_cast<size_t>(col) >= row.size()) return {};
  return joinWords(row[static_cast<size_t>(col)]);
}

int ImportCols::count() const {
  int n = 0;
  // Counts the roles that have a column; for example, class, subject and hours give 3. ImportTable
  // uses this count to prefer the header row that names the most columns.
  for (int v : {rate, cls, subject, teacher, hours, group, room, shortName}) n += v >= 0;
  return n;
}

ImportCols detectCols(const TableRow& row) {
  ImportCols c;
  // Keeps the first column found for each role; a later column whose header matches the same role
  // is ignored.
  auto set = [](int& role, int i) {
    if (role < 0) role = i;
  };
  for (size_t k = 0; k < row.size() && k < static_cast<size_t>(INT_MAX); k++) {
    int i = static_cast<int>(k);
    std::string h = norm(row[k]);
    if (h.empty()) continue;
    // The order of the tests decides a header that matches several roles: "Ставка, часов" becomes
    // the rate column because "ставк" is tested before "час". The room test takes "каб" only as
    // the whole header.
    if (contains(h, "ставк"))
      set(c.rate, i);
    else if (contains(h, "класс"))
      set(c.cls, i);
    else if (contains(h, "предмет") || contains(h, "дисциплин"))
      set(c.subject, i);
    else if (contains(h, "учител") || contains(h, "фио") || contains(h, "ф.и.о") || contains(h, "ф. и. о") ||
             contains(h, "преподав"))
      set(c.teacher, i);
    else if (contains(h, "час"))
      set(c.hours, i);
    else if (contains(h, "групп") || contains(h, "делен"))
      set(c.group, i);
    else if (contains(h, "кабинет") || h == "каб" || h == "каб.")
      set(c.room, i);
    else if (contains(h, "кратк"))
      set(c.shortName, i);
  }
  return c;
}

HoursValue parseHours(std::string_view text) {
  std::string s(text);
  for (char& ch : s)
    if (ch == ',') ch = '.';
  // Commas become points first, so "2,5" parses like "2.5"; trimSpace then drops the surrounding
  // white space.
  std::string_view v = trimSpace(s);
  if (v.empty()) return {};
  // std::from_chars does not accept a leading plus sign, so one is dropped here and "+3" gives 3.
  if (v[0] == '+') v.remove_prefix(1);
  double d = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), d, std::chars_format::general);
  // The whole text must be the number; a text such as "3 ч" stops early and is refused.
  if (ec != std::errc() || end != v.data() + v.size()) return {};
  // NaN is refused here, and infinity or anything above 60 is refused by the range test.
  if (std::isnan(d) || d < 0 || d > kMaxHours) return {};
  // Rounds half up: "2,5" gives 3, and "0,4" gives 0 with ok set. loadRow refuses 0 hours, and the
  // teacher import ignores a rate of 0.
  return {static_cast<int32_t>(d + 0.5), true};
}

GroupValue parseGroup(std::string_view text) {
  std::string s = norm(text);
  // The whole-class forms give group 0 of 0.
  if (s.empty() || contains(s, "весь") || s == "-" || s == "—") return {0, 0, true};
  constexpr int64_t kCap = 1000000;  // long digit runs saturate; anything above 8 is refused anyway
  int64_t runs[2] = {0, 0};
  int found = 0;
  // Reads at most two runs of digits and skips every other character, so "1/2", "группа 2 из 3"
  // and "2 3" all give a pair. Any further digits are ignored.
  for (size_t i = 0; i < s.size() && found < 2;) {
    if (s[i] < '0' || s[i] > '9') {
      i++;
      continue;
    }
    int64_t v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; i++) v = std::min(kCap, v * 10 + (s[i] - '0'));
    runs[found++] = v;
  }
  if (found < 2) return {};
  int64_t g = runs[0], n = runs[1];
  // The first number is the group and the second is the number of groups, from 2 to 8. "2/3" gives
  // group 2 of 3, while "3/2", "0/2" and "1/1" are refused.
  if (g < 1 || n < g || n < 2 || n > 8) return {};
  return {static_cast<int32_t>(g), static_cast<int32_t>(n), true};
}

// ---------------------------------------------------------------- get or create

namespace {

// Equal keys exactly when equalFold says the texts are equal: every code point lower-cased,
// bytes that are not UTF-8 taken as U+FFFD, as equalFold reads them.
std::string foldKey(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    Rune r = decodeRune(s, i);
    appendUtf8(out, lowerRune(r.cp));
    i += static_cast<size_t>(r.len);
  }
  return out;
}

}  // namespace

size_t ImportBook::LoadKeyHash::operator()(const LoadKey& k) const {
  // Each id is widened through uint32_t, so a negative id hashes by its bit pattern. Each later
  // field is mixed with the running value, so equal keys always give equal hashes.
  uint64_t h = uint64_t(uint32_t(k.cls)) * 0x9E3779B97F4A7C15ull;
  h ^= uint64_t(uint32_t(k.subject)) + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
  h ^= uint64_t(uint32_t(k.group)) + 0x94D049BB133111EBull + (h << 6) + (h >> 2);
  return static_cast<size_t>(h);
}

// Both indexing and classByName key a class by foldKey over norm, so a class name matches in any
// letter case.
void ImportBook::indexClass(const ClassP& c) { classes_.emplace(foldKey(norm(c->Name)), c); }
void ImportBook::indexSubject(const SubjectP& s) {
  subjects_.emplace(norm(s->Name), s);
  // A subject can also be found by its short name. emplace leaves an existing key alone, so a
  // short name that equals an earlier subject's name still finds that earlier subject.
  if (!s->Short.empty()) subjects_.emplace(norm(s->Short), s);
}
void ImportBook::indexTeacher(const TeacherP& t) {
  std::string name = norm(t->Name);
  // Counts teachers by the first word of the normal name and keeps the first one seen, so
  // teacherByName can accept a bare surname only when exactly one teacher has it.
  Surname& sn = surnames_[std::string(firstWord(name))];
  if (sn.hits++ == 0) sn.first = t;
  teachers_.emplace(std::move(name), t);
  teachers_.emplace(norm(t->Short), t);
}
void ImportBook::indexRoom(const RoomP& r) { rooms_.emplace(norm(r->Name), r); }
void ImportBook::indexLoad(const LoadP& l) { loads_[LoadKey{l->Class, l->Subject, l->Group}].push_back(l); }

// Builds an index over a list once; emplace keeps the first record of each key.
#define KEL_INDEX_ONCE(flag, list, add) \
  if (!flag) {                          \
    flag = true;                        \
    for (auto& x : p_.list)             \
      if (x) add(x);                    \
  }

ClassP ImportBook::classByName(std::string_view name) {
  KEL_INDEX_ONCE(classesIndexed_, Classes, indexClass)
  if (auto it = classes_.find(foldKey(norm(name))); it != classes_.end()) return it->second;
  // When no class matches, a new one keeps the name exactly as given, gets a daily limit equal to
  // the project's period count, and starts with a free week.
  auto c = std::make_shared<Class>();
  c->ID = p_.NewID();
  c->Name = std::string(name);
  c->MaxPerDay = p_.Periods;
  c->Busy = freeWeek();
  p_.Classes.push_back(c);
  indexClass(c);
  r_.NewClasses++;
  return c;
}

SubjectP ImportBook::subjectByName(std::string_view name, std::string_view shortName) {
  KEL_INDEX_ONCE(subjectsIndexed_, Subjects, indexSubject)
  if (auto it = subjects_.find(norm(name)); it != subjects_.end()) return it->second;
  auto s = std::make_shared<Subject>();
  s->ID = p_.NewID();
  s->Name = std::string(name);
  // An empty short name takes the full name.
  s->Short = shortName.empty() ? s->Name : std::string(shortName);
  s->Difficulty = 5;
  s->MaxPerDay = 1;
  // Colours cycle through 12 values by list length; the thirteenth subject, added when 12 already
  // exist, gets 0 again.
  s->Color = static_cast<int32_t>(p_.Subjects.size() % 12);
  p_.Subjects.push_back(s);
  indexSubject(s);
  r_.NewSubjects++;
  return s;
}

TeacherP ImportBook::teacherByName(std::string_view name, int32_t rate) {
  KEL_INDEX_ONCE(teachersIndexed_, Teachers, indexTeacher)
  std::string want = norm(name);
  if (auto it = teachers_.find(want); it != teachers_.end()) return it->second;
  // Full names and short names are tried first. Failing those, a text equal to a surname held by
  // exactly one teacher picks that teacher; a surname shared by two or more teachers creates a new
  // teacher.
  if (auto it = surnames_.find(want); it != surnames_.end() && it->second.hits == 1) return it->second.first;
  auto t = std::make_shared<Teacher>();
  t->ID = p_.NewID();
  // The stored name has its white space collapsed but keeps its case and its ё.
  t->Name = joinWords(name);
  t->Short = ShortName(t->Name);
  // A rate of 0 or less, for example when the rate column is missing or unreadable, gives the
  // default 18.
  t->Rate = rate > 0 ? rate : 18;
  t->MaxPerDay = p_.Periods;
  t->Busy = freeWeek();
  p_.Teachers.push_back(t);
  indexTeacher(t);
  r_.NewTeachers++;
  return t;
}

RoomP ImportBook::roomByName(std::string_view name) {
  KEL_INDEX_ONCE(roomsIndexed_, Rooms, indexRoom)
  if (auto it = rooms_.find(norm(name)); it != rooms_.end()) return it->second;
  auto r = std::make_shared<Room>();
  r->ID = p_.NewID();
  r->Name = std::string(name);
  r->Capacity = 1;
  p_.Rooms.push_back(r);
  indexRoom(r);
  r_.NewRooms++;
  return r;
}

// The index key is only class, subject and group; the teacher is checked in list order. A load
// without a teacher therefore matches any tid, and tid 0 takes the first load of the key.
LoadP ImportBook::loadFor(int32_t cls, int32_t subject, int32_t group, int32_t tid) {
  KEL_INDEX_ONCE(loadsIndexed_, Loads, indexLoad)
  auto it = loads_.find(LoadKey{cls, subject, group});
  if (it == loads_.end()) return nullptr;
  for (auto& l : it->second)
    if (l->Teacher == tid || l->Teacher == 0 || tid == 0) return l;
  return nullptr;
}

void ImportBook::addLoad(const LoadP& l) {
  if (loadsIndexed_) indexLoad(l);  // else the index, once built, takes it from the list
}

#undef KEL_INDEX_ONCE

// ---------------------------------------------------------------- the import

namespace {

enum class Kind { Load, Teachers, Subjects, Classes };

// One row of a load table; an empty text, or the message of a row error.
std::string loadRow(Project& p, ImportBook& book, ImportResult& r, const ImportCols& c, const TableRow& row) {
  std::string cls = cell(row, c.cls), subj = cell(row, c.subject), teacher = cell(row, c.teacher);
  // Class and subject are required. The teacher column may be absent, because cell returns an
  // empty text for column -1.
  if (cls.empty() || subj.empty()) return "не указан класс или предмет";
  HoursValue h = parseHours(cell(row, c.hours));
  // Zero hours, for example "0,4" rounded down, is reported like unreadable text.
  if (!h.ok || h.hours == 0) return "не понятно число часов «" + cell(row, c.hours) + "»";
  GroupValue g = parseGroup(cell(row, c.group));
  if (!g.ok) return "не понятна группа «" + cell(row, c.group) + "» — пишите, например, 1/2";

  ClassP k = book.classByName(cls);
  SubjectP s = book.subjectByName(subj, "");
  // Clamping the day count to at least 1 keeps the division below from dividing by zero.
  int32_t days = std::max(p.Days, 1);
  // Weekly hours per day, rounded up: 7 hours over 5 days gives (7+4)/5 = 2, so a subject limit of
  // 1 rises to 2. With 12 hours, need is 3, but the limit still stops at 2.
  int32_t need = static_cast<int32_t>((int64_t(h.hours) + days - 1) / days);
  // the daily limit only rises, and the import raises it to 2 at most
  if (s->MaxPerDay < need && s->MaxPerDay < 2) s->MaxPerDay = std::min(need, 2);
  // A named teacher is found or created with rate 0, which means the default rate; an empty cell
  // leaves tid 0, meaning no teacher.
  int32_t tid = teacher.empty() ? 0 : book.teacherByName(teacher, 0)->ID;
  std::string room = cell(row, c.room);
  int32_t rid = room.empty() ? 0 : book.roomByName(room)->ID;

  // A load with the same class, subject and group is updated instead of duplicated. Its hours are
  // replaced, and its teacher and room change only when the row names them.
  if (LoadP l = book.loadFor(k->ID, s->ID, g.group, tid)) {
    l->Hours = h.hours;
    if (tid) l->Teacher = tid;
    if (rid) l->Room = rid;
    r.Updated++;
    return {};
  }
  auto l = std::make_shared<Load>();
  l->ID = p.NewID();
  l->Class = k->ID;
  l->Subject = s->ID;
  l->Teacher = tid;
  l->Room = rid;
  l->Hours = h.hours;
  l->Group = g.group;
  l->GroupsOf = g.groups;
  p.Loads.push_back(l);
  book.addLoad(l);
  r.NewLoads++;
  return {};
}

// A row whose cells are all white space is skipped and not counted as a data row.
bool blankRow(const TableRow& row) {
  for (auto& c : row)
    if (!trimSpace(c).empty()) return false;
  return true;
}

}  // namespace

ImportOutcome ImportTable(Project& p, const Table& table) {
  // The header is the row among the first 15 that can be one and names the most columns, the
  // earliest on a tie: a title above it such as "Список учителей" names one column at most.
  int head = -1;
  ImportCols c;
  for (int i = 0; i < kHeaderRows && static_cast<size_t>(i) < table.size(); i++) {
    ImportCols k = detectCols(table[static_cast<size_t>(i)]);
    // any() requires a class, subject or teacher column. The comparison is strictly greater, so
    // the earliest row wins a tie.
    if (k.any() && (head < 0 || k.count() > c.count())) {
      head = i;
      c = k;
    }
  }
  if (head < 0) return {{}, kImportNoHeader};

  Kind kind;
  ImportResult r;
  // Class, subject and hours together make a load table; class and subject without hours fall to
  // the final branch. A teacher column without a class column makes a teacher list even when a
  // subject column is present, and a class column without a subject column makes a class list even
  // when a teacher column is present.
  if (c.cls >= 0 && c.subject >= 0 && c.hours >= 0)
    kind = Kind::Load, r.TableKind = "нагрузка";
  else if (c.teacher >= 0 && c.cls < 0)
    kind = Kind::Teachers, r.TableKind = "учителя";
  else if (c.subject >= 0 && c.cls < 0)
    kind = Kind::Subjects, r.TableKind = "предметы";
  else if (c.cls >= 0 && c.subject < 0)
    kind = Kind::Classes, r.TableKind = "классы";
  else
    return {{}, kImportNeedHours};

  ImportBook book(p, r);
  // Only rows below the header are read; rows above it, such as a title, are never imported.
  for (size_t i = static_cast<size_t>(head) + 1; i < table.size(); i++) {
    const TableRow& row = table[i];
    if (blankRow(row)) continue;
    if (r.DataRows < INT32_MAX) r.DataRows++;
    std::string err;
    switch (kind) {
      case Kind::Load: err = loadRow(p, book, r, c, row); break;
      case Kind::Teachers: {
        std::string name = cell(row, c.teacher);
        if (name.empty()) break;
        HoursValue rate = parseHours(cell(row, c.rate));
        // Comparing NewTeachers before and after the call shows whether teacherByName created the
        // teacher. Only an existing teacher's rate is overwritten and counted as updated, since a
        // new teacher already received the rate.
        int32_t before = r.NewTeachers;
        TeacherP t = book.teacherByName(name, rate.hours);
        if (r.NewTeachers == before && rate.hours > 0 && rate.hours != t->Rate) {
          t->Rate = rate.hours;
          r.Updated++;
        }
        break;
      }
      case Kind::Subjects: {
        std::string name = cell(row, c.subject);
        if (!name.empty()) book.subjectByName(name, cell(row, c.shortName));
        break;
      }
      case Kind::Classes: {
        std::string name = cell(row, c.cls);
        if (!name.empty()) book.classByName(name);
        break;
      }
    }
    if (!err.empty()) {
      if (r.FaultyRows < INT32_MAX) r.FaultyRows++;
      // The row number is the 1-based position in the whole table, counting the header and blank
      // rows; for example, i = 3 gives "строка 4".
      if (r.Errors.size() < kImportErrorTexts) r.Errors.push_back("строка " + itoa(int64_t(i) + 1) + ": " + err);
    }
  }
  // Every error in loadRow is returned before any record is looked up or created, so a faulty row
  // leaves the project as it was.
  p.Normalize();
  return {std::move(r), {}};
}

ImportOutcome PreviewImport(const Project& p, const Table& table) {
  ProjectP copy = cloneProject(p);
  // All changes go to the copy. If cloneProject falls back to an empty project, the preview counts
  // every name as new.
  return ImportTable(*copy, table);
}

ProjectP cloneProject(const Project& p) {
  // Deep copy by a round trip through the project's encoding; a failed decode gives an empty
  // project instead of null.
  LoadResult r = DecodeProject(EncodeProject(p));
  return r.project ? r.project : std::make_shared<Project>();
}

std::string ImportResult::Summary() const {
  const std::pair<const char*, int32_t> lines[] = {
      {"новых классов", NewClasses}, {"новых учителей", NewTeachers}, {"новых предметов", NewSubjects},
      {"новых кабинетов", NewRooms}, {"строк нагрузки", NewLoads},    {"обновлено", Updated},
  };
  std::string out;
  for (auto& [label, n] : lines) {
    // Counts of zero are left out, so only what changed is listed.
    if (n <= 0) continue;
    if (!out.empty()) out += '\n';
    out += label;
    out += ": ";
    out += itoa(n);
  }
  return out.empty() ? "новых данных нет — всё уже есть в расписании" : out;
}

// ---------------------------------------------------------------- the template

Error WriteImportTemplate(const std::string& path, const ExportColors& colors) {
  xSheet load;
  load.name = "Нагрузка";
  // One width for each of the six columns, in header order.
  load.widths = {10, 28, 34, 16, 14, 12};
  load.height = {22};
  // Freezing at A2, with fy = 1, keeps the header row in view while scrolling.
  load.freeze = "A2";
  load.fx = 0;
  load.fy = 1;
  auto text = [](const char* v, int style) { return xCell{v, style, false}; };
  load.rows.push_back({text("Класс", xsHead), text("Предмет", xsHead), text("Учитель", xsHead),
                       text("Часов в неделю", xsHead), text("Группа", xsHead), text("Кабинет", xsHead)});
  struct Example {
    const char *cls, *subject, *teacher, *hours, *group, *room;
  };
  const Example examples[] = {
      {"5А", "Математика", "Гришина Лидия Романовна", "5", "", "12"},
      {"5А", "Русский язык", "Тихонова Зоя Денисовна", "4", "", ""},
      {"5А", "Английский язык", "Крылова Алла Глебовна", "3", "1/2", "21"},
      {"5А", "Английский язык", "Журавлёва Инна Марковна", "3", "2/2", "22"},
      {"5Б", "Математика", "Гришина Лидия Романовна", "5", "", "12"},
  };
  // The hours cell sets the third xCell field, the form this code uses for numeric cells; the
  // other cells are text. The example rows also show one class split into groups 1/2 and 2/2, each
  // with its own teacher.
  for (auto& e : examples)
    load.rows.push_back({text(e.cls, xsBody), text(e.subject, xsBody), text(e.teacher, xsBody),
                         xCell{e.hours, xsBody, true}, text(e.group, xsBody), text(e.room, xsBody)});

  xSheet help;
  help.name = "Как заполнить";
  help.widths = {100};
  const char* const hints[] = {
      "Одна строка — один предмет в одном классе.",
      "Класс, предмет и часы в неделю — обязательно. Учитель и кабинет — по желанию.",
      "Учитель — фамилия, имя и отчество полностью (или только фамилия, если она уже есть в программе).",
      "Группа — если класс делится: 1/2 и 2/2 — две группы, у каждой свой учитель. Пусто — весь класс.",
      "Классы, предметы, учителя и кабинеты, которых ещё нет в программе, добавятся сами.",
      "Можно загрузить и просто список учителей (столбцы «Учитель» и «Ставка»), классов или предметов.",
      "Загрузка: Kelmora → вкладка «Нагрузка» → кнопка «Excel» → «Загрузить из Excel».",
  };
  for (const char* h : hints) help.rows.push_back({text(h, xsBody)});
  return writeXLSX(path, {load, help}, colors);
}

}  // namespace kel
