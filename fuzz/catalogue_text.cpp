// Fuzz target: the UTF-8 film table of mkdataset, refusing and cutting long values.
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tools/mkdataset/catalogue_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const bool cut : {false, true}) {
    std::vector<mkdataset::Film> films;
    std::vector<std::string> errors;
    const bool ok = mkdataset::parseCatalogue(text, {.cutLongValues = cut}, films, errors);
    if (ok != errors.empty() || (!ok && !films.empty())) std::abort();
  }
  return 0;
}
