// The summary panels of the School pages as drawing steps: what each line says, its color,
// the bars, what is left out when the room runs short, and the room's week chart.
#include <gtest/gtest.h>

#include <algorithm>

#include "kit/gfx.h"
#include "model/text.h"
#include "pages/school/school.h"
#include "solver/solver.h"
#include "pages/school/school_fixture.h"

namespace kel {
namespace {

using test::addLesson;
using test::addLoad;
using test::addRecord;

// Returns the first op whose text starts with the given prefix: rfind from position 0 can only
// match there, so it is a prefix test. On no match it returns nullptr, which is how tests check
// that a line was left out.
const PanelOp* find(const Panel& p, const std::string& start) {
  for (const PanelOp& o : p)
    if (o.text.rfind(start, 0) == 0) return &o;
  return nullptr;
}
// Returns the earliest op of this kind in drawing order, so with several bars or wrapped blocks a
// test sees the first one.
const PanelOp* firstOf(const Panel& p, PanelOp::Kind k) {
  for (const PanelOp& o : p)
    if (o.kind == k) return &o;
  return nullptr;
}
// Counts the ops of one kind; the room tests use it to count the week chart's rounded cells.
int countOf(const Panel& p, PanelOp::Kind k) {
  return int(std::count_if(p.begin(), p.end(), [k](const PanelOp& o) { return o.kind == k; }));
}

// Each test starts from a fresh project holding one class, one teacher, the subject Матем. and one
// room. The tests add loads and lessons on top of these.
class Panels : public testing::Test {
 protected:
  void SetUp() override {
    applyTheme(themeDefault);
    p = test::schoolProject();
    c = test::addClass(*p, "5А");
    t = test::addTeacher(*p, "Иванова Мария Петровна");
    m = subject("Матем.");
    r = test::addRoom(*p, "Каб. 7", 2);
  }
  SubjectP subject(const std::string& name) { return test::addSubject(*p, name); }
  ProjectP p;
  ClassP c;
  TeacherP t;
  SubjectP m;
  RoomP r;
};

TEST_F(Panels, HeadingAndNothingForAMissingRecord) {
  Panel out;
  // The heading takes 34 px and returns the y below it: 100 + 34 = 134. Its text box starts 24 px
  // right of the icon's x, so it is 10 + 24 = 34 wide from 300 - 24 = 276.
  EXPECT_EQ(infoHead(out, 10, 100, 300, 21, "Сводка класса"), 134);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].box, (Area{10, 100, 300, 1}));
  EXPECT_EQ(out[0].color, colLine);
  EXPECT_EQ(out[1].box, (Area{10, 110, 16, 16}));
  EXPECT_EQ(out[1].icon, 21);
  EXPECT_EQ(out[2].box, (Area{34, 108, 276, 20}));
  EXPECT_EQ(out[2].font, PanelFont::Bold);
  // Neither 0 nor 999 is the ID of any record here, so every panel draws nothing, not even a
  // heading.
  for (int32_t id : {0, 999}) {
    EXPECT_TRUE(classPanel(*p, id, 0, 0, 300, 200).empty());
    EXPECT_TRUE(teacherPanel(*p, nullptr, id, 0, 0, 300, 200).empty());
    EXPECT_TRUE(subjectPanel(*p, id, 0, 0, 300, 200).empty());
    EXPECT_TRUE(roomPanel(*p, nullptr, id, 0, 0, 300, 200).empty());
  }
}

