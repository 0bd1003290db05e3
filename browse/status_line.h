// The status line on row 25: a marked text ("@" switches the red highlight on and off) in
// which "$" stands for "a/b ║", and the status texts of reading and found mode.
#pragma once

#include <cstdint>
#include <string_view>

#include "browse/workspace.h"

namespace browse {

// Writes row 25 black on light grey. The text is cut to 69 visible characters when it holds
// a "$" (room for the numbers it expands to) and to 79 otherwise; "@" marks do not count. What
// the expansion pushes beyond column 80 is not shown: the line never wraps or scrolls.
void writeStatusLine(Workspace& ws, std::uint16_t first, std::uint16_t second,
                     std::string_view markedText);
// The status line of the current mode and view; nothing when neither mode is active.
void showModeStatus(Workspace& ws);
// The found-mode status line. searchedVariant: always name the search text, also after the
// search over all remaining times (the block view writes it this way).
void writeFoundStatus(Workspace& ws, bool searchedVariant);

}  // namespace browse
