/*
 * Shows groups of options as one column of lines and lets the user tick them. mapLines flattens
 * the groups into numbered lines, and the key loop uses that map to find the group and option
 * under the cursor. Ticks go straight into the caller's table, so they stay there however the
 * dialog ends. The result tells the caller which key ended it.
 */
#include <algorithm>

#include "tui/dialogs.h"
#include "tui/marked_text.h"

namespace tui {

using namespace pc::literals;

namespace {

constexpr std::uint8_t kSpace = 32, kTab = 9, kEscapeKey = 27;

// Where each line of the dialog belongs: its group and its place within the group. Lines
// are counted group after group; an empty group has no line.
struct LineMap {
  // Index 0 is unused, as lines, groups and places count from 1.
  std::array<int, OptionTable::kLines + 1> group{};
  std::array<int, OptionTable::kLines + 1> place{};
  int total = 0;
};

// Group sizes 2, 0 and 3 give five lines with groups 1, 1, 3, 3, 3 and places 1, 2, 1, 2, 3. Lines
// beyond the table's limit are dropped.
LineMap mapLines(const OptionTable& table, int groupCount) {
  LineMap map;
  for (int g = 1; g <= groupCount; ++g) {
    for (int p = 1; p <= table.groupSize(g) && map.total < OptionTable::kLines; ++p) {
      ++map.total;
      map.group[static_cast<std::size_t>(map.total)] = g;
      map.place[static_cast<std::size_t>(map.total)] = p;
    }
  }
  return map;
}

int upperAscii(int code) { return (code >= 'a' && code <= 'z') ? code - 32 : code; }

}  // namespace

int chooseOptions(Screen& screen, OptionTable& table, int groupCount, int column, int row,
                  int doneKey, bool allowUncheck, int foreground, int background,
                  int markColour) {
  groupCount = std::clamp(groupCount, 0, OptionTable::kGroups);
  const int state = screen.saveCursorState();
  screen.saveRow25();
  screen.writeHelpLine(
      " Hilfe  │  @F1@ Hilfe   @Tab@ Weiterschalten   @Return@ Fertig   @ESC@ Abbruch"_cp);

  const LineMap map = mapLines(table, groupCount);
  screen.setColors(foreground, background);
  for (int i = 1; i <= map.total; ++i)
    screen.writeAt(column, row + i - 1, foreground, background, table.line(i));

  Crt& crt = screen.crt();
  crt.setForeground(markColour);
  int cursorLine = 1;
  int result = -1;
  while (result < 0) {
    screen.hideCursor();
    for (int i = 1; i <= map.total; ++i) {
      const auto li = static_cast<std::size_t>(i);
      // A selection of 0 means nothing is ticked, because places start at 1.
      const bool ticked = map.place[li] == table.selected(map.group[li]);
      gotoScreen(crt, column + 1, row + i - 1);
      crt.write(ticked ? "X" : " ");
    }
    screen.blockCursor();
    gotoScreen(crt, column + 1, row + cursorLine - 1);

    const Key key = readKey(screen.machine());
    const auto cl = static_cast<std::size_t>(cursorLine);
    const int group = cursorLine <= map.total ? map.group[cl] : 0;
    const int option = cursorLine <= map.total ? map.place[cl] : 0;
    if (key.extended()) {
      if (key.scan == pc::scan::F1) {
        result = choose_options::kHelp;
        break;
      }
    } else if (key.character == kSpace) {
      if (group != 0) {
        // A group with a single option works as a check box: Space switches it on and off even
        // without allowUncheck.
        if (allowUncheck || table.groupSize(group) == 1)
          table.setSelected(group, table.selected(group) == option ? 0 : option);
        else
          table.setSelected(group, option);  // a radio group always keeps one choice
      }
    } else if (key.character == kTab) {
      if (++cursorLine > map.total) {
        result = choose_options::kTabPastEnd;
        break;
      }
    } else if (key.character == kEscapeKey) {
      result = choose_options::kEscape;
      break;
    }
    // Only the typed key is raised to a capital, so a letter as doneKey must be passed as a
    // capital.
    if (upperAscii(key.code()) == doneKey) result = choose_options::kDone;
  }
  screen.restoreRow25();
  screen.restoreCursorState(state);
  return result;
}

}  // namespace tui
