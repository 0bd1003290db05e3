/*
 * Shows a DirectoryList through 15 screen rows and moves a coloured bar over it by keyboard. draw
 * comes first: it paints the first entries and resets the position. run then moves the bar until a
 * key ends it with an outcome, and a further call continues from the same entry. In a filled list
 * the top row shows entry current_ - barRow_ + 1.
 */
#include "tui/file_list_view.h"

#include <algorithm>

#include "tui/marked_text.h"

namespace tui {

namespace {
constexpr std::uint8_t kListAttr = 0x1F;  // white on blue
constexpr std::uint8_t kBarAttr = 0x4F;   // white on red
constexpr int kBarColumn = 14, kBarCells = 53;
constexpr int kNameColumn = 15, kSizeColumn = 34, kDateColumn = 44;
constexpr int kScrollLeft = 15, kScrollRight = 66;
constexpr int kLastRow = FileListView::kFirstRow + FileListView::kVisibleRows - 1;  // 19
constexpr std::uint8_t kReturn = 13, kEscape = 27, kTab = 9;
}  // namespace

void FileListView::setListWindow() { screen_.crt().setWindow(15, kFirstRow, 67, 20); }

void FileListView::draw() {
  screen_.setColors(colour::White, colour::Blue);
  screen_.scrollArea(13, kFirstRow, 67, kLastRow, 0, kListAttr);
  setListWindow();
  const int shown = std::min(list_.count(), kVisibleRows);
  for (int i = 1; i <= shown; ++i) drawEntry(i, kFirstRow + i - 1);
  current_ = 1;
  barRow_ = 1;
  highlight();
}

void FileListView::drawEntry(int index, int screenRow) {
  const DirectoryListEntry& e = list_.entry(index);
  screen_.writeAt(kNameColumn, screenRow, colour::White, colour::Blue, e.name);
  screen_.writeAt(kSizeColumn, screenRow, colour::White, colour::Blue, e.sizeText);
  screen_.writeAt(kDateColumn, screenRow, colour::White, colour::Blue, e.dateText);
}

// Saves the attribute of the bar's first cell only; unhighlight gives it to the whole row. An
// empty list gets the bar too, on row 5.
void FileListView::highlight() {
  const int row = barRow_ + kFirstRow - 1;
  barSavedAttr_ = screen_.attrAt(kBarColumn, row);
  for (int c = kBarColumn; c < kBarColumn + kBarCells; ++c) screen_.setAttrAt(c, row, kBarAttr);
}

void FileListView::unhighlight() {
  const int row = barRow_ + kFirstRow - 1;
  for (int c = kBarColumn; c < kBarColumn + kBarCells; ++c)
    screen_.setAttrAt(c, row, barSavedAttr_);
}

void FileListView::moveUp() {
  if (current_ <= 1) return;
  // Must run before barRow_ changes or the rows scroll, since it restores the row barRow_ names.
  unhighlight();
  --current_;
  if (barRow_ == 1) {
    screen_.scrollAreaDown(kScrollLeft, kFirstRow, kScrollRight, kLastRow, 1, kListAttr);
    drawEntry(current_, kFirstRow);
  } else {
    --barRow_;
  }
  highlight();
}

void FileListView::moveDown() {
  // Also stops on an empty list, where current_ is 1 and the count 0.
  if (current_ >= list_.count()) return;
  unhighlight();
  ++current_;
  // On the bottom row the list scrolls and the bar stays: going from entry 15 to 16 moves the rows
  // up one and draws entry 16 on row 19.
  if (barRow_ == kVisibleRows) {
    screen_.scrollArea(kScrollLeft, kFirstRow, kScrollRight, kLastRow, 1, kListAttr);
    drawEntry(current_, kLastRow);
  } else {
    ++barRow_;
  }
  highlight();
}

FileListView::Outcome FileListView::run() {
  for (;;) {
    const Key key = readKey(screen_.machine());
    if (key.extended()) {
      switch (key.scan) {
        case pc::scan::Up: moveUp(); break;
        case pc::scan::Down: moveDown(); break;
        case pc::scan::F1: return Outcome::Help;
        default: break;
      }
      continue;
    }
    switch (key.character) {
      case kReturn: return Outcome::Choose;
      case kEscape: return Outcome::Cancel;
      case kTab: return Outcome::Tab;
      default: break;
    }
  }
}

}  // namespace tui
