// The name a user gives in a " Speichern unter... " dialog, taken apart the way both
// Speichern unter and Benutzer-Konfiguration speichern read it.
#pragma once

#include <string_view>

#include "pc/cp437.h"

namespace shell {

struct SaveTarget {
  pc::Text fileName;   // as typed, with the default extension added when it had none
  pc::Text extension;  // upper-cased, with its dot (".DAT"); cut to 4 characters
  bool inOtherPlace = false;  // names a drive or a directory
};

// defaultExtension with its dot, for example ".CFG".
SaveTarget saveTargetOf(const pc::Text& typed, std::string_view defaultExtension);

}  // namespace shell
