// The export commands' one sequence apart from the window system: the file is written where the
// user chose in a save dialog (or, for a printable page, where the program put it), a failure is
// shown in a box, a chosen file is named in the status line, and the written file is opened only
// when it has the kind of file the command wrote.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "model/fsio.h"
#include "shell/app.h"

namespace kel {

using ExportWriter = std::function<Error(const std::string& path)>;

// A file the user names in the save dialog d (its default extension is the kind written):
// written, then the status saved, or "Сохранено: " and the file's name. A failure shows
// failLead and the error in an error box; a writer that runs out of memory fails with
// kExportNoMemoryText. Returns the path to open: empty when the dialog was
// cancelled, the write failed, or the chosen name has another extension.
std::string saveExport(AppCore& app, const FileDialogSpec& d, std::string_view failLead, const ExportWriter& write,
                       std::string_view saved = {});

// A printable page at path, of the kind ext (".html"): written and opened, no status; a failure
// shows "Ошибка:\n" and the error.
std::string printExport(AppCore& app, const std::string& path, std::string_view ext, const ExportWriter& write);

}  // namespace kel
