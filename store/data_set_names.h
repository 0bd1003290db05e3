// The names of a data set's files, found the one way that every command touching them uses
// (opening, creating, deleting, saving under another name, defragmenting).
//
// The host file system tells letter case apart where DOS does not, so "filme.dat" and
// "FILME.DAT" may both be there, each a data set of its own. The rules:
// - The data file is the file the user chose, in its spelling on disk (the one spelt exactly
//   as given, else the only one that matches without regard to case).
// - Its control file is the NAME.STR whose name part is spelt exactly like the data file's.
//   Failing that, the only NAME.STR that matches without regard to case, unless another data
//   file is spelt like it (then it is that data set's control file).
// - Where more than one candidate remains, or the only one belongs to another data set, the
//   names are ambiguous: the data set is refused, since a guess would let one data set
//   overwrite or delete the other's control file.
// - A data set without a control file gets one spelt like the data file's name part, its
//   extension in the case of the data file's ("filme.dat" gets "filme.str").
// - The temporaries NAME.$ST and NAME.$DA are spelt like the data file's name part.
#pragma once

#include "pc/cp437.h"
#include "pc/dos.h"

namespace store {

using pc::Text;

struct DataSetNames {
  Text name;          // the data set's name as shown: the data file's name part, at most 8
  Text dataFile;      // NAME.DAT
  Text controlFile;   // NAME.STR
  Text controlTemp;   // NAME.$ST, the next control file while a change is written
  Text dataTemp;      // NAME.$DA, a new data file until it is complete
  bool empty() const { return dataFile.empty(); }
};

enum class NamesResult { Resolved, DataFileMissing, Ambiguous };

// The names of the data set whose data file is dataFileName (as the file dialog gives it,
// possibly with a directory in front).
NamesResult resolveDataSetNames(pc::Dos& dos, const Text& dataFileName, DataSetNames& out);

// The names of a data set called name, spelt as given: NAME.DAT, NAME.STR, NAME.$ST, NAME.$DA.
// For a data set that is about to be created, whose data file does not exist yet.
DataSetNames plainDataSetNames(const Text& name);

}  // namespace store
