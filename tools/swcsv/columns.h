// The columns of a catalogue in CSV: their German names in the header row and what they hold.
//
//   Satz            the film's record number in NAME.DAT (0: the data file's placeholder record)
//   Titel … Frei    the 26 fields of the film record, in the order of the record form
//   Gelöscht        "ja" for a record the control file does not list (export --all)
//   Rohbytes        bytes of the record that its texts do not give (left-overs behind a text),
//                   as "OFFSET:HEX" runs; empty for almost every film
//   Kopfwort        the control file's header word, where it is not the number of films
//
// Satz, Rohbytes and Kopfwort let an import rebuild a data set byte for byte; a table of one's
// own needs none of them.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace swcsv {

enum class Column { Record, Field, Deleted, RawBytes, HeaderWord };

struct ColumnDefinition {
  std::string_view name;  // UTF-8, as in the header row
  Column kind;
  int formLine;  // 1..26 for Column::Field, else 0
};

// The 26 field columns in form-line order.
extern const std::array<ColumnDefinition, 26> kFieldColumns;
inline constexpr ColumnDefinition kRecordColumn{"Satz", Column::Record, 0};
inline constexpr ColumnDefinition kDeletedColumn{"Gelöscht", Column::Deleted, 0};
inline constexpr ColumnDefinition kRawBytesColumn{"Rohbytes", Column::RawBytes, 0};
inline constexpr ColumnDefinition kHeaderWordColumn{"Kopfwort", Column::HeaderWord, 0};

// The column a header cell names: compared without regard to case and surrounding blanks.
std::optional<ColumnDefinition> columnNamed(std::string_view headerCell);

// The field's name for messages ("Genre"), by form line.
std::string_view fieldName(int formLine);

}  // namespace swcsv
