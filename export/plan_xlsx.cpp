/*
 * Builds the teaching-load workbooks. tariffSheets sets each teacher's rate against the assigned
 * hours and adds a sheet with one row per item, while planSheet crosses classes with the subjects
 * returned by PlanSubjects. Both read the project returned by cutTexts and end with a totals row.
 * The two Export functions pass the sheets to writeXLSX inside orNoMemory, with
 * kExportNoMemoryText as the message.
 */
#include "export/plan_xlsx.h"

#include "export/export.h"
#include "model/nomem.h"
#include "model/plan.h"

namespace kel {

std::vector<xSheet> tariffSheets(const Project& project) {
  const auto cut = cutTexts(project);
  const Project& p = *cut;
  std::vector<TariffRow> rows = Tariff(p);

  xSheet t;
  t.name = "Тарификация";
  t.widths = {34, 10, 10, 12, 10, 70};
  t.freeze = "A3";
  t.fy = 2;
  t.rows.push_back({{"Тарификация учителей — " + p.School + " " + p.Year, xsTitle}});
  // Row heights for the title row and the header row, which the A3 freeze with fy = 2 keeps in
  // view.
  t.height = {24, 30};
  std::vector<xCell> head;
  for (const char* h : {"Учитель", "Ставка, ч.", "Часов", "Разница", "Классов", "Классы и предметы (часов)"})
    head.push_back({h, xsHead});
  t.rows.push_back(std::move(head));
  int64_t rates = 0, hours = 0;
  for (const TariffRow& r : rows) {
    // A row without a teacher shows "—" and adds a rate of 0 to the total.
    int64_t rate = r.T ? r.T->Rate : 0;
    rates += rate;
    hours += r.Hours;
    t.rows.push_back({{r.T ? r.T->Name : "—", xsBody},
                      {itoa(rate), xsBody, true},
                      {itoa(r.Hours), xsBody, true},
                      {signedStr(r.Diff()), xsBody},
                      {itoa(r.Classes), xsBody, true},
                      {r.What(), xsBody}});
  }
  // The total difference comes from the two sums, hours minus rates; for example, 40 hours against
  // rates of 36 gives signedStr(4).
  t.rows.push_back({{"Итого", xsLabel},
                    {itoa(rates), xsLabel, true},
                    {itoa(hours), xsLabel, true},
                    {signedStr(hours - rates), xsLabel},
                    {"", xsBody},
                    {"", xsBody}});

  xSheet d;
  d.name = "Подробно";
  d.widths = {34, 10, 26, 10, 10};
  d.freeze = "A2";
  d.fy = 1;
  head.clear();
  for (const char* h : {"Учитель", "Класс", "Предмет", "Группа", "Часов"}) head.push_back({h, xsHead});
  d.rows.push_back(std::move(head));
  // One detail row for each item of each tariff row, in the same teacher order as the first sheet.
  for (const TariffRow& r : rows)
    for (const TariffItem& it : r.Items)
      d.rows.push_back({{r.T ? r.T->Name : "—", xsBody},
                        {it.Class, xsBody},
                        {it.Subject, xsBody},
                        {it.Group, xsBody},
                        {itoa(it.Hours), xsBody, true}});
  return {std::move(t), std::move(d)};
}

Error ExportTariffXLSX(const Project& p, const std::string& path, const ExportColors& colors) {
  return orNoMemory(kExportNoMemoryText, [&] { return writeXLSX(path, tariffSheets(p), colors); });
}

xSheet planSheet(const Project& project) {
  const auto cut = cutTexts(project);
  const Project& p = *cut;
  std::vector<SubjectP> subjects = PlanSubjects(p);
  xSheet s;
  s.name = "Учебный план";
  s.widths = {12};
  // Width 12 for the class column and 5.5 for each subject column, then 8 each for the total and
  // the norm.
  s.widths.resize(1 + subjects.size(), 5.5);
  s.widths.push_back(8);
  s.widths.push_back(8);
  s.freeze = "B3";
  s.fx = 1;
  s.fy = 2;
  s.rows.push_back({{"Сводная нагрузка по классам — " + p.School + " " + p.Year, xsTitle}});
  // The tall header row gives room for the subject names written in the turned style.
  s.height = {24, 120};
  std::vector<xCell> head = {{"Класс", xsHead}};
  for (const auto& sub : subjects) head.push_back({sub->Name, xsTurned});
  head.push_back({"Всего", xsHead});
  head.push_back({"Норма СанПиН", xsHead});
  s.rows.push_back(std::move(head));

  std::vector<int64_t> totals(subjects.size(), 0);
  for (const auto& c : p.Classes) {
    if (!c) continue;
    std::vector<xCell> row = {{c->Name, xsLabel}};
    for (size_t i = 0; i < subjects.size(); i++) {
      SubjectHours h = ClassSubjectHours(p, c->ID, subjects[i]->ID);
      std::string v;
      // Hours below 1 leave the cell blank. Split subjects get "*", which the footnote row
      // explains; the column total still adds the hours.
      if (h.Hours >= 1) v = itoa(h.Hours) + (h.Split ? "*" : "");
      totals[i] += h.Hours;
      row.push_back({std::move(v), xsBody});
    }
    row.push_back({itoa(p.ClassHours(c->ID)), xsLabel, true});
    ClassNormInfo norm = ClassNorm(p, *c);
    // The norm cell stays blank when ClassNorm gives a maximum below 1.
    row.push_back({norm.Max >= 1 ? itoa(norm.Max) : "", xsBody});
    s.rows.push_back(std::move(row));
  }
  std::vector<xCell> total = {{"Итого", xsLabel}};
  int64_t all = 0;
  for (int64_t t : totals) {
    all += t;
    total.push_back({itoa(t), xsLabel, true});
  }
  // The grand total is the sum of the subject columns, not of the class totals from ClassHours.
  total.push_back({itoa(all), xsLabel, true});
  total.push_back({"", xsBody});
  s.rows.push_back(std::move(total));
  s.rows.push_back({{"* — с делением на группы (указаны часы одной группы)", xsPlain}});
  return s;
}

Error ExportPlanXLSX(const Project& p, const std::string& path, const ExportColors& colors) {
  return orNoMemory(kExportNoMemoryText, [&] { return writeXLSX(path, {planSheet(p)}, colors); });
}

}  // namespace kel
