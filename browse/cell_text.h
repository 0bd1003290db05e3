// Text for the views, written cell by cell into the program's page at a 1-based column and
// row in one attribute and cut at the right edge of the screen. The views write this way
// rather than through the CRT's output window, so that a long line never wraps and a write on
// row 25 never scrolls the screen.
#pragma once

#include <cstdint>
#include <string_view>

#include "tui/screen.h"

namespace browse {

// Writes text from (column, row); returns the column behind the last cell written.
int putText(tui::Screen& screen, int column, int row, std::string_view text, std::uint8_t attr);
// Blanks from column to the end of the row.
void clearToEndOfRow(tui::Screen& screen, int column, int row, std::uint8_t attr);
// count blanks from (column, row), cut at the row's end.
void putBlanks(tui::Screen& screen, int column, int row, int count, std::uint8_t attr);

}  // namespace browse
