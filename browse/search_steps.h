// The steps of a search, shared by the files that build them.
#pragma once

#include <cstdint>
#include <string_view>

#include "browse/search_state.h"

namespace browse {

inline constexpr std::uint32_t kFoundListBytes = 20000;
inline constexpr std::size_t kSearchTextCapacity = 30;

namespace search_field {
inline constexpr int kTitle = 1, kCountry = 2, kGenre = 3, kYear = 4, kDirector = 5,
                     kActors = 6, kSource = 7, kRunningTime = 8, kAgeRating = 9,
                     kCassette = 10, kRemainingTime = 11, kAllRemainingTimes = 12;
}

// " Suchgebiet ": the field 1..12, 0 for Esc.
int chooseSearchField(SearchContext& ctx);
// The criterion dialog; leaves state.text empty when cancelled or when a comparison is not
// valid, and stores the options when accepted.
void enterSearchCriteria(SearchContext& ctx, int field);
// Normalises state.text as a comparison "<", ">" or "=" and a number; an invalid one leaves
// state.text empty.
void parseComparison(SearchState& state);
// Whether a value meets the comparison of state.
bool compares(const SearchState& state, std::int64_t value);

// 1-based place of the first occurrence of searchText in text when it stands as a whole word
// there (only the first occurrence counts), else 0.
std::size_t matchWholeWord(std::string_view text, std::string_view searchText);

// The record loops over state.start .. state.end: they append hits to the FoundList.
void runTextSearch(SearchContext& ctx);
void runNumberSearch(SearchContext& ctx);
// Fields 11 and 12 over all records, one entry per cassette.
void runCassetteSearch(SearchContext& ctx);

// " Gefunden " / " Es wurden n Sätze gefunden".
void showFoundCount(Workspace& ws);
// " Achtung " / "Nicht mehr genug Speicher vorhanden ! - Abbruch"; helpPage 0 for none.
void showSearchMemoryShortage(Workspace& ws, std::uint8_t helpPage);

}  // namespace browse
