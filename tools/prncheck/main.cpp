// PRNCHECK: lists the status bytes of a printer driver file.
#include <utility>
#include <vector>

#include "pc/machine.h"
#include "tools/prncheck/driver_listing.h"
#include "tui/crt.h"
#include "tui/screen.h"

int main(int argc, char** argv) {
  std::vector<pc::Text> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(pc::utf8ToCp437(argv[i]));
  pc::Machine machine(pc::MachineSettings::fromEnvironment(), std::move(arguments));
  tui::Crt crt(machine);
  tui::Screen screen(machine, crt);  // PRNCHECK's one toolkit instance
  screen.initScreen();
  prncheck::runDriverCheck(screen);
}
