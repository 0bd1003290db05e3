/*
 * Builds the text-mode screen image in two passes. The first sorts lines into colour keys, picture
 * rows and attribute rows, and checks the structure of the file; the second checks the width of
 * each row and writes characters to the even bytes of the image and attributes to the odd ones.
 * Rows are kept as views into the source text together with their line numbers, so that the second
 * pass can still point its complaints at the right line.
 */
#include "tools/itrgen/itr_source.h"

#include <optional>
#include <vector>

namespace itrgen {

namespace {

// The block opened last. It does not go back to None when its 25 rows are complete; the row count
// tells that.
enum class Block { None, Picture, Attributes };

// The result is false in every case, so that a check can report and leave in one return statement.
bool fail(gentext::Failure& failure, int line, std::string message) {
  failure = {line, std::move(message)};
  return false;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Gives the value 0 to 15, or nullopt for any other character. The ranges are spelt out so that
// the result does not depend on the locale.
std::optional<int> hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return std::nullopt;
}

// "attr K HH", optionally followed by a comment.
bool parseAttr(const gentext::SourceLine& line, std::string_view rest,
               std::array<int, 128>& attributes, gentext::Failure& failure) {
  rest = trim(rest);
  // A comment needs a blank before its "#". In "# 07" there is none, so the line stays whole and
  // gets the more exact complaint about the key below.
  if (const std::size_t hash = rest.find(" #"); hash != std::string_view::npos)
    rest = trim(rest.substr(0, hash));
  const auto usage = [&] {
    return fail(failure, line.number, "expected \"attr K HH\": a one-character key and two hex digits");
  };
  // What is left must be exactly key, blank, digit, digit. A key outside ASCII takes at least two
  // bytes in UTF-8 and so fails the length test.
  if (rest.size() != 4 || rest[1] != ' ') return usage();
  const char key = rest[0];
  if (key <= ' ' || key >= 0x7F || key == '|' || key == '#')
    return fail(failure, line.number, "a key is one visible ASCII character other than \"|\" and \"#\"");
  const auto high = hexDigit(rest[2]), low = hexDigit(rest[3]);
  if (!high || !low) return usage();
  // -1 marks a key that is not declared, since 0 is a valid attribute.
  if (attributes[static_cast<std::size_t>(key)] >= 0)
    return fail(failure, line.number, std::string("key \"") + key + "\" is declared twice");
  // "attr A 1F" stores 1 * 16 + 15 = 31 under "A". The key is below 7Fh here, so it is a valid
  // index into the 128 entries.
  attributes[static_cast<std::size_t>(key)] = *high * 16 + *low;
  return true;
}

// The text between the two bars of a block row, which must be exactly 80 characters.
bool rowContent(const gentext::SourceLine& line, std::string_view text, std::string_view& inner,
                gentext::Failure& failure) {
  // The length test keeps a single "|" from serving as both bars.
  if (text.size() < 2 || text.front() != '|' || text.back() != '|')
    return fail(failure, line.number, "a row is written between two bars: |...|");
  inner = text.substr(1, text.size() - 2);
  // Characters are counted, not bytes: 80 box-drawing characters take 240 bytes in UTF-8 and are
  // still a full row.
  if (const std::size_t n = gentext::characterCount(inner); n != kColumns)
    return fail(failure, line.number,
                "row has " + std::to_string(n) + " characters between the bars; it needs " +
                    std::to_string(kColumns));
  return true;
}

bool pictureRow(const gentext::SourceLine& line, std::string_view inner, int row,
                ScreenImage& image, gentext::Failure& failure) {
  const gentext::Conversion conversion = gentext::toCp437(inner);
  if (!conversion.ok())
    return fail(failure, line.number,
                "column " + std::to_string(conversion.badColumn) + ": " +
                    conversion.badCharacter + " has no code page 437 character");
  // rowContent has made sure of 80 characters and each converts to one byte, so cp437 has a byte
  // for every column. Row 1, column 3 goes to 2 * (80 + 3) = 166, and its attribute to 167.
  for (int column = 0; column < kColumns; ++column)
    image[static_cast<std::size_t>(2 * (row * kColumns + column))] =
        static_cast<std::uint8_t>(conversion.cp437[static_cast<std::size_t>(column)]);
  return true;
}

bool attributeRow(const gentext::SourceLine& line, std::string_view inner, int row,
                  const std::array<int, 128>& attributes, ScreenImage& image,
                  gentext::Failure& failure) {
  for (int column = 0; column < kColumns; ++column) {
    // Indexing by byte is right although the width was counted in characters: up to the first
    // non-ASCII byte the two agree, and that byte ends the row with a complaint. A row of 80
    // characters has at least 80 bytes, so the index stays in range.
    const auto key = static_cast<unsigned char>(inner[static_cast<std::size_t>(column)]);
    if (key >= 128)
      return fail(failure, line.number,
                  "column " + std::to_string(column + 1) + ": colour keys are ASCII characters");
    // A blank cannot be declared as a key, so a gap in an attribute row is reported here.
    const int attribute = attributes[key];
    if (attribute < 0)
      return fail(failure, line.number,
                  "column " + std::to_string(column + 1) + ": colour key \"" +
                      std::string(1, static_cast<char>(key)) + "\" is not declared with attr");
    image[static_cast<std::size_t>(2 * (row * kColumns + column) + 1)] =
        static_cast<std::uint8_t>(attribute);
  }
  return true;
}

}  // namespace

bool parseIntroSource(std::string_view utf8, ScreenImage& image, gentext::Failure& failure) {
  std::array<int, 128> attributes;
  attributes.fill(-1);
  std::vector<gentext::SourceLine> pictureRows, attributeRows;
  Block block = Block::None;
  int lastLine = 0;

  for (const gentext::SourceLine& line : gentext::splitLines(utf8)) {
    lastLine = line.number;
    // Rows may be indented, as only blanks outside the bars are lost.
    const std::string_view text = trim(line.text);
    std::vector<gentext::SourceLine>* rows = block == Block::Picture      ? &pictureRows
                                             : block == Block::Attributes ? &attributeRows
                                                                          : nullptr;
    // Until an open block has 25 rows, each line must be a row; blank lines, comments and keywords
    // are refused. Once it is full, lines go through the ordinary tests below, where a 26th row is
    // turned down.
    if (rows && static_cast<int>(rows->size()) < kRows) {
      if (text.empty() || text.front() != '|')
        return fail(failure, line.number,
                    "the block has " + std::to_string(rows->size()) + " rows; it needs " +
                        std::to_string(kRows));
      rows->push_back({line.number, text});
      continue;
    }
    if (text.empty() || text.front() == '#') continue;
    if (text.front() == '|')
      return fail(failure, line.number, "row outside a block, or more than 25 rows in a block");
    if (text.substr(0, 5) == "attr ") {
      if (!parseAttr(line, text.substr(5), attributes, failure)) return false;
    } else if (text == "picture" || text == "attributes") {
      const bool picture = text == "picture";
      // A keyword gets this far only when no block is waiting for rows, so a list that is not
      // empty is a complete block.
      if (!(picture ? pictureRows : attributeRows).empty())
        return fail(failure, line.number, std::string(text) + " is given twice");
      block = picture ? Block::Picture : Block::Attributes;
    } else {
      return fail(failure, line.number,
                  "expected \"attr K HH\", \"picture\", \"attributes\", a comment or a blank line");
    }
  }
  for (const auto* rows : {&pictureRows, &attributeRows})
    if (static_cast<int>(rows->size()) != kRows)
      return fail(failure, rows->empty() ? 0 : lastLine,
                  std::string(rows == &pictureRows ? "picture" : "attributes") + " has " +
                      std::to_string(rows->size()) + " rows; it needs " + std::to_string(kRows));

  // Attributes are checked after the whole file is read, so that keys may be declared below
  // the blocks.
  image.fill(0);
  std::string_view inner;
  // Picture and attribute rows are checked in pairs, so a fault in picture row 5 is reported
  // before one in attribute row 6, wherever the blocks stand. A failure here leaves image partly
  // filled.
  for (int row = 0; row < kRows; ++row) {
    const gentext::SourceLine& p = pictureRows[static_cast<std::size_t>(row)];
    if (!rowContent(p, p.text, inner, failure) || !pictureRow(p, inner, row, image, failure))
      return false;
    const gentext::SourceLine& a = attributeRows[static_cast<std::size_t>(row)];
    if (!rowContent(a, a.text, inner, failure) ||
        !attributeRow(a, inner, row, attributes, image, failure))
      return false;
  }
  return true;
}

}  // namespace itrgen
