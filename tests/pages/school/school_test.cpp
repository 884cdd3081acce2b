// The four School pages apart from their windows: fills, saves with their checks and texts,
// list rows and colors, and drop-down values that no item carries.
#include <gtest/gtest.h>

#include "kit/gfx.h"
#include "model/text.h"
#include "pages/school/school.h"
#include "pages/school/school_fixture.h"
#include "model/validate.h"

namespace kel {
namespace {

using test::addLoad;
using Texts = std::vector<std::string>;

// Every test starts from the default theme and a new project of 5 days × 7 periods. The four
// helpers add records to that project with the fixture header's defaults: 6 lessons a day for a
// class, a rate of 18 for a teacher, no room for a subject, and capacity 1 for a room.
class School : public testing::Test {
 protected:
  void SetUp() override {
    applyTheme(themeDefault);
    // A new project is made for each test, so records, NextID and week settings from one test
    // never reach the next.
    p = test::schoolProject();
  }
  ClassP cls(const std::string& name, int perDay = 6) { return test::addClass(*p, name, perDay); }
  TeacherP teacher(const std::string& name, int rate = 18) { return test::addTeacher(*p, name, rate); }
  SubjectP subject(const std::string& name, int room = 0) { return test::addSubject(*p, name, room); }
  RoomP room(const std::string& name, int cap = 1) { return test::addRoom(*p, name, cap); }
  ProjectP p;
};

// ---- classes -----------------------------------------------------------------------------

TEST_F(School, ClassBatchTakesTheSameSettingsAndNoHead) {
  auto t = teacher("Иванова Мария Петровна");
  auto r = room("Каб. 5");
  // The name holds three names split by a comma and by a space. The 84-cell busy vector has day 0,
  // period 6 closed, to check that each class of the batch receives it. The field order is name,
  // lessons a day, start, room, head, busy.
  ClassForm f{"5А, 5Б 6А", 5, 1, r->ID, t->ID, std::vector<bool>(84, false)};
  f.busy[BusyIdx(0, 6)] = true;
  SaveResult res = saveClass(*p, 0, f);
  ASSERT_EQ(res.err, "");
  EXPECT_EQ(res.ok, "Добавлено классов: 3");
  ASSERT_EQ(p->Classes.size(), 3u);
  // For a batch, the returned id is the last class added, here the third.
  EXPECT_EQ(res.id, p->Classes[2]->ID);
  for (auto& c : p->Classes) {
    EXPECT_EQ(c->MaxPerDay, 5);
    EXPECT_EQ(c->Start, 1);
    EXPECT_EQ(c->Room, r->ID);
    // The form names a head, yet a batch leaves every class without one. Only a single new class
    // keeps the head, as the second save below shows.
    EXPECT_EQ(c->Head, 0);
    EXPECT_EQ(c->Busy.size(), 84u);
    EXPECT_TRUE(c->Busy[BusyIdx(0, 6)]);
  }
  // Each class gets its own Busy storage, so a later grid click on one class cannot change its
  // batch mates.
  EXPECT_NE(&p->Classes[0]->Busy, &p->Classes[1]->Busy);
  EXPECT_EQ(p->Classes[1]->Name, "5Б");

  // one new class keeps its head
  res = saveClass(*p, 0, ClassForm{" 7А ", 5, 0, 0, t->ID, {}});
  // The name " 7А " is trimmed before it is stored and quoted.
  EXPECT_EQ(res.ok, "Класс 7А добавлен");
  EXPECT_EQ(p->Class(res.id)->Head, t->ID);
}

// Each refused case must leave both the class count and NextID unchanged, so a refusal neither
// writes a record nor uses up an ID. In "6Б, 5а" the fresh 6Б is not added either: one clash
// refuses the whole batch. The clash with 5А also shows that names are compared regardless of
// case.
TEST_F(School, ClassRefusalsWriteNothing) {
  auto c = cls("5А");
  struct Case {
    int32_t id;
    const char* name;
    const char* err;
  } cases[] = {
      {0, "  ", "Введите название класса, например 5А"},
      {0, ", ;", "Введите название класса, например 5А"},
      {0, "6Б, 5а", "Класс «5а» уже есть"},
      {0, "7В, 7в", "Класс «7в» уже есть"},  // the same name twice in one batch
      {0, "8А 8А", "Класс «8А» уже есть"},
  };
  for (const Case& k : cases) {
    // NextID is read before each case, so an ID taken and dropped by a refused save would show up
    // here.
    int32_t next = p->NextID;
    SaveResult r = saveClass(*p, k.id, ClassForm{k.name, 6, 0, 0, 0, {}});
    EXPECT_EQ(r.err, k.err) << k.name;
    EXPECT_EQ(p->Classes.size(), 1u);
    EXPECT_EQ(p->NextID, next);
  }
  EXPECT_EQ(c->Name, "5А");
}

TEST_F(School, ClassRewriteOfTheSelectedRecord) {
  auto c = cls("5А");
  cls("5Б");
  // its own name in another case, commas kept in the one name
  SaveResult r = saveClass(*p, c->ID, ClassForm{"5а", 3, 2, 0, 0, {}});
  // Renaming a record to its own name in another case is not a duplicate of itself.
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.ok, "Класс сохранён");
  // A selected record is rewritten as one name: the comma stays in the name instead of splitting
  // it into two classes.
  r = saveClass(*p, c->ID, ClassForm{" 5А, профиль ", 3, 2, 0, 0, {}});
  EXPECT_EQ(p->Classes.size(), 2u);
  EXPECT_EQ(c->Name, "5А, профиль");
  EXPECT_EQ(r.id, c->ID);
  // "5б" clashes with the other record 5Б, since the case of the letters is ignored.
  EXPECT_EQ(saveClass(*p, c->ID, ClassForm{"5б", 3, 2, 0, 0, {}}).err, "Класс «5б» уже есть");
  // out-of-range and missing choices are limited
  saveClass(*p, c->ID, ClassForm{"5А", 99, 99, -4, -1, {}});
  // 99 lessons a day is limited to Periods (7). Start 99 is limited to 6, the last period's index.
  // Room -4 and head -1 both become 0, meaning none.
  EXPECT_EQ(c->MaxPerDay, 7);
  EXPECT_EQ(c->Start, 6);
  EXPECT_EQ(c->Room, 0);
  EXPECT_EQ(c->Head, 0);
  saveClass(*p, c->ID, ClassForm{"5А", kNoItem, kNoItem, kNoItem, kNoItem, {}});
  // kNoItem, meaning nothing selected in a drop-down, gives the least values: 1 lesson a day and
  // the first period.
  EXPECT_EQ(c->MaxPerDay, 1);
  EXPECT_EQ(c->Start, 0);
  // a selected class that has gone meanwhile is written anew
  int32_t gone = c->ID;
  // The record is deleted while its id is still the selection. The save then adds a fresh record
  // with a new ID at the end of the list, rather than failing.
  p->DeleteClass(gone);
  r = saveClass(*p, gone, ClassForm{"5А", 6, 0, 0, 0, {}});
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.id, gone);
  EXPECT_EQ(p->Classes.back()->ID, r.id);
}

