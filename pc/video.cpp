/*
 * Keeps text pages as arrays of character-and-attribute words and applies BIOS-style services to
 * them. The two text writers go through setCell, which counts only cells that really change, while
 * scrolling rewrites the active page directly and counts once. Cell, cursor and page updates share
 * one change counter.
 */
#include "pc/video.h"

#include <algorithm>

namespace pc {

Video::Video() {
  for (auto& p : pages_) p.fill(makeCell(' ', 0x07));
}

void Video::setCell(int page, int offset, Cell value) {
  auto& slot = pages_[clampPage(page)][clampOffset(offset)];
  if (slot != value) {
    slot = value;
    ++changes_;
  }
}

void Video::setCursorShape(std::uint8_t start, std::uint8_t end) {
  shape_ = {start, end};
  ++changes_;
}

void Video::setCursorPosition(int page, int row, int column) {
  // The BIOS accepts any byte values; a row beyond the screen hides the cursor.
  cursor_[clampPage(page)] = {std::clamp(row, 0, 255), std::clamp(column, 0, 255)};
  ++changes_;
}

CursorPosition Video::cursorPosition(int page) const { return cursor_[clampPage(page)]; }

void Video::scroll(int top, int left, int bottom, int right, int lines, std::uint8_t attr,
                   bool up) {
  top = std::clamp(top, 0, kRows - 1);
  bottom = std::clamp(bottom, 0, kRows - 1);
  left = std::clamp(left, 0, kColumns - 1);
  right = std::clamp(right, 0, kColumns - 1);
  if (top > bottom || left > right) return;
  auto& p = pages_[activePage_];
  const int height = bottom - top + 1;
  // Using the full height leaves no row with a source inside the window, so every row is blanked.
  if (lines <= 0 || lines >= height) lines = height;
  const Cell blank = makeCell(' ', attr);
  if (up) {
    // Top row first, so a source row is read before it is overwritten: with rows 0 to 4 and 2
    // lines, rows 0 to 2 take 2 to 4.
    for (int r = top; r <= bottom; ++r)
      for (int c = left; c <= right; ++c)
        p[r * kColumns + c] = (r + lines <= bottom) ? p[(r + lines) * kColumns + c] : blank;
  } else {
    for (int r = bottom; r >= top; --r)
      for (int c = left; c <= right; ++c)
        p[r * kColumns + c] = (r - lines >= top) ? p[(r - lines) * kColumns + c] : blank;
  }
  ++changes_;
}

void Video::scrollUp(int top, int left, int bottom, int right, int lines, std::uint8_t attr) {
  scroll(top, left, bottom, right, lines, attr, true);
}

void Video::scrollDown(int top, int left, int bottom, int right, int lines, std::uint8_t attr) {
  scroll(top, left, bottom, right, lines, attr, false);
}

void Video::writeCharAttr(int page, std::uint8_t ch, std::uint8_t attr, int count) {
  const auto pos = cursor_[clampPage(page)];
  // A column past 79 spills into the next row; row 25 already gives offset 2000, so nothing is
  // written.
  int offset = pos.row * kColumns + pos.column;
  for (int i = 0; i < count && offset < kCellsPerPage; ++i, ++offset)
    setCell(page, offset, makeCell(ch, attr));
}

void Video::writeString(int page, int row, int column, std::string_view text, std::uint8_t attr) {
  int offset = row * kColumns + column;
  for (unsigned char ch : text) {
    // Checked here because setCell would clamp a stray offset and overwrite the first or last
    // cell.
    if (offset < 0 || offset >= kCellsPerPage) break;
    setCell(page, offset++, makeCell(ch, attr));
  }
}

void Video::setActivePage(int page) {
  activePage_ = clampPage(page);
  ++changes_;
}

}  // namespace pc
