// Sortieren: a new display order by one of ten keys, ascending or descending. Only NAME.STR
// and the ControlIndex change; the sort cannot be interrupted and ends in reading mode at
// position 1 without a FoundList.
#pragma once

#include "browse/search_state.h"

namespace browse {

// item 1..10 of the Sortieren menu: title, original title, genre, country, year, director,
// source, running time, age rating, cassette (within a cassette by free time, most first).
void sortRecords(SearchContext& ctx, int item);

}  // namespace browse
