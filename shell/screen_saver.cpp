/*
 * Blanks the display after a spell without keys and brings it back on the next key. The timer hook
 * counts idle ticks and the keyboard hook clears them; both work on the ScreenSaver object, which
 * must outlive them because they hold references to it.
 */
#include "shell/screen_saver.h"

#include "pc/cp437.h"
#include "shell/app.h"
#include "shell/menu_rules.h"
#include "tui/boxes.h"
#include "tui/help_pages.h"

namespace shell {

using namespace pc::literals;

namespace {

// "Bildschirmschoner von Spulwerk aktiviert" and one character 0: 41 cells, from BIOS column 19.
void showSaverPage(pc::Machine& machine) {
  auto& video = machine.video;
  // The saver draws on page 1 only, so page 0 keeps the program's screen and switching back needs
  // no redraw.
  video.setActivePage(1);
  for (int offset = 0; offset < pc::kCellsPerPage; ++offset)
    video.setCell(1, offset, pc::makeCell(' ', 0x00));
  // Row 25 lies below the visible rows 0 to 24, which hides the cursor.
  video.setCursorPosition(1, 25, 0);
  static constexpr auto kText = "Bildschirmschoner von Spulwerk aktiviert"_cp;
  pc::Text text(kText);
  text.push_back('\0');
  video.writeString(1, 11, (80 - static_cast<int>(text.size())) / 2, text, 0x87);
}

}  // namespace

void installInterruptHooks(pc::Machine& machine, ScreenSaver& saver) {
  saver.previousTimer = machine.vector(0x08);
  saver.previousKeyboard = machine.vector(0x09);
  machine.setVector(0x08, [&machine, &saver] {
    if (saver.previousTimer) saver.previousTimer();
    if (saver.saverEnabled && !saver.saverActive) {
      ++saver.idleTicks;
      if (saver.idleTicks >= saver.saverDelay) {
        saver.saverActive = true;
        showSaverPage(machine);
      }
    }
  });
  machine.setVector(0x09, [&machine, &saver] {
    // The previous handler must run first, as it is what puts the key into the buffer tested
    // below.
    if (saver.previousKeyboard) saver.previousKeyboard();
    saver.idleTicks = 0;
    auto& buffer = machine.keyboardBuffer();
    // A key that leaves nothing in the buffer, such as Shift alone, resets the count but does not
    // end the saver.
    if (saver.saverActive && !buffer.empty()) {
      saver.saverActive = false;
      machine.video.setActivePage(0);
      buffer.pop();  // the waking key (both of its bytes) never reaches the program
    }
  });
}

void restoreInterruptVectors(pc::Machine& machine, ScreenSaver& saver) {
  if (saver.previousTimer) machine.setVector(0x08, saver.previousTimer);
  if (saver.previousKeyboard) machine.setVector(0x09, saver.previousKeyboard);
  // Clearing the saved handlers makes a second call do nothing.
  saver.previousTimer = nullptr;
  saver.previousKeyboard = nullptr;
}

bool askSaverMinutes(tui::Screen& screen, ScreenSaver& saver) {
  const std::uint16_t minutes = tui::inputNumber(screen, 1, 30, 0, " Bildschirmschoner "_cp,
                                                 "Einschalten nach (Minuten): "_cp,
                                                 tui::help::kSaverMinutes);
  // A result of 0 means no time was given; the old delay then stays.
  if (minutes == 0) return false;
  saver.saverDelay = static_cast<std::int32_t>(minutes) * kTicksPerMinute;
  return true;
}

void toggleScreenSaver(App& app) {
  using namespace tui::colour;
  if (app.saver.saverEnabled) {
    tui::showMessage(app.screen, " Information "_cp, " Bildschirmschoner ausgeschaltet "_cp, Black,
                     LightGrey, White, 2, tui::help::kSaverSwitchedOff);
    app.saver.saverEnabled = false;
  } else {
    if (!askSaverMinutes(app.screen, app.saver)) return;
    const pc::Text text = " Bildschirmschoner schaltet sich nach "_cp +
                          tui::Screen::wordToText(static_cast<std::uint16_t>(
                              app.saver.saverDelay / kTicksPerMinute)) +
                          " min ein"_cp;
    tui::showMessage(app.screen, " Information "_cp, text, Black, LightGrey, White, 2, tui::help::kSaverSwitchedOn);
    // The count stands still while the saver is off and may hold an old value, so it is cleared
    // before the flag lets the timer hook go on counting.
    app.saver.idleTicks = 0;
    app.saver.saverEnabled = true;
  }
  applyMenuRules(app);
}

}  // namespace shell
