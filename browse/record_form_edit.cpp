/*
 * Fills the field editor's tables for the record form and runs the editor over its lines, starting
 * it again after each help page until the user leaves.
 */
#include "browse/record_form_edit.h"

#include "store/film_record.h"
#include "tui/fieldeditor.h"
#include "tui/help_pages.h"

namespace browse {

namespace {
constexpr int kEsc = 27;
}

void loadRecordForm(Workspace& ws) { store::loadRecordFormTables(ws.form); }

void clearFormLines(Workspace& ws) {
  for (pc::Text& line : ws.form.lines) line.clear();
}

void editRecordForm(Workspace& ws) {
  for (;;) {
    // The lines stay in ws.form between rounds.
    int result = 0;
    tui::editFields(ws.screen, ws.form, tui::FormTables::kLines, kEsc, tui::colour::White,
                    tui::colour::Blue, true, result, true);
    if (result != tui::edit_result::kHelp) return;
    ws.screen.showHelp(tui::help::kRecordForm);
  }
}

}  // namespace browse
