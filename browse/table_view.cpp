/*
 * Draws the table view from two parallel tables, one with the header texts and one with the column
 * positions, both selected by layoutIndex; a change to a layout has to be made in both.
 * drawTablePage blanks the page and calls drawTableRow for the entries that fit, which loads each
 * record into the data set's current record. Drawing does not show the cursor bar, so callers set
 * it with setCursorBar afterwards.
 */
#include "browse/table_view.h"

#include <array>
#include <string_view>

#include "browse/cell_text.h"
#include "pc/cp437.h"
#include "store/film_record.h"

namespace browse {

using namespace pc::literals;

namespace {

struct LayoutHeader {
  std::string_view captions;  // row 2 from column 42
  std::string_view rule;      // row 3 from column 42
};

// Each rule is built from the header's column widths joined by "┼".
constexpr auto kLayout1Rule = "────────────────────┼────────────────"_cp;
// The widths 18, 10, 5 and 3 from column 42 on put the crosses on columns 60, 71 and 77, exactly
// where kColumns has the separators of this layout.
constexpr auto kLayout2Rule = "──────────────────┼──────────┼─────┼───"_cp;
constexpr auto kLayout3Rule = "──────────┼─────┼───┼────┼─────┼────"_cp;

const std::array<LayoutHeader, 3> kHeaders = {{
    {"      Genre         │    Land/Jahr   "_cp, kLayout1Rule},
    {"    Land/Jahr     │  Quelle  │Länge│FSK"_cp, kLayout2Rule},
    {"  Quelle  │Länge│FSK│Cass│Start│Frei"_cp, kLayout3Rule},
}};

struct Column {
  int screenColumn;  // of the separator; the field text follows it
  int formLine;
};

// The columns right of the title, by layout; unused slots have formLine 0.
const std::array<std::array<Column, 6>, 3> kColumns = {{
    {{{41, store::kGenre}, {62, store::kCountryYear}}},
    {{{41, store::kCountryYear}, {60, store::kSource}, {71, store::kLengthMinutes},
      {77, store::kAgeRating}}},
    {{{41, store::kSource}, {52, store::kLengthMinutes}, {58, store::kAgeRating},
      {62, store::kCassette}, {67, store::kStartAt}, {73, store::kFreeMinutes}}},
}};

// Turns layouts 1 to 3 into indexes 0 to 2. Any other value gives the first layout, which keeps
// the lookups in both tables within bounds.
int layoutIndex(const Workspace& ws) {
  const int layout = ws.view.tableLayout;
  return (layout < 1 || layout > 3) ? 0 : layout - 1;
}

// Headers and rows are written in the colour the screen has at the time, so the caller must have
// set it.
std::uint8_t currentAttr(Workspace& ws) { return ws.screen.crt().textAttr(); }

}  // namespace

void drawTableHeader(Workspace& ws) {
  const std::uint8_t attr = currentAttr(ws);
  // Only row 2 is blanked here. The rules differ in length, layout 2 reaching column 80 and layout
  // 3 column 77, so a layout change needs the work area cleared beforehand, as changeLayout does.
  clearToEndOfRow(ws.screen, 1, 2, attr);
  putText(ws.screen, 1, 2,
          ws.view.showOriginalTitle ? "             Original-Titel             │"_cp.view()
                                    : "               Film-Titel               │"_cp.view(),
          attr);
  putText(ws.screen, 1, 3, "────────────────────────────────────────┼"_cp, attr);
  const LayoutHeader& header = kHeaders[static_cast<std::size_t>(layoutIndex(ws))];
  putText(ws.screen, 42, 2, header.captions, attr);
  putText(ws.screen, 42, 3, header.rule, attr);
}

// Writes just the texts and separators without blanking the gaps, so the row must be empty
// already, after a page clear or a scroll. Afterwards the data set's current record is the one
// drawn last.
void drawTableRow(Workspace& ws, std::uint16_t entry, int pageLine) {
  ws.dataSet.readRecordAt(entry);
  const store::FilmRecord& record = ws.dataSet.current;
  const std::uint8_t attr = currentAttr(ws);
  const int row = pageLine + kFirstPageRow - 1;
  putText(ws.screen, 1, row,
          record.field(ws.view.showOriginalTitle ? store::kOriginalTitle : store::kTitle), attr);
  for (const Column& column : kColumns[static_cast<std::size_t>(layoutIndex(ws))]) {
    if (column.formLine == 0) break;
    // putText returns the next free column, so the field follows its separator directly: separator
    // on 41, text from 42.
    const int next = putText(ws.screen, column.screenColumn, row, "│"_cp, attr);
    putText(ws.screen, next, row, record.field(column.formLine), attr);
  }
}

void drawTablePage(Workspace& ws) {
  ws.screen.scrollArea(1, kFirstPageRow, 80, 24, 0, 0x0F);
  const std::uint32_t last = entryCount(ws);
  for (int k = 1; k <= kPageLines; ++k) {
    // Computed in 32 bits because 16 would wrap near the top: 65530 + 20 - 1 is 65549, which would
    // become 13 and pass the test against last.
    const std::uint32_t entry = std::uint32_t{ws.view.pageTop} + static_cast<std::uint32_t>(k) - 1;
    if (entry > last) break;
    if (entry == 0) continue;  // pageTop is 1 or more whenever a data set is open
    drawTableRow(ws, static_cast<std::uint16_t>(entry), k);
  }
}

void setCursorBar(Workspace& ws, int pageLine, bool on) {
  if (pageLine < 1 || pageLine > kPageLines) return;
  const int row = pageLine + kFirstPageRow - 1;
  for (int column = 1; column <= 80; ++column) ws.screen.setAttrAt(column, row, on ? kBarOn : kBarOff);
}

}  // namespace browse
