// Searching: collecting the positions of the records that match a criterion in one field into
// the FoundList, which found mode then browses. Menu Suchen items 1 to 12 name the field;
// F5 asks for it.
#pragma once

#include "browse/search_state.h"

namespace browse {

// field 1..12, or 0: choose it in " Suchgebiet ". A search that finds something shows found
// mode from its first entry; one that finds nothing leaves no FoundList and the reading
// view. Cancelling any dialog before the search starts leaves everything as it was.
void searchRecords(SearchContext& ctx, int field);

}  // namespace browse
