// Zeilomat: the printer driver maker. Takes no arguments.
#include <utility>
#include <vector>

#include "pc/machine.h"
#include "tools/zeilomat/save_dialog_help.h"
#include "tools/zeilomat/zeilomat.h"
#include "tui/help.h"

int main() {
  pc::Machine machine(pc::MachineSettings::fromEnvironment(), {});
  tui::Crt crt(machine);
  tui::Screen screen(machine, crt);  // Zeilomat's one toolkit instance
  tui::FormTables form;
  tui::HelpViewer help(screen);
  screen.setHelpViewer(&help);
  screen.initScreen();
  help.holdBuiltInPage(zeilomat::kSaveDialogHelpPage, zeilomat::saveDialogHelpText());
  zeilomat::Zeilomat z{machine, crt, screen, form, {}, 0};
  zeilomat::runZeilomat(z);
}
