/*
 * Builds a synthetic school project, and also fills a project with substitution records or
 * stretches its texts to a given length. SynthSchool runs the Synth steps in a fixed order, and
 * each step reads what the step before it filled. The curriculum plans feed the bundles and
 * lineBundle, the bundles feed the teacher plans, and those feed the gyms, teachers, rooms and
 * loads. The random draws and p.NewID calls happen in step order, so reordering the steps changes
 * the school a given seed produces. SynthSubs walks a calendar and appends substitutions, and
 * LongTexts pads every name.
 */
#include "tools/synth/synth.h"

#include <algorithm>
#include <cstdio>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "model/text.h"
#include "solver/rng.h"

namespace kel {

namespace {

// difficulty and maxPerDay are copied into each Subject, and daysNeeded also divides a line's
// hours by maxPerDay.
struct SubjectDef {
  const char* name;
  const char* shortName;
  int32_t difficulty;
  int32_t maxPerDay;
};

// Indexes kSubjects and subjID, so the enum order must match the table row order; kSubj stays last
// as the count.
enum Subj {
  Rus, Lit, Read, Eng, Mat, Alg, Geom, Prob, Inf, Hist, Soc, Geo, Bio, Phys, Chem, World, Mus, Art,
  Trud, PE, Obzr, Orkse, kSubj,
};

constexpr SubjectDef kSubjects[kSubj] = {
    {"Русский язык", "Рус. яз.", 8, 2},
    {"Литература", "Литер.", 5, 1},
    {"Литературное чтение", "Лит. чт.", 5, 1},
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
    {"Окружающий мир", "Окр. мир", 6, 1},
    {"Музыка", "Музыка", 2, 1},
    {"Изобразительное искусство", "ИЗО", 3, 1},
    {"Труд (технология)", "Труд", 3, 2},
    {"Физическая культура", "Физ-ра", 3, 1},
    {"ОБЗР", "ОБЗР", 4, 1},
    {"Основы религиозных культур и светской этики", "ОРКСЭ", 4, 1},
};

// Who teaches a subject: one teacher per primary class, else a pool of specialists.
enum Specialty { spPrim, spRus, spMat, spEng, spHis, spGeo, spBio, spPhys, spChem, spInf, spArt, spTrud, spPE, spObzr, kSpecialties };

// A specialty with fewer hours than one post joins a neighbour (physics with mathematics ...).
constexpr int kPartner[kSpecialties] = {-1, -1, -1, -1, -1, spBio, -1, spMat, spBio, spMat, -1, spArt, -1, spHis};

// One curriculum row: weekly hours, the number of double periods among them, and the specialty
// that picks the teacher pool.
struct Line {
  Subj subj;
  int hours;
  int doubles;
  Specialty specialty;
};

// Grades 1–4 get a fixed plan, taught mostly by the class's own primary teacher; later grades vary
// hours by grade. The only draw gives grade 10–11 algebra one double period when rng.below(3)
// returns 0. For example, grade 8 gets 3 hours of Russian, 2 of literature, 2 of physics and 2 of
// chemistry.
std::vector<Line> curriculum(int grade, Rng& rng) {
  std::vector<Line> v;
  auto add = [&](Subj s, int h, Specialty sp, int dbl = 0) {
    if (h > 0) v.push_back({s, h, dbl, sp});
  };
  if (grade <= 4) {
    add(Rus, 5, spPrim);
    add(Read, grade == 4 ? 3 : 4, spPrim);
    if (grade >= 2) add(Eng, 2, spEng);
    add(Mat, 4, spPrim);
    add(World, 2, spPrim);
    if (grade == 4) add(Orkse, 1, spPrim);
    add(Mus, 1, spArt);
    add(Art, 1, spPrim);
    add(Trud, 1, spPrim);
    add(PE, 2, spPE);
    return v;
  }
  const int g = grade;
  add(Rus, g == 5 ? 5 : g == 6 ? 6 : g == 7 ? 4 : 3, spRus);
  add(Lit, g == 5 || g == 6 || g >= 9 ? 3 : 2, spRus);
  add(Eng, 3, spEng);
  if (g <= 6) add(Mat, 5, spMat);
  if (g >= 7) {
    // some senior classes have one double period of algebra
    int alg = g >= 10 ? 4 : 3;
    add(Alg, alg, spMat, g >= 10 && rng.below(3) == 0 ? 1 : 0);
    add(Geom, g >= 10 ? 3 : 2, spMat);
    add(Prob, 1, spMat);
    add(Inf, 1, spInf);
  }
  add(Hist, 2, spHis);
  add(Soc, g == 5 ? 0 : g >= 10 ? 2 : 1, spHis);
  add(Geo, g <= 6 || g >= 10 ? 1 : 2, spGeo);
  add(Bio, g == 8 || g == 9 ? 2 : 1, spBio);
  if (g >= 7) add(Phys, g == 7 || g == 8 ? 2 : 3, spPhys);
  if (g >= 8) add(Chem, g >= 10 ? 1 : 2, spChem);
  if (g >= 8) add(Obzr, 1, spObzr);
  if (g <= 8) add(Mus, 1, spArt);
  if (g <= 7) add(Art, 1, spArt);
  if (g <= 7) add(Trud, 2, spTrud, 1);
  if (g == 8) add(Trud, 1, spTrud);
  add(PE, g >= 10 ? 2 : 3, spPE);
  return v;
}

const char* const kSurnames[] = {
    "Аксёнов", "Белов", "Воронов", "Гусев", "Данилов", "Ежов", "Жуков", "Зимин", "Исаев", "Климов",
    "Лебедев", "Миронов", "Некрасов", "Орлов", "Панов", "Родионов", "Соколов", "Тихонов", "Уваров",
    "Фролов", "Харитонов", "Цветков", "Чернов", "Шубин", "Щукин", "Юдин", "Яковлев", "Абрамов",
    "Борисов", "Власов", "Горбунов", "Дьяконов", "Ефимов", "Зуев", "Игнатов", "Кондратьев",
    "Логинов", "Мартынов", "Никитин", "Осипов", "Пестов", "Рыбаков", "Савин", "Титов", "Ульянов",
    "Филиппов", "Хохлов", "Шаров", "Щербаков", "Ясинов",
};
const char* const kMaleNames[] = {"Андрей", "Борис", "Виктор", "Григорий", "Денис", "Егор", "Игорь",
                                  "Кирилл", "Леонид", "Михаил", "Николай", "Олег", "Павел", "Роман",
                                  "Сергей", "Тимофей", "Фёдор", "Юрий"};
const char* const kFemaleNames[] = {"Анна", "Валентина", "Галина", "Дарья", "Екатерина", "Жанна",
                                    "Ирина", "Ксения", "Людмила", "Марина", "Надежда", "Ольга",
                                    "Полина", "Раиса", "Светлана", "Татьяна", "Юлия", "Яна"};
// patronymics: the male and the female form
const char* const kPatronymics[][2] = {
    {"Алексеевич", "Алексеевна"}, {"Борисович", "Борисовна"},     {"Васильевич", "Васильевна"},
    {"Геннадьевич", "Геннадьевна"}, {"Дмитриевич", "Дмитриевна"}, {"Евгеньевич", "Евгеньевна"},
    {"Иванович", "Ивановна"},     {"Константинович", "Константиновна"}, {"Львович", "Львовна"},
    {"Максимович", "Максимовна"}, {"Никитич", "Никитична"},       {"Петрович", "Петровна"},
    {"Романович", "Романовна"},   {"Семёнович", "Семёновна"},     {"Фёдорович", "Фёдоровна"},
};
const char* const kLetters[] = {"А", "Б", "В", "Г", "Д", "Е", "Ж", "И", "К", "Л", "М", "Н"};

// Indexes the array with rng.below(N), so each call uses one draw.
template <class T, size_t N>
const T& pick(const T (&a)[N], Rng& rng) {
  return a[size_t(rng.below(int32_t(N)))];
}

// hours is the sum over every line of the same class, specialty and group; teacher is an index
// into Synth::teachers, -1 until planTeachers.
struct Bundle {
  int cls;
  Specialty specialty;
  int group;  // 0 whole class, else the English group
  int hours;
  int teacher = -1;
};

// hours grows as bundles are assigned; daysNeeded is raised by daysNeeded() and read when closed
// days are drawn.
struct TeacherPlan {
  int specialty;
  int hours = 0;
  int daysNeeded = 0;  // days the busiest subject needs at its daily limit
};

// One generated school, built in the order of its steps (the draws and the IDs follow it).
struct Synth {
  Project& p;
  Rng& rng;
  int classes;
  bool groups;
  const int days = 5;
  std::vector<int32_t> subjID = std::vector<int32_t>(kSubj);
  // These initializers use classes, which is declared earlier and so is initialized first; moving
  // the field below them would size the vectors from an uninitialized value.
  std::vector<int> grade = std::vector<int>(size_t(classes));
  std::vector<std::vector<Line>> plan = std::vector<std::vector<Line>>(size_t(classes));
  std::vector<int32_t> classID = std::vector<int32_t>(size_t(classes));
  std::vector<Bundle> bundles;
  // per line: bundle of group 1, 2
  std::vector<std::vector<std::array<int, 2>>> lineBundle =
      std::vector<std::vector<std::array<int, 2>>>(size_t(classes));
  std::vector<TeacherPlan> teachers;
  std::vector<int32_t> gymID;
  std::vector<int32_t> teacherID;

