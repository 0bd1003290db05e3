// The BIOS-level services of a toolkit instance: adapter, cursor shapes, keyboard, positioned
// and direct writes. The BIOS takes 0-based rows and columns; the toolkit speaks 1-based.
#include "tui/help.h"
#include "tui/screen.h"
#include "tui/typematic.h"

namespace tui {

namespace {
constexpr int kPage = 0;
constexpr int kHiddenCursor = 0x20;  // bit 5 of the start line switches the cursor off

bool onScreen(int column, int row) {
  return column >= 1 && column <= pc::kColumns && row >= 1 && row <= pc::kRows;
}
int offsetOf(int column, int row) { return (row - 1) * pc::kColumns + (column - 1); }
}  // namespace

void Screen::showHelp(std::uint8_t page) {
  if (page != 0 && help_ != nullptr) help_->showHelp(page);
}

void Screen::initScreen() {
  detectVideo();
  for (auto& s : states_) s.busy = false;
  for (auto& w : windows_) w.busy = false;
}

// Modes other than 0-3 and 7 leave the flag as it was. Both adapters are served from the
// one text memory of the emulated PC; only the cursor shapes differ.
void Screen::detectVideo() {
  const int mode = machine_.video.videoMode();
  if (mode >= 0 && mode <= 3)
    colour_ = true;
  else if (mode == 7)
    colour_ = false;
}

void Screen::hideCursor() { machine_.video.setCursorShape(kHiddenCursor, kHiddenCursor); }

void Screen::normalCursor() {
  if (colour_)
    machine_.video.setCursorShape(6, 7);
  else
    machine_.video.setCursorShape(12, 13);
}

void Screen::blockCursor() { machine_.video.setCursorShape(0, 7); }

bool Screen::setKeyRepeat(std::uint8_t rateDelay) {
  return sendTypematic(machine_.keyboardController, rateDelay);
}

void Screen::writeAt(int column, int row, int foreground, int background,
                     std::string_view text) {
  const auto attr = static_cast<std::uint8_t>(foreground + 16 * background);
  machine_.video.writeString(kPage, row - 1, column - 1, text, attr);
}

void Screen::setColors(int foreground, int background) {
  crt_.setForeground(foreground);
  crt_.setBackground(background);
}

void Screen::waitForKey() {
  if (machine_.readKey() == 0) machine_.readKey();
}

void Screen::scrollArea(int left, int top, int right, int bottom, int lines,
                        std::uint8_t attr) {
  machine_.video.scrollUp(top - 1, left - 1, bottom - 1, right - 1, lines, attr);
}

void Screen::scrollAreaDown(int left, int top, int right, int bottom, int lines,
                            std::uint8_t attr) {
  machine_.video.scrollDown(top - 1, left - 1, bottom - 1, right - 1, lines, attr);
}

void Screen::fillCells(std::uint8_t character, std::uint8_t attr, int count) {
  machine_.video.writeCharAttr(kPage, character, attr, count);
}

void Screen::pushKey(std::uint8_t scanCode, std::uint8_t characterCode) {
  machine_.pushKey(scanCode, characterCode);  // a full buffer drops it, as the BIOS does
}

void Screen::saveRow25() { row25_ = copyRow(25); }
void Screen::restoreRow25() { putRow(25, row25_); }

Screen::Row Screen::copyRow(int row) const {
  Row cells{};
  for (int c = 1; c <= pc::kColumns; ++c) cells[static_cast<std::size_t>(c - 1)] = cellAt(c, row);
  return cells;
}

void Screen::putRow(int row, const Row& cells) {
  for (int c = 1; c <= pc::kColumns; ++c) setCellAt(c, row, cells[static_cast<std::size_t>(c - 1)]);
}

// Off-screen cells read as a blank in light grey on black and ignore writes.
pc::Cell Screen::cellAt(int column, int row) const {
  if (!onScreen(column, row)) return pc::makeCell(' ', 0x07);
  return machine_.video.cell(kPage, offsetOf(column, row));
}

void Screen::setCellAt(int column, int row, pc::Cell cell) {
  if (onScreen(column, row)) machine_.video.setCell(kPage, offsetOf(column, row), cell);
}

std::uint8_t Screen::attrAt(int column, int row) const { return pc::cellAttr(cellAt(column, row)); }

void Screen::setAttrAt(int column, int row, std::uint8_t attr) {
  setCellAt(column, row, pc::makeCell(pc::cellChar(cellAt(column, row)), attr));
}

bool Screen::stateSlotBusy(int slot) const {
  return slot >= 1 && slot <= kStateSlots && states_[static_cast<std::size_t>(slot)].busy;
}

bool Screen::windowSlotBusy(int slot) const {
  return slot >= 1 && slot <= kWindowSlots && windows_[static_cast<std::size_t>(slot)].busy;
}

}  // namespace tui
