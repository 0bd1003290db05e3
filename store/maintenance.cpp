/*
 * Rebuilds or reorders the entries a data set's control file lists, and reads single records by
 * physical number. Entries are changed in the DataSet first and then written out by one rewrite
 * call.
 */
#include "store/maintenance.h"

namespace store {

void swapEntries(DataSet& dataSet, std::uint16_t first, std::uint16_t second) {
  const std::uint16_t a = dataSet.entry(first);
  dataSet.setEntry(first, dataSet.entry(second));
  dataSet.setEntry(second, a);
  dataSet.rewriteControlEntries();
}

bool everyRecordFits(DataSet& dataSet) {
  const std::uint32_t n = dataSet.dataRecordCount();
  // Record 0 is the placeholder, so n records hold n - 1 films; testing n >= 2 first also keeps n
  // - 1 from wrapping at 0.
  return n >= 2 && n - 1 <= dataSet.indexCapacity();
}

void listEveryRecord(DataSet& dataSet) {
  dataSet.recordCount = static_cast<std::uint16_t>(dataSet.dataRecordCount() - 1);
  for (std::uint16_t i = 1; i <= dataSet.recordCount; ++i) dataSet.setEntry(i, i);
  dataSet.rewriteControlFile(dataSet.recordCount);
}

namespace {
void readFromDataFile(DataSet& dataSet, std::uint32_t p, FilmRecord& record) {
  int error = dataSet.dataFile.seekRecord(p);
  if (error == pc::dos::kOk) error = dataSet.dataFile.readRecord(record.bytes.data());
  if (error != pc::dos::kOk) dataSet.machine().runError(error);
}
}  // namespace

void readPhysicalRecord(DataSet& dataSet, std::uint32_t p, FilmRecord& record) {
  RecordCache* cache = dataSet.cache;
  // A slot read that fails gives up the cache, and the record then comes from disk.
  if (cache != nullptr && cache->cacheInUse() && cache->readCacheSlot(p, record)) return;
  readFromDataFile(dataSet, p, record);
}

void readPlaceholderRecord(DataSet& dataSet, FilmRecord& record) {
  readFromDataFile(dataSet, 0, record);
}

}  // namespace store
