// SPULWERK's six menus: their captions and help lines, the rules that enable the items as the
// program's state changes, and the keys that start commands without opening a menu.
#pragma once

#include <cstdint>
#include <optional>

namespace tui {
struct MenuBar;
}

namespace shell {

class App;

struct MenuCommand {
  std::uint8_t menu;
  std::uint8_t item;
};

// Fills the tables with every title, caption and help line (once, at start-up).
void buildMenus(tui::MenuBar& bar);
// Sets every item's enabled flag and the caption of 6.1 from the state; redraws the bar.
void applyMenuRules(App& app);
// The no-data-set state: everything off except Laden, Neuer Datensatz and Programm beenden.
void enableNoDataSetItems(tui::MenuBar& bar);
// The direct command keys (Alt+Z, Alt+X, Alt+M, Alt+A, Alt+K, Alt+I) by scan code.
std::optional<MenuCommand> directCommand(std::uint8_t scanCode);

}  // namespace shell
