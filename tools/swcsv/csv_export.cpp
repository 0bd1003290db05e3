/*
 * Builds the whole CSV text in memory from a data set image and the order of its films. exportCsv
 * first collects the rows, then their raw bytes, and only then writes the header, because the
 * optional columns depend on what the rows contain. Texts are cut to their field's capacity; what
 * that loses, and what lies behind a text, is found by visitLeftOvers and written out by
 * rawBytesOf.
 */
#include "tools/swcsv/csv_export.h"

#include <csv.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <set>

#include "tools/swcsv/columns.h"
#include "tools/swcsv/text_codec.h"

namespace swcsv {

namespace {

// Appends a field in quotes (libcsv doubles the quotes inside); quoted is scratch space.
void appendField(std::string& row, std::string_view utf8, std::string& quoted) {
  // Even an empty field adds its two quotes, so the row is non-empty from the first field on and
  // the comma test holds.
  if (!row.empty()) row += ',';
  // Worst case: every byte is a quote and gets doubled, plus the two outer quotes, so 3 bytes need
  // up to 8. csv_write returns the full length even when the buffer is too small, so the append
  // relies on this size.
  if (quoted.size() < utf8.size() * 2 + 2) quoted.resize(utf8.size() * 2 + 2);
  const std::size_t n = csv_write(quoted.data(), quoted.size(), utf8.data(), utf8.size());
  row.append(quoted.data(), n);
}

// One line of the output: an index into image.records, and whether the control file leaves that
// record out.
struct Row {
  std::uint16_t record;
  bool deleted;
};

}  // namespace

namespace {

// Whether the byte at offset is one that the record's texts alone would not give: a length byte
// above its capacity, or a byte other than zero behind a text.
template <typename Visit>
void visitLeftOvers(const store::FilmRecord& record, Visit visit) {
  for (int line = 1; line <= 26; ++line) {
    const store::FieldPlace field = store::kFieldByFormLine[static_cast<std::size_t>(line)];
    const int length = record.bytes[field.offset];
    if (length > field.capacity) visit(field.offset);
    // First byte behind the text. With offset 100, capacity 10 and length 4, bytes 105 to 110 must
    // be zero. A length byte of 200 is itself visited and counts as 10, which leaves nothing
    // behind the text to compare.
    const std::size_t fill = field.offset + 1u + std::min<std::size_t>(length, field.capacity);
    const std::size_t end = field.offset + 1u + field.capacity;
    // Must be at least as long as the largest capacity, since memcmp reads up to that many zeros.
    static constexpr std::uint8_t kZeros[256] = {};
    if (std::memcmp(record.bytes.data() + fill, kZeros, end - fill) == 0) continue;
    for (std::size_t o =
             field.offset + 1u + static_cast<std::size_t>(std::min<int>(length, field.capacity));
         o <= field.offset + field.capacity; ++o)
      if (record.bytes[o] != 0) visit(o);
  }
}

}  // namespace

std::string rawBytesOf(const store::FilmRecord& record) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  bool any = false;
  // A first pass only asks whether there is anything to report, so an ordinary record returns
  // before the flags are set up.
  visitLeftOvers(record, [&](std::size_t) { any = true; });
  std::string out;
  if (!any) return out;
  std::array<bool, store::kRecordSize> differs{};
  visitLeftOvers(record, [&](std::size_t o) { differs[o] = true; });
  // Neighbouring flagged bytes join into one run: 41 and 0A at 105 and 106, and FF at 200, give
  // "105:410A 200:FF".
  for (std::size_t i = 0; i < store::kRecordSize;) {
    if (!differs[i]) {
      ++i;
      continue;
    }
    if (!out.empty()) out += ' ';
    out += std::to_string(i) + ':';
    for (; i < store::kRecordSize && differs[i]; ++i) {
      out += kHex[record.bytes[i] >> 4];
      out += kHex[record.bytes[i] & 15];
    }
  }
  return out;
}

std::string exportCsv(const DataSetImage& image, const ShownFilms& shown, bool all) {
  std::vector<Row> rows;
  // Needs at least two records. A placeholder equal to record 1 gets no row, because record 1
  // already gives its bytes.
  if (image.records[0].bytes != image.records[1].bytes) rows.push_back({0, false});
  for (const std::uint16_t p : shown.order) rows.push_back({p, false});
  if (all) {
    const std::set<std::uint16_t> listed(shown.order.begin(), shown.order.end());
    for (std::size_t p = 1; p < image.records.size(); ++p)
      if (!listed.count(static_cast<std::uint16_t>(p)))
        rows.push_back({static_cast<std::uint16_t>(p), true});
  }

  std::vector<std::string> raw;
  bool anyRaw = false;
  for (const Row& r : rows) {
    raw.push_back(rawBytesOf(image.records[r.record]));
    anyRaw = anyRaw || !raw.back().empty();
  }
  // Only a header word that disagrees with the number of films needs a column, such as 7 where 5
  // films are listed.
  const bool headerWord = !shown.controlRebuilt && !image.controlWords.empty() &&
                          image.controlWords[0] != shown.order.size();

  std::string out, line, text, quoted;
  // Only an estimate to save reallocations; longer rows are fine.
  out.reserve(rows.size() * 400);
  appendField(line, kRecordColumn.name, quoted);
  for (const ColumnDefinition& c : kFieldColumns) appendField(line, c.name, quoted);
  if (all) appendField(line, kDeletedColumn.name, quoted);
  if (anyRaw) appendField(line, kRawBytesColumn.name, quoted);
  if (headerWord) appendField(line, kHeaderWordColumn.name, quoted);
  out += line + "\r\n";

  // The optional cells must follow the same conditions and order as in the header, or the columns
  // shift.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const store::FilmRecord& record = image.records[rows[i].record];
    line.clear();
    appendField(line, std::to_string(rows[i].record), quoted);
    for (const ColumnDefinition& c : kFieldColumns) {
      const store::FieldPlace field = store::kFieldByFormLine[static_cast<std::size_t>(c.formLine)];
      // A length byte above the capacity would read into the next field; its true value goes to
      // Rohbytes.
      const std::size_t length = std::min<std::size_t>(record.bytes[field.offset], field.capacity);
      text.clear();
      appendCp437AsUtf8(
          text, {reinterpret_cast<const char*>(record.bytes.data()) + field.offset + 1, length});
      appendField(line, text, quoted);
    }
    if (all) appendField(line, rows[i].deleted ? "ja" : "", quoted);
    if (anyRaw) appendField(line, raw[i], quoted);
    // The word belongs to the whole data set, so only the first row carries it and the others stay
    // empty.
    if (headerWord) appendField(line, i == 0 ? std::to_string(image.controlWords[0]) : "", quoted);
    out += line;
    out += "\r\n";
  }
  return out;
}

}  // namespace swcsv
