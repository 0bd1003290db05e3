// The CRT layer: the current text attribute, the output window and text output through it.
//
// One Crt per program, shared by both toolkit instances (the attribute and the output window
// are program-wide, as in the classic CRT unit). All output goes to display page 0, the
// program's own page; the screen saver's page 1 is never written here.
//
// Coordinates given to the window are 1-based screen columns/rows; gotoXY/whereX/whereY are
// 1-based and relative to the window's top-left corner.
#pragma once

#include <cstdint>
#include <string_view>

#include "pc/machine.h"

namespace tui {

struct OutputWindow {
  int left = 1, top = 1, right = 80, bottom = 25;
  friend bool operator==(const OutputWindow&, const OutputWindow&) = default;
};

class Crt {
 public:
  explicit Crt(pc::Machine& machine) : machine_(machine) {}
  pc::Machine& machine() { return machine_; }

  std::uint8_t textAttr() const { return attr_; }
  void setTextAttr(std::uint8_t attr) { attr_ = attr; }
  // TextColor: a value above 15 sets the blink bit and uses its low four bits.
  void setForeground(int colour);
  // TextBackground: only the low three bits.
  void setBackground(int colour);

  const OutputWindow& window() const { return window_; }
  // Window(left, top, right, bottom); an impossible rectangle is ignored. Homes the cursor.
  void setWindow(int left, int top, int right, int bottom);
  void setWindow(const OutputWindow& w) { setWindow(w.left, w.top, w.right, w.bottom); }
  void wholeScreen() { setWindow(1, 1, 80, 25); }

  void gotoXY(int column, int row);  // relative to the window; outside it: ignored
  int whereX() const;                // relative to the window
  int whereY() const;

  // Write: characters at the cursor in the current attribute; wraps at the window's right
  // edge; CR returns to the window's first column, LF moves down and scrolls the window at
  // its bottom line, BEL rings, BS moves left. Other bytes (0 included) are written as cells.
  void write(std::string_view text);
  void writeLine(std::string_view text);  // write, then CR LF
  // writeLine for a program's output below the prompt, before it draws anything else (a usage
  // text): the display is told, so a terminal shows it below the shell's output. Passed on
  // only with the whole screen as window and the console's grey on black.
  void writeTeletypeLine(std::string_view text);
  void clrScr();  // blanks the window in the current attribute, cursor to 1,1
  void clrEol();  // blanks from the cursor to the window's right edge

 private:
  void lineFeed();
  pc::Machine& machine_;
  std::uint8_t attr_ = 0x07;
  OutputWindow window_{};
};

}  // namespace tui
