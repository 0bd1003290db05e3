#include "store/data_set_files.h"

#include <algorithm>
#include <vector>

#include "store/control_file.h"

namespace store {

namespace {
constexpr int kRangeCheckError = 201;

bool removeIfPresent(pc::Dos& dos, const Text& name) {
  const int error = dos.remove(name);
  return error == pc::dos::kOk || error == pc::dos::kFileNotFound ||
         error == pc::dos::kPathNotFound;
}

// A file that is there but cannot be read still blocks the name.
bool exists(pc::Dos& dos, const Text& name) {
  pc::DosFile probe;
  const int error = dos.open(name, pc::OpenMode::ReadOnly, probe);
  if (error == pc::dos::kOk) probe.close();
  return error != pc::dos::kFileNotFound && error != pc::dos::kPathNotFound;
}
}  // namespace

Text newDataFileTempName(const Text& dataSetName) { return dataSetName + ".$DA"; }

bool removeStrayTemporaries(pc::Dos& dos, const Text& dataSetName) {
  const bool control = removeIfPresent(dos, controlTempFileName(dataSetName));
  const bool data = removeIfPresent(dos, newDataFileTempName(dataSetName));
  return control && data;
}

bool removeStrayTemporaries(DataSet& dataSet) {
  return removeStrayTemporaries(dataSet.machine().dos, dataSet.name);
}

bool openDataFile(DataSet& dataSet) {
  return dataSet.machine().dos.open(dataSet.dataFileName(), pc::OpenMode::ReadWrite,
                                    dataSet.dataFile.file()) == pc::dos::kOk;
}

bool openControlFile(DataSet& dataSet) {
  return dataSet.machine().dos.open(dataSet.controlFileName(), pc::OpenMode::ReadWrite,
                                    dataSet.controlFile.file()) == pc::dos::kOk;
}

std::uint32_t controlFileEntryCount(DataSet& dataSet) {
  std::uint32_t words = 0;
  if (const int error = dataSet.controlFile.recordCount(words))
    dataSet.machine().runError(error);
  return words >= 1 ? words - 1 : 0;
}

void readControlIndex(DataSet& dataSet) {
  const std::uint16_t count = dataSet.recordCount;
  if (count > dataSet.indexCapacity()) dataSet.machine().runError(kRangeCheckError);
  if (count == 0) return;
  std::size_t got = 0;
  const std::size_t bytes = 2u * count;
  int error = dataSet.controlFile.seekRecord(1);
  if (error == pc::dos::kOk)
    error = dataSet.controlFile.file().read(dataSet.controlIndex.data(), bytes, got);
  if (error == pc::dos::kOk && got != bytes) error = pc::dos::kDiskReadError;
  // The block holds the words as the file does: HeapBlock::word reads them little-endian.
  if (error != pc::dos::kOk) dataSet.machine().runError(error);
}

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
      replaceControlFile(dataSet.machine().dos, dataSet.name, dataSet.controlFile,
                         controlFileBytes(dataSet.recordCount, dataSet.controlIndex,
                                          dataSet.recordCount));
  if (result) return true;
  if (result.failedAt == ReplaceStep::Create || result.failedAt == ReplaceStep::Rename)
    return false;
  dataSet.machine().runError(result.error);
}

bool canCreateDataFile(DataSet& dataSet) {
  pc::Dos& dos = dataSet.machine().dos;
  const Text name = dataSet.dataFileName();
  if (exists(dos, name)) return false;
  pc::DosFile probe;
  if (dos.create(name, probe) != pc::dos::kOk) return false;
  const bool closed = probe.close() == pc::dos::kOk;
  const bool removed = dos.remove(name) == pc::dos::kOk;
  return closed && removed;
}

void createDataSetFiles(DataSet& dataSet) {
  pc::Machine& machine = dataSet.machine();
  pc::Dos& dos = machine.dos;
  if (dataSet.indexCapacity() < 1) machine.runError(kRangeCheckError);
  const Text temp = newDataFileTempName(dataSet.name);
  const Text target = dataSet.dataFileName();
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
  if (const int error = dos.create(temp, out)) machine.runError(error);
  if (const int error = out.write(bytes.data(), bytes.size())) {
    out.close();
    failBeforeRename(error);
  }
  if (const int error = out.commit()) {
    out.close();
    failBeforeRename(error);
  }
  if (const int error = out.close()) failBeforeRename(error);
  // rename replaces its target: a NAME.DAT that appeared since the name was checked must
  // survive.
  if (exists(dos, target)) failBeforeRename(pc::dos::kAccessDenied);
  if (const int error = dos.rename(temp, target)) failBeforeRename(error);
  if (const int error = dos.syncDirectoryOf(target)) machine.runError(error);

  dataSet.setEntry(1, 1);
  dataSet.recordCount = 1;
  dataSet.currentPosition = 1;
  const ReplaceResult control = replaceControlFile(
      dos, dataSet.name, dataSet.controlFile, controlFileBytes(1, dataSet.controlIndex, 1));
  if (!control) machine.runError(control.error);
  if (const int error = dos.open(target, pc::OpenMode::ReadWrite, dataSet.dataFile.file()))
    machine.runError(error);
}

bool removeDataSetFiles(DataSet& dataSet, bool withControlFile) {
  pc::Dos& dos = dataSet.machine().dos;
  bool ok = dos.remove(dataSet.dataFileName()) == pc::dos::kOk;
  if (withControlFile) ok = dos.remove(dataSet.controlFileName()) == pc::dos::kOk && ok;
  return ok;
}

}  // namespace store
