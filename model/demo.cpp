/*
 * Builds a demo school project from constant tables: subjects and a gym, teachers with their own
 * rooms and closed weekdays, twelve classes, and each class's loads taken from a plan by grade.
 * Every object takes its ID from p.NewID in creation order, so the order of the add steps fixes
 * the IDs. The enums index the tables and the arrays the steps return, which addLoads uses to tie
 * loads to subjects, teachers and classes. DemoProject sets the teachers' rates after the loads,
 * then normalizes the project.
 */
#include "model/demo.h"

#include <array>
#include <stdexcept>
#include <string_view>

namespace kel {

namespace {

// One subject: its names, difficulty and most lessons a day.
struct SubjectRow {
  const char* name;
  const char* shortName;
  int32_t difficulty;
  int32_t maxPerDay;
};

// Row order matches the Subj enum, whose values index this table and the IDs addSubjects returns.
constexpr SubjectRow kSubjects[] = {
    {"Русский язык", "Рус. яз.", 8, 2},
    {"Литература", "Литер.", 5, 1},
    {"Английский язык", "Англ. яз.", 8, 1},
    {"Математика", "Матем.", 10, 1},
    {"Алгебра", "Алгебра", 10, 1},
    {"Геометрия", "Геометр.", 9, 1},
    {"Вероятность и статистика", "Вер. и стат.", 7, 1},
    {"Информатика", "Информ.", 7, 1},
    {"История", "История", 6, 1},
    {"Обществознание", "Общество", 5, 1},
    {"География", "Геогр.", 6, 1},
    {"Биология", "Биология", 7, 1},
    {"Физика", "Физика", 9, 1},
    {"Химия", "Химия", 10, 1},
    {"Музыка", "Музыка", 2, 1},
    {"Изобразительное искусство", "ИЗО", 3, 1},
    {"Труд (технология)", "Труд", 3, 2},
    {"Физическая культура", "Физ-ра", 3, 1},
    {"ОБЗР", "ОБЗР", 4, 1},
};

// Subject rows.
enum Subj {
  // The enum order must stay that of kSubjects.
  sRus, sLit, sEng, sMat, sAlg, sGeom, sProb, sInf, sHist, sSoc,
  sGeo, sBio, sPhys, sChem, sMus, sArt, sTrud, sPE, sObzr,
};

// Teacher keys, in the order the teachers are created.
enum Key {
  // kTeachers counts the keys and sizes the teacher array; each row's key, not its order, places
  // it.
  rus1, rus2, rus3, rus4, mat1, mat2, mat3, eng1, eng2, eng3, eng4, his1, his2,
  geo, bio, chem, phys, inf, art, trud, pe1, pe2, obzr, kTeachers,
};

struct TeacherRow {
  Key key;
  const char* name;
  const char* room;  // nullptr: no room of his or her own
  int32_t rate;
  // Two slots, so a teacher has at most two closed weekdays.
  std::array<int, 2> closed;  // closed weekdays, -1 for none
};

constexpr TeacherRow kTeacherRows[] = {
    {rus1, "Гранова Ульяна Ростиславовна", "Каб. 21", 18, {-1, -1}},
    {rus2, "Белозёрова Алла Тимофеевна", "Каб. 22", 18, {-1, -1}},
    {rus3, "Корнилова Римма Фёдоровна", "Каб. 23", 18, {-1, -1}},
    {rus4, "Ярцева Лилия Германовна", "Каб. 24", 18, {-1, -1}},
    {mat1, "Дронов Глеб Аркадьевич", "Каб. 31", 18, {-1, -1}},
    {mat2, "Шелестова Инна Вадимовна", "Каб. 32", 18, {-1, -1}},
    {mat3, "Курганов Ефим Леонидович", "Каб. 33", 27, {-1, -1}},
    {eng1, "Вяткина Зоя Эдуардовна", "Каб. 41", 18, {-1, -1}},
    {eng2, "Ладыгина Эльвира Марковна", "Каб. 42", 18, {-1, -1}},
    {eng3, "Сомова Нелли Яковлевна", "Каб. 43", 18, {-1, -1}},
    {eng4, "Травина Ангелина Ильинична", "Каб. 44", 18, {-1, -1}},
    {his1, "Бурцев Роман Всеволодович", "Каб. 25", 16, {-1, -1}},
    {his2, "Золотарёва Майя Львовна", "Каб. 26", 18, {-1, -1}},
    {geo, "Кречетов Тимур Евсеевич", "Каб. 27", 18, {-1, -1}},
    {bio, "Щеглова Нинель Остаповна", "Каб. 34", 16, {-1, -1}},
    {chem, "Рябинина Таисия Кирилловна", "Каб. химии", 10, {2, -1}},
    {phys, "Полозов Давид Матвеевич", "Каб. физики", 18, {4, -1}},
    {inf, "Ивашин Мирон Савельевич", "Каб. информатики", 8, {0, 4}},
    {art, "Осокина Злата Богдановна", "Каб. 12", 14, {0, -1}},
    {trud, "Лаптев Фрол Никитич", "Мастерская", 14, {-1, -1}},
    {pe1, "Воронцов Лука Демидович", nullptr, 15, {-1, -1}},
    {pe2, "Ермишина Василиса Гордеевна", nullptr, 15, {-1, -1}},
    {obzr, "Тетерин Прохор Власович", "Каб. 14", 10, {-1, -1}},
};

// One class: its name, grade, most lessons a day, and the teachers behind the wR and wM plan
// lines.
struct ClassRow {
  const char* name;
  int grade;
  int32_t maxPerDay;
  Key rus;  // Russian and literature
  Key mat;  // mathematics
};

constexpr ClassRow kClasses[] = {
    {"5А", 5, 6, rus1, mat1},  {"5Б", 5, 6, rus1, mat1},  {"6А", 6, 6, rus2, mat1},
    {"6Б", 6, 6, rus2, mat1},  {"7А", 7, 7, rus1, mat2},  {"7Б", 7, 7, rus3, mat2},
    {"8А", 8, 7, rus2, mat2},  {"8Б", 8, 7, rus3, mat2},  {"9А", 9, 7, rus3, mat3},
    {"9Б", 9, 7, rus4, mat3},  {"10А", 10, 7, rus4, mat3}, {"11А", 11, 7, rus4, mat3},
};

// Who teaches a whole-class line: a fixed teacher, or the class's Russian, mathematics or
// history teacher.
enum Who { wR = -1, wM = -2, wH = -3 };

// who below zero picks a teacher from the class row or the grade; otherwise it is a Key.
struct PlanLine {
  Subj subject;
  int who;  // a Key, or a Who
  // hours by grade column: 5, 6, 7, 8, 9, 10-11; 0 for none
  std::array<int32_t, 6> hours;
};

// In creation order within a class (grades 10 and 11 take the rows down to ОБЗР only).
constexpr PlanLine kPlan[] = {
    {sRus, wR, {5, 6, 4, 3, 3, 2}},
    {sLit, wR, {3, 3, 2, 2, 3, 3}},
    {sMat, wM, {5, 5, 0, 0, 0, 0}},
    {sAlg, wM, {0, 0, 3, 3, 3, 4}},
    {sGeom, wM, {0, 0, 2, 2, 2, 3}},
    {sProb, wM, {0, 0, 1, 1, 1, 1}},
    {sInf, inf, {0, 0, 1, 1, 1, 1}},
    {sHist, wH, {2, 2, 2, 2, 2, 2}},
    {sSoc, wH, {0, 1, 1, 1, 1, 2}},
    {sGeo, geo, {1, 1, 2, 2, 2, 1}},
    {sBio, bio, {1, 1, 1, 2, 2, 1}},
    {sPhys, phys, {0, 0, 2, 2, 3, 2}},
    {sChem, chem, {0, 0, 0, 2, 2, 1}},
    {sObzr, obzr, {0, 0, 0, 1, 1, 1}},
    {sMus, art, {1, 1, 1, 1, 0, 0}},
    {sArt, art, {1, 1, 1, 0, 0, 0}},
    {sTrud, trud, {2, 2, 2, 1, 0, 0}},
};

// Technology in grades 5 to 7 comes with one double period.
int32_t planDoubles(Subj s, int grade) { return s == sTrud && grade <= 7 ? 1 : 0; }

// The subjects, and the gym the physical-education lessons go to.
std::array<int32_t, std::size(kSubjects)> addSubjects(Project& p) {
  // Colors cycle through 12 values, so the thirteenth subject takes the first subject's color
  // again.
  std::array<int32_t, std::size(kSubjects)> subj{};
  for (size_t i = 0; i < std::size(kSubjects); i++) {
    auto s = std::make_shared<Subject>();
    s->ID = p.NewID();
    s->Name = kSubjects[i].name;
    s->Short = kSubjects[i].shortName;
    s->Difficulty = kSubjects[i].difficulty;
    s->MaxPerDay = kSubjects[i].maxPerDay;
    s->Color = static_cast<int32_t>(i % 12);
    subj[i] = s->ID;
    p.Subjects.push_back(s);
  }
  auto gym = std::make_shared<Room>();
  gym->ID = p.NewID();
  gym->Name = "Спортзал";
  // The only room with capacity 2; every teacher's own room gets 1.
  gym->Capacity = 2;
  p.Rooms.push_back(gym);
  // Physical education gets the gym as its subject's room.
  p.Subject(subj[sPE])->Room = gym->ID;
  return subj;
}

// The teachers, each followed by his or her own room, then their closed days.
std::array<TeacherP, kTeachers> addTeachers(Project& p) {
  std::array<TeacherP, kTeachers> teacher{};
  for (const TeacherRow& row : kTeacherRows) {
    auto t = std::make_shared<Teacher>();
    t->ID = p.NewID();
    t->Name = row.name;
    t->Short = ShortName(t->Name);
    // Every teacher may teach at most 7 lessons a day.
    t->MaxPerDay = 7;
    p.Teachers.push_back(t);
    if (row.room) {
      auto r = std::make_shared<Room>();
      r->ID = p.NewID();
      r->Name = row.room;
      r->Capacity = 1;
      p.Rooms.push_back(r);
      t->Room = r->ID;
    }
    teacher[row.key] = t;
  }
  // A second pass, after all teachers exist; every period of each closed weekday is marked busy.
  for (const TeacherRow& row : kTeacherRows) {
    for (int d : row.closed) {
      if (d < 0) continue;
      auto& busy = teacher[row.key]->Busy;
      busy = normBusy(busy);
      for (int per = 0; per < kDayPeriods; per++) busy[BusyIdx(d, per)] = true;
    }
  }
  return teacher;
}

std::array<int32_t, std::size(kClasses)> addClasses(Project& p) {
  std::array<int32_t, std::size(kClasses)> cls{};
  for (size_t i = 0; i < std::size(kClasses); i++) {
    auto c = std::make_shared<Class>();
    c->ID = p.NewID();
    c->Name = kClasses[i].name;
    c->MaxPerDay = kClasses[i].maxPerDay;
    cls[i] = c->ID;
    p.Classes.push_back(c);
  }
  return cls;
}

// Each class's load: English in two groups, physical education (or its replacement in the
// senior grades), then the lines of the plan.
void addLoads(Project& p, const std::array<int32_t, std::size(kSubjects)>& subj,
              const std::array<TeacherP, kTeachers>& teacher, const std::array<int32_t, std::size(kClasses)>& cls) {
  // A group above 0 makes the load one of two halves of the class (GroupsOf 2); group 0 is the
  // whole class.
  auto addLoad = [&](int32_t classID, Subj s, Key t, int32_t hours, int32_t doubles, int32_t group) {
    auto l = std::make_shared<Load>();
    l->ID = p.NewID();
    l->Class = classID;
    l->Subject = subj[s];
    l->Teacher = teacher[t]->ID;
    l->Hours = hours;
    l->Doubles = doubles;
    l->Group = group;
    l->GroupsOf = group > 0 ? 2 : 0;
    p.Loads.push_back(l);
  };
  for (size_t i = 0; i < std::size(kClasses); i++) {
    const ClassRow& c = kClasses[i];
    bool junior = c.grade <= 7;
    // English is split into two groups of 3 hours, grades up to 7 with one pair of teachers and
    // older grades with the other.
    addLoad(cls[i], sEng, junior ? eng1 : eng3, 3, 0, 1);
    addLoad(cls[i], sEng, junior ? eng2 : eng4, 3, 0, 2);
    if (c.grade <= 9) {
      // Grades 5 to 9 get 3 hours of physical education, the class name's letter choosing the
      // teacher.
      bool letterA = std::string_view(c.name).ends_with("А");
      addLoad(cls[i], sPE, letterA ? pe1 : pe2, 3, 0, 0);
    } else {
      // Grades 10 and 11 get 2 hours of it from the OBZR teacher instead.
      addLoad(cls[i], sPE, obzr, 2, 0, 0);
    }
    // Grades 5 to 9 map to columns 0 to 4, grades 10 and 11 share column 5. Example: grade 8 gives
    // column 3, so 3 hours of Russian.
    int col = c.grade >= 10 ? 5 : c.grade - 5;
    Key hist = junior ? his1 : his2;
    for (const PlanLine& line : kPlan) {
      int32_t hours = line.hours.at(col);
      if (hours == 0) continue;
      // wR and wM take the class's own teachers and wH the history teacher of its grade band;
      // other values are the Key itself.
      Key t = line.who == wR   ? c.rus
              : line.who == wM ? c.mat
              : line.who == wH ? hist
                               : static_cast<Key>(line.who);
      addLoad(cls[i], line.subject, t, hours, planDoubles(line.subject, c.grade), 0);
    }
  }
}

}  // namespace

ProjectP DemoProject() {
  ProjectP p = NewProject();
  p->School = "МБОУ «Демо-школа № 1»";
  const auto subj = addSubjects(*p);
  const auto teacher = addTeachers(*p);
  const auto cls = addClasses(*p);
  addLoads(*p, subj, teacher, cls);
  // Only rates other than 18 are written; the other teachers keep the rate they were created with.
  for (const TeacherRow& row : kTeacherRows)
    if (row.rate != 18) teacher[row.key]->Rate = row.rate;
  // Normalize runs last, after all subjects, rooms, teachers, classes and loads are in place.
  p->Normalize();
  return p;
}

}  // namespace kel
