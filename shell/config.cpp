/*
 * Reads and writes config.json. encodeConfig and decodeConfig turn Config to and from JSON,
 * rememberIn updates the recent list, and configFileIn works out the file locations. loadConfig
 * moves an older file into place, keeps an unparsable file aside, and records readOnly and why in
 * the ConfigFile. saveConfig reads that record, so a ConfigFile must pass through loadConfig
 * before saveConfig writes to it.
 */
#include "shell/config.h"

#include "model/json_tree.h"
#include "model/jsonw.h"
#include "model/text.h"
#include "shell/names.h"

namespace kel {

std::string encodeConfig(const Config& c) {
  JsonWriter w;
  w.beginObject();
  w.key("theme");
  w.integer(c.Theme);
  w.key("last");
  w.string(c.Last);
  w.key("orange");
  w.boolean(c.Orange);
  if (!c.Recent.empty()) {
    w.key("recent");
    w.beginArray();
    for (const std::string& r : c.Recent) w.string(r);
    w.endArray();
  }
  w.endObject();
  return w.take();
}

bool decodeConfig(std::string_view text, Config& c) {
  // Strips a UTF-8 byte-order mark; substr also copes with text shorter than three bytes.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  JNode root;
  if (!parseJsonTree(text, root) || root.t != JNode::Obj) return false;
  if (const JNode* v = root.find("theme"); v && v->t == JNode::Int)
    c.Theme = static_cast<int>(v->i < -1000 ? -1000 : v->i > 1000 ? 1000 : v->i);
  if (const JNode* v = root.find("last"); v && v->t == JNode::Str) c.Last = v->s;
  if (const JNode* v = root.find("orange"); v && v->t == JNode::Bool) c.Orange = v->b;
  if (const JNode* v = root.find("recent"); v && v->t == JNode::Arr) {
    // The list is replaced as a whole. Non-strings and empty strings are skipped and at most
    // kMaxRecent entries are kept. A "recent" that is not an array leaves the old list.
    c.Recent.clear();
    for (const JNode& e : v->a)
      if (e.t == JNode::Str && !e.s.empty() && c.Recent.size() < kMaxRecent) c.Recent.push_back(e.s);
  }
  return true;
}

void rememberIn(Config& c, const std::string& path) {
  c.Last = path;
  // For example, Recent {"a", "B"} with path "b" gives {"b", "a"}. A new path added to a full list
  // of 10 keeps only the first 9 old entries.
  std::vector<std::string> r{path};
  for (const std::string& e : c.Recent) {
    if (r.size() >= kMaxRecent) break;
    if (!equalFold(e, path)) r.push_back(e);
  }
  c.Recent = std::move(r);
}

ConfigFile configFileIn(const std::string& dir, const std::string& appDataEnv) {
  ConfigFile f;
  f.path = joinPath(dir, "config.json");
  if (!appDataEnv.empty()) f.legacyPath = joinPath(joinPath(joinPath(appDataEnv, "Halvick"), "Kelmora"), "config.json");
  return f;
}

std::string badConfigPath(const ConfigFile& file) { return file.path + ".bad"; }

Config loadConfig(FileSys& fs, ConfigFile& file) {
  file.readOnly = false;
  file.why.clear();
  file.keptAs.clear();
  // The older file is copied only when the new one is missing; failures to read or copy it are
  // ignored.
  if (!fs.exists(file.path) && !file.legacyPath.empty()) {
    FileData old = fs.read(file.legacyPath);
    if (old.err.empty()) fs.writeAtomic(file.path, old.data);
  }
  Config c;
  if (fs.exists(file.path)) {
    FileData d = fs.read(file.path);
    // Decoding into a copy means a failed decode leaves the defaults in c.
    Config read = c;
    if (d.err.empty() && decodeConfig(d.data, read)) {
      c = read;
    } else {
      // what cannot be kept aside is never overwritten
      file.why = !d.err.empty() ? d.err : fs.writeAtomic(badConfigPath(file), d.data);
      file.readOnly = !file.why.empty();
      if (!file.readOnly) file.keptAs = badConfigPath(file);
    }
  }
  // A missing or false "orange" resets the theme to the default once and saves. The save's result
  // is ignored; a read-only file just returns its reason.
  if (!c.Orange) {
    c.Theme = themeDefault;
    c.Orange = true;
    saveConfig(fs, file, c);
  }
  if (c.Theme < 0) c.Theme = 0;
  if (c.Theme > themeCount - 1) c.Theme = themeCount - 1;
  return c;
}

Error saveConfig(FileSys& fs, const ConfigFile& file, const Config& c) {
  if (file.readOnly) return file.why;
  return fs.writeAtomic(file.path, encodeConfig(c));
}

}  // namespace kel
