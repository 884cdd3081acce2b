// The texts of the solve bridge.
#pragma once
#include <cstdint>
#include <string>

#include "shell/header.h"

namespace kel {

extern const char* const kNoLoadWarning;

// The question before a solve of data with n errors.
std::string dataErrorsQuestion(int64_t n);

// The status after a finished solve: an error while hours stay unplaced.
StatusLine solvedStatus(int64_t placed, int64_t unplaced, int64_t windows, int64_t unmet);

// The box of a failed solve; it names error.log only when the failure was written there.
std::string solveFailedText(bool logged);

}  // namespace kel
