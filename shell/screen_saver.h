// The screen saver: after a settable time without keyboard activity the display switches to
// page 1, which shows one blinking line; the next key brings page 0 back and is swallowed.
// Driven by the timer (08h) and keyboard (09h) handlers, which the Machine calls at its poll
// points; the main program only switches it on or off and resets the idle count.
#pragma once

#include <cstdint>

#include "pc/machine.h"

namespace tui {
class Screen;
}

namespace shell {

class App;

inline constexpr std::int32_t kTicksPerMinute = 18 * 60;

struct ScreenSaver {
  bool saverEnabled = false;
  std::int32_t saverDelay = 5 * kTicksPerMinute;
  std::int32_t idleTicks = 0;
  bool saverActive = false;
  pc::InterruptHandler previousTimer;
  pc::InterruptHandler previousKeyboard;
};

// Hooks 08h and 09h (each handler chains to the one it replaces first).
void installInterruptHooks(pc::Machine& machine, ScreenSaver& saver);
// Puts the saved handlers back (the exit handler).
void restoreInterruptVectors(pc::Machine& machine, ScreenSaver& saver);

// Menu Einstellungen/Bildschirmschoner: switch on (after asking the minutes) or off.
void toggleScreenSaver(App& app);
// Asks for 1..30 minutes; false when the user gave none.
bool askSaverMinutes(tui::Screen& screen, ScreenSaver& saver);

}  // namespace shell
