// swcsv import: a CSV table (RFC 4180) becomes the bytes of a new data set.
//
// The first row names the columns (columns.h; any order, without regard to case; unknown
// columns are reported and left out, missing ones stay empty). Every other row is a film;
// empty lines are skipped. A row may have fewer cells than the header (the rest is empty),
// but no more that hold something. Values are taken as they stand, blanks included.
//
// Every value is converted to code page 437 and must fit its field; Länge, FSK and Frei take
// digits only, as the record form does. Otherwise the import is refused with the row's line
// and the column, unless --truncate cuts long values and --replace-unknown writes "?" for
// characters CP437 lacks. More than 10000 films are refused.
//
// Physical order: rows with a "Satz" number keep the order of their numbers (numbered 1, 2,
// ... without gaps), rows without one follow in table order; without the column the rows are
// the records in table order. The control file lists the films in table order, leaving out
// the rows marked "Gelöscht". Record 0 is the "Satz 0" row, else a copy of the first record,
// as SPULWERK makes it. "Rohbytes" and "Kopfwort" restore what an export found (columns.h).
#pragma once

#include <string>
#include <vector>

#include "tools/swcsv/text_codec.h"

namespace swcsv {

struct ImportOptions {
  Encoding encoding = Encoding::Utf8;
  bool truncate = false;
  bool replaceUnknown = false;
};

struct ImportResult {
  std::string dataFile, controlFile;  // the bytes of NAME.DAT and NAME.STR
  std::size_t films = 0;              // entries of the control file
  std::vector<std::string> warnings;  // "Zeile 1, Spalte 4: ..." for what was left out
  std::vector<std::string> errors;    // why nothing can be written
};

// false when the table cannot become a data set; result.errors then says why.
bool importCsv(std::string bytes, const ImportOptions& options, ImportResult& result);

}  // namespace swcsv
