/*
 * Builds the four list-and-form pages (classes, teachers, subjects, rooms) by filling a CrudPage
 * with labels and lambdas, and plays summary-panel steps onto a device context. Each page keeps
 * its controls in a Fields struct shared by the lambdas: setup creates the controls, and combos,
 * fill and save use them afterwards. fill moves a record from the school.h functions into the
 * controls. save reads the controls back into a form record, with kNoItem for an empty list, and
 * passes it to the matching school.h save. Lists that depend on the project are reloaded in
 * combos; fixed lists are set once in setup.
 */
#include "pages/school/school_win.h"

#include "kit/gfx_win.h"
#include "kit/icons_win.h"
#include "shell/app_win.h"

namespace kel {

namespace {

// Dereferences app.proj on every call, so each lambda sees the project current at the moment it
// runs, not the one present when the page was built; app.proj must be non-null then.
Project& proj() { return *app.proj; }

// The selected id of a drop-down field, kNoItem when nothing is selected.
int selOf(const FItemP& f) { return f->Combo->Sel() < 0 ? kNoItem : f->Combo->SelID(); }

// Sets the Half flag and returns the same field, so it can wrap a form.Combo or form.Edit call
// inline.
FItemP half(FItemP f) {
  f->Half = true;
  return f;
}

// Collects the ID of each record in list order; works for any container whose elements are
// pointers with an ID member.
std::vector<int> idsOf(const auto& list) {
  std::vector<int> out;
  out.reserve(list.size());
  for (auto& r : list) out.push_back(r->ID);
  return out;
}

// UI and any other value not listed fall through to fontUI.
HFONT fontOf(PanelFont f) {
  switch (f) {
    case PanelFont::Bold: return fontBold;
    case PanelFont::Small: return fontSmall;
    default: return fontUI;
  }
}

// The delete of a page: the question, then the cascade.
template <class Question, class Delete>
std::function<bool(int)> asker(Question q, Delete d) {
  // The question is built from the project when the delete is requested; declining returns false
  // and deletes nothing, confirming runs the cascade and returns true.
  return [q, d](int id) {
    if (!confirm(q(proj(), id))) return false;
    d(proj(), id);
    return true;
  };
}

}  // namespace

// Steps are drawn in list order, so a later step paints over an earlier one in the same area; the
// text kinds also pass the page's tips and the main window along with the text.
void paintPanel(HDC hdc, const Panel& panel, TextTips& tips) {
  for (const PanelOp& o : panel) {
    const Area& b = o.box;
    switch (o.kind) {
      case PanelOp::Fill: fillRect(hdc, b.x, b.y, b.w, b.h, o.color); break;
      case PanelOp::Icon: drawIcon(hdc, o.icon, b.x, b.y, b.w, o.color); break;
      case PanelOp::Line: tipLine(tips, app.hwnd, hdc, o.text, b, fontOf(o.font), o.color); break;
      case PanelOp::Centre: tipLine(tips, app.hwnd, hdc, o.text, b, fontOf(o.font), o.color, DT_CENTER); break;
      case PanelOp::Wrap: tipWrap(tips, app.hwnd, hdc, o.text, b, fontOf(o.font), o.color); break;
      case PanelOp::Bar: bar(hdc, b.x, b.y, b.w, b.h, o.fraction, o.color); break;
      case PanelOp::Round: fillRound(hdc, b.x, b.y, b.w, b.h, o.radius, o.color); break;
    }
  }
}

// ---- classes -----------------------------------------------------------------------------

std::unique_ptr<CrudPage> newClassesPage() {
  auto pg = std::make_unique<CrudPage>();
  CrudPage* c = pg.get();
  c->noun = "класс";
  c->nounNew = "Новый класс";
  c->listTitle = "Классы";
  c->icon = iconPeople;
  c->cols = columnHeads(classColumns());
  c->availLabel = "Когда у класса нет уроков (щёлкните по клетке, дню или номеру урока)";
  // The class grid has one kind of closed cell; compare the teacher page, which sets availTri.
  c->availTri = false;
  c->hint = "Можно добавить сразу несколько: «5А, 5Б, 6А»";
  c->extraH = S(70);
  struct Fields {
    FItemP name, perDay, start, room, head;
  };
  // setup assigns these fields, and combos, fill and save read them, so they all need setup to
  // have run first or they would use empty FItemPs.
  auto f = std::make_shared<Fields>();
  c->setup = [c, f] {
    f->name = c->form.Edit("Название", "например, 5А", 0);
    LimitEdit(f->name->Edit, kNameFieldChars);
    f->perDay = half(c->form.Combo("Уроков в день, не более"));
    f->start = half(c->form.Combo("Уроки начинаются"));
    f->room = half(c->form.Combo("Свой кабинет"));
    f->head = half(c->form.Combo("Классный руководитель"));
  };
  // Periods, rooms and teachers come from the project, so these lists are rebuilt here rather than
  // once in setup.
  c->combos = [f] {
    f->perDay->Combo->SetItems(perDayItems(proj()));
    f->start->Combo->SetItems(startItems(proj()));
    f->room->Combo->SetItems(roomItems(proj(), "— нет —"));
    f->head->Combo->SetItems(headItems(proj()));
  };
  c->ids = [] { return idsOf(proj().Classes); };
  c->titleOf = [](int id) { return classTitle(proj(), id); };
  c->row = [](int id) { return classRow(proj(), id); };
  c->color = [](int id, int col) { return classColor(proj(), id, col); };
  // Unlike the teacher and room pages, this draws even when selID is 0, and the class panel takes
  // no solver.
  c->extraPaint = [c](HDC hdc, int x, int y, int w, int h) {
    paintPanel(hdc, classPanel(proj(), c->selID, x, y, w, h), c->formScroll.tips);
  };
  // Reports the panel height for width w, measured with the small font through a null device
  // context.
  c->extraNeed = [c](int w) {
    return classPanelHeight(proj(), c->selID, w, fontHeight(fontSmall),
                            [](std::string_view s) { return textWidth(nullptr, fontSmall, s); });
  };
  c->fill = [c, f](int id) {
    ClassFill v = classFill(proj(), id);
    f->name->SetText(v.name);
    f->perDay->Combo->SetPick(v.maxPerDay);
    f->start->Combo->SetPick(v.start);
    f->room->Combo->SetPick(v.room);
    f->head->Combo->SetPick(v.head);
    // The grid is sized Days by Periods from the project, with the closed cells from the fill.
    c->avail->Set(v.busy, proj().Days, proj().Periods);
  };
  c->save = [c, f](int id) {
    // Positional initialisation in ClassForm's field order (name, maxPerDay, start, room, head,
    // busy), so reordering ClassForm's fields would silently mismatch these values.
    ClassForm v{f->name->Text(), selOf(f->perDay), selOf(f->start), selOf(f->room), selOf(f->head), c->avail->Busy};
    return saveClass(proj(), id, v);
  };
  // Writes the grid's flags straight onto the record without going through saveClass; an id with
  // no class is ignored.
  c->applyBusy = [](int id, const std::vector<bool>& flags) {
    if (ClassP cl = proj().Class(id)) cl->Busy.assign(flags);
  };
  c->del = asker(classDeleteQuestion, [](Project& p, int id) { p.DeleteClass(id); });
  return pg;
}

// ---- teachers ----------------------------------------------------------------------------

std::unique_ptr<CrudPage> newTeachersPage() {
  auto pg = std::make_unique<CrudPage>();
  CrudPage* c = pg.get();
  c->noun = "учитель";
  c->nounNew = "Новый учитель";
  c->listTitle = "Учителя";
  c->icon = iconPerson;
  c->cols = columnHeads(teacherColumns());
  c->availLabel =
      "Занятость по урокам. Щелчок по клетке: жёлтый — «лучше не ставить», ещё раз — красный «не может». "
      "Щелчок по дню или номеру — весь ряд.";
  // Cells cycle free, better-not (Soft, stored in Avoid) and cannot (Busy), per the label above.
  c->availTri = true;
  c->extraH = S(56);
  struct Fields {
    FItemP name, rate, perDay, room, first, method, windows;
  };
  auto f = std::make_shared<Fields>();
  c->setup = [c, f] {
    f->name = c->form.Edit("Фамилия Имя Отчество", "например, Иванов Иван Иванович", 0);
    LimitEdit(f->name->Edit, kNameFieldChars);
    f->rate = half(c->form.Combo("Ставка, часов в неделю"));
    f->perDay = half(c->form.Combo("Уроков в день, не более"));
    f->room = half(c->form.Combo("Свой кабинет"));
    f->first = half(c->form.Combo("Первые уроки"));
    f->method = half(c->form.Combo("Методический день"));
    f->windows = half(c->form.Combo("Окна в расписании"));
    // These three lists do not depend on the project, so they are filled once here and not in
    // combos.
    f->rate->Combo->SetItems(rateItems());
    f->first->Combo->SetItems(firstItems());
    f->windows->Combo->SetItems(windowItems());
  };
  c->combos = [f] {
    f->perDay->Combo->SetItems(perDayItems(proj()));
    f->room->Combo->SetItems(roomItems(proj(), "— нет —"));
    f->method->Combo->SetItems(methodDayItems(proj()));
  };
  c->ids = [] { return idsOf(proj().Teachers); };
  c->titleOf = [](int id) { return teacherTitle(proj(), id); };
  c->row = [](int id) { return teacherRow(proj(), id); };
  c->color = [](int id, int col) { return teacherColor(proj(), id, col); };
  c->summary = [] { return teacherSummary(proj()); };
  c->extraPaint = [c](HDC hdc, int x, int y, int w, int h) {
    // selID 0 draws nothing; the solver is fetched on each paint and may be null, in which case
    // the panel shows no placed lessons.
    if (c->selID == 0) return;
    SolverP sv = app.solver();
    paintPanel(hdc, teacherPanel(proj(), sv.get(), c->selID, x, y, w, h), c->formScroll.tips);
  };
  c->fill = [c, f](int id) {
    TeacherFill v = teacherFill(proj(), id);
    f->name->SetText(v.name);
    f->rate->Combo->SetPick(v.rate);
    f->perDay->Combo->SetPick(v.maxPerDay);
    f->room->Combo->SetPick(v.room);
    f->first->Combo->SetPick(v.noFirst);
    f->method->Combo->SetPick(v.methodDay);
    f->windows->Combo->SetPick(v.noGaps);
    c->avail->Set(v.busy, proj().Days, proj().Periods);
    c->avail->SetSoft(v.avoid);
  };
  c->save = [c, f](int id) {
    TeacherForm v;
    v.name = f->name->Text();
    v.rate = selOf(f->rate);
    v.maxPerDay = selOf(f->perDay);
    v.room = selOf(f->room);
    v.noFirst = selOf(f->first);
    v.methodDay = selOf(f->method);
    v.noGaps = selOf(f->windows);
    v.busy = c->avail->Busy;
    v.avoid = c->avail->Soft;
    return saveTeacher(proj(), id, v);
  };
  c->applyBusy = [](int id, const std::vector<bool>& flags) {
    if (TeacherP t = proj().Teacher(id)) t->Busy.assign(flags);
  };
  // Same as applyBusy, for the better-not cells kept in Avoid.
  c->applySoft = [](int id, const std::vector<bool>& flags) {
    if (TeacherP t = proj().Teacher(id)) t->Avoid.assign(flags);
  };
  c->del = asker(teacherDeleteQuestion, [](Project& p, int id) { p.DeleteTeacher(id); });
  return pg;
}

// ---- subjects ----------------------------------------------------------------------------

std::unique_ptr<CrudPage> newSubjectsPage() {
  auto pg = std::make_unique<CrudPage>();
  CrudPage* c = pg.get();
  c->noun = "предмет";
  c->nounNew = "Новый предмет";
  c->listTitle = "Предметы";
  c->icon = iconBook;
  c->cols = columnHeads(subjectColumns());
  c->hint = "Трудность нужна, чтобы тяжёлые предметы не собирались в один день (нормы СанПиН).";
  c->extraH = S(60);
  struct Fields {
    FItemP name, shortName, color, difficulty, perDay, room;
  };
  auto f = std::make_shared<Fields>();
  c->setup = [c, f] {
    f->name = c->form.Edit("Название", "например, Алгебра", 0);
    LimitEdit(f->name->Edit, kNameFieldChars);
    f->shortName = half(c->form.Edit("Кратко для сетки", "авто", 0));
    LimitEdit(f->shortName->Edit, kNameFieldChars);
    f->color = half(c->form.Combo("Цвет в сетке"));
    f->difficulty = c->form.Combo("Трудность (шкала СанПиН)");
    f->perDay = half(c->form.Combo("Уроков в день"));
    f->room = half(c->form.Combo("Особый кабинет"));
    f->color->Combo->SetItems(colorItems());
    f->difficulty->Combo->SetItems(difficultyItems());
    f->perDay->Combo->SetItems(subjectPerDayItems());
  };
  // The room list is the only project-dependent list here; its none item reads "— обычный —"
  // instead of "— нет —".
  c->combos = [f] { f->room->Combo->SetItems(roomItems(proj(), "— обычный —")); };
  c->ids = [] { return idsOf(proj().Subjects); };
  c->titleOf = [](int id) { return subjectTitle(proj(), id); };
  c->row = [](int id) { return subjectRow(proj(), id); };
  c->color = [](int id, int col) { return subjectColor(proj(), id, col); };
  c->extraPaint = [c](HDC hdc, int x, int y, int w, int h) {
    paintPanel(hdc, subjectPanel(proj(), c->selID, x, y, w, h), c->formScroll.tips);
  };
  // No availability grid on this page, so fill and save capture only the fields.
  c->fill = [f](int id) {
    SubjectFill v = subjectFill(proj(), id);
    f->name->SetText(v.name);
    f->shortName->SetText(v.shortName);
    f->color->Combo->SetPick(v.color);
    f->difficulty->Combo->SetPick(v.difficulty);
    f->perDay->Combo->SetPick(v.maxPerDay);
    f->room->Combo->SetPick(v.room);
  };
  c->save = [f](int id) {
    SubjectForm v;
    v.name = f->name->Text();
    v.shortName = f->shortName->Text();
    // Stores the selected place, not SelID, as SubjectForm's color field expects.
    v.color = f->color->Combo->Sel() < 0 ? kNoItem : f->color->Combo->Sel();
    v.difficulty = selOf(f->difficulty);
    v.maxPerDay = selOf(f->perDay);
    v.room = selOf(f->room);
    return saveSubject(proj(), id, v);
  };
  c->del = asker(subjectDeleteQuestion, [](Project& p, int id) { p.DeleteSubject(id); });
  return pg;
}

// ---- rooms -------------------------------------------------------------------------------

std::unique_ptr<CrudPage> newRoomsPage() {
  auto pg = std::make_unique<CrudPage>();
  CrudPage* c = pg.get();
  c->noun = "кабинет";
  c->nounNew = "Новый кабинет";
  c->listTitle = "Кабинеты";
  c->icon = iconDoor;
  c->cols = columnHeads(roomColumns());
  c->hint = "Кабинет закрепляют за учителем, классом или предметом (спортзал). Можно добавить несколько через запятую.";
  c->extraH = S(60);
  struct Fields {
    FItemP name, capacity;
  };
  auto f = std::make_shared<Fields>();
  c->setup = [c, f] {
    f->name = c->form.Edit("Название или номер", "например, Каб. 21", 0);
    LimitEdit(f->name->Edit, kNameFieldChars);
    f->capacity = c->form.Combo("Сколько классов одновременно");
    f->capacity->Combo->SetItems(capacityItems());
  };
  c->ids = [] { return idsOf(proj().Rooms); };
  c->titleOf = [](int id) { return roomTitle(proj(), id); };
  // the holders and hours of every room in one pass, not one pass per room
  auto facts = std::make_shared<RoomFacts>();
  // prepare refills the shared facts, and row reads them, so prepare must run before the rows are
  // built; rows show the project as it was at the last prepare.
  c->prepare = [facts] { *facts = roomFacts(proj()); };
  c->row = [facts](int id) { return roomRow(proj(), id, *facts); };
  c->extraPaint = [c](HDC hdc, int x, int y, int w, int h) {
    // Like the teacher page: nothing is drawn without a selection, and the solver may be null.
    if (c->selID == 0) return;
    SolverP sv = app.solver();
    paintPanel(hdc, roomPanel(proj(), sv.get(), c->selID, x, y, w, h), c->formScroll.tips);
  };
  c->fill = [f](int id) {
    RoomFill v = roomFill(proj(), id);
    f->name->SetText(v.name);
    f->capacity->Combo->SetPick(v.capacity);
  };
  // RoomForm is filled positionally: name, then capacity.
  c->save = [f](int id) { return saveRoom(proj(), id, RoomForm{f->name->Text(), selOf(f->capacity)}); };
  c->del = asker(roomDeleteQuestion, [](Project& p, int id) { p.DeleteRoom(id); });
  return pg;
}

}  // namespace kel
