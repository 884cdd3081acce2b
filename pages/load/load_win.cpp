/*
 * Gives the teaching-load page its windows. It builds the list views, the per-class form and its
 * buttons, lays them out for the three modes, and passes commands and list notifications to the
 * shared load logic in load.h. In the per-class mode, the class list sets classID, the line list
 * sets selID, and setSel fills the form from selID. After an edit, the page reloads the classes,
 * then the lines, then calls setSel, so the lists and the form agree. The plan and tariff modes
 * share one list view, lvM, which fillOverview refills; its cell coloring is kept in mCol. The
 * form card scrolls on its own through formScroll, which calls back into Layout and paintForm.
 */
#include "pages/load/load_win.h"

#include <algorithm>

#include "export/export.h"
#include "export/plan_xlsx.h"
#include "kit/gfx_win.h"
#include "kit/icons_win.h"
#include "kit/toolbar_win.h"
#include "pages/common/crud_win.h"
#include "pages/common/export_win.h"
#include "shell/app_win.h"
#include "shell/names.h"

namespace kel {

namespace {

Project& proj() { return *app.proj; }

// The segments follow loadModeNames in order, so a segment index returned by modeHit is also a
// mode number.
std::vector<std::string> modeLabels() { return {loadModeNames.begin(), loadModeNames.end()}; }

}  // namespace

bool LoadPage::shown() const { return app.cur == pageLoad; }

void LoadPage::Create(HWND parent) {
  lvC = NewListView(parent, columnHeads(loadClassColumns()), false);
  // Colors are looked up by the record id of the row, not by the row index, so they stay right
  // after a refill reorders or drops rows.
  lvC->Color = [this](int row, int col) -> uint32_t {
    return loadClassColor(proj(), idAt(lvC->ids, row, 0), col);
  };
  lvL = NewListView(parent, columnHeads(loadLineColumns()), false);
  lvL->Color = [this](int row, int col) -> uint32_t { return loadLineColor(proj(), idAt(lvL->ids, row, 0), col); };
  // The single "Класс" column only fills the view until fillOverview puts in the columns of the
  // plan or the tariff.
  lvM = NewListView(parent, {{"Класс", 3}}, false);
  // mCol is empty until the first overview fill, and cells get color 0 until then.
  lvM->Color = [this](int row, int col) -> uint32_t { return mCol ? mCol(row, col) : 0; };

  form.parent = parent;
  fSubj = form.Combo("Предмет");
  fTeach = form.Combo("Учитель (в скобках — его часы из ставки)");
  fHours = form.Edit("Часов в неделю", "например, 4", ES_NUMBER);
  fHours->Half = true;
  fGroup = form.Combo("Кто занимается");
  fGroup->Half = true;
  fDbl = form.Edit("Из них сдвоенных пар", "0", ES_NUMBER);
  fDbl->Half = true;
  fRoom = form.Combo("Кабинет");
  fRoom->Half = true;
  // The group choices come from no project data, so they are set once here; Refresh refills only
  // the subject and room combos.
  fGroup->Combo->SetItems(groupItems());

  cCopy = NewCombo(parent);
  bMain = NewButton(parent, "Добавить", iconPlus, kindPrimary);
  bNew = NewButton(parent, "Новый предмет", iconPlus, kindSecondary);
  bDel = NewButton(parent, "Удалить", iconTrash, kindDanger);
  bCopy = NewButton(parent, "Скопировать", iconCopy, kindSecondary);
  bXls = NewButton(parent, "Excel", iconSheet, kindSecondary);

  keepAll({lvC->hwnd, lvL->hwnd, lvM->hwnd});
  keepAll(form.Ctrls());
  keepAll({cCopy->hwnd, bMain->hwnd, bNew->hwnd, bDel->hwnd, bCopy->hwnd, bXls->hwnd});
  formScroll.Create(parent);
  // formScroll calls Layout when its range or offset changes and calls paintForm to draw the
  // scrolled card.
  formScroll.relayout = [this] { Layout(x, y, w, h); };
  formScroll.paint = [this](HDC dc) { paintForm(dc); };
  formScroll.forms = {&form};
  scrolls.push_back(&formScroll);
}

void LoadPage::Layout(int px, int py, int pw, int ph) {
  setRect(px, py, pw, ph);
  const int pad = PagePad(), barH = loadBarH(), btnH = BtnH();
  // The S(34) segments are centred in the bar below an S(2) inset; with barH = S(50) their top is
  // py + S(10).
  modeR = segLayout(px + S(12), py + S(2) + (barH - S(34)) / 2, S(34), modeLabels(), {},
                    [](std::string_view s) { return textWidth(nullptr, fontBold, s); }, dpi);
  cy = py + barH;
  ch = ph - barH - pad;
  // Visibility is applied before any placement, so a mode switch hides the other mode's windows
  // first.
  applyVis();
  // Resetting head forces placeHead to move its buttons and list: an empty button list never
  // compares equal to a new head.
  head = CardHead{};
  // In the plan and tariff modes, one card spans the whole width between the page pads, with no
  // class list and no form.
  if (mode != loadModeClasses) {
    mx = px + pad;
    mw = pw - 2 * pad;
    placeHead();
    return;
  }
  // There are three cards: the class list is S(190) wide at the left, the form S(360) at the
  // right, and the middle card takes what lies between, with a pad gap on each side.
  cx = px + pad;
  cw = S(190);
  rw = S(360);
  rx = px + pw - pad - rw;
  mx = cx + cw + pad;
  mw = rx - pad - mx;
  lvC->Move(cx + S(8), cy + S(46), cw - S(16), ch - S(54));
  placeHead();
  const int fx = rx + S(14), fw = rw - S(28);
  // laid out scrolled by the card's offset, once more when a taller window took range away
  for (int pass = 0; pass < 2; pass++) {
    // Controls are placed shifted up by the scroll offset; top is where the card's content would
    // start if it were not scrolled.
    const int o = formScroll.offset(), top = cy - o;
    const int B = form.Layout(fx, top + S(44), fw);
    bMain->Move(fx, B, bMain->Width() + S(20), btnH);
    bDel->Move(fx + fw - bDel->Width(), B, bDel->Width(), btnH);
    formEnd = B + btnH + S(18);
    // The copy section sits S(120) above the card's bottom when there is room; otherwise it goes
    // just below the buttons, so it never covers the form.
    copyY = std::max(top + ch - S(120), B + btnH + S(24));
    cCopy->Move(fx, copyY + S(44), fw - bCopy->Width() - S(8));
    bCopy->Move(fx + fw - bCopy->Width(), copyY + S(43), bCopy->Width(), btnH);
    // The content height is measured from the unscrolled top and covers the form, the buttons, a
    // S(24) gap and the S(120) copy section. Frame may clamp the offset, which is why a second
    // pass is needed.
    formScroll.Frame({rx, cy, rw, ch}, B + btnH + S(24) + S(120) - top, rx + rw - S(12));
    if (formScroll.offset() == o) break;
  }
  formScroll.Hold(formCtrls());
}

// Lists the windows that scroll with the form card. The new-subject and Excel buttons sit in the
// middle card's head, so they are left out.
std::vector<HWND> LoadPage::formCtrls() const {
  std::vector<HWND> out = form.Ctrls();
  for (HWND h : {bMain->hwnd, bDel->hwnd, cCopy->hwnd, bCopy->hwnd}) out.push_back(h);
  return out;
}

// Only the per-class mode has a scrolling card, so the wheel is ignored in the other modes.
bool LoadPage::Wheel(int delta, int px, int py) { return mode == loadModeClasses && base::Wheel(delta, px, py); }

std::string LoadPage::headTitle() const {
  if (mode == loadModePlan) return "Все классы — часов в неделю по предметам";
  if (mode == loadModeTariff) return "Нагрузка учителей (тарификация)";
  ClassP c = proj().Class(classID);
  // This also covers classID 0 and a class that no longer exists.
  return c ? "Нагрузка класса " + c->Name : "Выберите класс слева";
}

// Paint calls this method on every paint, so it compares the new head with the last one and moves
// windows only when something changed.
void LoadPage::placeHead() {
  const bool classes = mode == loadModeClasses;
  int pillW = 0;
  // The pill appears only in the per-class mode with an existing class; its width is the text plus
  // S(16) of padding.
  if (ClassP c = classes ? proj().Class(classID) : nullptr)
    pillW = textWidth(nullptr, fontSmallBold, classPill(proj(), *c).text) + S(16);
  std::vector<ToolBtn> btns = {toolBtn(*bXls, 0, 0)};
  if (classes) btns.push_back(toolBtn(*bNew, S(8), 1));
  CardHead h = cardHead(mx, mw, cy, textWidth(nullptr, fontBold, headTitle()), pillW, btns);
  const bool moved = h.listY != head.listY;
  bool same = !moved && h.buttons.size() == head.buttons.size();
  for (size_t i = 0; same && i < h.buttons.size(); i++)
    same = h.buttons[i].box == head.buttons[i].box && h.buttons[i].bare == head.buttons[i].bare;
  head = h;
  if (same) return;
  // The buttons come back in the order btns was built: Excel first, then the new-subject button.
  placeTool(*bXls, h.buttons[0]);
  if (classes) placeTool(*bNew, h.buttons[1]);
  // On one row, listY is cy + S(46) and the list gets ch - S(80), which ends S(34) above the
  // card's bottom and leaves room for the footer or note. A second button row takes its extra
  // height out of the list.
  const int listH = ch - S(80) - (h.listY - cy - S(46));
  if (!classes) {
    // each column width would repaint a visible list view at once
    NoRedraw quiet(lvM->hwnd);
    lvM->Move(mx + S(8), h.listY, mw - S(16), listH);
  } else {
    lvL->Move(mx + S(8), h.listY, mw - S(16), listH);
  }
}

void LoadPage::applyVis() {
  const bool on = shown() && mode == loadModeClasses;
  for (HWND h : form.Ctrls()) ShowWin(h, on);
  lvC->Show(on);
  lvL->Show(on);
  cCopy->Show(on);
  bMain->Show(on);
  bNew->Show(on);
  bCopy->Show(on);
  // The delete button needs a selected line as well.
  bDel->Show(on && selID != 0);
  lvM->Show(shown() && mode != loadModeClasses);
  formScroll.Show(on);
}

void LoadPage::Show(bool show) {
  // Showing the page first shows all its windows, then applyVis hides those that do not belong to
  // the current mode.
  for (HWND c : ctrls) ShowWin(c, show && (c != bDel->hwnd || selID != 0));
  if (show) {
    applyVis();
  } else {
    tips.clear();
    formScroll.Show(false);
  }
}

// The order matters. reloadClasses may move classID to the first class, so the copy list and the
// lines are read after it. setSel comes after reloadLoads, which clears a selID that is gone.
void LoadPage::Refresh() {
  fSubj->Combo->SetItems(subjectItems(proj()));
  fRoom->Combo->SetItems(loadRoomItems(proj()));
  reloadClasses();
  reloadCopy();
  reloadLoads();
  setSel(selID);
  if (mode == loadModePlan) fillPlan();
  if (mode == loadModeTariff) fillTariff();
}

void LoadPage::reloadClasses() {
  // While loading is set, Notify ignores the selection events that Fill and SelectID raise.
  loading = true;
  std::vector<int> ids;
  std::vector<std::vector<std::string>> rows;
  for (const ClassP& c : proj().Classes) {
    ids.push_back(c->ID);
    rows.push_back(loadClassRow(proj(), *c));
  }
  NoRedraw quiet(lvC->hwnd);
  lvC->Fill(ids, rows);
  // When the chosen class is gone, the first class is chosen instead, or 0 when there are no
  // classes.
  if (!proj().Class(classID)) classID = proj().Classes.empty() ? 0 : proj().Classes.front()->ID;
  if (classID != 0) lvC->SelectID(classID);
  loading = false;
}

void LoadPage::reloadLoads() {
  loading = true;
  std::vector<int> ids;
  std::vector<std::vector<std::string>> rows;
  for (const LoadP& l : proj().Loads)
    if (l->Class == classID) {
      ids.push_back(l->ID);
      rows.push_back(loadLineRow(proj(), *l));
    }
  NoRedraw quiet(lvL->hwnd);
  lvL->Fill(ids, rows);
  // A selected line that is not among this class's lines is dropped.
  if (selID != 0 && !lvL->SelectID(selID)) selID = 0;
  loading = false;
}

void LoadPage::reloadCopy() {
  cCopy->SetItems(copyItems(proj(), classID));
  // The combo is reset to its placeholder, so each copy needs a fresh choice.
  cCopy->SetSel(0);
}

void LoadPage::fillTeachers() { fTeach->Combo->SetItems(teacherItems(proj(), fSubj->Combo->SelID())); }

void LoadPage::suggestTeacher() { fTeach->Combo->SetSel(suggestedTeacher(proj(), fSubj->Combo->SelID())); }

// Fills the form from line id, or clears it for a new line when id is 0 or no such line exists.
void LoadPage::setSel(int id) {
  selID = id;
  LoadP l = id != 0 ? proj().Load(id) : nullptr;
  if (l) {
    // a record that is gone shows as no choice, never as the previous line's
    if (!fSubj->Combo->SetSelID(l->Subject)) fSubj->Combo->SetSel(-1);
    // The teacher items are built for the subject just set, so a subject's own teachers come
    // first, as in fillTeachers.
    fTeach->Combo->SetPick(
        pickValue(teacherItems(proj(), fSubj->Combo->SelID()), l->Teacher, ValueRule::orElse(0)));
    fHours->SetText(itoa(l->Hours));
    fDbl->SetText(itoa(l->Doubles));
    // groupPick adds an imported division when groupItems lacks it. For example, group 1 of 5
    // gives the code 5 × 10 + 1 = 51.
    fGroup->Combo->SetPick(groupPick(groupCode(*l)));
    fRoom->Combo->SetPick(pickValue(loadRoomItems(proj()), l->Room, ValueRule::orElse(0)));
    bMain->Text = "Сохранить";
    bMain->Icon = iconCheck;
  } else {
    // For a new line, the teacher list is refilled and the suggested teacher picked; hours and
    // doubles are empty, the line is for the whole class, and room item 0 is chosen.
    fillTeachers();
    suggestTeacher();
    fHours->SetText("");
    fDbl->SetText("");
    fGroup->Combo->SetPick(groupPick(0));
    fRoom->Combo->SetSel(0);
    bMain->Text = "Добавить";
    bMain->Icon = iconPlus;
    lvL->Unselect();
  }
  bDel->Show(id != 0 && shown() && mode == loadModeClasses);
  // The layout is redone only once the page has a size, because the main button's new text changes
  // its width.
  if (w > 0) Layout(x, y, w, h);
  Invalidate(bMain->hwnd);
  app.sysInvalidate();
}

void LoadPage::save() {
  LoadForm f;
  f.classID = classID;
  f.selID = selID;
  f.subject = fSubj->Combo->SelID();
  f.teacher = fTeach->Combo->SelID();
  f.hours = fHours->Text();
  f.doubles = fDbl->Text();
  f.group = fGroup->Combo->SelID();
  f.room = fRoom->Combo->SelID();
  LoadSave r = saveLoad(proj(), f);
  // After a refusal nothing was written; the field the refusal names gets the focus.
  if (!r.refusal.empty()) {
    app.sysMsgBox(r.refusal, BoxStyle::Info);
    if (r.focusHours) ::SetFocus(fHours->Edit);
    if (r.focusDoubles) ::SetFocus(fDbl->Edit);
    if (r.focusSubject) ::SetFocus(fSubj->Hwnd());
    return;
  }
  // The class list is reloaded too, because the hours shown against each class's cap have changed.
  app.changed();
  reloadClasses();
  // After an add, the form is cleared for the next line and the focus goes back to the subject.
  // After an edit, the edited line stays selected.
  if (r.added) {
    selID = 0;
    reloadLoads();
    setSel(0);
    ::SetFocus(fSubj->Hwnd());
  } else {
    reloadLoads();
    setSel(r.id);
  }
  app.setStatus(r.status);
}

void LoadPage::deleteLine() {
  std::string q = deleteQuestion(proj(), selID);
  // An empty question means the line is gone, so nothing is asked.
  if (q.empty() || !app.sysMsgBox(q, BoxStyle::Question)) return;
  proj().DeleteLoad(selID);
  app.changed();
  // selID is cleared before the reload, so the deleted id is not looked for in the list.
  selID = 0;
  reloadClasses();
  reloadLoads();
  setSel(0);
}

void LoadPage::copyFrom(int source) {
  // A source of 0 or below means the placeholder or no choice; the status is shown with the error
  // flag. The target is always the current class, whose lines are all replaced.
  if (source <= 0 || classID == 0) {
    app.setStatus(kCopyNoSource, true);
    return;
  }
  if (!app.sysMsgBox(copyQuestion(proj(), source, classID), BoxStyle::Question)) return;
  int n = copyLoads(proj(), source, classID);
  app.changed();
  selID = 0;
  reloadClasses();
  reloadLoads();
  setSel(0);
  app.setStatus(copyStatus(n));
}

bool LoadPage::isField(HWND h) const {
  for (HWND f : form.Ctrls())
    if (f == h) return true;
  return false;
}

bool LoadPage::Command(int id, int code, HWND ctl) {
  // Id 1 is the default command that Enter sends. It saves only when ctl is one of the form's
  // fields in the per-class mode, yet it returns true either way.
  if (id == 1) {
    if (isField(ctl) && mode == loadModeClasses) save();
    return true;
  }
  if (id == fSubj->Combo->ID) {
    // Other notifications from the subject combo stay unhandled.
    if (code != CBN_SELCHANGE) return false;
    fillTeachers();
    // A teacher is suggested only for a new line; an edited line keeps the teacher the user sees.
    if (selID == 0) suggestTeacher();
    return true;
  }
  if (id == bMain->ID) {
    save();
  } else if (id == bNew->ID) {
    setSel(0);
    ::SetFocus(fSubj->Hwnd());
  } else if (id == bDel->ID) {
    deleteLine();
  } else if (id == bCopy->ID) {
    copyFrom(cCopy->SelID());
  } else if (id == bXls->ID) {
    tableMenu();
  } else {
    return false;
  }
  return true;
}

NotifyResult LoadPage::Notify(NMHDR* hdr, LPARAM) {
  if (!hdr) return {};
  if (hdr->hwndFrom == lvM->hwnd) {
    // In the plan, a row's id is a class, so a double click opens that class in the per-class
    // mode; in the tariff, it is a teacher, whose record is opened.
    if (hdr->code == UINT(NM_DBLCLK)) {
      int id = lvM->SelID();
      if (id != 0 && mode == loadModePlan) {
        classID = id;
        selID = 0;
        setMode(loadModeClasses);
        reloadClasses();
        reloadLoads();
        reloadCopy();
        setSel(0);
      } else if (id != 0 && mode == loadModeTariff) {
        openSchoolRecord(pageTeachers, id);
      }
    }
    return {0, true};
  }
  // Only selection changes are handled, and none while a refill is in progress.
  if (hdr->code != UINT(LVN_ITEMCHANGED) || loading) return {};
  auto* nm = reinterpret_cast<NMLISTVIEW*>(hdr);
  // Only a change into the selected state counts; deselection and a repeated selected state are
  // ignored.
  if (!(nm->uNewState & LVIS_SELECTED) || (nm->uOldState & LVIS_SELECTED)) return {};
  if (hdr->hwndFrom == lvC->hwnd) {
    int id = idAt(lvC->ids, nm->iItem, 0);
    // Clicking the current class again does nothing, so the line being edited stays in the form.
    if (id != 0 && id != classID) {
      classID = id;
      selID = 0;
      reloadLoads();
      reloadCopy();
      setSel(0);
    }
    return {0, true};
  }
  if (hdr->hwndFrom == lvL->hwnd) {
    int id = idAt(lvL->ids, nm->iItem, 0);
    if (id != selID) setSel(id);
    return {0, true};
  }
  return {};
}

bool LoadPage::Click(int px, int py) {
  int i = modeHit(modeR, px, py);
  if (i < 0) return false;
  setMode(i);
  return true;
}

bool LoadPage::Hand(int px, int py) { return modeHit(modeR, px, py) != -1; }

void LoadPage::setMode(int m) {
  // Choosing the current mode again neither refills nor relays the page.
  if (m == mode) return;
  mode = m;
  // each fill lays the page out itself
  if (mode == loadModePlan)
    fillPlan();
  else if (mode == loadModeTariff)
    fillTariff();
  else
    Layout(x, y, w, h);
  app.sysInvalidate();
}

// The Overview is taken by value, so its color function can be moved into mCol.
void LoadPage::fillOverview(Overview o) {
  {
    // the columns are made again only when they differ; the rows are rewritten in place
    NoRedraw quiet(lvM->hwnd);
    lvM->SetCols(o.cols);
    lvM->Fill(o.ids, o.rows);
  }
  mCol = std::move(o.color);
  Layout(x, y, w, h);
}

void LoadPage::fillPlan() {
  footer = "Выгрузка этой таблицы — кнопка «Excel» справа вверху.";
  fillOverview(planTable(proj()));
}

void LoadPage::fillTariff() {
  footer = tariffFooter(proj());
  fillOverview(tariffTable(proj()));
}

// ---- painting ----

void LoadPage::Paint(HDC hdc) {
  // drawn and tips are rebuilt on each paint; tips.end is reached on both return paths.
  drawn.clear();
  tips.begin();
  std::vector<int> icons(loadModeIcons.begin(), loadModeIcons.end());
  paintSegs(hdc, modeR, modeLabels(), {}, icons, mode, -1);
  if (!modeR.empty()) {
    const Area& last = modeR.back();
    // The hint starts S(22) right of the last segment and ends S(16) before the page's right edge.
    int hx = last.x + last.w + S(22);
    tipLine(tips, app.hwnd, hdc, loadModeHints.at(size_t(mode)), {hx, y, x + w - S(16) - hx, loadBarH()}, fontSmall,
            colMuted);
  }
  // Placed again here because the title or the pill text may have changed since the last layout.
  placeHead();
  const std::string title = headTitle();
  const Area mid{mx, cy, mw, ch};
  auto paintTitle = [&](int icon) {
    drawIcon(hdc, icon, mx + S(14), cy + S(16), S(16), colAccent);
    // When textL returns true, a tip with the full title is added over its box.
    if (textL(hdc, title, head.title.x, head.title.y, head.title.w, head.title.h, fontBold, colInk))
      tips.put(app.hwnd, head.title, title);
    const int titleW = textWidth(hdc, fontBold, title);
    // Only the drawn part of the title is recorded, up to the width of its box.
    drew("title", {head.title.x, head.title.y, std::min(titleW, head.title.w), head.title.h}, mid);
  };
  if (mode != loadModeClasses) {
    card(hdc, mx, cy, mw, ch);
    paintTitle(mode == loadModePlan ? iconSheet : iconPerson);
    const Area fb{mx + S(14), cy + ch - S(30), mw - S(28), S(24)};
    if (textL(hdc, footer, fb.x, fb.y, fb.w, fb.h, fontSmall, colMuted)) tips.put(app.hwnd, fb, footer);
    tips.end();
    return;
  }
  ClassP c = proj().Class(classID);
  card(hdc, cx, cy, cw, ch);
  cardTitle(hdc, cx, cy + S(4), cw, iconPeople, "Классы");
  card(hdc, mx, cy, mw, ch);
  paintTitle(iconList);
  // The hours pill and the note about groups appear only when a class is chosen.
  if (c) {
    ClassPill pl = classPill(proj(), *c);
    const int pw = pill(hdc, head.pillX, cy + S(14), pl.text, pl.danger ? colDangerBg : colAccentSoft,
                        pl.danger ? colDanger : colAccentDark);
    drew("hours pill", {head.pillX, cy + S(14), pw, S(20)}, mid);
    const char* note = "Группы одного деления (например, английский гр. 1 и гр. 2) идут одновременно и считаются один раз.";
    const Area nb{mx + S(14), cy + ch - S(30), mw - S(28), S(24)};
    if (textL(hdc, note, nb.x, nb.y, nb.w, nb.h, fontSmall, colMuted)) tips.put(app.hwnd, nb, note);
  }
  formScroll.Paint(hdc);
  tips.end();
}

void LoadPage::paintForm(HDC hdc) {
  forget({rx, cy, rw, ch});
  ClassP c = proj().Class(classID);
  card(hdc, rx, cy, rw, ch);
  // Drawing is clipped to the card and shifted by the scroll offset; RestoreDC at the end undoes
  // the clip.
  const int saved = formScroll.ClipPaint(hdc);
  const int top = cy - formScroll.offset();
  if (selID != 0)
    cardTitle(hdc, rx, top + S(4), rw, iconPencil, "Изменить строку");
  else
    cardTitle(hdc, rx, top + S(4), rw, iconPlus, "Новый предмет в классе");
  form.Paint(hdc, &formScroll.tips);
  // The summary is drawn only in a gap of at least S(120). When copyY is pinned below the buttons,
  // the gap is B + btnH + S(24) minus formEnd, which is B + btnH + S(18), so it is only S(6) and
  // the summary is skipped.
  if (c && copyY - formEnd >= S(120)) paintSummary(hdc, *c, rx + S(14), formEnd, rw - S(28));
  const int fx = rx + S(14), fw = rw - S(28);
  // The copy section is a line at copyY, its title at +S(10), the combo at +S(44) and the example
  // at +S(76).
  fillRect(hdc, fx, copyY, fw, 1, colLine);
  tipLine(formScroll.tips, app.hwnd, hdc, "Скопировать всю нагрузку из другого класса", {fx, copyY + S(10), fw, S(20)}, fontBold,
          colInk);
  tipLine(formScroll.tips, app.hwnd, hdc, "Например, 5Б как у 5А — потом поменяйте учителей.", {fx, copyY + S(76), fw, S(20)},
          fontSmall, colMuted);
  ::RestoreDC(hdc, saved);
}

void LoadPage::paintSummary(HDC hdc, const Class& c, int px, int py, int pw) {
  ClassSummary s = classSummary(proj(), c);
  fillRect(hdc, px, py - S(10), pw, 1, colLine);
  drawIcon(hdc, iconInfo, px, py + S(2), S(16), colAccent);
  tipLine(formScroll.tips, app.hwnd, hdc, s.title, {px + S(24), py, pw - S(24), S(20)}, fontBold, colInk);
  uint32_t col = s.danger ? colDanger : colSuccess;
  // The rows are laid out as the status line at py + S(28), the bar S(22) below it, and the counts
  // S(12) below the bar. A caption pushes the counts down by S(20).
  int y1 = py + S(28), y2 = y1 + S(22), y3 = y2 + S(12);
  tipLine(formScroll.tips, app.hwnd, hdc, s.line, {px, y1, pw, S(20)}, fontUI, col);
  bar(hdc, px, y2, pw, S(6), s.fraction, col);
  if (!s.caption.empty()) {
    tipLine(formScroll.tips, app.hwnd, hdc, s.caption, {px, y3, pw, S(18)}, fontSmall, colMuted);
    y3 += S(20);
  }
  tipLine(formScroll.tips, app.hwnd, hdc, s.counts, {px, y3, pw, S(20)}, fontUI, colInk);
  if (!s.groups.empty()) {
    int gy = y3 + S(22);
    // The group text gets a S(36) box only when that box ends more than S(10) above the copy
    // separator; a cut text gets a tip.
    if (gy + S(36) < copyY - S(10)) {
      bool cut = false;
      textWrapFit(hdc, s.groups, px, gy, pw, S(36), fontSmall, colMuted, &cut);
      if (cut) formScroll.tips.put(app.hwnd, {px, gy, pw, S(36)}, s.groups);
    }
  }
}

// ---- the spreadsheet menu ----

void LoadPage::tableMenu() {
  RECT r{};
  ::GetWindowRect(bXls->hwnd, &r);
  // The menu opens below the Excel button's left edge, in screen coordinates.
  int cmd = popupMenu(app.hwnd, kel::tableMenu(), POINT{r.left, r.bottom});
  settleHover(bXls->hwnd);
  if (cmd == cmdImportTable)
    importTable();
  else if (cmd == cmdSaveTemplate || cmd == cmdTariffBook || cmd == cmdPlanBook)
    writeBook(cmd);
}

// Any command other than the template or the tariff writes the plan book. Only the template has a
// message on success.
void LoadPage::writeBook(int command) {
  FileDialogSpec d;
  d.save = true;
  d.title = command == cmdSaveTemplate ? "Сохранить шаблон" : "Сохранить в Excel";
  d.filter = kBookFilter;
  d.defExt = "xlsx";
  d.initName = command == cmdSaveTemplate ? kTemplateName
               : command == cmdTariffBook ? "Тарификация.xlsx"
                                          : "Сводная нагрузка.xlsx";
  d.initDir = app.workDir();
  const ExportColors colors{colAccent, colAccent2};
  saveAndOpen(d, command == cmdSaveTemplate ? "Не удалось сохранить шаблон:\n" : "Не удалось сохранить:\n",
              [&](const std::string& path) {
                return command == cmdSaveTemplate ? WriteImportTemplate(path, colors)
                       : command == cmdTariffBook ? ExportTariffXLSX(proj(), path, colors)
                                                  : ExportPlanXLSX(proj(), path, colors);
              },
              command == cmdSaveTemplate ? kTemplateSaved : "");
}

void LoadPage::importTable() {
  FileDialogSpec d;
  d.title = "Загрузить из Excel";
  d.filter = kTableFilter;
  d.defExt = "xlsx";
  d.initDir = app.workDir();
  std::string path = app.sysFileDialog(d);
  if (path.empty()) return;
  TableRead t = ReadTable(path);
  if (!t.err.empty()) {
    app.sysMsgBox("Не удалось прочитать файл:\n" + t.err, BoxStyle::Warning);
    return;
  }
  // The dry run works on the current project and changes nothing; its result feeds the preview
  // question.
  ImportOutcome dry = PreviewImport(proj(), t.table);
  if (!dry.err.empty()) {
    app.sysMsgBox(dry.err + kTemplateHint, BoxStyle::Warning);
    return;
  }
  if (!app.sysMsgBox(previewText(fileName(path), dry.result), BoxStyle::Question)) return;
  // the import goes into a copy that takes the project's place only when it succeeded
  ProjectP copy = cloneProject(proj());
  ImportOutcome real = ImportTable(*copy, t.table);
  if (!real.err.empty()) {
    app.sysMsgBox(real.err, BoxStyle::Warning);
    return;
  }
  // The clone's contents are moved into the app's own project object, so the page and the app keep
  // the same object.
  proj() = std::move(*copy);
  app.changed();
  // Refresh rereads everything, including an overview that is on screen.
  Refresh();
  app.setStatus(importStatus(real.result));
}

}  // namespace kel
