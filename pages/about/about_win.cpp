/*
 * Draws the About page and answers its clicks. Layout only stores the rectangle and runs the
 * platform-free geometry. Each Paint rebuilds the boxes with aboutPaint, draws both cards and the
 * rows, then records the link rows' tops with notePaint. Click and Hand test against those
 * recorded tops, so they follow the last paint. Texts drawn through tipLine and tipWrap register
 * with tips between begin and end.
 */
#include "pages/about/about_win.h"

#include "kit/gfx_win.h"
#include "kit/icons_win.h"
#include "shell/names.h"

namespace kel {

namespace {
constexpr uint32_t kWhite = 0xFFFFFF;

// Only the two fixed addresses are ever handed to the system.
void openLink(const std::string& target) {
  // Opened only when mayOpenAddress accepts it; otherwise the click does nothing visible.
  if (mayOpenAddress(target)) ShellOpen(target);
}
}  // namespace

void AboutPage::Layout(int px, int py, int pw, int ph) {
  setRect(px, py, pw, ph);
  layout(px, py, pw, ph, dpi);
}

bool AboutPage::Click(int px, int py) {
  // Returning true consumes the click; zone 0 lets it pass on.
  switch (hit(px, py, dpi)) {
    case 1:
      openLink(mailLink());
      return true;
    case 2:
      openLink(siteLink());
      return true;
    default:
      return false;
  }
}

// True over either link zone.
bool AboutPage::Hand(int px, int py) { return hit(px, py, dpi) != 0; }

void AboutPage::Paint(HDC hdc) {
  tips.begin();
  AboutPaint P = aboutPaint(*this, dpi);
  card(hdc, P.leftCard.x, P.leftCard.y, P.leftCard.w, P.leftCard.h);
  gradRound(hdc, P.tile.x, P.tile.y, P.tile.w, P.tile.h, P.tile.w * 24 / 100, colAccent, colAccent2);
  drawIcon(hdc, iconCalendar, P.iconX, P.iconY, P.iconSize, kWhite);
  textL(hdc, kProductName, P.name.x, P.name.y, P.name.w, P.name.h, fontHuge, colAccentDark);
  textL(hdc, kAboutTagline, P.tagline.x, P.tagline.y, P.tagline.w, P.tagline.h, fontHeading, colInk);
  textL(hdc, kAboutVersionLine, P.version.x, P.version.y, P.version.w, P.version.h, fontUI, colMuted);

  card(hdc, P.rightCard.x, P.rightCard.y, P.rightCard.w, P.rightCard.h);
  // The title uses the card's rx and rw straight from the geometry rather than from P.
  cardTitle(hdc, rx, P.titleY, rw, iconInfo, "Разработчик");
  for (const AboutRow& r : P.rows) {
    const Area &l = r.labelBox, &v = r.valueBox;
    tipLine(tips, mainWnd, hdc, r.label, l, fontUI, colMuted);
    tipLine(tips, mainWnd, hdc, r.value, v, r.link ? fontBold : fontUI, r.link ? colAccentDark : colInk);
  }
  // Must follow building the rows, so that later hit tests use this paint's positions.
  notePaint(*this, P);
  paintHistory(hdc, P.history.x, P.history.y, P.history.w, P.history.h);
  tips.end();
}

void AboutPage::paintHistory(HDC hdc, int px, int py, int pw, int ph) {
  // Measures with fontBold on this DC, the same font the labels are drawn in, so the label boxes
  // fit their text.
  HistoryLayout L = historyLayout(px, py, pw, ph, [hdc](std::string_view s) { return textWidth(hdc, fontBold, s); },
                                  dpi);
  if (!L.shown) return;
  fillRect(hdc, L.divider.x, L.divider.y, L.divider.w, L.divider.h, colLine);
  drawIcon(hdc, iconClock, L.iconX, L.iconY, L.iconSize, colAccent);
  textL(hdc, "Главное в версиях", L.heading.x, L.heading.y, L.heading.w, L.heading.h, fontBold, colInk);
  fillRect(hdc, L.line.x, L.line.y, L.line.w, L.line.h, mix(colAccent, kWhite, 0.7));
  for (size_t i = 0; i < L.entries.size(); i++) {
    const HistoryEntry& e = L.entries[i];
    bool first = i == 0;
    fillCircle(hdc, e.dot.x, e.dot.y, e.dot.w, colAccent);
    if (e.ring) fillCircle(hdc, e.ringHole.x, e.ringHole.y, e.ringHole.w, kWhite);
    // Only the current version's label gets the soft pill behind it.
    if (first) fillRoundA(hdc, e.label.x, e.label.y, e.label.w, e.label.h, S(11), argb(colAccentSoft));
    textC(hdc, e.labelText, e.label.x, e.label.y, e.label.w, e.label.h, fontBold, first ? colAccentDark : colMuted);
    // Index i matches versionHistory because historyLayout made one entry per version, in order.
    tipWrap(tips, mainWnd, hdc, versionHistory[i].summary, e.summary, fontUI, first ? colInk : colMuted);
  }
}

}  // namespace kel
