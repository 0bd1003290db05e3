/*
 * Turns the result of a DOS directory search into strings ready for display. readDirectory resets
 * the caller's list, runs the search and converts the entries in the order found, with
 * directoryDateText building each date through twoDigits. The rows are then read by 1-based index
 * through entry.
 */
#include "tui/directory_list.h"

#include <algorithm>
#include <array>

#include <string>

namespace tui {

using namespace pc::literals;

namespace {

// Clamping keeps the result at exactly two characters: 7 gives "07", 123 gives "99".
pc::Text twoDigits(int value) {
  const pc::Text digits = std::to_string(std::clamp(value, 0, 99));
  return digits.size() < 2 ? "0" + digits : digits;
}

}  // namespace

const DirectoryListEntry& DirectoryList::entry(int index) const {
  // Static, so the reference returned for a bad index stays valid after the call.
  static const DirectoryListEntry kNone{};
  if (index < 1 || index > count()) return kNone;
  return entries[static_cast<std::size_t>(index - 1)];
}

pc::Text directoryDateText(int year, int month, int day, int hour, int minute) {
  static constexpr std::array<std::string_view, 12> kMonths = {
      "Jan"_cp, "Feb"_cp, "Mär"_cp, "Apr"_cp, "Mai"_cp, "Jun"_cp,
      "Jul"_cp, "Aug"_cp, "Sep"_cp, "Okt"_cp, "Nov"_cp, "Dez"_cp};
  // A DOS time stamp always has a month 1..12; anything else is shown as January rather
  // than read from outside the table.
  const auto m = static_cast<std::size_t>(std::clamp(month, 1, 12) - 1);
  pc::Text text(kMonths[m]);
  text += " " + twoDigits(day) + ", " + std::to_string(year) +
          "  " + twoDigits(hour) + ":" + twoDigits(minute);
  return text;
}

int readDirectory(pc::Dos& dos, std::string_view mask, std::uint8_t attributes,
                  DirectoryList& list) {
  // Cleared before the search, so a failed one leaves an empty list, not the previous entries.
  list.entries.clear();
  list.truncated = false;
  std::vector<pc::DirEntry> found;
  if (dos.findAll(pc::Text(mask), attributes, found) != pc::dos::kOk) return 0;
  list.entries.reserve(static_cast<std::size_t>(
      std::min<std::size_t>(found.size(), DirectoryList::kCapacity)));
  for (const pc::DirEntry& e : found) {
    // Tested before adding: exactly 200 matches leave truncated false, the 201st sets it.
    if (list.count() == DirectoryList::kCapacity) {
      list.truncated = true;
      break;
    }
    const bool directory = (e.attributes & pc::dos::kDirectory) != 0;
    DirectoryListEntry entry;
    entry.name = directory ? e.name + "\\" : e.name;
    entry.sizeText = directory ? pc::Text("[DIR]") : std::to_string(e.size);
    entry.dateText = directoryDateText(e.year, e.month, e.day, e.hour, e.minute);
    list.entries.push_back(std::move(entry));
  }
  return list.count();
}

}  // namespace tui
