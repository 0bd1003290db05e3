// inputNumber: a number within a range, typed into a five-cell field.
#include <cstdint>

#include "pc/cp437.h"
#include "tui/box_frame.h"
#include "tui/boxes.h"

namespace tui {

using namespace pc::literals;
using namespace colour;

namespace {

constexpr std::string_view kNumberHelp = " @Hilfe@  │   @ESC@  Abbruch  "_cp;
constexpr std::string_view kNumberHelpF1 = " @Hilfe@  │   @F1@ Hilfe    @ESC@  Abbruch  "_cp;

constexpr int kFieldCells = 5;
// The edit buffer is one digit longer than the field: leading zeros ("000012") can reach
// the cell right of the field, which still lies inside the box.
constexpr std::size_t kBufferDigits = 6;

constexpr std::uint8_t kReturn = 13, kEscape = 27, kBackspace = 8;

// Six digits at most, so the value always fits.
std::uint32_t valueOf(std::string_view digits) {
  std::uint32_t value = 0;
  for (char ch : digits) value = value * 10 + static_cast<std::uint32_t>(ch - '0');
  return value;
}

}  // namespace

// Only the high bound is checked while typing. A value below the low bound (possible only
// when low is above 1) counts as not entered, like a typed 0: the default is returned, so
// a caller never receives a number outside the range it showed.
std::uint16_t inputNumber(Screen& screen, std::uint16_t low, std::uint16_t high,
                          std::uint16_t defaultValue, std::string_view title,
                          std::string_view prompt, std::uint8_t helpPage) {
  Crt& crt = screen.crt();
  const int state = box::beginBox(screen, true, helpPage != 0 ? kNumberHelpF1 : kNumberHelp);

  const int length = static_cast<int>(prompt.size());
  const int c = (80 - length - 10) / 2;
  const int slot = screen.openWindow(title, c - 3, 11, length + 10, 2, White, LightGrey, 2);
  screen.setColors(Black, LightGrey);
  crt.gotoXY(c, 12);
  crt.write("Bereich : "_cp + Screen::wordToText(low) + " - " + Screen::wordToText(high));
  crt.gotoXY(c, 13);
  crt.write(prompt);

  screen.setColors(White, Blue);
  crt.write(Text(kFieldCells, ' '));
  crt.gotoXY(c + length, 13);
  Text buffer;
  if (defaultValue > 0) {
    buffer = Screen::wordToText(defaultValue);
    crt.write(buffer);
  }
  screen.normalCursor();

  for (;;) {
    std::uint8_t scan = 0;
    const std::uint8_t key = box::readKey(screen, scan);
    if (key == kReturn) break;
    if (key == kEscape) {
      buffer.clear();
      break;
    }
    if (key >= '0' && key <= '9') {
      const Text extended = buffer + static_cast<char>(key);
      if (extended.size() <= kBufferDigits && valueOf(extended) <= high) {
        buffer = extended;
        crt.write(extended.substr(extended.size() - 1));
      }
    } else if (key == kBackspace) {
      if (!buffer.empty()) {
        buffer.pop_back();
        crt.write("\b \b");
      }
    } else if (key == 0 && scan == pc::scan::F1) {
      screen.showHelp(helpPage);
    }
  }

  const std::uint32_t value = valueOf(buffer);
  const std::uint16_t result =
      buffer.empty() || value == 0 || value < low ? defaultValue : static_cast<std::uint16_t>(value);
  box::endBox(screen, slot, state);
  return result;
}

}  // namespace tui
