/*
 * Moves the user's settings between the running program and a .CFG file. Saving collects them with
 * currentUserSettings, formats them as text and lets replaceFile put that text in place of the old
 * file. Loading reads the file, has it parsed in full and only then passes the result to
 * applyUserSettings, so a refused file changes nothing. The outcome of either is told in a
 * message; a cancelled dialog ends without one.
 */
#include "shell/user_configuration.h"

#include "pc/cp437.h"
#include "print/printer_driver.h"
#include "shell/app.h"
#include "shell/main_loop.h"
#include "shell/menu_rules.h"
#include "shell/save_target.h"
#include "tui/boxes.h"
#include "tui/filedialog.h"
#include "tui/help_pages.h"

namespace shell {

using namespace pc::literals;
using namespace tui::colour;

namespace {

void tell(App& app, std::string_view title, const pc::Text& text, std::uint8_t page) {
  tui::showMessage(app.screen, title, text, Black, LightGrey, White, 2, page);
}

void refuseLoad(App& app, const pc::Text& text) {
  tell(app, " Achtung "_cp, text, tui::help::kLoadConfiguration);
}

void refuseSave(App& app, const pc::Text& text) {
  tell(app, " Achtung "_cp, text, tui::help::kSaveConfiguration);
}

// The whole file, or the DOS error that kept it; a file larger than any configuration is
// read no further than that.
int readWholeFile(pc::Dos& dos, const pc::Text& name, std::string& text) {
  pc::DosFile file;
  if (const int error = dos.open(name, pc::OpenMode::ReadOnly, file)) return error;
  std::uint64_t size = 0;
  int error = file.size(size);
  if (error == pc::dos::kOk) {
    // One byte more than allowed is read on purpose: a file of 5000 bytes comes back as 4097,
    // which the parser refuses as too large. Cut at 4096, it could pass for a complete file.
    text.resize(static_cast<std::size_t>(std::min<std::uint64_t>(size, kLargestUserConfiguration + 1)));
    std::size_t got = 0;
    error = file.read(text.data(), text.size(), got);
    // Cut down to what was really read, so that no zero bytes from the resize reach the parser.
    text.resize(got);
  }
  const int closed = file.close();
  // A read error counts before a close error; the file is closed in both cases.
  return error != pc::dos::kOk ? error : closed;
}

// NAME.$CF beside the target, synced and renamed over it: the old file stays whole until the
// new one is complete. A temporary that did not make it is removed again, here or, after a
// crash, at the next start-up.
int replaceFile(pc::Dos& dos, const pc::Text& target, const std::string& text) {
  // Swaps the last four characters, "FILME.CFG" to "FILME.$CF". The target must therefore end in a
  // four-character extension, which saveUserConfiguration checks beforehand.
  const pc::Text temp = target.substr(0, target.size() - 4) + ".$CF"_cp;
  // A write-protected file cannot be renamed over; refused before a temporary exists.
  if (const int error = dos.checkReplaceable(target)) return error;
  pc::DosFile out;
  if (const int error = dos.create(temp, out)) return error;
  // Held while it is written, so that the start-up of another program leaves it alone.
  int error = out.lockForThisProgram();
  // From here each step runs only if the ones before it succeeded, and the first error is the one
  // returned.
  if (error == pc::dos::kOk) error = dos.carryOverPermissions(target, out);
  if (error == pc::dos::kOk) error = out.write(text.data(), text.size());
  if (error == pc::dos::kOk) error = out.commit();
  // Closed whatever happened before, and ahead of the rename or the removal. An error on closing
  // also stops the rename, since the data may not be complete.
  const int closed = out.close();
  if (error == pc::dos::kOk) error = closed;
  if (error == pc::dos::kOk) error = dos.rename(temp, target);
  if (error != pc::dos::kOk) {
    dos.remove(temp);
    return error;
  }
  // The rename changes the directory, which commit on the file itself does not cover.
  return dos.syncDirectoryOf(target);
}

}  // namespace

UserSettings currentUserSettings(const App& app) {
  UserSettings s;
  s.blockView = app.modes.blockView;
  s.tableLayout = app.view.tableLayout;
  s.showOriginalTitle = app.view.showOriginalTitle;
  s.caseInsensitive = app.searchOptions.caseInsensitive;
  s.searchArea = app.searchOptions.searchArea;
  s.wholeWords = app.searchOptions.wholeWords;
  s.sortAscending = app.searchOptions.sortAscending;
  s.saverEnabled = app.saver.saverEnabled;
  // Whole minutes, as the file keeps them: 5400 ticks / 1080 = 5.
  s.saverMinutes = static_cast<std::uint8_t>(app.saver.saverDelay / kTicksPerMinute);
  // Copies the printer time-out along with the rest, but no key of the file names it, so it is not
  // written.
  s.print = app.printSettings;
  s.driverFileName = app.printer.driverFileName;
  return s;
}

void applyUserSettings(App& app, const UserSettings& s) {
  app.view.tableLayout = s.tableLayout;
  app.view.showOriginalTitle = s.showOriginalTitle;
  app.searchOptions.caseInsensitive = s.caseInsensitive;
  app.searchOptions.searchArea = s.searchArea;
  app.searchOptions.wholeWords = s.wholeWords;
  app.searchOptions.sortAscending = s.sortAscending;
  // Back to ticks: 5 minutes become 5400.
  app.saver.saverDelay = s.saverMinutes * kTicksPerMinute;
  app.saver.saverEnabled = s.saverEnabled;
  // The time-out belongs to the PC, not to the user's settings.
  const std::uint8_t timeOut = app.printSettings.timeOutFactor;
  app.printSettings = s.print;
  app.printSettings.timeOutFactor = timeOut;
  // Cleared first, so that a driver that fails to load leaves no name behind, neither the old one
  // nor the new.
  app.printer.driverFileName.clear();
  print::Printer printer{app.machine, app.screen, app.printer};
  if (print::loadPrinterDriver(printer, s.driverFileName))
    app.printer.driverFileName = s.driverFileName;
  applyMenuRules(app);
  // As Bearbeiten/Ansicht: Tabelle or Block: the view is drawn anew in its layout.
  app.selectedMenu = 2;
  // blockView is not set directly here; the command for item 10 (block) or 9 (table) makes the
  // change, so the selection must be set before dispatchCommand runs.
  app.selectedItem = s.blockView ? 10 : 9;
  dispatchCommand(app);
}

void loadUserConfiguration(App& app) {
  const pc::Text chosen =
      tui::selectFileToLoad(app.auxScreen, "*.CFG"_cp, 0x3F, tui::help::kLoadConfiguration);
  // An empty name or one ending in a backslash names no file: the command ends without a message.
  if (chosen.empty() || chosen.back() == '\\') return;
  std::string text;
  const int error = readWholeFile(app.machine.dos, chosen, text);
  if (error == pc::dos::kFileNotFound || error == pc::dos::kPathNotFound)
    return refuseLoad(app, " Datei "_cp + chosen + " nicht gefunden - nichts geändert "_cp);
  if (error != pc::dos::kOk)
    return refuseLoad(app, " Datei "_cp + chosen + " kann nicht gelesen werden - nichts geändert "_cp);

  // Parsing works on its own copy of the settings; the program's settings stay as they are until
  // applyUserSettings below.
  const ParsedConfiguration parsed = parseUserConfiguration(text);
  switch (parsed.problem) {
    case ConfigurationProblem::NotAConfiguration:
      return refuseLoad(app, " "_cp + chosen + " ist keine Konfiguration von Spulwerk - nichts geändert "_cp);
    case ConfigurationProblem::NewerVersion:
      return refuseLoad(app, " "_cp + chosen + " stammt von einer neueren Version - nichts geändert "_cp);
    case ConfigurationProblem::Damaged:
      return refuseLoad(app, " "_cp + chosen + " ist beschädigt (Zeile "_cp +
                                 tui::Screen::longToText(parsed.line) + ") - nichts geändert "_cp);
    case ConfigurationProblem::None: break;
  }
  applyUserSettings(app, parsed.settings);
  tell(app, " Information "_cp, " Benutzer-Konfiguration "_cp + chosen + " geladen "_cp,
       tui::help::kLoadConfiguration);
}

void saveUserConfiguration(App& app) {
  const pc::Text typed = tui::selectFileToSave(app.auxScreen, app.auxForm, "*.CFG"_cp, 0x3F,
                                               tui::help::kSaveConfiguration);
  if (typed.empty() || typed.back() == '\\') return;
  const SaveTarget target = saveTargetOf(typed, ".CFG");
  if (target.inOtherPlace)
    return refuseSave(app, " Bitte nur einen Namen ohne Laufwerk und Verzeichnis angeben "_cp);
  // The whole extension, not only its first three letters: "X.CFGX" is no configuration.
  const bool endsInCfg = target.fileName.size() > 4 &&
                         tui::Screen::upperCaseGerman(target.fileName.substr(target.fileName.size() - 4)) == ".CFG";
  if (target.extension != ".CFG" || !endsInCfg)
    return refuseSave(app, " Benutzer-Konfigurationen enden auf .CFG - nicht gespeichert "_cp);
  std::uint32_t size = 0;
  // The question comes up only if the file exists; a no leaves it as it was.
  if (tui::findFileSize(app.machine.dos, target.fileName, size) &&
      !tui::askYesNo(app.screen, " Achtung "_cp, "Datei existiert schon - Datei überschreiben ?"_cp,
                     Black, LightGrey, White, 2, tui::help::kSaveConfiguration))
    return;
  if (replaceFile(app.machine.dos, target.fileName,
                  formatUserConfiguration(currentUserSettings(app))) != pc::dos::kOk) {
    tui::showMessage(app.screen, " Achtung "_cp,
                     " Fehler - Benutzer-Konfiguration nicht gespeichert "_cp, Red, LightGrey,
                     Black, 2, tui::help::kSaveConfiguration);
    return;
  }
  tell(app, " Information "_cp,
       " Benutzer-Konfiguration unter "_cp + tui::Screen::upperCaseGerman(target.fileName) +
           " gespeichert "_cp,
       tui::help::kSaveConfiguration);
}

}  // namespace shell
