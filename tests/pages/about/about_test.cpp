/*
 * Tests the layout of the about page. AboutGeom::layout splits the page into a left and a right
 * card. aboutPaint places the rows and the history box. notePaint stores the mail and site row
 * positions in the geometry, and hit reads them, so the calls must come in that order.
 * historyLayout lays out the release timeline.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "kel_version.h"
#include "model/text.h"
#include "pages/about/about.h"
#include "shell/names.h"

using namespace kel;

namespace {

// Measures every character as 7 pixels, counting characters with runeCount, so the expected widths
// do not depend on a font.
int width7(std::string_view s) { return 7 * static_cast<int>(runeCount(s)); }

// At 96 DPI the page has a 10-pixel margin, each card is (1000 − 30) / 2 = 485 wide, and the right
// card starts at 10 + 485 + 10 = 505.
TEST(About, GeometryOfAThousandBySixHundredPage) {
  AboutGeom g;
  g.layout(0, 0, 1000, 600, 96);
  EXPECT_EQ(g.cy, 10);
  EXPECT_EQ(g.ch, 580);
  EXPECT_EQ(g.lw, 485);
  EXPECT_EQ(g.lx, 10);
  EXPECT_EQ(g.rx, 505);
  EXPECT_EQ(g.rw, 485);
  EXPECT_EQ(g.mailY, 0);  // nothing painted yet

  AboutPaint p = aboutPaint(g, 96);
  notePaint(g, p);
  EXPECT_EQ(g.mailY, 62);
  EXPECT_EQ(g.linkY, 92);
  ASSERT_EQ(p.rows.size(), 4u);
  EXPECT_EQ(p.rows[2].labelBox, (Area{525, 122, 130, 24}));
  EXPECT_EQ(p.rows[2].valueBox, (Area{655, 122, 445 - 130, 24}));
  EXPECT_EQ(p.rows[2].value, KEL_VERSION " от " KEL_RELEASE_DATE);
  EXPECT_FALSE(p.rows[2].link);
  EXPECT_EQ(p.rows[3].value, "Windows 7, 8, 10, 11 (32 и 64 бит)");
  EXPECT_EQ(p.history, (Area{525, 206, 445, 344}));

  // Entries sit 48 apart. The 2-pixel line runs from the middle of the first dot at 250 + 5 to the
  // middle of the last at 346 + 5, a length of 96.
  HistoryLayout h = historyLayout(p.history.x, p.history.y, p.history.w, p.history.h, width7, 96);
  ASSERT_TRUE(h.shown);
  EXPECT_EQ(h.step, 48);
  ASSERT_EQ(h.entries.size(), 3u);
  EXPECT_EQ(h.divider, (Area{525, 206, 445, 1}));
  EXPECT_EQ(h.heading, (Area{549, 216, 421, 24}));
  EXPECT_EQ(h.entries[0].dot, (Area{531, 250, 11, 11}));
  EXPECT_EQ(h.entries[1].dot.y, 298);
  EXPECT_EQ(h.entries[2].dot.y, 346);
  EXPECT_FALSE(h.entries[0].ring);
  EXPECT_EQ(h.entries[1].ringHole, (Area{533, 300, 7, 7}));
  EXPECT_EQ(h.line, (Area{531 + 5 - 1, 255, 2, 96}));
  EXPECT_EQ(h.entries[0].labelText, "v1.5");
  EXPECT_EQ(h.entries[0].label, (Area{552, 255 - 11, 28 + 12, 22}));
  EXPECT_EQ(h.entries[0].summary, (Area{610, 246, 525 + 445 - 610, 44}));
}

TEST(About, LeftCard) {
  AboutGeom g;
  g.layout(0, 106, 1216, 584, 96);
  AboutPaint p = aboutPaint(g, 96);
  EXPECT_EQ(p.tile, (Area{34, 140, 80, 80}));
  EXPECT_EQ(p.iconX, 50);
  EXPECT_EQ(p.iconSize, 48);
  EXPECT_EQ(p.name.x, 34 + 80 + 18);
  EXPECT_EQ(p.name.w, g.lw - 48 - 80 - 18);
  EXPECT_EQ(p.version.y, 200);
}

// The version line: the build's version and date, in the page's own format.
TEST(About, VersionLine) {
  // The two spaces on each side of the dot are part of the expected format.
  const std::regex line("Версия [0-9]+\\.[0-9]+\\.[0-9]+  ·  от [0-3][0-9]\\.[01][0-9]\\.20[0-9][0-9]");
  EXPECT_TRUE(std::regex_match(kAboutVersionLine, line)) << kAboutVersionLine;
  EXPECT_NE(std::string(kAboutVersionLine).find(KEL_VERSION), std::string::npos);
}

// Returns 1 over the mail row, 2 over the site row and 0 elsewhere. The value column starts 150
// pixels into the right card, and the site link ends before v + 200.
TEST(About, LinksAndTheirHits) {
  AboutGeom g;
  g.layout(0, 0, 1000, 600, 96);
  notePaint(g, aboutPaint(g, 96));
  int v = g.rx + 150;
  EXPECT_EQ(g.hit(v + 10, 62, 96), 1);
  EXPECT_EQ(g.hit(v + 270, 62, 96), 0);
  EXPECT_EQ(g.hit(v + 259, 85, 96), 1);
  EXPECT_EQ(g.hit(v + 10, 86, 96), 0);  // between the rows
  EXPECT_EQ(g.hit(v + 199, 92, 96), 2);
  EXPECT_EQ(g.hit(v + 200, 92, 96), 0);
  EXPECT_EQ(g.hit(v - 1, 92, 96), 0);
  EXPECT_EQ(g.hit(v + 10, 122, 96), 0);  // the version row
  // At 120 DPI the lengths scale.
  AboutGeom s;
  // At 120 DPI the 150-pixel offset scales to 187 and the mail link is 324 pixels wide.
  s.layout(0, 0, 1250, 750, 120);
  notePaint(s, aboutPaint(s, 120));
  EXPECT_EQ(s.mailY, 12 + 65);
  EXPECT_EQ(s.hit(s.rx + 187 + 324, s.mailY, 120), 1);
  EXPECT_EQ(s.hit(s.rx + 187 + 325, s.mailY, 120), 0);

  EXPECT_EQ(mailLink(), std::string("mailto:") + contactMail + "?subject=Kelmora");
  EXPECT_EQ(siteLink(), std::string("https://") + siteURL);
  EXPECT_FALSE(startsWith(siteURL, "http"));
  EXPECT_TRUE(mayOpenAddress(mailLink()));
  EXPECT_TRUE(mayOpenAddress(siteLink()));
}

// A history box under 120 pixels high hides the timeline. At a height of 140 the entries share the
// height, giving a step of 32 instead of 48.
TEST(About, ShortCardHasNoTimeline) {
  AboutGeom g;
  g.layout(0, 0, 1000, 320, 96);
  AboutPaint p = aboutPaint(g, 96);
  EXPECT_LT(p.history.h, 120);
  EXPECT_FALSE(historyLayout(p.history.x, p.history.y, p.history.w, p.history.h, width7, 96).shown);
  EXPECT_TRUE(historyLayout(0, 0, 400, 120, width7, 96).shown);
  // A tall card keeps the step at 48; a lower one shares its height.
  EXPECT_EQ(historyLayout(0, 0, 400, 2000, width7, 96).step, 48);
  EXPECT_EQ(historyLayout(0, 0, 400, 140, width7, 96).step, 32);
}

}  // namespace
