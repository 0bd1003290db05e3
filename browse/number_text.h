// Numbers in the texts of a film record, as the searches and the sort by year read them.
//
// The conversion skips leading blanks, takes an optional "+" or "-" and then decimal digits,
// or hexadecimal digits after "$", up to the end of the text. It fails at the first character
// that does not fit (a blank behind the number too) and names that character's place.
//
// Values outside 0..65535 never stop anything. In a record a minus sign before the digits is
// read as a dash, not as a sign: "D-1985" is the year 1985, a running time of "-90" is 90
// minutes. A value above 65535 in a record is not a number: 0 minutes, no year.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace browse {

struct Conversion {
  std::int64_t value = 0;
  // 1-based place of the first character that does not fit; 0 when the whole text is a
  // number. An empty text fails at 1, a text that ends before its first digit just behind it.
  std::size_t failedAt = 0;
  bool ok() const { return failedAt == 0; }
};

// Also fails where the value leaves the 32-bit range (more digits than any field holds).
Conversion convertNumber(std::string_view text);

// Running time, age rating and free time: the value, 0 when the text is not a number.
std::uint16_t recordNumber(std::string_view text);

// The year of a countryYear text as the search takes it: "D/1985" and "1985-90" give 1985,
// "1/1985" gives 1, "USA" no year.
std::optional<std::uint16_t> searchYear(std::string_view countryYear);

// The year as the sort keys it, which also skips a leading character when the number breaks
// off at the second one: "1/1985" gives 1985. No year gives 0.
std::uint16_t sortYear(std::string_view countryYear);

}  // namespace browse
