/*
 * Runs print jobs over the entries of the data set, sending each as a table row or a block of
 * lines to the printer or a text file. A job first passes the general settings dialog, which can
 * cancel it or change its target, and then opens its output. For each entry the record is read
 * into the shared form lines, and the line builders take their text from there, so reading must
 * come before building. PrinterJob adds the page arithmetic for single sheets, while file output
 * has no pages. Failures travel up as false and are reported once, after the information window is
 * closed.
 */
#include "print/print_commands.h"

#include <algorithm>
#include <string>
#include <utility>

#include "print/print_dialogs.h"
#include "print/print_layout.h"
#include "print/printer_driver.h"
#include "store/film_record.h"
#include "tui/boxes.h"
#include "tui/filedialog.h"
#include "tui/help_pages.h"

namespace print {

using namespace pc::literals;
using namespace tui::colour;

namespace {

constexpr int kMinimumLinesPerPage = 5;  // two header lines, a row, a blank and the number line

void message(PrintContext& ctx, std::string_view title, std::string_view text, int textColour,
             int frameColour, std::uint8_t helpPage) {
  tui::showMessage(ctx.screen, title, text, textColour, LightGrey, frameColour, 2, helpPage);
}

bool ask(PrintContext& ctx, std::string_view question, std::uint8_t helpPage) {
  return tui::askYesNo(ctx.screen, " Achtung "_cp, question, Red, LightGrey, Black, 2, helpPage);
}

void showPrinterNotReady(PrintContext& ctx) {
  message(ctx, " Fehler "_cp, "Drucker nicht eingeschaltet / angeschlossen - Abbruch"_cp, Red,
          Black, 0);
}

void showPrintingFailed(PrintContext& ctx) {
  message(ctx, " Achtung "_cp, " Fehler aufgetreten - Drucken abgebrochen "_cp, Red, Black,
          tui::help::kPrintLineFailed);
}

// The caller must close the returned window. The widths follow the texts: 42 characters in a
// window of 47, or 40 in one of 45.
int openInfoWindow(PrintContext& ctx, bool fileJob) {
  const int window = ctx.screen.openWindow(" Information "_cp, 20, 10, fileJob ? 47 : 45, 1, Black,
                                           LightGrey, 2);
  ctx.screen.writeAt(23, 11, Black, LightGrey,
                     fileJob ? "Druck in Datei - Abbruch durch Tastendruck"_cp.view()
                             : "Druckbetrieb - Abbruch durch Tastendruck"_cp.view());
  return window;
}

// Positions run from 1 to this count in both modes, so 0 is free to mean that nothing was entered.
std::uint16_t entryCount(const PrintContext& ctx) {
  return ctx.foundMode ? ctx.found.count : ctx.dataSet.recordCount;
}

std::uint16_t currentEntry(const PrintContext& ctx) {
  return ctx.foundMode ? ctx.found.index : ctx.dataSet.currentPosition;
}

// The number a block's first line names: the position in control-file order.
std::uint16_t recordNumber(const PrintContext& ctx, std::uint16_t position) {
  return ctx.foundMode ? ctx.found.at(position) : position;
}

// Replaces the data set's current record and the form lines. blockLines, blockLineCount and
// currentRow work on ctx.form, so calling them before this would give the previous entry's text.
void readForPrint(PrintContext& ctx, std::uint16_t position) {
  ctx.dataSet.readRecordAt(position);
  store::recordToForm(ctx.dataSet.current, ctx.form);
}

Printer printerOf(PrintContext& ctx) { return Printer{ctx.machine, ctx.screen, ctx.driver}; }

pc::Text currentRow(const PrintContext& ctx) {
  return tableRow(ctx.form, ctx.tableLayout, ctx.settings.tableTitleColumn);
}

// A key during a job: the question, and on Yes the keys go and the abort is confirmed.
bool userAborts(PrintContext& ctx, bool fileJob) {
  // Without a key waiting this returns at once, so the loops can call it before each entry without
  // stopping the job.
  if (!ctx.machine.keyPressed()) return false;
  if (!ask(ctx, fileJob ? "Drucken in Datei abbrechen ?"_cp.view() : "Drucken abbrechen ?"_cp.view(),
           tui::help::kCancelPrinting))
    return false;
  ctx.machine.flushKeys();
  message(ctx, " Information "_cp,
          fileJob ? "Drucken in Datei von Anwender abgebrochen"_cp.view()
                  : "Drucken von Anwender abgebrochen"_cp.view(),
          Black, Red, tui::help::kPrintCancelled);
  return true;
}

// ---- Into a file ------------------------------------------------------------------------

void writeBlockToFile(PrintContext& ctx, PrintFile& file, std::uint16_t position) {
  for (const pc::Text& line : blockLines(ctx.form, ctx.settings, recordNumber(ctx, position)))
    file.writeLine(line);
  for (int i = 0; i < ctx.settings.blankLinesAfterBlock; ++i) file.writeLine("");
}

// Closes the print file; a write that failed on the way is reported. True when all went out.
bool closePrintFile(PrintContext& ctx, PrintFile& file) {
  if (file.close() == 0) return true;
  message(ctx, " Achtung "_cp, " Fehler beim Schreiben der Druckdatei - Abbruch ! "_cp, Red,
          Black, tui::help::kPrintFileNotCreated);
  return false;
}

// The print file is opened before the information window, so a cancelled file dialog leaves no
// window to close.
void fileJob(PrintContext& ctx, std::uint16_t first, std::uint16_t last) {
  PrintFile file(ctx.machine.dos);
  if (!openPrintFile(ctx, file)) return;
  const int window = openInfoWindow(ctx, true);
  if (!ctx.blockView) {
    file.writeLine(tableHeaderLine(ctx.tableLayout, ctx.settings.tableTitleColumn));
    file.writeLine(tableSeparatorLine(ctx.tableLayout));
  }
  // The counter is wider than the positions: with last = 65535 a 16-bit counter would wrap to 0
  // and the loop would not end. A failed write also ends the loop, and closePrintFile then reports
  // it.
  for (std::uint32_t i = first; i <= last && !file.failed(); ++i) {
    if (userAborts(ctx, true)) break;
    const auto position = static_cast<std::uint16_t>(i);
    readForPrint(ctx, position);
    if (ctx.blockView)
      writeBlockToFile(ctx, file, position);
    else
      file.writeLine(currentRow(ctx));
  }
  const bool written = closePrintFile(ctx, file);
  ctx.screen.closeWindow(window);
  if (written)
    message(ctx, " Information "_cp, "Ausruck in Datei erfolgreich umgeleitet"_cp, Black, Black,
            tui::help::kSortMemoryOrFileDone);
}

// ---- To the printer ---------------------------------------------------------------------

// The lines of one printer job, with the page logic of single sheets.
class PrinterJob {
 public:
  // Raising the page length to at least 5 keeps the page arithmetic valid: a table page of 5 has
  // free_ = 3 after its header, takes one row, and still has the blank and the number line.
  explicit PrinterJob(PrintContext& ctx)
      : ctx_(ctx), printer_(printerOf(ctx)), s_(ctx.settings),
        pageLines_(std::max<int>(ctx.settings.linesPerPage, kMinimumLinesPerPage)) {}

