// Keys as a terminal reports them, and the PC keystroke each one becomes.
//
// The table (README, "Keys"):
//   F1..F10, and Alt+1..Alt+9, Alt+0          0, 3Bh..44h
//   Up Down Left Right Home End PgUp PgDn Ins Del (also the keypad's)
//                                             0, 48h 50h 4Bh 4Dh 47h 4Fh 49h 51h 52h 53h
//   Alt+letter                                0, the letter's Alt scan code
//   Enter, Tab, Esc                           13, 9, 27
//   Backspace (the byte terminfo's kbs names, and the tty's erase character)      8
//   Ctrl+Backspace (the other of 8 and 127 when neither names it, or a Ctrl-modified
//   Backspace report)                         127
//   Ctrl+Enter where reported, and Ctrl+J     10
//   Ctrl+P                                    0, 72h (Ctrl+PrtSc: no terminal passes it)
//   Ctrl+letter                               its control character (Ctrl+F is 6)
//   printable characters                      their CP437 byte; others are dropped
// Beyond the table, keys a PC keyboard reports too keep the codes its BIOS gives them, so a
// program that does not know them ignores them as it would on the PC: Shift+Tab 0,0Fh;
// F11/F12 0,85h/86h; Shift/Ctrl/Alt+F1..F10 0,54h../5Eh../68h..; Ctrl+cursor keys
// (Ctrl+Left 73h, Ctrl+Right 74h, ...); Alt+cursor keys (Alt+Up 98h, ...). Shift alone does
// not change the cursor keys, as on the PC. Everything else (Alt+Enter, Ctrl+digits, media
// keys, ...) is dropped.
#pragma once

#include <cstdint>
#include <optional>

#include "pc/keyboard.h"

namespace pc::term {

enum class KeyId : std::uint8_t {
  Char,       // a character, in `ch`
  Enter,
  Tab,
  BackTab,    // Shift+Tab as CSI Z
  Esc,
  Backspace,
  Function,   // F1..F12, number in `fn`
  Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del,
  KeypadBegin,  // the keypad's 5 without Num Lock
};

namespace mod {
inline constexpr std::uint8_t kShift = 1, kAlt = 2, kCtrl = 4;
}

struct TermKey {
  KeyId id = KeyId::Char;
  char32_t ch = 0;
  int fn = 0;
  std::uint8_t mods = 0;  // mod::k* bits

  friend bool operator==(const TermKey&, const TermKey&) = default;
};

// Modifier bits from an xterm/kitty modifier parameter (1 + bit mask; Meta counts as Alt;
// Caps Lock, Num Lock and the rest are ignored). 0 or 1: none.
std::uint8_t modsFromParameter(int parameter);

std::optional<Keystroke> toPcKeystroke(const TermKey& key);

// The signal a key stands for when the terminal reports it as an escape sequence (kitty's
// protocol sends Ctrl+C as CSI 99;5u, so the line discipline never sees it): SIGINT for
// Ctrl+C, SIGTSTP for Ctrl+Z, SIGQUIT for Ctrl+\; 0 for every other key.
int signalFor(const TermKey& key);

}  // namespace pc::term