TEST_F(School, ClassFillShowsOnlyThisRecordsValues) {
  auto t = teacher("Иванова Мария Петровна");
  auto r = room("Каб. 5");
  auto c = cls("5А", 9);  // more lessons a day than the week has periods
  c->Start = 9;
  c->Room = 999;  // a room that has gone
  c->Head = t->ID;
  ClassFill f = classFill(*p, c->ID);
  EXPECT_EQ(f.name, "5А");
  // A stored 9 lessons a day is shown as 7, the week's period count. Start 9 is shown as 6. Room
  // 999 matches no item and falls back to 0, "— нет —".
  EXPECT_EQ(f.maxPerDay.id(), 7);
  EXPECT_EQ(f.start.id(), 6);
  EXPECT_EQ(f.room.id(), 0);
  EXPECT_EQ(f.head.id(), t->ID);
  // Start labels are 1-based: index 0 reads "from the 1st lesson".
  EXPECT_EQ(f.start.items.labels[0], "с 1-го урока");
  EXPECT_EQ(f.room.items.labels, (Texts{"— нет —", "Каб. 5"}));
  EXPECT_EQ(f.head.items.labels, (Texts{"— не указан —", "Иванова Мария Петровна"}));
  c->Start = -3;
  c->Head = 12345;
  f = classFill(*p, c->ID);
  // A negative start is shown as 0, and a head id that matches no teacher is shown as 0.
  EXPECT_EQ(f.start.id(), 0);
  EXPECT_EQ(f.head.id(), 0);

  // a new class: the smaller of Periods and 6, the first period, no room, no head, no closed cells
  f = classFill(*p, 0);
  EXPECT_EQ(f.name, "");
  // A new class defaults to min(Periods, 6): 6 with 7 periods, and 4 once Periods is set to 4
  // below.
  EXPECT_EQ(f.maxPerDay.id(), 6);
  EXPECT_EQ(f.start.id(), 0);
  EXPECT_EQ(f.room.id(), 0);
  EXPECT_EQ(f.head.id(), 0);
  EXPECT_EQ(f.busy.size(), 84u);
  p->Periods = 4;
  EXPECT_EQ(classFill(*p, 0).maxPerDay.id(), 4);
  // an id that has gone fills like a new record
  EXPECT_EQ(classFill(*p, 777).name, "");
}

TEST_F(School, ClassRowsAndTheHoursColor) {
  auto t = teacher("Иванова Мария Петровна");
  auto r = room("Каб. 5");
  auto s = subject("Матем.");
  auto c = cls("5А", 6);
  c->Room = r->ID;
  c->Head = t->ID;
  c->Start = 1;
  // The start value 1 shows as the 2nd lesson. The head appears by short name, and the hours
  // column reads hours over the cap.
  EXPECT_EQ(classRow(*p, c->ID), (Texts{"5А", "0 / 29", "6", "с 2-го", "Каб. 5", "Иванова М.П."}));
  // Only column 1, the hours, is ever colored. Within the cap it gets no color (0).
  EXPECT_EQ(classColor(*p, c->ID, 1), 0u);
  addLoad(*p, c->ID, s->ID, t->ID, 30);
  EXPECT_EQ(classRow(*p, c->ID)[1], "30 / 29");
  // 30 hours exceed the cap of 29, so the hours cell turns colDanger while column 0 stays
  // uncolored.
  EXPECT_EQ(classColor(*p, c->ID, 1), colDanger);
  EXPECT_EQ(classColor(*p, c->ID, 0), 0u);
  // no grade: the cap is lessons a day × days
  auto x = cls("Кружок", 2);
  // A class with no grade in its name has the cap 2 lessons × 5 days = 10. 11 hours exceed it, and
  // the cell shows the bare hours with no cap after a slash.
  addLoad(*p, x->ID, s->ID, t->ID, 11);
  EXPECT_EQ(classRow(*p, x->ID)[1], "11");
  EXPECT_EQ(classColor(*p, x->ID, 1), colDanger);
  // the head and the room gone: empty columns
  p->DeleteTeacher(t->ID);
  p->DeleteRoom(r->ID);
  // With its teacher and room deleted, the class's room and head columns are empty strings rather
  // than "—".
  EXPECT_EQ(classRow(*p, c->ID)[4], "");
  EXPECT_EQ(classRow(*p, c->ID)[5], "");
  EXPECT_EQ(classTitle(*p, c->ID), "Класс 5А");
  // A missing id still yields a title, with "—" in place of the name.
  EXPECT_EQ(classTitle(*p, 999), "Класс —");
  EXPECT_EQ(classDeleteQuestion(*p, c->ID), "Удалить класс «5А» вместе с его нагрузкой и уроками?");
}

