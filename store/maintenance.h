// The file side of the commands that work on a data set as a whole: swapping two positions,
// listing every record of the data file again (Alles Rückgängig), and - with their crash-safe
// replacement of both files - defragmenting and saving under another name.
#pragma once

#include <cstdint>

#include "store/data_set.h"

namespace store {

// Exchanges the entries at two positions (1..recordCount) and replaces NAME.STR with its
// header kept.
void swapEntries(DataSet& dataSet, std::uint16_t first, std::uint16_t second);

// Whether the ControlIndex can list every film of the data file (at most 10000).
bool everyRecordFits(DataSet& dataSet);
// NAME.STR anew: header and recordCount the films of the data file, entries 1, 2, ... in
// physical order; the file is replaced as a whole. The caller has checked everyRecordFits.
void listEveryRecord(DataSet& dataSet);

// The record with physical number p (1..N - 1) into record: from the cache when it is in use,
// else from the data file. Read errors end the program (run-time error).
void readPhysicalRecord(DataSet& dataSet, std::uint32_t p, FilmRecord& record);
// Record 0, the placeholder, which the cache does not hold.
void readPlaceholderRecord(DataSet& dataSet, FilmRecord& record);

}  // namespace store
