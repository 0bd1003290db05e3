/*
 * Paints the record form in layers: labels, blank input areas, then the line texts. The areas and
 * texts take their places from the same layout table, so they coincide. The texts use whatever
 * colours are current, which are white on blue right after the blanks are drawn.
 */
#include "browse/record_form_view.h"

#include "browse/cell_text.h"
#include "store/film_record.h"
#include "tui/screen.h"

namespace browse {

namespace {

std::uint8_t currentAttr(Workspace& ws) { return ws.screen.crt().textAttr(); }

}  // namespace

void drawRecordFormLabels(Workspace& ws) {
  ws.screen.setColors(tui::colour::White, tui::colour::Black);
  const std::uint8_t attr = currentAttr(ws);
  for (const store::FormLabel& label : store::kRecordFormLabels)
    putText(ws.screen, label.column, label.row, label.text, attr);
}

void drawBlankForm(Workspace& ws) {
  ws.screen.setColors(tui::colour::White, tui::colour::Blue);
  const std::uint8_t attr = currentAttr(ws);
  // Lines count from 1; entry 0 of the layout is not drawn.
  for (int line = 1; line <= tui::FormTables::kLines; ++line) {
    const tui::FieldLayout& place = store::kRecordFormLayout[static_cast<std::size_t>(line)];
    // A layout column is one less than the screen column.
    putBlanks(ws.screen, place.column + 1, place.row, place.length, attr);
  }
}

void drawFormValues(Workspace& ws) {
  const std::uint8_t attr = currentAttr(ws);
  for (int line = 1; line <= tui::FormTables::kLines; ++line) {
    const tui::FieldLayout& place = store::kRecordFormLayout[static_cast<std::size_t>(line)];
    putText(ws.screen, place.column + 1, place.row, ws.form.lines[static_cast<std::size_t>(line)],
            attr);
  }
}

}  // namespace browse
