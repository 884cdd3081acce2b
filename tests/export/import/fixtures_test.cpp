// Tables from real spreadsheet programs (tests/data/import/README.md says how each was made).
#include <gtest/gtest.h>

#include "export/importer.h"

using namespace kel;

namespace {

// Builds the path of a sample table under the test data folder set at build time.
std::string fixture(const char* name) { return std::string(KEL_TEST_DATA) + "/import/" + name; }

// Pairs the project with the import result so that tests can unpack both with a structured
// binding.
struct Imported {
  ProjectP p;
  ImportResult r;
};

// Reads the file and imports it into a fresh project; a read or import error is reported with the
// file name, but the pair is still returned so that the checks that follow run.
Imported importFile(const char* name) {
  TableRead t = ReadTable(fixture(name));
  EXPECT_EQ(t.err, "") << name;
  auto p = NewProject();
  // The project is normalised first, as in a real project, so defaults such as the day count are
  // in range before the import.
  p->Normalize();
  ImportOutcome o = ImportTable(*p, t.table);
  EXPECT_EQ(o.err, "") << name;
  return {p, o.result};
}

// Collects the names in the list's order, which is the order in which the import created or found
// the records.
std::vector<std::string> names(const auto& list) {
  std::vector<std::string> out;
  for (auto& r : list) out.push_back(r->Name);
  return out;
}

}  // namespace

TEST(Fixtures, LoadFromLibreOfficeWorkbookAndItsCsv) {
  // The workbook and its delimited export must give identical results, so each check runs for both
  // files.
  for (const char* f : {"load_libreoffice.xlsx", "load_libreoffice.csv"}) {
    SCOPED_TRACE(f);
    auto [p, r] = importFile(f);
    EXPECT_EQ(r.TableKind, "нагрузка");
    // Eight data rows produce seven loads, because the row with an unreadable hour count is
    // reported and skipped.
    EXPECT_EQ(r.DataRows, 8);
    // Row numbers count the sheet's rows, so the header row is counted too.
    EXPECT_EQ(r.Errors, std::vector<std::string>{"строка 12: не понятно число часов «много»"});
    // Only nonzero counts are listed, one per line, in a fixed order.
    EXPECT_EQ(r.Summary(),
              "новых классов: 2\nновых учителей: 6\nновых предметов: 5\nновых кабинетов: 4\nстрок нагрузки: 7");
    EXPECT_EQ(names(p->Classes), (std::vector<std::string>{"5А", "5Б"}));
    EXPECT_EQ(names(p->Teachers),
              (std::vector<std::string>{"Гришина Лидия Романовна", "Тихонова Зоя Денисовна", "Крылова Алла Глебовна",
                                        "Журавлёва Инна Марковна", "Орлов Павел Ильич", "Седова, Анна"}));
    EXPECT_EQ(names(p->Rooms), (std::vector<std::string>{"12", "21", "22", "спортзал"}));
    ASSERT_EQ(p->Loads.size(), 7u);
    EXPECT_EQ(p->Loads[1]->Hours, 5) << "4,5 rounds half up";
    EXPECT_EQ(p->Loads[2]->Group, 1);
    EXPECT_EQ(p->Loads[3]->Group, 2);
    EXPECT_EQ(p->Loads[3]->GroupsOf, 2);
    EXPECT_EQ(p->Loads[4]->Teacher, p->Teachers[0]->ID) << "a surname alone";
    EXPECT_EQ(p->Loads[5]->Group, 0);
  }
}

TEST(Fixtures, TeachersFromOpenpyxl) {
  auto [p, r] = importFile("teachers_openpyxl.xlsx");
  EXPECT_EQ(r.TableKind, "учителя");
  EXPECT_EQ(r.DataRows, 6);
  EXPECT_EQ(r.NewTeachers, 6);
  EXPECT_EQ(names(p->Teachers),
            (std::vector<std::string>{"Гришина Лидия Романовна", "Тихонова Зоя Денисовна", "Крылова Алла Глебовна",
                                      "Журавлёва Инна Марковна", "Орлов Павел Ильич", "Седова Анна Игоревна"}));
  std::vector<int32_t> rates;
  for (auto& t : p->Teachers) rates.push_back(t->Rate);
  // Rates read from the sheet replace the default of 18 where the sheet gives one.
  EXPECT_EQ(rates, (std::vector<int32_t>{18, 21, 18, 18, 18, 9}));
  // read again: existing teachers, the rates that differ are updated
  p->Teachers[1]->Rate = 18;
  ImportResult again = ImportTable(*p, ReadTable(fixture("teachers_openpyxl.xlsx")).table).result;
  EXPECT_EQ(again.NewTeachers, 0);
  EXPECT_EQ(again.Updated, 1);
}

TEST(Fixtures, Windows1251WithSemicolonsAndCrlf) {
  TableRead t = ReadTable(fixture("load_cp1251.csv"));
  ASSERT_EQ(t.err, "");
  ASSERT_EQ(t.table.size(), 6u);
  // The last header cell comes through the code page, including the numero sign.
  EXPECT_EQ(t.table[0].back(), "Кабинет №");
  auto [p, r] = importFile("load_cp1251.csv");
  EXPECT_EQ(r.TableKind, "нагрузка");
  EXPECT_EQ(r.DataRows, 5);
  EXPECT_TRUE(r.Errors.empty());
  EXPECT_EQ(names(p->Teachers),
            (std::vector<std::string>{"Семёнова Ольга Юрьевна", "Кузнецов Илья Петрович", "Ёлкина Вера Львовна"}));
  // Room names are kept as written, with their spaces and signs.
  EXPECT_EQ(names(p->Rooms), (std::vector<std::string>{"№ 31", "мастерская", "кабинет 8"}));
  ASSERT_EQ(p->Loads.size(), 5u);
  EXPECT_EQ(p->Loads[1]->Teacher, p->Teachers[0]->ID) << "Семенова finds Семёнова";
  EXPECT_EQ(p->Loads[2]->Group, 1);
  EXPECT_EQ(p->Loads[3]->Group, 2);
  // An em dash in the group column means the whole class, group 0.
  EXPECT_EQ(p->Loads[4]->Group, 0) << "an em dash is the whole class";
}

