/*
 * Builds keystrokes from function key numbers, letters and characters. typed() finds the scan code
 * by the character's place in the layout rows, while Alt and Ctrl letters take theirs from
 * scan::alt.
 */
#include "pc/key_script_keystrokes.h"

#include "pc/machine.h"

namespace pc::keys {

namespace {
// US layout: the key each printable ASCII character is typed with (shifted or not).
struct KeyRow {
  // The two strings run in parallel, one column per key, and a column's index is added to
  // firstScan: 'R' is column 3 of the row starting at 10h, so its scan code is 13h.
  const char* plain;
  const char* shifted;
  std::uint8_t firstScan;
};
constexpr KeyRow kRows[] = {
    {"1234567890-=", "!@#$%^&*()_+", 0x02},
    {"qwertyuiop[]", "QWERTYUIOP{}", 0x10},
    {"asdfghjkl;'`", "ASDFGHJKL:\"~", 0x1E},
    {"\\zxcvbnm,./", "|ZXCVBNM<>?", 0x2B},
};

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
}  // namespace

std::optional<Keystroke> functionKey(int n) {
  if (n < 1 || n > 10) return std::nullopt;
  return extended(static_cast<std::uint8_t>(scan::F1 + n - 1));
}

std::optional<Keystroke> altLetter(char letter) {
  if (!isLetter(letter)) return std::nullopt;
  return extended(scan::alt(letter));
}

std::optional<Keystroke> ctrlLetter(char letter) {
  if (!isLetter(letter)) return std::nullopt;
  // Setting bit 20h folds the case, so 'C' and 'c' both give character 3.
  const char lower = static_cast<char>(letter | 0x20);
  return Keystroke{static_cast<std::uint8_t>(lower - 'a' + 1), scan::alt(lower)};
}

std::uint8_t usScanCode(std::uint8_t ascii) {
  if (ascii == ' ') return 0x39;
  for (const KeyRow& row : kRows) {
    for (int i = 0; row.plain[i] != 0; ++i)
      if (row.plain[i] == ascii || row.shifted[i] == ascii)
        return static_cast<std::uint8_t>(row.firstScan + i);
  }
  return 0;
}

std::optional<Keystroke> typed(std::uint8_t cp437) {
  if (cp437 == 0) return std::nullopt;
  // These four have keys of their own outside the rows, where usScanCode() would find nothing and
  // return 0.
  switch (cp437) {
    case 13: return kEnter;
    case 27: return kEsc;
    case 9: return kTab;
    case 8: return kBackspace;
    default: break;
  }
  return Keystroke{cp437, cp437 < 0x80 ? usScanCode(cp437) : std::uint8_t{0}};
}

}  // namespace pc::keys
