// Fuzz target: swcsv's CSV import. The first byte chooses the encoding and the options.
#include <cstdlib>
#include <string>

#include "tools/swcsv/csv_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  swcsv::ImportOptions options;
  options.encoding = static_cast<swcsv::Encoding>(data[0] % 3);
  options.truncate = data[0] & 4;
  options.replaceUnknown = data[0] & 8;
  swcsv::ImportResult result;
  const bool ok = swcsv::importCsv(std::string(reinterpret_cast<const char*>(data + 1), size - 1),
                                   options, result);
  if (ok != result.errors.empty()) std::abort();
  if (ok && (result.dataFile.size() % 967 != 0 || result.controlFile.size() % 2 != 0)) std::abort();
  return 0;
}