  Synth(Project& p_, Rng& rng_, int classes_, bool groups_) : p(p_), rng(rng_), classes(classes_), groups(groups_) {}

  // Subject IDs are taken in enum order, so subjID[s] maps a Subj to its project ID.
  void subjects() {
    for (int s = 0; s < kSubj; s++) {
      auto sp = std::make_shared<Subject>();
      sp->ID = p.NewID();
      sp->Name = kSubjects[s].name;
      sp->Short = kSubjects[s].shortName;
      sp->Difficulty = kSubjects[s].difficulty;
      sp->MaxPerDay = kSubjects[s].maxPerDay;
      sp->Color = s % 12;
      subjID[s] = sp->ID;
      p.Subjects.push_back(sp);
    }
  }

  // Classes: the grades spread evenly, parallels lettered А, Б, ...
  void classesAndPlans() {
    {
      std::array<int, 12> letter{};
      for (int c = 0; c < classes; c++) {
        // Spreads grades 1..11 across the classes: with 22 classes, c=0 gives 1 and c=21 gives
        // 1+231/22=11; a single class is grade 1.
        grade[c] = 1 + int(int64_t(c) * 11 / classes);
        auto cl = std::make_shared<Class>();
        cl->ID = p.NewID();
        int& l = letter[size_t(grade[c])];
        // The 13th parallel of a grade and later get "-13", "-14" and so on, because kLetters has
        // 12 entries.
        cl->Name = itoa(grade[c]) + (l < 12 ? std::string(kLetters[l]) : "-" + itoa(l + 1));
        l++;
        cl->MaxPerDay = grade[c] <= 4 ? 5 : grade[c] == 5 ? 6 : 7;
        cl->Busy.resize(kWeekFlags, false);
        classID[c] = cl->ID;
        p.Classes.push_back(cl);
        // Curriculum draws happen per class in class order, after that class's ID is taken.
        plan[c] = curriculum(grade[c], rng);
      }
    }
  }

