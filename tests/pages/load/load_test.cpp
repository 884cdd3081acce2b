/*
 * Tests the teaching-load page's logic without any window. Covered are the card head's layout, the
 * line editor's save (refusals, adding, editing), the group codes behind the group combo, the
 * texts and colors of rows and summaries, the teacher list and its suggestion, copying one class's
 * lines into another, the plan and tariff overviews, and the import preview and menu. Each test
 * builds its own School fixture, so no project is shared between tests. Results are compared as
 * strings, ids, Areas and color constants; the fixture applies the default theme and LoadHead sets
 * the global dpi.
 */
#include <gtest/gtest.h>

#include "kit/gfx.h"
#include "model/text.h"
#include "pages/load/load.h"
#include "support/builder.h"

using namespace kel;
using kel::test::addLoad;
using kel::test::addRecord;

namespace {

// A small school: 5А and 5Б (grade 5, norm 29 at five days), 12Х without a grade; three
// teachers, three subjects, two rooms.
struct School {
  // NewProject runs as the member initializer, before the constructor body, so every helper below
  // already has a project to add records to.
  ProjectP p = NewProject();
  ClassP a, b, x;
  TeacherP ivanov, petrova, sidorov;
  SubjectP math, eng, art;
  RoomP r12, r7;

  School() {
    applyTheme(themeDefault);
    // Five days with each class's MaxPerDay of 6 give the cap of 6 × 5 = 30 hours that 12Х, having
    // no grade, is measured against in the row and summary tests.
    p->Days = 5;
    p->Periods = 7;
    a = cls("5А");
    b = cls("5Б");
    x = cls("12Х");
    ivanov = tch("Иванов И. И.", 18);
    petrova = tch("Петрова А. А.", 18);
    sidorov = tch("Сидоров С. С.", 20);
    math = subj("Математика", "Мат.");
    eng = subj("Английский язык", "Англ.");
    art = subj("ИЗО", "ИЗО");
    r12 = room("12");
    r7 = room("7");
  }
  // Every class gets MaxPerDay 6, so the cap of 30 holds for all three classes.
  ClassP cls(const std::string& name) {
    auto c = addRecord(*p, p->Classes);
    c->Name = name;
    c->MaxPerDay = 6;
    return c;
  }
  TeacherP tch(const std::string& name, int rate) {
    auto t = addRecord(*p, p->Teachers);
    t->Name = name;
    t->Rate = rate;
    return t;
  }
  SubjectP subj(const std::string& name, const std::string& shortName) {
    auto s = addRecord(*p, p->Subjects);
    s->Name = name;
    s->Short = shortName;
    return s;
  }
  RoomP room(const std::string& name) {
    auto r = addRecord(*p, p->Rooms);
    r->Name = name;
    return r;
  }
  // A null class gives classID 0 and a null subject gives -1; these are the two cases the refusal
  // test uses for "add classes first" and "choose a subject". Teacher 0 is the "not assigned" item
  // that teacherItems puts first, and room 0 means no room chosen.
  LoadForm form(ClassP c, SubjectP s, const std::string& hours, const std::string& doubles = "") {
    LoadForm f;
    f.classID = c ? c->ID : 0;
    f.subject = s ? s->ID : -1;
    f.teacher = 0;
    f.hours = hours;
    f.doubles = doubles;
    f.room = 0;
    return f;
  }
};

// The expected boxes are pixels at 96 DPI, so dpi is set before any layout is computed.
TEST(LoadHead, TheTitleAndPillStayClearOfTheButtons) {
  dpi = 96;
  struct Case {
    int w, titleW, pillW;
    Area title;
    int pillX;
    std::vector<Area> buttons;
    int listY;
  };
  // The first two fields are the button's full width and its icon-only width: «Excel» is 75 wide
  // in the first case and 44 once it shrinks to its icon.
  const std::vector<ToolBtn> both = {{75, 44, 0, 0}, {125, 44, 8, 1}};  // «Excel», «Новый предмет»
  // Worked numbers at w 610: the right edge is 210 + 610 − 10 = 810, and «Новый предмет» spans
  // 685..810 with «Excel» 8 to its left (602..677). The pill sits at 248 + 130 + 10 = 388. At pill
  // width 180 it ends at 568, clear of 602. At 220 it ends at 608, so «Excel» shrinks to 44 at
  // 633. At 260 it ends at 648, so both shrink (714 and 766). At w 400 even the icons would meet
  // the pill, so the buttons drop to y 102 and the list to 102 + 30 + 8 = 140.
  const Case cases[] = {
      // as the page places them
      {610, 130, 180, {248, 68, 130, 24}, 388, {{602, 64, 75, 30}, {685, 64, 125, 30}}, 102},
      // «Excel» shows its icon alone, then «Новый предмет» too
      {610, 130, 220, {248, 68, 130, 24}, 388, {{633, 64, 44, 30}, {685, 64, 125, 30}}, 102},
      {610, 130, 260, {248, 68, 130, 24}, 388, {{714, 64, 44, 30}, {766, 64, 44, 30}}, 102},
      // the buttons take a row of their own and the list moves down
      {400, 130, 180, {248, 68, 130, 24}, 388, {{392, 102, 75, 30}, {475, 102, 125, 30}}, 140},
      // the title no longer fits its row: it ends with "…" before the pill
      {300, 130, 180, {248, 68, 58, 24}, 316, {{292, 102, 75, 30}, {375, 102, 125, 30}}, 140},
  };
  // cardHead is called with the same left edge and buttons each time; only the card's width and
  // the pill's width vary.
  for (const Case& c : cases) {
    CardHead h = cardHead(210, c.w, 56, c.titleW, c.pillW, both);
    EXPECT_EQ(h.title, c.title) << c.w << " " << c.pillW;
    EXPECT_EQ(h.pillX, c.pillX) << c.w << " " << c.pillW;
    ASSERT_EQ(h.buttons.size(), 2u);
    for (size_t i = 0; i < 2; i++) {
      EXPECT_EQ(h.buttons[i].box, c.buttons[i]) << c.w << " " << c.pillW << " " << i;
      const Area& b = h.buttons[i].box;
      // A button clears the title when it lies wholly to the right of, below or above the title's
      // box; any of the three is enough.
      const bool apart = b.x >= h.title.x + h.title.w || b.y >= h.title.y + h.title.h || b.y + b.h <= h.title.y;
      EXPECT_TRUE(apart) << c.w << " " << c.pillW << ": a button in the title's box";
    }
    EXPECT_EQ(h.listY, c.listY) << c.w << " " << c.pillW;
  }
  // an overview's long title and its one button
  CardHead o = cardHead(10, 600, 56, 520, 0, {{75, 44, 0, 0}});
  // A 520-wide title from x 48 ends at 568, past where «Excel» would start on its row (10 + 600 −
  // 10 − 75 = 525). The lone button therefore takes its own row at y 102 and the list follows at
  // 140.
  EXPECT_EQ(o.title, (Area{48, 68, 520, 24}));
  EXPECT_EQ(o.buttons[0].box, (Area{525, 102, 75, 30}));
  EXPECT_EQ(o.listY, 140);
}

// Hours must read as a whole number from 1 to 30, and doubles may be at most half the hours.
// "5"/"3" is refused (3 > 2.5), while "6"/"3" passes (3 = 6 / 2). The focus flags name the field
// to return to. Loads grows by one only when nothing is refused.
TEST(LoadEditor, SaveRefusesWhatTheFormCannotHold) {
  School s;
  const std::string hoursMsg = "Укажите, сколько часов в неделю (от 1 до 30).";
  const std::string dblMsg = "Сдвоенных пар не может быть больше половины часов.";
  struct Case {
    std::string hours, doubles, refusal;
  } cases[] = {
      {"0", "", hoursMsg}, {"", "", hoursMsg},  {"31", "", hoursMsg}, {"abc", "", hoursMsg},
      {"5", "3", dblMsg},  {"30", "", ""},      {"6", "3", ""},       {"1", "", ""},
  };
  for (const Case& c : cases) {
    size_t before = s.p->Loads.size();
    LoadSave r = saveLoad(*s.p, s.form(s.a, s.math, c.hours, c.doubles));
    EXPECT_EQ(r.refusal, c.refusal) << c.hours << "/" << c.doubles;
    EXPECT_EQ(r.focusHours, c.refusal == hoursMsg);
    EXPECT_EQ(r.focusDoubles, c.refusal == dblMsg);
    EXPECT_EQ(s.p->Loads.size(), before + (c.refusal.empty() ? 1 : 0));
  }
  // With no class the refusal points to adding classes; it comes before any check of the subject.
  EXPECT_EQ(saveLoad(*s.p, s.form(nullptr, s.math, "3")).refusal,
            "Сначала добавьте классы: вкладка «Школа» → «Классы».");
  LoadSave noSubject = saveLoad(*s.p, s.form(s.a, nullptr, "3"));
  EXPECT_EQ(noSubject.refusal, "Выберите предмет. Если списка нет — добавьте предметы: вкладка «Школа» → «Предметы».");
  EXPECT_TRUE(noSubject.focusSubject);
}

// The first save, with no selID, appends a line. The second save, with selID set to that line,
// edits the same Load in place, so the pointer l fetched earlier shows the new values.
TEST(LoadEditor, SaveWritesANewLineThenEditsIt) {
  School s;
  LoadForm f = s.form(s.a, s.eng, "3", "1");
  f.teacher = s.petrova->ID;
  f.group = 22;
  f.room = s.r7->ID;
  LoadSave r = saveLoad(*s.p, f);
  ASSERT_TRUE(r.refusal.empty());
  EXPECT_TRUE(r.added);
  EXPECT_EQ(r.status, "Английский язык добавлен в 5А");
  LoadP l = s.p->Load(r.id);
  ASSERT_TRUE(l);
  EXPECT_EQ(s.p->Loads.back(), l);
  // The group code 22 is stored as Group 2 of GroupsOf 2.
  EXPECT_EQ((std::vector<int>{l->Class, l->Subject, l->Teacher, l->Hours, l->Doubles, l->Group, l->GroupsOf, l->Room}),
            (std::vector<int>{s.a->ID, s.eng->ID, s.petrova->ID, 3, 1, 2, 2, s.r7->ID}));

  // A nonzero selID turns the save into an edit of that line instead of an addition.
  f.selID = r.id;
  f.hours = "4";
  f.teacher = -1;  // nothing chosen
  f.group = 0;
  f.room = 0;
  LoadSave e = saveLoad(*s.p, f);
  EXPECT_FALSE(e.added);
  EXPECT_EQ(e.status, "Сохранено");
  EXPECT_EQ(e.id, r.id);
  EXPECT_EQ(s.p->Loads.size(), 1u);
  // Teacher -1, "nothing chosen", is stored as 0; group code 0 clears both Group and GroupsOf.
  EXPECT_EQ((std::vector<int>{l->Hours, l->Teacher, l->Group, l->GroupsOf, l->Room}), (std::vector<int>{4, 0, 0, 0, 0}));
}

// The line holds 40 hours and a division into six, both outside what the form offers. groupCode
// gives 62 (GroupsOf 6, Group 2). groupPick appends 62 to the ten standard items, so the combo has
// 11 items and selects the last. Saving the shown 40 is refused; 30 is accepted and the division
// into six is kept.
TEST(LoadEditor, ALineAboveTheFormsRangeKeepsItsDivisionAndCanBeLowered) {
  School s;
  LoadP l = addLoad(*s.p, s.a->ID, s.eng->ID, s.ivanov->ID, 40, 0, 2, 6);
  EXPECT_EQ(groupCode(*l), 62);
  ComboPick g = groupPick(groupCode(*l));
  ASSERT_EQ(g.id(), 62);
  EXPECT_EQ(g.items.labels[size_t(g.index)], "Группа 2 из 6");
  EXPECT_EQ(g.items.ids.size(), 11u);
  EXPECT_EQ(g.items.ids.back(), 62);
  // the shown values saved back: 40 is refused, 30 keeps the division into six
  LoadForm f = s.form(s.a, s.eng, "40");
  f.selID = l->ID;
  f.teacher = s.ivanov->ID;
  f.group = 62;
  EXPECT_FALSE(saveLoad(*s.p, f).refusal.empty());
  f.hours = "30";
  EXPECT_TRUE(saveLoad(*s.p, f).refusal.empty());
  EXPECT_EQ(l->Hours, 30);
  EXPECT_EQ(l->Group, 2);
  EXPECT_EQ(l->GroupsOf, 6);
}

// The standard codes are 0 for the whole class, then GroupsOf × 10 + Group for divisions into two,
// three and four; for example, Group 1 of 2 gives 21. A code already in the list, such as 43, is
// selected without adding anything.
TEST(LoadEditor, GroupItemsAndCodes) {
  ComboItems g = groupItems();
  EXPECT_EQ(g.ids, (std::vector<int>{0, 21, 22, 31, 32, 33, 41, 42, 43, 44}));
  EXPECT_EQ(g.labels.front(), "Весь класс");
  EXPECT_EQ(g.labels[4], "Группа 2 из 3");
  EXPECT_EQ(groupPick(0).items.ids, g.ids);
  EXPECT_EQ(groupPick(0).index, 0);
  EXPECT_EQ(groupPick(43).items.ids, g.ids);
  EXPECT_EQ(groupPick(43).id(), 43);
  Load whole, half;
  half.Group = 1;
  half.GroupsOf = 2;
  EXPECT_EQ(groupCode(whole), 0);
  EXPECT_EQ(groupCode(half), 21);
}

// auto12 has no room of its own, so its subject's room 12 is shown marked "(авто)"; own shows its
// room 7 plainly. orphan points to a subject and a teacher that do not exist: its row reads "—"
// and "не назначен", and only its teacher cell is colored colDanger. Zero doubles show as an empty
// cell.
TEST(LoadEditor, RowTextsAndColors) {
  School s;
  s.eng->Room = s.r12->ID;
  LoadP auto12 = addLoad(*s.p, s.a->ID, s.eng->ID, s.ivanov->ID, 3, 1, 1, 2);
  LoadP own = addLoad(*s.p, s.a->ID, s.eng->ID, s.ivanov->ID, 3, 0, 2, 2);
  own->Room = s.r7->ID;
  LoadP orphan = addLoad(*s.p, s.a->ID, 9999, 8888, 2);
  EXPECT_EQ(loadLineRow(*s.p, *auto12),
            (std::vector<std::string>{"Английский язык", "Иванов И. И.", "3", "1", "1 из 2", "12 (авто)"}));
  EXPECT_EQ(loadLineRow(*s.p, *own)[5], "7");
  EXPECT_EQ(loadLineRow(*s.p, *orphan), (std::vector<std::string>{"—", "не назначен", "2", "", "весь класс", ""}));
  EXPECT_EQ(loadLineColor(*s.p, orphan->ID, 1), colDanger);
  EXPECT_EQ(loadLineColor(*s.p, orphan->ID, 0), 0u);
  EXPECT_EQ(loadLineColor(*s.p, own->ID, 1), 0u);
  EXPECT_EQ(deleteQuestion(*s.p, own->ID), "Удалить «Английский язык» из нагрузки класса 5А?");
  EXPECT_EQ(deleteQuestion(*s.p, orphan->ID), "Удалить «—» из нагрузки класса 5А?");
  // An id that names no line gives an empty question.
  EXPECT_EQ(deleteQuestion(*s.p, 0), "");

  // class list: the hours against the norm (29 for grade 5), the cap 6 × 5 without a grade
  EXPECT_EQ(loadClassRow(*s.p, *s.a), (std::vector<std::string>{"5А", "5 из 29"}));
  // 5А counts 5 hours, not 3 + 3 + 2: its two English lines are groups 1 and 2 of 2 and are
  // counted once. 12Х has no grade, so its hours are set against the cap of 30 and shown in
  // colMuted.
  EXPECT_EQ(loadClassRow(*s.p, *s.x), (std::vector<std::string>{"12Х", "0 из 30"}));
  EXPECT_EQ(loadClassColor(*s.p, s.x->ID, 1), colMuted);
  EXPECT_EQ(loadClassColor(*s.p, s.a->ID, 1), 0u);
  // Adding 25 hours brings 5А to 30, over its norm of 29, so the hours cell turns colDanger. The
  // pill, which measures against the cap of 30, stays without danger.
  addLoad(*s.p, s.a->ID, s.math->ID, 0, 25);
  EXPECT_EQ(loadClassColor(*s.p, s.a->ID, 1), colDanger);
  EXPECT_EQ(loadClassColor(*s.p, s.a->ID, 0), 0u);
  ClassPill pill = classPill(*s.p, *s.a);
  EXPECT_EQ(pill.text, "30 ч. в неделю · можно до 30");
  EXPECT_FALSE(pill.danger);
}

// Teachers who already teach the subject come first and carry the note "уже ведёт этот предмет".
// Each label shows hours taught against the rate, for example Сидоров's 20 of 20. The suggestion
// is 1, Сидоров's place in the list, and 0, the not-assigned entry, when nobody teaches the
// subject.
TEST(LoadEditor, TeachersOfTheSubjectComeFirstAndOneIsSuggested) {
  School s;
  addLoad(*s.p, s.a->ID, s.math->ID, s.sidorov->ID, 20);
  addLoad(*s.p, s.a->ID, s.eng->ID, s.ivanov->ID, 2);
  ComboItems t = teacherItems(*s.p, s.math->ID);
  EXPECT_EQ(t.ids, (std::vector<int>{0, s.sidorov->ID, s.ivanov->ID, s.petrova->ID}));
  EXPECT_EQ(t.labels[0], "— пока не назначен —");
  EXPECT_EQ(t.labels[1], "Сидоров С. С.  (20 из 20) — уже ведёт этот предмет");
  EXPECT_EQ(t.labels[2], "Иванов И. И.  (2 из 18)");
  EXPECT_EQ(suggestedTeacher(*s.p, s.math->ID), 1);
  EXPECT_EQ(suggestedTeacher(*s.p, s.art->ID), 0);
  EXPECT_EQ(teacherItems(*s.p, s.art->ID).ids, (std::vector<int>{0, s.ivanov->ID, s.petrova->ID, s.sidorov->ID}));
  // a line whose teacher is gone suggests nobody
  addLoad(*s.p, s.b->ID, s.art->ID, 7777, 1);
  // A line for art whose teacher 7777 does not exist still gives no suggestion.
  EXPECT_EQ(suggestedTeacher(*s.p, s.art->ID), 0);
  addLoad(*s.p, s.a->ID, s.eng->ID, s.ivanov->ID, 18);
  // Иванов now teaches 2 + 18 = 20 hours against his rate of 18; the label shows the overload as
  // it stands.
  EXPECT_EQ(teacherLabel(*s.p, *s.ivanov), "Иванов И. И.  (20 из 18)");
}

// The question warns of replacement as soon as the target has any line, even one with zero hours
// and no teacher. The copy deletes all of 5Б's eight lines (zero and seven English lines) and
// appends 12 copies with new IDs, in source order and with the source's subject, teacher, hours
// and group.
TEST(LoadEditor, CopyReplacesTheTargetsLinesAndAsksWheneverItHasAny) {
  School s;
  // The loop alternates whole-class lines and lines for group 1 of 2, with hours 1, 2, 3
  // repeating, so the copies carry a mix of both.
  for (int i = 0; i < 12; i++) addLoad(*s.p, s.a->ID, s.math->ID, s.ivanov->ID, 1 + i % 3, 0, i % 2, i % 2 ? 2 : 0);
  EXPECT_EQ(copyQuestion(*s.p, s.a->ID, s.b->ID), "Скопировать нагрузку класса 5А в 5Б?");
  LoadP zero = addLoad(*s.p, s.b->ID, s.art->ID, 0, 0);
  EXPECT_EQ(copyQuestion(*s.p, s.a->ID, s.b->ID),
            "Скопировать нагрузку класса 5А в 5Б?\n\nТекущая нагрузка 5Б будет заменена.");
  for (int i = 0; i < 7; i++) addLoad(*s.p, s.b->ID, s.eng->ID, 0, 2);
  LoadP other = addLoad(*s.p, s.x->ID, s.art->ID, 0, 1);

  std::vector<LoadP> source;
  for (const LoadP& l : s.p->Loads)
    if (l->Class == s.a->ID) source.push_back(l);
  // copyLoads returns the number of lines it wrote.
  EXPECT_EQ(copyLoads(*s.p, s.a->ID, s.b->ID), 12);
  EXPECT_EQ(copyStatus(12), "Скопировано строк: 12 — проверьте учителей");
  EXPECT_FALSE(s.p->Load(zero->ID));
  std::vector<LoadP> target;
  for (const LoadP& l : s.p->Loads)
    if (l->Class == s.b->ID) target.push_back(l);
  ASSERT_EQ(target.size(), 12u);
  for (size_t i = 0; i < 12; i++) {
    EXPECT_NE(target[i]->ID, source[i]->ID);
    Load want = *source[i];
    want.ID = target[i]->ID;
    want.Class = s.b->ID;
    EXPECT_EQ(std::tie(target[i]->Subject, target[i]->Teacher, target[i]->Hours, target[i]->Group, target[i]->GroupsOf),
              std::tie(want.Subject, want.Teacher, want.Hours, want.Group, want.GroupsOf));
  }
  // the lines of other classes keep their order, the copies follow at the end
  EXPECT_EQ(s.p->Loads[12], other);
  // 12 source lines + other + 12 copies = 25. other moves to index 12 because 5Б's lines before it
  // are gone.
  EXPECT_EQ(s.p->Loads.size(), 25u);
}

// 5А itself is left out, and so is 5Б, which has no hours; only 12Х remains after the placeholder
// entry with id 0.
TEST(LoadEditor, CopyListOffersOtherClassesWithHours) {
  School s;
  addLoad(*s.p, s.a->ID, s.math->ID, 0, 4);
  addLoad(*s.p, s.x->ID, s.math->ID, 0, 2);
  ComboItems c = copyItems(*s.p, s.a->ID);
  EXPECT_EQ(c.labels, (std::vector<std::string>{"— выберите класс-образец —", "Из класса 12Х"}));
  EXPECT_EQ(c.ids, (std::vector<int>{0, s.x->ID}));
}

// The two English group lines count once, so 3 + 28 + 1 = 32 hours, 3 over the norm of 29. There
// are three subjects and two existing teachers; two lines lack a teacher: math with 0, and art
// with the missing 6666. The groups line lists the Short names of the divided subjects.
TEST(LoadEditor, ClassSummary) {
  School s;
  addLoad(*s.p, s.a->ID, s.eng->ID, s.ivanov->ID, 3, 0, 1, 2);
  addLoad(*s.p, s.a->ID, s.eng->ID, s.petrova->ID, 3, 0, 2, 2);
  addLoad(*s.p, s.a->ID, s.math->ID, 0, 28);
  addLoad(*s.p, s.a->ID, s.art->ID, 6666, 1, 0, 1, 3);
  ClassSummary c = classSummary(*s.p, *s.a);
  EXPECT_EQ(c.title, "Сводка класса 5А");
  EXPECT_EQ(c.line, "32 ч. в неделю · норма СанПиН до 29 — превышение на 3");
  EXPECT_TRUE(c.danger);
  EXPECT_FALSE(c.caption.empty());
  EXPECT_EQ(c.counts, "Предметов: 3 · учителей: 2 · без учителя: 2");
  EXPECT_EQ(c.groups, "Деление на группы: Англ., ИЗО");
  // 12Х has no grade, so it is measured against the cap of 30. The "без учителя" part is left out
  // when no line lacks a teacher.
  ClassSummary x = classSummary(*s.p, *s.x);
  EXPECT_EQ(x.line, "0 ч. в неделю · помещается до 30");
  EXPECT_FALSE(x.danger);
  EXPECT_EQ(x.groups, "");
  EXPECT_EQ(x.counts, "Предметов: 0 · учителей: 0");
}

// With no hours at all, only the class, total and norm columns exist; a subject column appears
// only once the subject has hours, and art never gets one. 5А's English reads "5*": its group
// lines count once (3 + 2), and the star marks the division. The last row, "Итого", has id 0, and
// asking for a row past the end gives color 0.
TEST(LoadOverviews, PlanCellsTotalsAndColors) {
  School s;
  EXPECT_EQ(planTable(*s.p).cols.size(), 3u);  // "Класс", "Всего", "СанПиН"
  addLoad(*s.p, s.a->ID, s.eng->ID, s.ivanov->ID, 3, 0, 1, 2);
  addLoad(*s.p, s.a->ID, s.eng->ID, s.petrova->ID, 3, 0, 2, 2);
  addLoad(*s.p, s.a->ID, s.eng->ID, s.petrova->ID, 2);
  addLoad(*s.p, s.b->ID, s.math->ID, s.ivanov->ID, 30);
  addLoad(*s.p, s.x->ID, s.math->ID, s.ivanov->ID, 4);
  Overview o = planTable(*s.p);
  std::vector<std::string> names;
  for (const Col& c : o.cols) names.push_back(c.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"Класс", "Мат.", "Англ.", "Всего", "СанПиН"}));
  EXPECT_EQ(o.cols[1].W, 2);
  ASSERT_EQ(o.rows.size(), 4u);
  EXPECT_EQ(o.rows[0], (std::vector<std::string>{"5А", "", "5*", "5", "до 29"}));
  EXPECT_EQ(o.rows[1], (std::vector<std::string>{"5Б", "30", "", "30", "до 29"}));
  EXPECT_EQ(o.rows[2], (std::vector<std::string>{"12Х", "4", "", "4", "—"}));
  EXPECT_EQ(o.rows[3], (std::vector<std::string>{"Итого", "34", "5", "39", ""}));
  EXPECT_EQ(o.ids, (std::vector<int>{s.a->ID, s.b->ID, s.x->ID, 0}));
  EXPECT_EQ(o.color(0, 3), colSuccess);
  EXPECT_EQ(o.color(1, 3), colDanger);
  EXPECT_EQ(o.color(2, 3), colSuccess);
  EXPECT_EQ(o.color(1, 1), 0u);
  EXPECT_EQ(o.color(3, 0), colAccentDark);
  EXPECT_EQ(o.color(3, 4), colAccentDark);
  EXPECT_EQ(o.color(9, 3), 0u);
}

