// What terminfo (libtinfo) knows about the user's TERM: the key strings, the Backspace byte,
// the number of colours, whether the cursor style can be set, and the scroll region and
// background erase the writer may use.
//
// Only looked up, never used to drive the output: the writer speaks the ANSI/ECMA-48
// sequences every terminal in use understands, and uses a scroll region only where terminfo
// spells it as those sequences.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pc/terminal_input.h"

namespace pc::term {

struct TerminalCaps {
  std::string name;            // $TERM
  bool inTerminfo = false;     // terminfo has an entry for it
  int colours = 8;             // at least 8: the writer always uses the eight ANSI colours
  std::uint8_t backspaceByte = 127;  // kbs
  std::uint8_t eraseByte = 0;        // the tty's VERASE when it is 8 or 127 (set by the display)
  std::vector<KeyString> keys;  // kf1..kf10, cursor and editing keys that are listed
  bool cursorStyle = false;    // DECSCUSR (terminfo's Ss)
  bool cursorAddressing = true;  // false when terminfo knows TERM and it has no cup (dumb)
  bool linuxConsole = false;   // TERM=linux*: some xterm private sequences mean other things
  bool scrollRegion = false;   // csr, ind and ri as DECSTBM, LF (or IND) and RI
  bool scrollByCount = false;  // indn and rin as SU and SD
  bool eraseCharacters = false;  // ech as ECH, and bce

  bool brightForegrounds() const { return colours >= 16; }
};

// Reads the terminfo entry of $TERM for the terminal on fd. Without an entry the defaults
// above hold (the generic input parser still knows the common keys). COLORTERM=truecolor or
// 24bit means at least 16 colours.
TerminalCaps lookUpTerminalCaps(int fd);

}  // namespace pc::term
