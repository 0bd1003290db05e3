// STARTCHK: checks the machine before the starter runs SPULWERK.
#include <utility>
#include <vector>

#include "pc/machine.h"
#include "tools/startchk/start_checks.h"
#include "tui/crt.h"
#include "tui/screen.h"

int main(int argc, char** argv) {
  std::vector<pc::Text> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(pc::utf8ToCp437(argv[i]));
  pc::Machine machine(pc::MachineSettings::fromEnvironment(), std::move(arguments));
  tui::Crt crt(machine);
  tui::Screen screen(machine, crt);  // STARTCHK's one toolkit instance
  screen.initScreen();
  startchk::runStartChecks(screen);
}
