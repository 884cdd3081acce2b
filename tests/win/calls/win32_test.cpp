/*
 * Unit tests of the platform layer's pure parts, with no window shown: the UTF-16 conversion ring,
 * the file dialog filter and name buffers, folder choice, and the error-log record and box texts.
 * The folder tests pass a lambda over a std::map as EnvFn, so each fallback is driven by setting
 * or clearing one entry.
 */
#include "win/win32.h"

#include <gtest/gtest.h>

#include <map>

#include "kel_version.h"
#include "model/text.h"
#include "win/safe.h"

namespace kel {
namespace {

TEST(Utf16Ring, DropsNulAndReplacesInvalidBytes) {
  using namespace std::string_literals;
  EXPECT_EQ(std::u16string(utf16Ring().put("a\0b"s)), u"ab");
  EXPECT_EQ(std::u16string(utf16Ring().put("Школа")), u"Школа");
  // An invalid byte becomes the single unit U+FFFD, and the letters around it stay.
  EXPECT_EQ(std::u16string(utf16Ring().put("x\xFFy")), u"x\uFFFDy");
  EXPECT_EQ(std::u16string(utf16Ring().put("")), u"");
}

TEST(Utf16Ring, ConversionAfter1024ReusesTheFirstSlot) {
  Utf16Ring ring;
  const char16_t* first = ring.put("first");
  // After one conversion the count is 1 and the text lands in slot 0; the 1025th conversion wraps
  // to slot 0 again.
  EXPECT_EQ(Utf16Ring::slotOf(ring.count()), 0u);
  const char16_t* second = ring.put("second");
  // Fills slots up to 1023, so the next conversion is the first to reuse a slot.
  for (int i = 3; i <= 1024; ++i) ring.put("n" + std::to_string(i));
  // conversions 1..1024 are all still intact
  EXPECT_EQ(std::u16string(first), u"first");
  EXPECT_EQ(std::u16string(second), u"second");
  EXPECT_EQ(ring.slot(1023), u"n1024");
  // This reuses slot 0, the one that held first; second, in slot 1, must be unchanged.
  ring.put("replacement");
  EXPECT_EQ(ring.count(), 1025u);
  EXPECT_EQ(Utf16Ring::slotOf(1025), 0u);
  EXPECT_EQ(ring.slot(0), u"replacement");
  EXPECT_EQ(std::u16string(second), u"second");
}

TEST(FileDialog, FilterBecomesNulSeparatedPairs) {
  std::u16string f = dialogFilter("Книга Excel (*.xlsx)|*.xlsx");
  EXPECT_EQ(f, std::u16string(u"Книга Excel (*.xlsx)\0*.xlsx\0\0", 29));
  std::u16string two = dialogFilter("Расписание Kelmora (*.kmr)|*.kmr|Все файлы (*.*)|*.*");
  EXPECT_EQ(two, std::u16string(u"Расписание Kelmora (*.kmr)\0*.kmr\0Все файлы (*.*)\0*.*\0\0", 54));
}

TEST(FileDialog, InitialNameIsCutTo1023Units) {
  struct Case {
    std::string name;
    size_t kept;
  };
  std::string pair = "\xF0\x9F\x98\x80";  // one character, two UTF-16 units
  const Case cases[] = {
      {"", 0},
      {"Школа — копия.kmr", 17},
      {std::string(1023, 'a'), 1023},
      {std::string(1500, 'a'), 1023},
      {std::string(1022, 'a') + pair, 1022},  // the pair would not fit whole
      {std::string(1021, 'a') + pair, 1023},
  };
  // For the pair rows, 1022 units plus a two-unit pair would need 1024, so the pair is dropped
  // whole and 1022 are kept; after 1021 units it fits, giving 1023.
  for (const Case& c : cases) {
    std::u16string buf = dialogNameBuffer(c.name);
    // In every case the buffer has kFileBufUnits units and unit 1023 is NUL, so the name is
    // whatever comes before the first NUL.
    ASSERT_EQ(buf.size(), kFileBufUnits);
    EXPECT_EQ(buf[1023], 0) << c.name.size();
    size_t len = buf.find(char16_t(0));
    EXPECT_EQ(len, c.kept) << c.name.size();
  }
  EXPECT_EQ(bufferText(dialogNameBuffer("Школа.kmr").data(), kFileBufUnits), "Школа.kmr");
}

TEST(Folders, DocumentsFallBackToProfileThenDot) {
  std::map<std::string, std::string> env;
  EnvFn get = [&](const char* n) { return env.count(n) ? env[n] : std::string(); };
  // A known Documents folder wins; otherwise Documents is appended to USERPROFILE without doubling
  // a trailing backslash, and with no profile the result is the current folder.
  EXPECT_EQ(documentsDirFrom("C:\\Users\\u\\Documents", get), "C:\\Users\\u\\Documents");
  env["USERPROFILE"] = "C:\\Users\\Ира";
  EXPECT_EQ(documentsDirFrom("", get), "C:\\Users\\Ира\\Documents");
  env["USERPROFILE"] = "C:\\Users\\u\\";
  EXPECT_EQ(documentsDirFrom("", get), "C:\\Users\\u\\Documents");
  env["USERPROFILE"] = "";
  EXPECT_EQ(documentsDirFrom("", get), ".");
}

TEST(Folders, AppDataFallsBackToTheTemporaryFolder) {
  std::map<std::string, std::string> env;
  EnvFn get = [&](const char* n) { return env.count(n) ? env[n] : std::string(); };
  std::string tmp = joinPath("tmpdir", "");
  // With APPDATA unset the temporary folder is the base; once APPDATA is set, it wins.
  EXPECT_EQ(appDataDirFrom(get, tmp), joinPath(joinPath("tmpdir", "Vintrel"), "Kelmora"));
  env["APPDATA"] = "roaming";
  EXPECT_EQ(appDataDirFrom(get, tmp), joinPath(joinPath("roaming", "Vintrel"), "Kelmora"));
  // joinPath adds no separator after one that is already there, of either kind, and an empty first
  // part gives the second alone.
  EXPECT_EQ(joinPath("a/", "b"), "a/b");
  EXPECT_EQ(joinPath("a\\", "b"), "a\\b");
  EXPECT_EQ(joinPath("", "b"), "b");
}

TEST(ErrorLog, RecordLayout) {
  LogTime t{2026, 3, 5, 8, 7, 9};
  // Fields are zero-padded: month 3 becomes 03, hour 8 becomes 08, second 9 becomes 09.
  EXPECT_EQ(formatLogTime(t), "2026-03-05 08:07:09");
  // A record is the bracketed time, the version header, the description, the stack lines as given,
  // then an empty line.
  EXPECT_EQ(formatLogRecord(t, "index 5 out of range", "  a.exe+0x10\n  b.dll+0x20\n"),
            "[2026-03-05 08:07:09] Kelmora " KEL_VERSION ": index 5 out of range\n"
            "  a.exe+0x10\n  b.dll+0x20\n\n");
  // a description full of format directives stays as it is
  EXPECT_EQ(formatLogRecord(t, "%s %v %d %n", ""),
            "[2026-03-05 08:07:09] Kelmora " KEL_VERSION ": %s %v %d %n\n\n");
}

TEST(ErrorLog, BoxNamesTheFileOnlyWhenWritten) {
  // The file sentence and the request appear only when the log was written; the description's %s
  // is kept literally.
  EXPECT_EQ(panicBoxText("boom %s", "C:\\A\\error.log", true),
            "Произошла внутренняя ошибка, работа продолжится.\n\nboom %s\n\n"
            "Подробности записаны в файл:\nC:\\A\\error.log\n\nПришлите этот файл разработчику.");
  EXPECT_EQ(panicBoxText("boom", "C:\\A\\error.log", false),
            "Произошла внутренняя ошибка, работа продолжится.\n\nboom");
}

TEST(ErrorLog, DescribesCaughtFailures) {
  // describeFailure gets the captured exception, which gives what() for a std::exception and a
  // fixed text for anything else, such as a thrown int.
  auto caught = [](auto thrower) {
    try {
      thrower();
    } catch (...) {
      return describeFailure(std::current_exception());
    }
    return std::string();
  };
  EXPECT_EQ(caught([] { throw std::runtime_error("bad index"); }), "bad index");
  EXPECT_EQ(caught([] { throw 42; }), "unknown failure");
  // vector::at on an empty vector throws out_of_range, whose message depends on the library, so
  // only a non-empty text is required.
  EXPECT_NE(caught([] { (void)std::vector<int>{}.at(3); }), "");
}

}  // namespace
}  // namespace kel
