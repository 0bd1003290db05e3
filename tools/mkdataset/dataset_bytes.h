// The bytes of NAME.DAT and NAME.STR for a list of films and the control-file options.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/mkdataset/catalogue_text.h"
#include "tools/mkdataset/options.h"

namespace mkdataset {

struct DataSetBytes {
  std::vector<std::uint8_t> dataFile;                    // record 0, then film 1, 2, ...
  std::optional<std::vector<std::uint8_t>> controlFile;  // none with --no-control
};

// Marks options.deleted in films and lays out both files. Refuses (false, error) what the
// program could not hold: more than 65535 films, more than 10000 entries (unless the control
// file is raw), entries or marks that name no film.
bool buildDataSet(std::vector<Film>& films, const Options& options, DataSetBytes& out,
                  std::string& error);

}  // namespace mkdataset
