/*
 * Checks the table import: text normalising, header and column detection, parsing of hours and
 * groups, and ImportTable's handling of each table kind. ImportTable searches the first rows for a
 * header, decides the kind of table from the columns it finds, then walks the data rows and finds
 * or creates classes, subjects, teachers, rooms and loads through ImportBook, counting what it
 * creates, updates and rejects in ImportResult. PreviewImport gives the same result without
 * touching the project, and cloneProject makes the deep, unnormalised copy that such a dry run
 * needs. A failed import changes nothing, while a successful one always normalises the project.
 */
#include <gtest/gtest.h>

#include "export/importer.h"

using namespace kel;

namespace {

// A new project normalised the way a real one would be before any import.
ProjectP fresh() {
  auto p = NewProject();
  p->Normalize();
  return p;
}

// Expects no table-level error; row errors stay in the returned result for the test to check.
ImportResult run(Project& p, const Table& t) {
  ImportOutcome o = ImportTable(p, t);
  EXPECT_EQ(o.err, "");
  return o.result;
}

// The ID comes from the project's own counter, and the short name is derived with ShortName unless
// one is given; the rate is always 18.
TeacherP addTeacher(Project& p, const std::string& name, const std::string& shortName = "") {
  auto t = std::make_shared<Teacher>();
  t->ID = p.NewID();
  t->Name = name;
  t->Short = shortName.empty() ? ShortName(name) : shortName;
  t->Rate = 18;
  p.Teachers.push_back(t);
  return t;
}

// The header of a full load table, in the same column order as the import template.
const TableRow kLoadHeader{"Класс", "Предмет", "Учитель", "Часов в неделю", "Группа", "Кабинет"};

}  // namespace

TEST(ImportText, NormAndCell) {
  // Spaces, a no-break space and a tab collapse into single spaces, the ends are trimmed, letters
  // are lowered and a small ё becomes е.
  EXPECT_EQ(norm("  Журавлёва\u00A0 Инна\tМарковна "), "журавлева инна марковна");
  EXPECT_EQ(norm("ЖУРАВЛЁВА"), "журавлёва");  // the capital is not folded
  // Only a small ё in the input is folded: the capital Ё is lowered to ё afterwards and stays,
  // which is why "ЖУРАВЛЁВА" keeps its ё.
  EXPECT_EQ(norm("Ёлка"), "ёлка");
  // An em space also counts as white space, so the result is empty.
  EXPECT_EQ(norm(" \u2003 "), "");
  TableRow row{"  5А ", "Русский\n язык"};
  // cell trims and collapses the same way, so a line break inside a cell becomes one space.
  EXPECT_EQ(cell(row, 0), "5А");
  EXPECT_EQ(cell(row, 1), "Русский язык");
  // Indexes past the end of the row, or below zero, give an empty string.
  EXPECT_EQ(cell(row, 2), "");
  EXPECT_EQ(cell(row, -1), "");
}

TEST(ImportCols, EveryHeaderSynonym) {
  struct Case {
    const char* header;
    int ImportCols::*role;  // null: no role
  };
  const Case cases[] = {
      {"Ставка (часов)", &ImportCols::rate},   {"Класс", &ImportCols::cls},
      {"Класс/Предмет", &ImportCols::cls},     {"Предмет", &ImportCols::subject},
      {"Дисциплина", &ImportCols::subject},    {"Учитель", &ImportCols::teacher},
      {"ФИО учителя", &ImportCols::teacher},   {"Ф.И.О.", &ImportCols::teacher},
      {"Ф. И. О.", &ImportCols::teacher},      {"Преподаватель", &ImportCols::teacher},
      {"Часов в неделю", &ImportCols::hours},  {"ЧАСЫ", &ImportCols::hours},
      {"Группа", &ImportCols::group},          {"Деление", &ImportCols::group},
      {"Кабинет №", &ImportCols::room},        {"Каб.", &ImportCols::room},
      {"каб", &ImportCols::room},              {"Каб. №", nullptr},
      {"Кратко", &ImportCols::shortName},      {"Краткое название", &ImportCols::shortName},
      {"Примечание", nullptr},
  };
  for (auto& c : cases) {
    // The header sits in column 1, so the matching role must report 1 and every other role -1.
    ImportCols got = detectCols({"", c.header});
    for (auto role : {&ImportCols::rate, &ImportCols::cls, &ImportCols::subject, &ImportCols::teacher,
                      &ImportCols::hours, &ImportCols::group, &ImportCols::room, &ImportCols::shortName})
      EXPECT_EQ(got.*role, role == c.role ? 1 : -1) << c.header;
  }
  // The first class column wins; a second one does not replace it, and a later column still gets
  // its own role.
  ImportCols two = detectCols({"Класс", "Класс (2)", "Предмет"});
  EXPECT_EQ(two.cls, 0);
  EXPECT_EQ(two.subject, 2);
}

