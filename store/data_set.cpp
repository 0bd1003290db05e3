#include "store/data_set.h"

#include <algorithm>
#include <limits>

#include "store/control_file.h"

namespace store {

namespace {
// Turbo Pascal's range-check error: a position outside the ControlIndex or the FoundList is a
// programming error, and writing past either table would corrupt the heap.
constexpr int kRangeCheckError = 201;
// Physical record numbers are 16-bit words in the control file.
constexpr std::uint32_t kMaxPhysicalNumber = std::numeric_limits<std::uint16_t>::max();
}  // namespace

std::uint16_t DataSet::indexCapacity() const {
  return static_cast<std::uint16_t>(
      std::min<std::size_t>(kMaxEntries, controlIndex.allocated() ? controlIndex.size() / 2 : 0));
}

std::uint16_t DataSet::physicalNumber(std::uint16_t position) const {
  std::uint16_t shown = position;
  if (foundMode != nullptr && *foundMode && found != nullptr) {
    if (position < 1 || position > found->count || found->entries.size() < 2u * position)
      machine_.runError(kRangeCheckError);
    shown = found->at(position);
  }
  if (shown < 1 || shown > recordCount || shown > indexCapacity())
    machine_.runError(kRangeCheckError);
  return entry(shown);
}

void DataSet::check(int dosError) {
  if (dosError != pc::dos::kOk) machine_.runError(dosError);
}

void DataSet::readRecordAt(std::uint16_t position) {
  const std::uint16_t p = physicalNumber(position);
  // A failed move has given the cache up: the record comes from the disk after all.
  if (cache != nullptr && cache->cacheInUse() && cache->readCacheSlot(p, current)) return;
  check(dataFile.seekRecord(p));
  check(dataFile.readRecord(current.bytes.data()));
}

void DataSet::writeRecordAt(std::uint16_t position) {
  const std::uint16_t p = physicalNumber(position);
  check(dataFile.seekRecord(p));
  check(dataFile.writeRecord(current.bytes.data()));
  check(dataFile.file().commit());
  if (cache != nullptr && cache->cacheInUse()) cache->writeCacheSlot(p, current);
}

std::uint32_t DataSet::dataRecordCount() {
  std::uint32_t n = 0;
  check(dataFile.recordCount(n));
  return n;
}

bool DataSet::roomForNewRecord(std::uint16_t count, std::uint32_t& q) {
  if (count >= indexCapacity()) return false;
  q = dataRecordCount();
  return q <= kMaxPhysicalNumber;
}

bool DataSet::canTakeNewRecord() {
  std::uint32_t q = 0;
  return roomForNewRecord(recordCount, q);
}

void DataSet::appendToDataFile(std::uint32_t q) {
  check(dataFile.seekRecord(q));
  if (const int error = dataFile.writeRecord(current.bytes.data())) {
    // A write that stopped part-way (a full disk) would leave a data file whose size is no
    // longer a multiple of 967, which Laden refuses as a wrong format. Cut it back to the
    // records it held; if even that fails, opening still reads only the whole records.
    if (dataFile.seekRecord(q) == pc::dos::kOk) dataFile.file().truncate();
    machine_.runError(error);
  }
  // On disk before the control file names it: a crash now leaves an unnamed record, which
  // is no more than a deleted one.
  check(dataFile.file().commit());
}

void DataSet::replaceControlFileWith(std::uint16_t count) {
  std::uint16_t header = 0;
  check(readControlHeader(controlFile, header));
  writeControlFile(header, count);
}

void DataSet::writeControlFile(std::uint16_t header, std::uint16_t count) {
  const ReplaceResult result =
      replaceControlFile(machine_.dos, files, controlFile, controlFileBytes(header, controlIndex, count));
  check(result.error);
}

bool DataSet::insertRecord(const tui::FormTables& form, std::uint16_t& position,
                           std::uint16_t& count) {
  if (position < 1 || position > count + 1u) machine_.runError(kRangeCheckError);
  std::uint32_t q = 0;
  if (!roomForNewRecord(count, q)) return false;
  formToRecord(form, current);
  appendToDataFile(q);
  for (int j = count; j >= position; --j)
    setEntry(static_cast<std::uint16_t>(j + 1), entry(static_cast<std::uint16_t>(j)));
  setEntry(position, static_cast<std::uint16_t>(q));
  // The rewritten file equals the old one cut behind entry position - 1 with the moved
  // entries written behind it: the entries before the position are the ControlIndex's own.
  replaceControlFileWith(static_cast<std::uint16_t>(count + 1));
  ++count;
  if (cache != nullptr) cache->storeNewRecord(q, current, false);
  return true;
}

bool DataSet::appendRecord(const tui::FormTables& form, std::uint16_t& position,
                           std::uint16_t& count) {
  std::uint32_t q = 0;
  if (!roomForNewRecord(count, q)) return false;
  formToRecord(form, current);
  appendToDataFile(q);
  const auto n = static_cast<std::uint16_t>(count + 1);
  setEntry(n, static_cast<std::uint16_t>(q));
  replaceControlFileWith(n);
  count = n;
  position = n;
  if (cache != nullptr) cache->storeNewRecord(q, current, true);
  return true;
}

bool DataSet::deleteRecord(std::uint16_t& position, std::uint16_t& count) {
  if (count <= 1) return false;
  if (position < 1 || position > count || count > indexCapacity())
    machine_.runError(kRangeCheckError);
  const auto n = static_cast<std::uint16_t>(count - 1);
  if (position == count) {
    setEntry(position, 0);
    replaceControlFileWith(n);
    --position;
  } else {
    for (int j = position; j < count; ++j)
    setEntry(static_cast<std::uint16_t>(j), entry(static_cast<std::uint16_t>(j + 1)));
    replaceControlFileWith(n);
  }
  count = n;
  return true;
}

void DataSet::rewriteControlFile(std::uint16_t header) {
  if (recordCount > indexCapacity()) machine_.runError(kRangeCheckError);
  writeControlFile(header, recordCount);
}

void DataSet::rewriteControlEntries() {
  if (recordCount > indexCapacity()) machine_.runError(kRangeCheckError);
  replaceControlFileWith(recordCount);
}

void DataSet::closeFiles() {
  if (controlFile.isOpen()) check(controlFile.file().close());
  if (dataFile.isOpen()) check(dataFile.file().close());
}

}  // namespace store
