// Writing what swcsv makes, crash-safely: each file is written whole under a temporary name
// beside its target (".NAME.swcsv"), synced, and renamed into place, and the directory is
// synced. Nothing that exists is replaced unless asked (force).
#pragma once

#include <string>
#include <string_view>

namespace swcsv {

// One file (an exported table). false with a German message; the target is then untouched.
bool writeFileSafely(const std::string& path, std::string_view bytes, bool force,
                     std::string& error);

// A new data set NAME.DAT/NAME.STR; name is a path whose last part is the data set's name (a
// DOS name of 1 to 8 characters). An existing data set (any spelling of its names) is
// refused unless force; with force the old control file goes first, then the new data file
// and the new control file are renamed into place, so that a crash leaves a data file with
// its own control file or without one (which opening rebuilds), never the new films with the
// old order.
bool writeDataSet(const std::string& name, std::string_view dataFile, std::string_view controlFile,
                  bool force, std::string& error);

}  // namespace swcsv
