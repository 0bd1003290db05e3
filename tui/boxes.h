// Message, busy, yes/no and number boxes: small modal PopupWindows centred on the screen.
// Each leaves the screen, row 25, the cursor and the colours as it found them. A help page of
// 0 means none; otherwise F1 shows it through the instance's help viewer.
#pragma once

#include <cstdint>
#include <string_view>

#include "tui/screen.h"

namespace tui {

void showMessage(Screen& screen, std::string_view title, std::string_view text, int textColour,
                 int background, int frameColour, int frameStyle, std::uint8_t helpPage);
// Returns the WindowSlot of the box; the caller closes it with closeWindow.
int showBusy(Screen& screen, std::string_view title, std::string_view text, int textColour,
             int background, int frameColour, int frameStyle);
bool askYesNo(Screen& screen, std::string_view title, std::string_view question, int textColour,
              int background, int frameColour, int frameStyle, std::uint8_t helpPage);
// Zeilomat's variant: no help page; F1 opens the fixed help box.
bool askYesNoFixedHelp(Screen& screen, std::string_view title, std::string_view question,
                       int textColour, int background, int frameColour, int frameStyle);
// ESC, an empty field, a typed 0 and a typed value below low all return the default; only
// the high bound limits typing. The buffer holds six digits (one more than the field shows).
std::uint16_t inputNumber(Screen& screen, std::uint16_t low, std::uint16_t high,
                          std::uint16_t defaultValue, std::string_view title,
                          std::string_view prompt, std::uint8_t helpPage);

}  // namespace tui
