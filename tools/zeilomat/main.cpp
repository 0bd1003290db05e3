// Zeilomat: the printer driver maker. Takes no arguments.
#include <cstdio>
#include <string_view>
#include <vector>

#include "pc/machine.h"
#include "tools/zeilomat/save_dialog_help.h"
#include "tools/zeilomat/zeilomat.h"
#include "tui/help.h"

namespace {

// A spool command takes every byte and reports a ready printer whatever the printer does, so
// the probes would learn nothing, and their lines (40 + 20001) would reach the paper as
// hundreds of blank pages. Zeilomat needs the printer itself.
bool printsThroughASpooler(const pc::MachineSettings& settings) {
  return std::string_view(settings.printer).starts_with("cmd:");
}

}  // namespace

int main() {
  pc::MachineSettings settings = pc::MachineSettings::fromEnvironment();
  if (printsThroughASpooler(settings)) {
    std::fprintf(stderr,
                 "zeilomat: PC_PRINTER=%s gibt den Druck einem Spooler, der jeden Drucker als "
                 "bereit meldet;\nso lassen sich keine Drucker-Signale ermitteln. Geben Sie "
                 "den Drucker selbst an,\nz.B. PC_PRINTER=dev:/dev/usb/lp0 zeilomat\n",
                 settings.printer.c_str());
    return 0;
  }
  pc::Machine machine(settings, {});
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
