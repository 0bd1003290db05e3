/*
 * Connects the print menu to the print routines by gathering the parts of App they need into a
 * context or a dialog object. Each command builds these objects anew and drops them when it ends.
 * Printing a range or everything is followed by a redraw of the view, while the settings dialogs
 * and single-record printing are not.
 */
#include "shell/print_menu.h"

#include "browse/views.h"
#include "print/print_commands.h"
#include "print/print_dialogs.h"
#include "print/printer_driver.h"
#include "shell/app.h"

namespace shell {

namespace {

// Built per command so that the modes and table layout are the ones in force when printing starts;
// the initialisers must keep the order of PrintContext's members.
print::PrintContext printContext(App& app) {
  return print::PrintContext{app.machine,       app.screen,          app.form,
                             app.auxScreen,     app.auxForm,         app.optionTable,
                             app.dataSet,       app.found,           app.modes.foundMode,
                             app.modes.blockView, app.view.tableLayout, app.printer,
                             app.printSettings};
}

print::SettingsDialog settingsDialog(App& app) {
  return print::SettingsDialog{app.screen, app.form, app.optionTable, app.printSettings};
}

// After a range or everything: the view as it was, or the first found record in found mode.
void redrawAfterPrinting(App& app) {
  if (app.modes.readingMode)
    browse::showCurrentView(app.workspace);
  else
    browse::showFirstFound(app.workspace);
}

}  // namespace

void printCurrentRecord(App& app) {
  print::PrintContext ctx = printContext(app);
  print::printCurrentRecord(ctx);
}

void dispatchDrucken(App& app, int item) {
  print::PrintContext ctx = printContext(app);
  print::SettingsDialog dialog = settingsDialog(app);
  switch (item) {
    case 1: print::editGeneralPrintSettings(dialog); break;
    case 2: print::editTablePrintSettings(dialog); break;
    case 3: print::editBlockPrintSettings(dialog); break;
    case 4: print::printCurrentRecord(ctx); break;
    case 5:
      // The view is redrawn only when askPrintRange reports true.
      if (print::askPrintRange(ctx)) redrawAfterPrinting(app);
      break;
    case 6:
      print::printAll(ctx);
      redrawAfterPrinting(app);
      break;
    case 7: print::printHeaderOnly(ctx); break;
    default: break;
  }
}

void loadPrinterDriverFromMenu(App& app) {
  print::Printer printer{app.machine, app.screen, app.printer};
  print::loadPrinterDriverFromMenu(printer, app.auxScreen);
}

}  // namespace shell
