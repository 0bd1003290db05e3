/*
 * Opens the pull-down whose bar letter matches an Alt+letter scan code and handles keys until an
 * item is chosen or Escape is pressed. runMenu saves the cursor state, finds the menu and leaves
 * the drawing to openPullDown, markItem and closePullDown. The highlight is a relative shift of
 * attributes already on screen, so it has to be taken off a row before currentItem or the menu
 * changes. The choice goes out through menu and item, which otherwise stay 0.
 */
#include <algorithm>

#include "tui/marked_text.h"
#include "tui/menu.h"
#include "tui/menu_highlight.h"

namespace tui {

using namespace pc::literals;

namespace {

constexpr std::uint8_t kReturn = 13, kEscape = 27;
constexpr char kPlaceholder = '~';

// The letter of an Alt+letter scan code, or 0.
char altLetter(std::uint8_t scan) {
  for (int i = 0; i < 26; ++i)
    if (pc::scan::kAltLetter[i] == scan) return static_cast<char>('A' + i);
  return 0;
}

// An empty menu also ends up with 1; markItem and the Return branch reject that because it exceeds
// the item count.
void keepCurrentItemInMenu(Menu& menu) {
  const int n = itemCountOf(menu);
  if (menu.currentItem < 1 || menu.currentItem > n) menu.currentItem = 1;
}

void showMenuKeyHelp(Screen& screen) {
  Crt& crt = screen.crt();
  // openWindow draws its frame relative to the output window, which after Left or Right is still
  // the pull-down's interior. The whole screen is therefore set for the box and the old window put
  // back at the end.
  const OutputWindow before = crt.window();
  crt.wholeScreen();
  const int slot =
      screen.openWindow(" Hilfe "_cp, 12, 9, 52, 11, colour::White, colour::LightGrey, 2);
  struct Line {
    int column, row, foreground;
    std::string_view text;
  };
  const Line lines[] = {
      {15, 10, colour::White, "Ihnen stehen folgende Taste zur Verfügung:"_cp},
      {17, 11, colour::Black, "- Cursor hoch/runter :  Menü-Punkte Senkrecht"_cp},
      {17, 12, colour::Black, "- Cursor rechts/Links : Menü-Punkte Waagrecht"_cp},
      {17, 13, colour::Black, "- ESC-Taste, um das Menü zu verlassen"_cp},
      {15, 14, colour::White, "Auswahl eines Menüpunktes: "_cp},
      {17, 15, colour::Black, "- Drücken eines Buchstabens, der rot markiert"_cp},
      {17, 16, colour::Black, "  im Menü dargestellt ist. "_cp},
      {17, 17, colour::Black, "- Anfahren eines Menüpunktes und drücken"_cp},
      {17, 18, colour::Black, "  der RETURN/ENTER-Taste."_cp},
      {17, 20, colour::Black, "  Um diese Hilfe zu verlassen, Taste drücken"_cp},
  };
  for (const Line& line : lines)
    screen.writeAt(line.column, line.row, line.foreground, colour::LightGrey, line.text);
  screen.waitForKey();
  screen.closeWindow(slot);
  crt.setWindow(before);
}

}  // namespace

void runMenu(Screen& screen, MenuBar& bar, bool redrawFirst, std::uint8_t scan,
             std::uint8_t& menu, std::uint8_t& item) {
  const int state = screen.saveCursorState();
  screen.hideCursor();
  menu = 0;
  item = 0;
  if (redrawFirst) {
    prepareMenus(bar);
    drawMenuBar(screen, bar);
  }
  const char letter = altLetter(scan);
  const auto found = letter == 0 ? Text::npos : bar.barHotLetters.find(letter);
  // The letter's position in barHotLetters is the menu number minus 1: a match at position 2 opens
  // menu 3. A position beyond the last menu counts as no match.
  if (found == Text::npos || static_cast<int>(found) >= menuCountOf(bar)) {
    screen.restoreCursorState(state);
    return;
  }
  int m = static_cast<int>(found) + 1;
  auto current = [&]() -> Menu& { return bar.menus[static_cast<std::size_t>(m)]; };
  keepCurrentItemInMenu(current());
  openPullDown(screen, bar, m);
  screen.crt().wholeScreen();

  pc::Machine& machine = screen.machine();
  for (bool open = true; open;) {
    const Key key = readKey(machine);
    Menu& menuNow = current();
    const int n = itemCountOf(menuNow);
    if (!key.extended()) {
      if (key.character == kReturn) {
        const int i = menuNow.currentItem;
        // Return on a disabled item or in an empty menu does nothing, and the loop goes on.
        if (i >= 1 && i <= n && menuNow.items[static_cast<std::size_t>(i)].enabled) {
          menu = static_cast<std::uint8_t>(m);
          item = static_cast<std::uint8_t>(i);
          open = false;
        }
      } else if (key.character == kEscape) {
        open = false;
      } else {
        const char typed =
            Screen::upperCaseGerman(Text(1, static_cast<char>(key.character)))[0];
        const auto at = typed == kPlaceholder ? Text::npos : menuNow.hotLetters.find(typed);
        if (at != Text::npos && static_cast<int>(at) < n) {
          // Move the highlight along without a new help text, so that the unhighlight on
          // closing lands on the item that carries it.
          shadeItem(screen, menuNow, menuNow.currentItem, false);
          menuNow.currentItem = static_cast<std::uint8_t>(at + 1);
          shadeItem(screen, menuNow, menuNow.currentItem, true);
          menu = static_cast<std::uint8_t>(m);
          item = menuNow.currentItem;
          open = false;
        }
      }
      continue;
    }
    switch (key.scan) {
      case pc::scan::Up:
      case pc::scan::Down:
        // Without items, Up would wrap to n and store 0.
        if (n < 1) break;
        markItem(screen, bar, m, menuNow.currentItem, false);
        // With 5 items, Up from 1 goes to 5 and Down from 5 goes to 1.
        if (key.scan == pc::scan::Up)
          menuNow.currentItem =
              static_cast<std::uint8_t>(menuNow.currentItem <= 1 ? n : menuNow.currentItem - 1);
        else
          menuNow.currentItem =
              static_cast<std::uint8_t>(menuNow.currentItem >= n ? 1 : menuNow.currentItem + 1);
        markItem(screen, bar, m, menuNow.currentItem, true);
        break;
      case pc::scan::Left:
      case pc::scan::Right: {
        // Closing comes before m changes, because it takes the highlight off the title of the menu
        // it is given and closes the one slot kept in bar.openSlot. It also resets the output
        // window to the whole screen, which the next frame needs.
        closePullDown(screen, bar, m);
        const int count = menuCountOf(bar);
        if (key.scan == pc::scan::Left)
          m = m <= 1 ? count : m - 1;
        else
          m = m >= count ? 1 : m + 1;
        keepCurrentItemInMenu(current());
        openPullDown(screen, bar, m);
        break;
      }
      case pc::scan::F1: showMenuKeyHelp(screen); break;
      default: break;
    }
  }
  // The item is unshaded while the pull-down is still on screen; after closePullDown the shift
  // would hit the restored cells beneath it.
  markItem(screen, bar, m, current().currentItem, false);
  closePullDown(screen, bar, m);
  screen.restoreCursorState(state);
}

}  // namespace tui
