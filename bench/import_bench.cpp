// Table reading and import of a 5,000-row load table: the workbook (as the program's own
// writer makes it), the same table as CSV, and the import of it into an empty project.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "export/importer.h"
#include "export/xlsx.h"

using namespace kel;

namespace {

constexpr int kRows = 5000;

// Builds a header plus kRows rows, where k picks class k%44, subject (k/44)%20 and group k/880.
// For k=885, class 5 gives grade 1+5/4=2 and the second letter, so the class is 2Б (Cyrillic
// letters take two UTF-8 bytes, hence the offsets of 2); the row also gets subject 1, teacher 135,
// 1 hour, group 1/2 and room 145.
std::vector<std::vector<std::string>> loadRows() {
  const char* groups[] = {"", "1/2", "2/2", "1/3", "2/3", "3/3"};
  std::vector<std::vector<std::string>> rows;
  rows.push_back({"Класс", "Предмет", "Учитель", "Часов в неделю", "Группа", "Кабинет"});
  for (int k = 0; static_cast<int>(rows.size()) <= kRows; k++) {
    int cls = k % 44, subj = (k / 44) % 20, grp = k / (44 * 20);
    std::string c = std::to_string(1 + cls / 4) + std::string("АБВГ").substr(static_cast<size_t>(cls % 4) * 2, 2);
    rows.push_back({c, "Предмет номер " + std::to_string(subj + 1),
                    "Учителева" + std::to_string(k % 150) + " Мария Ивановна", std::to_string(1 + k % 5),
                    groups[grp % 6], std::to_string(100 + k % 60)});
  }
  return rows;
}

std::string path(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

// Written once per process and then reused; the third cell field is true only in the hours column
// below the header.
const std::string& xlsxFile() {
  static std::string p = [] {
    xSheet s;
    s.name = "Нагрузка";
    for (auto& r : loadRows()) {
      std::vector<xCell> row;
      for (size_t i = 0; i < r.size(); i++) row.push_back(xCell{r[i], 2, i == 3 && r[i] != "Часов в неделю"});
      s.rows.push_back(std::move(row));
    }
    std::string f = path("kel-bench-load.xlsx");
    writeXLSX(f, {s});
    return f;
  }();
  return p;
}

// Fields are joined by semicolons with no quoting, which works because no generated value contains
// a semicolon; lines end in CRLF.
const std::string& csvFile() {
  static std::string p = [] {
    std::string text;
    for (auto& r : loadRows()) {
      for (size_t i = 0; i < r.size(); i++) text += (i ? ";" : "") + r[i];
      text += "\r\n";
    }
    std::string f = path("kel-bench-load.csv");
    writeFile(f, text);
    return f;
  }();
  return p;
}

void read(benchmark::State& st, const std::string& file) {
  for (auto _ : st) {
    TableRead t = ReadTable(file);
    // The expected size counts the header row.
    if (!t.err.empty() || t.table.size() != kRows + 1) st.SkipWithError("unexpected table");
    benchmark::DoNotOptimize(t);
  }
  st.counters["bytes"] = double(std::filesystem::file_size(file));
}

void BM_ReadXLSX(benchmark::State& st) { read(st, xlsxFile()); }
void BM_ReadCSV(benchmark::State& st) { read(st, csvFile()); }

// The table is read once, outside the loop; every iteration starts from a new normalized project,
// so each data row must become a new load.
void BM_ImportTable(benchmark::State& st) {
  Table t = ReadTable(csvFile()).table;
  for (auto _ : st) {
    auto p = NewProject();
    p->Normalize();
    ImportOutcome o = ImportTable(*p, t);
    if (o.result.NewLoads != kRows) st.SkipWithError("unexpected import");
    benchmark::DoNotOptimize(o);
  }
}

// The program's path for a large table: the dry run (on a copy) that the preview shows, then
// the import itself, over a 20,000-row table with thousands of distinct classes, subjects,
// teachers and rooms, so that every lookup meets a long list.
constexpr int kBigRows = 20000;

// Spreads the rows over 2000 classes, 3000 teachers and 800 rooms by k. Since 7 and 1499 share no
// factor, (k*7)%1499 cycles through all 1499 subjects. For k=3 the row is class 4Ж-3, subject 21,
// 4 hours, group 1/2 (every third row) and room 3.
Table bigTable() {
  Table t;
  t.push_back({"Класс", "Предмет", "Учитель", "Часов в неделю", "Группа", "Кабинет"});
  for (int k = 0; k < kBigRows; k++) {
    int cls = k % 2000, subj = (k * 7) % 1499;
    t.push_back({std::to_string(1 + cls % 11) + "Ж-" + std::to_string(cls), "Дисциплина №" + std::to_string(subj),
                 "Преподавателева" + std::to_string(k % 3000) + " Ольга Сергеевна", std::to_string(1 + k % 6),
                 k % 3 == 0 ? "1/2" : "", "Кабинет " + std::to_string(k % 800)});
  }
  return t;
}

void BM_PreviewAndImport20k(benchmark::State& st) {
  Table t = bigTable();
  for (auto _ : st) {
    auto p = NewProject();
    p->Normalize();
    ImportOutcome dry = PreviewImport(*p, t);
    ImportOutcome real = ImportTable(*p, t);
    // The loads count equals kBigRows only if the dry run left p unchanged and the import added
    // every row.
    if (!dry.err.empty() || dry.result.NewLoads != real.result.NewLoads || p->Loads.size() != kBigRows)
      st.SkipWithError("unexpected import");
    benchmark::DoNotOptimize(real);
  }
  st.counters["rows"] = kBigRows;
}

BENCHMARK(BM_PreviewAndImport20k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadXLSX)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCSV)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportTable)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