// ---- teachers ----------------------------------------------------------------------------

TEST_F(School, RateLabels) {
  // There are 36 items with ids equal to the hours (1 to 36). The labels at 9, 18, 27 and 36 hours
  // also name the fraction of a full rate, 18 hours being one.
  ComboItems it = rateItems();
  ASSERT_EQ(it.ids.size(), 36u);
  EXPECT_EQ(it.labels[0], "1 ч.");
  EXPECT_EQ(it.labels[8], "9 ч. (½ ставки)");
  EXPECT_EQ(it.labels[17], "18 ч. (1 ставка)");
  EXPECT_EQ(it.labels[26], "27 ч. (1,5 ставки)");
  EXPECT_EQ(it.labels[35], "36 ч. (2 ставки)");
  EXPECT_EQ(it.ids[35], 36);
}

TEST_F(School, TeacherSaveNamesAndShortName) {
  // Runs of spaces and a tab collapse to single spaces, and the ends are trimmed. The form order
  // is name, rate, lessons a day, room, no-first, method day, no-gaps, busy, avoid. The empty busy
  // and avoid vectors are stored as 84 cells.
  SaveResult r = saveTeacher(*p, 0, TeacherForm{"  Иванова   Мария\tПетровна ", 20, 5, 0, 1, -1, 1, {}, {}});
  ASSERT_EQ(r.err, "");
  EXPECT_EQ(r.ok, "Учитель Иванова М.П. добавлен");
  TeacherP t = p->Teacher(r.id);
  EXPECT_EQ(t->Name, "Иванова Мария Петровна");
  EXPECT_EQ(t->Rate, 20);
  EXPECT_EQ(t->MaxPerDay, 5);
  EXPECT_TRUE(t->NoFirst);
  EXPECT_TRUE(t->NoGaps);
  EXPECT_EQ(t->MethodDay, -1);
  EXPECT_EQ(t->Busy.size(), 84u);
  EXPECT_EQ(t->Avoid.size(), 84u);
  // the short name follows the name at every save, even after an edit elsewhere
  t->Short = "Мария";
  r = saveTeacher(*p, t->ID, TeacherForm{"Петрова Мария Петровна", 20, 5, 0, 0, 0, 0, {}, {}});
  EXPECT_EQ(r.ok, "Сохранено");
  EXPECT_EQ(t->Short, "Петрова М.П.");
  // two teachers may carry one name
  EXPECT_EQ(saveTeacher(*p, 0, TeacherForm{"Петрова Мария Петровна", 18, 7, 0, 0, 0, 0, {}, {}}).err, "");
  EXPECT_EQ(p->Teachers.size(), 2u);
  EXPECT_EQ(saveTeacher(*p, 0, TeacherForm{" \t ", 18, 7, 0, 0, 0, 0, {}, {}}).err,
            "Введите фамилию, имя и отчество учителя");
  EXPECT_EQ(p->Teachers.size(), 2u);
  // nothing selected: the least values
  saveTeacher(*p, t->ID, TeacherForm{"Петрова", kNoItem, kNoItem, kNoItem, kNoItem, kNoItem, kNoItem, {}, {}});
  // With nothing selected, the rate and lessons a day fall to 1 and the method day to 0, meaning
  // none.
  EXPECT_EQ(t->Rate, 1);
  EXPECT_EQ(t->MaxPerDay, 1);
  EXPECT_EQ(t->MethodDay, 0);
}

