// The file dialog's directory list: the entries of a directory search, as the dialog shows
// them, in the order the search returns them (nothing is sorted).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "pc/dos.h"

namespace tui {

struct DirectoryListEntry {
  pc::Text name;      // DOS name as spelled on disk; directories end in "\"
  pc::Text sizeText;  // "[DIR]", or the size in bytes
  pc::Text dateText;  // "Mär 09, 1994  08:05"
};

struct DirectoryList {
  static constexpr int kCapacity = 200;
  // What the list costs on the heap while the dialog is open: per entry a name of 13, a size
  // text of 11 and a date text of 19 characters, each with its length byte.
  static constexpr std::uint32_t kHeapBytes = kCapacity * ((13 + 1) + (11 + 1) + (19 + 1));

  std::vector<DirectoryListEntry> entries;  // never more than kCapacity
  // More entries matched than the list holds: the first 200 in directory order are listed,
  // the rest are not shown.
  bool truncated = false;

  int count() const { return static_cast<int>(entries.size()); }
  // 1-based; an index outside the list gives an empty entry.
  const DirectoryListEntry& entry(int index) const;
};

// The date text of a time stamp: month name, blank, two-digit day, ", ", year, two blanks,
// two-digit hour, ":", two-digit minute.
pc::Text directoryDateText(int year, int month, int day, int hour, int minute);

// Fills the list from find-first/find-next with mask and attributes; returns its count.
// A search that finds nothing (or a path that does not exist) gives an empty list.
int readDirectory(pc::Dos& dos, std::string_view mask, std::uint8_t attributes,
                  DirectoryList& list);

}  // namespace tui
