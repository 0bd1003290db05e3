/*
 * Ties the column names of the CSV header to the fields of the film record, in both directions.
 * kFieldColumns is the one table behind it: columnNamed searches it by name, fieldName by form
 * line, and the export walks it for the header and for every row, so both keep the same order.
 * Names are compared only after trimming and folding.
 */
#include "tools/swcsv/columns.h"

#include <algorithm>
#include <string>

#include "store/film_record.h"

namespace swcsv {

using namespace store;

// Names must stay distinct after folding, because columnNamed takes the first match. Renaming one
// means that tables with the old header are no longer recognised.
const std::array<ColumnDefinition, 26> kFieldColumns = {{
    {"Titel", Column::Field, kTitle},
    {"Originaltitel", Column::Field, kOriginalTitle},
    {"Genre", Column::Field, kGenre},
    {"Kurzinfo 1", Column::Field, kShortInfo1},
    {"Kurzinfo 2", Column::Field, kShortInfo2},
    {"Kritik 1", Column::Field, kCritique1},
    {"Kritik 2", Column::Field, kCritique2},
    {"Land/Jahr", Column::Field, kCountryYear},
    {"Regie", Column::Field, kDirector},
    {"Darsteller 1", Column::Field, kActors1},
    {"Darsteller 2", Column::Field, kActors1 + 1},
    {"Darsteller 3", Column::Field, kActors1 + 2},
    {"Darsteller 4", Column::Field, kActors1 + 3},
    {"Darsteller 5", Column::Field, kActors1 + 4},
    {"Darsteller 6", Column::Field, kActors1 + 5},
    {"Darsteller 7", Column::Field, kActors1 + 6},
    {"Darsteller 8", Column::Field, kActors1 + 7},
    {"Darsteller 9", Column::Field, kActors1 + 8},
    {"Darsteller 10", Column::Field, kActors1 + 9},
    {"Quelle", Column::Field, kSource},
    {"Länge", Column::Field, kLengthMinutes},
    {"Modus", Column::Field, kRecordingMode},
    {"FSK", Column::Field, kAgeRating},
    {"Kassette", Column::Field, kCassette},
    {"Start", Column::Field, kStartAt},
    {"Frei", Column::Field, kFreeMinutes},
}};

namespace {

// ASCII letters and the umlauts of the names folded to lower case; everything else as it is.
std::string folded(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    // Unsigned, because a plain char may be negative and would then never equal 0xC3.
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c >= 'A' && c <= 'Z') {
      out += static_cast<char>(c + 32);
    } else if (c == 0xC3 && i + 1 < utf8.size() &&
               (utf8[i + 1] == '\x84' || utf8[i + 1] == '\x96' || utf8[i + 1] == '\x9C')) {
      out += '\xC3';
      // The capitals differ from the small letters only in the second UTF-8 byte: Ä is C3 84, and
      // 84 + 20 gives A4, so C3 A4 is ä. The increment consumes that byte.
      out += static_cast<char>(utf8[++i] + 0x20);  // Ä Ö Ü -> ä ö ü
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// The result is a view into the argument and lives no longer than its text. A cell of blanks
// becomes empty.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<ColumnDefinition> columnNamed(std::string_view headerCell) {
  // Both sides are folded, so " LÄNGE " becomes "länge" and finds the column Länge.
  const std::string wanted = folded(trimmed(headerCell));
  for (const ColumnDefinition& c : kFieldColumns)
    if (folded(c.name) == wanted) return c;
  // These four are not in the table of fields and need their own search.
  for (const ColumnDefinition& c :
       {kRecordColumn, kDeletedColumn, kRawBytesColumn, kHeaderWordColumn})
    if (folded(c.name) == wanted) return c;
  return std::nullopt;
}

std::string_view fieldName(int formLine) {
  for (const ColumnDefinition& c : kFieldColumns)
    if (c.formLine == formLine) return c.name;
  // Reached for a form line that no column carries, such as 0.
  return "?";
}

}  // namespace swcsv