// A rate of 40 lies beyond the 36 items, so the fill adds an item "40 ч." for it. A method day of
// 6 lies beyond the five days and shows as 0, "нет". A maximum of 12 a day is capped to 7 periods.
TEST_F(School, TeacherFillKeepsARateThatNoItemCarries) {
  auto t = teacher("Иванова Мария Петровна", 40);
  t->MethodDay = 6;  // beyond a five-day week
  t->MaxPerDay = 12;
  TeacherFill f = teacherFill(*p, t->ID);
  EXPECT_EQ(f.rate.id(), 40);
  EXPECT_EQ(f.rate.items.labels[size_t(f.rate.index)], "40 ч.");
  EXPECT_EQ(f.methodDay.id(), 0);
  EXPECT_EQ(f.methodDay.items.labels[0], "нет");
  EXPECT_EQ(f.maxPerDay.id(), 7);
  // an unrelated edit saves what the form shows
  TeacherForm form{f.name, f.rate.id(), f.maxPerDay.id(), f.room.id(), 1, f.methodDay.id(), f.noGaps.id(), {}, {}};
  saveTeacher(*p, t->ID, form);
  EXPECT_EQ(t->Rate, 40);
  EXPECT_TRUE(t->NoFirst);
  EXPECT_EQ(wishText(*p, *t), "не 1-е");

  // the next teacher's form has no trace of it
  auto u = teacher("Петров Пётр", 18);
  TeacherFill g = teacherFill(*p, u->ID);
  // The extra 40 item belongs to one fill only: the next teacher's list is back to 36 items.
  EXPECT_EQ(g.rate.items.ids.size(), 36u);
  EXPECT_EQ(g.rate.id(), 18);

  TeacherFill n = teacherFill(*p, 0);
  EXPECT_EQ(n.rate.items.labels[size_t(n.rate.index)], "18 ч. (1 ставка)");
  EXPECT_EQ(n.maxPerDay.id(), 7);
  EXPECT_EQ(n.methodDay.id(), 0);
  EXPECT_EQ(n.noFirst.id(), 0);
  EXPECT_EQ(n.noGaps.id(), 0);
  // The method-day items are none (id 0), one item per weekday starting with Monday as id 1, and
  // "any" (id -1). That gives 1 + 5 + 1 = 7 items for a five-day week.
  EXPECT_EQ(n.methodDay.items.labels.back(), "любой (подберёт программа)");
  EXPECT_EQ(n.methodDay.items.ids.back(), -1);
  EXPECT_EQ(n.methodDay.items.labels[1], "Понедельник");
  EXPECT_EQ(n.methodDay.items.ids.size(), 7u);
}

TEST_F(School, BusyDaysAndWishes) {
  auto t = teacher("Иванова Мария Петровна");
  EXPECT_EQ(busyDays(*p, t->Busy), "—");
  EXPECT_EQ(wishText(*p, *t), "—");
  // All 7 periods of Monday are closed, so it is listed plainly. Two periods of Wednesday are
  // closed, so it is marked partial.
  for (int q = 0; q < 7; q++) t->Busy[BusyIdx(0, q)] = true;
  t->Busy[BusyIdx(2, 1)] = t->Busy[BusyIdx(2, 4)] = true;
  t->Busy[BusyIdx(5, 0)] = true;  // Saturday lies outside a five-day week
  EXPECT_EQ(busyDays(*p, t->Busy), "Пн, Ср (част.)");
  // a shortened day's missing periods count like the others
  p->DayPer[3] = 5;
  for (int q = 0; q < 5; q++) t->Busy[BusyIdx(3, q)] = true;
  EXPECT_EQ(busyDays(*p, t->Busy), "Пн, Ср (част.), Чт (част.)");

  t->MethodDay = -1;
  t->NoGaps = t->NoFirst = true;
  t->Avoid = normBusy({});
  // Two avoided periods on Tuesday are counted as "2 ур.". The Monday cell is also closed in Busy,
  // so it is left out of the count.
  t->Avoid[BusyIdx(1, 0)] = t->Avoid[BusyIdx(1, 1)] = true;
  t->Avoid[BusyIdx(0, 3)] = true;  // also closed: not counted
  EXPECT_EQ(wishText(*p, *t), "метод. день, без окон, не 1-е, 2 ур.");
  // Method day 2 is Tuesday, matching the items where Monday is id 1.
  t->MethodDay = 2;
  t->NoGaps = t->NoFirst = false;
  // A null Avoid vector gives no lesson count in the wishes text.
  t->Avoid.setNull();
  EXPECT_EQ(wishText(*p, *t), "метод. Вт");
}

TEST_F(School, TeacherRowsColorsAndSummary) {
  auto a = teacher("Иванова Мария Петровна", 18);
  auto b = teacher("Петров Пётр Ильич", 18);
  auto c = cls("5А");
  auto s = subject("Матем.");
  auto e = subject("Физика");
  addLoad(*p, c->ID, s->ID, a->ID, 10);
  addLoad(*p, c->ID, e->ID, a->ID, 4);
  addLoad(*p, c->ID, s->ID, b->ID, 17);
  // Teacher a has 10 + 4 = 14 hours of a rate of 18, a shortfall of 4. The subjects column lists
  // both subjects by short name.
  EXPECT_EQ(teacherRow(*p, a->ID), (Texts{"Иванова Мария Петровна", "14 из 18 · недогруз 4", "Матем., Физика", "—", "—"}));
  EXPECT_EQ(teacherColor(*p, a->ID, 1), colWarning);
  // Teacher b has 17 of 18 hours and gets colSuccess, while a, at 14 of 18, gets colWarning.
  EXPECT_EQ(teacherColor(*p, b->ID, 1), colSuccess);
  EXPECT_EQ(teacherColor(*p, a->ID, 0), 0u);
  EXPECT_EQ(teacherSummary(*p), "Недогруз: 1  ·  перегруз: 0  —  нагрузку меняют на вкладке «Нагрузка»");
  addLoad(*p, c->ID, e->ID, b->ID, 20);
  // Teacher b now has 17 + 20 = 37 hours against 18, so the cell is colDanger and the summary
  // counts one overloaded teacher.
  EXPECT_EQ(teacherColor(*p, b->ID, 1), colDanger);
  EXPECT_EQ(teacherSummary(*p), "Недогруз: 1  ·  перегруз: 1  —  нагрузку меняют на вкладке «Нагрузка»");
  p->Loads.clear();
  addLoad(*p, c->ID, s->ID, a->ID, 18);
  addLoad(*p, c->ID, s->ID, b->ID, 18);
  // With both teachers exactly at 18 hours, the summary gives the all-within line instead of the
  // counts.
  EXPECT_EQ(teacherSummary(*p), "Нагрузка всех учителей в пределах ставки");
  EXPECT_EQ(teacherTitle(*p, 999), "—");
  EXPECT_EQ(teacherDeleteQuestion(*p, a->ID),
            "Удалить учителя «Иванова Мария Петровна»?\nЕго уроки останутся без учителя.");
  // deleting a class teacher empties the class list's last column
  c->Head = a->ID;
  p->DeleteTeacher(a->ID);
  // The class's stored Head still names the deleted teacher, but its row shows an empty head
  // column.
  EXPECT_EQ(classRow(*p, c->ID).back(), "");
}

