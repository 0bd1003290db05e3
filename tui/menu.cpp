#include "tui/menu.h"

#include <algorithm>

#include "tui/marked_text.h"

namespace tui {

namespace {
constexpr char kMark = '~';
constexpr int kBarRow = 1;

Text cut(std::string_view text, std::size_t capacity) {
  return Text(text.substr(0, std::min(text.size(), capacity)));
}
}  // namespace

int menuCountOf(const MenuBar& bar) { return std::min<int>(bar.menuCount, kMaxMenus); }
int itemCountOf(const Menu& menu) { return std::min<int>(menu.itemCount, kMaxMenuItems); }

void setMenu(MenuBar& bar, int menu, std::string_view title, int itemCount) {
  if (menu < 1 || menu > kMaxMenus) return;
  Menu& m = bar.menus[static_cast<std::size_t>(menu)];
  m.title = cut(title, Menu::kTitleCapacity);
  m.itemCount = static_cast<std::uint8_t>(std::clamp(itemCount, 0, kMaxMenuItems));
  bar.menuCount = static_cast<std::uint8_t>(std::max<int>(bar.menuCount, menu));
}

void setMenuItem(MenuBar& bar, int menu, int item, std::string_view caption,
                 std::string_view helpText, bool enabled) {
  if (menu < 1 || menu > kMaxMenus || item < 1 || item > kMaxMenuItems) return;
  MenuItem& it = bar.menus[static_cast<std::size_t>(menu)].items[static_cast<std::size_t>(item)];
  it.caption = cut(caption, MenuItem::kCaptionCapacity);
  it.helpText = cut(helpText, MenuItem::kHelpCapacity);
  it.enabled = enabled;
}

void setItemEnabled(MenuBar& bar, int menu, int item, bool enabled) {
  if (menu < 1 || menu > kMaxMenus || item < 1 || item > kMaxMenuItems) return;
  bar.menus[static_cast<std::size_t>(menu)].items[static_cast<std::size_t>(item)].enabled =
      enabled;
}

void prepareMenus(MenuBar& bar) {
  for (int m = 1; m <= menuCountOf(bar); ++m) {
    Menu& menu = bar.menus[static_cast<std::size_t>(m)];
    menu.currentItem = 1;
    int width = 0;
    Text letters;
    for (int i = 1; i <= itemCountOf(menu); ++i) {
      const MenuItem& item = menu.items[static_cast<std::size_t>(i)];
      const int length =
          static_cast<int>(std::min(item.caption.size(), MenuItem::kCaptionCapacity));
      width = std::max(width, length);
      // A disabled item (or one without a hot letter) keeps its place with "~", which no
      // key can choose, so that a letter's position is always its item number.
      const auto letter = markedLetter(item.caption, kMark);
      letters.push_back(item.enabled && letter ? *letter : kMark);
    }
    menu.width = static_cast<std::uint8_t>(width);
    menu.hotLetters = Screen::upperCaseGerman(letters);
  }
}

void drawMenuBar(Screen& screen, MenuBar& bar) {
  const int state = screen.saveCursorState();
  bar.barHotLetters.clear();
  screen.setColors(colour::Black, colour::LightGrey);
  screen.writeAt(1, kBarRow, colour::Black, colour::LightGrey, Text(80, ' '));
  int column = 1;
  for (int m = 1; m <= menuCountOf(bar); ++m) {
    Menu& menu = bar.menus[static_cast<std::size_t>(m)];
    menu.barColumn = static_cast<std::uint8_t>(std::min(column, 255));
    column += 2;  // the two blanks before the title, already blank on the cleared bar
    const std::string_view title =
        std::string_view(menu.title).substr(0, std::min(menu.title.size(), Menu::kTitleCapacity));
    column = writeMarked(screen, column, kBarRow, title, kMark, colour::Black, colour::Red,
                         colour::LightGrey);
    // One letter per menu, so that a letter's position is always its menu number; a title
    // without a hot letter holds the place with "~", which no Alt key produces.
    const auto letter = markedLetter(title, kMark);
    bar.barHotLetters.push_back(letter ? *letter : kMark);
  }
  bar.barHotLetters = Screen::upperCaseGerman(bar.barHotLetters);
  screen.restoreCursorState(state);
}

int pullDownLeft(const Menu& menu) {
  const int x = menu.barColumn;
  const int w = menu.width;
  return x + w < 77 ? x + 2 : 77 - w;
}

}  // namespace tui
