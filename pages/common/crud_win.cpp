/*
 * Runs a list-and-form page on Win32. On the left are a list view with a search edit, on the right
 * a form card that scrolls through formScroll, optionally with a weekly availability grid. The
 * page's data comes only through callbacks (ids, row, fill, save, del, applyBusy and others).
 * Refresh leads to reload, which filters and fills the list, and then to setSel, which fills the
 * form, sets the main button's caption and lays the page out again. Command routes Enter in the
 * form, search edits, the three buttons and grid changes. The loading flag makes Notify ignore
 * selection changes made by the code itself.
 */
#include "pages/common/crud_win.h"

#include <algorithm>

#include "kit/gfx_win.h"
#include "kit/icons_win.h"
#include "model/text.h"
#include "shell/app_win.h"

namespace kel {

void CrudPage::Create(HWND parent) {
  lv = NewListView(parent, cols, false);
  // Maps the row index to the record id so that the colour callback works on ids; 0 when there is
  // no callback or the row is out of range.
  lv->Color = [this](int r, int c) -> uint32_t {
    if (!color || r < 0 || size_t(r) >= lv->ids.size()) return 0;
    return color(lv->ids[size_t(r)], c);
  };
  keep(lv->hwnd);
  form.parent = parent;
  // setup must create the form's items before keepAll collects their controls.
  if (setup) setup();
  keepAll(form.Ctrls());
  // The grid exists only for pages that give it a caption.
  if (!availLabel.empty()) {
    avail = NewAvail(parent);
    avail->Tri = availTri;
    keep(avail->hwnd);
  }
  search = NewEdit(parent, "Поиск", 0);
  keep(search);
  bNew = NewButton(parent, newRecordCaption(noun), iconPlus, kindSecondary);
  bMain = NewButton(parent, "Добавить", iconPlus, kindPrimary);
  bDel = NewButton(parent, "Удалить", iconTrash, kindDanger);
  keep(bNew->hwnd);
  keep(bMain->hwnd);
  keep(bDel->hwnd);
  formScroll.Create(parent);
  // Scrolling moves controls, so the whole page is laid out again.
  formScroll.relayout = [this] { Layout(x, y, w, h); };
  formScroll.paint = [this](HDC dc) { paintForm(dc); };
  formScroll.forms = {&form};
  scrolls.push_back(&formScroll);
}

// The grid's days, periods and lessons a day from the project; true when they changed.
static bool gridFromProject(Avail& a) {
  const Project& p = *app.proj;
  const int wasD = a.D, wasP = a.P;
  const std::vector<int> wasDayP = a.DayP;
  a.D = p.Days;
  a.P = p.Periods;
  // D and P are taken from the project and then replaced by a.days() and a.periods(); those final
  // values are what the change test compares.
  a.D = a.days();
  a.P = a.periods();
  a.DayP = p.DayPer.vec();
  return a.D != wasD || a.P != wasP || a.DayP != wasDayP;
}

void CrudPage::Layout(int px, int py, int pw, int ph) {
  setRect(px, py, pw, ph);
  // The grid is repainted only when its shape changed.
  if (avail && gridFromProject(*avail)) Invalidate(avail->hwnd);
  CrudShape s;
  s.newW = bNew->Width();
  s.mainW = bMain->Width();
  s.delW = bDel->Width();
  s.fontH = fontHeight(fontUI);
  s.summary = bool(summary);
  s.hint = !hint.empty();
  s.grid = bool(avail);
  s.days = avail ? avail->days() : 0;
  // extraNeed is asked at the form column's width (card S(370) less S(14) each side); the larger
  // of it and extraH is used.
  s.extraH = extraNeed ? std::max(extraH, extraNeed(S(370) - S(28))) : extraH;
  // the geometry may try several tops; the fields move once, to the last
  Area at;
  // at keeps the arguments of the last call, which when scrolling is the shifted one.
  s.form = [this, &at](int fx, int fy, int fw) {
    at = {fx, fy, fw, 0};
    std::vector<FItemGeom*> geo;
    for (const FItemP& it : form.Items) geo.push_back(it.get());
    return layoutForm(geo, fx, fy, fw);
  };
  s.scroll = true;
  // The current scroll position; layout clamps it to the content.
  s.offset = formScroll.offset();
  if (avail) s.captionH = wrapHeight(fontSmall, availLabel, S(370) - S(28));
  s.hintH = wrapHeight(fontSmall, hint, S(370) - S(28));
  g.layout(px, py, pw, ph, s);
  form.Layout(at.x, at.y, at.w);
  bNew->Move(g.newBtn.x, g.newBtn.y, g.newBtn.w, g.newBtn.h);
  moveControl(search, g.searchEdit.x, g.searchEdit.y, g.searchEdit.w, g.searchEdit.h);
  lv->Move(g.list.x, g.list.y, g.list.w, g.list.h);
  if (avail) moveControl(avail->hwnd, g.grid.x, g.grid.y, g.grid.w, g.grid.h);
  bMain->Move(g.mainBtn.x, g.mainBtn.y, g.mainBtn.w, g.mainBtn.h);
  bDel->Move(g.delBtn.x, g.delBtn.y, g.delBtn.w, g.delBtn.h);
  // The clamped offset goes back to the scroller so that both agree.
  formScroll.g.offset = g.offset;
  formScroll.Frame(g.body, g.content, g.fx + g.fw - S(11));
  formScroll.Hold(bodyCtrls());
}

// The controls that move with the scrolled body: the form's fields plus the grid.
std::vector<HWND> CrudPage::bodyCtrls() const {
  std::vector<HWND> out = form.Ctrls();
  if (avail) out.push_back(avail->hwnd);
  return out;
}

void CrudPage::Paint(HDC hdc) {
  drawn.clear();
  tips.begin();
  const Area list{g.lx, g.ly, g.lw, g.lh};
  card(hdc, g.lx, g.ly, g.lw, g.lh);
  cardTitle(hdc, g.lx, g.ly + S(4), g.lw, icon, listTitle);
  // The count pill sits S(46) right of the title text.
  const int px = g.lx + textWidth(hdc, fontBold, listTitle) + S(46), py = g.ly + S(14);
  drew("count pill", {px, py, pill(hdc, px, py, itoa(lv->Count()), colAccentSoft, colAccentDark), S(20)}, list);
  box(hdc, g.sx, g.sy, g.sw, S(30), S(15), colFieldBorder, colFieldBg);
  drawIcon(hdc, iconSearch, g.sx + S(9), g.sy + (S(30) - S(14)) / 2, S(14), colMuted);
  if (summary) {
    const Area sb{g.lx + S(14), g.ly + g.lh - S(30), g.lw - S(28), S(24)};
    tipLine(tips, app.hwnd, hdc, summary(), sb, fontUI, colMuted);
    drew("summary line", sb, list);
  }

  // The form card is drawn by formScroll, which calls paintForm through the callback set in
  // Create.
  formScroll.Paint(hdc);
  tips.end();
}

void CrudPage::paintForm(HDC hdc) {
  const Area formCard{g.fx, g.fy, g.fw, g.fh};
  forget(formCard);
  card(hdc, g.fx, g.fy, g.fw, g.fh);
  std::string title = nounNew;
  // An existing record shows its own title when titleOf is given; otherwise the new-record noun.
  if (selID != 0 && titleOf) title = titleOf(selID);
  cardTitle(hdc, g.fx, g.fy + S(4), g.fw, selID != 0 ? iconPencil : iconPlus, title);
  // ClipPaint returns the saved DC state, which the RestoreDC at the end must undo.
  int saved = formScroll.ClipPaint(hdc);
  const Area& view = formScroll.view();
  form.Paint(hdc, &formScroll.tips);
  if (!hint.empty()) {
    const Area hb{g.fx + S(14), g.hintY, g.fw - S(28), g.hintH};
    tipWrap(formScroll.tips, app.hwnd, hdc, hint, hb, fontSmall, colMuted);
    drew("hint", hb, formCard, &view);
  }
  if (avail) {
    const Area cb{g.fx + S(14), g.availY, g.fw - S(28), g.availH};
    tipWrap(formScroll.tips, app.hwnd, hdc, availLabel, cb, fontSmall, colMuted);
    drew("grid caption", cb, formCard, &view);
  }
  // Drawn only when layout found room for the panel.
  if (extraPaint && g.extraOK) {
    const Area eb{g.fx + S(14), g.extraY, g.fw - S(28), g.extraBot - g.extraY};
    extraPaint(hdc, eb.x, eb.y, eb.w, eb.h);
    drew("summary panel", eb, formCard, &view);
  }
  RestoreDC(hdc, saved);
}

void CrudPage::Refresh() {
  // The choice lists are refreshed before reload so that rows and form use current values.
  if (combos) combos();
  if (avail) {
    gridFromProject(*avail);
    Invalidate(avail->hwnd);
  }
  reload();
  setSel(selID);
}

void CrudPage::Show(bool show) {
  base::Show(show);
  if (!show) tips.clear();
  // A new record has nothing to delete.
  if (show && selID == 0) bDel->Show(false);
}

void CrudPage::reload() {
  // Fill and SelectID fire item-changed notifications; this flag keeps Notify from treating them
  // as user selections.
  loading = true;
  std::string key = searchKey(GetText(search));
  std::vector<int> shown;
  std::vector<std::vector<std::string>> rows;
  if (prepare) prepare();
  if (ids)
    for (int id : ids()) {
      std::vector<std::string> texts = row(id);
      if (!rowMatches(texts, key)) continue;
      shown.push_back(id);
      rows.push_back(std::move(texts));
    }
  bool kept = true;
  {
    // one repaint for the whole list, not one per row (seconds on a large school under Wine)
    NoRedraw quiet(lv->hwnd);
    lv->Fill(shown, rows);
    if (selID == 0)
      lv->Unselect();
    else
      kept = lv->SelectID(selID);
  }
  // The selected record was filtered out or no longer exists, so the form falls back to a new
  // record.
  if (!kept) setSel(0);
  loading = false;
}

void CrudPage::setSel(int id) {
  // Re-selecting the same record (as after saving it) keeps the form's scroll position.
  const bool other = id == 0 || id != selID;
  selID = id;
  if (fill) fill(id);
  if (id != 0) {
    bMain->Text = "Сохранить";
    bMain->Icon = iconCheck;
  } else {
    bMain->Text = "Добавить";
    bMain->Icon = iconPlus;
    bool was = loading;
    loading = true;
    lv->Unselect();
    loading = was;
  }
  // Shown only for an existing record, and only while this page is the current one.
  bDel->Show(id != 0 && pageIndex() == app.cur);
  // the main button's width follows its caption; a new record, or another one, shows the form
  // from its top, with its own panel's height
  if (w > 0) {
    if (other) formScroll.g.scrollTo(0);
    Layout(x, y, w, h);
  }
  Invalidate(bMain->hwnd);
  app.sysInvalidate();
}

int CrudPage::pageIndex() const {
  for (int i = 0; i < kPageCount; i++)
    if (app.pages[size_t(i)].get() == this) return i;
  return -1;
}

void CrudPage::focusFirst() {
  if (!form.Items.empty())
    if (HWND h = form.Items.front()->Hwnd()) SetFocus(h);
}

void CrudPage::onSave() {
  if (!save) return;
  SaveResult r = save(selID);
  if (!r.err.empty()) {
    app.setStatus(r.err, true);
    MsgBox(r.err, mbWarning);
    focusFirst();  // every refusal is of the name, the form's first field
    return;
  }
  app.changed();
  if (selID != 0) {
    // The saved id replaces selID before reload, so the list reselects the record even if save
    // gave it a new id.
    selID = r.id;
    reload();
    setSel(r.id);
  } else {
    // After adding, the form is cleared for the next entry and the list scrolls to show the new
    // row.
    reload();
    setSel(0);
    focusFirst();
    int i = indexOfID(lv->ids, r.id);
    if (i >= 0) SendMessage(lv->hwnd, LVM_ENSUREVISIBLE, WPARAM(i), FALSE);
  }
  app.setStatus(r.ok);
}

bool CrudPage::Command(int id, int code, HWND ctl) {
  if (id == IDOK) {
    std::vector<HWND> fields = form.Ctrls();
    // Enter counts only when it comes from one of the form's own controls.
    if (std::find(fields.begin(), fields.end(), ctl) == fields.end()) return false;
    onSave();
    return true;
  }
  if (ctl && ctl == search) {
    // Only text changes refilter; other edit notifications go back unhandled.
    if (code != EN_CHANGE) return false;
    reload();
    app.sysInvalidate();
    return true;
  }
  if (id == bMain->ID) {
    onSave();
    return true;
  }
  if (id == bNew->ID) {
    setSel(0);
    focusFirst();
    return true;
  }
  if (id == bDel->ID) {
    // When del refuses or there is no callback, nothing changes.
    if (selID != 0 && del && del(selID)) {
      app.changed();
      selID = 0;
      reload();
      setSel(0);
      app.setStatus("Удалено");
    }
    return true;
  }
  if (avail && id == avail->ID) {
    // Grid edits apply only to an existing record; soft marks only when applySoft is given.
    if (selID != 0 && applyBusy) {
      applyBusy(selID, avail->Busy);
      if (applySoft) applySoft(selID, avail->Soft);
      app.changed();
      reload();
      app.setStatus("Сохранено");
    }
    return true;
  }
  return false;
}

NotifyResult CrudPage::Notify(NMHDR* hdr, LPARAM lp) {
  if (!hdr || !lv || hdr->hwndFrom != lv->hwnd) return {};
  // Only this page's list view, and never while the code itself is filling or selecting it.
  if (hdr->code != UINT(LVN_ITEMCHANGED) || loading) return {};
  auto* nm = reinterpret_cast<NMLISTVIEW*>(lp);
  // Only a row becoming selected counts; deselections are ignored.
  if ((nm->uNewState & LVIS_SELECTED) && !(nm->uOldState & LVIS_SELECTED)) {
    int id = lv->SelID();
    if (id != selID) setSel(id);
  }
  return {0, true};
}

// selID is set before the refresh so reload selects the record, and the search is cleared so the
// filter cannot hide it. If the page switch does not happen, selID is restored and false is
// returned.
bool openSchoolRecord(int page, int id) {
  if (!isSchool(page)) return false;
  auto* p = dynamic_cast<CrudPage*>(app.page(page));
  if (!p) return false;
  int was = p->selID;
  p->selID = id;
  if (!GetText(p->search).empty()) SetText(p->search, "");
  if (app.cur == page) {
    p->Refresh();
    return true;
  }
  app.switchPage(page);  // refused while a solve runs
  if (app.cur == page) return true;
  p->selID = was;
  return false;
}

}  // namespace kel