  // Bundles: what one teacher takes over in one class (one English group on its own).
  void makeBundles() {
    // There are three cases per line. With groups, non-English lines add their full hours to one
    // group-1 and one group-2 bundle per specialty. English always gets two new bundles, one per
    // group, even without groups. Otherwise, lines add to one whole-class bundle per specialty.
    // lineBundle[c] runs parallel to plan[c], and whole-class lines leave slot 1 at -1.
    for (int c = 0; c < classes; c++) {
      std::array<int, kSpecialties> whole;
      whole.fill(-1);
      std::array<std::array<int, 2>, kSpecialties> halves;  // with groups: the bundle of each group
      for (auto& h : halves) h.fill(-1);
      for (const Line& ln : plan[c]) {
        std::array<int, 2> b{-1, -1};
        if (groups && ln.subj != Eng) {
          for (int g = 1; g <= 2; g++) {
            int& w = halves[size_t(ln.specialty)][size_t(g - 1)];
            if (w < 0) {
              bundles.push_back({c, ln.specialty, g, 0});
              w = int(bundles.size()) - 1;
            }
            bundles[size_t(w)].hours += ln.hours;
            b[size_t(g - 1)] = w;
          }
        } else if (ln.subj == Eng) {
          for (int g = 1; g <= 2; g++) {
            bundles.push_back({c, ln.specialty, g, ln.hours});
            b[size_t(g - 1)] = int(bundles.size()) - 1;
          }
        } else {
          int& w = whole[size_t(ln.specialty)];
          if (w < 0) {
            bundles.push_back({c, ln.specialty, 0, 0});
            w = int(bundles.size()) - 1;
          }
          bundles[size_t(w)].hours += ln.hours;
          b[0] = w;
        }
        lineBundle[c].push_back(b);
      }
    }
  }

