// PRNCHECK: lists the status bytes of a printer driver file.
#include "pc/machine.h"
#include "tools/prncheck/driver_listing.h"
#include "tui/crt.h"
#include "tui/screen.h"

int main(int argc, char** argv) {
  pc::Machine machine(pc::MachineSettings::fromEnvironment(),
                      pc::commandLineArguments(argc, argv));
  tui::Crt crt(machine);
  tui::Screen screen(machine, crt);  // PRNCHECK's one toolkit instance
  screen.initScreen();
  prncheck::runDriverCheck(screen);
}
