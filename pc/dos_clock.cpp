/*
 * Turns date text into checked DosDate values, moves a date forward by days and converts a date
 * with a time of day into a host timespec. The calendar work goes through std::chrono and takes no
 * account of time zones. hostTimeOf uses mktime instead, so its result depends on the local zone
 * of the process.
 */
#include "pc/dos_clock.h"

#include <chrono>

namespace pc {

namespace {

// The caller bounds the length, which keeps the sum inside an int: parseDosDate passes at most
// four characters, so 9999 is the top.
std::optional<int> digits(std::string_view text) {
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::chrono::year_month_day calendarDate(const DosDate& date) {
  return std::chrono::year{date.year} / std::chrono::month{static_cast<unsigned>(date.month)} /
         std::chrono::day{static_cast<unsigned>(date.day)};
}

}  // namespace

std::optional<DosDate> parseDosDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto year = digits(text.substr(0, 4));
  const auto month = digits(text.substr(5, 2));
  const auto day = digits(text.substr(8, 2));
  if (!year || !month || !day || *year < 1980 || *year > 2099) return std::nullopt;
  const DosDate date{*year, *month, *day};
  // Catches days the month lacks: 2023-02-29 passes the digit and range checks above but is no
  // calendar date.
  if (!calendarDate(date).ok()) return std::nullopt;
  return date;
}

DosDate dateAfter(DosDate date, std::uint32_t days) {
  // Counting in whole days crosses month ends and leap days: 2024-02-28 plus 2 gives 2024-03-01.
  const std::chrono::year_month_day later{std::chrono::sys_days(calendarDate(date)) +
                                          std::chrono::days(days)};
  return DosDate{static_cast<int>(later.year()), static_cast<int>(unsigned(later.month())),
                 static_cast<int>(unsigned(later.day()))};
}

std::optional<std::timespec> hostTimeOf(const DosDateTime& when) {
  std::tm local{};
  local.tm_year = when.date.year - 1900;
  local.tm_mon = when.date.month - 1;
  local.tm_mday = when.date.day;
  // 4530015 hundredths are 45300 seconds, so 12:35:00, and the 15 left over become 150000000 ns
  // below.
  const std::uint32_t seconds = when.hundredths / 100;
  local.tm_hour = static_cast<int>(seconds / 3600);
  local.tm_min = static_cast<int>(seconds / 60 % 60);
  local.tm_sec = static_cast<int>(seconds % 60);
  local.tm_isdst = -1;  // whatever the zone's rule is on that day
  const std::time_t t = std::mktime(&local);
  if (t == static_cast<std::time_t>(-1)) return std::nullopt;
  std::timespec ts{};
  ts.tv_sec = t;
  ts.tv_nsec = static_cast<long>(when.hundredths % 100) * 10000000L;
  return ts;
}

}  // namespace pc