  // The teachers of each pool of specialists, small pools merged into a neighbour's.
  void planTeachers() {
    // A specialty under 16 total hours joins its partner's pool; no partner in kPartner has a
    // partner of its own, so one lookup reaches the final pool.
    std::array<int, kSpecialties> pool;
    for (int s = 0; s < kSpecialties; s++) pool[size_t(s)] = s;
    {
      std::array<int, kSpecialties> total{};
      for (const Bundle& b : bundles) total[size_t(b.specialty)] += b.hours;
      for (int s = 0; s < kSpecialties; s++)
        if (total[size_t(s)] < 16 && kPartner[s] >= 0) pool[size_t(s)] = kPartner[s];
    }

    for (int s = 0; s < kSpecialties; s++) {
      std::vector<int> mine;
      int total = 0;
      for (int b = 0; b < int(bundles.size()); b++)
        if (pool[size_t(bundles[size_t(b)].specialty)] == s) {
          mine.push_back(b);
          total += bundles[size_t(b)].hours;
        }
      if (mine.empty()) continue;
      // Teachers from first onward belong to this pool; earlier indices belong to pools already
      // planned.
      const int first = int(teachers.size());
      // Primary bundles each get their own teacher with the bundle's hours, with no cap or
      // balancing.
      if (s == spPrim) {
        for (int b : mine) {
          bundles[size_t(b)].teacher = int(teachers.size());
          teachers.push_back({s, bundles[size_t(b)].hours});
        }
        continue;
      }
      // Starts with the largest of 1, total/22 rounded, and total/26 rounded up: total 100 gives
      // max(1,5,4)=5 and total 10 gives 1.
      int k = std::max<int>({1, int(std::lround(total / 22.0)), (total + 25) / 26});
      for (int x = 0; x < k; x++) teachers.push_back({s});
      // Both group bundles of a class hold equal hours and group 1 was created first, so the
      // stable sort keeps it ahead and its teacher is set before group 2 looks it up.
      std::stable_sort(mine.begin(), mine.end(),
                       [&](int a, int b) { return bundles[size_t(a)].hours > bundles[size_t(b)].hours; });
      for (int b : mine) {
        Bundle& bb = bundles[size_t(b)];
        // the other English group of the class goes to someone else
        int avoid = -1;
        // A group-2 bundle skips the group-1 teacher unless the pool has only one teacher.
        if (bb.group == 2)
          for (const Bundle& o : bundles)
            if (o.cls == bb.cls && o.specialty == bb.specialty && o.group == 1) avoid = o.teacher;
        int best = -1;
        for (int t = first; t < int(teachers.size()); t++) {
          if (t == avoid && int(teachers.size()) - first > 1) continue;
          // Picks the least-loaded teacher that stays within 27 hours, the lowest index on ties;
          // if none fits, a new teacher is appended and takes the bundle.
          if (teachers[size_t(t)].hours + bb.hours > 27) continue;
          if (best < 0 || teachers[size_t(t)].hours < teachers[size_t(best)].hours) best = t;
        }
        if (best < 0) {
          best = int(teachers.size());
          teachers.push_back({s});
        }
        bb.teacher = best;
        teachers[size_t(best)].hours += bb.hours;
      }
    }
  }

  // The days each teacher's busiest subject needs at its daily limit.
  void daysNeeded() {
    for (int c = 0; c < classes; c++)
      for (size_t x = 0; x < plan[c].size(); x++) {
        const Line& ln = plan[c][x];
        // Days is hours divided by the daily limit, rounded up: Russian in grade 5 has 5 hours at
        // 2 per day, which gives 3 days.
        const int need = (ln.hours + kSubjects[ln.subj].maxPerDay - 1) / kSubjects[ln.subj].maxPerDay;
        // Both group bundles of a line raise their teachers' figure.
        for (int b : lineBundle[c][x])
          if (b >= 0) {
            int& dn = teachers[size_t(bundles[size_t(b)].teacher)].daysNeeded;
            dn = std::max(dn, need);
          }
      }
  }

