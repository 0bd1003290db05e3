// swcsv check: what opening the data set in SPULWERK would repair or refuse, without writing.
#pragma once

#include <string>
#include <vector>

#include "tools/swcsv/data_set_image.h"

namespace swcsv {

struct CheckReport {
  std::vector<std::string> faults;  // what opening repairs or refuses
  std::vector<std::string> notes;   // what is sound but worth knowing (deleted records)
};

CheckReport checkDataSet(const DataSetImage& image);

}  // namespace swcsv
