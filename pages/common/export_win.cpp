/*
 * Windows ends of the export sequence: each runs saveExport or printExport on the application and
 * opens a non-empty returned path with the shell.
 */
#include "pages/common/export_win.h"

#include "shell/app_win.h"
#include "win/win32_win.h"

namespace kel {

namespace {
void openWritten(const std::string& path) {
  if (!path.empty()) ShellOpen(path);
}
}  // namespace

void saveAndOpen(const FileDialogSpec& d, std::string_view failLead, const ExportWriter& write, std::string_view saved) {
  openWritten(saveExport(app, d, failLead, write, saved));
}

void printAndOpen(const std::string& path, std::string_view ext, const ExportWriter& write) {
  openWritten(printExport(app, path, ext, write));
}

}  // namespace kel
