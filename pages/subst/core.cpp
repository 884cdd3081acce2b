/*
 * The substitution work for one date. The date chooses a school day, the entries are that date's
 * substitution records, and the teacher rows mark who is absent. recompute makes one record for
 * each period that an absent teacher's placed block covers, keeps earlier choices where they still
 * hold and gives the rest to the best-ranked free teacher; store then writes the date's records
 * back into the project. The page date lives in the first SubstCore constructed, or in a static
 * when none is alive. The change hooks are called with loading set, so the views they fill do not
 * report back as user input.
 */
#include "pages/subst/core.h"

#include <algorithm>
#include <map>
#include <utility>

#include "export/report.h"
#include "model/text.h"

namespace kel {

const char* const kSelectLessonFirst =
    "Сначала выберите урок в верхнем списке «Замены», затем учителя в нижнем списке.";
const char* const kTickFirst =
    "Сначала отметьте галочкой, кто отсутствует сегодня, — потом можно продлить на следующие дни.";
const char* const kLastSchoolDay = "Это последний учебный день недели";
const char* const kNeedSchoolDay = "Сначала укажите учебный день";

// ---- what other pages read --------------------------------------------------------------

bool liveSubst(const Project& p, const Subst& s) { return usableSubst(p, s); }

// Load ids are collected once, so testing many records does not search Loads for each one.
LiveSubsts::LiveSubsts(const Project& p) {
  loads_.reserve(p.Loads.size());
  for (const LoadP& l : p.Loads)
    if (l) loads_.insert(l->ID);
}

bool LiveSubsts::operator()(const Subst& s) const {
  // A record is live when its day and period are within the week's and the day's largest grid and
  // its load still exists.
  return s.Day >= 0 && s.Day < kWeekDays && s.Per >= 0 && s.Per < kDayPeriods && loads_.count(s.Load) > 0;
}

// Only live records count; a Teacher of 0 is a lesson left without a substitute.
SubstCount substCount(const Project& p, const std::vector<SubstP>& records) {
  SubstCount c;
  for (const SubstP& s : records) {
    if (!s || !liveSubst(p, *s)) continue;
    c.total++;
    if (s->Teacher == 0) c.uncovered++;
  }
  return c;
}

SubstCount substCount(const Project& p, std::string_view date) {
  SubstCount c;
  for (const SubstP& s : p.Subs) {
    if (!s || s->Date != date || !liveSubst(p, *s)) continue;
    c.total++;
    if (s->Teacher == 0) c.uncovered++;
  }
  return c;
}

namespace {
// livePage is the first SubstCore constructed. While none exists, spareDate holds the date,
// starting with today.
SubstCore* livePage = nullptr;
std::string& spareDate() {
  static std::string d = formatDate(today());
  return d;
}
}  // namespace

const std::string& substPageDate() { return livePage ? livePage->dateStr : spareDate(); }

void setSubstPageDate(const std::string& date) {
  if (livePage)
    livePage->dateStr = date;
  else
    spareDate() = date;
}

// ---- the view ----------------------------------------------------------------------------

const std::vector<TeacherP>& TimetableView::teachers() const {
  static const std::vector<TeacherP> none;
  // With s_ null, the view reads as empty, with no teachers and no blocks.
  return s_ ? s_->Tch : none;
}

const std::vector<unit>& TimetableView::blocks() const {
  static const std::vector<unit> none;
  return s_ ? s_->U : none;
}

bool TimetableView::free(int t, int64_t d, int64_t p) const {
  // A day or period out of range reads as neither free nor teaching, so no candidate is offered
  // there.
  if (!s_ || d < 0 || d >= s_->D || p < 0 || p >= s_->NP) return false;
  return s_->TeacherFree(t, int(d), int(p));
}

bool TimetableView::teaches(int t, int64_t d, int64_t p) const {
  if (!s_ || d < 0 || d >= s_->D || p < 0 || p >= s_->NP) return false;
  return !s_->TeacherUnits(t, int(d), int(p)).empty();
}

int TimetableView::lessonsOn(int t, int64_t d) const {
  int m = 0;
  for (int p = 0; p < periods(); p++)
    if (teaches(t, d, p)) m++;
  return m;
}

// ---- the logic ---------------------------------------------------------------------------

SubstCore::SubstCore() : dateStr(formatDate(today())) {
  // Only the first SubstCore owns the page date; later ones keep their own dateStr.
  if (!livePage) livePage = this;
}

SubstCore::~SubstCore() {
  if (livePage == this) {
    // The date is handed to spareDate, so it outlives the page.
    spareDate() = dateStr;
    livePage = nullptr;
  }
}

void SubstCore::setDate(std::string_view text) {
  auto [t, ok] = parseDate(trimSpace(text));
  if (!ok) {
    // An unreadable date empties the day; day -1 makes recompute and reportTick do nothing.
    day = -1;
    entries.clear();
  } else {
    dateStr = formatDate(t);
    calMon = Date{t.y, t.m, 1};
    int wd = weekdayNum(t);
    int days = proj ? proj->Days : 0;
    // A weekday beyond the project's Days gives -2. For example, with Days 5 a weekday number of 5
    // or 6 is not a school day.
    day = (wd < kWeekDays && wd < days) ? wd : -2;
    entries.clear();
    // entries hold the same shared records as proj->Subs, so changing one changes the project's
    // record too.
    if (proj)
      for (const SubstP& s : proj->Subs)
        if (s && s->Date == dateStr) entries.push_back(s);
  }
  reloadTeachers();
  reloadEntries();
}

std::set<int32_t> SubstCore::absentSet() const {
  std::set<int32_t> out;
  for (const TeacherRow& r : teachers)
    if (r.ticked) out.insert(r.id);
  return out;
}

void SubstCore::reloadTeachers() {
  std::set<int32_t> ticks;
  for (const SubstP& s : entries)
    if (proj && liveSubst(*proj, *s)) ticks.insert(s->Absent);
  teachers.clear();
  const auto& tch = tt.teachers();
  for (size_t j = 0; j < tch.size(); j++) {
    if (!tch[j]) continue;
    TeacherRow r;
    r.id = tch[j]->ID;
    r.name = tch[j]->Name;
    // A teacher with no lessons that day, or a date that is no school day, shows "—".
    int n = day >= 0 ? tt.lessonsOn(int(j), day) : 0;
    r.lessons = n > 0 ? itoa(n) : "—";
    r.ticked = ticks.count(r.id) > 0;
    teachers.push_back(std::move(r));
  }
  loading = true;
  teachersChanged();
  loading = false;
}

bool SubstCore::tick(int32_t teacherID, bool on) {
  for (TeacherRow& r : teachers) {
    // Returns false when the teacher has no row, and nothing is ticked then.
    if (r.id != teacherID) continue;
    r.ticked = on;
    return true;
  }
  return false;
}

void SubstCore::recompute() {
  if (day < 0 || !proj) return;
  const std::set<int32_t> absent = absentSet();
  std::map<std::pair<int32_t, int32_t>, int32_t> kept;
  // Earlier choices, keyed by (period, load): -1 unchosen, 0 not held, otherwise the substitute's
  // id.
  for (const SubstP& s : entries) kept.emplace(std::make_pair(s->Per, s->Load), s->Teacher);

  const auto& tch = tt.teachers();
  std::vector<SubstP> fresh;
  for (const unit& u : tt.blocks()) {
    if (u.d != day || u.t < 0 || size_t(u.t) >= tch.size() || !tch[size_t(u.t)]) continue;
    const int32_t who = tch[size_t(u.t)]->ID;
    if (!absent.count(who)) continue;
    // A block covering ln periods yields one record for each of them that lies inside the day.
    for (int64_t j = 0; j < u.ln; j++) {
      const int64_t per = int64_t(u.p) + j;
      if (per < 0 || per >= tt.periods()) continue;
      // -1 marks the record as not yet decided for the two passes below.
      fresh.push_back(std::make_shared<Subst>(Subst{dateStr, day, int32_t(per), u.loadID, who, -1}));
    }
  }
  // The records go period by period; stable, so blocks in the same period keep their order.
  std::stable_sort(fresh.begin(), fresh.end(), [](const SubstP& a, const SubstP& b) { return a->Per < b->Per; });

  std::set<std::pair<int32_t, int32_t>> busy;  // (period, teacher)
  for (const SubstP& s : fresh) {
    auto k = kept.find({s->Per, s->Load});
    if (k == kept.end() || k->second < 0) continue;
    // A kept 0 (lesson not held) stays, but a kept substitute who is now ticked absent is dropped
    // and chosen again.
    if (k->second != 0 && absent.count(k->second)) continue;  // the substitute is absent now
    s->Teacher = k->second;
    if (s->Teacher != 0) busy.insert({s->Per, s->Teacher});
  }
  for (const SubstP& s : fresh) {
    if (s->Teacher != -1) continue;
    // 0 is the fallback when no candidate qualifies or every qualifying one is already busy in
    // that period.
    s->Teacher = 0;
    for (const candidate& c : candidates(*s, absent)) {
      if (c.score <= 0) break;  // ranked: nothing further qualifies
      if (busy.count({s->Per, c.id})) continue;
      s->Teacher = c.id;
      busy.insert({s->Per, c.id});
      break;
    }
  }
  entries = std::move(fresh);
  store();
  reloadEntries();
}

namespace {

// The scores a substitute's rank adds up; the one ranked first scores highest.
constexpr int kScoreSameSubject = 100;  // teaches the lesson's subject
constexpr int kScoreSameClass = 40;     // teaches in the lesson's class
constexpr int kScoreFree = 10;          // only free in that period
constexpr int kScoreNoGap = 15;         // a lesson of his own just before or after: no gap
constexpr int kScoreDayOff = -30;       // no lesson that day: he would come in for this one
// Worked: a same-subject teacher with a lesson just before and 3 lessons that day scores 100 + 15
// − 6 = 109. A merely free teacher with no lessons scores 10 − 30 = −20, so recompute never picks
// him.
constexpr int kScorePerLesson = -2;     // each lesson he already has that day

}  // namespace

std::vector<candidate> SubstCore::candidates(const Subst& r, const std::set<int32_t>& absent) const {
  std::vector<candidate> out;
  if (!proj) return out;
  LoadP L = proj->Load(r.Load);
  if (!L) return out;
  // Every teacher of any load with the same subject, or in the same class, across the whole
  // project.
  std::set<int32_t> bySubject, byClass;
  for (const LoadP& l : proj->Loads) {
    if (!l) continue;
    if (l->Subject == L->Subject) bySubject.insert(l->Teacher);
    if (l->Class == L->Class) byClass.insert(l->Teacher);
  }
  const int64_t d = r.Day, per = r.Per;
  const auto& tch = tt.teachers();
  for (size_t j = 0; j < tch.size(); j++) {
    const TeacherP& T = tch[j];
    if (!T || absent.count(T->ID)) continue;
    if (!tt.free(int(j), d, per)) continue;
    candidate c;
    c.id = T->ID;
    if (bySubject.count(T->ID)) {
      c.score = kScoreSameSubject;
      c.why = "ведёт этот же предмет";
    } else if (byClass.count(T->ID)) {
      c.score = kScoreSameClass;
      c.why = "работает в этом классе";
    } else {
      c.score = kScoreFree;
      c.why = "свободен на этом уроке";
    }
    // The gap bonus is added once, even when lessons stand both before and after.
    if ((per > 0 && tt.teaches(int(j), d, per - 1)) || (per + 1 < tt.periods() && tt.teaches(int(j), d, per + 1))) {
      c.score += kScoreNoGap;
      c.why += ", без окна";
    }
    const int m = tt.lessonsOn(int(j), d);
    if (m == 0) {
      c.score += kScoreDayOff;
      c.why += ", у него выходной";
    }
    c.score += kScorePerLesson * m;
    c.count = m;
    out.push_back(std::move(c));
  }
  // Best first; stable, so teachers with equal scores keep the teachers' list order.
  std::stable_sort(out.begin(), out.end(), [](const candidate& a, const candidate& b) { return a.score > b.score; });
  return out;
}

std::vector<candidate> SubstCore::candidateList(int i) const {
  std::vector<candidate> out;
  if (i < 0 || size_t(i) >= entries.size()) return out;
  const Subst& r = *entries[size_t(i)];
  for (candidate& c : candidates(r, absentSet())) {
    bool taken = false;
    for (size_t k = 0; k < entries.size() && !taken; k++)
      taken = int(k) != i && entries[k]->Per == r.Per && entries[k]->Teacher == c.id && c.id != r.Teacher;
    if (!taken) out.push_back(std::move(c));
  }
  return out;
}

void SubstCore::store() {
  if (!proj) return;
  // Every project record of this date, and any null one, is replaced by the current entries.
  filter(proj->Subs, [this](const SubstP& s) { return !s || s->Date != dateStr; });
  for (const SubstP& s : entries) proj->Subs.push_back(s);
  subsVer++;
  scheduleChanged();
}

void SubstCore::shiftDay(int step) {
  auto [t, ok] = parseDate(dateStr);
  if (!ok) t = today();
  const int days = proj ? std::min<int>(proj->Days, kWeekDays) : 0;
  // Moves up to seven days until the weekday is a school day. With Days 0 no day matches, and it
  // ends seven days away.
  for (int k = 0; k < 7; k++) {
    t = addDays(t, step);
    if (weekdayNum(t) < days) break;
  }
  dateStr = formatDate(t);
  showDate();
  setDate(dateStr);
}

SubstP SubstCore::selected() const {
  if (sel < 0 || size_t(sel) >= entries.size()) return nullptr;
  return entries[size_t(sel)];
}

void SubstCore::assign(int32_t id) {
  SubstP r = selected();
  if (!r || !proj) {
    info(kSelectLessonFirst);
    return;
  }
  const Project& p = *proj;
  // The lesson text is built before Teacher changes.
  std::string lesson = itoa(int64_t(r->Per) + 1) + "-й урок (" + p.bell(r->Per) + "), класс ";
  if (LoadP L = p.Load(r->Load)) lesson += p.ClassName(L->Class) + ", " + p.SubjectName(L->Subject);
  // id 0 marks the lesson as not held rather than substituted.
  r->Teacher = id;
  store();
  reloadEntries();
  if (id != 0) {
    status("Замена назначена: " + p.TeacherShort(id), false);
    info("Замена назначена.\n\n" + lesson + "\nВместо: " + p.TeacherName(r->Absent) + "\nЗаменяет: " +
         p.TeacherName(id) + "\n\nСохранено на " + dateStr + ". Для печати листа замен нажмите «Печать».");
  } else {
    status("Отмечено: урок не проводится", false);
    info("Готово: урок не проводится.\n\n" + lesson + "\nОтсутствует: " + p.TeacherName(r->Absent) +
         "\n\nЗамена сохранена в расписании на " + dateStr + ".");
  }
}

void SubstCore::refresh() {
  // With no school days there is nothing to load; only the shown date is refreshed.
  if (proj && proj->Days >= 1) setDate(dateStr);
  showDate();
}

void SubstCore::reportTick() {
  if (day < 0) {
    status(kNeedSchoolDay, true);
    return;
  }
  recompute();
  SubstCount c = substCount(*proj, entries);
  // The status is set only when there is something to replace.
  if (c.total > 0)
    status("Уроков к замене: " + itoa(c.total) + ", без замены: " + itoa(c.uncovered), c.uncovered > 0);
}

int SubstCore::extendDays(int item) const {
  const int days = proj ? proj->Days : 0;
  switch (item) {
    case 1: return 1;
    // The rest of the week: with Days 5 and day 2, this gives 2 more days.
    case 2: return days - day - 1;
    // Two weeks' worth of school days.
    case 3: return 2 * days;
    default: return 0;
  }
}

void SubstCore::extendAbsence(int item) {
  const int n = extendDays(item);
  if (n <= 0) {
    // The rest of the week is empty only on the last school day. For other items an empty count is
    // silent.
    if (item == 2) status(kLastSchoolDay, true);
    return;
  }
  const std::string home = dateStr;
  const std::set<int32_t> absent = absentSet();
  int64_t total = 0, uncovered = 0;
  for (int k = 0; k < n; k++) {
    // Each step moves to the next school day, ticks the same teachers and recomputes, which also
    // stores that day's records.
    shiftDay(+1);
    for (int32_t id : absent) tick(id, true);
    loading = true;
    teachersChanged();
    loading = false;
    recompute();
    SubstCount c = substCount(*proj, entries);
    total += c.total;
    uncovered += c.uncovered;
  }
  const std::string last = dateStr;
  // Back to the starting date, whose records are reloaded.
  dateStr = home;
  showDate();
  setDate(dateStr);
  info("Отсутствие отмечено по " + last + " (учебных дней: " + itoa(n) + ").\n\nУроков к замене: " + itoa(total) +
       ", без замены: " + itoa(uncovered) +
       ".\nДни отмечены точкой в календаре слева — щёлкните день, чтобы проверить замены.");
}

void SubstCore::reloadEntries() {
  // The selection is dropped when it is out of range or its record is no longer live.
  if (sel >= 0 && (size_t(sel) >= entries.size() || !proj || !liveSubst(*proj, *entries[size_t(sel)]))) sel = -1;
  loading = true;
  entriesChanged();
  loading = false;
  fillCands();
}

void SubstCore::fillCands() {
  cands.clear();
  // Without a selected entry, the candidate list stays empty.
  if (selected()) cands = candidateList(sel);
  candsChanged();
}

}  // namespace kel