  // Gyms of capacity 2, shared by the physical-education teachers.
  void gyms(int slots) {
    int peHours = 0;
    for (const TeacherPlan& t : teachers)
      if (t.specialty == spPE) peHours += t.hours;
    // Hours divided by 0.7 × 2 × slots, rounded up, at least 1: 60 PE hours with 35 weekly slots
    // gives ceil(60/49)=2 gyms.
    const int gyms = std::max(1, int(std::ceil(peHours / (0.7 * 2 * slots))));
    for (int g = 0; g < gyms; g++) {
      auto r = std::make_shared<Room>();
      r->ID = p.NewID();
      r->Name = gyms == 1 ? "Спортзал" : "Спортзал " + itoa(g + 1);
      r->Capacity = 2;
      gymID.push_back(r->ID);
      p.Rooms.push_back(r);
    }
  }

  // The teachers with their rooms, closed days and wishes.
  void teachersAndRooms() {
    // Must run after gyms(), since PE teachers take gym IDs and the modulo divides by this count.
    const int gyms = int(gymID.size());
    teacherID.resize(teachers.size());
    int peSeen = 0, roomNo = 101;
    for (size_t t = 0; t < teachers.size(); t++) {
      auto th = std::make_shared<Teacher>();
      th->ID = p.NewID();
      // Draws are taken in this order per teacher: gender, surname, first name, patronymic, then
      // the closed-day and wish draws below.
      bool female = rng.below(10) < 7;
      std::string surname = pick(kSurnames, rng);
      // Appending "а" gives the feminine surname form.
      if (female) surname += "а";
      th->Name = surname + " " + (female ? pick(kFemaleNames, rng) : pick(kMaleNames, rng)) + " " +
                 pick(kPatronymics, rng)[female ? 1 : 0];
      th->MaxPerDay = 7;
      th->Rate = 18;
      th->Busy.resize(kWeekFlags, false);
      if (teachers[t].specialty == spPE) {
        // PE teachers share the gyms round-robin; every other teacher gets a new single-capacity
        // room numbered from 101.
        th->Room = gymID[size_t(peSeen++ % gyms)];
      } else {
        auto r = std::make_shared<Room>();
        r->ID = p.NewID();
        r->Name = "Каб. " + itoa(roomNo++);
        r->Capacity = 1;
        p.Rooms.push_back(r);
        th->Room = r->ID;
      }
      // a few closed days (where every subject still fits into four days) and wishes
      if (teachers[t].hours <= 20 && teachers[t].daysNeeded <= days - 1 && rng.below(100) < 12) {
        int d = rng.below(days);
        for (int k = 0; k < kDayPeriods; k++) th->Busy[size_t(BusyIdx(d, k))] = true;
      }
      // One draw picks at most one wish: below 6 NoFirst, 6–11 two last-period Avoid flags (the
      // two days may coincide), 12–16 MethodDay -1, 17–19 NoGaps, and 20 or above none.
      int w = rng.below(100);
      if (w < 6) {
        th->NoFirst = true;
      } else if (w < 12) {
        th->Avoid.resize(kWeekFlags, false);
        for (int x = 0; x < 2; x++) th->Avoid[size_t(BusyIdx(rng.below(days), p.Periods - 1))] = true;
      } else if (w < 17) {
        th->MethodDay = -1;
      } else if (w < 20) {
        th->NoGaps = true;
      }
      teacherID[t] = th->ID;
      p.Teachers.push_back(th);
    }
  }

