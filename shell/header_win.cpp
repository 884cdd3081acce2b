// The top of the main window: the header band, the tab bar and the School segment bar, then
// the current page below them.
#include "kit/gfx_win.h"
#include "kit/icons_win.h"
#include "kit/newyear_win.h"
#include "kit/tips_win.h"
#include "shell/app_win.h"
#include "shell/names.h"

namespace kel {

namespace {
// Segment colors mix against this plain white for the selected state; the header also uses it for
// its title, school line and buttons.
constexpr uint32_t kWhite = 0xFFFFFF;
}

// Draws a generic segment bar: the rounded track, then for each segment a gradient fill when it is
// the selected index or a faint fill when it is the hovered one, then its icon, bold label and
// optional small badge. Their positions come from segParts, using text widths measured here with
// the real fonts. An index of -1, or any other value outside the segments, highlights nothing.
void paintSegs(HDC hdc, const std::vector<Area>& rects, const std::vector<std::string>& labels,
               const std::vector<std::string>& badges, const std::vector<int>& icons, int selected,
               int hovered) {
  if (rects.empty()) return;
  Area t = segTrack(rects, dpi);
  fillRound(hdc, t.x, t.y, t.w, t.h, S(10), colCardBg);
  strokeRound(hdc, t.x, t.y, t.w, t.h, S(10), colLine, 1);
  for (size_t i = 0; i < rects.size(); i++) {
    const Area& r = rects[i];
    bool sel = int(i) == selected;
    if (sel)
      gradRound(hdc, r.x, r.y, r.w, r.h, S(7), colAccent, colAccent2);
    else if (int(i) == hovered)
      fillRound(hdc, r.x, r.y, r.w, r.h, S(7), colAccentFaint);
    uint32_t iconCol = sel ? kWhite : colMuted, labelCol = sel ? kWhite : colInk;
    uint32_t badgeCol = sel ? mix(kWhite, colAccent, 0.25) : colMuted;
    // labels must have an entry for every rect, since at() throws otherwise. badges and icons may
    // be shorter: a missing badge is treated as none, and a missing icon as icon 0.
    const std::string& label = labels.at(i);
    bool hasBadge = i < badges.size() && !badges[i].empty();
    int lw = textWidth(hdc, fontBold, label);
    int bw = hasBadge ? textWidth(hdc, fontSmall, badges[i]) : 0;
    SegParts p = segParts(r, lw, bw, hasBadge, dpi);
    drawIcon(hdc, i < icons.size() ? icons[i] : 0, p.iconX, r.y + (r.h - S(16)) / 2, S(16), iconCol);
    textL(hdc, label, p.label.x, p.label.y, p.label.w, p.label.h, fontBold, labelCol);
    if (hasBadge) textL(hdc, badges[i], p.badge.x, p.badge.y, p.badge.w, p.badge.h, fontSmall, badgeCol);
  }
}

void App::paintSeg(HDC hdc, int w) {
  int top = HeadH(dpi) + TabH(dpi);
  fillRect(hdc, 0, top, w, SegH(dpi), colPageBg);
  std::vector<Area> rects = schoolSegs();
  std::vector<std::string> labels(schoolSegNames.begin(), schoolSegNames.end());
  // The badges are the live counts, in the same order as schoolSegNames and as pages 1 to 4.
  std::vector<std::string> badges = {itoa(int64_t(proj->Classes.size())), itoa(int64_t(proj->Teachers.size())),
                                     itoa(int64_t(proj->Subjects.size())), itoa(int64_t(proj->Rooms.size()))};
  std::vector<int> icons(schoolSegIcons.begin(), schoolSegIcons.end());
  // School sub-pages are pages 1 to 4, so cur - 1 turns the current page into segment index 0 to
  // 3.
  paintSegs(hdc, rects, labels, badges, icons, cur - 1, segHov);
  SegHint hint = segHint(rects, cur, w, dpi);
  // The segment tooltips are rebuilt on every paint between begin and end. When segHint finds no
  // room, nothing is registered in between.
  segTips.begin();
  if (!hint.text.empty()) tipLine(segTips, hwnd, hdc, hint.text, hint.box, fontSmall, colMuted);
  segTips.end();
}

// The text boxes are placed from the font heights and the left edge of button 0, so the name,
// school and status lines are laid out against the buttons on the right.
void App::paintHeader(HDC hdc, int w) {
  int hh = HeadH(dpi);
  gradRound(hdc, 0, 0, w, hh, 0, colAccent, colAccent2);
  if (themeIndex == themeNewYear) nyPaintDecoration(hdc, w);

  std::array<Area, 2> btns = headButtons();
  HeaderBoxes b = headerBoxes(fontHeight(fontTitle), fontHeight(fontSmall), fontHeight(fontHeading),
                              fontHeight(fontUI), btns[0].x, dpi);
  drawLogo(hdc, b.logo.x, b.logo.y, b.logo.w, colAccent);
  textL(hdc, kProductName, b.name.x, b.name.y, b.name.w, b.name.h, fontTitle, kWhite);
  textL(hdc, "расписание уроков", b.sub.x, b.sub.y, b.sub.w, b.sub.h, fontSmall, colHeaderSub);

  Progress prog = progress();
  headTips.begin();
  std::string line = schoolLine(*proj, path);
  // A tooltip carrying the whole line is registered only when textL returns true for it; the
  // status line below follows the same rule.
  if (textL(hdc, line, b.school.x, b.school.y, b.school.w, b.school.h, fontHeading, kWhite))
    headTips.put(hwnd, b.school, line);
  // The status text and the progress strip both use the one prog snapshot read above, so they
  // cannot disagree within a paint.
  StatusLine st = currentStatus(prog.Frac);
  if (textL(hdc, st.text, b.status.x, b.status.y, b.status.w, b.status.h, fontUI,
            st.pale ? kStatusPale : colHeaderSub))
    headTips.put(hwnd, b.status, st.text);
  headTips.end();

  for (int i = 0; i < 2; i++) {
    const Area& r = btns[size_t(i)];
    // While solving, both buttons get alpha 24 whatever the hover. Otherwise the hovered button
    // gets 85 and the other 48.
    uint32_t alpha = solving ? 24 : hbHov == i ? 85 : 48;
    fillRoundA(hdc, r.x, r.y, r.w, r.h, S(6), argbA(kWhite, alpha));
    drawIcon(hdc, headBtnIcons[size_t(i)], r.x + S(13), r.y + (r.h - S(16)) / 2, S(16), kWhite);
    textL(hdc, headBtnNames[size_t(i)], r.x + S(36), r.y, r.w - S(36), r.h, fontUI, kWhite);
  }

  // The progress strip is S(4) high at the header's bottom edge: a faint full-width track, then
  // the filled part over it. For example, w = 1000 and frac = 0.5 fill 500 pixels.
  if (solving) {
    fillRoundA(hdc, 0, hh - S(4), w, S(4), 0, argbA(kWhite, 0x32));
    fillRoundA(hdc, 0, hh - S(4), progressWidth(w, prog.Frac), S(4), 0, argbA(kWhite, 0xE6));
  }
}

void App::paintTabs(HDC hdc, int w) {
  int hh = HeadH(dpi), th = TabH(dpi);
  fillRect(hdc, 0, hh, w, th, colCardBg);
  fillRect(hdc, 0, hh + th - 1, w, 1, colLine);
  // Tab i needs edges i and i + 1, so when tabX holds fewer than kTabCount + 1 edges, only the
  // tabs it covers are drawn.
  for (int i = 0; i < kTabCount && i + 1 < int(tabX.size()); i++) {
    TabParts t = tabParts(tabX, i, dpi);
    bool active = tabActive(i, cur);
    if (!active && tabHov == i) fillRect(hdc, t.hover.x, t.hover.y, t.hover.w, t.hover.h, colAccentFaint);
    drawIcon(hdc, tabIcons[size_t(i)], t.iconX, hh + (th - S(16)) / 2, S(16), active ? colAccent : colMuted);
    textL(hdc, tabNames[size_t(i)], t.caption.x, t.caption.y, t.caption.w, t.caption.h, active ? fontBold : fontUI,
          active ? colAccentDark : colInk);
    if (active) fillRect(hdc, t.underline.x, t.underline.y, t.underline.w, t.underline.h, colAccent);
  }
}

// The page background is filled first, below the bands. The header, tabs and, on School pages, the
// segment bar follow, and the page paints last. Off the School pages the segment tooltips are
// cleared, because no bar is drawn to carry them.
void App::paint(HDC hdc, int w, int h) {
  int top = HeadH(dpi) + TabH(dpi);
  fillRect(hdc, 0, top, w, h - top, colPageBg);
  paintHeader(hdc, w);
  paintTabs(hdc, w);
  if (isSchool(cur))
    paintSeg(hdc, w);
  else
    segTips.clear();
  if (Page* p = current()) p->Paint(hdc);
}

}  // namespace kel
