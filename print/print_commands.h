// The print commands of the Drucken menu and Ctrl+PrtSc: the current record, a range, all
// records, the table header alone. A job prints in the current order (reading mode: the
// control file's; found mode: the FoundList's) and in the current view's form (table rows or
// record blocks), to the printer or, with redirectToFile on, into a text file.
//
// Decided here: an aborted printer job is confirmed with " Information " / "Drucken von
// Anwender abgebrochen" (black on light grey, red double frame). A print file that cannot be
// written to the end (a full disk) ends the job: the file is closed, " Achtung " / " Fehler
// beim Schreiben der Druckdatei - Abbruch ! " follows instead of the success message, and the
// data set is not touched. A spool command (cmd:) that does not take the finished job counts
// as a failed printer line. Fewer than 5 lines per page print as 5, the least a page of the
// table can hold. With "Nur kompletter Datensatz auf Blatt" off, record blocks run on over
// page ends; with "Tabellenkopf auf allen Seiten" off, only the first page carries the
// header, and the others hold rows in its place.
#pragma once

#include <cstdint>

#include "pc/heap.h"
#include "pc/machine.h"
#include "print/print_file.h"
#include "print/print_state.h"
#include "store/data_set.h"
#include "tui/form_tables.h"
#include "tui/screen.h"

namespace print {

struct PrintContext {
  pc::Machine& machine;
  tui::Screen& screen;        // boxes, the settings dialogs, the information window
  tui::FormTables& form;      // the form lines of the record being printed
  tui::Screen& fileScreen;    // the file dialog
  tui::FormTables& fileForm;
  pc::HeapBlock& optionTable;
  store::DataSet& dataSet;
  store::FoundList& found;
  const bool& foundMode;
  const bool& blockView;
  const std::uint8_t& tableLayout;
  PrinterDriver& driver;
  PrintSettings& settings;
};

void printCurrentRecord(PrintContext& ctx);
// The two numbers, then printRange. False when an entry was cancelled (nothing printed and
// nothing to redraw); after true the caller redraws the view.
bool askPrintRange(PrintContext& ctx);
// printRange over every entry of the current order; the caller redraws the view afterwards.
void printAll(PrintContext& ctx);
// The table header on the printer, whatever redirectToFile says.
void printHeaderOnly(PrintContext& ctx);
// Positions (found indices in found mode) first..last; none when first > last.
void printRange(PrintContext& ctx, std::uint16_t first, std::uint16_t last);
// The file dialog, the name's extension and the overwrite question; true with the file
// created.
bool openPrintFile(PrintContext& ctx, PrintFile& file);

}  // namespace print
