// swcsv export: the films of a data set as RFC 4180 CSV in UTF-8 (every field quoted, CR LF
// line ends), a header row of the column names (columns.h), one row per film in the order
// the program shows them.
#pragma once

#include <string>

#include "tools/swcsv/data_set_image.h"

namespace swcsv {

// With all, the records the control file does not list follow, marked "ja" in "Gelöscht".
// The columns Rohbytes and Kopfwort, and a row for the placeholder (Satz 0), appear only where
// the data set needs them to be rebuilt byte for byte.
std::string exportCsv(const DataSetImage& image, const ShownFilms& shown, bool all);

// The Rohbytes text of a record: where it differs from what its texts give.
std::string rawBytesOf(const store::FilmRecord& record);

}  // namespace swcsv
