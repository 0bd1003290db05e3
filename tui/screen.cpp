// Cursor states, frames, popup windows and the help line of one toolkit instance.
#include "tui/screen.h"

#include <algorithm>

#include "pc/cp437.h"

namespace tui {

using namespace pc::literals;

namespace {

constexpr int kPage = 0;

// Top-left, horizontal, top-right, vertical, bottom-right, bottom-left.
struct FrameChars {
  std::string_view topLeft, horizontal, topRight, vertical, bottomRight, bottomLeft;
};

FrameChars frameChars(int style) {
  switch (style) {
    case 1:
      return {"┌"_cp, "─"_cp, "┐"_cp, "│"_cp, "┘"_cp, "└"_cp};
    case 2:
      return {"╔"_cp, "═"_cp, "╗"_cp, "║"_cp, "╝"_cp, "╚"_cp};
    default:
      // Style 0 is a border of blanks; a style number the table lacks gets the same
      // harmless border rather than characters from beyond the table.
      return {" ", " ", " ", " ", " ", " "};
  }
}

bool onScreen(int column, int row) {
  return column >= 1 && column <= pc::kColumns && row >= 1 && row <= pc::kRows;
}

constexpr std::string_view kHelpMark = "@";
constexpr std::size_t kHelpLineLength = 78;

}  // namespace

int Screen::saveCursorState() {
  for (int slot = 1; slot <= kStateSlots; ++slot) {
    StateSlot& s = states_[static_cast<std::size_t>(slot)];
    if (s.busy) continue;
    s.busy = true;
    const pc::CursorPosition pos = machine_.video.cursorPosition(kPage);
    const pc::CursorShape shape = machine_.video.cursorShape();
    s.state.row = static_cast<std::uint8_t>(pos.row);
    s.state.column = static_cast<std::uint8_t>(pos.column);
    s.state.startLine = shape.startLine;
    s.state.endLine = shape.endLine;
    s.state.attr = crt_.textAttr();
    return slot;
  }
  showSlotsBusyWarning();
  return kNoStateSlot;
}

void Screen::restoreCursorState(int slot) {
  if (slot < 1 || slot > kStateSlots) return;
  StateSlot& s = states_[static_cast<std::size_t>(slot)];
  if (!s.busy) return;
  // The blink bit travels as "foreground above 15", as setForeground takes it. Bit 7 is
  // tested rather than "above 128", so that attribute 80h keeps its blink bit as well.
  std::uint8_t attr = s.state.attr;
  const bool blink = (attr & 0x80) != 0;
  attr &= 0x7F;
  const int background = attr / 16;
  const int foreground = attr - 16 * background + (blink ? 128 : 0);
  crt_.setForeground(foreground);
  crt_.setBackground(background);
  machine_.video.setCursorShape(s.state.startLine, s.state.endLine);
  machine_.video.setCursorPosition(kPage, s.state.row, s.state.column);
  s.busy = false;
}

// Positions are taken relative to the output window, as every write through it is; callers
// draw frames with the window set to the whole screen.
void Screen::drawFrame(std::string_view title, int column, int row, int width, int height,
                       int foreground, int background, int frameStyle) {
  const int state = saveCursorState();
  crt_.setBackground(background);
  crt_.setForeground(foreground);
  const FrameChars f = frameChars(frameStyle);
  const int inner = std::max(0, width - 1);
  auto repeat = [&](std::string_view ch, int count) {
    for (int i = 0; i < count; ++i) crt_.write(ch);
  };

  crt_.gotoXY(column, row);
  crt_.write(f.topLeft);
  repeat(f.horizontal, inner);
  crt_.write(f.topRight);

  crt_.gotoXY(column, row + height + 1);
  crt_.write(f.bottomLeft);
  repeat(f.horizontal, inner);
  crt_.write(f.bottomRight);

  for (int r = row + 1; r <= row + height; ++r) {
    crt_.gotoXY(column, r);
    crt_.write(f.vertical);
    repeat(" ", inner);
    crt_.write(f.vertical);
  }

  // A title longer than the frame starts left of it and is not cut; one that would start
  // left of the screen starts at its first column instead of wherever the cursor was.
  const int titleColumn = std::max(1, column + width / 2 - static_cast<int>(title.size()) / 2);
  crt_.gotoXY(titleColumn, row);
  crt_.write(title);
  restoreCursorState(state);
}

int Screen::saveArea(int column, int row, int width, int height) {
  for (int slot = 1; slot <= kWindowSlots; ++slot) {
    WindowSlot& w = windows_[static_cast<std::size_t>(slot)];
    if (w.busy) continue;
    w.busy = true;
    w.left = column;
    w.top = row;
    w.right = column + width;
    w.bottom = row + height + 2;
    std::size_t count = 0;
    // One row above the frame down to the row below it.
    for (int r = w.top - 1; r <= w.bottom; ++r)
      for (int c = w.left; c <= w.right; ++c)
        if (onScreen(c, r) && count < w.cells.size()) w.cells[count++] = cellAt(c, r);
    return slot;
  }
  return 0;
}

int Screen::openWindow(std::string_view title, int column, int row, int width, int height,
                       int foreground, int background, int frameStyle) {
  const int slot = saveArea(column, row, width, height);
  drawFrame(title, column, row, width, height, foreground, background, frameStyle);
  return slot;
}

void Screen::closeWindow(int slot) {
  if (slot < 1 || slot > kWindowSlots) return;
  WindowSlot& w = windows_[static_cast<std::size_t>(slot)];
  if (!w.busy) return;
  w.busy = false;
  // The same walk as saveArea, so every saved cell goes back where it came from.
  std::size_t count = 0;
  for (int r = w.top - 1; r <= w.bottom; ++r)
    for (int c = w.left; c <= w.right; ++c)
      if (onScreen(c, r) && count < w.cells.size()) setCellAt(c, r, w.cells[count++]);
}

void Screen::writeHelpLine(std::string_view markedText) {
  const int state = saveCursorState();
  setColors(colour::Black, colour::LightGrey);
  crt_.gotoXY(1, 25);
  crt_.clrEol();
  bool highlight = false;
  for (std::size_t i = 0; i < std::min(markedText.size(), kHelpLineLength); ++i) {
    const std::string_view ch = markedText.substr(i, 1);
    if (ch == kHelpMark) {
      highlight = !highlight;
      crt_.setForeground(highlight ? colour::Red : colour::Black);
    } else {
      crt_.write(ch);
    }
  }
  restoreCursorState(state);
}

// The warning may not take a StateSlot (there is none) nor a WindowSlot (it must work from
// any depth), so it saves what it covers in locals and writes video memory directly: the
// cursor and the current attribute stay untouched. It looks like a showMessage box.
void Screen::showSlotsBusyWarning() {
  if (warningShown_) return;  // a key handler that opens a box while the warning waits
  warningShown_ = true;

  constexpr std::string_view kTitle = " Achtung "_cp;
  constexpr std::string_view kText = " Variablen sind belegt !!! "_cp;
  constexpr std::string_view kHelp = " @Hilfe@  │  Taste drücken um fortzufahren "_cp;
  constexpr int kLength = static_cast<int>(kText.size());
  constexpr int kTextColumn = (80 - kLength) / 2 + 2;
  constexpr int kLeft = kTextColumn - 4, kRight = kLeft + kLength + 6, kTop = 12;
  constexpr std::uint8_t kBoxAttr = colour::White + 16 * colour::LightGrey;
  constexpr std::uint8_t kHelpAttr = colour::Black + 16 * colour::LightGrey;
  constexpr std::uint8_t kHelpMarkAttr = colour::Red + 16 * colour::LightGrey;

  std::array<Row, 3> box{};
  for (int i = 0; i < 3; ++i) box[static_cast<std::size_t>(i)] = copyRow(kTop + i);
  const Row helpRow = copyRow(25);
  const pc::CursorShape shape = machine_.video.cursorShape();
  machine_.video.setCursorShape(0x20, 0x20);

  const FrameChars f = frameChars(2);
  auto put = [&](int column, int row, std::string_view ch, std::uint8_t attr) {
    if (onScreen(column, row))
      setCellAt(column, row, pc::makeCell(static_cast<std::uint8_t>(ch[0]), attr));
  };
  for (int c = kLeft; c <= kRight; ++c) {
    const bool first = c == kLeft, last = c == kRight;
    put(c, kTop, first ? f.topLeft : last ? f.topRight : f.horizontal, kBoxAttr);
    put(c, kTop + 1, first || last ? f.vertical : " ", kBoxAttr);
    put(c, kTop + 2, first ? f.bottomLeft : last ? f.bottomRight : f.horizontal, kBoxAttr);
  }
  const int titleColumn = kLeft + (kRight - kLeft) / 2 - static_cast<int>(kTitle.size()) / 2;
  machine_.video.writeString(kPage, kTop - 1, titleColumn - 1, kTitle, kBoxAttr);
  machine_.video.writeString(kPage, kTop, kTextColumn - 1, kText, kBoxAttr);

  Row help;
  help.fill(pc::makeCell(' ', kHelpAttr));
  bool highlight = false;
  std::size_t column = 0;
  for (std::size_t i = 0; i < kHelp.size() && i < kHelpLineLength; ++i) {
    if (kHelp.substr(i, 1) == kHelpMark) {
      highlight = !highlight;
      continue;
    }
    help[column++] = pc::makeCell(static_cast<std::uint8_t>(kHelp[i]),
                                  highlight ? kHelpMarkAttr : kHelpAttr);
  }
  putRow(25, help);

  waitForKey();

  for (int i = 0; i < 3; ++i) putRow(kTop + i, box[static_cast<std::size_t>(i)]);
  putRow(25, helpRow);
  machine_.video.setCursorShape(shape.startLine, shape.endLine);
  warningShown_ = false;
}

}  // namespace tui
