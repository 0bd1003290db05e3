// STARTCHK: checks the machine before the starter runs SPULWERK.
#include "pc/machine.h"
#include "tools/startchk/start_checks.h"
#include "tui/crt.h"
#include "tui/screen.h"

int main(int argc, char** argv) {
  pc::Machine machine(pc::MachineSettings::fromEnvironment(),
                      pc::commandLineArguments(argc, argv));
  tui::Crt crt(machine);
  tui::Screen screen(machine, crt);  // STARTCHK's one toolkit instance
  screen.initScreen();
  startchk::runStartChecks(screen);
}
