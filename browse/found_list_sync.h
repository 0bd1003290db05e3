// Keeping a held FoundList naming the same records while the reading order changes under it.
// Its entries are positions, so every change of the ControlIndex shifts what they name.
#pragma once

#include <cstdint>

#include "store/data_set.h"

namespace browse {

// The record at position d left the shown order: entries behind it move up by one.
void closeFoundGap(store::FoundList& found, std::uint16_t deleted);
// A record was inserted at position p: entries from p on move down by one.
void openFoundGap(store::FoundList& found, std::uint16_t inserted);
// The record at position d was deleted while browsing in reading order: entries naming it are
// dropped and those behind it move up. A list left empty is released.
void followDeletion(store::FoundList& found, std::uint16_t deleted);
// Removes entry k (1..count), the entries behind it moving up.
void removeFoundEntry(store::FoundList& found, std::uint16_t k);

}  // namespace browse
