/*
 * Runs the start checks one after another and ends the program on either an error screen or the
 * loading screen. runStartChecks takes its facts from the screen's machine: first argument, DOS
 * version, directory entries and free heap. Both screen functions halt the machine and never
 * return, so a failed check needs no return or else, and reaching the last call means that the
 * checks before it passed.
 */
#include "tools/startchk/start_checks.h"

#include <cstdint>
#include <vector>

#include "pc/cp437.h"
#include "pc/dos.h"

namespace startchk {

using namespace pc::literals;
using namespace tui::colour;
using pc::Text;

namespace {

// Must stay equal to the launch word in tools/sw/sw.cpp, which passes it as the first argument;
// otherwise a start through sw would stop at the first check.
constexpr std::string_view kLaunchWord = "CGUCUYV_BPRXSIKBI";
constexpr int kOldestDosMajor = 4;
constexpr std::uint32_t kIntroFileBytes = 4000;
constexpr std::uint32_t kRequiredFreeMemory = 250000;
constexpr std::uint8_t kNormalFilesOnly = 0;
constexpr std::uint8_t kShade = 0xB0;
constexpr std::uint8_t kLightGreyOnBlack = 0x07;

// The size of a normal file of that name in the current directory, if there is one.
bool findNormalFile(pc::Dos& dos, std::string_view name, std::uint32_t& size) {
  std::vector<pc::DirEntry> entries;
  if (dos.findAll(Text(name), kNormalFilesOnly, entries) != pc::dos::kOk || entries.empty())
    return false;
  // Written only on success; after false the caller's variable still holds its old value.
  size = entries.front().size;
  return true;
}

// The red " Fehler " frame on a cleared screen, with one line of text per row from row 3;
// the cursor stays below the frame, where the DOS prompt then appears.
[[noreturn]] void showStartError(tui::Screen& screen, const std::vector<Text>& lines) {
  tui::Crt& crt = screen.crt();
  crt.wholeScreen();
  screen.setColors(White, Black);
  crt.clrScr();
  screen.drawFrame(" Fehler "_cp, 1, 1, 79, 2 + static_cast<int>(lines.size()), LightGrey, Red, 2);
  for (std::size_t i = 0; i < lines.size(); ++i)
    screen.writeAt(10, 3 + static_cast<int>(i), White, Red, lines[i]);
  // Row 6 is fixed while the text grows down from row 3, so a fourth line would land on the
  // cursor's row.
  crt.gotoXY(1, 6);
  screen.machine().halt(1);
}

[[noreturn]] void showLoadingScreen(tui::Screen& screen) {
  pc::Video& video = screen.machine().video;
  // The fill comes first because it would overwrite the frame and its text.
  for (int cell = 0; cell < pc::kCellsPerPage; ++cell)
    video.setCell(0, cell, pc::makeCell(kShade, kLightGreyOnBlack));
  screen.drawFrame(" Information "_cp, 20, 11, 40, 1, Black, LightGrey, 2);
  screen.writeAt(25, 12, Black, LightGrey, "Lade <SPULWERK> - Bitte warten"_cp);
  screen.hideCursor();
  screen.machine().halt(0);
}

}  // namespace

void runStartChecks(tui::Screen& screen) {
  pc::Machine& machine = screen.machine();
  if (machine.firstArgument() != kLaunchWord)
    showStartError(screen, {"Programm Spulwerk bitte mit <SW.COM> starten"_cp});
  if (machine.dos.versionMajor < kOldestDosMajor)
    showStartError(screen, {" Programm benötigt mindestens DOS-Version 4.0"_cp});

  std::uint32_t size = 0;
  if (!findNormalFile(machine.dos, "SPULWERK.EXE", size))
    showStartError(screen, {" Datei SPULWERK.EXE nicht gefunden "_cp});
  if (!findNormalFile(machine.dos, "SPULWERK.ITR", size))
    showStartError(screen, {" Datei SPULWERK.ITR nicht gefunden "_cp});
  // size now belongs to SPULWERK.ITR, because the second search overwrote the value for
  // SPULWERK.EXE.
  if (size != kIntroFileBytes)
    showStartError(screen, {" Datei SPULWERK.ITR besitzt falsches Format "_cp});

  // Compared in bytes but shown in units of 1024, rounded down: 204800 free bytes appear as 200.
  const std::uint32_t free = machine.heap.freeBytes();
  if (free < kRequiredFreeMemory)
    showStartError(screen,
                   {" Videoverwaltungsprogramm <Spulwerk> benötigt mind. 250 kByte"_cp,
                    "     freier DOS-Speicher. Es sind aber nur "_cp +
                        tui::Screen::longToText(static_cast<std::int32_t>(free / 1024)) +
                        " kByte frei."_cp});
  showLoadingScreen(screen);
}

}  // namespace startchk
