// The list part of the file dialog: 15 visible rows (screen rows 5..19) of a DirectoryList,
// a white-on-red bar on the current entry, and the list keys.
#pragma once

#include "tui/directory_list.h"
#include "tui/screen.h"

namespace tui {

class FileListView {
 public:
  enum class Outcome { Choose, Cancel, Tab, Help };

  static constexpr int kVisibleRows = 15;
  static constexpr int kFirstRow = 5;

  FileListView(Screen& screen, const DirectoryList& list) : screen_(screen), list_(list) {}

  // Clears the list area, draws the first entries and puts the bar on entry 1.
  void draw();
  // The output window the list draws in (the help viewer and the name field change it).
  void setListWindow();
  // Runs the list keys until Return, ESC, Tab or F1; the bar stays where it is.
  Outcome run();

  int current() const { return current_; }
  int barRow() const { return barRow_; }
  // The current entry's name; empty for an empty list.
  const Text& currentName() const { return list_.entry(current_).name; }

 private:
  void drawEntry(int index, int screenRow);
  void highlight();
  void unhighlight();
  void moveUp();
  void moveDown();

  Screen& screen_;
  const DirectoryList& list_;
  int current_ = 1;
  int barRow_ = 1;  // 1..15
  std::uint8_t barSavedAttr_ = 0x1F;
};

}  // namespace tui
