/*
 * Sets the view, search, screen saver and print settings back to their defaults; the menu variant
 * then refreshes the menu rules and leaves the block view through the ordinary command.
 */
#include "shell/standard_configuration.h"

#include "shell/app.h"
#include "shell/main_loop.h"
#include "shell/menu_rules.h"

namespace shell {

void applyStandardConfiguration(App& app) {
  app.modes.blockView = false;
  app.view.tableLayout = 1;
  app.view.showOriginalTitle = false;
  app.searchOptions = SearchOptions{};
  app.saver.saverEnabled = false;
  app.saver.saverDelay = 5 * kTicksPerMinute;
  print::setPrintDefaults(app.printSettings, app.printer);
}

void applyStandardConfigurationFromMenu(App& app) {
  // Read before the reset, which clears blockView.
  const bool blockWasShown = app.modes.blockView;
  applyStandardConfiguration(app);
  applyMenuRules(app);
  if (blockWasShown) {
    // As Bearbeiten/Ansicht: Tabelle does it.
    app.selectedMenu = 2;
    app.selectedItem = 9;
    dispatchCommand(app);
  }
}

}  // namespace shell
