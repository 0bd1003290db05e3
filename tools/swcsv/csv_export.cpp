#include "tools/swcsv/csv_export.h"

#include <csv.h>

#include <set>

#include "tools/swcsv/columns.h"
#include "tools/swcsv/text_codec.h"

namespace swcsv {

namespace {

void appendField(std::string& row, std::string_view utf8) {
  if (!row.empty()) row += ',';
  std::string quoted(utf8.size() * 2 + 2, '\0');
  const std::size_t n = csv_write(quoted.data(), quoted.size(), utf8.data(), utf8.size());
  row.append(quoted.data(), n);
}

struct Row {
  std::uint16_t record;
  bool deleted;
};

}  // namespace

std::string rawBytesOf(const store::FilmRecord& record) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const store::FilmRecord plain = canonicalRecord(record);
  std::string out;
  for (std::size_t i = 0; i < store::kRecordSize;) {
    if (record.bytes[i] == plain.bytes[i]) {
      ++i;
      continue;
    }
    if (!out.empty()) out += ' ';
    out += std::to_string(i) + ':';
    for (; i < store::kRecordSize && record.bytes[i] != plain.bytes[i]; ++i) {
      out += kHex[record.bytes[i] >> 4];
      out += kHex[record.bytes[i] & 15];
    }
  }
  return out;
}

std::string exportCsv(const DataSetImage& image, const ShownFilms& shown, bool all) {
  std::vector<Row> rows;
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
  const bool headerWord = !shown.controlRebuilt && !image.controlWords.empty() &&
                          image.controlWords[0] != shown.order.size();

  std::string out, line;
  appendField(line, kRecordColumn.name);
  for (const ColumnSpec& c : kFieldColumns) appendField(line, c.name);
  if (all) appendField(line, kDeletedColumn.name);
  if (anyRaw) appendField(line, kRawBytesColumn.name);
  if (headerWord) appendField(line, kHeaderWordColumn.name);
  out += line + "\r\n";

  for (std::size_t i = 0; i < rows.size(); ++i) {
    const store::FilmRecord& record = image.records[rows[i].record];
    line.clear();
    appendField(line, std::to_string(rows[i].record));
    for (const ColumnSpec& c : kFieldColumns)
      appendField(line, cp437ToUtf8(record.field(c.formLine)));
    if (all) appendField(line, rows[i].deleted ? "ja" : "");
    if (anyRaw) appendField(line, raw[i]);
    if (headerWord) appendField(line, i == 0 ? std::to_string(image.controlWords[0]) : "");
    out += line + "\r\n";
  }
  return out;
}

}  // namespace swcsv
