// A copy of what the program showed at one moment: page 0, the cursor, the current text
// attribute and the heap's use. Tests take one each time a scripted key arrives (by hooking the
// keyboard interrupt), so that they can look at a dialog while it waits.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "pc/cp437.h"
#include "pc/machine.h"

namespace testing_support {

struct ScreenShot {
  std::array<pc::Cell, pc::kCellsPerPage> cells{};
  pc::CursorPosition cursor;  // 0-based, as the BIOS keeps it
  pc::CursorShape shape;
  bool cursorVisible = true;
  std::uint8_t textAttr = 0;
  std::uint32_t heapUsed = 0;

  pc::Cell cell(int column, int row) const {
    return cells[static_cast<std::size_t>((row - 1) * pc::kColumns + column - 1)];
  }
  std::uint8_t attr(int column, int row) const { return pc::cellAttr(cell(column, row)); }
  // Characters as UTF-8, 1-based column and row.
  std::string text(int column, int row, int length) const {
    std::string cp;
    for (int i = 0; i < length; ++i) cp += static_cast<char>(pc::cellChar(cell(column + i, row)));
    return pc::cp437ToUtf8(cp);
  }
  std::string row(int row) const { return text(1, row, pc::kColumns); }
  bool contains(const std::string& utf8) const {
    for (int r = 1; r <= pc::kRows; ++r)
      if (this->row(r).find(utf8) != std::string::npos) return true;
    return false;
  }
};

// textAttr is the program's current attribute, which only the caller's Crt knows.
inline ScreenShot takeScreenShot(const pc::Machine& machine, std::uint8_t textAttr = 0) {
  ScreenShot s;
  s.cells = machine.video.page(0);
  s.cursor = machine.video.cursorPosition(0);
  s.shape = machine.video.cursorShape();
  s.cursorVisible = s.shape.visible();
  s.textAttr = textAttr;
  s.heapUsed = machine.heap.usedBytes();
  return s;
}

}  // namespace testing_support
