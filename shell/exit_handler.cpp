/*
 * Puts the machine back in order when the program ends and, after a runtime error, fills the
 * screen with a report the user can write down. Installation registers the exit procedure first
 * and hooks the interrupts second; at exit the procedure takes those hooks out again through the
 * same saver state. The error code held by the machine decides whether the report follows the
 * clean-up.
 */
#include "shell/exit_handler.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "pc/cp437.h"
#include "shell/app.h"
#include "shell/runtime_errors.h"
#include "shell/screen_saver.h"

namespace shell {

using namespace pc::literals;

namespace {

// Pads with zeros to four upper-case digits, so 0x1A gives "001A"; 16 bits never need more, which
// leaves room in the buffer for the terminator.
pc::Text hex4(std::uint16_t value) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%04X", value);
  return buffer;
}

void writeFatalReport(App& app) {
  auto& crt = app.crt;
  auto& machine = app.machine;
  crt.wholeScreen();
  crt.clrScr();
  crt.setTextAttr(140);  // light red, blinking
  // A code without a text of its own yields an empty view; the report then starts with the blank
  // line, and the number further down still identifies the error.
  const std::string_view text = runtimeErrorText(machine.errorCode());
  if (!text.empty()) crt.writeLine(text);

  crt.setForeground(tui::colour::Red);
  crt.writeLine("");
  static constexpr std::array kBefore = {
      "Leider ist ein Fehler im Programm aufgetreten"_cp.view(),
      "Das Programm wurde ausführlich auf Fehler getestet. Trotzdem lassen"_cp.view(),
      "sich Programmierfehler leider nie ganz ausschliessen. Ich bitte Sie"_cp.view(),
      "dies zu verstehen. Um diesen Fehler zu beheben führen Sie bitte "_cp.view(),
      "folgende Anweisungen durch:"_cp.view(),
      ""_cp.view(),
      "    1) Notieren Sie sich, was sie im Programm getan haben, bevor"_cp.view(),
      "       diese Meldung kam. (z.B. Sortiert, dann nach Genre gesucht"_cp.view(),
      "       dann gedruckt, dieses abgebrochen und dann ist der Fehler"_cp.view(),
      "       aufgetreten)"_cp.view(),
      "    3) Notieren Sie sich fogende Zeile:"_cp.view(),
  };
  for (auto line : kBefore) crt.writeLine(line);
  // The error number is written through longToText, the position in hex: segment 0x1A with offset
  // 0x3F0 reads "001A : 03F0".
  crt.writeLine("       Fehler-Nummer: "_cp + tui::Screen::longToText(machine.errorCode()) +
                " an Position "_cp + hex4(machine.errorSegment()) + " : "_cp +
                hex4(machine.errorOffset()));
  static constexpr std::array kAfter = {
      "    3) Schicken Sie mir dann bitte diese Notizen."_cp.view(),
      ""_cp.view(),
      "Ich werde versuchen diesen Fehler des Programms zu entfernen. "_cp.view(),
      "Sie erhalten dann entweder ein Update oder die berichtigte Version"_cp.view(),
      "dieses Programms."_cp.view(),
      "                            Vielen Dank !"_cp.view(),
  };
  for (auto line : kAfter) crt.writeLine(line);
  crt.setForeground(tui::colour::White);
  // Set only once the whole report has been written.
  machine.markErrorReported();
}

void exitHandler(App& app) {
  restoreInterruptVectors(app.machine, app.saver);
  app.recordCache.releaseRecordCache();
  // The program's own page must be the visible one, even when the saver was showing.
  app.machine.video.setActivePage(0);
  app.screen.normalCursor();
  app.crt.setTextAttr(0x0F);
  // An ordinary end stops here, before anything is cleared, so the screen contents stay.
  if (app.machine.errorCode() == 0) return;
  writeFatalReport(app);
}

}  // namespace

void installExitHandler(App& app) {
  // The closure keeps a reference, so app must still exist when the machine runs the exit
  // procedure.
  app.machine.installExitProc([&app] { exitHandler(app); });
  installInterruptHooks(app.machine, app.saver);
}

}  // namespace shell
