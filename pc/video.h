// The colour text adapter: two display pages of 80 x 25 cells and the video BIOS services.
//
// A cell is a 16-bit word as in video memory: low byte the CP437 character, high byte the
// attribute (bits 0-3 foreground, 4-6 background, 7 blink). BIOS coordinates are 0-based
// (row 0..24, column 0..79), exactly as the BIOS takes them; the toolkit converts its 1-based
// screen coordinates.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace pc {

inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;
inline constexpr int kCellsPerPage = kColumns * kRows;
inline constexpr int kPages = 2;

using Cell = std::uint16_t;
constexpr Cell makeCell(std::uint8_t ch, std::uint8_t attr) {
  return static_cast<Cell>(ch | (attr << 8));
}
constexpr std::uint8_t cellChar(Cell c) { return static_cast<std::uint8_t>(c & 0xFF); }
constexpr std::uint8_t cellAttr(Cell c) { return static_cast<std::uint8_t>(c >> 8); }

struct CursorPosition {
  int row = 0;     // 0-based
  int column = 0;  // 0-based
};

struct CursorShape {
  std::uint8_t startLine = 6;
  std::uint8_t endLine = 7;
  // Bit 5 of the start line hides the cursor, as on the 6845.
  bool visible() const { return (startLine & 0x20) == 0; }
};

class Video {
 public:
  Video();

  // Direct access to video memory (B800:page*4096 + 2*offset). offset = row * 80 + column.
  Cell cell(int page, int offset) const { return pages_[clampPage(page)][clampOffset(offset)]; }
  void setCell(int page, int offset, Cell value);
  const std::array<Cell, kCellsPerPage>& page(int page) const { return pages_[clampPage(page)]; }

  // INT 10h services.
  int videoMode() const { return 3; }                          // 0Fh: 80 x 25 colour
  void setCursorShape(std::uint8_t start, std::uint8_t end);   // 01h
  CursorShape cursorShape() const { return shape_; }           // 03h (CH/CL)
  void setCursorPosition(int page, int row, int column);       // 02h
  CursorPosition cursorPosition(int page) const;               // 03h (DH/DL)
  // 06h / 07h: scroll the rectangle up / down on the active page; lines 0 blanks it.
  void scrollUp(int top, int left, int bottom, int right, int lines, std::uint8_t attr);
  void scrollDown(int top, int left, int bottom, int right, int lines, std::uint8_t attr);
  // 09h: character and attribute count times from the page's cursor; the cursor stays.
  void writeCharAttr(int page, std::uint8_t ch, std::uint8_t attr, int count);
  // 13h (mode 0): string with one attribute at row/column of the page; the cursor stays.
  void writeString(int page, int row, int column, std::string_view text, std::uint8_t attr);
  void setActivePage(int page);                                // 05h
  int activePage() const { return activePage_; }

  // Bumped on every change of what the visible page shows, so a display can skip frames.
  std::uint64_t changeCount() const { return changes_; }

 private:
  static int clampPage(int p) { return p < 0 ? 0 : (p >= kPages ? kPages - 1 : p); }
  static int clampOffset(int o) { return o < 0 ? 0 : (o >= kCellsPerPage ? kCellsPerPage - 1 : o); }
  void scroll(int top, int left, int bottom, int right, int lines, std::uint8_t attr, bool up);

  std::array<std::array<Cell, kCellsPerPage>, kPages> pages_{};
  std::array<CursorPosition, kPages> cursor_{};
  CursorShape shape_{};
  int activePage_ = 0;
  std::uint64_t changes_ = 0;
};

}  // namespace pc
