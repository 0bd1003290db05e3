/*
 * Takes four status bytes from a driver file and compares them with what the printer port reports.
 * They only word the question after a refused line; whether a write failed is decided by the
 * port's result, so printText needs no loaded driver. printLine goes through printText, which
 * repeats write and question until the text is accepted or the user aborts.
 */
#include "print/printer_driver.h"

#include <vector>

#include "pc/printer_port.h"
#include "print/driver_file.h"
#include "tui/boxes.h"
#include "tui/filedialog.h"
#include "tui/help_pages.h"

namespace print {

using namespace pc::literals;
using namespace tui::colour;

namespace {

void showDriverError(Printer& printer, std::string_view text, std::uint8_t helpPage) {
  tui::showMessage(printer.screen, " Fehler "_cp, text, Black, LightGrey, Black, 2, helpPage);
}

void showUnreadable(Printer& printer) {
  showDriverError(printer, " Druckertreiber-Datei kann nicht geöffnet werden"_cp,
                  tui::help::kDriverUnreadable);
}

}  // namespace

bool loadPrinterDriver(Printer& printer, const pc::Text& name) {
  if (name.empty()) return false;
  pc::Dos& dos = printer.machine.dos;
  std::vector<pc::DirEntry> found;
  if (dos.findAll(name, 0x3E, found) != pc::dos::kOk || found.empty()) {
    showUnreadable(printer);
    return false;
  }
  // The size comes from the directory entry, before the file is opened, so a wrong format gets its
  // own message instead of the one for an unreadable file.
  if (found.front().size != kDriverFileSize) {
    showDriverError(printer, " Druckertreiber zwar gefunden, aber falsches Format"_cp,
                    tui::help::kDriverWrongFormat);
    return false;
  }
  pc::RecordFile file(kDriverFileSize);
  if (dos.open(name, pc::OpenMode::ReadOnly, file.file()) != pc::dos::kOk) {
    showUnreadable(printer);
    return false;
  }
  DriverFileBytes bytes{};
  if (file.readRecord(bytes.data()) != pc::dos::kOk) {
    showUnreadable(printer);
    file.file().close();
    return false;
  }
  file.file().close();
  const DriverFile driver = decodeDriverFile(bytes);
  // Reached only after every check has passed: a failed load leaves the four bytes of the previous
  // driver in place.
  printer.driver.switchedOffStatus = driver.switchedOffStatus;
  printer.driver.onlineStatus = driver.onlineStatus;
  printer.driver.offlineStatus = driver.offlineStatus;
  printer.driver.paperOutStatus = driver.paperOutStatus;
  return true;
}

void loadPrinterDriverFromMenu(Printer& printer, tui::Screen& dialogScreen) {
  pc::Text name = tui::selectFileToLoad(dialogScreen, "*.PRN"_cp, 0x3E, 0);
  if (name.size() > 12) name.resize(12);
  printer.driver.driverFileName = name;
  // The name is stored first and taken back on failure. An empty name from a cancelled dialog
  // fails too, so the earlier driver's name does not survive a cancel.
  if (!loadPrinterDriver(printer, printer.driver.driverFileName))
    printer.driver.driverFileName.clear();
}

std::uint8_t readPrinterStatus(Printer& printer) { return printer.machine.printer.readStatus(); }

bool printerIsOn(Printer& printer) {
  // Only the exact switched-off byte counts as off. The driver name is not looked at: before the
  // first load that byte is 0, so a status other than 0 counts as on.
  return readPrinterStatus(printer) != printer.driver.switchedOffStatus;
}

bool askAbortOnPrinterError(Printer& printer) {
  const std::uint8_t status = readPrinterStatus(printer);
  const PrinterDriver& d = printer.driver;
  std::string_view question = " Fehler aufgetreten - Abbrechen? "_cp;
  std::uint8_t helpPage = tui::help::kPrinterError;
  // The whole byte is compared, not single bits. If a driver gives the same byte for two states,
  // the first test wins: paper out, then off-line, then switched off.
  if (d.driverFileName.empty()) {
    // No driver: the status byte means nothing.
  } else if (status == d.paperOutStatus) {
    question = "Drucker hat kein Papier mehr - Abbrechen? "_cp;
    helpPage = tui::help::kPrinterPaperOut;
  } else if (status == d.offlineStatus) {
    question = "Drucker ist OFF-LINE geschaltet - Abbrechen? "_cp;
    helpPage = tui::help::kPrinterOffline;
  } else if (status == d.switchedOffStatus) {
    question = "Drucker ist ausgeschaltet - Abbrechen? "_cp;
    helpPage = tui::help::kPrinterSwitchedOff;
  }
  const bool abort =
      tui::askYesNo(printer.screen, " Fehler "_cp, question, Red, LightGrey, Black, 2, helpPage);
  printer.machine.delay(300);
  return abort;
}

bool printText(Printer& printer, std::string_view text) {
  for (;;) {
    const int result = printer.machine.printer.write(text);
    if (result == pc::printer::kWriteOk) return true;
    // The port reports only the two critical errors of a printer, so every failed write asks.
    if (askAbortOnPrinterError(printer)) return false;
  }
}

bool printLine(Printer& printer, std::string_view text) {
  pc::Text line(text);
  // Text and line end go out in one write, so a repeat after a refusal sends both.
  line += "\r\n";
  return printText(printer, line);
}

}  // namespace print
