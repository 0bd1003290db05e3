/*
 * Turns the form lines of one record into text, as a fixed-width table row or as a labelled block.
 * Header, separator and row hold the same column positions separately, so a width changed in one
 * has to change in all three. In a block, seven short fields share three group lines.
 * blockLineCount repeats the selection rules of blockLines without building text, so the two have
 * to be changed together.
 */
#include "print/print_layout.h"

#include <string>

namespace print {

using namespace pc::literals;

namespace {

// Inserts text at the 1-based column (what stood there moves right) and keeps the line's
// length, as the rows and group lines are built.
void insertAt(pc::Text& line, int column, std::string_view text) {
  // The cut takes the surplus off the end: 20 characters put at column 6 of 78 blanks make 98, and
  // the last 20 blanks go. A column past the end is moved to the end, where the whole text is cut
  // off again.
  const std::size_t length = line.size();
  line.insert(std::min(static_cast<std::size_t>(column - 1), length), text);
  line.resize(length);
}

struct Column {
  int formLine;
  int column;
};

// The columns after the title, in the order of each layout.
std::vector<Column> layoutColumns(std::uint8_t layout) {
  switch (layout) {
    case 2: return {{8, 41}, {20, 60}, {21, 71}, {23, 77}};
    case 3: return {{20, 41}, {21, 52}, {23, 58}, {24, 62}, {25, 67}, {26, 73}};
    default: return {{3, 41}, {8, 62}};
  }
}

const pc::Text& line(const tui::FormTables& form, int n) {
  return form.lines[static_cast<std::size_t>(n)];
}

pc::Text number(unsigned value) { return std::to_string(value); }

// As wide as the block labels (5 blanks and 13 characters), so a continuation stands under the
// value above it.
const pc::Text kContinuation(18, ' ');
constexpr std::size_t kGroupLineLength = 78;

struct GroupLines {
  pc::Text a, b, c;
};

// Inserts run from left to right in each line, since a later insert further left would push the
// finished ones out of their columns. A line stays blank when none of its fields is selected.
GroupLines groupLines(const tui::FormTables& form, const PrintSettings& s) {
  GroupLines g{pc::Text(kGroupLineLength, ' '), pc::Text(kGroupLineLength, ' '),
               pc::Text(kGroupLineLength, ' ')};
  const auto& on = s.printFields;
  if (on[field::kSource]) insertAt(g.a, 6, "Quelle ....: "_cp + line(form, 20));
  if (on[field::kAgeRating]) {
    // The label takes columns 33 to 38, so a value of up to three characters ends before the unit
    // at 42.
    insertAt(g.a, 33, "FSK : "_cp + line(form, 23));
    insertAt(g.a, 42, "Jahre"_cp);
  }
  if (on[field::kCassette]) insertAt(g.a, 52, "Kassette .: "_cp + line(form, 24));
  if (on[field::kLength]) insertAt(g.b, 6, "Film-Länge : "_cp + line(form, 21));
  if (on[field::kStartAt]) insertAt(g.b, 52, "Start bei : "_cp + line(form, 25));
  if (on[field::kRecordingMode]) insertAt(g.c, 6, "Rec-Modus .: "_cp + line(form, 22));
  if (on[field::kFreeMinutes]) {
    insertAt(g.c, 52, "Noch Frei : "_cp + line(form, 26));
    insertAt(g.c, 68, "min"_cp);
  }
  return g;
}

bool blank(const pc::Text& text) { return text.find_first_not_of(' ') == pc::Text::npos; }

}  // namespace

pc::Text tableHeaderLine(std::uint8_t layout, std::uint8_t titleColumn) {
  const pc::Text title = titleColumn == 1 ? "             Original-Titel             "_cp
                                          : "               Film-Titel               "_cp;
  switch (layout) {
    case 2: return title + "│    Land/Jahr     │  Quelle  │Länge│FSK"_cp;
    case 3: return title + "│  Quelle  │Länge│FSK│Cass│Start│Frei"_cp;
    default: return title + "│      Genre         │    Land/Jahr"_cp;
  }
}

pc::Text tableSeparatorLine(std::uint8_t layout) {
  const pc::Text bar(40, '\xC4');
  switch (layout) {
    case 2: return bar + "┼──────────────────┼──────────┼─────┼───"_cp;
    case 3: return bar + "┼──────────┼─────┼───┼────┼─────┼────"_cp;
    default: return bar + "┼────────────────────┼────────────────"_cp;
  }
}

pc::Text tableRow(const tui::FormTables& form, std::uint8_t layout, std::uint8_t titleColumn) {
  pc::Text row(80, ' ');
  insertAt(row, 1, line(form, titleColumn == 1 ? 2 : 1));
  for (const Column& c : layoutColumns(layout)) insertAt(row, c.column, "│"_cp + line(form, c.formLine));
  return row;
}

std::vector<pc::Text> blockLines(const tui::FormTables& form, const PrintSettings& s,
                                 std::uint16_t recordNumber) {
  std::vector<pc::Text> out;
  const auto& on = s.printFields;
  if (s.printRecordNumbers) out.push_back("     Datensatznummer: "_cp + number(recordNumber));
  if (on[field::kTitle]) out.push_back("     Titel .....: "_cp + line(form, 1));
  if (on[field::kOriginalTitle]) out.push_back("     Original ..: "_cp + line(form, 2));
  if (on[field::kGenre]) out.push_back("     Genre .....: "_cp + line(form, 3));
  if (on[field::kShortInfo]) {
    out.push_back("     Kurzinfo ..: "_cp + line(form, 4));
    // Tests for empty, not blank: a second line of mere blanks is printed, and blockLineCount
    // counts it by the same test.
    if (!line(form, 5).empty()) out.push_back(kContinuation + line(form, 5));
  }
  if (on[field::kCritique]) {
    out.push_back("     Kritik ....: "_cp + line(form, 6));
    if (!line(form, 7).empty()) out.push_back(kContinuation + line(form, 7));
  }
  if (on[field::kCountryYear]) out.push_back("     Land/Jahr  : "_cp + line(form, 8));
  if (on[field::kDirector]) out.push_back("     Regiesseur : "_cp + line(form, 9));
  if (on[field::kActors]) {
    out.push_back("     Darsteller : "_cp + line(form, 10));
    for (int n = 11; n <= 19; ++n)
      if (!line(form, n).empty()) out.push_back(kContinuation + line(form, n));
  }
  const GroupLines g = groupLines(form, s);
  for (const pc::Text* group : {&g.a, &g.b, &g.c})
    if (!blank(*group)) out.push_back(*group);
  return out;
}

int blockLineCount(const tui::FormTables& form, const PrintSettings& s) {
  const auto& on = s.printFields;
  int n = s.printRecordNumbers ? 1 : 0;
  for (int f : {field::kTitle, field::kOriginalTitle, field::kGenre, field::kCountryYear,
                field::kDirector})
    n += on[static_cast<std::size_t>(f)] ? 1 : 0;
  if (on[field::kShortInfo]) n += line(form, 5).empty() ? 1 : 2;
  if (on[field::kCritique]) n += line(form, 7).empty() ? 1 : 2;
  if (on[field::kActors]) {
    ++n;
    for (int k = 11; k <= 19; ++k) n += line(form, k).empty() ? 0 : 1;
  }
  // A label alone makes a group line non-blank, even when its form lines are empty, so the
  // selection decides here without a look at the form.
  if (on[field::kSource] || on[field::kAgeRating] || on[field::kCassette]) ++n;
  if (on[field::kLength] || on[field::kStartAt]) ++n;
  if (on[field::kRecordingMode] || on[field::kFreeMinutes]) ++n;
  return n;
}

pc::Text pageNumberLine(int pageNumber) {
  return pc::Text(36, ' ') + "- " + number(static_cast<unsigned>(pageNumber)) + " -";
}

}  // namespace print
