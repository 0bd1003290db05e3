// The menu bar on row 1 and its pull-down menus.
//
// The program fills a MenuBar (titles, captions, help texts, enabled flags), calls
// prepareMenus after filling it and after every change of the enabled flags, and drawMenuBar
// to draw or redraw row 1. The main loop hands every Alt+letter key to runMenu, which opens
// the pull-down of that title and answers with the chosen (menu, item) or (0, 0).
//
// Captions and titles mark their hot letter between two "~" ("Speichern ~u~nter"); the marks
// are not shown and the letter is red. Hot letters are compared in upper case after
// Screen::upperCaseGerman, so "ä", "ö" and "ü" (84h, 94h, 81h) work as well as A..Z in the
// pull-downs; the bar itself is opened by Alt+A..Z only.
//
// Highlighting changes only attribute bytes in video memory, by subtracting 80 (50h) from
// them and adding it back: black on light grey becomes black on green, red on light grey red
// on green, dark grey on light grey dark grey on green. The title of the open pull-down is
// marked the same way.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "tui/screen.h"

namespace tui {

inline constexpr int kMaxMenus = 10;
inline constexpr int kMaxMenuItems = 20;

struct MenuItem {
  static constexpr std::size_t kCaptionCapacity = 40;
  static constexpr std::size_t kHelpCapacity = 70;
  Text caption;   // with one hot letter between "~"; a key hint may follow ("Alt-X   ")
  Text helpText;  // shown on row 25 while the item is highlighted
  bool enabled = true;
};

struct Menu {
  // Room for SPULWERK's longest title, "~E~instellungen  " with its two trailing blanks
  // (17 characters); cutting it to 15 would drop the blanks from its marked stretch.
  static constexpr std::size_t kTitleCapacity = 17;
  Text title;  // with its hot letter between "~" and its own trailing blanks ("~D~atei  ")
  std::uint8_t itemCount = 0;
  std::array<MenuItem, kMaxMenuItems + 1> items{};  // index 1..20; 0 unused
  std::uint8_t currentItem = 1;  // highlighted when the menu opens; kept between runMenu calls
  std::uint8_t barColumn = 0;    // where the menu's part of the bar starts (drawMenuBar)
  std::uint8_t width = 0;        // longest caption, "~" marks counted (prepareMenus)
  Text hotLetters;               // character i belongs to item i; "~" for a disabled item
};

struct MenuBar {
  std::uint8_t menuCount = 0;
  std::array<Menu, kMaxMenus + 1> menus{};  // index 1..10; 0 unused
  Text barHotLetters;  // character m belongs to menu m (drawMenuBar)
  int openSlot = 0;    // WindowSlot of the open pull-down
};

// The counts as the functions below use them: never beyond the tables.
int menuCountOf(const MenuBar& bar);
int itemCountOf(const Menu& menu);

// Filling the tables: texts longer than their capacity are cut; indices outside 1..10 and
// 1..20 are ignored. setMenu also sets the menu's item count.
void setMenu(MenuBar& bar, int menu, std::string_view title, int itemCount);
void setMenuItem(MenuBar& bar, int menu, int item, std::string_view caption,
                 std::string_view helpText, bool enabled = true);
void setItemEnabled(MenuBar& bar, int menu, int item, bool enabled);

// For every menu: currentItem := 1, width and hotLetters from the captions and enabled flags.
void prepareMenus(MenuBar& bar);
// Draws row 1 (black on light grey, hot letters red) and records barColumn and barHotLetters.
void drawMenuBar(Screen& screen, MenuBar& bar);

// Runs the pull-down whose title carries the letter of the Alt key `scan`. menu and item are
// the choice, both 0 when nothing was chosen (ESC, or a scan code that is no title's Alt key,
// which returns at once without drawing). redrawFirst runs prepareMenus and drawMenuBar
// before.
void runMenu(Screen& screen, MenuBar& bar, bool redrawFirst, std::uint8_t scan,
             std::uint8_t& menu, std::uint8_t& item);

// The pieces runMenu is built of.
void openPullDown(Screen& screen, MenuBar& bar, int menu);
void closePullDown(Screen& screen, MenuBar& bar, int menu);
void markItem(Screen& screen, MenuBar& bar, int menu, int item, bool on);
void showItemHelp(Screen& screen, const MenuBar& bar, int menu, int item);

// Left border column of a menu's pull-down frame: two right of its bar column, or shifted
// left so that the frame ends in column 79 when it would reach further.
int pullDownLeft(const Menu& menu);

}  // namespace tui
