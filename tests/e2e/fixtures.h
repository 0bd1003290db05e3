// Small byte-exact data set fixtures for the end-to-end tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fixtures {

constexpr std::size_t kRecordSize = 967;

// A 967-byte film record whose title (offset 0, capacity 40) is the given ASCII text; the other
// fields are empty. Unused bytes are filled with a marker so that readers that look past a
// length byte would show it.
inline std::string film(const std::string& title) {
  std::string record(kRecordSize, '#');
  // Every length byte 0, then the title.
  const int offsets[] = {0,   41,  82,  103, 159, 215, 271, 327, 346, 372, 428, 484, 540,
                         596, 652, 708, 764, 820, 876, 932, 943, 947, 950, 955, 960, 964};
  for (int offset : offsets) record[offset] = 0;
  record[0] = static_cast<char>(title.size());
  record.replace(1, title.size(), title);
  return record;
}

// NAME.DAT with the placeholder and films "Film 1" .. "Film n".
inline std::string dataFile(int films) {
  std::string bytes = film("Film 1");
  for (int i = 1; i <= films; ++i) bytes += film("Film " + std::to_string(i));
  return bytes;
}

inline std::string words(const std::vector<std::uint16_t>& values) {
  std::string bytes;
  for (auto v : values) {
    bytes.push_back(static_cast<char>(v & 0xFF));
    bytes.push_back(static_cast<char>(v >> 8));
  }
  return bytes;
}

inline std::vector<std::uint16_t> wordsOf(const std::string& bytes) {
  std::vector<std::uint16_t> out;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    out.push_back(static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[i]) |
                                             (static_cast<unsigned char>(bytes[i + 1]) << 8)));
  return out;
}

}  // namespace fixtures

namespace fixtures {

// Number of characters of a UTF-8 text (what the screen log counts).
inline int characters(const std::string& utf8) {
  int n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace fixtures

// The screen text at column/row as long as the expected text, for EXPECT_EQ against it.
#define SCREEN_AT(snapshot, column, row, expected) \
  (snapshot).text((column), (row), fixtures::characters(expected))
