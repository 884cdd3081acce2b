// The teaching-load page apart from its windows: the mode bar's tables, the texts, colors and
// choices of the per-class editor, saving and copying load lines, the class summary, the plan
// and tariff tables, and the spreadsheet menu with its import preview.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "export/importer.h"
#include "kit/choice.h"
#include "kit/controls.h"
#include "kit/toolbar.h"
#include "model/model.h"
#include "win/win32.h"

namespace kel {

// ---- modes -------------------------------------------------------------------------------

constexpr int loadModeClasses = 0;  // "По классам": the per-class editor
constexpr int loadModePlan = 1;     // "Все классы"
constexpr int loadModeTariff = 2;   // "Учителя"
extern const std::array<const char*, 3> loadModeNames;
extern const std::array<int, 3> loadModeIcons;
extern const std::array<const char*, 3> loadModeHints;

// The height of the mode bar, S(50).
int loadBarH();
// The first segment holding the point (right and bottom edges outside), -1 for none.
int modeHit(const std::vector<Area>& rects, int x, int y);

// The head of a card with a list: its title (titleW wide) with a pill after it (pillW, 0: none)
// on the left, its buttons at the right end (fitToolbar). Where they would meet, the buttons
// lose their texts, then take a second row, and the list below moves down; a title that does
// not fit even its own row ends with "…". x, w: the card's; y: its top.
struct CardHead {
  Area title;
  int pillX = 0;
  std::vector<ToolPlace> buttons;
  int listY = 0;  // where the card's list starts: y + S(46) on one row
};
CardHead cardHead(int x, int w, int y, int titleW, int pillW, const std::vector<ToolBtn>& buttons);

// ---- the per-class editor ----------------------------------------------------------------

// The group choice: "Весь класс" (0), then "Группа g из n" (n × 10 + g) for n = 2, 3, 4.
ComboItems groupItems();
// A line's division as one code: 0 for the whole class, else GroupsOf × 10 + Group.
int groupCode(const Load& l);
// The group choice for a line's code: groupItems with that code selected, the line's own
// division added as an extra item in its place when it has none (an imported division into
// 5 to 8 groups).
ComboPick groupPick(int code);

// A class's cap: its norm when it has one, else MaxPerDay × Days.
int64_t classCap(const Project& p, const Class& c);
// The class list's columns: name, "hours из cap" (colMuted for a class without hours, colDanger
// above the cap).
const std::vector<ListColumn<Class>>& loadClassColumns();
std::vector<std::string> loadClassRow(const Project& p, const Class& c);
uint32_t loadClassColor(const Project& p, int32_t classID, int col);

// The load list's columns: subject, teacher (colDanger for a line without an existing teacher),
// hours, doubles, group, room (with " (авто)").
const std::vector<ListColumn<Load>>& loadLineColumns();
std::vector<std::string> loadLineRow(const Project& p, const Load& l);
uint32_t loadLineColor(const Project& p, int32_t loadID, int col);

// The drop-downs filled from the project.
ComboItems subjectItems(const Project& p);
ComboItems loadRoomItems(const Project& p);
// "— выберите класс-образец —", then every other class with hours.
ComboItems copyItems(const Project& p, int32_t classID);

// "Name  (hours из rate)".
std::string teacherLabel(const Project& p, const Teacher& t);
// The teacher choice for a subject: "— пока не назначен —", then the teachers who already
// teach the subject (marked), then the others, each in project order.
ComboItems teacherItems(const Project& p, int32_t subjectID);
// The item to suggest for a new line: 1 when a line of the subject has an existing teacher.
int suggestedTeacher(const Project& p, int32_t subjectID);

// What the form holds when saved.
struct LoadForm {
  int32_t classID = 0;
  int32_t selID = 0;    // 0: a new line
  int32_t subject = -1; // the chosen ids, -1 for none
  int32_t teacher = -1;
  std::string hours, doubles;
  int32_t group = 0;    // the group code
  int32_t room = -1;
};
struct LoadSave {
  std::string refusal;      // not empty: nothing was written (an information box)
  bool focusHours = false;  // the refusal is about the hours
  bool focusDoubles = false;  // … the double periods
  bool focusSubject = false;  // … the subject
  int32_t id = 0;           // the line written
  bool added = false;
  std::string status;       // on success
};
// Checks the form and writes the line (then SyncLessons).
LoadSave saveLoad(Project& p, const LoadForm& f);

// The delete question; empty when the line does not exist.
std::string deleteQuestion(const Project& p, int32_t loadID);

// The question before copying the load of source into target; the replacement sentence
// follows whenever the target has any lines.
std::string copyQuestion(const Project& p, int32_t source, int32_t target);
// Every line of target replaced by copies of the lines of source (new ids); SyncLessons.
// The number of copies.
int copyLoads(Project& p, int32_t source, int32_t target);
std::string copyStatus(int copies);
extern const char* const kCopyNoSource;  // "Выберите класс-образец в списке"

// The pill of the middle card: hours against MaxPerDay × Days.
struct ClassPill {
  std::string text;
  bool danger = false;
};
ClassPill classPill(const Project& p, const Class& c);

// The class summary of the form card.
struct ClassSummary {
  std::string title;  // "Сводка класса 5А"
  std::string line;   // hours, and the norm or what fits
  bool danger = false;
  double fraction = 0;
  std::string caption;  // the norm's caption, may be empty
  std::string counts;   // "Предметов: … · учителей: …"
  std::string groups;   // "Деление на группы: …", empty without group lines
};
ClassSummary classSummary(const Project& p, const Class& c);

// ---- the overviews -----------------------------------------------------------------------

// One filled overview: columns, rows with their ids, and the colors that go with them.
struct Overview {
  std::vector<Col> cols;
  std::vector<int32_t> ids;
  std::vector<std::vector<std::string>> rows;
  CellColor color;
};
// Every class against every subject that has loads, "Всего", "СанПиН", and the "Итого" row.
Overview planTable(const Project& p);
// One row per teacher of the tariff, "Разница" colored by the load state.
Overview tariffTable(const Project& p);
// The tariff card's footer.
std::string tariffFooter(const Project& p);

// ---- the spreadsheet menu ----------------------------------------------------------------

enum TableCommand : int { cmdImportTable = 1, cmdSaveTemplate = 2, cmdTariffBook = 3, cmdPlanBook = 4 };
Menu tableMenu();

// The file dialogs of the menu.
extern const char* const kBookFilter;    // "Книга Excel (*.xlsx)|*.xlsx"
extern const char* const kTableFilter;   // the open dialog's filter
extern const char* const kTemplateName;  // "Шаблон нагрузки Kelmora.xlsx"
extern const char* const kTemplateHint;  // after a failed dry run
extern const char* const kTemplateSaved;

// A row text of the preview is cut after this many characters.
constexpr size_t kPreviewRowChars = 200;
// The question before an import.
std::string previewText(const std::string& fileName, const ImportResult& r);
// The status after it.
std::string importStatus(const ImportResult& r);

}  // namespace kel
