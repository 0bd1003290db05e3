/*
 * Turns text from record fields into numbers. convertNumber parses strictly and reports the
 * 1-based place where it failed; the two year functions use that place to trim a copy from the
 * front or the back until a number is left. Results become 16-bit magnitudes, and a failure ends
 * as 0 or as no value.
 */
#include "browse/number_text.h"

#include <cstdlib>
#include <string>

namespace browse {

namespace {

constexpr std::int64_t kLongIntLimit = 2147483647;
constexpr std::int64_t kWordLimit = 65535;

int digitValue(char c, bool hex) {
  if (c >= '0' && c <= '9') return c - '0';
  if (!hex) return -1;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A record's value: the minus sign is a dash, and what no 16-bit field could hold is none.
std::optional<std::uint16_t> asRecordValue(std::int64_t value) {
  const std::int64_t magnitude = std::llabs(value);
  if (magnitude > kWordLimit) return std::nullopt;
  return static_cast<std::uint16_t>(magnitude);
}

}  // namespace

Conversion convertNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const bool hex = i < text.size() && text[i] == '$';
  if (hex) ++i;
  Conversion result;
  if (i == text.size()) {
    // Nothing follows the blanks, sign or $, so the failure lies one behind the end: 1 for empty
    // text, 2 for "-".
    result.failedAt = i + 1;
    return result;
  }
  std::int64_t value = 0;
  for (; i < text.size(); ++i) {
    const int digit = digitValue(text[i], hex);
    if (digit >= 0) value = value * (hex ? 16 : 10) + digit;
    // Checked after each digit, so value stays within 2147483647 * 16 + 15 and cannot overflow 64
    // bits.
    if (digit < 0 || value > kLongIntLimit) {
      result.failedAt = i + 1;
      return result;
    }
  }
  result.value = negative ? -value : value;
  return result;
}

std::uint16_t recordNumber(std::string_view text) {
  const Conversion c = convertNumber(text);
  if (!c.ok()) return 0;
  return asRecordValue(c.value).value_or(0);
}

std::optional<std::uint16_t> searchYear(std::string_view countryYear) {
  std::string t(countryYear);
  Conversion c;
  c.failedAt = 1;  // an empty text holds no year
  while (!t.empty()) {
    c = convertNumber(t);
    if (c.ok()) break;
    // A bad first character is cut from the front, otherwise the last one goes: "USA 1985/86"
    // shrinks to " 1985/86", then to " 1985", giving 1985.
    if (c.failedAt == 1) {
      t.erase(0, 1);
      continue;
    }
    t.pop_back();
    c = convertNumber(t);
    if (c.ok()) break;
  }
  if (!c.ok()) return std::nullopt;
  return asRecordValue(c.value);
}

std::uint16_t sortYear(std::string_view countryYear) {
  std::string t(countryYear);
  std::int64_t key = 0;
  while (!t.empty()) {
    Conversion c = convertNumber(t);
    key = c.ok() ? c.value : 0;
    // Unlike in searchYear, a failure at the second character also trims the front, so "1 1985"
    // gives 1985 here but 1 there.
    if (c.failedAt == 1 || c.failedAt == 2) {
      t.erase(0, 1);
    } else if (c.ok()) {
      t.clear();
    } else {
      t.pop_back();
      c = convertNumber(t);
      key = c.ok() ? c.value : 0;
      if (c.ok()) t.clear();
    }
  }
  return asRecordValue(key).value_or(0);
}

}  // namespace browse