  bool header() {
    return printLine(printer_, tableHeaderLine(ctx_.tableLayout, s_.tableTitleColumn)) &&
           printLine(printer_, tableSeparatorLine(ctx_.tableLayout));
  }
  bool row() { return printText(printer_, currentRow(ctx_)); }
  bool sheetBlank() { return printLine(printer_, kSheetBlankLine); }
  bool paperBlank() { return printLine(printer_, ""); }
  // Expects the record to be in the form already. With split set, the last free line is kept for
  // the page number: at free_ == 1 endPage prints no blanks, only the number line, and the block
  // goes on at the top of the next page. Without split no page is ended here, so the caller must
  // have checked the room.
  bool blockLinesOf(std::uint16_t position, bool split) {
    for (const pc::Text& line : blockLines(ctx_.form, s_, recordNumber(ctx_, position))) {
      if (split && free_ == 1 && !endPage()) return false;
      if (!printLine(printer_, line)) return false;
      --free_;
    }
    return true;
  }

  // Prints one line even when page numbers are switched off, because the page length counts on it.
  // It leaves free_ alone; the caller resets that.
  bool pageNumber() {
    const bool ok = printLine(printer_, s_.printPageNumbers ? pageNumberLine(page_) : pc::Text(kSheetBlankLine));
    ++page_;
    return ok;
  }
  // The rest of the page in blank lines, then its number line.
  bool endPage() {
    for (int i = 0; i < free_ - 1; ++i)
      if (!sheetBlank()) return false;
    free_ = pageLines_;
    return pageNumber();
  }