// Each teacher's difference is hours minus the rate of 18. From the cases, −2 and +9 stay
// colSuccess, −3 turns colWarning and +10 turns colDanger. The footer sums 15 + 16 + 28 + 27 = 86
// hours against 4 × 18 = 72 and counts one underloaded and one overloaded teacher.
TEST(LoadOverviews, TariffDifferenceAtRateEighteen) {
  School s;
  s.sidorov->Rate = 18;
  TeacherP fourth = s.tch("Яковлева Я. Я.", 18);
  struct {
    TeacherP t;
    int hours;
    const char* diff;
    uint32_t color;
  } cases[] = {{s.ivanov, 15, "-3", colWarning},
               {s.petrova, 16, "-2", colSuccess},
               {s.sidorov, 28, "+10", colDanger},
               {fourth, 27, "+9", colSuccess}};
  for (auto& c : cases) addLoad(*s.p, s.a->ID, s.math->ID, c.t->ID, c.hours);
  Overview o = tariffTable(*s.p);
  ASSERT_EQ(o.rows.size(), 4u);
  EXPECT_EQ(o.cols.size(), 6u);
  EXPECT_EQ(o.cols[5].Name, "Что ведёт (часов в неделю)");
  for (size_t i = 0; i < 4; i++) {
    EXPECT_EQ(o.ids[i], cases[i].t->ID);
    EXPECT_EQ(o.rows[i][1], "18");
    EXPECT_EQ(o.rows[i][2], itoa(cases[i].hours));
    EXPECT_EQ(o.rows[i][3], cases[i].diff);
    EXPECT_EQ(o.rows[i][4], "1");
    EXPECT_EQ(o.color(int(i), 3), cases[i].color) << cases[i].diff;
    EXPECT_EQ(o.color(int(i), 2), 0u);
  }
  EXPECT_EQ(tariffFooter(*s.p),
            "Всего 86 ч. при ставках 72 ч. · недогруз: 1 · перегруз: 1 · тарификация в Excel — кнопка «Excel»");
}