TEST(ImportParse, Hours) {
  // A comma or a point may mark decimals and halves round up, so "4,5" gives 5 and "4.49" gives 4;
  // an exponent and a plus sign are accepted, and "0,3" parses as 0.
  const std::pair<const char*, int> good[] = {{"4,5", 5}, {"4.4", 4}, {"4.49", 4}, {"60", 60}, {"1e1", 10},
                                              {" 5 ", 5}, {"0", 0},   {"0,3", 0},  {"+3", 3},  {"18", 18}};
  for (auto& [s, h] : good) {
    HoursValue v = parseHours(s);
    EXPECT_TRUE(v.ok) << s;
    EXPECT_EQ(v.hours, h) << s;
  }
  // Rejected: blanks, more than 60 ("60,2"), negatives, NaN and infinity, trailing words, two
  // decimal marks and a value that overflows a double.
  for (const char* s : {"", "  ", "60,2", "-1", "NaN", "nan", "inf", "5 часов", "4,5,1", "abc", "1e400"})
    EXPECT_FALSE(parseHours(s).ok) << s;
}

TEST(ImportParse, Group) {
  struct Case {
    const char* in;
    int g, n;
  };
  // Accepted forms are g/n, "группа g из n" and "g n"; anything after a second slash is ignored,
  // and blanks, whole-class words, a hyphen and an em dash all mean 0 of 0.
  const Case good[] = {{"1/2", 1, 2},   {"группа 2 из 3", 2, 3}, {"2 3", 2, 3}, {"8/8", 8, 8},
                       {"1/2/5", 1, 2}, {"", 0, 0},              {"весь класс", 0, 0}, {"Весь", 0, 0},
                       {"-", 0, 0},     {"—", 0, 0},             {" — ", 0, 0}};
  for (auto& c : good) {
    GroupValue v = parseGroup(c.in);
    EXPECT_TRUE(v.ok) << c.in;
    EXPECT_EQ(v.group, c.g) << c.in;
    EXPECT_EQ(v.groups, c.n) << c.in;
  }
  // Rejected: a group above its count or zero, more than eight groups, one group in all, a lone
  // number, an en dash, words, and numbers that overflow.
  for (const char* s : {"3/2", "0/2", "1/9", "1/1", "2", "–", "половина", "99999999999999999999/2",
                        "1/99999999999999999999"})
    EXPECT_FALSE(parseGroup(s).ok) << s;
}

TEST(ImportTable, HeaderSearch) {
  auto p = fresh();
  // A title and an empty row come before the header, and the header is still found on the third
  // row.
  Table t{{"Нагрузка на 2026 год"}, {}, kLoadHeader, {"5А", "Математика", "", "5"}};
  ImportResult r = run(*p, t);
  EXPECT_EQ(r.TableKind, "нагрузка");
  EXPECT_EQ(r.DataRows, 1);
  EXPECT_EQ(r.NewLoads, 1);

  // Fifteen title rows push the header to the sixteenth row, which lies beyond the rows searched.
  Table late(15, TableRow{"заголовок"});
  late.push_back(kLoadHeader);
  late.push_back({"5А", "Математика", "", "5"});
  auto q = fresh();
  std::string before = EncodeProject(*q);
  EXPECT_EQ(ImportTable(*q, late).err, kImportNoHeader);
  // A table without a header leaves the project byte for byte as it was.
  EXPECT_EQ(EncodeProject(*q), before);
  // With one title row removed the header is the fifteenth row, the last one searched, and the
  // import succeeds.
  late.erase(late.begin());  // header now on row 15
  EXPECT_EQ(run(*q, late).NewLoads, 1);
}

