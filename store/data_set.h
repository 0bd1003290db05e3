// A data set: NAME.DAT (967-byte FilmRecords, record 0 a placeholder) and NAME.STR (16-bit
// little-endian words: a header, then the physical record number shown at each position),
// with the in-memory ControlIndex and the record primitives.
//
// Three numberings: physical record number p (index in NAME.DAT), position i (1..recordCount,
// index into the ControlIndex) and found index k (1..foundCount, index into the FoundList,
// whose entries are positions).
//
// Every change is committed before the primitive returns, in a crash-safe order: a new record
// is written to NAME.DAT and synced before NAME.STR names it, and NAME.STR is replaced
// atomically (temporary file in the same directory, fsync, rename, directory fsync), with the
// exact bytes the control file format prescribes. Unexpected I/O errors end the program
// through Machine::runError with the DOS error number.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/heap.h"
#include "pc/machine.h"
#include "store/data_set_names.h"
#include "store/film_record.h"
#include "store/record_cache.h"
#include "tui/form_tables.h"

namespace store {

inline constexpr std::uint16_t kMaxEntries = 10000;

// The FoundList of the last search (positions), owned by the search commands.
struct FoundList {
  pc::HeapBlock entries;  // 10000 words while held
  bool held = false;
  std::uint16_t count = 0;
  std::uint16_t index = 0;  // foundIndex, 1..count
  std::uint16_t at(std::uint16_t k) const { return entries.word(k - 1u); }
  void set(std::uint16_t k, std::uint16_t position) { entries.setWord(k - 1u, position); }
  // Gives the entries back and forgets them: nothing is found any more.
  void release() {
    entries.release();
    held = false;
    count = 0;
    index = 0;
  }
};

class DataSet {
 public:
  explicit DataSet(pc::Machine& machine) : machine_(machine) {}
  pc::Machine& machine() { return machine_; }

  DataSetNames files;             // the names of its files; empty: none open
  pc::RecordFile dataFile{kRecordSize};
  pc::RecordFile controlFile{2};
  std::uint16_t recordCount = 0;
  std::uint16_t currentPosition = 0;
  pc::HeapBlock controlIndex;     // 10000 words, allocated at start-up
  FilmRecord current;             // the current-record buffer
  // The addressing mode of physicalNumber: while *foundMode is true, positions are FoundList
  // indices. Both point at state the main loop and the search commands own (set once by the
  // application; null means reading mode).
  const bool* foundMode = nullptr;
  const FoundList* found = nullptr;
  // The copy of the data file in extended memory, owned by the application; null: none.
  // While it is in use, readRecordAt reads from it and the writes are copied into it.
  RecordCache* cache = nullptr;

  std::uint16_t entry(std::uint16_t position) const { return controlIndex.word(position - 1u); }
  void setEntry(std::uint16_t position, std::uint16_t p) { controlIndex.setWord(position - 1u, p); }

  const Text& name() const { return files.name; }  // dataSetName, up to 8 characters
  const Text& dataFileName() const { return files.dataFile; }        // NAME.DAT
  const Text& controlFileName() const { return files.controlFile; }  // NAME.STR

  std::uint16_t physicalNumber(std::uint16_t position) const;
  void readRecordAt(std::uint16_t position);
  void writeRecordAt(std::uint16_t position);
  // insert/append convert the form into the current record first. They refuse (false,
  // nothing converted or written; the caller shows the message) when the ControlIndex
  // is full (kMaxEntries, or less when the block is smaller) or when the data file already
  // holds 65536 records, whose next number no control word could hold.
  // insertRecord takes a position 1..count + 1; count + 1 shows the new record last.
  // Whether insertRecord and appendRecord would take one more record now: asked before the
  // form is shown, so that a full data set refuses before anything is typed.
  bool canTakeNewRecord();
  bool insertRecord(const tui::FormTables& form, std::uint16_t& position, std::uint16_t& count);
  bool appendRecord(const tui::FormTables& form, std::uint16_t& position, std::uint16_t& count);
  // false when count is 1 (the caller shows "Letzter Datensatz kann nicht gelöscht werden").
  bool deleteRecord(std::uint16_t& position, std::uint16_t& count);
  // A position outside 1..count (or, in found mode, a found index outside the FoundList) is a
  // programming error and ends the program with run-time error 201, as a range check would.

  // Number of 967-byte records in NAME.DAT.
  std::uint32_t dataRecordCount();
  // Writes NAME.STR anew: header word, then ControlIndex[1..recordCount] (atomic replace).
  void rewriteControlFile(std::uint16_t header);
  // The same with the file's own header word carried over: for the commands that only
  // rearrange or replace entries and leave the header alone (swapping, sorting, ...).
  void rewriteControlEntries();
  // Closes whichever of the two files is open.
  void closeFiles();

  // Entries the ControlIndex block can hold: kMaxEntries once the shell has allocated it.
  std::uint16_t indexCapacity() const;

 private:
  void check(int dosError);  // a DOS error nothing handles ends the program
  bool roomForNewRecord(std::uint16_t count, std::uint32_t& q);
  void appendToDataFile(std::uint32_t q);
  // NAME.STR := its own header word + ControlIndex[1..count].
  void replaceControlFileWith(std::uint16_t count);
  void writeControlFile(std::uint16_t header, std::uint16_t count);

  pc::Machine& machine_;
};

}  // namespace store
