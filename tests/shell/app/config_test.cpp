/*
 * Checks the settings round trip: encodeConfig writes a fixed key order, decodeConfig reads over
 * whatever values the target already holds, and rememberIn keeps the recent list. The LoadCase
 * fixture pairs a MemFS with a ConfigFile, so loadConfig's choices can be seen in the fake's files
 * and write log. Those choices are to write defaults, copy the older folder's file, keep damaged
 * bytes aside, or refuse to write. saveConfig is then expected to report a write that cannot
 * happen rather than hide it. The last two tests run against the real file system in a temporary
 * folder.
 */
#include <gtest/gtest.h>

#include "fakes.h"
#include "shell/config.h"
#include "support/testutil.h"

using namespace kel;
using kel::test::MemFS;

namespace {

TEST(Config, EncodeKeysInOrder) {
  Config c;
  // Defaults encode as theme 10, an empty last and orange false; recent is left out while the list
  // is empty.
  EXPECT_EQ(encodeConfig(c), "{\n \"theme\": 10,\n \"last\": \"\",\n \"orange\": false\n}");
  c.Theme = 3;
  c.Last = "C:\\Док\\a.kmr";
  c.Orange = true;
  c.Recent = {"C:\\Док\\a.kmr", "C:\\b<1>.kmr"};
  EXPECT_EQ(encodeConfig(c),
            "{\n \"theme\": 3,\n \"last\": \"C:\\\\Док\\\\a.kmr\",\n \"orange\": true,\n \"recent\": [\n"
            "  \"C:\\\\Док\\\\a.kmr\",\n  \"C:\\\\b\\u003c1\\u003e.kmr\"\n ]\n}");
  Config back;
  // Decoding the encoded text must give back an equal Config, recent list included.
  ASSERT_TRUE(decodeConfig(encodeConfig(c), back));
  EXPECT_EQ(back, c);
}

TEST(Config, DecodeOverDefaults) {
  Config c;
  // Key names match whatever their case, and an unknown key holding an array is skipped without
  // failing the decode.
  ASSERT_TRUE(decodeConfig(R"({"Theme": 4, "LAST": "x.kmr", "orange": true, "extra": [1, 2]})", c));
  EXPECT_EQ(c.Theme, 4);
  EXPECT_EQ(c.Last, "x.kmr");
  EXPECT_TRUE(c.Orange);
  EXPECT_TRUE(c.Recent.empty());

  // Wrong types keep their fields; the rest is read.
  Config d;
  // A string theme, a number last and a number orange are ignored, so d keeps its defaults; in
  // recent the number 3 and the empty string are dropped, leaving a and b.
  ASSERT_TRUE(decodeConfig(R"({"theme": "5", "last": 7, "orange": 1, "recent": ["a", 3, "", "b"]})", d));
  EXPECT_EQ(d.Theme, 10);
  EXPECT_EQ(d.Last, "");
  EXPECT_FALSE(d.Orange);
  EXPECT_EQ(d.Recent, (std::vector<std::string>{"a", "b"}));
  Config e;
  // A fractional theme, a string recent and a null last are all rejected, so e stays equal to a
  // default Config.
  ASSERT_TRUE(decodeConfig(R"({"theme": 2.5, "recent": "a", "last": null})", e));
  EXPECT_EQ(e, Config{});

  // Not JSON, or not an object.
  Config f;
  // Each failed decode must leave f untouched, which the check after the three calls confirms.
  EXPECT_FALSE(decodeConfig("{\"theme\": 3", f));
  EXPECT_FALSE(decodeConfig("[1]", f));
  EXPECT_FALSE(decodeConfig("", f));
  EXPECT_EQ(f, Config{});
  // A byte-order mark is allowed; a list longer than ten is cut.
  std::string many = "\xEF\xBB\xBF{\"recent\": [";
  // Builds a recent array of twelve strings, "0" through "11", after the mark.
  for (int i = 0; i < 12; i++) many += (i ? ",\"" : "\"") + std::to_string(i) + "\"";
  ASSERT_TRUE(decodeConfig(many + "]}", f));
  EXPECT_EQ(f.Recent.size(), 10u);
}

TEST(Config, Remember) {
  Config c;
  c.Recent = {"c:\\a\\X.KMR", "C:\\B\\y.kmr"};
  // The stored c:\a\X.KMR matches the new path without regard to case, so it is removed and the
  // new spelling goes to the front.
  rememberIn(c, "C:\\A\\x.kmr");
  EXPECT_EQ(c.Last, "C:\\A\\x.kmr");
  EXPECT_EQ(c.Recent, (std::vector<std::string>{"C:\\A\\x.kmr", "C:\\B\\y.kmr"}));
  // After these two calls the list holds three entries, the later Cyrillic spelling having
  // replaced the earlier one at the front.
  rememberIn(c, "C:\\Школа\\Гимназия.kmr");
  rememberIn(c, "c:\\школа\\ГИМНАЗИЯ.kmr");  // Cyrillic case folds too
  EXPECT_EQ(c.Recent.size(), 3u);
  EXPECT_EQ(c.Recent[0], "c:\\школа\\ГИМНАЗИЯ.kmr");

  Config d;
  // Eleven distinct paths are remembered; the list keeps the ten newest, newest first, so /p/1.kmr
  // is gone.
  for (int i = 1; i <= 11; i++) rememberIn(d, "/p/" + std::to_string(i) + ".kmr");
  ASSERT_EQ(d.Recent.size(), 10u);
  EXPECT_EQ(d.Recent.front(), "/p/11.kmr");
  EXPECT_EQ(d.Recent.back(), "/p/2.kmr");
}

struct LoadCase : ::testing::Test {
  MemFS fs;
  // The first argument is the settings folder and the second the root from which the legacy path
  // is built.
  ConfigFile file = configFileIn("/appdata/Vintrel/Kelmora", "/appdata");
  std::string legacy = file.legacyPath;
};

TEST_F(LoadCase, FilePlaces) {
  EXPECT_EQ(file.path, joinPath("/appdata/Vintrel/Kelmora", "config.json"));
  // The legacy file sits under the root in Halvick/Kelmora, while an empty root gives no legacy
  // path at all.
  EXPECT_EQ(legacy, joinPath(joinPath(joinPath("/appdata", "Halvick"), "Kelmora"), "config.json"));
  EXPECT_TRUE(configFileIn("/tmp/Vintrel/Kelmora", "").legacyPath.empty());
}

TEST_F(LoadCase, NewFileGetsTheDefaultThemeOnce) {
  // With no file, loadConfig returns theme 10 with orange set and writes that once; the second
  // load finds it and writes nothing.
  Config c = loadConfig(fs, file);
  EXPECT_EQ(c.Theme, 10);
  EXPECT_TRUE(c.Orange);
  ASSERT_EQ(fs.writesTo(file.path), 1);
  EXPECT_EQ(fs.files[file.path], "{\n \"theme\": 10,\n \"last\": \"\",\n \"orange\": true\n}");
  Config again = loadConfig(fs, file);
  EXPECT_EQ(again, c);
  EXPECT_EQ(fs.writesTo(file.path), 1);  // nothing more to write
}

TEST_F(LoadCase, WithoutOrangeMovesToThemeTen) {
  // The stored file has no orange key, so loading resets theme 3 to 10, keeps the other fields and
  // rewrites the file.
  fs.files[file.path] = R"({"theme": 3, "last": "/p/a.kmr", "recent": ["/p/a.kmr"], "zzz": 1})";
  Config c = loadConfig(fs, file);
  EXPECT_EQ(c.Theme, 10);
  EXPECT_EQ(c.Last, "/p/a.kmr");
  Config stored;
  ASSERT_TRUE(decodeConfig(fs.files[file.path], stored));
  EXPECT_EQ(stored, c);
  EXPECT_EQ(fs.files[file.path].find("zzz"), std::string::npos);  // unknown keys drop at the write
}

TEST_F(LoadCase, ThemeIsLimited) {
  // Themes are held to 0..11: 25 becomes 11 and -3 becomes 0, while the bounds pass unchanged.
  for (auto [raw, want] : {std::pair{25, 11}, {-3, 0}, {11, 11}, {0, 0}}) {
    fs.files[file.path] = "{\"theme\": " + std::to_string(raw) + ", \"orange\": true}";
    EXPECT_EQ(loadConfig(fs, file).Theme, want) << raw;
  }
  // Clamping alone does not rewrite the file, as these files already carry orange.
  EXPECT_EQ(fs.writes.size(), 0u);
}

TEST_F(LoadCase, OlderFolderIsCopiedWhileTheNewFileIsMissing) {
  const std::string old = "{\"theme\": 4, \"orange\": true, \"last\": \"/p/old.kmr\"}";
  fs.files[legacy] = old;
  // Only the legacy file exists, so its bytes are copied to the new path and read.
  Config c = loadConfig(fs, file);
  EXPECT_EQ(c.Theme, 4);
  EXPECT_EQ(c.Last, "/p/old.kmr");
  EXPECT_EQ(fs.files[file.path], old);  // copied unchanged
  // Once the new file exists the older one is not read again.
  fs.files[legacy] = "{\"theme\": 7, \"orange\": true}";
  EXPECT_EQ(loadConfig(fs, file).Theme, 4);
  // Without APPDATA there is nothing to copy from.
  MemFS bare;
  ConfigFile noEnv = configFileIn("/tmp/Vintrel/Kelmora", "");
  EXPECT_EQ(loadConfig(bare, noEnv).Theme, 10);
}

TEST_F(LoadCase, DamagedFileIsKeptAsideOnceThenWrittenAnew) {
  const std::string damaged = "{\"theme\": 3, \"last\": \"/p/a.kmr\", \"recent\": [\"/p/a.kmr\"";
  fs.files[file.path] = damaged;
  fs.files[badConfigPath(file)] = "older damage";
  // The file ends mid-array, so decoding fails: its bytes replace the older kept copy and the
  // defaults are returned with writing still allowed.
  Config c = loadConfig(fs, file);
  EXPECT_FALSE(file.readOnly);
  EXPECT_EQ(file.keptAs, badConfigPath(file));
  EXPECT_EQ(c.Theme, 10);
  EXPECT_EQ(fs.files[badConfigPath(file)], damaged);  // replaces the older one
  rememberIn(c, "/p/b.kmr");
  // Saving over the damaged path is allowed once its bytes are kept aside.
  saveConfig(fs, file, c);
  Config stored;
  ASSERT_TRUE(decodeConfig(fs.files[file.path], stored));
  EXPECT_EQ(stored.Last, "/p/b.kmr");
  // the next run reads the new file and leaves the kept one alone
  int kept = fs.writesTo(badConfigPath(file));
  // A readable file clears keptAs, so keptAs reports only the load that set bytes aside.
  EXPECT_EQ(loadConfig(fs, file).Last, "/p/b.kmr");
  EXPECT_EQ(fs.writesTo(badConfigPath(file)), kept);
  EXPECT_EQ(file.keptAs, "");

  // when it cannot be kept aside, it is never overwritten
  MemFS full;
  full.files[file.path] = damaged;
  // Every write fails, so the damaged bytes cannot be kept aside and the load marks the file
  // read-only.
  full.failWrite = [](const std::string&) { return true; };
  ConfigFile f2 = file;
  Config c2 = loadConfig(full, f2);
  EXPECT_TRUE(f2.readOnly);
  EXPECT_EQ(f2.keptAs, "");
  EXPECT_EQ(saveConfig(full, f2, c2), "disk full");  // said, not passed off as written
  EXPECT_EQ(full.files[file.path], damaged);
}

// More than one value, or a second byte-order mark, is not a settings file: the defaults, and
// the bytes kept aside.
TEST_F(LoadCase, BytesAfterTheValueAreDamage) {
  const std::string value = R"({"theme": 3, "orange": true, "last": "/p/a.kmr"})", bom = "\xEF\xBB\xBF";
  // Three damaged forms: a NUL and text after the object, two byte-order marks, and a second
  // object; each yields defaults and lands whole in the kept copy.
  for (const std::string& bytes : {value + '\0' + "garbage", bom + bom + value, value + " {}"}) {
    fs.files[file.path] = bytes;
    Config c = loadConfig(fs, file);
    EXPECT_EQ(c.Theme, 10);
    EXPECT_EQ(c.Last, "");
    EXPECT_EQ(fs.files[badConfigPath(file)], bytes);
  }
  // One mark and trailing whitespace are accepted, so theme 3 is read.
  fs.files[file.path] = bom + value + "\n";
  EXPECT_EQ(loadConfig(fs, file).Theme, 3);
}

TEST_F(LoadCase, UnreadableFileIsNeverOverwritten) {
  // The file exists but cannot be read, so loadConfig marks it read-only and saveConfig returns
  // the read error without writing.
  fs.unreadable.insert(file.path);
  Config c = loadConfig(fs, file);
  EXPECT_TRUE(file.readOnly);
  EXPECT_EQ(saveConfig(fs, file, c), "access denied");
  EXPECT_EQ(fs.writesTo(file.path), 0);
  // A later run that reads it writes again.
  fs.unreadable.clear();
  fs.files[file.path] = "{\"orange\": true}";
  loadConfig(fs, file);
  EXPECT_FALSE(file.readOnly);
}

// A folder where config.json goes: nothing is written, and every write says so.
TEST(Config, AFolderInPlaceOfTheFileFailsAloud) {
  test::TempDir dir;
  ConfigFile file = configFileIn(dir.path(""), "");
  // makeDirs returns an empty Error on success, so a folder now stands at the settings path.
  ASSERT_EQ(makeDirs(file.path), "");
  Config c = loadConfig(realFileSys(), file);
  c.Theme = 3;
  Error e = saveConfig(realFileSys(), file, c);
  // The save must fail with a message naming the path, leave the folder in place and create no
  // kept-aside copy.
  EXPECT_NE(e.find(file.path), std::string::npos) << e;
  EXPECT_TRUE(dirExists(file.path));
  EXPECT_FALSE(fileExists(badConfigPath(file)));
}

TEST(Config, RealFileIsReplacedWhole) {
  test::TempDir dir;
  ConfigFile file = configFileIn(dir.path(""), "");
  Config c = loadConfig(realFileSys(), file);
  rememberIn(c, dir.path("Школа.kmr"));
  saveConfig(realFileSys(), file, c);
  Config back;
  ASSERT_TRUE(decodeConfig(test::readAll(file.path), back));
  EXPECT_EQ(back, c);
  // No temporary file may be left beside the settings file after the save.
  EXPECT_TRUE(test::tempFilesBeside(file.path).empty());
}

}  // namespace