// A teacher of classes with 100,000-letter names: the cell holds what a list can show, not
// megabytes.
TEST(LoadOverviews, TariffCellOfLongNamesIsCutAfterWhatAListShows) {
  // Each class name exceeds 200,000 bytes, and Иванов teaches three items across the two classes.
  School s;
  std::string name;
  while (name.size() < 200000) name += "длинный класс ";
  s.a->Name = "5А " + name;
  s.b->Name = "5Б " + name;
  addLoad(*s.p, s.a->ID, s.math->ID, s.ivanov->ID, 4);
  addLoad(*s.p, s.b->ID, s.math->ID, s.ivanov->ID, 3);
  addLoad(*s.p, s.b->ID, s.eng->ID, s.ivanov->ID, 2);
  Overview o = tariffTable(*s.p);
  ASSERT_EQ(o.rows.size(), 3u);
  const std::string& what = o.rows[0][5];
  EXPECT_EQ(what.rfind("5А длинный класс", 0), 0u);
  // The cell begins with 5А's name but stays under twice that name's length, so not all three
  // items are written out in full.
  EXPECT_LT(what.size(), 2 * s.a->Name.size());  // one item of three
}

// At most kImportErrorTexts texts are kept, numbered from row 2, while FaultyRows keeps the full
// n. This lets the preview be tested on a count larger than its list.
ImportResult withErrors(int n) {
  ImportResult r;
  r.TableKind = "нагрузка";
  r.DataRows = 80;
  r.NewLoads = 3;
  for (int i = 0; i < n && i < int(kImportErrorTexts); i++) r.Errors.push_back("строка " + itoa(i + 2) + ": нет часов");
  r.FaultyRows = n;
  return r;
}

