// Word wrap into a box of a few lines: what a painter draws line by line so that a text cut
// at the box's bottom ends with "…" instead of stopping without a mark.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kel {

// The lines of s wrapped at blanks (a line feed always breaks) to lines at most w wide, as
// width measures them, at most maxLines of them (at least one). When s needs more, the last
// line ends with "…", words taken off it until it fits. A word wider than w has a line of
// its own (its painter cuts it).
std::vector<std::string> wrapLines(std::string_view s, int w, int maxLines,
                                   const std::function<int(std::string_view)>& width);

}  // namespace kel
