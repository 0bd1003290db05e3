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

// The program file STARTCHK looks for: SPULWERK.EXE in dir, a symbolic link to the spulwerk
// program in binDirectory. A missing link, or one that points elsewhere, is (re)made; a file
// or directory of that name that is not a link is left as it is (it may be the user's own).
// A link to a program that is gone stays dangling, so STARTCHK reports the file as missing.
// Returns false with a German message in error when the link cannot be made.
bool linkProgramFile(const std::string& binDirectory, const std::string& dir, std::string& error);

// A German reason for a failed file operation.
std::string reasonOf(int errorNumber);

}  // namespace sw
