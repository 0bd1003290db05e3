// Number and letter-case conversions of the toolkit, on CP437 texts.
#include <cstdint>

#include "tui/screen.h"

namespace tui {

namespace {
constexpr std::uint8_t kLowerAUmlaut = 0x84, kUpperAUmlaut = 0x8E;  // ä Ä
constexpr std::uint8_t kLowerOUmlaut = 0x94, kUpperOUmlaut = 0x99;  // ö Ö
constexpr std::uint8_t kLowerUUmlaut = 0x81, kUpperUUmlaut = 0x9A;  // ü Ü
}  // namespace

Text Screen::wordToText(std::uint16_t value) { return std::to_string(value); }

Text Screen::longToText(std::int32_t value) { return std::to_string(value); }

// Leading blanks are skipped; anything else that is not a digit, an empty text and a value
// above 65535 all give 0, the answer for "not a number" (callers pass short digit strings).
std::uint16_t Screen::textToWord(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i == text.size()) return 0;
  std::uint32_t value = 0;
  for (; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch < '0' || ch > '9') return 0;
    value = value * 10 + static_cast<std::uint32_t>(ch - '0');
    if (value > 0xFFFF) return 0;
  }
  return static_cast<std::uint16_t>(value);
}

Text Screen::upperCaseGerman(std::string_view text) {
  Text out(text);
  for (char& c : out) {
    const auto ch = static_cast<std::uint8_t>(c);
    if (ch >= 'a' && ch <= 'z')
      c = static_cast<char>(ch - 'a' + 'A');
    else if (ch == kLowerAUmlaut)
      c = static_cast<char>(kUpperAUmlaut);
    else if (ch == kLowerOUmlaut)
      c = static_cast<char>(kUpperOUmlaut);
    else if (ch == kLowerUUmlaut)
      c = static_cast<char>(kUpperUUmlaut);
  }
  return out;
}

}  // namespace tui
