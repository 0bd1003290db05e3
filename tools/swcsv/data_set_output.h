// Writing what swcsv makes, crash-safely. Nothing that exists is replaced unless asked (force).
#pragma once

#include <string>
#include <string_view>

#include "pc/dos.h"

namespace swcsv {

// One file (an exported table), written whole under a temporary name beside its target
// (".NAME.swcsv"), synced, and renamed into place, and the directory synced. false with a
// German message; the target is then untouched.
bool writeFileSafely(const std::string& path, std::string_view bytes, bool force,
                     std::string& error);

// A new data set NAME.DAT/NAME.STR from the bytes of both files; name is a path whose last
// part is the data set's name (a DOS name of 1 to 8 characters). An existing data set (found
// as SPULWERK finds it, store/data_set_names.h) is refused unless force, and then replaced
// under its spelling on disk. Both new and replaced data sets are written through
// store::DataSetReplacement, the protocol of Defragmentieren and Speichern unter: a crash at
// any moment leaves the old pair or the new one once the data set is next opened, and the new
// files keep the old ones' permission bits. The file operations run on dos, so PC_FAULTS
// reaches them.
bool writeDataSet(pc::Dos& dos, const std::string& name, std::string_view dataFile,
                  std::string_view controlFile, bool force, std::string& error);

}  // namespace swcsv