// ---- subjects ----------------------------------------------------------------------------

TEST_F(School, SubjectShortNames) {
  // A name of up to 12 letters is kept whole. At 13 letters it is cut to its first 10 letters plus
  // ".".
  EXPECT_EQ(autoShort("Обществознан"), "Обществознан");       // 12 letters
  EXPECT_EQ(autoShort("Обществознани"), "Обществозн.");      // 13
  // An empty short name is filled from the name by autoShort. "Литература" has 10 letters, so it
  // stays whole. The form order is name, short name, color, difficulty, lessons a day, room.
  SaveResult r = saveSubject(*p, 0, SubjectForm{" Литература ", "", 3, 5, 1, 0});
  ASSERT_EQ(r.err, "");
  EXPECT_EQ(r.ok, "Предмет «Литература» добавлен");
  SubjectP s = p->Subject(r.id);
  EXPECT_EQ(s->Short, "Литература");
  // renaming: a short name that repeated the old name follows
  saveSubject(*p, s->ID, SubjectForm{"Родная литература", "Литература", 3, 5, 1, 0});
  EXPECT_EQ(s->Short, "Родная лит.");
  // a hand-made short name survives
  saveSubject(*p, s->ID, SubjectForm{"Родная литература", "Род. лит.", 3, 5, 1, 0});
  r = saveSubject(*p, s->ID, SubjectForm{"Литература родная", "Род. лит.", 3, 5, 1, 0});
  EXPECT_EQ(r.ok, "Сохранено");
  // A short name that differs from the old name is kept through the rename.
  EXPECT_EQ(s->Short, "Род. лит.");
  EXPECT_EQ(s->Color, 3);
}

TEST_F(School, SubjectDuplicatesAndLimits) {
  auto m = subject("Математика");
  auto f = subject("Физика");
  // Subject names are compared regardless of case, both for a new subject and for another selected
  // record. The error quotes the name as typed.
  EXPECT_EQ(saveSubject(*p, 0, SubjectForm{"МАТЕМАТИКА", "", 0, 5, 1, 0}).err, "Предмет «МАТЕМАТИКА» уже есть");
  EXPECT_EQ(saveSubject(*p, f->ID, SubjectForm{"математика", "", 0, 5, 1, 0}).err, "Предмет «математика» уже есть");
  EXPECT_EQ(saveSubject(*p, 0, SubjectForm{"  ", "", 0, 5, 1, 0}).err, "Введите название предмета");
  EXPECT_EQ(p->Subjects.size(), 2u);
  EXPECT_EQ(saveSubject(*p, m->ID, SubjectForm{"математика", "", 0, 5, 1, 0}).err, "");
  saveSubject(*p, m->ID, SubjectForm{"Математика", "", kNoItem, kNoItem, kNoItem, -7});
  // Nothing selected gives difficulty 1, one lesson a day and color 0. The unknown room -7 becomes
  // 0.
  EXPECT_EQ(m->Difficulty, 1);
  EXPECT_EQ(m->MaxPerDay, 1);
  EXPECT_EQ(m->Color, 0);
  EXPECT_EQ(m->Room, 0);
}

TEST_F(School, SubjectValuesThatNoItemCarries) {
  auto r = room("Спортзал", 2);
  auto s = subject("Физкультура", r->ID);
  s->MaxPerDay = 4;
  s->Difficulty = 15;
  s->Color = -1;
  SubjectFill f = subjectFill(*p, s->ID);
  // Values beyond the lists get an extra last item: "не более 4" for lessons a day, and a bare
  // "15" past the scale that ends at 13.
  EXPECT_EQ(f.maxPerDay.id(), 4);
  EXPECT_EQ(f.maxPerDay.items.labels.back(), "не более 4");
  EXPECT_EQ(f.difficulty.id(), 15);
  EXPECT_EQ(f.difficulty.items.labels.back(), "15");
  // A color of -1 is shown at palette index 11.
  EXPECT_EQ(f.color.index, 11);
  EXPECT_EQ(f.room.id(), r->ID);
  EXPECT_EQ(f.room.items.labels[0], "— обычный —");
  // Saving the fill's values unchanged keeps 4 and 15 rather than clamping them into the lists.
  saveSubject(*p, s->ID, SubjectForm{f.name, f.shortName, f.color.index, f.difficulty.id(), f.maxPerDay.id(), f.room.id()});
  EXPECT_EQ(s->MaxPerDay, 4);
  EXPECT_EQ(s->Difficulty, 15);
  // a negative color is listed in its palette entry (11 for -1)
  EXPECT_EQ(subjectColor(*p, s->ID, 0), subjectPalette[11].Accent);
  // Only column 0 of a subject row is colored, and an unknown subject gives no color.
  EXPECT_EQ(subjectColor(*p, s->ID, 1), 0u);
  EXPECT_EQ(subjectColor(*p, 999, 0), 0u);
  p->DeleteRoom(r->ID);
  EXPECT_EQ(subjectFill(*p, s->ID).room.id(), 0);

  // a new subject: difficulty 5, one a day, colors in turn
  SubjectFill n = subjectFill(*p, 0);
  EXPECT_EQ(n.difficulty.id(), 5);
  EXPECT_EQ(n.difficulty.items.labels[4], "5 — литература");
  EXPECT_EQ(n.maxPerDay.id(), 1);
  // A new subject is offered color index 1. The list has 12 colors.
  EXPECT_EQ(n.color.index, 1);
  EXPECT_EQ(n.color.items.labels.size(), 12u);
  EXPECT_EQ(n.room.id(), 0);
  EXPECT_EQ(difficultyScale[13], std::string("13 — самый трудный"));
}