  // free_ stays at 1 or more between blocks, so the number line has its place. Example: 60 lines
  // per page, blocks of 12 lines and 2 blanks. After four blocks free_ is 4; the fifth needs 12 +
  // 1 lines, so endPage prints 3 blanks and the number, and the block starts a new page.
  bool blocksOnSheets(std::uint16_t first, std::uint16_t last) {
    free_ = pageLines_;
    for (std::uint32_t i = first; i <= last; ++i) {
      // An abort leaves only the loop, so the sheet in the printer is still filled up and numbered
      // below, and the job does not count as failed.
      if (userAborts(ctx_, false)) break;
      const auto position = static_cast<std::uint16_t>(i);
      readForPrint(ctx_, position);
      // Counted after readForPrint, since the number of lines depends on the form's contents.
      const int n = blockLineCount(ctx_.form, s_);
      if (!s_.completeRecordOnSheet) {
        if (!blockLinesOf(position, true)) return false;
      } else {
        if (n + 1 > free_ && !endPage()) return false;
        if (n + 1 > free_) continue;  // taller than a whole page: not printed
        if (!blockLinesOf(position, false)) return false;
      }
      // Blank lines that would leave no room for the number line are dropped and the page is ended
      // instead, so they do not open the next page.
      if (s_.blankLinesAfterBlock + 1 > free_) {
        if (!endPage()) return false;
      } else {
        for (int k = 0; k < s_.blankLinesAfterBlock; ++k)
          if (!sheetBlank()) return false;
        free_ -= s_.blankLinesAfterBlock;
      }
    }
    return endPage();
  }

  // Two lines of each page are kept for the blank and the number line. With 60 lines, a page with
  // a header holds 2 + 56 + 2; a later page without one holds 58 rows.
  bool rowsOnSheets(std::uint16_t first, std::uint16_t last) {
    if (!header()) return false;
    free_ = pageLines_ - 2;
    for (std::uint32_t i = first; i <= last; ++i) {
      if (userAborts(ctx_, false)) break;
      readForPrint(ctx_, static_cast<std::uint16_t>(i));
      // Tested before a row and not after it, so a page is turned only when another row follows;
      // the last page is finished by endPage.
      if (free_ <= 2) {
        if (!sheetBlank() || !pageNumber()) return false;
        free_ = pageLines_;
        if (s_.tableHeaderOnAllPages) {
          if (!header()) return false;
          free_ -= 2;
        }
      }
      if (!row()) return false;
      --free_;
    }
    return endPage();
  }

  // Knows no pages: the table header comes once at the top, and neither numbers nor filling lines
  // are printed. blockLinesOf still lowers free_, but nothing on this path reads it.
  bool continuous(std::uint16_t first, std::uint16_t last) {
    if (!ctx_.blockView && !header()) return false;
    for (std::uint32_t i = first; i <= last; ++i) {
      if (userAborts(ctx_, false)) break;
      const auto position = static_cast<std::uint16_t>(i);
      readForPrint(ctx_, position);
      if (!ctx_.blockView) {
        if (!row()) return false;
        continue;
      }
      if (!blockLinesOf(position, false)) return false;
      for (int k = 0; k < s_.blankLinesAfterBlock; ++k)
        if (!paperBlank()) return false;
    }
    return true;
  }

