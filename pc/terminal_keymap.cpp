/*
 * Maps a decoded terminal key to the character and scan code a PC program would read, or to an
 * empty result when the key is to be dropped. toPcKeystroke branches on the key's id: characters
 * and function keys go to helpers of their own, cursor keys to the kNav table, and the rest are
 * settled in place. Where modifiers compete, Alt is tested before Ctrl and Ctrl before Shift, so a
 * combination yields one code. Nothing here keeps state between calls.
 */
#include "pc/terminal_keymap.h"

#include <csignal>

#include "pc/cp437.h"
#include "pc/key_script_keystrokes.h"
#include "pc/machine.h"

namespace pc::term {

namespace {

struct NavCodes {
  KeyId id;
  std::uint8_t plain, ctrl, alt;
};
constexpr NavCodes kNav[] = {
    {KeyId::Up, scan::Up, 0x8D, 0x98},       {KeyId::Down, scan::Down, 0x91, 0xA0},
    {KeyId::Left, scan::Left, 0x73, 0x9B},   {KeyId::Right, scan::Right, 0x74, 0x9D},
    {KeyId::Home, scan::Home, 0x77, 0x97},   {KeyId::End, scan::End, 0x75, 0x9F},
    {KeyId::PgUp, scan::PgUp, 0x84, 0x99},   {KeyId::PgDn, scan::PgDn, 0x76, 0xA1},
    {KeyId::Ins, scan::Ins, 0x92, 0xA2},     {KeyId::Del, scan::Del, 0x93, 0xA3},
};

// True when at least one of the bits is set, so a mask of two, as Tab passes, asks for either
// modifier.
bool has(std::uint8_t mods, std::uint8_t bit) { return (mods & bit) != 0; }

// Each modifier selects a consecutive block of codes: Ctrl+F3 is 5Eh + 2 = 60h. F11 and F12 lie in
// separate blocks of two and count from 11: Alt+F12 is 8Bh + 1 = 8Ch.
std::optional<Keystroke> functionKeystroke(int n, std::uint8_t mods) {
  if (n < 1 || n > 12) return std::nullopt;
  if (n <= 10) {
    const int base = has(mods, mod::kAlt)    ? 0x68
                     : has(mods, mod::kCtrl) ? 0x5E
                     : has(mods, mod::kShift) ? 0x54
                                              : scan::F1;
    return keys::extended(static_cast<std::uint8_t>(base + n - 1));
  }
  const int base = has(mods, mod::kAlt)    ? 0x8B
                   : has(mods, mod::kCtrl) ? 0x89
                   : has(mods, mod::kShift) ? 0x87
                                            : 0x85;
  return keys::extended(static_cast<std::uint8_t>(base + n - 11));
}

// Ctrl with one of the keys whose control character is not a letter's: [ \ ] 6 -
std::optional<Keystroke> ctrlPunctuation(char32_t ch) {
  switch (ch) {
    case '[': return Keystroke{27, 0x1A};
    case '\\': return Keystroke{28, 0x2B};
    case ']': return Keystroke{29, 0x1B};
    case '^': case '6': return Keystroke{30, 0x07};
    case '_': case '-': return Keystroke{31, 0x0C};
    default: return std::nullopt;
  }
}

std::optional<Keystroke> characterKeystroke(char32_t ch, std::uint8_t mods) {
  const bool letter = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
  if (has(mods, mod::kAlt)) {
    if (letter) return keys::altLetter(static_cast<char>(ch));
    if (ch >= '1' && ch <= '9') return keys::functionKey(static_cast<int>(ch - '0'));
    if (ch == '0') return keys::functionKey(10);
    return std::nullopt;
  }
  if (has(mods, mod::kCtrl)) {
    // Tested ahead of the letter rule, which would otherwise claim it as control character 16.
    if (ch == 'p' || ch == 'P') return keys::kCtrlPrtSc;
    if (letter) return keys::ctrlLetter(static_cast<char>(ch));
    return ctrlPunctuation(ch);
  }
  if (ch < 0x20 || ch == 0x7F) return std::nullopt;  // control bytes are keys of their own
  // A report may carry the unshifted letter with the Shift bit: 'a' (61h) becomes 'A' (41h). Other
  // characters are taken as they come.
  if (has(mods, mod::kShift) && ch >= 'a' && ch <= 'z') ch -= 0x20;
  const int c = unicodeToCp437(ch);
  if (c < 0x20) return std::nullopt;  // not in CP437, or a control glyph's code
  return keys::typed(static_cast<std::uint8_t>(c));
}

}  // namespace

// For example, 6 leaves mask 5, Shift and Ctrl, and 9 leaves mask 8, which becomes Alt.
std::uint8_t modsFromParameter(int parameter) {
  if (parameter <= 1) return 0;
  const int bits = parameter - 1;
  std::uint8_t mods = 0;
  if (bits & 1) mods |= mod::kShift;
  // xterm's Meta (8) and kitty's Meta (32) count as Alt; kitty's Super shares xterm's bit.
  if (bits & (2 | 8 | 32)) mods |= mod::kAlt;
  if (bits & 4) mods |= mod::kCtrl;
  return mods;
}

std::optional<Keystroke> toPcKeystroke(const TermKey& key) {
  const std::uint8_t mods = key.mods;
  switch (key.id) {
    case KeyId::Char: return characterKeystroke(key.ch, mods);
    case KeyId::Enter:
      if (has(mods, mod::kAlt)) return std::nullopt;
      return has(mods, mod::kCtrl) ? keys::kCtrlEnter : keys::kEnter;
    case KeyId::Tab:
      if (has(mods, mod::kAlt | mod::kCtrl)) return std::nullopt;
      return has(mods, mod::kShift) ? keys::extended(0x0F) : keys::kTab;
    case KeyId::BackTab: return keys::extended(0x0F);
    case KeyId::Esc: return keys::kEsc;
    case KeyId::Backspace:
      if (has(mods, mod::kAlt)) return std::nullopt;
      return has(mods, mod::kCtrl) ? keys::kCtrlBackspace : keys::kBackspace;
    case KeyId::Function: return functionKeystroke(key.fn, mods);
    case KeyId::KeypadBegin: return std::nullopt;
    default: break;
  }
  for (const NavCodes& nav : kNav) {
    if (nav.id != key.id) continue;
    const std::uint8_t code = has(mods, mod::kAlt) ? nav.alt : has(mods, mod::kCtrl) ? nav.ctrl : nav.plain;
    return keys::extended(code);
  }
  // Each cursor key has a row in kNav, so an id that gets here has neither a case nor a row; a
  // KeyId added without one is dropped silently.
  return std::nullopt;
}

// The modifiers must be exactly Ctrl: Ctrl+Shift+C has mods 5 and gives 0.
int signalFor(const TermKey& key) {
  if (key.id != KeyId::Char || key.mods != mod::kCtrl) return 0;
  switch (key.ch) {
    case 'c': case 'C': return SIGINT;
    case 'z': case 'Z': return SIGTSTP;
    case '\\': return SIGQUIT;
    default: return 0;
  }
}

}  // namespace pc::term