TEST(ImportTable, TitleNamingAColumnDoesNotTakeTheHeaderRow) {
  // "классов" and "учителей" in a title would make it a one-column header
  auto p = fresh();
  ImportResult r = run(*p, {{"Нагрузка 5-х классов"}, kLoadHeader, {"5А", "Математика", "", "5"}});
  EXPECT_EQ(r.TableKind, "нагрузка");
  EXPECT_EQ(r.DataRows, 1);
  // "ФИО" and "Ставка" make a teachers table; the "№" column has no role and is ignored.
  r = run(*p, {{"Список учителей"}, {"№", "ФИО", "Ставка"}, {"1", "Орлов Павел", "20"}});
  EXPECT_EQ(r.TableKind, "учителя");
  ASSERT_EQ(p->Teachers.size(), 1u);
  EXPECT_EQ(p->Teachers.at(0)->Name, "Орлов Павел");
  // on a tie the earlier row wins, and data rows below the header never compete
  r = run(*p, {{"Класс"}, {"Класс (2)"}, {"5Б"}});
  // The header is the first row, so "Класс (2)" below it is a data row and becomes a class, next
  // to the 5А created earlier.
  EXPECT_EQ(r.DataRows, 2);
  EXPECT_EQ(p->Classes.size(), 3u) << "5А, Класс (2), 5Б";
}

TEST(ImportTable, Kinds) {
  struct Case {
    TableRow header;
    const char* kind;  // null: fails for want of hours
  };
  const Case cases[] = {
      {{"Класс", "Предмет", "Часов"}, "нагрузка"},
      {{"Учитель", "Предмет"}, "учителя"},
      {{"ФИО", "Ставка"}, "учителя"},
      {{"Предмет", "Кратко"}, "предметы"},
      {{"Класс"}, "классы"},
      {{"Класс", "Учитель"}, "классы"},
      {{"Класс", "Предмет", "Учитель"}, nullptr},
  };
  for (auto& c : cases) {
    auto p = fresh();
    // Each table has only a header, so the kind is decided from the header alone.
    ImportOutcome o = ImportTable(*p, {c.header});
    if (c.kind) {
      EXPECT_EQ(o.err, "") << c.kind;
      EXPECT_EQ(o.result.TableKind, c.kind);
    } else {
      // Class, subject and teacher without an hours column cannot be a load table, and no kind is
      // reported.
      EXPECT_EQ(o.err, kImportNeedHours);
      EXPECT_EQ(o.result.TableKind, "");
    }
  }
}

TEST(ImportTable, LoadRowsCreateWithDefaults) {
  auto p = fresh();
  // The row of blanks and a tab is skipped without an error and is not counted as a data row.
  ImportResult r = run(*p, {kLoadHeader,
                            {"5А", "Математика", "Гришина  Лидия Романовна", "5", "", "12"},
                            {" ", "", "\t"},
                            {"5А", "Английский язык", "Крылова Алла Глебовна", "3", "1/2", "21"}});
  EXPECT_EQ(r.DataRows, 2);
  EXPECT_EQ(r.NewClasses, 1);
  EXPECT_EQ(r.NewSubjects, 2);
  EXPECT_EQ(r.NewTeachers, 2);
  EXPECT_EQ(r.NewRooms, 2);
  EXPECT_EQ(r.NewLoads, 2);
  EXPECT_EQ(r.Updated, 0);
  EXPECT_TRUE(r.Errors.empty());

  auto& c = *p->Classes.at(0);
  EXPECT_EQ(c.Name, "5А");
  // New classes get a limit of 7 lessons per day and a busy grid of 84 slots.
  EXPECT_EQ(c.MaxPerDay, 7);
  EXPECT_EQ(c.Busy.size(), 84u);
  auto& t = *p->Teachers.at(0);
  EXPECT_EQ(t.Name, "Гришина Лидия Романовна");
  // The short name is derived from the full name, giving the surname and initials.
  EXPECT_EQ(t.Short, "Гришина Л.Р.");
  EXPECT_EQ(t.Rate, 18);
  EXPECT_EQ(t.MaxPerDay, 7);
  EXPECT_TRUE(t.Avoid.empty());
  auto& s = *p->Subjects.at(1);
  // A subject without a short name uses its full name as the short name.
  EXPECT_EQ(s.Short, "Английский язык");
  EXPECT_EQ(s.Difficulty, 5);
  EXPECT_EQ(s.MaxPerDay, 1);
  // Colours follow the number of subjects already present, so the second subject gets colour 1.
  EXPECT_EQ(s.Color, 1);
  EXPECT_EQ(p->Rooms.at(1)->Name, "21");
  // A new room gets capacity 1.
  EXPECT_EQ(p->Rooms.at(1)->Capacity, 1);
  auto& l = *p->Loads.at(1);
  EXPECT_EQ(l.Class, c.ID);
  EXPECT_EQ(l.Subject, s.ID);
  EXPECT_EQ(l.Teacher, p->Teachers.at(1)->ID);
  EXPECT_EQ(l.Room, p->Rooms.at(1)->ID);
  EXPECT_EQ(l.Hours, 3);
  EXPECT_EQ(l.Doubles, 0);
  EXPECT_EQ(l.Group, 1);
  EXPECT_EQ(l.GroupsOf, 2);
  // IDs come from the one counter, in creation order
  EXPECT_EQ(c.ID, 1);
  // One class, two subjects, two teachers, two rooms and two loads take IDs 1 to 9, leaving 10 as
  // the next ID.
  EXPECT_EQ(p->NextID, 1 + 1 + 2 + 2 + 2 + 2);
}

