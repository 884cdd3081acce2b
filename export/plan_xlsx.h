// The teaching-load workbooks: the teachers' tariff (hours against each rate, with a detail
// sheet) and the class-load summary (hours per class and subject against the weekly norm).
#pragma once
#include <string>
#include <vector>

#include "export/xlsx.h"
#include "model/model.h"

namespace kel {

// Sheets "Тарификация" and "Подробно".
std::vector<xSheet> tariffSheets(const Project& p);
Error ExportTariffXLSX(const Project& p, const std::string& path, const ExportColors& colors = {});

// Sheet "Учебный план".
xSheet planSheet(const Project& p);
Error ExportPlanXLSX(const Project& p, const std::string& path, const ExportColors& colors = {});

}  // namespace kel
