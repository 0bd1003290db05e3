#include <algorithm>

#include "tui/marked_text.h"
#include "tui/menu.h"
#include "tui/menu_highlight.h"

namespace tui {

using namespace pc::literals;

namespace {
constexpr char kMark = '~';
constexpr int kHighlight = 80;  // subtracted from an attribute byte to highlight it
constexpr int kTopRow = 2;      // the pull-down's frame starts right below the bar

Menu* findMenu(MenuBar& bar, int menu) {
  if (menu < 1 || menu > menuCountOf(bar)) return nullptr;
  return &bar.menus[static_cast<std::size_t>(menu)];
}

// The marked stretch of the bar: the blank before the title, the title text and one blank
// after it, i.e. the title's length with its two "~" from barColumn + 1.
void shiftTitle(Screen& screen, const Menu& menu, int delta) {
  const int length = static_cast<int>(std::min(menu.title.size(), Menu::kTitleCapacity));
  shiftAttributes(screen, menu.barColumn + 1, 1, length, delta);
}

std::string_view captionOf(const MenuItem& item) {
  return std::string_view(item.caption)
      .substr(0, std::min(item.caption.size(), MenuItem::kCaptionCapacity));
}
}  // namespace

// The inner row of an item: the blank after the left border and the caption area.
void shadeItem(Screen& screen, const Menu& menu, int item, bool on) {
  if (item < 1 || item > itemCountOf(menu)) return;
  shiftAttributes(screen, pullDownLeft(menu) + 1, item + kTopRow, menu.width + 1,
                  on ? -kHighlight : kHighlight);
}

void openPullDown(Screen& screen, MenuBar& bar, int menu) {
  Menu* m = findMenu(bar, menu);
  if (m == nullptr) return;
  const int state = screen.saveCursorState();
  shiftTitle(screen, *m, -kHighlight);
  const int left = pullDownLeft(*m);
  const int w = m->width;
  const int n = itemCountOf(*m);
  bar.openSlot = screen.openWindow(""_cp, left, kTopRow, w + 2, n, colour::Black,
                                   colour::LightGrey, 1);
  // One row more than the items, so that the line break after the last one never scrolls.
  screen.crt().setWindow(left + 2, kTopRow + 1, left + w + 2, n + kTopRow + 1);
  for (int i = 1; i <= n; ++i) {
    const MenuItem& item = m->items[static_cast<std::size_t>(i)];
    const int row = kTopRow + i;
    screen.setColors(colour::Black, colour::LightGrey);
    if (item.enabled) {
      writeMarked(screen, left + 2, row, captionOf(item), kMark, colour::Black, colour::Red,
                  colour::LightGrey);
    } else {
      screen.writeAt(left + 2, row, colour::DarkGrey, colour::LightGrey,
                     withoutMarks(captionOf(item), kMark));
    }
  }
  markItem(screen, bar, menu, m->currentItem, true);
  screen.restoreCursorState(state);
}

void closePullDown(Screen& screen, MenuBar& bar, int menu) {
  Menu* m = findMenu(bar, menu);
  if (m == nullptr) return;
  screen.closeWindow(bar.openSlot);
  bar.openSlot = 0;
  screen.crt().wholeScreen();
  shiftTitle(screen, *m, kHighlight);
}

void markItem(Screen& screen, MenuBar& bar, int menu, int item, bool on) {
  Menu* m = findMenu(bar, menu);
  if (m == nullptr || item < 1 || item > itemCountOf(*m)) return;
  shadeItem(screen, *m, item, on);
  if (on) showItemHelp(screen, bar, menu, item);
}

void showItemHelp(Screen& screen, const MenuBar& bar, int menu, int item) {
  if (menu < 1 || menu > menuCountOf(bar)) return;
  const Menu& m = bar.menus[static_cast<std::size_t>(menu)];
  if (item < 1 || item > itemCountOf(m)) return;
  const Text& help = m.items[static_cast<std::size_t>(item)].helpText;
  screen.writeAt(1, 25, colour::Black, colour::LightGrey, Text(80, ' '));
  screen.writeAt(2, 25, colour::Red, colour::LightGrey, "Hilfe"_cp);
  screen.writeAt(8, 25, colour::Black, colour::LightGrey,
                 "│ "_cp + help.substr(0, MenuItem::kHelpCapacity));
}

}  // namespace tui
