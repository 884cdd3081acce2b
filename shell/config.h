// The per-user settings: config.json in the per-user data folder.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "kit/gfx.h"
#include "shell/filesys.h"

namespace kel {

struct Config {
  int Theme = themeDefault;
  std::string Last;
  bool Orange = false;
  std::vector<std::string> Recent;  // newest first, at most kMaxRecent

  bool operator==(const Config&) const = default;
};

constexpr int kMaxRecent = 10;

// JSON indented by one blank; keys theme, last, orange, recent (left out when empty).
std::string encodeConfig(const Config& c);
// Over the values already in c; keys match without regard to case, unknown keys are ignored, a
// value of the wrong type keeps that field. False when the text is not a JSON object (c is
// then unchanged).
bool decodeConfig(std::string_view text, Config& c);

// Puts path at the head of the recent list, without its earlier entries that differ from it
// only in letter case, and makes it the last project.
void rememberIn(Config& c, const std::string& path);

// Where the settings live, and whether they may be written.
struct ConfigFile {
  std::string path;        // .../Vintrel/Kelmora/config.json
  std::string legacyPath;  // .../Halvick/Kelmora/config.json, empty when there is none
  // Set when config.json exists but could not be read, or could not be parsed and not be
  // kept aside either: it is then never overwritten, so its contents survive, and why.
  bool readOnly = false;
  Error why;
  // Where a config.json that could not be parsed was kept at this start (badConfigPath),
  // empty when it was read.
  std::string keptAs;
};

// Where a config.json that cannot be parsed is kept (config.json.bad, replacing an older one)
// before the settings are written anew.
std::string badConfigPath(const ConfigFile& file);

// The settings file in the per-user folder dir, and the older one under the APPDATA value
// (none when it is empty).
ConfigFile configFileIn(const std::string& dir, const std::string& appDataEnv);

// Reads the settings (copying the older file first when the new one is missing), forces the
// default theme once, and limits the theme to 0..11.
Config loadConfig(FileSys& fs, ConfigFile& file);
// Writes the settings through a temporary file; the error, empty when written. A file that is
// never overwritten gives its reason.
Error saveConfig(FileSys& fs, const ConfigFile& file, const Config& c);

}  // namespace kel
