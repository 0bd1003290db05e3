// Finding the host file that a DOS name means.
//
// Each directory component and the final name are looked up in their directory: first as
// spelled, then case-insensitively among the entries that have a CP437 spelling, and, when
// the name is longer than DOS allows, the same again for its DOS short form (DOS cuts
// "VERYLONGNAME.TXT" to "VERYLONG.TXT"). A found entry keeps its on-disk spelling. A name
// that is not found is the short form, the name DOS would create.
#pragma once

#include <string>
#include <string_view>
#include <sys/stat.h>

#include "pc/cp437.h"

namespace pc {

struct ResolvedName {
  int error = 0;             // 0, or kPathNotFound when the directory part does not exist
  std::string directory;     // host path of the directory; empty for the current one
  std::string entry;         // host name of the final component (empty: none given)
  Text givenName;            // the final component as the program spelled it
  Text dosName;              // its short form, checked by acceptableNewName for new entries
  bool exists = false;
  struct stat status {};     // of the entry, following symbolic links, when it exists

  std::string path() const;  // directory and entry joined
  std::string directoryPath() const { return directory.empty() ? "." : directory; }
};

// With lookUpFinal false only the directory part is resolved (for a search mask).
ResolvedName resolveDosName(std::string_view dosName, bool lookUpFinal = true);

// The final component of a DOS name as the program wrote it ("DATEN\DEMO.STR" -> "DEMO.STR").
Text dosBaseName(std::string_view dosName);

// "Read-only" as DOS shows it: a file this process may not write to. The superuser may
// write anything, so for it only a file without any write permission counts.
bool hostEntryReadOnly(const std::string& path, const struct stat& status);

}  // namespace pc