  // Emits one Load per line for each bundle slot that is set, in class then line order; each group
  // Load carries the line's full hours and is marked as one of 2 groups.
  void loads() {
    for (int c = 0; c < classes; c++) {
      for (size_t x = 0; x < plan[c].size(); x++) {
        const Line& ln = plan[c][x];
        for (int g = 0; g < 2; g++) {
          int b = lineBundle[c][x][size_t(g)];
          if (b < 0) continue;
          auto l = std::make_shared<Load>();
          l->ID = p.NewID();
          l->Class = classID[c];
          l->Subject = subjID[ln.subj];
          l->Teacher = teacherID[size_t(bundles[size_t(b)].teacher)];
          l->Hours = ln.hours;
          l->Doubles = ln.doubles;
          if (bundles[size_t(b)].group > 0) {
            l->Group = bundles[size_t(b)].group;
            l->GroupsOf = 2;
          }
          p.Loads.push_back(l);
        }
      }
    }
  }
};

}  // namespace

// The class count is raised to at least 1, and the school number is 100 + seed % 900, so it lies
// in 100..999. gyms() is given the weekly slot count, days × p.Periods.
ProjectP SynthSchool(int classes, uint64_t seed, bool groups) {
  classes = std::max(classes, 1);
  Rng rng(seed);
  ProjectP pp = NewProject();
  Project& p = *pp;
  p.School = "Школа № " + itoa(100 + int(seed % 900)) + " (" + itoa(classes) + " кл.)";
  Synth s(p, rng, classes, groups);
  s.subjects();
  s.classesAndPlans();
  s.makeBundles();
  s.planTeachers();
  s.daysNeeded();
  s.gyms(s.days * p.Periods);
  s.teachersAndRooms();
  s.loads();
  p.Normalize();
  return pp;
}

// Nothing is added when there are no loads or teachers, or when count ≤ 0. Days and periods are
// clamped to at least 1 so the draws have a positive range.
void SynthSubs(Project& p, int64_t count, uint64_t seed) {
  if (p.Loads.empty() || p.Teachers.empty() || count <= 0) return;
  Rng rng(seed);
  const int32_t days = std::max<int32_t>(p.Days, 1), periods = std::max<int32_t>(p.Periods, 1);
  const int32_t nLoads = int32_t(p.Loads.size()), nTeachers = int32_t(p.Teachers.size());
  // Up to 60 records per school day: count 130 with 5 days fills three consecutive school days
  // with 60, 60 and 10.
  constexpr int kPerDay = 60;
  static constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int d = 1, m = 9, y = 2000, weekday = 4;  // 01.09.2000 was a Friday
  p.Subs.reserve(p.Subs.size() + size_t(count));
  for (int64_t k = 0; k < count;) {
    // weekday runs 0..6; only indices below p.Days produce records, so with 5 days indices 5 and 6
    // are skipped but the date still advances.
    if (weekday < days) {
      char date[32];
      std::snprintf(date, sizeof date, "%02d.%02d.%04d", d, m, y);
      for (int j = 0; j < kPerDay && k < count; j++, k++) {
        // The absent teacher is the chosen load's own teacher; the substitute is any teacher drawn
        // at random.
        const Load& l = *p.Loads[size_t(rng.below(nLoads))];
        auto s = std::make_shared<Subst>();
        s->Date = date;
        s->Day = weekday;
        s->Per = rng.below(periods);
        s->Load = l.ID;
        s->Absent = l.Teacher;
        s->Teacher = p.Teachers[size_t(rng.below(nTeachers))]->ID;
        p.Subs.push_back(std::move(s));
      }
    }
    weekday = (weekday + 1) % 7;
    // Gregorian leap rule: February has 29 days when the year is divisible by 4, except century
    // years not divisible by 400.
    bool leap = y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
    if (++d > kMonthDays[m - 1] + (m == 2 && leap)) {
      d = 1;
      if (++m > 12) m = 1, y++;
    }
  }
}

// A head longer than runes is shortened, and a shorter one is padded with numbered filler; the
// bytes reach 4 × runes before firstRunes cuts.
std::string LongText(std::string_view head, size_t runes) {
  std::string s(head);
  for (int k = 0; s.size() < 4 * runes; k++)  // no letter takes more than 4 bytes
    s += " длинное имя " + std::to_string(k);
  return firstRunes(s, runes);
}

// Every project text and every class, teacher, subject and room name is stretched in place from
// its current value; Note is replaced by a fixed head.
void LongTexts(Project& p, size_t runes) {
  p.School = LongText(p.School, runes);
  p.Year = LongText(p.Year, runes);
  p.Note = LongText("Заметка", runes);
  for (std::string& b : p.Bells) b = LongText(b, runes);
  for (auto& c : p.Classes) c->Name = LongText(c->Name, runes);
  for (auto& t : p.Teachers) {
    t->Name = LongText(t->Name, runes);
    t->Short = LongText(t->Short, runes);
  }
  for (auto& s : p.Subjects) {
    s->Name = LongText(s->Name, runes);
    s->Short = LongText(s->Short, runes);
  }
  for (auto& r : p.Rooms) r->Name = LongText(r->Name, runes);
}

}  // namespace kel
