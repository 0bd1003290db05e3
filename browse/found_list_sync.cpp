/*
 * Renumbers the positions in a FoundList in place when a record enters or leaves the reading
 * order. Deletion takes two steps: entries naming the record go first, then closeFoundGap lowers
 * the higher ones.
 */
#include "browse/found_list_sync.h"

namespace browse {

void closeFoundGap(store::FoundList& found, std::uint16_t deleted) {
  if (!found.held) return;
  for (std::uint16_t k = 1; k <= found.count; ++k) {
    const std::uint16_t position = found.at(k);
    if (position > deleted) found.set(k, static_cast<std::uint16_t>(position - 1));
  }
}

void openFoundGap(store::FoundList& found, std::uint16_t inserted) {
  if (!found.held) return;
  for (std::uint16_t k = 1; k <= found.count; ++k) {
    const std::uint16_t position = found.at(k);
    // With inserted = 3, entries 2, 3, 5 become 2, 4, 6.
    if (position >= inserted) found.set(k, static_cast<std::uint16_t>(position + 1));
  }
}

void removeFoundEntry(store::FoundList& found, std::uint16_t k) {
  if (k < 1 || k > found.count) return;
  for (std::uint16_t j = k; j < found.count; ++j) found.set(j, found.at(static_cast<std::uint16_t>(j + 1)));
  --found.count;
}

void followDeletion(store::FoundList& found, std::uint16_t deleted) {
  if (!found.held) return;
  // Walks backwards because a removal then shifts only entries already checked; going forwards, a
  // duplicate right behind a removed entry would be skipped.
  for (std::uint16_t k = found.count; k >= 1; --k)
    if (found.at(k) == deleted) removeFoundEntry(found, k);
  closeFoundGap(found, deleted);
  if (found.count == 0) {
    found.release();
  } else if (found.index > found.count) {
    found.index = found.count;
  }
}

}  // namespace browse
