// The file side of opening, creating and removing a data set, for the shell's openDataSet and
// createDataSet: the steps that touch NAME.DAT and NAME.STR, kept here so that the bytes and
// the crash-safe order live in one place.
//
// Temporary files beside the data set (all removed by removeStrayTemporaries):
//   NAME.$ST  the next NAME.STR while a change is written (see control_file.h)
//   NAME.$DA  a new data set's NAME.DAT until it is complete
#pragma once

#include <cstdint>

#include "pc/dos.h"
#include "store/data_set.h"

namespace store {

Text newDataFileTempName(const Text& dataSetName);  // NAME.$DA

// Removes what an interrupted change left behind. Call before opening the data set's files.
// False when a leftover exists but could not be removed (it is harmless: the next change
// writes over it).
bool removeStrayTemporaries(pc::Dos& dos, const Text& dataSetName);
bool removeStrayTemporaries(DataSet& dataSet);

// NAME.DAT with records of 967 bytes, NAME.STR with records of 2 bytes, both for reading and
// writing; true on success.
bool openDataFile(DataSet& dataSet);
bool openControlFile(DataSet& dataSet);

// Entries of the open control file: its size in words - 1, or 0 when it holds no entry (a
// file of 0 to 3 bytes; an odd last byte does not count).
std::uint32_t controlFileEntryCount(DataSet& dataSet);
// Reads entries 1..recordCount of the open control file into the ControlIndex.
void readControlIndex(DataSet& dataSet);
// True when every ControlIndex[1..recordCount] names a film of a data file of dataRecords
// records (1..dataRecords - 1).
bool controlIndexValid(const DataSet& dataSet, std::uint32_t dataRecords);

// NAME.STR anew while opening: header recordCount, then ControlIndex[1..recordCount]. False
// when no new control file could be made (the caller ends the program before data is lost);
// the other I/O errors end it through the run-time error.
bool writeFreshControlFile(DataSet& dataSet);

// Whether NAME.DAT could be created under this name: creates it and removes it again. A file
// of that name that already exists is never touched: the answer is false.
bool canCreateDataFile(DataSet& dataSet);

// Writes a new data set from the current record: NAME.DAT holds it twice (the placeholder
// record 0 and film 1, 1934 bytes), NAME.STR the words 1, 1. The data file is complete and
// durable before the control file exists. Both files are left open; recordCount and
// currentPosition are 1, ControlIndex[1] is 1. I/O errors end the program (run-time error).
// An incomplete NAME.DAT never appears under its name; once it is there it is complete and
// stays even when the control file fails, since opening rebuilds NAME.STR (words 1, 1 again)
// and so keeps the film the user entered.
void createDataSetFiles(DataSet& dataSet);

// Removes NAME.DAT, and NAME.STR too when withControlFile; the files must be closed. False when
// a removal failed.
bool removeDataSetFiles(DataSet& dataSet, bool withControlFile);

}  // namespace store
