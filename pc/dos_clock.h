// The DOS date and time: what INT 21h 2Ah/2Ch report and what a directory entry keeps as the
// time of a file's last write.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string_view>

namespace pc {

struct DosDate {
  int year = 1980, month = 1, day = 1;
  friend bool operator==(const DosDate&, const DosDate&) = default;
};

struct DosDateTime {
  DosDate date;
  std::uint32_t hundredths = 0;  // of a second after midnight
};

inline constexpr std::uint32_t kHundredthsPerDay = 24u * 60 * 60 * 100;

// "YYYY-MM-DD", a day that exists, from 1980-01-01 (DOS's first) to 2099-12-31 (the last one
// DOS's set-date function takes).
std::optional<DosDate> parseDosDate(std::string_view text);

// The date `days` days after date, across months, years and leap days.
DosDate dateAfter(DosDate date, std::uint32_t days);

// The host time for a date and time of day in the local time zone, as a directory listing
// turns it back (pc/dos_find.cpp); nothing when the host cannot represent it.
std::optional<std::timespec> hostTimeOf(const DosDateTime& when);

}  // namespace pc
