/*
 * Shows how a printer driver file describes four printer states. The file named on the command
 * line is read as a single fixed-size record, and one status byte per state is expanded into flag
 * lines, two lists on the left and two on the right. A missing name or a failed read ends in a
 * message instead.
 */
#include "tools/prncheck/driver_listing.h"

#include <cstdint>

#include "pc/cp437.h"
#include "pc/dos.h"
#include "print/driver_file.h"
#include "tools/drivertools/status_lines.h"
#include "tui/boxes.h"

namespace prncheck {

using namespace pc::literals;
using namespace tui::colour;
using pc::Text;

namespace {

constexpr std::size_t kNameLength = 12;  // a DOS 8.3 name

// The six flag lines and an empty line at the cursor.
void listStatusBits(tui::Crt& crt, std::uint8_t status) {
  for (const Text& line : drivertools::statusLines(status)) crt.writeLine(line);
  crt.writeLine("");
}

// False if the file cannot be opened or the record cannot be read; once opened, the file is closed
// either way.
bool readDriverRecord(pc::Dos& dos, const Text& name, print::DriverFileBytes& record) {
  pc::RecordFile file(print::kDriverFileSize);
  if (dos.open(name, pc::OpenMode::ReadOnly, file.file()) != pc::dos::kOk) return false;
  const bool read = file.readRecord(record.data()) == pc::dos::kOk;
  file.file().close();
  return read;
}

}  // namespace

void runDriverCheck(tui::Screen& screen) {
  pc::Machine& machine = screen.machine();
  tui::Crt& crt = screen.crt();
  const Text name = machine.firstArgument().substr(0, kNameLength);
  // The code below needs a name, so it relies on halt not returning.
  if (name.empty()) {
    // Below whatever the screen shows, as a DOS program writes below the prompt.
    crt.writeTeletypeLine("");
    crt.writeTeletypeLine("Programm zum Checken von *.PRN Dateien für Spulwerk"_cp);
    crt.writeTeletypeLine(" Aufruf mit Dateiname"_cp);
    crt.writeTeletypeLine("");
    machine.halt(0);
  }

  crt.clrScr();
  print::DriverFileBytes record{};
  if (!readDriverRecord(machine.dos, name, record)) {
    tui::showMessage(screen, " Fehler "_cp, "Fehler aufgetreten - abbruch"_cp, Black, LightGrey,
                     Black, 1, 0);
    machine.halt(0);
  }

  crt.writeLine("Drucker ausgeschaltet:"_cp);
  listStatusBits(crt, record[print::kSwitchedOffOffset]);
  crt.writeLine("Drucker Off-Line:"_cp);
  listStatusBits(crt, record[print::kOfflineOffset]);
  crt.setWindow(40, 1, 79, 25);  // the right half, from column 40 of row 1
  crt.writeLine("Drucker Online:"_cp);
  listStatusBits(crt, record[print::kOnlineOffset]);
  crt.writeLine("Drucker Paper Out:"_cp);
  listStatusBits(crt, record[print::kPaperOutOffset]);
  // Back to whole-screen coordinates before placing the cursor. Each list takes a heading, six
  // flags and an empty line, so two end at row 16 and row 20 lies below them.
  crt.wholeScreen();
  crt.gotoXY(1, 20);
  machine.halt(0);
}

}  // namespace prncheck
