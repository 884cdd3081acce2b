/*
 * Runs an export's writer and reports the outcome: written turns running out of memory into
 * kExportNoMemoryText and shows any error in a box. saveExport first asks for a save path, while
 * printExport writes to the path it is given. Each returns the path only when its extension is the
 * kind written, else an empty string.
 */
#include "pages/common/export.h"

#include "export/export.h"
#include "model/nomem.h"
#include "shell/names.h"

namespace kel {

namespace {

bool written(AppCore& app, const std::string& path, std::string_view failLead, const ExportWriter& write) {
  Error err = orNoMemory(kExportNoMemoryText, [&] { return write(path); });
  if (err.empty()) return true;
  app.sysMsgBox(std::string(failLead) + err, BoxStyle::Error);
  return false;
}

}  // namespace

std::string saveExport(AppCore& app, const FileDialogSpec& dialog, std::string_view failLead, const ExportWriter& write,
                       std::string_view saved) {
  // A copy, so the caller's spec stays as it was while the dialog is forced into save mode.
  FileDialogSpec d = dialog;
  d.save = true;
  std::string path = app.sysFileDialog(d);
  if (path.empty() || !written(app, path, failLead, write)) return {};
  app.setStatus(saved.empty() ? "Сохранено: " + fileName(path) : std::string(saved));
  // the user may have typed any name: only a file of the kind written is opened
  return mayOpenFile(path, "." + d.defExt) ? path : std::string();
}

std::string printExport(AppCore& app, const std::string& path, std::string_view ext, const ExportWriter& write) {
  if (!written(app, path, "Ошибка:\n", write)) return {};
  return mayOpenFile(path, ext) ? path : std::string();
}

}  // namespace kel
