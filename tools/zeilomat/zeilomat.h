// Zeilomat: leads the user through four situations of the printer on LPT1 (switched off,
// on-line, off-line, out of paper), reads the BIOS status byte in each, asks which printers
// it is compatible with, and saves all of it as a 515-byte driver file (*.PRN) that SPULWERK
// loads and PRNCHECK shows. One straight run; it always ends with exit code 0.
#pragma once

#include <cstdint>

#include "pc/machine.h"
#include "print/driver_file.h"
#include "tui/crt.h"
#include "tui/form_tables.h"
#include "tui/screen.h"

namespace zeilomat {

// Everything Zeilomat works with: its one toolkit instance with the FieldEditor tables that
// the compatibility form and the save dialog's name field share, and the driver being made.
struct Zeilomat {
  pc::Machine& machine;
  tui::Crt& crt;
  tui::Screen& screen;
  tui::FormTables& form;
  print::DriverFile driver;          // filled as the dialogue goes on
  std::uint8_t lastStatus = 0;       // the byte of the latest readPrinterStatus
};

[[noreturn]] void runZeilomat(Zeilomat& z);

// --- The probe screens (probe_screen.cpp) ------------------------------------------------
// The shade over all 2000 cells and the title on row 1.
void drawShadeScreen(Zeilomat& z);
// Cleared screen, shade, title and both frames.
void drawProbeScreen(Zeilomat& z);
// Output window on the instructions (columns 4-78, rows 4-12), cleared white on blue.
void startInstructions(Zeilomat& z);
// Text in blinking yellow on blue, then back to white on blue; withLineEnd as writeLine.
void writeBlinking(Zeilomat& z, std::string_view text, bool withLineEnd);
// One input line: typed characters are echoed and ignored until Return.
void waitForReturn(Zeilomat& z);
// The six flags of the last status byte and the caption in the result area.
void showStatusBits(Zeilomat& z, std::string_view caption);

// --- The printer (printer_probes.cpp) -----------------------------------------------------
// Writes value (when above 0) into the LPT1 time-out byte of the BIOS data area and keeps it
// in the PC's state file, so that SPULWERK finds it; returns the byte's value.
std::uint8_t setLptTimeOut(Zeilomat& z, std::uint8_t value);
std::uint8_t readPrinterStatus(Zeilomat& z);
void initPrinterPort(Zeilomat& z);
void probeSwitchedOff(Zeilomat& z);
void probeOnline(Zeilomat& z);
void probeOffline(Zeilomat& z);
void probePaperOut(Zeilomat& z);

// --- Compatibility form and saving (compatibility_form.cpp, driver_saving.cpp) ----------
void askCompatibility(Zeilomat& z);
// The chosen name (with ".PRN" added where it had no extension), or empty: nothing to save.
pc::Text askDriverFileName(Zeilomat& z);
// Writes the driver under the name in one piece and reports the outcome in a message box.
void writeDriverFile(Zeilomat& z, const pc::Text& name);
// At the start: removes the temporary of a driver whose saving a crash cut short, in the
// current directory (where drivers are saved unless a directory is typed).
void removeAbandonedDriverFile(Zeilomat& z);

}  // namespace zeilomat
