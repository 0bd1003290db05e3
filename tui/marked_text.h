// Drawing helpers shared by the menus and the list dialogs: texts whose marks ("~" in menu
// captions, "@" in choice items) switch a highlight colour on and off, in-place attribute
// shifts for highlight bars, and cursor placement in screen coordinates.
//
// Marked texts are drawn with writeAt, so they land on the screen cells named whatever the
// output window is; nothing is written beyond column 80 (the BIOS would wrap onto the next
// row).
#pragma once

#include <optional>
#include <string_view>

#include "tui/screen.h"

namespace tui {

// Writes text from column on row; every `mark` flips the foreground between normalFg and
// markFg and takes no cell. Returns the column after the last character.
int writeMarked(Screen& screen, int column, int row, std::string_view text, char mark,
                int normalFg, int markFg, int background);

// The text without its marks.
Text withoutMarks(std::string_view text, char mark);

// The character after the first mark; none when there is no mark or nothing follows it.
std::optional<char> markedLetter(std::string_view text, char mark);

// Adds delta (modulo 256) to the attribute bytes of count cells from column on row; cells
// off the screen are skipped. Adding the negated delta later restores them exactly.
void shiftAttributes(Screen& screen, int column, int row, int count, int delta);

// Puts the cursor on a screen cell, through the Crt's output window (cells outside the
// window are ignored, as GotoXY ignores them).
void gotoScreen(Crt& crt, int column, int row);

// Reads one key as the dialogs see it: a character, or 0 and the scan code of an extended
// key.
struct Key {
  std::uint8_t character = 0;
  std::uint8_t scan = 0;
  bool extended() const { return character == 0; }
  // The code the dialogs compare with their exit and done keys: the character, or the scan
  // code of an extended key.
  int code() const { return extended() ? scan : character; }
};
Key readKey(pc::Machine& machine);

}  // namespace tui
