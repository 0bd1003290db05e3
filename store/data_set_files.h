// The file side of opening, creating and removing a data set, for the shell's openDataSet and
// createDataSet: the steps that touch NAME.DAT and NAME.STR, kept here so that the bytes and
// the crash-safe order live in one place.
//
// The names of the files come from store/data_set_names.h. Temporary files beside the data
// set (all removed by removeStrayTemporaries):
//   NAME.$ST  the next NAME.STR while a change is written (see control_file.h)
//   NAME.$DA  a new data set's NAME.DAT until it is complete, and the probe of a new name;
//             held locked while it is written, so that the start-up cleanup of another
//             program leaves it alone (removeAbandonedNewDataFiles)
// NAME.$DN and NAME.$SN, the new pair of a defragmentation or a copy, are finished or removed
// by finishInterruptedReplacement (store/data_set_replacement.h) before these.
//
// While a data set is open, its data file is locked (DosFile::lockForThisProgram): a second
// program that wants to open or delete it is refused, and nothing of it changes.
#pragma once

#include <cstdint>

#include "pc/dos.h"
#include "store/data_set.h"

namespace store {

// Whether a file of that name is there; one that is there but cannot be read counts, since
// it still blocks the name.
bool fileExists(pc::Dos& dos, const Text& name);

// Removes what an interrupted change left behind. Call before opening the data set's files,
// with its data file locked. False when a leftover exists but could not be removed (it is
// harmless: the next change writes over it).
bool removeStrayTemporaries(pc::Dos& dos, const DataSetNames& names);
bool removeStrayTemporaries(DataSet& dataSet);

// Removes the NAME.$DA files of the current directory that no program is writing: new data
// sets whose creation was cut short, and probes of Neuer Datensatz. For the start-up.
void removeAbandonedNewDataFiles(pc::Dos& dos);

// NAME.DAT with records of 967 bytes, NAME.STR with records of 2 bytes, both for reading and
// writing; true on success.
bool openDataFile(DataSet& dataSet);
bool openControlFile(DataSet& dataSet);
// The same with the DOS error of a failed opening (kFileNotFound: there is none).
bool openControlFile(DataSet& dataSet, int& dosError);

// What the control file of a data set is like before the data set is opened.
enum class ControlFileState { Readable, Missing, Unreadable };
// Opens NAME.STR for reading and reads it whole. Missing only when there is no such file:
// every other failure (access refused, a device error, a read error) is Unreadable, and such
// a control file must never be rebuilt, since a rebuild loses the order and the deletions.
ControlFileState inspectControlFile(pc::Dos& dos, const DataSetNames& names);

// Whether a data file of dataFileSize bytes, not a whole number of records, is what a crash
// in the middle of appending leaves behind: a readable control file with at least one entry,
// every entry naming a film among the whole records (1 .. whole - 1). The partial record at
// the end was never named, so it held no film the user was told is stored. Any other file
// of the wrong size is damaged and stays refused.
bool partialRecordLeftByCrash(pc::Dos& dos, const DataSetNames& names,
                              std::uint64_t dataFileSize);
// Cuts the open data file back to its whole records (synced); true when there was a partial
// record to cut. I/O errors end the program (run-time error).
bool cutPartialLastRecord(DataSet& dataSet);

// Whether another program holds the data set (its data file is locked elsewhere). Opens the
// data file for a moment; false also when it does not exist.
bool dataSetInUse(pc::Dos& dos, const DataSetNames& names);
// Keeps other programs away from the data set for as long as `held` stays open: its data
// file opened and locked for this program. False when another program holds it already;
// true with nothing held when the data file does not exist.
bool holdDataSet(pc::Dos& dos, const DataSetNames& names, pc::DosFile& held);

// Entries of the open control file: its size in words - 1, or 0 when it holds no entry (a
// file of 0 to 3 bytes; an odd last byte does not count).
std::uint32_t controlFileEntryCount(DataSet& dataSet);
// Reads entries 1..recordCount of the open control file into the ControlIndex; the DOS
// error of a failed read, 0 on success.
int readControlIndex(DataSet& dataSet);
// True when every ControlIndex[1..recordCount] names a film of a data file of dataRecords
// records (1..dataRecords - 1).
bool controlIndexValid(const DataSet& dataSet, std::uint32_t dataRecords);

// NAME.STR anew while opening: header recordCount, then ControlIndex[1..recordCount]. False
// when no new control file could be made (the caller ends the program before data is lost);
// the other I/O errors end it through the run-time error.
bool writeFreshControlFile(DataSet& dataSet);

// Whether NAME.DAT could be created under this name: a valid DOS name that no file has yet,
// in a directory where files can be created. The probe is made under NAME.$DA and removed
// again, so no NAME.DAT appears even when the program is killed in between (the start-up
// cleanup removes such a probe). A file of that name that already exists is never touched:
// the answer is false.
bool canCreateDataFile(DataSet& dataSet);

// Writes a new data set from the current record: NAME.DAT holds it twice (the placeholder
// record 0 and film 1, 1934 bytes), NAME.STR the words 1, 1. The data file is complete and
// durable before the control file exists. Both files are left open; recordCount and
// currentPosition are 1, ControlIndex[1] is 1, and the data file is locked for this program.
// I/O errors end the program (run-time error).
// An incomplete NAME.DAT never appears under its name; once it is there it is complete and
// stays even when the control file fails, since opening rebuilds NAME.STR (words 1, 1 again)
// and so keeps the film the user entered.
void createDataSetFiles(DataSet& dataSet);

// Removes NAME.DAT, and NAME.STR too when withControlFile; the files must be closed. The data
// file goes first: a control file left without one is harmless, while a data file without
// its control file would open with every deleted film back. False when a removal failed;
// the control file stays when the data file could not be removed.
bool removeDataSetFiles(DataSet& dataSet, bool withControlFile);
bool removeDataSetFiles(pc::Dos& dos, const DataSetNames& names, bool withControlFile);

}  // namespace store
