// The printer as SPULWERK talks to it: loading a printer driver file, the printer's status,
// and the two operations every printed line goes through (printText, printLine), with their
// question to the user when the printer refuses a line.
#pragma once

#include <cstdint>
#include <string_view>

#include "pc/machine.h"
#include "print/print_state.h"
#include "tui/screen.h"

namespace print {

// The printer, the screen its questions appear on, and the loaded driver.
struct Printer {
  pc::Machine& machine;
  tui::Screen& screen;
  PrinterDriver& driver;
};

// Reads a 515-byte driver file into the driver's four status bytes; true when loaded. An
// empty name loads nothing and says nothing; a missing, unreadable or wrongly sized file is
// reported in a message box.
bool loadPrinterDriver(Printer& printer, const pc::Text& name);

// Einstellungen/Drucker-Treiber laden: the file dialog for *.PRN, then loadPrinterDriver. A
// cancelled dialog or an unusable file leaves no driver loaded.
void loadPrinterDriverFromMenu(Printer& printer, tui::Screen& dialogScreen);

std::uint8_t readPrinterStatus(Printer& printer);
// True when the status byte differs from the driver's switched-off byte.
bool printerIsOn(Printer& printer);
// The question after a refused line, worded by the status byte; true: abort.
bool askAbortOnPrinterError(Printer& printer);

// Send the text (printLine: and CR LF) until it goes out or the user aborts; false: aborted.
bool printText(Printer& printer, std::string_view text);
bool printLine(Printer& printer, std::string_view text);

}  // namespace print
