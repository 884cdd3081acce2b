/*
 * The Russian texts the solve steps show the user: the warning when there is no load, the question
 * before solving data with errors, the status line after a solve, and the text of the failure box.
 */
#include "shell/bridge.h"

namespace kel {

const char* const kNoLoadWarning =
    "Нет нагрузки для расстановки.\n\nЗаполните раздел «Нагрузка»: какие предметы, сколько часов и кто ведёт в "
    "каждом классе.";

std::string dataErrorsQuestion(int64_t n) {
  return "В данных есть ошибки: " + itoa(n) +
         ".\nРасписание может получиться неполным. Всё равно составить?\n\n(Список ошибок — на вкладке «Главная»)";
}

// Unplaced hours win over everything else and give an error line. Otherwise, placed 120, windows 3
// and unmet 0 give "Готово: расставлено 120 ч., окон у учителей — 3", and an unmet count of 1 or
// more appends its clause.
StatusLine solvedStatus(int64_t placed, int64_t unplaced, int64_t windows, int64_t unmet) {
  if (unplaced > 0) return {"Не удалось расставить " + itoa(unplaced) + " ч. — проверьте запреты и нагрузку", true};
  std::string t = "Готово: расставлено " + itoa(placed) + " ч., окон у учителей — " + itoa(windows);
  if (unmet >= 1) t += ", пожеланий учителей не выполнено: " + itoa(unmet) + " (список — справа)";
  return {t, false};
}

std::string solveFailedText(bool logged) {
  std::string t = "Во время составления произошла ошибка.";
  if (logged) t += " Подробности — в файле error.log.";
  return t;
}

}  // namespace kel
