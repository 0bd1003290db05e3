// The printed lines: the table header and separator of each layout, a table row, the lines
// of a record block and the page number line. Built from the 26 form lines of the record
// being printed (store::recordToForm); CP437 texts without line ends.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/cp437.h"
#include "print/print_state.h"
#include "tui/form_tables.h"

namespace print {

// layout 1..3 (the table view's tableLayout); titleColumn 0 title, 1 originalTitle.
pc::Text tableHeaderLine(std::uint8_t layout, std::uint8_t titleColumn);
pc::Text tableSeparatorLine(std::uint8_t layout);
// Exactly 80 characters.
pc::Text tableRow(const tui::FormTables& form, std::uint8_t layout, std::uint8_t titleColumn);

// The lines of a record block in print order; recordNumber is the number its first line
// names (when printRecordNumbers is on). Group lines are 78 characters, trailing blanks kept.
std::vector<pc::Text> blockLines(const tui::FormTables& form, const PrintSettings& settings,
                                 std::uint16_t recordNumber);
// The number of lines blockLines gives (filler lines not included). A group line counts
// whenever one of its fields is selected, as it is then printed, labels and all; so the page
// logic's count always equals the lines sent.
int blockLineCount(const tui::FormTables& form, const PrintSettings& settings);

// "                                    - N -"
pc::Text pageNumberLine(int pageNumber);
// The single-sheet blank line: three blanks.
inline constexpr std::string_view kSheetBlankLine = "   ";

}  // namespace print
