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
  return n >= 2 && n - 1 <= dataSet.indexCapacity();
}

void listEveryRecord(DataSet& dataSet) {
  dataSet.recordCount = static_cast<std::uint16_t>(dataSet.dataRecordCount() - 1);
  for (std::uint16_t i = 1; i <= dataSet.recordCount; ++i) dataSet.setEntry(i, i);
  dataSet.rewriteControlFile(dataSet.recordCount);
}

}  // namespace store
