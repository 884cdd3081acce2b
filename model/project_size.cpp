// The size a project file may reach: the same for saving as for reading.
#include "model/model.h"

namespace kel {
namespace {

// Whole mebibytes, rounded up, so that a file just over the limit never reads as "64 МБ".
std::string mib(size_t bytes) {
  constexpr size_t m = size_t(1) << 20;
  return itoa(static_cast<int64_t>(bytes / m + (bytes % m != 0)));
}

}  // namespace

Error projectSizeError(size_t bytes) {
  if (bytes <= kProjectFileLimit) return {};
  return "проект занял бы " + mib(bytes) + " МБ, а открыть можно файл не больше " + mib(kProjectFileLimit) +
         " МБ; файл не записан, прежний остался как был";
}

std::string projectSizeWarning(size_t bytes) {
  if (bytes < kProjectWarnSize || bytes > kProjectFileLimit) return {};
  return "Файл проекта занимает " + mib(bytes) + " МБ из " + mib(kProjectFileLimit) +
         " МБ, которые программа может открыть: удалите лишнее (старые замены, ненужные записи)";
}

}  // namespace kel