  // False means that a line could not be printed. An abort by the user gives true unless finishing
  // the sheet fails.
  bool range(std::uint16_t first, std::uint16_t last) {
    if (s_.continuousPaper) return continuous(first, last);
    return ctx_.blockView ? blocksOnSheets(first, last) : rowsOnSheets(first, last);
  }

  // A spooler gets the end of the job; one that refuses it makes the job a failed one.
  bool endJob() { return ctx_.machine.printer.endJob() == pc::printer::kWriteOk; }

 private:
  PrintContext& ctx_;
  Printer printer_;
  // A reference to the context's settings, so the general dialog must have been finished before
  // the job is built; pageLines_ is fixed at construction.
  const PrintSettings& s_;
  int pageLines_;
  // Lines left on the current sheet, the number line included. The sheet methods set it before
  // they use it.
  int free_ = 0;
  int page_ = 1;
};

void printerRange(PrintContext& ctx, std::uint16_t first, std::uint16_t last) {
  Printer printer = printerOf(ctx);
  if (!printerIsOn(printer)) {
    showPrinterNotReady(ctx);
    return;
  }
  const int window = openInfoWindow(ctx, false);
  PrinterJob job(ctx);
  const bool printed = job.range(first, last);
  // Called even when a line has failed, so that the job is ended in either case; one failure
  // message covers both results.
  const bool spooled = job.endJob();
  ctx.screen.closeWindow(window);
  if (!printed || !spooled) showPrintingFailed(ctx);
}

bool askRangeEnd(PrintContext& ctx, std::string_view title, const pc::Text& prompt,
                 std::uint8_t helpPage, std::uint16_t& value) {
  value = tui::inputNumber(ctx.screen, 1, entryCount(ctx), 0, title, prompt, helpPage);
  if (value != 0) return true;
  message(ctx, " Fehler "_cp, " Keine Eingabe - Abbruch "_cp, Black, Black,
          tui::help::kPrintRangeCancelled);
  return false;
}

// The open data set's files are read and written while the program runs; a print file
// under their name (whatever its spelling) would destroy the data set, so it cannot be made.
bool namesDataSetFile(PrintContext& ctx, const pc::Text& name) {
  const pc::Dos& dos = ctx.machine.dos;
  return dos.namesOpenFile(name, ctx.dataSet.dataFile.file()) ||
         dos.namesOpenFile(name, ctx.dataSet.controlFile.file());
}

// With the menu switched off the job goes ahead with the stored settings. False means that the
// user cancelled the dialog, and the callers then print nothing.
bool generalDialogAccepted(PrintContext& ctx) {
  if (!ctx.settings.menuBeforePrint) return true;
  SettingsDialog dialog{ctx.screen, ctx.form, ctx.optionTable, ctx.settings};
  return editGeneralPrintSettings(dialog);
}

}  // namespace

bool openPrintFile(PrintContext& ctx, PrintFile& file) {
  pc::Text name = tui::selectFileToSave(ctx.fileScreen, ctx.fileForm, "*.TXT"_cp, 0x3F,
                                        tui::help::kPrintFileDialog);
  // Twelve characters are the length of a DOS 8.3 name. An eight-letter name without a period
  // becomes exactly 12 with ".TXT" added.
  if (name.size() > 12) name.resize(12);
  if (name.empty()) return false;
  if (name.find('.') == pc::Text::npos) {
    name += ".TXT";
    if (name.size() > 12) name.resize(12);
  }
  std::uint32_t size = 0;
  if (tui::findFileSize(ctx.machine.dos, name, size) &&
      !ask(ctx, "Datei existiert schon !!! Überschreiben ? "_cp, tui::help::kPrintFileExists))
    return false;
  // The order matters: the name is compared with the open data set files first, and create is not
  // reached when it matches one of them.
  if (namesDataSetFile(ctx, name) || file.create(name) != pc::dos::kOk) {
    message(ctx, " Achtung "_cp, " Fehler aufgetreten - Abbruch ! "_cp, Red, Black,
            tui::help::kPrintFileNotCreated);
    return false;
  }
  return true;
}

void printRange(PrintContext& ctx, std::uint16_t first, std::uint16_t last) {
  if (!generalDialogAccepted(ctx)) return;
  // Read only after the dialog, which may just have changed it.
  if (ctx.settings.redirectToFile)
    fileJob(ctx, first, last);
  else
    printerRange(ctx, first, last);
}

void printCurrentRecord(PrintContext& ctx) {
  if (!generalDialogAccepted(ctx)) return;
  const std::uint16_t position = currentEntry(ctx);
  if (ctx.settings.redirectToFile) {
    PrintFile file(ctx.machine.dos);
    if (!openPrintFile(ctx, file)) return;
    const int window = openInfoWindow(ctx, true);
    readForPrint(ctx, position);
    if (ctx.blockView)
      writeBlockToFile(ctx, file, position);
    else
      message(ctx, " Achtung "_cp, " Nur ein Datensatz kann nicht in Datei umgeleitet werden !"_cp,
              Red, Black, tui::help::kOneRecordNotToFile);
    // The result can be ignored, as no success message follows here and closePrintFile reports a
    // failure itself.
    closePrintFile(ctx, file);
    ctx.screen.closeWindow(window);
    return;
  }
  Printer printer = printerOf(ctx);
  if (!printerIsOn(printer)) {
    showPrinterNotReady(ctx);
    return;
  }
  const int window = openInfoWindow(ctx, false);
  readForPrint(ctx, position);
  // Used without range, so no sheet is filled up and no page number is printed: the paper stops
  // after the block and its blank lines, or after the single row.
  PrinterJob job(ctx);
  bool printed = true;
  if (ctx.blockView) {
    printed = job.blockLinesOf(position, false);
    for (int k = 0; printed && k < ctx.settings.blankLinesAfterBlock; ++k) printed = job.sheetBlank();
  } else {
    printed = job.row();
  }
  const bool spooled = job.endJob();
  ctx.screen.closeWindow(window);
  if (!printed || !spooled) showPrintingFailed(ctx);
}

// The bounds may be entered in either order: 7 and then 3 prints 3 to 7. True says only that both
// numbers were given, not that the job was printed.
bool askPrintRange(PrintContext& ctx) {
  const pc::Text max = std::to_string(entryCount(ctx));
  std::uint16_t first = 0, last = 0;
  if (!askRangeEnd(ctx, " Startdrucksatznummer "_cp, "Drucken von (1-"_cp + max + "): ",
                   tui::help::kPrintFrom, first))
    return false;
  if (!askRangeEnd(ctx, " Enddrucksatznummer "_cp, "Drucken bis (max "_cp + max + "): ",
                   tui::help::kPrintTo, last))
    return false;
  if (first > last) std::swap(first, last);
  printRange(ctx, first, last);
  return true;
}

// With no entries the range is 1 to 0: the settings dialog and the output are still opened, but no
// record is read.
void printAll(PrintContext& ctx) { printRange(ctx, 1, entryCount(ctx)); }

void printHeaderOnly(PrintContext& ctx) {
  Printer printer = printerOf(ctx);
  if (!printerIsOn(printer)) {
    showPrinterNotReady(ctx);
    return;
  }
  PrinterJob job(ctx);
  const bool printed = job.header();
  // endJob stands first in the condition so that it runs even when the header failed; swapped, the
  // short circuit would skip it.
  if (!job.endJob() || !printed) showPrintingFailed(ctx);
}

}  // namespace print
