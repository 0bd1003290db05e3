// Fuzz target: the printer driver file. Any 515 bytes decode; what encodes again must decode
// to the same driver.
#include <cstdlib>
#include <cstring>

#include "print/driver_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < print::kDriverFileSize) return 0;
  print::DriverFileBytes bytes;
  std::memcpy(bytes.data(), data, bytes.size());
  const print::DriverFile driver = print::decodeDriverFile(bytes);
  const print::DriverFile again = print::decodeDriverFile(print::encodeDriverFile(driver));
  if (again.headerText != driver.headerText || again.compatibilityLines != driver.compatibilityLines ||
      again.onlineStatus != driver.onlineStatus || again.paperOutStatus != driver.paperOutStatus)
    std::abort();
  return 0;
}
