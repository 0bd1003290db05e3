// The exit handler: at every end of the program it puts the interrupt vectors back and, when
// the program ends through a run-time error, fills the screen with the fatal-error report.
#pragma once

namespace shell {

class App;

// Installs the exit handler in front of the machine's exit chain and hooks the saver's
// interrupts (both at unit initialisation, before the main program's first step).
void installExitHandler(App& app);

}  // namespace shell