TEST(ImportTable, LoadRowsUpdate) {
  auto p = fresh();
  Table t{kLoadHeader, {"5А", "Математика", "Гришина Лидия Романовна", "4"}};
  run(*p, t);
  int32_t a = p->Teachers.at(0)->ID;
  // no teacher in the row: the existing line (any teacher) is updated
  ImportResult r = run(*p, {kLoadHeader, {"5А", "математика", "", "5"}});
  EXPECT_EQ(r.Updated, 1);
  EXPECT_EQ(r.NewLoads, 0);
  // Hours are updated while the line keeps its teacher, because the row names none.
  EXPECT_EQ(p->Loads.at(0)->Hours, 5);
  EXPECT_EQ(p->Loads.at(0)->Teacher, a);
  // the same file again creates nothing and counts every row as updated
  r = run(*p, {kLoadHeader, {"5А", "Математика", "Гришина Лидия Романовна", "4"}, {"5а", "Математика", "", "4"}});
  EXPECT_EQ(r.NewLoads, 0);
  // The lower-case "5а" finds 5А, so both rows land on the existing line.
  EXPECT_EQ(r.Updated, 2);
  EXPECT_EQ(r.Summary(), "обновлено: 2");
  // another teacher: a second line
  r = run(*p, {kLoadHeader, {"5А", "Математика", "Тихонова Зоя", "2"}});
  EXPECT_EQ(r.NewLoads, 1);
  ASSERT_EQ(p->Loads.size(), 2u);
  // a line without teacher takes the row's teacher and room
  p->Loads.at(1)->Teacher = 0;
  // "Петров" matches no teacher, so a new one is created; the first line has another teacher and
  // is left alone, so the teacherless second line takes the row.
  r = run(*p, {{"Класс", "Предмет", "Учитель", "Часы", "Кабинет"}, {"5А", "Математика", "Петров", "3", "7"}});
  EXPECT_EQ(r.Updated, 1);
  EXPECT_EQ(p->Loads.at(0)->Hours, 4);  // the first line has teacher A, not Петров
  // The matched line takes the row's teacher and its new room "7".
  EXPECT_EQ(p->Loads.at(1)->Teacher, p->Teachers.back()->ID);
  EXPECT_EQ(p->Loads.at(1)->Room, p->Rooms.back()->ID);
}

TEST(ImportTable, GroupLinesMatchOnGroupOnly) {
  auto p = fresh();
  run(*p, {kLoadHeader, {"5А", "Английский", "", "3", "1/2"}});
  // "1/3" matches the existing group 1 line by group number alone: hours become 2 but the group
  // count stays 2, and the whole-class row creates a new line with group 0.
  ImportResult r = run(*p, {kLoadHeader, {"5А", "Английский", "", "2", "1/3"}, {"5А", "Английский", "", "2", ""}});
  EXPECT_EQ(r.Updated, 1);
  EXPECT_EQ(r.NewLoads, 1);
  EXPECT_EQ(p->Loads.at(0)->GroupsOf, 2);
  EXPECT_EQ(p->Loads.at(0)->Hours, 2);
  EXPECT_EQ(p->Loads.at(1)->Group, 0);
}

