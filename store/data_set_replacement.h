// Writing both files of a data set anew and putting them in place so that a crash at any
// moment leaves either the old pair or the new one (defragmenting; saving under another name).
//
// The new data file is written to NAME.$DN and the new control file to NAME.$SN, both beside
// the data set and spelt like its data file's name part; both are complete and synced before
// anything of the data set changes. Then NAME.$DN is renamed over NAME.DAT - the moment the
// new pair takes effect - and NAME.$SN over NAME.STR, each rename made durable by syncing
// the directory. What a crash leaves is sorted out by finishInterruptedReplacement when the
// data set is next opened:
//   NAME.$DN still there  the new data file never took effect: both temporaries go, the old
//                         pair is whole
//   only NAME.$SN there   the new data file is in place: NAME.$SN (complete, since it was
//                         synced before the data file moved) becomes NAME.STR
// NAME.$DN is held locked from its creation on, so that no other program opens the new data
// file before its control file is in place, nor takes it for one a killed program left. Both
// new files take the permission bits (and owner and group, where the process may set them)
// of the files they replace.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pc/dos.h"
#include "store/data_set_names.h"

namespace store {

struct ReplacementNames {
  Text newData;     // NAME.$DN
  Text newControl;  // NAME.$SN
};
ReplacementNames replacementNamesOf(const DataSetNames& names);

// At opening, with the data file locked and before the stray temporaries are removed: finishes
// or undoes a replacement that was cut short. False when a step of it failed (the data set
// is then left as it is and opening goes on with what is there).
bool finishInterruptedReplacement(pc::Dos& dos, const DataSetNames& names);

// At start-up: removes the replacements that a killed program left before its new data file
// took effect (a NAME.$DN that no program holds, with its NAME.$SN). Those of a data set that
// is opened are sorted out by finishInterruptedReplacement too; these are also those of
// copies under a new name, which nothing would open.
void removeAbandonedReplacements(pc::Dos& dos);

class DataSetReplacement {
 public:
  // Which step failed. Before SwapData nothing of the target has changed; from SyncData on
  // the new data file is in place and the next opening completes the rest.
  enum class Step { None, CreateData, WriteData, LockData, WriteControl, SwapData, SyncData,
                    SwapControl };

  DataSetReplacement(pc::Dos& dos, const DataSetNames& target);
  ~DataSetReplacement();  // abandons what did not take effect
  DataSetReplacement(const DataSetReplacement&) = delete;
  DataSetReplacement& operator=(const DataSetReplacement&) = delete;

  // Refuses (access denied) a target file that is write-protected, then creates NAME.$DN.
  int createData();
  // Appends one record (or any bytes) to the new data file; written in large pieces.
  int appendData(const void* bytes, std::size_t size);
  // Writes what appendData holds back.
  int flush();
  // Writes what is left, syncs and locks the new data file.
  int finishData();
  // The whole new control file, synced.
  int writeControl(const std::vector<std::uint8_t>& bytes);
  // Puts both files in place; the step that failed, or None.
  Step commit();
  int error() const { return error_; }
  Step failedAt() const { return failedAt_; }

 private:
  int fail(Step step, int error);
  void abandon();

  pc::Dos& dos_;
  DataSetNames target_;
  ReplacementNames temps_;
  pc::DosFile data_;
  std::vector<std::uint8_t> pending_;
  bool committed_ = false;
  bool controlWritten_ = false;
  int error_ = 0;
  Step failedAt_ = Step::None;
};

}  // namespace store
