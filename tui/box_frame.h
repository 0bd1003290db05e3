// What the message, question and number boxes share: the frame around each box's own
// drawing (cursor state, row 25, help line) and the reading of keys with F1 help.
#pragma once

#include <cstdint>
#include <string_view>

#include "tui/screen.h"

namespace tui::box {

// Saves the cursor state, optionally discards waiting keys, keeps row 25 in the instance's
// buffer and writes the box's help line. Returns the StateSlot for endBox.
inline int beginBox(Screen& screen, bool discardKeys, std::string_view helpLine) {
  const int state = screen.saveCursorState();
  if (discardKeys) screen.machine().flushKeys();
  screen.saveRow25();
  screen.writeHelpLine(helpLine);
  return state;
}

// Undoes beginBox and the box's window, last opened first closed.
inline void endBox(Screen& screen, int windowSlot, int state) {
  screen.closeWindow(windowSlot);
  screen.restoreRow25();
  screen.restoreCursorState(state);
}

// Reads one key, the scan code of an extended key included. Returns the character, and
// the scan code in scan (0 for an ordinary key).
inline std::uint8_t readKey(Screen& screen, std::uint8_t& scan) {
  const std::uint8_t ch = screen.machine().readKey();
  scan = ch == 0 ? screen.machine().readKey() : 0;
  return ch;
}

}  // namespace tui::box
