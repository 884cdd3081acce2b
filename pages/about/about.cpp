/*
 * Builds the About page's contents and geometry without drawing anything. layout splits the page
 * rectangle into two cards. aboutPaint derives every box from that split: the logo tile, the name
 * lines, the contact rows and the timeline area. historyLayout places the version timeline inside
 * that area. notePaint copies the tops of the two link rows back into the geometry, so hit tests
 * clicks against the rows of the most recent paint; before the first paint mailY and linkY are 0.
 */
#include "pages/about/about.h"

#include <algorithm>
#include <string_view>

#include "kel_version.h"
#include "model/text.h"
#include "shell/names.h"

#ifndef KEL_CONTACT_MAIL
#define KEL_CONTACT_MAIL "support@example.com"
#endif
#ifndef KEL_SITE_URL
#define KEL_SITE_URL "example.com"
#endif

namespace kel {

namespace {

// Shorthand so every pixel measure below goes through scaled at the page's dpi.
int S(int n, int dpi) { return scaled(n, dpi); }

// The setting may be written with its scheme; the page shows the bare domain.
constexpr const char* bareSite(const char* s) {
  for (std::string_view scheme : {std::string_view("https://"), std::string_view("http://")})
    if (std::string_view(s).substr(0, scheme.size()) == scheme) return s + scheme.size();
  return s;
}

}  // namespace

const char* const contactMail = KEL_CONTACT_MAIL;
// constinit forces bareSite to run during compilation, which is why it is constexpr.
constinit const char* const siteURL = bareSite(KEL_SITE_URL);

// Newest first: historyLayout treats index 0 as the current version (filled label, no ring).
const std::array<VersionEntry, 3> versionHistory = {{
    {"1.5", "Тарификация и сводная нагрузка (Excel), календарь замен и отсутствие на несколько дней, сводки и поиск "
            "во вкладке «Школа»"},
    {"1.4", "Вкладка «Школа», пожелания учителя, добавление уроков, новогодняя тема"},
    {"1.0", "Первая версия: расписание без накладок и с минимумом окон"},
}};

const char* const kAboutTagline = "составление школьного расписания";
// Built by literal concatenation, so KEL_VERSION and KEL_RELEASE_DATE must expand to string
// literals.
const char* const kAboutVersionLine = "Версия " KEL_VERSION "  ·  от " KEL_RELEASE_DATE;

// The subject is the product name appended as it stands.
std::string mailLink() { return std::string("mailto:") + contactMail + "?subject=" + kProductName; }
std::string siteLink() { return std::string("https://") + siteURL; }

// Padding p sits left, between and right of the cards; the left width is rounded down and the
// right takes the rest. E.g. w=401, p=10: lw=(401-30)/2=185, rw=186.
void AboutGeom::layout(int x, int y, int w, int h, int dpi) {
  int p = S(10, dpi);
  cy = y + p;
  ch = h - 2 * p;
  lw = (w - 3 * p) / 2;
  lx = x + p;
  rx = x + 2 * p + lw;
  rw = w - 3 * p - lw;
}

int AboutGeom::hit(int x, int y, int dpi) const {
  // The zones start S(150) right of the card, where aboutPaint puts the value column
  // (rx+S(20)+S(130)); the heights match its S(24) rows.
  int v = rx + S(150, dpi);
  if (v <= x && x < v + S(260, dpi) && mailY <= y && y < mailY + S(24, dpi)) return 1;
  if (v <= x && x < v + S(200, dpi) && linkY <= y && y < linkY + S(24, dpi)) return 2;
  return 0;
}

HistoryLayout historyLayout(int x, int y, int w, int h, const Measure& bold, int dpi) {
  HistoryLayout L;
  // Too low for the heading plus one entry, so nothing is laid out.
  if (h < S(120, dpi)) return L;
  L.shown = true;
  const int n = static_cast<int>(versionHistory.size());
  L.divider = {x, y, w, 1};
  int y0 = y + S(10, dpi);
  L.iconX = x;
  L.iconY = y0 + S(4, dpi);
  L.iconSize = S(16, dpi);
  L.heading = {x + S(24, dpi), y0, w - S(24, dpi), S(24, dpi)};
  // The height left under the heading is shared among the entries, capped at S(48); at a dpi where
  // S(n)==n, h=200 gives (200-44)/3=52, capped to 48.
  L.step = std::min((h - S(44, dpi)) / n, S(48, dpi));
  int d = S(11, dpi), cx = x + S(6, dpi), T = y0 + S(34, dpi);
  // The 2-wide line is centred on the dots and runs from the first dot's centre down step*(n-1) to
  // the last one's.
  L.line = {cx + d / 2 - S(1, dpi), T + d / 2, S(2, dpi), L.step * (n - 1)};
  for (int i = 0; i < n; i++) {
    HistoryEntry e;
    int F = T + L.step * i, C = F + d / 2;
    e.dot = {cx, F, d, d};
    e.ring = i > 0;
    if (e.ring) e.ringHole = {cx + S(2, dpi), F + S(2, dpi), d - S(4, dpi), d - S(4, dpi)};
    int Lx = cx + d + S(10, dpi);
    e.labelText = std::string("v") + versionHistory[i].version;
    // The label box is the bold text's width plus 12 of padding.
    e.label = {Lx, C - S(11, dpi), bold(e.labelText) + S(12, dpi), S(22, dpi)};
    // The summary starts a fixed S(58) after the label's left edge, whatever the label's width,
    // and runs to the area's right edge.
    e.summary = {Lx + S(58, dpi), C - S(9, dpi), x + w - (Lx + S(58, dpi)), L.step - S(4, dpi)};
    L.entries.push_back(e);
  }
  return L;
}

AboutPaint aboutPaint(const AboutGeom& g, int dpi) {
  AboutPaint P;
  P.leftCard = {g.lx, g.cy, g.lw, g.ch};
  P.rightCard = {g.rx, g.cy, g.rw, g.ch};
  int u = S(80, dpi), tx = g.lx + S(24, dpi), ty = g.cy + S(24, dpi);
  P.tile = {tx, ty, u, u};
  P.iconX = tx + u / 5;
  P.iconY = ty + u / 5;
  // The icon fills the middle three fifths of the tile; with u=80 it is 48 square, inset 16.
  P.iconSize = 3 * u / 5;
  int bx = tx + u + S(18, dpi), bw = g.lw - S(48, dpi) - u - S(18, dpi);
  P.name = {bx, ty + S(2, dpi), bw, S(36, dpi)};
  P.tagline = {bx, ty + S(38, dpi), bw, S(22, dpi)};
  P.version = {bx, ty + S(60, dpi), bw, S(20, dpi)};
  P.titleY = g.cy + S(4, dpi);
  // The rows start S(52) below the card top, S(30) apart, with a S(130) label column.
  int rx2 = g.rx + S(20, dpi), rw2 = g.rw - S(40, dpi), y = g.cy + S(52, dpi);
  const struct {
    const char* label;
    std::string value;
    bool link;
  } rows[] = {{"Разработчик:", contactMail, true},
              {"Сайт:", siteURL, true},
              {"Версия:", KEL_VERSION " от " KEL_RELEASE_DATE, false},
              {"Системы:", "Windows 7, 8, 10, 11 (32 и 64 бит)", false}};
  for (const auto& r : rows) {
    P.rows.push_back({r.label, r.value, r.link, {rx2, y, S(130, dpi), S(24, dpi)},
                      {rx2 + S(130, dpi), y, rw2 - S(130, dpi), S(24, dpi)}});
    y += S(30, dpi);
  }
  int top = y + S(10, dpi) + S(14, dpi);
  // The height can come out small or negative on a short card; historyLayout then hides the
  // timeline.
  P.history = {rx2, top, rw2, (g.cy + g.ch - S(40, dpi)) - top};
  return P;
}

void notePaint(AboutGeom& g, const AboutPaint& p) {
  // Indices 0 and 1 are the e-mail and site rows in aboutPaint's order; at() throws if the rows
  // are fewer.
  g.mailY = p.rows.at(0).labelBox.y;
  g.linkY = p.rows.at(1).labelBox.y;
}

}  // namespace kel