TEST_F(Panels, ClassAboveItsNorm) {
  auto f = subject("Физика");
  addLoad(*p, c->ID, m->ID, t->ID, 20);
  addLoad(*p, c->ID, f->ID, t->ID, 10);
  addLoad(*p, c->ID, f->ID, t->ID, 2, 0, 1, 2);
  // Hours are 20 + 10 + 2 = 32 against a norm of 29, so the line says 3 over, and the bar's
  // fraction goes past 1. Below the 34 px heading come the line (20 px), the bar at 56, the
  // caption at 68 and the subjects filling 88..200.
  Panel out = classPanel(*p, c->ID, 0, 0, 300, 200);
  const PanelOp* line = find(out, "32 ч.");
  ASSERT_TRUE(line);
  EXPECT_EQ(line->text, "32 ч. в неделю · норма СанПиН до 29 — больше на 3");
  EXPECT_EQ(line->color, colDanger);
  EXPECT_EQ(line->box, (Area{0, 34, 300, 20}));
  const PanelOp* bar = firstOf(out, PanelOp::Bar);
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->box, (Area{0, 56, 300, 6}));
  EXPECT_DOUBLE_EQ(bar->fraction, 32.0 / 29.0);
  EXPECT_EQ(bar->color, colDanger);
  ASSERT_TRUE(find(out, "для 5-х"));
  EXPECT_EQ(find(out, "для 5-х")->box, (Area{0, 68, 300, 18}));
  // largest first; the split subject counts its whole-class hours and its largest group
  const PanelOp* subjects = firstOf(out, PanelOp::Wrap);
  ASSERT_TRUE(subjects);
  EXPECT_EQ(subjects->text, "Матем. 20 · Физика 12");
  EXPECT_EQ(subjects->box, (Area{0, 88, 300, 112}));
}

// The class panel at the height it asks for shows the whole of it, its subjects' lines too:
// 10 px a character, 16 px a line.
TEST_F(Panels, ClassPanelAtItsOwnHeightShowsEverySubject) {
  // Ten pixels for each code point, so a 300 px line holds 30 characters.
  TextMeasure width = [](std::string_view s) { return 10 * int(toU32(s).size()); };
  EXPECT_EQ(classPanelHeight(*p, c->ID, 300, 16, width), 88);  // the heading, line, bar and caption
  for (const char* name : {"Физика", "Химия", "История", "Биология", "География", "Литература"})
    addLoad(*p, c->ID, subject(name)->ID, t->ID, 2);
  addLoad(*p, c->ID, m->ID, t->ID, 5);
  // Six subjects of 2 hours and Матем. 5 wrap to three 16 px lines, so the height grows from 88 to
  // 88 + 48.
  int h = classPanelHeight(*p, c->ID, 300, 16, width);
  Panel out = classPanel(*p, c->ID, 0, 0, 300, h);
  const PanelOp* subjects = firstOf(out, PanelOp::Wrap);
  ASSERT_TRUE(subjects);
  EXPECT_EQ(subjects->box.y, 88);
  std::vector<std::string> lines = fitLines(subjects->text, 300, subjects->box.h / 16, width);
  ASSERT_EQ(lines.size(), 3u);  // "Матем. 5 · Физика 2 · Химия 2 ·" and two more
  EXPECT_EQ(h, 88 + 3 * 16);
  EXPECT_EQ(lines.back().find("…"), std::string::npos);
  // An unknown class asks for no height at all.
  EXPECT_EQ(classPanelHeight(*p, 0, 300, 16, width), 0);
}

TEST_F(Panels, ClassWithoutGradeOrLoads) {
  c->Name = "Кружок";
  c->MaxPerDay = 2;
  addLoad(*p, c->ID, m->ID, t->ID, 12);
  // A name with no grade gets no "для N-х" caption. The bar reads 12 / 10 = 1.2, over full, yet
  // the line stays green.
  Panel out = classPanel(*p, c->ID, 0, 0, 300, 200);
  // above lessons a day × days, yet green: only the list judges that cap
  EXPECT_EQ(find(out, "12 ч.")->text, "12 ч. в неделю");
  EXPECT_EQ(find(out, "12 ч.")->color, colSuccess);
  EXPECT_DOUBLE_EQ(firstOf(out, PanelOp::Bar)->fraction, 1.2);
  EXPECT_FALSE(find(out, "для "));

  p->Loads.clear();
  c->Name = "5А";
  out = classPanel(*p, c->ID, 0, 0, 300, 200);
  const PanelOp* none = find(out, "Нагрузки пока нет");
  ASSERT_TRUE(none);
  EXPECT_EQ(none->text, "Нагрузки пока нет — добавьте предметы на вкладке «Нагрузка»");
  EXPECT_EQ(none->color, colMuted);
  EXPECT_DOUBLE_EQ(firstOf(out, PanelOp::Bar)->fraction, 0);
  EXPECT_FALSE(firstOf(out, PanelOp::Wrap));
  // too low for the caption: left out
  out = classPanel(*p, c->ID, 0, 0, 300, 80);
  EXPECT_FALSE(find(out, "для 5-х"));
}

