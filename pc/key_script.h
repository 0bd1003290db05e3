// The headless display's key script (PC_KEYS): what the "user" types, and when screens are
// taken.
//
// Tokens are separated by white space; '#' outside quotes and angle brackets starts a comment
// to the end of the line.
//   word            typed character by character (UTF-8 -> CP437; characters CP437 lacks
//                   are left out)
//   "quoted text"   the same, blanks included; \" and \\ stand for " and \ (no other escapes)
//   <Name>          one key, names case-insensitive: Enter Esc Tab Space BS CtrlBS CtrlEnter
//                   CtrlPrtSc F1..F10 Up Down Left Right Home End PgUp PgDn Ins Del
//                   Alt-A..Alt-Z Ctrl-A..Ctrl-Z
//   <snap>, <snap LABEL>   log the visible page
//   <wait MS>       let MS milliseconds of virtual time pass
//   <poll N>        the next key arrives at the N-th key test from now on (or at a read)
//   <printer STATE> switch the simulated printer: on, off, offline, paperout
// A '<' or '"' inside a word starts a new token, so "Müller<Enter>" types Müller and presses
// Enter; to type '<', '"' or '#', quote them.
//
// Anything that cannot be understood (an unknown <Name>, a malformed number, an unterminated
// quote or bracket) is skipped and described in `problems`, each text once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "pc/keyboard.h"

namespace pc {

enum class PrinterState { On, Off, Offline, PaperOut };
const char* printerStateName(PrinterState state);

namespace script {
struct Key {
  Keystroke key;
};
struct Snap {
  std::string label;  // as written in the script (UTF-8); empty for a bare <snap>
};
struct Wait {
  std::uint64_t ms;
};
struct Poll {
  int tests;  // >= 1
};
struct Printer {
  PrinterState state;
};
}  // namespace script

using ScriptToken = std::variant<script::Key, script::Snap, script::Wait, script::Poll,
                                 script::Printer>;

struct KeyScript {
  std::vector<ScriptToken> tokens;
  std::vector<std::string> problems;
};

KeyScript parseKeyScript(std::string_view text);

}  // namespace pc
