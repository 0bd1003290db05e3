// The PC keystrokes (BIOS words) of the keys that key scripts name and terminals report.
//
// Shared by the headless display's key script and the terminal's key map, so that a
// scripted <Enter> and a real Enter reach the program as the same keystroke.
//
// Typed characters carry the scan code of their key on a US keyboard (letters, digits and
// the ASCII punctuation of the main block, Space 39h); characters without a key of their own
// on that layout (umlauts, box-drawing glyphs, ...) carry scan code 0, as the BIOS gives for
// characters entered with Alt and the numeric keypad.
#pragma once

#include <cstdint>
#include <optional>

#include "pc/keyboard.h"

namespace pc::keys {

inline constexpr Keystroke kEnter{13, 0x1C};
inline constexpr Keystroke kEsc{27, 0x01};
inline constexpr Keystroke kTab{9, 0x0F};
inline constexpr Keystroke kBackspace{8, 0x0E};
inline constexpr Keystroke kCtrlBackspace{127, 0x0E};
inline constexpr Keystroke kCtrlEnter{10, 0x1C};
inline constexpr Keystroke kCtrlPrtSc{0, 0x72};
inline constexpr Keystroke kSpace{' ', 0x39};

// An extended key: character 0 and the scan code.
constexpr Keystroke extended(std::uint8_t scanCode) { return {0, scanCode}; }
// F1..F10: 0, 3Bh..44h. n outside 1..10 gives nothing.
std::optional<Keystroke> functionKey(int n);
// Alt+letter (either case): 0 and the letter's Alt scan code.
std::optional<Keystroke> altLetter(char letter);
// Ctrl+letter (either case): the control character 1..26 with the letter's scan code.
std::optional<Keystroke> ctrlLetter(char letter);

// Scan code of an ASCII character's key on a US keyboard, 0 when it has none.
std::uint8_t usScanCode(std::uint8_t ascii);
// The keystroke that types a CP437 character; nothing for 0 (which would read as an
// extended key).
std::optional<Keystroke> typed(std::uint8_t cp437);

}  // namespace pc::keys