TEST_F(School, SubjectRows) {
  auto r = room("Каб. 3");
  auto s = subject("Химия", r->ID);
  auto c = cls("9А");
  addLoad(*p, c->ID, s->ID, 0, 2);
  addLoad(*p, c->ID, s->ID, 0, 1, 0, 1, 2);
  addLoad(*p, c->ID, s->ID, 0, 1, 0, 2, 2);
  // The columns are name, short name, difficulty, lessons a day, room and hours. The hours total
  // the three loads, 2 + 1 + 1 = 4.
  EXPECT_EQ(subjectRow(*p, s->ID), (Texts{"Химия", "Химия", "5", "2", "Каб. 3", "4"}));
  p->DeleteRoom(r->ID);
  EXPECT_EQ(subjectRow(*p, s->ID)[4], "");
  EXPECT_EQ(subjectDeleteQuestion(*p, s->ID), "Удалить предмет «Химия» вместе с нагрузкой по нему?");
}

// ---- rooms -------------------------------------------------------------------------------

TEST_F(School, RoomSaves) {
  // New rooms are split at commas only. The space inside "Спортзал большой" stays, unlike class
  // names, which also split at spaces. Each room gets the form's capacity.
  SaveResult r = saveRoom(*p, 0, RoomForm{"Каб. 21, Спортзал большой", 2});
  ASSERT_EQ(r.err, "");
  EXPECT_EQ(r.ok, "Добавлено кабинетов: 2");
  ASSERT_EQ(p->Rooms.size(), 2u);
  EXPECT_EQ(p->Rooms[1]->Name, "Спортзал большой");
  EXPECT_EQ(p->Rooms[1]->Capacity, 2);
  EXPECT_EQ(r.id, p->Rooms[1]->ID);
  // one room the same way; two may share a name
  EXPECT_EQ(saveRoom(*p, 0, RoomForm{"Каб. 21", 1}).ok, "Добавлено кабинетов: 1");
  EXPECT_EQ(p->Rooms.size(), 3u);
  // Only separators and a newline remain once the name is split, so it counts as empty.
  EXPECT_EQ(saveRoom(*p, 0, RoomForm{" ,\n", 1}).err, "Введите название кабинета");
  // a selected room keeps commas in its one name
  r = saveRoom(*p, p->Rooms[0]->ID, RoomForm{"Каб. 21, левый", kNoItem});
  EXPECT_EQ(r.ok, "Сохранено");
  EXPECT_EQ(p->Rooms[0]->Name, "Каб. 21, левый");
  // With nothing selected, the capacity falls to 1.
  EXPECT_EQ(p->Rooms[0]->Capacity, 1);
  EXPECT_EQ(p->Rooms.size(), 3u);
}

TEST_F(School, RoomCapacityAndHolders) {
  EXPECT_EQ(capacityItems().labels, (Texts{"1 класс", "2 класса (спортзал)", "3 класса", "4 класса"}));
  // The word follows the Russian count rules: 5 and 12 take "классов", 21 takes "класс", and 23
  // takes "класса".
  EXPECT_EQ(capacityLabel(5), "5 классов");
  EXPECT_EQ(capacityLabel(21), "21 класс");
  EXPECT_EQ(capacityLabel(12), "12 классов");
  EXPECT_EQ(capacityLabel(23), "23 класса");
  auto r = room("Каб. 7", 6);
  RoomFill f = roomFill(*p, r->ID);
  // A capacity of 6 lies beyond the four items, yet the fill shows it and a save keeps it.
  EXPECT_EQ(f.capacity.id(), 6);
  saveRoom(*p, r->ID, RoomForm{f.name, f.capacity.id()});
  EXPECT_EQ(r->Capacity, 6);
  EXPECT_EQ(roomFill(*p, 0).capacity.id(), 1);

  auto s = subject("Химия", r->ID);
  auto c = cls("9А");
  c->Room = r->ID;
  auto t = teacher("Иванова Мария Петровна");
  t->Room = r->ID;
  addLoad(*p, c->ID, s->ID, t->ID, 3);
  auto other = subject("Физика");
  addLoad(*p, c->ID, other->ID, 0, 2);  // the class's room
  // The holders are the teacher, class and subject whose room is Каб. 7. The hours are 3 for
  // chemistry plus 2 for physics, which reaches the room only through the class, giving 5.
  EXPECT_EQ(roomRow(*p, r->ID), (Texts{"Каб. 7", "6", "Иванова М.П., 9А, Химия", "5"}));
  EXPECT_EQ(roomTitle(*p, 999), "");
  EXPECT_EQ(roomDeleteQuestion(*p, r->ID), "Удалить кабинет «Каб. 7»?");
}

