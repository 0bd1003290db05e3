// Writes NAME.DAT and NAME.STR the way the program itself replaces files: complete temporary
// files beside the targets, synced, renamed into place, the directory synced. An existing
// data set is replaced only when asked; otherwise nothing is written.
#pragma once

#include <string>

#include "tools/mkdataset/dataset_bytes.h"

namespace mkdataset {

// name: a path whose last part is the data set name (a DOS name of 1 to 8 characters).
bool writeDataSet(const std::string& name, const DataSetBytes& bytes, bool force,
                  std::string& error);

}  // namespace mkdataset