TEST_F(Panels, TeacherLoadsHeadsAndDays) {
  auto g = addRecord(*p, p->Classes);
  g->Name = "6Б";
  g->Busy = normBusy({});
  c->Head = t->ID;
  g->Head = t->ID;
  LoadP l = addLoad(*p, c->ID, m->ID, t->ID, 4);
  addLoad(*p, 9999, 8888, t->ID, 2);  // its class and subject gone
  // The load whose class and subject are gone still counts: 4 + 2 = 6 of 18 hours, 12 short, and
  // the bar is 6/18. Missing names show as "—".
  Panel out = teacherPanel(*p, nullptr, t->ID, 0, 0, 300, 120);
  ASSERT_GE(out.size(), 3u);
  EXPECT_EQ(out[0].text, "Нагрузка: 6 из 18 · недогруз 12 ч.  ·  кл. рук. 5А, 6Б");
  EXPECT_EQ(out[0].color, colWarning);
  EXPECT_EQ(out[0].font, PanelFont::Bold);
  EXPECT_EQ(out[1].box, (Area{0, 22, 300, 6}));
  EXPECT_DOUBLE_EQ(out[1].fraction, 6.0 / 18.0);
  EXPECT_EQ(out[2].text, "Ведёт: 5А Матем. 4, — — 2");
  EXPECT_EQ(out[2].box, (Area{0, 34, 300, 86}));

  // a solver before any lesson is placed: no line per day
  SolverP sv = NewSolver(p);
  // A solver with nothing placed gives no per-day line.
  out = teacherPanel(*p, sv.get(), t->ID, 0, 0, 300, 120);
  EXPECT_FALSE(find(out, "По дням"));
  // with placed lessons
  addLesson(*p, l->ID, 0, 0);
  addLesson(*p, l->ID, 0, 2);
  addLesson(*p, l->ID, 3, 1);
  sv = NewSolver(p);
  out = teacherPanel(*p, sv.get(), t->ID, 0, 0, 300, 120);
  const PanelOp* days = find(out, "По дням");
  ASSERT_TRUE(days);
  EXPECT_EQ(days->text, "По дням: Пн 2 · Вт 0 · Ср 0 · Чт 1 · Пт 0   окон: 1");
  // The per-day line takes 34..52, and the loads' block moves down to 54 and fills to 120.
  EXPECT_EQ(days->box, (Area{0, 34, 300, 18}));
  EXPECT_EQ(out.back().box, (Area{0, 54, 300, 66}));
  // too low for it
  EXPECT_FALSE(find(teacherPanel(*p, sv.get(), t->ID, 0, 0, 300, 73), "По дням"));

  p->Loads.clear();
  // Even a 10 px panel ends with this hint, 18 px tall.
  EXPECT_EQ(teacherPanel(*p, nullptr, t->ID, 0, 0, 300, 10).back().text,
            "Пока не ведёт уроков — назначьте на вкладке «Нагрузка»");
  EXPECT_EQ(teacherPanel(*p, nullptr, t->ID, 0, 0, 300, 10).back().box.h, 18);
}

TEST_F(Panels, SubjectWhereTaught) {
  auto g = addRecord(*p, p->Classes);
  g->Name = "6Б";
  addLoad(*p, c->ID, m->ID, t->ID, 5);
  // A group load with teacher 0 goes under "не назначен". Ivanova's 7 hours are 5 + 1 + 1, the
  // last from the class that no longer exists, which is shown as "—". The 3 classes and 9 hours
  // include that missing class.
  addLoad(*p, g->ID, m->ID, 0, 2, 0, 1, 2);
  addLoad(*p, g->ID, m->ID, t->ID, 1, 0, 2, 2);
  addLoad(*p, 9999, m->ID, t->ID, 1);
  Panel out = subjectPanel(*p, m->ID, 0, 0, 300, 200);
  // out[0..2] are the heading's line, icon and title, so out[2] is its text.
  EXPECT_EQ(out[2].text, "Где ведётся");
  EXPECT_EQ(find(out, "Классов")->text, "Классов: 3 · 9 ч. в неделю · учителей: 2");
  EXPECT_EQ(find(out, "Иванова")->text, "Иванова М.П. — 7 ч.: 5А, 6Б гр.2, —");
  EXPECT_EQ(find(out, "не назначен")->text, "не назначен — 2 ч.: 6Б гр.1");
  EXPECT_EQ(find(out, "не назначен")->box, (Area{0, 80, 300, 18}));
  // room for one teacher line only
  out = subjectPanel(*p, m->ID, 0, 0, 300, 78);
  EXPECT_TRUE(find(out, "Иванова"));
  EXPECT_FALSE(find(out, "не назначен"));
  ASSERT_TRUE(find(out, "…"));
  EXPECT_EQ(find(out, "…")->box.y, 76);

  p->Loads.clear();
  out = subjectPanel(*p, m->ID, 0, 0, 300, 200);
  EXPECT_EQ(out.back().text, "Пока ни в одном классе — добавьте на вкладке «Нагрузка»");
  EXPECT_EQ(out.back().color, colMuted);
}

