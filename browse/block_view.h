// The block view: one record per screen, all 26 fields in the labelled record form.
#pragma once

#include <cstdint>

#include "browse/workspace.h"

namespace browse {

// Blanks rows 2 to 24 and shows the entry (a position, or a FoundList index in found mode)
// in the record form, white on black; the form lines then hold the record. In found mode it
// also writes the found status line, always naming the search text.
void showBlock(Workspace& ws, std::uint16_t entry);

}  // namespace browse
