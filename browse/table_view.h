// The table view: one record per screen line, 20 page lines on rows 4 to 23 under a column
// header on rows 2 and 3, one of three column layouts right of the title column, and the
// cursor bar on the current line.
#pragma once

#include <cstdint>

#include "browse/workspace.h"

namespace browse {

inline constexpr int kPageLines = 20;
inline constexpr int kFirstPageRow = 4;  // page line k is on row k + 3
inline constexpr std::uint8_t kBarOn = 0x3F;   // white on cyan
inline constexpr std::uint8_t kBarOff = 0x0F;  // white on black

// Rows 2 and 3: the title column's header and the header of the current layout.
void drawTableHeader(Workspace& ws);
// Reads the entry (a position, or a FoundList index in found mode) and writes its line.
void drawTableRow(Workspace& ws, std::uint16_t entry, int pageLine);
// Blanks rows 4 to 24 and draws the lines from pageTop on, at most 20, up to the last entry.
void drawTablePage(Workspace& ws);
// Sets the attribute of the 80 cells of the page line's row; the characters stay.
void setCursorBar(Workspace& ws, int pageLine, bool on);

}  // namespace browse
