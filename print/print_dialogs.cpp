/*
 * Shows the three print settings dialogs and writes the user's choices back to PrintSettings. Each
 * dialog fills an option table from the settings, lets the user change the marks, and copies them
 * back only on acceptance. The tables share one memory block, so a dialog clears it before use and
 * only one can be active at a time. The general dialog also edits three numbers, borrowing a line
 * of the form for it, and on acceptance passes the printer time-out to the BIOS data.
 */
#include "print/print_dialogs.h"

#include <span>

#include "tui/dialogs.h"
#include "tui/fieldeditor.h"
#include "tui/help_pages.h"
#include "tui/option_table.h"

namespace print {

using namespace pc::literals;
using namespace tui::colour;

namespace {

constexpr int kReturn = 13;
constexpr int kTab = 9;

// The span covers the caller's heap block without owning it, so the block must stay allocated
// while the table is in use.
tui::OptionTable optionTableOf(SettingsDialog& d) {
  return tui::OptionTable(std::span<std::uint8_t>(d.optionTable.data(), d.optionTable.size()));
}

int runOptions(SettingsDialog& d, tui::OptionTable& table, int groups, int column, int row,
               bool allowUncheck) {
  return tui::chooseOptions(d.screen, table, groups, column, row, kReturn, allowUncheck, Black,
                            LightGrey, White);
}

// Runs the options until Return or Esc; Tab past the end starts again, F1 shows the page.
int runOptionsToEnd(SettingsDialog& d, tui::OptionTable& table, int groups, int column, int row,
                    bool allowUncheck, std::uint8_t helpPage) {
  for (;;) {
    const int outcome = runOptions(d, table, groups, column, row, allowUncheck);
    if (outcome == tui::choose_options::kHelp) d.screen.showHelp(helpPage);
    if (outcome == tui::choose_options::kEscape || outcome == tui::choose_options::kDone)
      return outcome;
  }
}

// The order is tied to the group numbers: entry 0 is group 1 (record numbers), field f stands at
// entry f + 1 as group f + 2, and the last entry is group 17. A line moved here without its field
// would switch the wrong one.
constexpr std::string_view kBlockLines[] = {
    "[ ] Datensatznummern mit drucken"_cp, "[ ] Filmtitel"_cp, "[ ] Originaltitel"_cp,
    "[ ] Genre"_cp, "[ ] Kurzinformation"_cp, "[ ] Kritik"_cp, "[ ] Land/Jahr"_cp,
    "[ ] Regiesseur"_cp, "[ ] Darsteller"_cp, "[ ] Aufnahmequelle"_cp,
    "[ ] Freiwillige Selbstkontrolle (FSK)"_cp, "[ ] Cassette"_cp, "[ ] Filmlänge"_cp,
    "[ ] Start des Filmes bei"_cp, "[ ] Aufnahme-Modus"_cp, "[ ] Restbandzeit (Noch Frei)"_cp,
    "[ ] Nur kompletter Datensatz auf Blatt"_cp};

// Next covers every ending other than completion and cancelling; it sends the general dialog on to
// the following number.
enum class NumberEnd { Done, Cancelled, Next };

// One of the three numbers of the general dialog, edited on its row from column 28.
NumberEnd editNumber(SettingsDialog& d, int row, std::uint8_t startValue, std::uint8_t& value) {
  tui::FormTables& form = d.form;
  const pc::Text savedLine = form.lines[1];
  const tui::FieldLayout savedLayout = form.layout[1];
  const bool savedDigits = form.digitsOnly[1];
  // A start value of 0 is shown as an empty field.
  form.lines[1] = startValue == 0 ? pc::Text() : tui::Screen::wordToText(startValue);
  form.layout[1] = {27, static_cast<std::uint8_t>(row), 2};
  form.digitsOnly[1] = true;
  int result = 0;
  for (;;) {
    tui::editFields(d.screen, form, 1, kTab, White, Blue, true, result);
    if (result != tui::edit_result::kHelp) break;
    d.screen.showHelp(tui::help::kGeneralPrintSettings);
  }
  value = static_cast<std::uint8_t>(tui::Screen::textToWord(form.lines[1]));
  form.lines[1] = savedLine;
  form.layout[1] = savedLayout;
  form.digitsOnly[1] = savedDigits;
  if (result == tui::edit_result::kCompleted) return NumberEnd::Done;
  if (result == tui::edit_result::kCancelled) return NumberEnd::Cancelled;
  return NumberEnd::Next;
}

}  // namespace

void editBlockPrintSettings(SettingsDialog& d) {
  tui::OptionTable table = optionTableOf(d);
  table.clear();
  PrintSettings& s = d.settings;
  // Groups of one line make each entry a check box of its own, independent of the others.
  for (int i = 1; i <= 17; ++i) {
    table.setGroupSize(i, 1);
    table.setLine(i, kBlockLines[i - 1]);
  }
  // A group's selection is the number of its marked line, counted from 1, with 0 for none; in a
  // one-line group that makes 1 on and 0 off.
  table.setSelected(1, s.printRecordNumbers ? 1 : 0);
  for (int f = 0; f < field::kCount; ++f)
    table.setSelected(f + 2, s.printFields[static_cast<std::size_t>(f)] ? 1 : 0);
  table.setSelected(17, s.completeRecordOnSheet ? 1 : 0);

  const int window = d.screen.openWindow(" Druck-Konfiguration - Block "_cp, 14, 4, 45, 18, Black,
                                         LightGrey, 1);
  const int outcome = runOptionsToEnd(d, table, 17, 18, 6, true, tui::help::kBlockPrintSettings);
  d.screen.closeWindow(window);
  // Until here only the table has changed, so Esc leaves the settings as they were.
  if (outcome != tui::choose_options::kDone) return;
  s.printRecordNumbers = table.selected(1) == 1;
  for (int f = 0; f < field::kCount; ++f)
    s.printFields[static_cast<std::size_t>(f)] = table.selected(f + 2) == 1;
  s.completeRecordOnSheet = table.selected(17) == 1;
}

void editTablePrintSettings(SettingsDialog& d) {
  tui::OptionTable table = optionTableOf(d);
  table.clear();
  PrintSettings& s = d.settings;
  table.setGroupSize(1, 2);
  table.setGroupSize(2, 1);
  table.setLine(1, "[ ] Filmtitel"_cp);
  table.setLine(2, "[ ] Originaltitel"_cp);
  table.setLine(3, "[ ] Tabellenkopf auf allen Seiten"_cp);
  // Column 1 marks the second line and is read back below as 2, giving 1 again. Any other stored
  // value marks the first line and comes back as 0.
  table.setSelected(1, s.tableTitleColumn == 1 ? 2 : 1);
  table.setSelected(2, s.tableHeaderOnAllPages ? 1 : 0);

  const int window = d.screen.openWindow(" Druck-Konfiguration - Tabelle "_cp, 15, 8, 51, 5,
                                         Black, LightGrey, 1);
  const int outcome = runOptionsToEnd(d, table, 2, 18, 10, false, tui::help::kTablePrintSettings);
  d.screen.closeWindow(window);
  if (outcome != tui::choose_options::kDone) return;
  s.tableTitleColumn = table.selected(1) == 2 ? 1 : 0;
  s.tableHeaderOnAllPages = table.selected(2) == 1;
}

// Returns true when the settings were accepted and false when cancelled; the print commands start
// no job on false.
bool editGeneralPrintSettings(SettingsDialog& d) {
  tui::Screen& screen = d.screen;
  PrintSettings& s = d.settings;
  pc::Machine& machine = screen.machine();
  const int cursor = screen.saveCursorState();
  // The numbers are edited directly in the settings through pointers, so their old values are kept
  // for a cancel. The options need no copy, since they stay in the table until acceptance.
  const std::uint8_t oldLines = s.linesPerPage, oldBlank = s.blankLinesAfterBlock,
                     oldTimeOut = s.timeOutFactor;

  tui::OptionTable table = optionTableOf(d);
  table.clear();
  table.setGroupSize(1, 1);
  table.setGroupSize(2, 2);
  table.setGroupSize(3, 1);
  table.setGroupSize(4, 1);
  table.setLine(1, "[ ] Seitenzahl mit drucken"_cp);
  table.setLine(2, "[ ] Endlospapier"_cp);
  table.setLine(3, "[ ] Einzelblatt"_cp);
  table.setLine(4, "[ ] In Datei unleiten"_cp);
  table.setLine(5, "[ ] Menü anzeigen vor Druck"_cp);
  table.setSelected(1, s.printPageNumbers ? 1 : 0);
  table.setSelected(2, s.continuousPaper ? 1 : 2);
  table.setSelected(3, s.redirectToFile ? 1 : 0);
  table.setSelected(4, s.menuBeforePrint ? 1 : 0);

  const int window = screen.openWindow(" Druck - allgemein "_cp, 23, 6, 34, 9, Black, LightGrey, 1);
  struct Number {
    int row;
    std::uint8_t* value;
    std::string_view label;
  };
  const Number numbers[] = {{13, &s.linesPerPage, "Anzahl Zeilen pro Seite"_cp},
                            {14, &s.blankLinesAfterBlock, "Leerzeilen nach Block"_cp},
                            {15, &s.timeOutFactor, "Time-Out Faktor (1-60)"_cp}};
  for (const Number& n : numbers) {
    screen.writeAt(27, n.row, White, Blue, "   ");
    screen.writeAt(28, n.row, White, Blue, tui::Screen::wordToText(*n.value));
    screen.writeAt(31, n.row, Black, LightGrey, n.label);
  }

  bool done = false, cancelled = false;
  // Control circles between the options and the numbers: Tab past the last option enters the first
  // number, and leaving the third one with Next returns to the options. Completion or cancelling
  // in either part ends the loop.
  while (!done && !cancelled) {
    const int outcome = runOptions(d, table, 4, 27, 8, false);
    if (outcome == tui::choose_options::kEscape) cancelled = true;
    if (outcome == tui::choose_options::kDone) done = true;
    if (outcome == tui::choose_options::kHelp) screen.showHelp(tui::help::kGeneralPrintSettings);
    if (outcome != tui::choose_options::kTabPastEnd) continue;
    for (const Number& n : numbers) {
      // The time-out starts from the value now in the BIOS data, not from the setting. With 20
      // there and 30 in the settings, the field opens with 20.
      const std::uint8_t start = n.value == &s.timeOutFactor ? machine.bios.lpt1TimeOut : *n.value;
      const NumberEnd end = editNumber(d, n.row, start, *n.value);
      if (end == NumberEnd::Done) done = true;
      if (end == NumberEnd::Cancelled) cancelled = true;
      if (end != NumberEnd::Next) break;
    }
  }
  screen.closeWindow(window);

  if (cancelled) {
    s.linesPerPage = oldLines;
    s.blankLinesAfterBlock = oldBlank;
    s.timeOutFactor = oldTimeOut;
    screen.restoreCursorState(cursor);
    return false;
  }
  s.printPageNumbers = table.selected(1) == 1;
  s.continuousPaper = table.selected(2) == 1;
  s.redirectToFile = table.selected(3) == 1;
  s.menuBeforePrint = table.selected(4) == 1;
  // Applied on every acceptance, even if the number was not touched: 75 becomes 60, and 0 becomes
  // 20. The lines per page are stored as entered; PrinterJob raises a value below 5 when it
  // prints.
  if (s.timeOutFactor > 60) s.timeOutFactor = 60;
  if (s.timeOutFactor == 0) s.timeOutFactor = 20;
  // Reached only on acceptance, so a cancelled dialog leaves the BIOS time-out unchanged. The
  // value is set before saveBiosState so that the saved state includes it.
  machine.bios.lpt1TimeOut = s.timeOutFactor;
  machine.saveBiosState();
  screen.restoreCursorState(cursor);
  return true;
}

}  // namespace print