TEST(ImportTable, DailyLimitOfSubjects) {
  struct Case {
    int days, startLimit, hours, wantLimit;
  };
  const Case cases[] = {
      {5, 1, 6, 2}, {5, 1, 12, 2}, {5, 1, 5, 1}, {6, 1, 12, 2}, {5, 3, 16, 3},  // never lowered
  };
  for (auto& c : cases) {
    auto p = fresh();
    p->Days = c.days;
    auto s = std::make_shared<Subject>();
    s->ID = p->NewID();
    s->Name = "Физкультура";
    s->Short = "Физ-ра";
    s->MaxPerDay = c.startLimit;
    p->Subjects.push_back(s);
    // The row names the subject by its short name in lower case, so the existing subject is found
    // and no new one is made.
    run(*p, {kLoadHeader, {"5А", "физ-ра", "", std::to_string(c.hours)}});
    EXPECT_EQ(p->Subjects.size(), 1u) << "found by its short name";
    EXPECT_EQ(s->MaxPerDay, c.wantLimit) << c.days << " " << c.hours;
  }
}

TEST(ImportTable, TeacherMatching) {
  auto p = fresh();
  TeacherP iv = addTeacher(*p, "Иванова Мария Петровна");
  TeacherP ze = addTeacher(*p, "Журавлёва Инна Марковна");
  TeacherP pe1 = addTeacher(*p, "Петров Олег");
  addTeacher(*p, "Петров Игорь");
  TeacherP sm = addTeacher(*p, "Смирнов Павел", "Паша");
  TeacherP ko = addTeacher(*p, "КОРОЛЁВ Ян");
  ImportResult r;
  // The book works on the project itself and counts the records it creates in r.
  ImportBook book(*p, r);
  EXPECT_EQ(book.teacherByName("иванова", 0), iv);                        // surname alone
  EXPECT_EQ(book.teacherByName("Иванова М.П.", 0), iv);                   // short name
  EXPECT_EQ(book.teacherByName("Журавлева Инна Марковна", 0), ze);        // small ё and е
  EXPECT_EQ(book.teacherByName("ЖУРАВЛЕВА", 0), ze);
  EXPECT_EQ(book.teacherByName(" паша ", 0), sm);
  EXPECT_EQ(book.teacherByName("Петров Олег", 0), pe1);
  EXPECT_EQ(r.NewTeachers, 0);
  TeacherP pet = book.teacherByName("Петров", 0);  // two Petrovs: a new teacher
  EXPECT_EQ(pet->Name, "Петров");
  EXPECT_EQ(r.NewTeachers, 1);
  TeacherP kor = book.teacherByName("КОРОЛЕВ Ян", 0);  // capital Ё and Е differ
  EXPECT_NE(kor, ko);
  EXPECT_EQ(r.NewTeachers, 2);
  EXPECT_EQ(book.teacherByName("Королёв Ян", 0), kor);  // small ё folds, and so meets the new one
  EXPECT_EQ(book.teacherByName("КОРОЛЁВ ЯН", 0), ko);
}

TEST(ImportTable, ClassSubjectAndRoomMatching) {
  auto p = fresh();
  ImportResult r;
  ImportBook book(*p, r);
  ClassP a = book.classByName("5А");
  EXPECT_EQ(book.classByName(" 5а "), a);
  SubjectP s = book.subjectByName("Русский язык", "Рус. яз.");
  EXPECT_EQ(s->Short, "Рус. яз.");
  // Case and doubled spaces are ignored when matching subjects.
  EXPECT_EQ(book.subjectByName("русский  ЯЗЫК", ""), s);
  // A subject is also found by its short name.
  EXPECT_EQ(book.subjectByName("рус. яз.", ""), s);
  RoomP k = book.roomByName("Каб 12");
  EXPECT_EQ(book.roomByName("каб 12"), k);
  EXPECT_EQ(r.NewClasses, 1);
  EXPECT_EQ(r.NewSubjects, 1);
  EXPECT_EQ(r.NewRooms, 1);
  // Twelve more subjects make thirteen, and the colours wrap so that the next one again gets
  // colour 1.
  for (int i = 0; i < 12; i++) book.subjectByName("Предмет " + std::to_string(i), "");
  EXPECT_EQ(p->Subjects.size(), 13u);
  EXPECT_EQ(book.subjectByName("Новый", "")->Color, 1);
}

