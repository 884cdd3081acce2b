// demo, validate and tariff: the demo school, the data checks and the teacher tariff.
#include <cstdio>

#include "kmr.h"
#include "model/demo.h"
#include "model/plan.h"
#include "model/validate.h"

namespace {

// Writes the line by its size rather than as a C string, then a newline.
void printLine(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
}

// Takes no input file and saves the built-in demo project to OUT.
int cmdDemo(const kmr::Args& a) {
  if (a.size() != 1) return kmr::usage("demo");
  auto err = kel::DemoProject()->Save(a[0]);
  return err.empty() ? 0 : kmr::fail(err);
}

int cmdValidate(const kmr::Args& a) {
  if (a.size() != 1) return kmr::usage("validate");
  auto r = kel::LoadProject(a[0]);
  if (!r.project) return kmr::fail(r.err);
  // Prints one line per finding: its level number, a tab, then its text. The exit code is 0
  // whatever the findings are.
  for (auto& i : kel::Validate(*r.project)) printLine(kel::itoa(i.Level) + "\t" + i.Text);
  return 0;
}

int cmdTariff(const kmr::Args& a) {
  if (a.size() != 1) return kmr::usage("tariff");
  auto r = kel::LoadProject(a[0]);
  if (!r.project) return kmr::fail(r.err);
  // Prints one tab-separated row per tariff entry: teacher name, rate, hours, the signed
  // difference from Diff, the class count and the What text.
  for (auto& row : kel::Tariff(*r.project)) {
    printLine(row.T->Name + "\t" + kel::itoa(row.T->Rate) + "\t" + kel::itoa(row.Hours) + "\t" +
              kel::signedStr(row.Diff()) + "\t" + kel::itoa(row.Classes) + "\t" + row.What());
  }
  return 0;
}

KMR_COMMAND("demo", "OUT", cmdDemo);
KMR_COMMAND("validate", "IN", cmdValidate);
KMR_COMMAND("tariff", "IN", cmdTariff);

}  // namespace
