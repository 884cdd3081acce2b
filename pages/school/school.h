// The four pages of «Школа» apart from their windows: for classes, teachers, subjects and
// rooms the drop-down items, what a form shows for a record (fill), the save with its checks
// and texts, the list rows and their colors, and the summary panels as drawing steps.
//
// A form's values come in as a record of texts and selected ids (kNoItem when a list has no
// selection); a fill gives back what each field shows, each list as a ComboPick.
#pragma once
#include <array>
#include <climits>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "kit/choice.h"
#include "kit/controls.h"
#include "kit/gfx.h"
#include "model/model.h"
#include "pages/common/crud.h"

namespace kel {

struct Solver;

constexpr int kNoItem = INT_MIN;

// The labels of the subject difficulty scale, by difficulty (entry 0 empty).
extern const std::array<const char*, 14> difficultyScale;

// ---- shared ------------------------------------------------------------------------------

// "Пн, Ср (част.)": the days with closed periods; "—" for none.
std::string busyDays(const Project& p, const List<bool>& flags);
// "метод. день, без окон, не 1-е, 2 ур."; "—" for none.
std::string wishText(const Project& p, const Teacher& t);
// "— нет —" (0), then every room by its ID; first is the none item's label.
ComboItems roomItems(const Project& p, const std::string& first);
// 1 … Periods.
ComboItems perDayItems(const Project& p);

// ---- classes -----------------------------------------------------------------------------

struct ClassForm {
  std::string name;
  int maxPerDay = kNoItem, start = kNoItem, room = kNoItem, head = kNoItem;
  std::vector<bool> busy;  // the grid's closed cells
};
struct ClassFill {
  std::string name;
  ComboPick maxPerDay, start, room, head;
  List<bool> busy;
};
ComboItems startItems(const Project& p);
ComboItems headItems(const Project& p);
ClassFill classFill(const Project& p, int32_t id);
SaveResult saveClass(Project& p, int32_t id, const ClassForm& f);
std::string classTitle(const Project& p, int32_t id);
const std::vector<ListColumn<Class>>& classColumns();
std::vector<std::string> classRow(const Project& p, int32_t id);
uint32_t classColor(const Project& p, int32_t id, int col);
std::string classDeleteQuestion(const Project& p, int32_t id);

// ---- teachers ----------------------------------------------------------------------------

struct TeacherForm {
  std::string name;
  int rate = kNoItem, maxPerDay = kNoItem, room = kNoItem, noFirst = kNoItem, methodDay = kNoItem,
      noGaps = kNoItem;
  std::vector<bool> busy, avoid;  // the grid's closed and better-not cells
};
struct TeacherFill {
  std::string name;
  ComboPick rate, maxPerDay, room, noFirst, methodDay, noGaps;
  List<bool> busy, avoid;
};
// "18 ч. (1 ставка)"
std::string rateLabel(int n);
ComboItems rateItems();
ComboItems firstItems();
ComboItems windowItems();
ComboItems methodDayItems(const Project& p);
TeacherFill teacherFill(const Project& p, int32_t id);
SaveResult saveTeacher(Project& p, int32_t id, const TeacherForm& f);
std::string teacherTitle(const Project& p, int32_t id);
const std::vector<ListColumn<Teacher>>& teacherColumns();
std::vector<std::string> teacherRow(const Project& p, int32_t id);
uint32_t teacherColor(const Project& p, int32_t id, int col);
std::string teacherSummary(const Project& p);
std::string teacherDeleteQuestion(const Project& p, int32_t id);

// ---- subjects ----------------------------------------------------------------------------

struct SubjectForm {
  std::string name, shortName;
  int color = kNoItem;  // the color list's selected place
  int difficulty = kNoItem, maxPerDay = kNoItem, room = kNoItem;
};
struct SubjectFill {
  std::string name, shortName;
  ComboPick color, difficulty, maxPerDay, room;
};
ComboItems colorItems();
ComboItems difficultyItems();
ComboItems subjectPerDayItems();
// The short name made from a name: the name when at most 12 characters, else 10 and ".".
std::string autoShort(std::string_view name);
SubjectFill subjectFill(const Project& p, int32_t id);
SaveResult saveSubject(Project& p, int32_t id, const SubjectForm& f);
std::string subjectTitle(const Project& p, int32_t id);
const std::vector<ListColumn<Subject>>& subjectColumns();
std::vector<std::string> subjectRow(const Project& p, int32_t id);
uint32_t subjectColor(const Project& p, int32_t id, int col);
std::string subjectDeleteQuestion(const Project& p, int32_t id);

// ---- rooms -------------------------------------------------------------------------------

struct RoomForm {
  std::string name;
  int capacity = kNoItem;
};
struct RoomFill {
  std::string name;
  ComboPick capacity;
};
// "1 класс", "2 класса (спортзал)", "3 класса", "4 класса"; others "5 классов" and so on.
std::string capacityLabel(int n);
ComboItems capacityItems();
RoomFill roomFill(const Project& p, int32_t id);
SaveResult saveRoom(Project& p, int32_t id, const RoomForm& f);
std::string roomTitle(const Project& p, int32_t id);
// "Ивлев А. С., 5А, Физкультура": teachers' short names, then classes, then subjects.
std::string roomHolders(const Project& p, int32_t id);
// What the rooms list shows of every room, from one pass over the project: the holders (as
// roomHolders) and the load hours (as RoomHours) by room id.
struct RoomFacts {
  std::unordered_map<int32_t, std::vector<std::string>> holders;
  std::unordered_map<int32_t, int64_t> hours;
};
RoomFacts roomFacts(const Project& p);
// A row of the rooms list: the room and the figures of every room.
struct RoomLine {
  const Room* room;
  const RoomFacts* facts;
};
const std::vector<ListColumn<RoomLine>>& roomColumns();
std::vector<std::string> roomRow(const Project& p, int32_t id);
std::vector<std::string> roomRow(const Project& p, int32_t id, const RoomFacts& facts);
std::string roomDeleteQuestion(const Project& p, int32_t id);

// ---- summary panels ----------------------------------------------------------------------

enum class PanelFont { UI, Bold, Small };

// One drawing step of a panel.
struct PanelOp {
  enum Kind {
    Fill,   // a plain rectangle
    Icon,   // icon in a box.w square
    Line,   // one line of text, vertically centred, ellipsis (textL)
    Centre, // one line, centred (textC)
    Wrap,   // word-wrapped with an ellipsis at the end
    Bar,    // a progress bar at fraction
    Round,  // a rounded square of radius
  };
  Kind kind = Fill;
  Area box;
  std::string text;
  PanelFont font = PanelFont::UI;
  uint32_t color = 0;
  double fraction = 0;
  int icon = 0;
  int radius = 0;
};
using Panel = std::vector<PanelOp>;

// The heading of a panel: a rule, the icon and the title; returns the top of the content.
int infoHead(Panel& out, int x, int y, int w, int icon, const std::string& title);

// sv: the application's current solver (null: none); only its placed lessons are read.
Panel classPanel(const Project& p, int32_t id, int x, int y, int w, int h);
// The height the class panel needs at width w to show all of it, its subjects wrapped in lines
// lineH high (the small font's, measured by width).
int classPanelHeight(const Project& p, int32_t id, int w, int lineH, const TextMeasure& width);
Panel teacherPanel(const Project& p, const Solver* sv, int32_t id, int x, int y, int w, int h);
Panel subjectPanel(const Project& p, int32_t id, int x, int y, int w, int h);
Panel roomPanel(const Project& p, const Solver* sv, int32_t id, int x, int y, int w, int h);

}  // namespace kel