// Six error texts are listed whole. A seventh is replaced by a single "…", and 60 faulty rows are
// still counted in full. A 5000-character error is cut to 190 characters and "…", keeping the
// whole preview under 400 bytes. A result that adds nothing says so instead of listing counts.
TEST(LoadImport, PreviewListsSixErrorsAndCountsThemAll) {
  EXPECT_EQ(previewText("Нагрузка.xlsx", withErrors(0)),
            "Файл: Нагрузка.xlsx\nРаспознано: нагрузка, строк: 80\n\nБудет добавлено:\nстрок нагрузки: 3\n\nЗагрузить?");
  std::string six = previewText("a.csv", withErrors(6));
  EXPECT_NE(six.find("\n\nПропущено строк: 6\nстрока 2: нет часов\n"), std::string::npos);
  EXPECT_NE(six.find("строка 7: нет часов\n\nЗагрузить?"), std::string::npos);
  EXPECT_EQ(six.find("…"), std::string::npos);
  std::string seven = previewText("a.csv", withErrors(7));
  EXPECT_NE(seven.find("строка 7: нет часов\n…\n\nЗагрузить?"), std::string::npos);
  EXPECT_EQ(seven.find("строка 8"), std::string::npos);
  // the importer keeps 50 texts; the preview says how many rows were skipped
  EXPECT_NE(previewText("a.csv", withErrors(60)).find("Пропущено строк: 60\n"), std::string::npos);

  ImportResult longRow = withErrors(1);
  longRow.Errors[0] = "строка 2: " + std::string(5000, 'x');
  std::string t = previewText("a.csv", longRow);
  EXPECT_LT(t.size(), 400u);
  EXPECT_NE(t.find(std::string(190, 'x') + "…\n\nЗагрузить?"), std::string::npos);

  ImportResult none;
  none.TableKind = "классы";
  EXPECT_NE(previewText("a.csv", none).find("Будет добавлено:\nновых данных нет — всё уже есть в расписании"),
            std::string::npos);
  ImportResult two;
  two.NewClasses = 2;
  two.NewLoads = 5;
  // The status names only the counts that are not zero.
  EXPECT_EQ(importStatus(two), "Загружено из Excel: новых классов: 2, строк нагрузки: 5");
}

// The menu has five entries with a separator third. The mode segments include their left and top
// edges and exclude their right and bottom ones: y 43 still hits, y 44 misses, and x 210, the
// second segment's right edge, misses.
TEST(LoadImport, MenuAndModes) {
  Menu m = tableMenu();
  ASSERT_EQ(m.size(), 5u);
  EXPECT_EQ(m[0].id, cmdImportTable);
  EXPECT_EQ(m[0].text, "Загрузить из Excel или CSV…");
  EXPECT_EQ(m[1].text, "Сохранить шаблон Excel для заполнения…");
  EXPECT_TRUE(m[2].separator);
  EXPECT_EQ(m[3].id, cmdTariffBook);
  EXPECT_EQ(m[4].text, "Сводная нагрузка по классам — Excel");
  std::vector<Area> segs{{10, 10, 100, 34}, {110, 10, 100, 34}};
  EXPECT_EQ(modeHit(segs, 10, 10), 0);
  EXPECT_EQ(modeHit(segs, 110, 43), 1);
  EXPECT_EQ(modeHit(segs, 210, 20), -1);
  EXPECT_EQ(modeHit(segs, 50, 44), -1);
}

}  // namespace