// The rooms list takes every room's holders and hours from one pass over the project; they are
// the per-room figures, whichever record gives a line its room.
TEST_F(School, OnePassGivesEveryRoomItsHoldersAndHours) {
  auto a = room("Каб. 1"), b = room("Каб. 2"), gym = room("Спортзал", 2), empty = room("Каб. 3");
  auto pe = subject("Физкультура", gym->ID), math = subject("Математика"), art = subject("ИЗО");
  auto c1 = cls("5А"), c2 = cls("5Б");
  c2->Room = b->ID;
  auto t1 = teacher("Иванова Мария Петровна"), t2 = teacher("Петров Олег Ильич");
  t1->Room = a->ID;
  test::addLoad(*p, c1->ID, pe->ID, t2->ID, 3);                    // the subject's room
  test::addLoad(*p, c1->ID, math->ID, t1->ID, 5);                  // the teacher's
  test::addLoad(*p, c2->ID, art->ID, t2->ID, 1);                   // the class's
  test::addLoad(*p, c2->ID, math->ID, t1->ID, 4)->Room = empty->ID; // its own
  test::addLoad(*p, c2->ID, pe->ID, t1->ID, 2)->Room = 987654;     // gone: the subject's again
  // roomFacts is built once for the whole project and handed to each row. The loop checks that
  // every row matches the per-room roomHolders and RoomHours.
  RoomFacts f = roomFacts(*p);
  for (const RoomP& r : p->Rooms)
    EXPECT_EQ(roomRow(*p, r->ID, f),
              (Texts{r->Name, itoa(r->Capacity), roomHolders(*p, r->ID), itoa(RoomHours(*p, r->ID))}))
        << r->Name;
  // The gym gets 3 + 2 = 5 hours. The load with a deleted room falls back to the subject's room
  // even though its teacher has Каб. 1, so the subject's room wins over the teacher's.
  EXPECT_EQ(roomRow(*p, gym->ID, f), (Texts{"Спортзал", "2", "Физкультура", "5"}));
  // Каб. 1 keeps only the 5 hours of mathematics taught by its teacher. Her load with its own room
  // goes to Каб. 3, and her physical education goes to the gym.
  EXPECT_EQ(roomRow(*p, a->ID, f), (Texts{"Каб. 1", "1", "Иванова М.П.", "5"}));
  // An id that matches no room gives an empty row, not a row of blanks.
  EXPECT_TRUE(roomRow(*p, 987654, f).empty());
}

// ---- typed names -------------------------------------------------------------------------

// Control characters pasted into a name go as they go from an imported cell, so the name
// cannot pass for another one; a name of nothing else is an empty name.
TEST_F(School, TypedNamesLoseControlCharacters) {
  cls("8Б");
  subject("Химия");
  const std::string ctl = "\x01\x07";
  struct Case {
    const char* page;
    std::string typed, err;
  } cases[] = {
      {"class", "8Б" + ctl, "Класс «8Б» уже есть"},
      {"class", "\x02", "Введите название класса, например 5А"},
      {"subject", "Хим\x7Fия\x1F", "Предмет «Химия» уже есть"},
      {"subject", "\x1B\x7F", "Введите название предмета"},
      {"teacher", "\x03\x04", "Введите фамилию, имя и отчество учителя"},
      {"room", "\x02", "Введите название кабинета"},
      {"room", "\x02,\x05;\x06", "Введите название кабинета"},
  };
  for (const Case& c : cases) {
    // The four record counts are totalled before each case, so a refused save that wrote any
    // record, on any page, would change the sum.
    size_t records = p->Classes.size() + p->Subjects.size() + p->Teachers.size() + p->Rooms.size();
    SaveResult r;
    std::string page = c.page;
    if (page == "class") r = saveClass(*p, 0, ClassForm{c.typed, 6, 0, 0, 0, {}});
    if (page == "subject") r = saveSubject(*p, 0, SubjectForm{c.typed, "", 0, 5, 2, 0});
    if (page == "teacher") r = saveTeacher(*p, 0, TeacherForm{c.typed, 18, 7, 0, 0, 0, 0, {}, {}});
    if (page == "room") r = saveRoom(*p, 0, RoomForm{c.typed, 1});
    EXPECT_EQ(r.err, c.err) << c.page << " " << c.typed;
    EXPECT_EQ(p->Classes.size() + p->Subjects.size() + p->Teachers.size() + p->Rooms.size(), records);
  }

  // what is kept has no control character left, on new and on selected records alike
  SaveResult r = saveClass(*p, 0, ClassForm{"9\x01" "А,\t9Б\x7F", 6, 0, 0, 0, {}});
  ASSERT_EQ(r.err, "");
  // The control characters vanish, and the tab acts as a separator, so the batch gives 9А and 9Б
  // after the existing 8Б.
  EXPECT_EQ(p->Classes[1]->Name, "9А");
  EXPECT_EQ(p->Classes[2]->Name, "9Б");
  r = saveTeacher(*p, 0, TeacherForm{"Иванов\x01\tИван\r\nИванович\x7F", 18, 7, 0, 0, 0, 0, {}, {}});
  ASSERT_EQ(r.err, "");
  // The tab and the CR LF become single spaces, like any other run of white space.
  EXPECT_EQ(p->Teachers[0]->Name, "Иванов Иван Иванович");
  r = saveRoom(*p, 0, RoomForm{"Каб.\x02 21\t", 1});
  EXPECT_EQ(p->Rooms[0]->Name, "Каб. 21");
  // A selected room given only a control character is refused and keeps its old name.
  r = saveRoom(*p, p->Rooms[0]->ID, RoomForm{"\x02", 1});
  EXPECT_EQ(r.err, "Введите название кабинета");
  EXPECT_EQ(p->Rooms[0]->Name, "Каб. 21");
  r = saveSubject(*p, 0, SubjectForm{"Физика", "Физ\x01.", 0, 5, 2, 0});
  // The hand-made short name is cleaned of control characters too.
  EXPECT_EQ(p->Subjects[1]->Short, "Физ.");
}

