/*
 * The Windows side of the settings page: it builds the school form, the seven day lists, the bell
 * form with its filler button and the fourteen bell edits, lays them out inside two scrolling
 * cards, and paints those cards and the theme card. Refresh loads the project into the fields
 * through shownSettings and keeps that snapshot in shown. Command turns a list choice or an edit
 * losing focus into apply, which hands read() and shown to applySettings. The loading flag makes
 * Command ignore the notifications that the page's own field writes cause. A refused bell sets
 * refusing until that edit gets the focus back.
 */
#include "pages/settings/settings_win.h"

#include <algorithm>

#include "kit/gfx_win.h"
#include "kit/icons_win.h"
#include "kit/newyear_win.h"
#include "model/text.h"
#include "shell/app_win.h"

namespace kel {

namespace {
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int kKillFocus = EN_KILLFOCUS;

// A list's choice is made when its drop-down closes on it (or closes at all: a cancel puts
// the old item back), or when the selection moves while the list is closed (the keyboard);
// moves inside the open drop-down are not choices yet.
bool chosen(const Combo& c, int code) {
  if (code == CBN_SELENDOK || code == CBN_CLOSEUP) return true;
  return code == CBN_SELCHANGE && !SendMessage(c.hwnd, CB_GETDROPPEDSTATE, 0, 0);
}

// A half-width list in form f; a sel of -1 leaves it with no selection.
FItemP halfCombo(Form& f, std::string_view label, const ComboItems& items, int sel) {
  FItemP it = f.Combo(label);
  it->Half = true;
  it->Combo->SetItems(items);
  if (sel >= 0) it->Combo->SetSelID(sel);
  return it;
}

int selID(const FItemP& it) { return it->Combo->SelID(); }
}  // namespace

bool SettingsPage::isCurrent() const { return app.current() == this; }

void SettingsPage::Create(HWND parent) {
  form.parent = parent;
  fSchool = form.Edit("Название школы", "МБОУ СОШ № 1", 0);
  fYear = form.Edit("Учебный год или период", "2026–2027", 0);
  fDays = halfCombo(form, "Учебная неделя", kDaysItems, -1);
  fPer = halfCombo(form, "Уроков в день, не более", periodItems(), -1);
  fSec = halfCombo(form, "Время составления", kSecItems, -1);
  fWin = halfCombo(form, "Окна у учителей", kWinItems, -1);
  // The day lists are not part of either form; Layout places them itself at dayX/dayY.
  for (ComboP& c : dayCombo) c = NewCombo(parent);
  bf.parent = parent;
  fStart = bf.Edit("Начало 1-го урока", "08:30", 0);
  fStart->Half = true;
  // The start edit gets a real value, so the filler can run before the user types anything.
  fStart->SetText("08:30");
  // The defaults are preselected by id; 23 for the big breaks means after lessons 2 and 3, as
  // fillBells reads it.
  fLen = halfCombo(bf, "Урок", kLenItems, 45);
  fBreak = halfCombo(bf, "Перемена", kBreakItems, 10);
  fBig = halfCombo(bf, "Большая перемена", kBigItems, 20);
  fBigN = bf.Combo("Большие перемены после");
  fBigN->Combo->SetItems(kBigNItems);
  fBigN->Combo->SetSelID(23);
  bFill = NewButton(parent, "Заполнить звонки", iconClock, kindSecondary);
  for (HWND& e : bellEdits) {
    e = NewEdit(parent, "08:30–09:15", 0);
    LimitEdit(e, kBellFieldChars);
  }
  LimitEdit(fSchool->Edit, kNameFieldChars);
  LimitEdit(fYear->Edit, kNameFieldChars);
  LimitEdit(fStart->Edit, kBellFieldChars);
  keepAll(form.Ctrls());
  for (const ComboP& c : dayCombo) keep(c->hwnd);
  keepAll(bf.Ctrls());
  keep(bFill->hwnd);
  for (HWND e : bellEdits) keep(e);
  schoolScroll.Create(parent);
  bellScroll.Create(parent);
  // Scrolling either card lays out the whole page again at its current rectangle. fieldOf gives
  // each card the extent of controls that lie outside its forms.
  for (ScrollCard* c : {&schoolScroll, &bellScroll}) {
    c->relayout = [this] { Layout(x, y, w, h); };
    c->field = [this](HWND ctl) { return fieldOf(ctl); };
    scrolls.push_back(c);
  }
  schoolScroll.paint = [this](HDC dc) { paintSchool(dc); };
  bellScroll.paint = [this](HDC dc) { paintBells(dc); };
  schoolScroll.forms = {&form};
  bellScroll.forms = {&bf};
}

// A day list's field starts S(40) above the list, where its day caption is painted, so it covers
// the caption and the list. A bell's field is the numbered badge and the edit, bellW wide and
// S(28) high. Any other control gets an empty Area.
Area SettingsPage::fieldOf(HWND ctl) const {
  for (int i = 0; i < kWeekDays; i++)
    if (dayCombo[size_t(i)]->hwnd == ctl) return {dayX[size_t(i)], dayY, dayW, S(40) + FieldH()};
  for (int i = 0; i < kBellCount; i++)
    if (bellEdits[size_t(i)] == ctl) return {bellX[size_t(i)], bellY[size_t(i)], bellW, S(28)};
  return {};
}

void SettingsPage::Layout(int px, int py, int pw, int ph) {
  setRect(px, py, pw, ph);
  const Project& p = *app.proj;
  const bool on = isCurrent();
  columns(px, py, pw, ph, dpi);
  const int fh = fontHeight(fontUI);
  // laid out scrolled by the cards' offsets, once more when a taller page took some range away
  for (int pass = 0; pass < 2; pass++) {
    // The offsets are read anew on each pass, because Frame may have clamped them on the pass
    // before.
    int oa = schoolScroll.offset(), ob = bellScroll.offset();
    // form.Layout returns the school form's bottom, and days() puts the day lists below it.
    days(form.Layout(formX(dpi), formY(dpi) - oa, formW(dpi)), dpi);
    for (int i = 0; i < kWeekDays; i++) {
      dayCombo[size_t(i)]->Move(dayX[size_t(i)], dayY + S(40), dayW);
      // Only the first Days lists show, and none while the page is not current.
      dayCombo[size_t(i)]->Show(on && i < p.Days);
    }
    int t = bf.Layout(bellFormX(dpi), formY(dpi) - ob, bellFormW(dpi));
    bFill->Place(bellFormX(dpi), t);
    // fieldNeed is the width of a whole sample bell plus 14 scaled pixels. bells() falls back to
    // one column when two columns would give less than that.
    bells(t, p.Periods, dpi, ob, textWidth(nullptr, fontUI, "08:30–09:15") + scaled(14, dpi));
    for (int i = 0; i < kBellCount; i++) {
      Area r = bellEdit(i, fh, dpi);
      moveControl(bellEdits[size_t(i)], r.x, r.y, r.w, r.h);
      ShowWin(bellEdits[size_t(i)], on && i < p.Periods);
    }
    Area va = body(ax, aw, dpi), vb = body(bx, bw, dpi);
    // The content height is the content's bottom plus the current offset, which undoes the scroll,
    // plus a 4-pixel margin, minus the view's top.
    schoolScroll.Frame(va, schoolEnd(dpi) + oa + S(4) - va.y, ax + aw - S(11));
    bellScroll.Frame(vb, bellsEnd(dpi) + ob + S(4) - vb.y, bx + bw - S(11));
    // When neither offset moved, one pass is enough. When Frame clamped one, because the content
    // now needs less range, the second pass lays out again with the clamped offset.
    if (schoolScroll.offset() == oa && bellScroll.offset() == ob) break;
  }
  schoolScroll.Hold(schoolCtrls());
  bellScroll.Hold(bellCtrls());
}

std::vector<HWND> SettingsPage::schoolCtrls() const {
  std::vector<HWND> out = form.Ctrls();
  for (const ComboP& c : dayCombo) out.push_back(c->hwnd);
  return out;
}

std::vector<HWND> SettingsPage::bellCtrls() const {
  std::vector<HWND> out = bf.Ctrls();
  out.push_back(bFill->hwnd);
  for (HWND e : bellEdits) out.push_back(e);
  return out;
}

void SettingsPage::Show(bool on) {
  base::Show(on);
  // Hiding also drops the page's cut-text tips, since nothing of it is on screen.
  if (!on) {
    tips.clear();
    return;
  }
  const Project& p = *app.proj;
  // Same counts as in Layout: only the project's periods and days get a visible edit or list.
  for (int i = 0; i < kBellCount; i++) ShowWin(bellEdits[size_t(i)], i < p.Periods);
  for (int i = 0; i < kWeekDays; i++) dayCombo[size_t(i)]->Show(i < p.Days);
}

void SettingsPage::Refresh() {
  // A reload ends any pending refusal, since the refused text is replaced anyway.
  refusing = false;
  // The SetText and SetSelID calls below send notifications; with loading set, Command returns
  // false for them, so they are not taken as edits.
  loading = true;
  const Project& p = *app.proj;
  // shown is the baseline that applySettings compares against; a field left as it is here writes
  // nothing later.
  shown = shownSettings(p);
  fSchool->SetText(shown.school);
  fYear->SetText(shown.year);
  fDays->Combo->SetSelID(shown.days);
  fPer->Combo->SetSelID(shown.periods);
  fSec->Combo->SetSelID(shown.sec);
  fWin->Combo->SetSelID(shown.win);
  for (int i = 0; i < kBellCount; i++) SetText(bellEdits[size_t(i)], shown.bells[size_t(i)]);
  fillDayCombos();
  loading = false;
}

void SettingsPage::fillDayCombos() {
  const Project& p = *app.proj;
  for (int i = 0; i < kWeekDays; i++) {
    Combo& c = *dayCombo[size_t(i)];
    c.ids.clear();  // no earlier selection survives
    c.SetItems(numItems(1, p.Periods, ""));
    // The list is set to the day's stored lesson count.
    c.SetSelID(p.PerDay(i));
  }
}

SettingsValues SettingsPage::read() const {
  SettingsValues v;
  v.school = fSchool->Text();
  v.year = fYear->Text();
  v.days = selID(fDays);
  v.periods = selID(fPer);
  v.sec = selID(fSec);
  v.win = selID(fWin);
  for (int i = 0; i < kBellCount; i++) v.bells[size_t(i)] = GetText(bellEdits[size_t(i)]);
  for (int i = 0; i < kWeekDays; i++) v.dayPer[size_t(i)] = dayCombo[size_t(i)]->SelID();
  return v;
}

void SettingsPage::apply(const SettingsValues& f) {
  if (refusing) return;  // the focus is on its way back to a refused bell
  ApplyResult r = applySettings(*app.proj, f, shown);
  if (!r.refusal.empty()) {
    refusing = true;
    MsgBox(r.refusal, mbWarning);
    // The index is clamped, so even an out-of-range badBell points at a real edit.
    refused = bellEdits[size_t(std::clamp(r.badBell, 0, kBellCount - 1))];
    // The focus is posted, not set at once, so it moves only after the box has closed and the
    // current message has been handled.
    PostMessage(app.hwnd, wmFocus, reinterpret_cast<WPARAM>(refused), 0);
    return;
  }
  // shown is updated even when nothing was written, so the next apply compares against what the
  // fields hold now.
  shown = r.shown;
  if (!r.changed) return;
  // a typed bell shows as it was stored
  loading = true;
  // Only edits whose text differs from the stored form are rewritten, for example "8:30-9:15"
  // becomes "08:30–09:15".
  for (int i = 0; i < kBellCount; i++)
    if (GetText(bellEdits[size_t(i)]) != shown.bells[size_t(i)]) SetText(bellEdits[size_t(i)], shown.bells[size_t(i)]);
  loading = false;
  app.changed();
  // A new day or period count changes the day lists' items and the number of bell slots, so both
  // are rebuilt and the page is laid out again.
  if (r.gridChanged) {
    loading = true;
    fillDayCombos();
    loading = false;
    Area c = app.contentRect();
    Layout(c.x, c.y, c.w, c.h);
  }
  app.setStatus(r.status, r.error);
}

void SettingsPage::Flush() {
  // While loading, the fields are only partly filled, and applying them would write a mix of old
  // and new values.
  if (!loading) apply();
}

void SettingsPage::addLessonClick() {
  const Project& p = *app.proj;
  // At 14 periods there is no slot after the last one.
  if (p.Periods >= kBellCount) return;
  SettingsValues f = read();
  if (!addLesson(p, f, shown, selID(fLen), selID(fBreak))) return;
  // p.Periods is still the old count here. At 7 periods, for example, edit 7 (the 8th lesson) gets
  // the proposed bell, and apply then raises Periods to 8.
  SetText(bellEdits[size_t(p.Periods)], f.bells[size_t(p.Periods)]);
  // The period list must show the new count, or the next read() would undo it.
  fPer->Combo->SetSelID(f.periods);
  apply(f);
  app.setStatus("Добавлен " + itoa(app.proj->Periods) + "-й урок — проверьте время звонка");
}

void SettingsPage::removeLessonClick() {
  const Project& p = *app.proj;
  if (p.Periods < 5) return;
  int64_t n = lessonsAtLast(p);
  // The confirmation is asked only when placed lessons would be taken out. Answering no leaves
  // every field untouched.
  if (n > 0 && !confirm(removeQuestion(p, n))) return;
  SettingsValues f = read();
  if (!removeLesson(p, f, shown)) return;
  fPer->Combo->SetSelID(f.periods);
  apply(f);
}

// The bells go straight into the project, bypassing applySettings, and into shown too, so the next
// apply sees them as unchanged.
void SettingsPage::fillBellsClick() {
  auto [start, ok] = parseHM(fStart->Text());
  if (!ok) {
    MsgBox("Введите время начала первого урока, например 08:30.", mbInfo);
    ::SetFocus(fStart->Edit);
    return;
  }
  auto b = kel::fillBells(start, selID(fLen), selID(fBreak), selID(fBig), selID(fBigN));
  Project& p = *app.proj;
  while (p.Bells.size() < size_t(kBellCount)) p.Bells.push_back("");
  for (int i = 0; i < kBellCount; i++) {
    p.Bells[size_t(i)] = b[size_t(i)];
    SetText(bellEdits[size_t(i)], b[size_t(i)]);
    shown.bells[size_t(i)] = b[size_t(i)];
  }
  app.changed();
  app.setStatus("Звонки заполнены");
}

bool SettingsPage::Click(int px, int py) {
  Hit h = hit(px, py, textWidth(nullptr, fontSmall, removeCaption(app.proj->Periods)), dpi);
  // The add and remove spots scroll with the bell card. When such a spot lies outside the card's
  // visible view, the click is not taken.
  if ((h.kind == hitAdd || h.kind == hitRemove) && !bellScroll.view().contains(px, py)) return false;
  switch (h.kind) {
    case hitAdd: addLessonClick(); return true;
    case hitRemove: removeLessonClick(); return true;
    case hitSwatch: {
      // h.swatch is a position in themeOrder, not a theme index.
      pickTheme(app, themeOrder[size_t(h.swatch)]);
      return true;
    }
    default: return false;
  }
}

bool SettingsPage::Hand(int px, int py) {
  // Uses the same hot spots as Click, but without Click's check against the bell card's view.
  return hit(px, py, textWidth(nullptr, fontSmall, removeCaption(app.proj->Periods)), dpi).kind != hitNone;
}

bool SettingsPage::Command(int id, int code, HWND ctl) {
  if (loading) return false;
  // The refused bell getting the focus back ends the refusal, so from then on leaving it applies
  // again.
  if (refusing && ctl == refused && code == EN_SETFOCUS) refusing = false;
  if (bFill && id == bFill->ID) {
    fillBellsClick();
    return true;
  }
  if (id == IDOK) {
    apply();
    return true;
  }
  // Only the school form's items apply. The bell form's start, lengths and big-break choice are
  // read only by the filler and the add slot.
  for (const FItemP& it : form.Items) {
    bool sel = it->Combo && id == it->Combo->ID && chosen(*it->Combo, code);
    bool left = it->Edit && ctl == it->Edit && code == kKillFocus;
    if (sel || left) {
      apply();
      return true;
    }
  }
  for (const ComboP& c : dayCombo)
    if (id == c->ID && chosen(*c, code)) {
      apply();
      return true;
    }
  for (HWND e : bellEdits)
    if (ctl == e && code == kKillFocus) {
      apply();
      return true;
    }
  return false;
}

void SettingsPage::Paint(HDC hdc) {
  // drawn is rebuilt on each paint, and tips collects the texts cut during this paint between
  // begin and end.
  drawn.clear();
  tips.begin();
  schoolScroll.Paint(hdc);
  bellScroll.Paint(hdc);

  // appearance
  card(hdc, tx, cy, tw, ch);
  cardTitle(hdc, tx, cy + S(4), tw, iconGear, "Оформление");
  const int d = S(36);
  for (int j = 0; j < themeCount; j++) {
    int k = themeOrder[size_t(j)];
    Swatch s = swatch(j, dpi);
    bool current = k == themeIndex;
    // The current theme gets a ring 3 scaled pixels outside its circle.
    if (current) strokeRound(hdc, s.x - S(3), s.y - S(3), d + S(6), d + S(6), (d + S(6)) / 2, themeAccents[k], 2.2f);
    // A theme without a second color gets a gradient end made by mixing its accent with black.
    uint32_t second = themeSeconds[size_t(k)] ? themeSeconds[size_t(k)] : mix(themeAccents[size_t(k)], 0, 0.3);
    gradRound(hdc, s.x, s.y, d, d, S(18), themeAccents[size_t(k)], second);
    if (current)
      drawIcon(hdc, iconCheck, s.x + S(9), s.y + S(9), S(18), kWhite);
    else if (k == themeNewYear)
      withG(hdc, [&](GpGraphics* g) { nySwatch(g, s.x, s.y, d); });
    // The name's cell is s.cw wide and centered on the circle's middle, S(18) being half of d.
    tipLine(tips, app.hwnd, hdc, themeNames[size_t(k)], {s.x + S(18) - s.cw / 2, s.y + d + S(6), s.cw, S(18)},
            fontSmall, current ? colInk : colMuted, DT_CENTER);
  }
  fillRect(hdc, tx + S(14), aboutY, tw - S(28), 1, colLine);
  cardTitle(hdc, tx, aboutY + S(4), tw, iconFolder, "Где хранятся файлы");
  // The text fills the space from its top down to 8 scaled pixels above the card's bottom.
  const int about = aboutY + S(40);
  tipWrap(tips, app.hwnd, hdc, "Расписания сохраняются автоматически в папку «Документы\\Kelmora».",
          {tx + S(14), about, tw - S(28), cy + ch - S(8) - about}, fontSmall, colMuted);
  tips.end();
}

void SettingsPage::paintSchool(HDC hdc) {
  const Project& p = *app.proj;
  const Area ca{ax, cy, aw, ch};
  const Area& va = schoolScroll.view();
  forget(ca);
  card(hdc, ax, cy, aw, ch);
  cardTitle(hdc, ax, cy + S(4), aw, iconHome, "Школа и режим");
  // The card's content is drawn clipped to its scrolled view; RestoreDC removes the clip
  // afterwards.
  int saved = schoolScroll.ClipPaint(hdc);
  form.Paint(hdc, &schoolScroll.tips);
  const Area dayCap{ax + S(14), dayY, aw - S(28), S(18)};
  tipLine(schoolScroll.tips, app.hwnd, hdc, "Уроков по дням недели (например, в субботу меньше)", dayCap, fontSmall, colMuted);
  drew("day lists caption", dayCap, ca, &va);
  for (int i = 0; i < std::min(p.Days, kWeekDays); i++) {
    const Area d{dayX[size_t(i)] + S(2), dayY + S(19), dayW, S(18)};
    tipLine(schoolScroll.tips, app.hwnd, hdc, dayShortName(i), d, fontSmallBold, colInk);
    drew(std::string("day ") + dayShortName(i), d, ca, &va);
  }
  // The hint sits below the day lists: their caption and names take S(40), then S(30) for the list
  // and S(12) of gap.
  tipWrap(schoolScroll.tips, app.hwnd, hdc, "Чем дольше составление, тем меньше окон. Обычно хватает 20–40 секунд.",
          {ax + S(14), dayY + S(40) + S(30) + S(12), aw - S(28), S(40)}, fontSmall, colMuted);
  RestoreDC(hdc, saved);
}

void SettingsPage::paintBells(HDC hdc) {
  const Project& p = *app.proj;
  const Area cb{bx, cy, bw, ch};
  const Area& vb = bellScroll.view();
  forget(cb);
  card(hdc, bx, cy, bw, ch);
  cardTitle(hdc, bx, cy + S(4), bw, iconClock, "Звонки");
  int saved = bellScroll.ClipPaint(hdc);
  bf.Paint(hdc, &bellScroll.tips);
  for (int i = 0; i < std::min(p.Periods, kBellCount); i++) {
    int sx = bellX[size_t(i)], sy = bellY[size_t(i)];
    // Each period gets a 40×28 number badge with a field box to its right, where that period's
    // edit is placed.
    fillRound(hdc, sx, sy, S(40), S(28), S(5), colAccentSoft);
    textC(hdc, itoa(i + 1), sx, sy, S(40), S(28), fontBold, colAccentDark);
    drew("bell number " + itoa(i + 1), {sx, sy, S(40), S(28)}, cb, &vb);
    box(hdc, sx + S(42), sy, bellW - S(42), S(28), S(5), colFieldBorder, colFieldBg);
  }
  // The add slot takes the slot after the last period, so none is drawn at 14 periods.
  if (p.Periods >= 0 && p.Periods < kBellCount) {
    int sx = bellX[size_t(p.Periods)], sy = bellY[size_t(p.Periods)];
    fillRound(hdc, sx, sy, bellW, S(28), S(5), colAccentFaint);
    strokeRound(hdc, sx, sy, bellW, S(28), S(5), mix(colAccent, kWhite, 0.55), 1.2f);
    std::string cap = addCaption(p.Periods);
    int cw = textWidth(hdc, fontBold, cap);
    // The icon (16) and a 6-pixel gap plus the caption are centered as one: x0 = sx + (bellW − 22
    // − cw) / 2.
    int x0 = sx + (bellW - S(22) - cw) / 2;
    drawIcon(hdc, iconPlus, x0, sy + (S(28) - S(16)) / 2, S(16), colAccent);
    textL(hdc, cap, x0 + S(22), sy, cw + S(2), S(28), fontBold, colAccentDark);
    drew("add slot", {sx, sy, bellW, S(28)}, cb, &vb);
  }
  // The remove link shows from 5 periods up, the same floor removeLessonClick keeps.
  if (p.Periods > 4) {
    drawIcon(hdc, iconTrash, bx + S(14), remY + (S(24) - S(14)) / 2, S(14), colMuted);
    tipLine(bellScroll.tips, app.hwnd, hdc, removeCaption(p.Periods), {bx + S(34), remY, bw - S(48), S(24)}, fontSmall, colMuted);
    drew("remove link", {bx + S(14), remY, bw - S(28), S(24)}, cb, &vb);
  }
  RestoreDC(hdc, saved);
}

}  // namespace kel
