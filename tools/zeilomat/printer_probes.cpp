// The four guided probes: each leads the user into one situation of the printer and reads
// the status byte the BIOS printer service reports there.
#include <string>

#include "pc/cp437.h"
#include "tools/zeilomat/zeilomat.h"

namespace zeilomat {

using namespace pc::literals;

namespace {

constexpr int kOfflineLines = 40;       // one a second: the user has 40 seconds
constexpr int kOfflinePauseMs = 1000;
constexpr int kPaperOutLines = 20000;  // at most one more is sent
constexpr std::size_t kOfflineLineWidth = 49, kPaperOutLineWidth = 59;

void writeReadyChecklist(Zeilomat& z) {
  z.crt.writeLine(" Machen Sie den Drucker druckbereit:"_cp);
  z.crt.writeLine("    - Drucker eingeschaltet"_cp);
  z.crt.writeLine("    - Papier eingelegt"_cp);
  z.crt.writeLine("    - Drucker On-Line"_cp);
  z.crt.writeLine("");
}

// How every probe ends, once its byte is read.
void finishProbe(Zeilomat& z, std::string_view caption, bool emptyLine) {
  z.crt.writeLine("... ermittelt."_cp);
  if (emptyLine) z.crt.writeLine("");
  writeBlinking(z, "Weiter mit Tastendruck"_cp, false);
  showStatusBits(z, caption);
}

bool sendLine(Zeilomat& z, std::size_t blanks) {
  return z.machine.printer.write(std::string(blanks, ' ') + "\r\n") == pc::printer::kWriteOk;
}

}  // namespace

std::uint8_t setLptTimeOut(Zeilomat& z, std::uint8_t value) {
  if (value > 0) {
    z.machine.bios.lpt1TimeOut = value;
    z.machine.saveBiosState();
  }
  return z.machine.bios.lpt1TimeOut;
}

std::uint8_t readPrinterStatus(Zeilomat& z) {
  z.lastStatus = z.machine.printer.readStatus();
  return z.lastStatus;
}

void initPrinterPort(Zeilomat& z) { z.machine.printer.initialise(); }

void probeSwitchedOff(Zeilomat& z) {
  startInstructions(z);
  z.crt.writeLine("Bitte schalten Sie den Drucker aus."_cp);
  z.crt.writeLine("Wenn der Drucker ausgeschaltet ist, drücken "_cp);
  z.crt.writeLine("Sie bitte <RETURN>"_cp);
  z.crt.writeLine("");
  waitForReturn(z);
  z.crt.write("Drucker-Signal ..."_cp);
  z.driver.switchedOffStatus = readPrinterStatus(z);
  finishProbe(z, "Drucker ausgeschaltet"_cp, true);
  z.screen.waitForKey();
}

void probeOnline(Zeilomat& z) {
  startInstructions(z);
  writeReadyChecklist(z);
  z.crt.write(" Wenn Drucker bereit, bitte <RETURN> drücken."_cp);
  waitForReturn(z);
  z.crt.write("Drucker-Signal ..."_cp);
  z.driver.onlineStatus = readPrinterStatus(z);
  finishProbe(z, "Drucker On-Line"_cp, false);
  z.screen.waitForKey();
}

void probeOffline(Zeilomat& z) {
  startInstructions(z);
  writeReadyChecklist(z);
  z.crt.writeLine("Wenn Drucker bereit, weiter mit Tastendruck"_cp);
  z.screen.waitForKey();

  z.crt.clrScr();
  z.crt.writeLine("");
  z.crt.writeLine("  Wenn Ihr Drucker anfängt zu drucken, bzw Daten empfängt,"_cp);
  z.crt.writeLine("  so schalten Sie ihn bitte Off-Line."_cp);
  z.crt.writeLine("");
  writeBlinking(z, "Wenn gelesen, bitte <RETURN> drücken."_cp, true);
  waitForReturn(z);
  z.crt.gotoXY(1, 5);  // the same words, no longer blinking
  z.crt.writeLine("Wenn gelesen, bitte <RETURN> drücken."_cp);
  z.crt.write("Ermittle Drucker-Signal ..."_cp);
  // The first write that fails is the printer going off-line.
  for (int line = 0; line < kOfflineLines; ++line) {
    z.machine.delay(kOfflinePauseMs);
    if (!sendLine(z, kOfflineLineWidth)) break;
  }
  z.driver.offlineStatus = readPrinterStatus(z);
  finishProbe(z, "Drucker Off-Line"_cp, true);
  z.screen.waitForKey();
}

void probePaperOut(Zeilomat& z) {
  startInstructions(z);
  writeReadyChecklist(z);
  writeBlinking(z, "Wenn Drucker druckbereit, Taste drücken "_cp, true);
  z.screen.waitForKey();

  z.crt.clrScr();
  z.crt.writeLine("Entfernen Sie alles zusätzliche Papier aus dem Papierschacht, ausser"_cp);
  z.crt.writeLine("dem Blatt, das sich im Drucker befindet. Lassen Sie dann den Drucker"_cp);
  z.crt.writeLine("drucken/Daten empfangen, und legen, wenn das Papier all ist, KEIN"_cp);
  z.crt.writeLine("Papier mehr nach."_cp);
  z.crt.writeLine("");
  writeBlinking(z, "Wenn oben genanntes erledigt, weiter mit <Return>"_cp, true);
  waitForReturn(z);
  z.crt.gotoXY(1, 6);
  z.crt.writeLine("Wenn oben genanntes erledigt, weiter mit <Return>"_cp);
  z.crt.write("Ermittle Drucker-Signal ..."_cp);
  // The first write that fails is the paper running out.
  for (int sent = 1; sent <= kPaperOutLines + 1; ++sent)
    if (!sendLine(z, kPaperOutLineWidth)) break;
  z.driver.paperOutStatus = readPrinterStatus(z);
  finishProbe(z, "Drucker Papier all"_cp, true);
  initPrinterPort(z);  // clears the printer's error state
  z.screen.waitForKey();
}

}  // namespace zeilomat