TEST(ImportTable, TeachersSubjectsAndClassesTables) {
  auto p = fresh();
  addTeacher(*p, "Иванова Мария Петровна");
  // Rows: a surname alone finds the existing teacher and updates the rate, a blank rate gives 18,
  // a row without a name is skipped but counted, and an unreadable rate "x" creates the teacher
  // without an error.
  ImportResult r = run(*p, {{"ФИО", "Ставка"}, {"Иванова", "20"}, {"Сидоров Пётр", ""}, {"", "10"}, {"Орлов", "x"}});
  EXPECT_EQ(r.TableKind, "учителя");
  EXPECT_EQ(r.DataRows, 4);
  EXPECT_EQ(r.Updated, 1);
  EXPECT_EQ(r.NewTeachers, 2);
  EXPECT_EQ(p->Teachers.at(0)->Rate, 20);
  EXPECT_EQ(p->Teachers.at(1)->Rate, 18);
  EXPECT_TRUE(r.Errors.empty());
  // The surname alone finds the teacher created above, and "21,4" rounds to 21; the unchanged rate
  // of 20 is not counted as an update.
  r = run(*p, {{"ФИО", "Ставка"}, {"Иванова", "20"}, {"Сидоров", "21,4"}});
  EXPECT_EQ(r.Updated, 1);
  EXPECT_EQ(p->Teachers.at(1)->Rate, 21);

  // The row without a name is ignored, and "инф." finds the subject by its short name without
  // replacing that short name.
  r = run(*p, {{"Предмет", "Кратко"}, {"Информатика", "Инф."}, {"", "x"}, {"инф.", "Другое"}});
  EXPECT_EQ(r.TableKind, "предметы");
  EXPECT_EQ(r.NewSubjects, 1);
  EXPECT_EQ(p->Subjects.at(0)->Short, "Инф.");

  // "5 А" with a space is a different class from "5А", while "5а" is the same one, so two classes
  // are new.
  r = run(*p, {{"Класс"}, {"5А"}, {"5 А"}, {"5а"}});
  EXPECT_EQ(r.TableKind, "классы");
  EXPECT_EQ(r.NewClasses, 2);
  EXPECT_EQ(r.Summary(), "новых классов: 2");
}

TEST(ImportTable, RowErrors) {
  auto p = fresh();
  // Row numbers in messages count from 1 with the title row first, so the first data row is row 3.
  ImportResult r = run(*p, {{"x"},
                            kLoadHeader,
                            {"", "Математика", "", "5"},
                            {"5А", "Математика", "", "0,3"},
                            {"5А", "Математика", "", "много"},
                            {"5А", "Математика", "", "5", "3/2"},
                            {"5А", "Математика", "", "5"}});
  // Five data rows: the title and the header are not counted.
  EXPECT_EQ(r.DataRows, 5);
  EXPECT_EQ(r.FaultyRows, 4);
  ASSERT_EQ(r.Errors.size(), 4u);
  EXPECT_EQ(r.Errors[0], "строка 3: не указан класс или предмет");
  EXPECT_EQ(r.Errors[1], "строка 4: не понятно число часов «0,3»");
  EXPECT_EQ(r.Errors[2], "строка 5: не понятно число часов «много»");
  EXPECT_EQ(r.Errors[3], "строка 6: не понятна группа «3/2» — пишите, например, 1/2");
  EXPECT_EQ(r.NewLoads, 1);
  // The rows rejected for the class, the hours or the group create no records.
  EXPECT_EQ(r.NewClasses, 1) << "a faulty row creates nothing";
}

TEST(ImportTable, FiftyErrorTextsAndTheTrueCount) {
  auto p = fresh();
  Table t{kLoadHeader};
  // Sixty faulty rows and one good row.
  for (int i = 0; i < 60; i++) t.push_back({"5А", "Математика", "", "сто"});
  t.push_back({"5А", "Математика", "", "2"});
  ImportResult r = run(*p, t);
  // Only the first 50 messages are kept, while FaultyRows still counts all 60.
  EXPECT_EQ(r.Errors.size(), 50u);
  EXPECT_EQ(r.FaultyRows, 60);
  // The header is row 1 and the faulty rows are 2 to 61, so the fiftieth message is for row 51.
  EXPECT_EQ(r.Errors.back(), "строка 51: не понятно число часов «сто»");
  EXPECT_EQ(r.NewLoads, 1);
}