TEST_F(Panels, RoomLoadPercentAndColor) {
  m->Room = r->ID;
  LoadP l = addLoad(*p, c->ID, m->ID, t->ID, 60);
  struct Case {
    int hours;
    const char* text;
    uint32_t color;
  } cases[] = {
      {52, "52 ч. в неделю из 70 возможных — 74%", colSuccess},
      {53, "53 ч. в неделю из 70 возможных — 75%", colSuccess},
      {60, "60 ч. в неделю из 70 возможных — 85%", colWarning},
      {64, "64 ч. в неделю из 70 возможных — 91%", colDanger},
  };
  for (const Case& k : cases) {
    l->Hours = k.hours;
    Panel out = roomPanel(*p, nullptr, r->ID, 0, 0, 300, 200);
    EXPECT_EQ(out[2].text, "Загрузка кабинета");
    const PanelOp* line = find(out, itoa(k.hours) + " ч.");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text, k.text);
    EXPECT_EQ(line->color, k.color) << k.hours;
    EXPECT_DOUBLE_EQ(firstOf(out, PanelOp::Bar)->fraction, k.hours / 70.0);
  }
  // The room is reached through the subject's room here, since the load itself has no room set.
  EXPECT_EQ(find(roomPanel(*p, nullptr, r->ID, 0, 0, 300, 200), "Предметы")->text, "Предметы: Матем.");
  // a shortened day and a lost subject
  p->DayPer[4] = 4;
  m->Room = 0;
  l->Room = r->ID;
  l->Subject = 4242;
  Panel out = roomPanel(*p, nullptr, r->ID, 0, 0, 300, 200);
  EXPECT_TRUE(find(out, "64 ч. в неделю из 64 возможных — 100%"));
  EXPECT_EQ(find(out, "Предметы")->text, "Предметы: —");
}

