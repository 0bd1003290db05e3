/*
 * Turns text output into cells and cursor moves on one display page. The cursor position is not
 * kept here but read from the video adapter each time, so all output carries on from wherever the
 * cursor was left. The adapter counts rows and columns from 0, the window from 1, which explains
 * the small offsets throughout.
 */
#include "tui/crt.h"

#include <string>

namespace tui {

namespace {
constexpr int kPage = 0;
}

void Crt::setForeground(int colour) {
  // Yellow (14) plus 16 is 30 and becomes 0x8E; on a blue background the attribute is then 0x9E. A
  // colour up to 15 clears the blink bit.
  if (colour > 15) colour = (colour & 0x0F) | 0x80;
  attr_ = static_cast<std::uint8_t>((attr_ & 0x70) | (colour & 0x8F));
}

void Crt::setBackground(int colour) {
  attr_ = static_cast<std::uint8_t>((attr_ & 0x8F) | ((colour & 0x07) << 4));
}

void Crt::setWindow(int left, int top, int right, int bottom) {
  if (left < 1 || top < 1 || right > 80 || bottom > 25 || left > right || top > bottom) return;
  window_ = {left, top, right, bottom};
  // Needs the new window already stored, since gotoXY works relative to it.
  gotoXY(1, 1);
}

void Crt::gotoXY(int column, int row) {
  const int c = window_.left + column - 1;
  const int r = window_.top + row - 1;
  if (column < 1 || row < 1 || c > window_.right || r > window_.bottom) return;
  machine_.video.setCursorPosition(kPage, r - 1, c - 1);
}

int Crt::whereX() const {
  // With the window's left edge at 4, adapter column 3 gives 3 + 2 - 4 = 1.
  return machine_.video.cursorPosition(kPage).column + 2 - window_.left;
}

int Crt::whereY() const { return machine_.video.cursorPosition(kPage).row + 2 - window_.top; }

// Keeps the column; going back to the left edge is the caller's part. On the bottom line the text
// moves up and the cursor row stays.
void Crt::lineFeed() {
  auto pos = machine_.video.cursorPosition(kPage);
  if (pos.row + 1 >= window_.bottom) {
    // Scroll only the window (the adapter's active page is page 0 while the program draws).
    const int active = machine_.video.activePage();
    if (active == kPage) {
      machine_.video.scrollUp(window_.top - 1, window_.left - 1, window_.bottom - 1,
                              window_.right - 1, 1, attr_);
    } else {
      // The saver shows page 1: scroll page 0 by hand so the visible page stays untouched.
      for (int r = window_.top - 1; r < window_.bottom; ++r)
        for (int c = window_.left - 1; c < window_.right; ++c)
          machine_.video.setCell(kPage, r * 80 + c,
                                 r + 1 < window_.bottom ? machine_.video.cell(kPage, (r + 1) * 80 + c)
                                                        : pc::makeCell(' ', attr_));
    }
  } else {
    ++pos.row;
  }
  machine_.video.setCursorPosition(kPage, pos.row, pos.column);
}

void Crt::write(std::string_view text) {
  for (unsigned char ch : text) {
    auto pos = machine_.video.cursorPosition(kPage);
    switch (ch) {
      case '\r':
        machine_.video.setCursorPosition(kPage, pos.row, window_.left - 1);
        continue;
      case '\n':
        lineFeed();
        continue;
      case 7:
        machine_.warningBell();
        continue;
      case 8:
        // Stops at the window's first column and erases nothing, so deleting a character takes "\b
        // \b".
        if (pos.column > window_.left - 1)
          machine_.video.setCursorPosition(kPage, pos.row, pos.column - 1);
        continue;
      default:
        break;
    }
    machine_.video.setCell(kPage, pos.row * 80 + pos.column, pc::makeCell(ch, attr_));
    // The wrap comes right after the last column is filled, so a full line followed by CR LF
    // leaves an empty line, and filling the bottom right cell scrolls the window.
    if (pos.column + 1 >= window_.right) {
      machine_.video.setCursorPosition(kPage, pos.row, window_.left - 1);
      lineFeed();
    } else {
      machine_.video.setCursorPosition(kPage, pos.row, pos.column + 1);
    }
  }
}

void Crt::writeLine(std::string_view text) {
  write(text);
  write("\r\n");
}

void Crt::writeTeletypeLine(std::string_view text) {
  // Taken before writing, so that the display gets the count from before this line's own changes.
  const std::uint64_t before = machine_.video.changeCount();
  writeLine(text);
  constexpr std::uint8_t kConsoleAttr = 0x07;
  if (attr_ != kConsoleAttr || window_ != OutputWindow{}) return;
  std::string line(text);
  line += "\r\n";
  machine_.display().teletype(machine_.video, line, before);
}

void Crt::clrScr() {
  for (int r = window_.top - 1; r < window_.bottom; ++r)
    for (int c = window_.left - 1; c < window_.right; ++c)
      machine_.video.setCell(kPage, r * 80 + c, pc::makeCell(' ', attr_));
  gotoXY(1, 1);
}

// The cursor stays where it is.
void Crt::clrEol() {
  const auto pos = machine_.video.cursorPosition(kPage);
  for (int c = pos.column; c < window_.right; ++c)
    machine_.video.setCell(kPage, pos.row * 80 + c, pc::makeCell(' ', attr_));
}

}  // namespace tui