TEST(ImportTable, Summary) {
  ImportResult r;
  // With every count at zero the summary is a single "nothing new" sentence.
  EXPECT_EQ(r.Summary(), "новых данных нет — всё уже есть в расписании");
  // The summary leaves out the data row count and the errors; it lists the nonzero counts only.
  r.NewClasses = 1, r.NewTeachers = 2, r.NewSubjects = 3, r.NewRooms = 4, r.NewLoads = 5, r.Updated = 6;
  r.DataRows = 9;
  r.Errors = {"x"};
  EXPECT_EQ(r.Summary(),
            "новых классов: 1\nновых учителей: 2\nновых предметов: 3\nновых кабинетов: 4\nстрок нагрузки: 5\n"
            "обновлено: 6");
}

TEST(ImportTable, DryRunLeavesTheProjectUntouched) {
  auto p = fresh();
  run(*p, {kLoadHeader, {"5А", "Математика", "Гришина Лидия Романовна", "5", "", "12"}});
  auto lesson = std::make_shared<Lesson>();
  lesson->Load = p->Loads.at(0)->ID;
  lesson->Len = 1;
  lesson->Pinned = true;
  p->Lessons.push_back(lesson);
  p->Subs.clear();  // [] rather than null: the copy keeps that too
  const std::string before = EncodeProject(*p);
  const auto classes = p->Classes.vec();
  const auto teacher = *p->Teachers.at(0);
  const int32_t next = p->NextID;

  Table t{kLoadHeader,
          {"5А", "Математика", "", "6"},
          {"5Б", "Математика", "Гришина", "5", "1/2", "13"},
          {"5Б", "Новый предмет", "", "много"}};
  // The preview reports one update, one new load, the new class 5Б and one faulty row, just as the
  // real import will.
  ImportOutcome dry = PreviewImport(*p, t);
  ASSERT_EQ(dry.err, "");
  EXPECT_EQ(dry.result.Updated, 1);
  EXPECT_EQ(dry.result.NewLoads, 1);
  EXPECT_EQ(dry.result.NewClasses, 1);
  EXPECT_EQ(dry.result.FaultyRows, 1);

  EXPECT_EQ(EncodeProject(*p), before);
  // The class list still holds the same pointers, not equal copies.
  EXPECT_EQ(p->Classes.vec(), classes);  // the very same records
  EXPECT_EQ(p->Teachers.at(0)->Name, teacher.Name);
  EXPECT_EQ(p->Loads.at(0)->Hours, 5);
  EXPECT_EQ(p->NextID, next);

  // the real import then does what the preview said
  ImportResult real = run(*p, t);
  // The real import on the same table gives the same summary and the same error texts as the
  // preview.
  EXPECT_EQ(real.Summary(), dry.result.Summary());
  EXPECT_EQ(real.Errors, dry.result.Errors);
  EXPECT_EQ(p->Loads.at(0)->Hours, 6);
}

TEST(ImportTable, CloneIsDeepAndNotNormalised) {
  auto p = fresh();
  p->Days = 9;  // out of range: a normalised copy would say 5
  addTeacher(*p, "Иванова Мария");
  ProjectP c = cloneProject(*p);
  EXPECT_EQ(c->Days, 9);
  EXPECT_EQ(EncodeProject(*c), EncodeProject(*p));
  ASSERT_EQ(c->Teachers.size(), 1u);
  // The copy holds its own teacher records, not shared pointers, so editing the copy leaves the
  // source as it was.
  EXPECT_NE(c->Teachers.at(0), p->Teachers.at(0));
  c->Teachers.at(0)->Name = "x";
  EXPECT_EQ(p->Teachers.at(0)->Name, "Иванова Мария");
}

TEST(ImportTable, FailureChangesNothing) {
  auto p = fresh();
  p->Days = 9;  // an import that fails does not even normalise
  std::string before = EncodeProject(*p);
  // Class and subject without hours fail, and an empty table has no header.
  EXPECT_EQ(ImportTable(*p, {{"Класс", "Предмет"}, {"5А", "Математика"}}).err, kImportNeedHours);
  EXPECT_EQ(ImportTable(*p, {}).err, kImportNoHeader);
  EXPECT_EQ(EncodeProject(*p), before);
  // a successful one always normalises, row errors or not
  run(*p, {{"Класс"}});
  // The out-of-range day count of 9 is reset to 5 only once an import succeeds.
  EXPECT_EQ(p->Days, 5);
}