// A long name is quoted cut to 100 characters and "…", never inside a character.
TEST_F(School, LongNamesAreCutInMessages) {
  // The name is 4999 ASCII letters and then the two-byte Ж, so the quote of its first 100
  // characters is 100 x's followed by "…".
  const std::string longName = std::string(4999, 'x') + "Ж";
  const std::string cut = std::string(99, 'x') + "x…";
  cls(longName);
  subject(longName);
  // The teacher's name gets a second word so that it passes the teacher name check.
  teacher(longName + " Иван");
  room(longName);
  EXPECT_EQ(saveClass(*p, 0, ClassForm{longName, 6, 0, 0, 0, {}}).err, "Класс «" + cut + "» уже есть");
  EXPECT_EQ(saveSubject(*p, 0, SubjectForm{longName, "", 0, 5, 2, 0}).err, "Предмет «" + cut + "» уже есть");
  EXPECT_EQ(classDeleteQuestion(*p, p->Classes[0]->ID), "Удалить класс «" + cut + "» вместе с его нагрузкой и уроками?");
  EXPECT_EQ(roomDeleteQuestion(*p, p->Rooms[0]->ID), "Удалить кабинет «" + cut + "»?");
  EXPECT_EQ(subjectDeleteQuestion(*p, p->Subjects[0]->ID), "Удалить предмет «" + cut + "» вместе с нагрузкой по нему?");
  EXPECT_EQ(teacherDeleteQuestion(*p, p->Teachers[0]->ID),
            "Удалить учителя «" + cut + "»?\nЕго уроки останутся без учителя.");
  // cut on characters: 100 Cyrillic letters stay whole, the 101st goes
  const std::string cyr = [] {
    std::string s;
    for (int i = 0; i < 101; i++) s += "Ж";
    return s;
  }();
  SaveResult r = saveSubject(*p, 0, SubjectForm{cyr, "", 0, 5, 2, 0});
  // The 101 letters are 202 bytes, and substr(0, 200) is exactly the first 100 letters. The
  // message cuts after the 100th letter and adds "…", so no letter is split in half.
  EXPECT_EQ(r.ok, "Предмет «" + cyr.substr(0, 200) + "…» добавлен");
  // Only the message is shortened; the stored name stays whole.
  EXPECT_EQ(p->Subjects.back()->Name, cyr);  // the record keeps the whole name
  // A class name of exactly 100 letters is quoted whole with no "…".
  EXPECT_EQ(saveClass(*p, 0, ClassForm{cyr.substr(0, 200), 6, 0, 0, 0, {}}).ok, "Класс " + cyr.substr(0, 200) + " добавлен");
}

// With every name 100,000 letters long the lists' cells carry what a list keeps for a tip and the
// drop-down items what a drop-down list shows, each name of a joined cell quoted.
TEST_F(School, LongNamesAreListedCut) {
  std::string name = "Имя";
  while (name.size() < 300000) name += " длинное имя";
  // The phrase is grown past 300000 bytes so that it holds at least 100000 letters. It is then cut
  // to exactly 100000 of them.
  name = firstRunes(name, 100000);
  RoomP r = room(name);
  ClassP c = cls(name);
  TeacherP t = teacher(name);
  // The short names are made just as long, so the columns that show short names are tested with
  // long text as well.
  t->Short = name;
  SubjectP a = subject(name), b = subject("Б" + name);
  a->Short = b->Short = name;
  a->Room = c->Room = t->Room = r->ID;
  c->Head = t->ID;
  addLoad(*p, c->ID, a->ID, t->ID, 2);
  addLoad(*p, c->ID, b->ID, t->ID, 2);
  // Every cell of all four rows may hold at most kListTipRunes letters plus one more.
  for (const Texts& row : {classRow(*p, c->ID), teacherRow(*p, t->ID), subjectRow(*p, a->ID), roomRow(*p, r->ID)})
    for (const std::string& text : row) EXPECT_LE(runeCount(text), kListTipRunes + 1) << text.substr(0, 40);
  EXPECT_EQ(classRow(*p, c->ID)[0], cutRunes(name, kListTipRunes));
  // Each subject's short name is cut to 100 first and the two are joined with ", ". The joined
  // cell is then cut to kListTipRunes.
  EXPECT_EQ(teacherRow(*p, t->ID)[2], cutRunes(cutRunes(name, 100) + ", " + cutRunes(name, 100), kListTipRunes));
  // The drop-down items use the shorter kListCellRunes limit, not the list's tip limit.
  for (const ComboItems& items : {roomItems(*p, "— нет —"), headItems(*p)})
    EXPECT_EQ(items.labels.back(), cutRunes(name, kListCellRunes));
}

}  // namespace
}  // namespace kel
