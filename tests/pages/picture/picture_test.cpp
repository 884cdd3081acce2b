// The chat picture's layout, its outcome texts and the class and teacher submenus.
#include <gtest/gtest.h>

#include "model/demo.h"
#include "pages/picture/picture.h"

namespace kel {
namespace {

PicDay day(const std::string& name, int lines) {
  PicDay d;
  d.Name = name;
  for (int i = 0; i < lines; i++) {
    PicLine l;
    l.Num = itoa(i + 1);
    l.Title = "Урок " + itoa(i + 1);
    d.Lines.push_back(l);
  }
  return d;
}

// Returns the first Text op with exactly this text, or nullptr; callers that dereference the
// result without a check depend on the text being laid out.
const PicOp* findText(const PicLayout& L, const std::string& s) {
  for (const PicOp& o : L.ops)
    if (o.kind == PicOp::Text && o.text == s) return &o;
  return nullptr;
}

TEST(PictureLayout, HeightsOfAWeekAndOfASubstitutionBlock) {
  std::vector<PicDay> week = {day("Понедельник", 4), day("Вторник", 5), day("Среда", 5), day("Четверг", 6),
                              day("Пятница", 0)};
  // The four filled days hold 4+5+5+6 = 20 lines. The laid-out height 2608 is the content 2548
  // plus 60, and the three-line day below shows the same gap (476 to 536).
  EXPECT_EQ(pictureContent(week), 2548);
  PicLayout L = layoutPicture("Класс 5А", "Школа", week, 0x2563EB, 0x7C3AED, "f");
  EXPECT_EQ(L.width, 1080);
  EXPECT_EQ(L.height, 2608);
  const PicOp* none = findText(L, "уроков нет");
  ASSERT_NE(none, nullptr);
  // the empty Friday comes after four headed days of lines
  EXPECT_EQ(none->box.y, 176 + 4 * 64 + 92 * 20 + 4 * 24 + 64);
  const PicOp* foot = findText(L, "f");
  ASSERT_NE(foot, nullptr);
  // The footer starts 50 pixels above the bottom, at 2608 - 50 = 2558, and is 984 wide between
  // margins of 48.
  EXPECT_EQ(foot->box, (Area{48, 2558, 984, 30}));

  EXPECT_EQ(pictureContent({day("", 3)}), 476);
  EXPECT_EQ(layoutPicture("", "", {day("", 3)}, 0, 0, "").height, 536);
}

// Only the first line has its own Accent, so its stripe takes that colour and the other two take
// the first colour passed to layoutPicture.
TEST(PictureLayout, StripesDividersAndTheStruckTitle) {
  PicDay d = day("Понедельник", 3);
  d.Lines[0].Accent = 0x123456;
  d.Lines[1].Strike = true;
  PicLayout L = layoutPicture("T", "S", {d}, 0x2563EB, 0x7C3AED, "");
  std::vector<uint32_t> stripes;
  int dividers = 0;
  for (const PicOp& o : L.ops) {
    // Stripes and dividers are told apart by shape alone: a Round op 8 wide or a Fill op 1 high.
    // Any other op of that shape would be counted too.
    if (o.kind == PicOp::Round && o.box.w == 8) stripes.push_back(o.color);
    if (o.kind == PicOp::Fill && o.box.h == 1) dividers++;
  }
  EXPECT_EQ(stripes, (std::vector<uint32_t>{0x123456, 0x2563EB, 0x2563EB}));
  EXPECT_EQ(dividers, 2);  // none under the last line
  EXPECT_EQ(findText(L, "Урок 1")->color, picDark);
  EXPECT_EQ(findText(L, "Урок 2")->color, picStruck);
  // The band is taken by position as the second op, so this relies on the order in which
  // layoutPicture emits its ops.
  const PicOp& band = L.ops[1];
  EXPECT_EQ(band.kind, PicOp::Gradient);
  EXPECT_EQ(band.box, (Area{0, 0, 1080, 14}));
  EXPECT_EQ(band.color2, 0x7C3AEDu);
  EXPECT_EQ(findText(L, "1")->align, PicOp::Centre);
}

// When the copy succeeds, it sets the text whether or not the save did. A box appears only when
// nothing was copied, the file opens only when it was saved, and an undrawn picture reports the
// drawing failure.
TEST(PictureOutcome, SavedCopiedOrFailed) {
  struct Case {
    bool drawn, saved, copied;
    bool box;
    std::string text;
    bool open;
  } cases[] = {
      {true, true, true, false, "Картинка скопирована — вставьте её в чат (Ctrl+V)", true},
      {true, false, true, false, "Картинка скопирована — вставьте её в чат (Ctrl+V)", false},
      {true, true, false, false, "Картинка сохранена: 5А.png (скопировать не удалось)", true},
      {true, false, false, true, "Не удалось сделать картинку:\nне удалось сохранить картинку", false},
      {false, false, false, true, "Не удалось сделать картинку:\nне удалось нарисовать картинку", false},
  };
  for (const Case& c : cases) {
    PictureResult r = pictureResult(c.drawn, "C:\\Kelmora\\Картинки\\5А.png", c.saved, c.copied);
    EXPECT_EQ(r.path.empty(), !(c.drawn && c.saved));
    PictureOutcome o = pictureOutcome(r);
    EXPECT_EQ(o.box, c.box) << c.text;
    EXPECT_EQ(o.text, c.text);
    EXPECT_EQ(o.open, c.open) << c.text;
  }
}

// Class ids start at 100 and teacher ids at 5000, so a lookup in the wrong list shows up as a
// wrong id.
ProjectP schoolOf(int classes, int teachers) {
  ProjectP p = NewProject();
  for (int i = 0; i < classes; i++) {
    auto c = std::make_shared<Class>();
    c->ID = 100 + i;
    c->Name = "К" + itoa(i);
    p->Classes.push_back(c);
  }
  for (int i = 0; i < teachers; i++) {
    auto t = std::make_shared<Teacher>();
    t->ID = 5000 + i;
    t->Name = "Учитель " + itoa(i);
    p->Teachers.push_back(t);
  }
  return p;
}

TEST(PictureMenu, IdsOfClassesAndTeachersNeverCollide) {
  for (int n : {3, 600}) {
    ProjectP p = schoolOf(n, 4);
    Menu m;
    m.push_back(menuItem(1, "x"));
    PictureIds ids = pictureMenu(m, 1000, *p);
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[1].text, "Картинка для чата: класс");
    EXPECT_EQ(m[2].text, "Картинка для чата: учитель");
    ASSERT_EQ(m[1].sub.size(), size_t(n));
    EXPECT_EQ(m[1].sub[2].id, 1002);
    EXPECT_EQ(m[2].sub[0].text, "Учитель 0");
    // With 600 classes from base 1000, the class ids reach 1599, and the teacher ids begin at
    // 1600. With 3 classes they begin at 1500.
    int tb = n == 3 ? 1500 : 1600;
    EXPECT_EQ(ids.teacherBase, tb);
    EXPECT_EQ(m[2].sub[3].id, tb + 3);

    PictureTarget c = pictureTarget(1002, ids);
    EXPECT_TRUE(c.handled);
    EXPECT_FALSE(c.teacher);
    EXPECT_EQ(c.id, 102);
    PictureTarget t = pictureTarget(tb + 1, ids);
    EXPECT_TRUE(t.handled);
    EXPECT_TRUE(t.teacher);
    EXPECT_EQ(t.id, 5001);
    EXPECT_FALSE(pictureTarget(999, ids).handled);
    // 999 lies below the base, and tb + 4 lies one past the four teachers.
    EXPECT_FALSE(pictureTarget(tb + 4, ids).handled);
    if (n == 600) {
      // class 550 is a class, not teacher 50
      PictureTarget k = pictureTarget(1550, ids);
      EXPECT_FALSE(k.teacher);
      EXPECT_EQ(k.id, 650);
    } else {
      // 1003 lies past the three classes but below the teacher base of 1500, so neither list
      // claims it.
      EXPECT_FALSE(pictureTarget(1003, ids).handled);
    }
  }
}

TEST(PictureMenu, WeekSubtitleAndFooter) {
  ProjectP p = DemoProject();
  p->School = "Лицей";
  p->Year = "2026/2027";
  EXPECT_EQ(weekSubtitle(*p), "Лицей · 2026/2027");
  p->Year.clear();
  EXPECT_EQ(weekSubtitle(*p), "Лицей");
  // stored texts as long as the exports write them, and longer
  p->School = std::string(1000, 'L');
  p->Year = std::string(1001, 'Y');
  // The 1000-letter school is kept whole. The 1001-letter year is cut to 1000 letters and followed
  // by "…".
  EXPECT_EQ(weekSubtitle(*p), p->School + " · " + std::string(1000, 'Y') + "…");
  EXPECT_EQ(pictureFooter("05.09.2026").rfind("Kelmora · ", 0), 0u);
  EXPECT_NE(pictureFooter("05.09.2026").find(" · 05.09.2026"), std::string::npos);
}

}  // namespace
}  // namespace kel
