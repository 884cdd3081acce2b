// The export commands on Windows: the sequence of export.h, then the written file opened with
// its default program.
#pragma once
#include <string>
#include <string_view>

#include "pages/common/export.h"

namespace kel {

void saveAndOpen(const FileDialogSpec& d, std::string_view failLead, const ExportWriter& write,
                 std::string_view saved = {});
void printAndOpen(const std::string& path, std::string_view ext, const ExportWriter& write);

}  // namespace kel
