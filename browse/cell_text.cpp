/*
 * Writes text and blanks one cell at a time from left to right, dropping what would pass
 * pc::kColumns.
 */
#include "browse/cell_text.h"

#include "pc/video.h"

namespace browse {

int putText(tui::Screen& screen, int column, int row, std::string_view text, std::uint8_t attr) {
  for (const char ch : text) {
    if (column > pc::kColumns) break;
    screen.setCellAt(column++, row, pc::makeCell(static_cast<std::uint8_t>(ch), attr));
  }
  // After a cut at the edge this is pc::kColumns + 1, where a following putText or putBlanks
  // writes nothing.
  return column;
}

void putBlanks(tui::Screen& screen, int column, int row, int count, std::uint8_t attr) {
  for (int i = 0; i < count && column <= pc::kColumns; ++i)
    screen.setCellAt(column++, row, pc::makeCell(' ', attr));
}

void clearToEndOfRow(tui::Screen& screen, int column, int row, std::uint8_t attr) {
  putBlanks(screen, column, row, pc::kColumns - column + 1, attr);
}

}  // namespace browse
