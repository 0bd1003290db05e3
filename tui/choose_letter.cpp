/*
 * Lets the user pick an item of a list by typing its marked letter. The letters are first gathered
 * into a string in item order, then the items are drawn, and each typed character is looked up in
 * that string. Help and Escape are handed back as results for the caller to act on; the drawn
 * items stay on the screen, only row 25 and the cursor state are restored.
 */
#include <algorithm>

#include "tui/dialogs.h"
#include "tui/marked_text.h"

namespace tui {

using namespace pc::literals;

namespace {
constexpr char kMark = '@';
constexpr std::uint8_t kEscapeKey = 27;
// Holds the place of an item without a marked letter in the hot-letter string.
constexpr char kNoLetter = static_cast<char>(255);

char upperAscii(char ch) { return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 32) : ch; }
}  // namespace

int chooseLetter(Screen& screen, const ChoiceList& list, int column, int row, int count,
                 bool escAllowed, int foreground, int background, int markColour) {
  count = std::clamp(count, 1, ChoiceList::kItems);
  const int state = screen.saveCursorState();
  screen.saveRow25();
  screen.writeHelpLine(
      escAllowed ? std::string_view(
                       " @Hilfe@  │  @F1@ Hilfe  @Roter Buchstabe@ Auswählen   @ESC@ Abbruch"_cp)
                 : std::string_view(" @Hilfe@  │  @F1@ Hilfe  @Roter Buchstabe@ Auswählen"_cp));
  screen.hideCursor();

  Text letters;
  for (int i = 1; i <= count; ++i) {
    const auto letter = markedLetter(list.items[static_cast<std::size_t>(i)], kMark);
    letters.push_back(letter ? upperAscii(*letter) : kNoLetter);
  }
  screen.setColors(foreground, background);
  for (int i = 1; i <= count; ++i)
    writeMarked(screen, column + 1, row + i - 1, list.items[static_cast<std::size_t>(i)], kMark,
                foreground, markColour, background);

  // Negative means undecided, so the special results must not be negative or the loop would not
  // end.
  int result = -1;
  while (result < 0) {
    const Key key = readKey(screen.machine());
    if (key.extended()) {
      if (key.scan == pc::scan::F1) result = choose_letter::kHelp;
      continue;
    }
    if (key.character == kEscapeKey) {
      if (escAllowed) result = choose_letter::kEscape;
      continue;
    }
    const char typed = upperAscii(static_cast<char>(key.character));
    // Typing character 255 would otherwise match an item without a letter.
    if (typed == kNoLetter) continue;
    const auto at = letters.find(typed);
    // Positions count from 0, items from 1. If two items share a letter, the first one wins.
    if (at != Text::npos) result = static_cast<int>(at) + 1;
  }
  screen.restoreRow25();
  screen.restoreCursorState(state);
  return result;
}

}  // namespace tui
