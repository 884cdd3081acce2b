/*
 * Derives study-plan figures from a Project. A class's grade comes from the leading digits of its
 * name and selects a weekly maximum from one of two tables, chosen by week length. The file also
 * sums a subject's weekly hours in a class, lists the subjects that loads use, and builds one
 * tariff row per teacher, sorted by lowercased name.
 */
#include "model/plan.h"

#include <algorithm>
#include <map>
#include <set>

#include "model/text.h"

namespace kel {

namespace {

// The zeros of the Unicode decimal-digit runs (each run holds ten digits), ASCII excluded.
constexpr char32_t kDigitZeros[] = {
    0x0660,  0x06F0,  0x07C0,  0x0966,  0x09E6,  0x0A66,  0x0AE6,  0x0B66,  0x0BE6,  0x0C66,  0x0CE6,
    0x0D66,  0x0DE6,  0x0E50,  0x0ED0,  0x0F20,  0x1040,  0x1090,  0x17E0,  0x1810,  0x1946,  0x19D0,
    0x1A80,  0x1A90,  0x1B50,  0x1BB0,  0x1C40,  0x1C50,  0xA620,  0xA8D0,  0xA900,  0xA9D0,  0xA9F0,
    0xAA50,  0xABF0,  0xFF10,  0x104A0, 0x10D30, 0x10D40, 0x11066, 0x110F0, 0x11136, 0x111D0, 0x112F0,
    0x11450, 0x114D0, 0x11650, 0x116C0, 0x116D0, 0x116DA, 0x11730, 0x118E0, 0x11950, 0x11BF0, 0x11C50,
    0x11D50, 0x11DA0, 0x11F50, 0x16130, 0x16A60, 0x16AC0, 0x16B50, 0x16D70, 0x1CCF0, 0x1D7CE, 0x1D7D8,
    0x1D7E2, 0x1D7EC, 0x1D7F6, 0x1E140, 0x1E2F0, 0x1E4F0, 0x1E5F1, 0x1E950, 0x1FBF0,
};

// True when the code point falls in one of the ten-digit runs that start at kDigitZeros.
bool isOtherDigit(char32_t c) {
  for (char32_t z : kDigitZeros)
    if (c >= z && c < z + 10) return true;
  return false;
}

// Indexed by grade minus 1. kNormSix is used when the week has six days or more, kNormShort
// otherwise.
constexpr int kNormShort[11] = {21, 23, 23, 23, 29, 30, 32, 33, 33, 34, 34};
constexpr int kNormSix[11] = {21, 26, 26, 26, 32, 33, 35, 36, 36, 37, 37};

}  // namespace

// Reads the leading ASCII digits of the trimmed name and stops at the first other character. A
// non-ASCII decimal digit gives 0, and so does a value over 11, checked after each digit.
// Examples: "10a" gives 10, "123" gives 0 once it reaches 12, "a5" gives 0, "05" gives 5.
int ClassGrade(std::string_view name) {
  std::string_view s = trimSpace(name);
  int value = 0;
  for (size_t i = 0; i < s.size();) {
    Rune r = decodeRune(s, i);
    if (isDigitASCII(r.cp))
      value = value * 10 + int(r.cp - '0');
    else if (isOtherDigit(r.cp))
      return 0;
    else
      break;
    if (value > 11) return 0;
    i += r.len;
  }
  return value;
}

// A grade outside 1..11 gives 0. Example: grade 5 in a five-day week reads kNormShort[4], which is
// 29.
int SanPiNMax(int grade, int days) {
  if (grade < 1 || grade > 11) return 0;
  return days >= kWeekDays ? kNormSix[grade - 1] : kNormShort[grade - 1];
}

ClassNormInfo ClassNorm(const Project& p, const Class& c) {
  int g = ClassGrade(c.Name);
  // A name without a usable grade gives the default info.
  if (g < 1 || g > 11) return {};
  return {SanPiNMax(g, p.Days), "для " + itoa(g) + "-х классов при " + itoa(p.Days) + "-дневке"};
}

// Whole-class hours add up. Group hours add up separately for each (Group, GroupsOf) pair, and
// only the largest pair total counts. Example: whole 2, group 1 of 2 with 3, group 2 of 2 with 2
// gives 2 + 3 = 5, with the flag set because groups exist.
SubjectHours ClassSubjectHours(const Project& p, int32_t classID, int32_t subjectID) {
  int64_t whole = 0;
  std::map<std::pair<int32_t, int32_t>, int64_t> groups;  // (Group, GroupsOf) -> hours
  for (auto& l : p.Loads) {
    if (!l || l->Class != classID || l->Subject != subjectID) continue;
    if (l->Group < 1)
      whole += l->Hours;
    else
      groups[{l->Group, l->GroupsOf}] += l->Hours;
  }
  int64_t most = 0;
  for (auto& [g, h] : groups) most = std::max(most, h);
  return {whole + most, !groups.empty()};
}

// Keeps Subjects order, taking only subjects named by at least one load.
std::vector<SubjectP> PlanSubjects(const Project& p) {
  std::set<int32_t> used;
  for (auto& l : p.Loads)
    if (l) used.insert(l->Subject);
  std::vector<SubjectP> out;
  for (auto& s : p.Subjects)
    if (s && used.count(s->ID)) out.push_back(s);
  return out;
}

std::string TariffRow::What(size_t most) const {
  std::string s;
  for (auto& it : Items) {
    // Checks the length before adding each item, so the text can pass most by one item's text.
    // With most 0, only the first item is written.
    if (s.size() > most) break;
    if (!s.empty()) s += ", ";
    s += it.Class;
    s += ' ';
    s += it.Subject;
    if (!it.Group.empty()) {
      s += " (";
      s += it.Group;
      s += ')';
    }
    s += ' ';
    s += itoa(it.Hours);
  }
  return s;
}

// A row without a teacher counts as having rate 0.
int64_t TariffRow::Diff() const { return Hours - (T ? T->Rate : 0); }

std::vector<TariffRow> Tariff(const Project& p) {
  std::vector<TariffRow> rows;
  // Null teachers get no row, so every row's T is set when it is read by name below.
  for (auto& t : p.Teachers) {
    if (!t) continue;
    TariffRow row;
    row.T = t;
    std::set<int32_t> classes;
    for (auto& l : p.Loads) {
      if (!l || l->Teacher != t->ID) continue;
      row.Items.push_back({p.ClassName(l->Class), p.SubjectShort(l->Subject),
                           l->Group >= 1 ? "гр. " + itoa(l->Group) : "", l->Hours});
      row.Hours += l->Hours;
      classes.insert(l->Class);
    }
    row.Classes = static_cast<int32_t>(classes.size());
    // Stable, so items with the same class keep their load order. A class name with no grade gives
    // 0 and sorts before grade 1.
    std::stable_sort(row.Items.begin(), row.Items.end(), [](const TariffItem& a, const TariffItem& b) {
      int ga = ClassGrade(a.Class), gb = ClassGrade(b.Class);
      if (ga != gb) return ga < gb;
      return a.Class < b.Class;
    });
    rows.push_back(std::move(row));
  }
  std::vector<std::string> lower;
  // Sorts an index vector against precomputed lowercased names, so each name is lowercased only
  // once. Equal names keep the teachers' original order.
  std::vector<size_t> order(rows.size());
  for (size_t i = 0; i < rows.size(); i++) {
    order[i] = i;
    lower.push_back(toLower(rows[i].T->Name));
  }
  // std::string compares its bytes as unsigned, which for UTF-8 is code-point order.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return lower[a] < lower[b]; });
  std::vector<TariffRow> sorted;
  sorted.reserve(rows.size());
  for (size_t i : order) sorted.push_back(std::move(rows[i]));
  return sorted;
}

}  // namespace kel
