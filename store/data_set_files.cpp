/*
 * Carries a data set's two files through probing a new name, making the first pair, checking and
 * opening an existing pair, and deletion. For an existing data set the lock comes first, then the
 * removal of stray temporaries, then opening and loading the ControlIndex. recordCount links the
 * last steps: readControlIndex, controlIndexValid and writeFreshControlFile take it as given, so
 * the caller sets it beforehand. Probes report through their return value, while an I/O error that
 * would leave an open data set half changed goes to Machine::runError, which ends the program.
 */
#include "store/data_set_files.h"

#include <algorithm>
#include <vector>

#include "pc/dos_names.h"
#include "pc/dos_resolve.h"
#include "store/control_file.h"

namespace store {

namespace {
constexpr int kRangeCheckError = 201;

// A file or directory that is not there counts as success, so true means the name is free
// afterwards, whether or not anything was deleted.
bool removeIfPresent(pc::Dos& dos, const Text& name) {
  const int error = dos.remove(name);
  return error == pc::dos::kOk || error == pc::dos::kFileNotFound ||
         error == pc::dos::kPathNotFound;
}
}  // namespace

bool fileExists(pc::Dos& dos, const Text& name) {
  pc::DosFile probe;
  const int error = dos.open(name, pc::OpenMode::ReadOnly, probe);
  if (error == pc::dos::kOk) probe.close();
  return error != pc::dos::kFileNotFound && error != pc::dos::kPathNotFound;
}

bool removeStrayTemporaries(pc::Dos& dos, const DataSetNames& names) {
  // Both removals run before the results are combined; joined in one && expression, a failure on
  // the first would leave the second file untried.
  const bool control = removeIfPresent(dos, names.controlTemp);
  const bool data = removeIfPresent(dos, names.dataTemp);
  return control && data;
}

bool removeStrayTemporaries(DataSet& dataSet) {
  return removeStrayTemporaries(dataSet.machine().dos, dataSet.files);
}

void removeAbandonedNewDataFiles(pc::Dos& dos) {
  // A program that is writing its new data file holds it; the removal waits for its end.
  dos.removeAbandoned("*.$DA");
}

bool openDataFile(DataSet& dataSet) {
  return dataSet.machine().dos.open(dataSet.dataFileName(), pc::OpenMode::ReadWrite,
                                    dataSet.dataFile.file()) == pc::dos::kOk;
}

bool openControlFile(DataSet& dataSet, int& dosError) {
  dosError = dataSet.machine().dos.open(dataSet.controlFileName(), pc::OpenMode::ReadWrite,
                                        dataSet.controlFile.file());
  return dosError == pc::dos::kOk;
}

bool openControlFile(DataSet& dataSet) {
  int ignored = 0;
  return openControlFile(dataSet, ignored);
}

ControlFileState inspectControlFile(pc::Dos& dos, const DataSetNames& names) {
  pc::DosFile file;
  const int error = dos.open(names.controlFile, pc::OpenMode::ReadOnly, file);
  // Only kFileNotFound means Missing. A missing directory falls through to Unreadable, unlike in
  // fileExists, where it means that the file is absent.
  if (error == pc::dos::kFileNotFound) return ControlFileState::Missing;
  if (error != pc::dos::kOk) return ControlFileState::Unreadable;
  // At most 20002 bytes are ever used; reading them all finds a damaged medium before the
  // open data set is given up for this one.
  std::vector<std::uint8_t> bytes(2u * (kMaxEntries + 1u));
  std::size_t got = 0;
  // The length got is not judged here: an empty or short file is still Readable as long as the
  // read reports no error.
  const int readError = file.read(bytes.data(), bytes.size(), got);
  file.close();
  return readError == pc::dos::kOk ? ControlFileState::Readable : ControlFileState::Unreadable;
}

bool partialRecordLeftByCrash(pc::Dos& dos, const DataSetNames& names,
                              std::uint64_t dataFileSize) {
  const std::uint64_t wholeRecords = dataFileSize / kRecordSize;
  // Record 0 is the placeholder, so at least two whole records are needed for one film to exist.
  // 2000 bytes give 2 whole records and 66 bytes over and go on to the entry check; 1900 bytes
  // give only 1 and are refused.
  if (dataFileSize % kRecordSize == 0 || wholeRecords < 2) return false;
  pc::DosFile file;
  if (dos.open(names.controlFile, pc::OpenMode::ReadOnly, file) != pc::dos::kOk) return false;
  std::vector<std::uint8_t> bytes(2u * (kMaxEntries + 1u) + 1u);
  std::size_t got = 0;
  const int error = file.read(bytes.data(), bytes.size(), got);
  file.close();
  // The header word is taken off the count, and the guard keeps 0 or 1 byte from wrapping below
  // zero. 7 bytes are 3 words, hence 2 entries.
  const std::size_t entries = got / 2 >= 1 ? got / 2 - 1 : 0;
  if (error != pc::dos::kOk || entries < 1 || entries > kMaxEntries) return false;
  for (std::size_t i = 1; i <= entries; ++i) {
    // Entry i starts at byte 2 * i because the header fills bytes 0 and 1; the low byte comes
    // first.
    const std::uint16_t p = static_cast<std::uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    if (p < 1 || p >= wholeRecords) return false;
  }
  return true;
}

bool cutPartialLastRecord(DataSet& dataSet) {
  pc::Machine& machine = dataSet.machine();
  std::uint64_t bytes = 0;
  if (const int error = dataSet.dataFile.file().size(bytes)) machine.runError(error);
  if (bytes % kRecordSize == 0) return false;
  // The cut is made at the file position, so the seek must come first: with 2000 bytes it goes to
  // 1934, dropping the last 66.
  if (const int error = dataSet.dataFile.file().seek(bytes - bytes % kRecordSize))
    machine.runError(error);
  if (const int error = dataSet.dataFile.file().truncate()) machine.runError(error);
  if (const int error = dataSet.dataFile.file().commit()) machine.runError(error);
  return true;
}

bool dataSetInUse(pc::Dos& dos, const DataSetNames& names) {
  pc::DosFile held;
  // A data file that cannot be opened also comes back as free, with held closed, hence the isOpen
  // test. The answer is true only for this moment; a caller that must keep others out uses
  // holdDataSet itself.
  const bool free = holdDataSet(dos, names, held);
  if (held.isOpen()) held.close();
  return !free;
}

bool holdDataSet(pc::Dos& dos, const DataSetNames& names, pc::DosFile& held) {
  if (dos.open(names.dataFile, pc::OpenMode::ReadOnly, held) != pc::dos::kOk) return true;
  // Only a sharing violation means that another program has the file. On every other result held
  // stays open and belongs to the caller, who ends the hold by closing it.
  if (held.lockForThisProgram() != pc::dos::kSharingViolation) return true;
  held.close();
  return false;
}

std::uint32_t controlFileEntryCount(DataSet& dataSet) {
  std::uint32_t words = 0;
  if (const int error = dataSet.controlFile.recordCount(words))
    dataSet.machine().runError(error);
  // The count is wider than the 16-bit recordCount and is not limited to kMaxEntries, so it has to
  // be compared with the capacity before it is narrowed.
  return words >= 1 ? words - 1 : 0;
}

int readControlIndex(DataSet& dataSet) {
  const std::uint16_t count = dataSet.recordCount;
  // Checked before reading, since the read writes straight into the heap block and would run past
  // its end.
  if (count > dataSet.indexCapacity()) dataSet.machine().runError(kRangeCheckError);
  if (count == 0) return pc::dos::kOk;
  std::size_t got = 0;
  const std::size_t bytes = 2u * count;
  // Records of the control file are 2-byte words, so record 1 is the first entry, just behind the
  // header.
  int error = dataSet.controlFile.seekRecord(1);
  if (error == pc::dos::kOk)
    error = dataSet.controlFile.file().read(dataSet.controlIndex.data(), bytes, got);
  // A short read becomes an error, as the tail of the ControlIndex would otherwise keep its former
  // contents: 5 entries need 10 bytes, and 8 are not accepted.
  if (error == pc::dos::kOk && got != bytes) error = pc::dos::kDiskReadError;
  // The block holds the words as the file does: HeapBlock::word reads them little-endian.
  return error;
}

// With dataRecords 3 only 1 and 2 pass. A number that occurs twice is not noticed, and a
// recordCount of 0 is valid.
bool controlIndexValid(const DataSet& dataSet, std::uint32_t dataRecords) {
  for (std::uint16_t i = 1; i <= dataSet.recordCount; ++i) {
    const std::uint16_t p = dataSet.entry(i);
    if (p < 1 || p >= dataRecords) return false;
  }
  return true;
}

bool writeFreshControlFile(DataSet& dataSet) {
  if (dataSet.recordCount > dataSet.indexCapacity()) dataSet.machine().runError(kRangeCheckError);
  const ReplaceResult result =
      replaceControlFile(dataSet.machine().dos, dataSet.files, dataSet.controlFile,
                         controlFileBytes(dataSet.recordCount, dataSet.controlIndex,
                                          dataSet.recordCount));
  if (result) return true;
  if (result.failedAt == ReplaceStep::Create || result.failedAt == ReplaceStep::Rename)
    return false;
  // No return value follows, so this relies on runError not coming back.
  dataSet.machine().runError(result.error);
}

bool canCreateDataFile(DataSet& dataSet) {
  pc::Dos& dos = dataSet.machine().dos;
  const Text& name = dataSet.dataFileName();
  if (!pc::dosname::acceptableNewName(pc::dosBaseName(name)) || fileExists(dos, name)) return false;
  const Text& probeName = dataSet.files.dataTemp;
  pc::DosFile probe;
  if (dos.create(probeName, probe) != pc::dos::kOk) return false;
  probe.lockForThisProgram();  // keeps another program's start-up cleanup away
  // Removed while still open, so that the lock lasts until the name is gone.
  const bool removed = dos.remove(probeName) == pc::dos::kOk;
  // The probe is closed even when its removal failed; either failure makes the answer false.
  const bool closed = probe.close() == pc::dos::kOk;
  return closed && removed;
}

void createDataSetFiles(DataSet& dataSet) {
  pc::Machine& machine = dataSet.machine();
  pc::Dos& dos = machine.dos;
  // Tested before any file is made, because entry 1 is set only after NAME.DAT has its final name.
  if (dataSet.indexCapacity() < 1) machine.runError(kRangeCheckError);
  const Text& temp = dataSet.files.dataTemp;
  const Text& target = dataSet.dataFileName();
  auto failBeforeRename = [&](int error) {
    dos.remove(temp);
    machine.runError(error);
  };

  // Record 0 is a copy of the first film, as it is whenever a data set is made here.
  std::vector<std::uint8_t> bytes(2 * kRecordSize);
  std::copy(dataSet.current.bytes.begin(), dataSet.current.bytes.end(), bytes.begin());
  std::copy(dataSet.current.bytes.begin(), dataSet.current.bytes.end(),
            bytes.begin() + kRecordSize);

  pc::DosFile out;
  // Nothing has been created when this fails, so there is no temporary to remove.
  if (const int error = dos.create(temp, out)) machine.runError(error);
  out.lockForThisProgram();  // keeps another program's start-up cleanup away
  if (const int error = out.write(bytes.data(), bytes.size())) {
    out.close();
    failBeforeRename(error);
  }
  // The contents must be on disk before the rename, or a crash could leave an incomplete file
  // under the final name.
  if (const int error = out.commit()) {
    out.close();
    failBeforeRename(error);
  }
  // rename replaces its target: a NAME.DAT that appeared since the name was checked must
  // survive. The temporary stays open, and so locked, until it has its final name.
  if (fileExists(dos, target)) {
    out.close();
    failBeforeRename(pc::dos::kAccessDenied);
  }
  if (const int error = dos.rename(temp, target)) {
    out.close();
    failBeforeRename(error);
  }
  // From here on the temporary's name is gone and NAME.DAT is complete, so errors end the program
  // without removing anything.
  if (const int error = out.close()) machine.runError(error);
  if (const int error = dos.syncDirectoryOf(target)) machine.runError(error);

  // The entry must be set before controlFileBytes reads it below; the control file then holds the
  // bytes 1, 0, 1, 0.
  dataSet.setEntry(1, 1);
  dataSet.recordCount = 1;
  dataSet.currentPosition = 1;
  const ReplaceResult control = replaceControlFile(
      dos, dataSet.files, dataSet.controlFile, controlFileBytes(1, dataSet.controlIndex, 1));
  if (!control) machine.runError(control.error);
  // replaceControlFile has already left the control file open, so only the data file is opened
  // here. Closing out ended the earlier hold, which is why the lock is taken again on this handle.
  if (const int error = dos.open(target, pc::OpenMode::ReadWrite, dataSet.dataFile.file()))
    machine.runError(error);
  if (const int error = dataSet.dataFile.file().lockForThisProgram()) machine.runError(error);
}

bool removeDataSetFiles(pc::Dos& dos, const DataSetNames& names, bool withControlFile) {
  // A file that is already missing counts as a failed removal here, unlike in removeIfPresent; the
  // same goes for the control file.
  if (dos.remove(names.dataFile) != pc::dos::kOk) return false;
  return !withControlFile || dos.remove(names.controlFile) == pc::dos::kOk;
}

bool removeDataSetFiles(DataSet& dataSet, bool withControlFile) {
  return removeDataSetFiles(dataSet.machine().dos, dataSet.files, withControlFile);
}

}  // namespace store
