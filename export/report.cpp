#include "export/report.h"

#include <algorithm>
#include <unordered_map>

#include "model/text.h"

namespace kel {

bool usableSubst(const Project& p, const Subst& s) {
  return s.Day >= 0 && s.Day < 6 && s.Per >= 0 && s.Per < 14 && p.Load(s.Load) != nullptr;
}

SubReport BuildSubReport(const Project& p, Date from, Date to) {
  SubReport r;
  r.From = from;
  r.To = to;
  struct Counted {
    SubstP s;
    Date date;
  };
  std::vector<Counted> counted;

  std::unordered_map<int32_t, size_t> rowAt;
  auto rowOf = [&](int32_t id) -> SubRow& {
    auto [it, fresh] = rowAt.try_emplace(id, r.Rows.size());
    if (fresh) {
      r.Rows.push_back(SubRow{});
      r.Rows.back().Teacher = id;
    }
    return r.Rows[it->second];
  };
  auto addDate = [](SubRow& row, const std::string& dm) {
    if (std::find(row.Dates.begin(), row.Dates.end(), dm) == row.Dates.end()) row.Dates.push_back(dm);
  };

  for (const SubstP& s : p.Subs) {
    if (!s) continue;
    auto [date, ok] = parseDate(s->Date);
    if (!ok || date < from || to < date) continue;
    if (!usableSubst(p, *s)) continue;
    counted.push_back({s, date});
    r.Total++;
    std::string dm = formatDayMonth(date);
    if (s->Absent != 0) {
      SubRow& row = rowOf(s->Absent);
      row.Got++;
      addDate(row, dm);
    }
    if (s->Teacher != 0) {
      SubRow& row = rowOf(s->Teacher);
      row.Gave++;
      addDate(row, dm);
    } else {
      r.Cancel++;
      if (s->Absent != 0) rowOf(s->Absent).Cancelled++;
    }
  }

  std::stable_sort(counted.begin(), counted.end(), [](const Counted& a, const Counted& b) {
    if (a.date != b.date) return a.date < b.date;
    return a.s->Per < b.s->Per;
  });
  r.All.reserve(counted.size());
  for (auto& c : counted) r.All.push_back(c.s);

  std::vector<std::pair<std::string, SubRow>> named;
  named.reserve(r.Rows.size());
  for (auto& row : r.Rows) named.emplace_back(toLower(p.TeacherName(row.Teacher)), std::move(row));
  std::stable_sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  r.Rows.clear();
  for (auto& n : named) r.Rows.push_back(std::move(n.second));
  return r;
}

}  // namespace kel
