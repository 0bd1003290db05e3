/*
 * Builds the application object and starts the program on it. The constructor ties the members
 * together with pointers and callbacks into this same App; in a copy they would still lead to the
 * old object.
 */
#include "shell/app.h"

#include "browse/search_records.h"
#include "shell/print_menu.h"
#include "shell/startup.h"

namespace shell {

App::App(pc::Machine& machine)
    : machine(machine),
      crt(machine),
      screen(machine, crt),
      auxScreen(machine, crt),
      help(auxScreen),
      dataSet(machine),
      recordCache(machine),
      workspace{machine, screen, form, dataSet, found, modes, view, key, lastSearch, viewCommands},
      search{workspace, searchOptions, searchState, optionTable} {
  // Both screens share one help viewer, which itself was built on auxScreen.
  screen.setHelpViewer(&help);
  auxScreen.setHelpViewer(&help);
  dataSet.foundMode = &modes.foundMode;
  dataSet.found = &found;
  dataSet.cache = &recordCache;
  recordCache.setScreen(&screen);
  viewCommands.search = [this] { browse::searchRecords(search, 0); };
  viewCommands.printRecord = [this] { printCurrentRecord(*this); };
}

int runSpulwerk(int argc, char** argv) {
  pc::Machine machine(pc::MachineSettings::fromEnvironment(),
                      pc::commandLineArguments(argc, argv));
  // App keeps a reference to the machine, so the machine is built first and outlives it.
  App app(machine);
  startUp(app);
}

}  // namespace shell
