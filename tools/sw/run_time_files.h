// The files SPULWERK needs in its working directory, and how the starter puts them there.
#pragma once

#include <string>

namespace sw {

// The folder that holds the running starter (and the programs beside it).
std::string executableDirectory();

// The share directory beside the programs: <bin>/../share/spulwerk, or $SPULWERK_SHARE.
std::string findShareDirectory(const std::string& binDirectory);

// Copies the program's own files (SPULWERK.HLP, SPULWERK.ITR) into dir whenever they differ
// from the shipped ones, and the demo catalogue (DEMO.DAT, DEMO.STR) only when the directory
// holds no DEMO.DAT yet: a user's catalogue is never overwritten. Returns false with a German
// message in error when a needed file cannot be copied.
bool prepareWorkingDirectory(const std::string& shareDir, const std::string& dir,
                             std::string& error);

// A German reason for a failed file operation.
std::string reasonOf(int errorNumber);

}  // namespace sw
