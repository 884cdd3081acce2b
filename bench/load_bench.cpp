// The teaching-load page's work apart from its windows: the import preview of a 5,000-row table
// over a 44-class school (the table read, the dry run on a copy, the preview text), and the
// plan and tariff tables of that school.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "model/fsio.h"
#include "pages/load/load.h"
#include "tools/synth/synth.h"

using namespace kel;

namespace {

constexpr int kRows = 5000;

const std::string& csvFile() {
  static std::string p = [] {
    std::string text = "Класс;Предмет;Учитель;Часов в неделю;Группа;Кабинет\r\n";
    const char* groups[] = {"", "1/2", "2/2", "1/3", "2/3", "3/3"};
    for (int k = 0; k < kRows; k++) {
      int cls = k % 44, subj = (k / 44) % 20, grp = k / (44 * 20);
      text += std::to_string(1 + cls / 4) + std::string("АБВГ").substr(size_t(cls % 4) * 2, 2) + ";Предмет номер " +
              std::to_string(subj + 1) + ";Учителева" + std::to_string(k % 150) + " Мария Ивановна;" +
              (k % 97 == 0 ? "много" : std::to_string(1 + k % 5)) + ";" + groups[grp % 6] + ";" +
              std::to_string(100 + k % 60) + "\r\n";
    }
    std::string f = (std::filesystem::temp_directory_path() / "kel-bench-load-preview.csv").string();
    writeFile(f, text);
    return f;
  }();
  return p;
}

const ProjectP& school() {
  static ProjectP p = SynthSchool(44, 7);
  return p;
}

void BM_ImportPreview(benchmark::State& st) {
  const Project& p = *school();
  for (auto _ : st) {
    TableRead t = ReadTable(csvFile());
    ImportOutcome dry = PreviewImport(p, t.table);
    if (!dry.err.empty() || dry.result.DataRows != kRows) st.SkipWithError("unexpected preview");
    std::string text = previewText("kel-bench-load-preview.csv", dry.result);
    benchmark::DoNotOptimize(text);
  }
}

void BM_PlanTable(benchmark::State& st) {
  for (auto _ : st) benchmark::DoNotOptimize(planTable(*school()));
}

void BM_TariffTable(benchmark::State& st) {
  for (auto _ : st) benchmark::DoNotOptimize(tariffTable(*school()));
}

BENCHMARK(BM_ImportPreview)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TariffTable)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
