/*
 * Brings the program up and takes it down again. startUp sets up the screens and the exit handler,
 * checks the launch word and the free memory, clears leftover files, allocates the long-lived
 * blocks, shows the intro, and then hands control to the main loop by way of menus, help and data
 * set. A check that fails on the way ends in abortProgram. Both that and confirmExit give the
 * blocks back through releaseLongLivedBlocks.
 */
#include "shell/startup.h"

#include "pc/cp437.h"
#include "shell/app.h"
#include "shell/data_set_opening.h"
#include "shell/exit_handler.h"
#include "shell/main_loop.h"
#include "shell/menu_rules.h"
#include "store/data_set_files.h"
#include "store/data_set_replacement.h"
#include "tui/boxes.h"
#include "tui/help_pages.h"

namespace shell {

using namespace pc::literals;
using namespace tui::colour;

namespace {

constexpr std::uint32_t kRequiredFreeMemory = 250000;
constexpr std::uint32_t kControlIndexBytes = 20000;
constexpr std::uint32_t kOptionTableBytes = 1260;
constexpr int kIntroCells = 2000;

// The red " Fehler " frame of a refused start.
void showStartError(App& app, int height) {
  app.crt.setTextAttr(0x0F);
  app.crt.wholeScreen();
  app.crt.clrScr();
  app.screen.drawFrame(" Fehler "_cp, 1, 1, 79, height, LightGrey, Red, 2);
}

// Ends the program by way of abortProgram, so the checks that call it come back only when they
// passed. The frame is 4 rows high with a second line, else 3.
void refuseStart(App& app, const pc::Text& line1, const pc::Text& line2) {
  showStartError(app, line2.empty() ? 3 : 4);
  app.screen.writeAt(10, 3, White, Red, line1);
  if (!line2.empty()) app.screen.writeAt(10, 4, White, Red, line2);
  app.crt.gotoXY(1, 6);
  abortProgram(app);
}

void checkLaunchArgument(App& app) {
  const pc::Text word = tui::Screen::upperCaseGerman(app.machine.firstArgument());
  if (word == kLaunchWord) return;
  refuseStart(app, " Videoverwaltungsprogramm <Spulwerk> mit SW.COM starten"_cp, {});
}

void checkFreeMemory(App& app) {
  // The limit is compared in bytes, but the message shows whole units of 1024: 200000 free bytes
  // appear as 195 kByte.
  const std::uint32_t free = app.machine.heap.freeBytes();
  if (free >= kRequiredFreeMemory) return;
  refuseStart(app, " Videoverwaltungsprogramm <Spulwerk> benötigt mind. 250 kByte"_cp,
              "     freier DOS-Speicher. Es sind aber nur "_cp +
                  tui::Screen::longToText(static_cast<std::int32_t>(free / 1024)) +
                  " kByte frei."_cp);
}

}  // namespace

void releaseLongLivedBlocks(App& app) {
  // The flag is still false when a start-up check aborts, and is cleared here, so a second call
  // leaves the control index alone.
  if (app.controlIndexAllocated) {
    app.dataSet.controlIndex.release();
    app.controlIndexAllocated = false;
  }
  app.found.release();
  app.optionTable.release();
}

void startUp(App& app) {
  // Unit initialisation: both toolkit instances, the exit handler and the saver's hooks, the
  // XMS driver.
  app.screen.initScreen();
  app.auxScreen.initScreen();
  // In place before the first check that can end the program.
  installExitHandler(app);
  app.recordCache.detectXms(app.crt);

  checkLaunchArgument(app);
  checkFreeMemory(app);
  // New data sets that a killed program never finished, and probes of their names.
  store::removeAbandonedNewDataFiles(app.machine.dos);
  // And what a killed program left of a copy or a rewrite, and of a user configuration.
  store::removeAbandonedReplacements(app.machine.dos);
  app.machine.dos.removeAbandoned("*.$CF"_cp);

  app.optionTable = app.machine.allocate(kOptionTableBytes);
  app.dataSet.controlIndex = app.machine.allocate(kControlIndexBytes);
  app.screen.setKeyRepeat(0);
  app.controlIndexAllocated = true;

  showIntro(app);
  app.dataSet.files = {};
  buildMenus(app.menuBar);
  applyMenuRules(app);
  // Without its help file the program does not run: it ends with exit code 1.
  if (!app.help.loadHelpFile("SPULWERK.HLP"_cp)) abortProgram(app);
  openDataSet(app);
  app.screen.hideCursor();
  runMainLoop(app);
}

void showIntro(App& app) {
  auto& machine = app.machine;
  // Records of 2 bytes, so one readRecord fetches one screen cell.
  pc::RecordFile file(2);
  if (machine.dos.open("SPULWERK.ITR"_cp, pc::OpenMode::ReadOnly, file.file()) != 0) return;
  // The whole picture is read before the first cell is drawn, so a short file leaves the screen
  // untouched.
  pc::HeapBlock picture = machine.allocate(kIntroCells * 2);
  for (int cell = 0; cell < kIntroCells; ++cell) {
    if (file.readRecord(picture.data() + cell * 2) != 0) {
      file.file().close();
      return;  // a short file shows nothing
    }
  }
  file.file().close();

  auto cellOf = [&picture](int index) {
    return pc::makeCell(picture.data()[index * 2], picture.data()[index * 2 + 1]);
  };
  // The picture grows from both corners at once and closes in the middle of the screen.
  for (int i = 0; i < kIntroCells / 2; ++i) {
    // The mirror cell: step 0 draws cells 0 and 1999, the last step 999 and 1000.
    const int j = kIntroCells - 1 - i;
    machine.video.setCell(0, i, cellOf(i));
    machine.video.setCell(0, j, cellOf(j));
    // A short tone on steps 0, 8, 16 and so on.
    if (i % 8 == 0) {
      machine.sound(400);
      machine.delay(1);
      machine.noSound();
    }
    machine.delay(6);
  }
  app.screen.waitForKey();
}

bool confirmExit(App& app) {
  if (!tui::askYesNo(app.screen, " Achtung "_cp, "       Programm beenden ?         "_cp, Black,
                     LightGrey, White, 2, tui::help::kConfirmExit))
    return false;
  // After a yes the blocks are gone, so the caller must go on to end the program.
  releaseLongLivedBlocks(app);
  app.crt.wholeScreen();
  app.crt.setTextAttr(0x0F);
  app.crt.clrScr();
  app.screen.drawFrame(""_cp, 1, 1, 79, 3, Black, LightGrey, 2);
  app.screen.writeAt(16, 3, Black, LightGrey, "Vielen Dank für die Benutzung von SPULWERK"_cp);
  app.crt.gotoXY(1, 6);
  app.screen.normalCursor();
  return true;
}

void abortProgram(App& app) {
  releaseLongLivedBlocks(app);
  app.screen.normalCursor();
  app.machine.halt(1);
}

}  // namespace shell