TEST(Fixtures, TabSeparatedSubjects) {
  auto [p, r] = importFile("subjects_tab.txt");
  EXPECT_EQ(r.TableKind, "предметы");
  EXPECT_EQ(r.DataRows, 5);
  EXPECT_EQ(names(p->Subjects),
            (std::vector<std::string>{"Математика", "Русский язык", "Изобразительное искусство", "Физкультура"}));
  std::vector<std::string> shorts;
  for (auto& s : p->Subjects) shorts.push_back(s->Short);
  EXPECT_EQ(shorts, (std::vector<std::string>{"Мат.", "Рус. яз.", "ИЗО", "Физкультура"}));
}

TEST(Fixtures, CrlfClassesWithByteOrderMark) {
  TableRead t = ReadTable(fixture("classes_crlf.csv"));
  ASSERT_EQ(t.err, "");
  EXPECT_EQ(t.table.at(0).at(0), "Класс");
  // The read gives 6 rows; after the header, 5 remain as data rows.
  EXPECT_EQ(t.table.size(), 6u);  // the empty line gives no row
  auto [p, r] = importFile("classes_crlf.csv");
  EXPECT_EQ(r.TableKind, "классы");
  EXPECT_EQ(r.DataRows, 5);
  EXPECT_EQ(names(p->Classes), (std::vector<std::string>{"1А", "1Б", "2 А", "11Б"}));
}

TEST(Fixtures, LoneCarriageReturns) {
  TableRead t = ReadTable(fixture("load_cr.csv"));
  ASSERT_EQ(t.err, "");
  // A lone carriage return ends a record, so the file gives four rows: a header and three loads.
  EXPECT_EQ(t.table.size(), 4u);
  auto [p, r] = importFile("load_cr.csv");
  EXPECT_EQ(r.TableKind, "нагрузка");
  EXPECT_EQ(r.NewLoads, 3);
  EXPECT_EQ(p->Loads.at(1)->Hours, 3);
}

TEST(Fixtures, TemplateReadsBackAsALoadTable) {
  std::string path = std::string(KEL_BUILD_DIR) + "/Шаблон нагрузки Kelmora.xlsx";
  // Writes the import template, then reads it back through the same reader used for user files.
  ASSERT_EQ(WriteImportTemplate(path), "");
  TableRead t = ReadTable(path);
  ASSERT_EQ(t.err, "");
  ASSERT_EQ(t.table.size(), 6u);
  EXPECT_EQ(t.table[0], (TableRow{"Класс", "Предмет", "Учитель", "Часов в неделю", "Группа", "Кабинет"}));
  // The template's own group example "2/2" parses as group 2 of 2.
  EXPECT_EQ(t.table[4], (TableRow{"5А", "Английский язык", "Журавлёва Инна Марковна", "3", "2/2", "22"}));
  // Empty group and room cells come back as empty strings, not as missing cells, so every template
  // row has six cells.
  EXPECT_EQ(t.table[2], (TableRow{"5А", "Русский язык", "Тихонова Зоя Денисовна", "4", "", ""}));
  auto p = NewProject();
  p->Normalize();
  ImportOutcome o = ImportTable(*p, t.table);
  EXPECT_EQ(o.result.TableKind, "нагрузка");
  EXPECT_EQ(o.result.DataRows, 5);
  EXPECT_EQ(o.result.NewLoads, 5);
  EXPECT_EQ(o.result.NewTeachers, 4);
  EXPECT_TRUE(o.result.Errors.empty());
  // A path in a folder that does not exist must give an error text.
  EXPECT_EQ(WriteImportTemplate(std::string(KEL_BUILD_DIR) + "/no such folder/t.xlsx").empty(), false);
}

TEST(Fixtures, MergedCellsFromOpenpyxlHoldForEveryRow) {
  auto [p, r] = importFile("load_merged_openpyxl.xlsx");
  EXPECT_EQ(r.TableKind, "нагрузка");
  EXPECT_EQ(r.DataRows, 6);
  // If any error is reported, the first one is printed so that the failing row can be found.
  EXPECT_TRUE(r.Errors.empty()) << r.Errors[0];
  EXPECT_EQ(names(p->Classes), (std::vector<std::string>{"5А", "5Б", "6А"}));
  ASSERT_EQ(p->Loads.size(), 6u);
  std::vector<std::string> classOf;
  for (auto& l : p->Loads) classOf.push_back(p->ClassName(l->Class));
  // A merged class cell applies to every row it spans, so consecutive loads share one class.
  EXPECT_EQ(classOf, (std::vector<std::string>{"5А", "5А", "5А", "5Б", "5Б", "6А"}));
  EXPECT_EQ(p->TeacherName(p->Loads[4]->Teacher), "Седова Анна Петровна");  // the merged teacher
  // A row with no teacher, even among merged cells, gets teacher 0.
  EXPECT_EQ(p->Loads[5]->Teacher, 0);
}