TEST_F(Panels, RoomWeekChart) {
  p->DayPer[4] = 5;
  LoadP l = addLoad(*p, c->ID, m->ID, t->ID, 3);
  l->Room = r->ID;
  SolverP none = NewSolver(p);
  // No lesson is placed, so no chart is drawn.
  EXPECT_EQ(countOf(roomPanel(*p, none.get(), r->ID, 0, 0, 300, 400), PanelOp::Round), 0);

  addLesson(*p, l->ID, 1, 2);
  SolverP sv = NewSolver(p);
  Panel out = roomPanel(*p, sv.get(), r->ID, 0, 0, 300, 400);
  // Five days by seven periods gives 35 cells, Friday included even though it is shorter.
  ASSERT_EQ(countOf(out, PanelOp::Round), 5 * 7);
  // k = (300 - 30) / 7 = 38, at most 22
  const PanelOp* cap = find(out, "Когда занят");
  ASSERT_TRUE(cap);
  // Cells start below the caption's 20 px and an 18 px row of day labels. Each cell is 22 px with
  // a 2 px gap, so the step is 24, and the column starts at x 30.
  int top = cap->box.y + 20 + 18;
  std::vector<const PanelOp*> cells;
  for (const PanelOp& o : out)
    if (o.kind == PanelOp::Round) cells.push_back(&o);
  EXPECT_EQ(cells[0]->box, (Area{30, top, 22, 22}));
  EXPECT_EQ(cells[1]->box.x, 30 + 24);
  EXPECT_EQ(cells[7]->box.y, top + 24);
  EXPECT_EQ(cells[0]->radius, 4);
  // Index day × 7 + period: the lesson at day 1, period 2 is accent. Friday's periods 5 and 6 lie
  // past its five periods and take the line color.
  EXPECT_EQ(cells[size_t(1 * 7 + 2)]->color, colAccent);
  EXPECT_EQ(cells[size_t(1 * 7 + 3)]->color, colPageBg);
  EXPECT_EQ(cells[size_t(4 * 7 + 5)]->color, colLine);  // Friday has five lessons
  EXPECT_EQ(cells[size_t(4 * 7 + 4)]->color, colPageBg);
  EXPECT_TRUE(find(out, "Пт"));

  // too low for the chart, and a card too narrow for any cell
  EXPECT_EQ(countOf(roomPanel(*p, sv.get(), r->ID, 0, 0, 300, 120), PanelOp::Round), 0);
  // At 36 px wide, (36 - 30) / 7 rounds down to 0, so no cell fits. At 20 px wide even the caption
  // is dropped.
  EXPECT_EQ(countOf(roomPanel(*p, sv.get(), r->ID, 0, 0, 36, 400), PanelOp::Round), 0);
  EXPECT_FALSE(find(roomPanel(*p, sv.get(), r->ID, 0, 0, 20, 400), "Когда занят"));
}

// With every stored name 100,000 letters long the panels and the form's titles carry a few
// hundred letters of each, with "…": what they can show, not the whole names.
TEST_F(Panels, LongNamesAreCarriedCut) {
  // Repeats the words until the text has at least 300,000 bytes, then keeps the first 100,000 code
  // points.
  auto longName = [](const std::string& head) {
    std::string s = head;
    while (s.size() < 300000) s += " длинное имя";
    return firstRunes(s, 100000);
  };
  c->Name = longName("5А");
  t->Name = longName("Иванова");
  t->Short = longName("Иванова");
  m->Name = m->Short = longName("Матем.");
  r->Name = longName("Каб. 7");
  std::vector<SubjectP> more;
  // Twelve extra subjects with long short names make the class's subject line long enough to be
  // cut.
  for (int i = 0; i < 12; i++) {
    SubjectP s = subject("Предмет " + itoa(i));
    s->Short = longName("Пр" + itoa(i));
    addLoad(*p, c->ID, s->ID, t->ID, 1);
  }
  addLoad(*p, c->ID, m->ID, t->ID, 5);
  c->Head = t->ID;
  c->Room = r->ID;
  m->Room = r->ID;
  TextMeasure width = [](std::string_view s) { return 10 * int(toU32(s).size()); };
  const int h = classPanelHeight(*p, c->ID, 300, 16, width);
  EXPECT_LE(h, 400) << "the subjects' lines of a class";
  struct Case {
    const char* what;
    Panel panel;
  };
  const Case cases[] = {
      {"class", classPanel(*p, c->ID, 0, 0, 300, h)},
      {"teacher", teacherPanel(*p, nullptr, t->ID, 0, 0, 300, 400)},
      {"subject", subjectPanel(*p, m->ID, 0, 0, 300, 400)},
      {"room", roomPanel(*p, nullptr, r->ID, 0, 0, 300, 400)},
  };
  for (const Case& k : cases) {
    bool cut = false;
    for (const PanelOp& o : k.panel) {
      // No op may carry more than 501 code points, and each panel must show at least one "…".
      EXPECT_LE(runeCount(o.text), 501u) << k.what;
      cut = cut || o.text.find("…") != std::string::npos;
    }
    EXPECT_TRUE(cut) << k.what;
  }
  for (const std::string& title : {classTitle(*p, c->ID), teacherTitle(*p, t->ID), subjectTitle(*p, m->ID),
                                   roomTitle(*p, r->ID)}) {
    // Titles are held to 120 code points and always end in "…" when cut.
    EXPECT_LE(runeCount(title), 120u);
    EXPECT_EQ(title.substr(title.size() - std::string("…").size()), "…");
  }
}

}  // namespace
}  // namespace kel
