/*
 * Turns a CSV table into the two byte strings of a data set, all in memory. importCsv converts the
 * input to UTF-8 and feeds it to libcsv through parseTable; a Collector gathers the fields of a
 * row and passes the finished row to a RowReader, which takes the first as the header and makes a
 * Film of each later one. When the table has ended without an error, the films get physical
 * numbers and are laid out as records and control words. Messages collect in ImportResult, and the
 * output strings are filled last, after the checks that can refuse.
 */
#include "tools/swcsv/csv_import.h"

#include <csv.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>

#include "pc/cp437.h"
#include "store/data_set.h"
#include "store/film_record.h"
#include "tools/swcsv/columns.h"

namespace swcsv {

namespace {

constexpr std::size_t kMostErrors = 30;
constexpr std::size_t kMostRecords = 65536;  // physical numbers a control word can hold

// One row as libcsv hands it over: cells[0 .. count) hold it; the strings behind are kept for
// the next row, so that a long table costs few allocations.
struct TableRow {
  std::size_t line = 0;  // where the row starts in the file
  std::size_t count = 0;
  std::vector<std::string> cells;
};

// libcsv's callbacks hand each row on as it completes; the caller feeds one line at a time so
// that every row knows the line it starts on.
struct Collector {
  TableRow current;
  // Number of the line last fed, from 1; rowStart stays behind it while a quoted field runs over
  // several lines.
  std::size_t line = 0;
  std::size_t rowStart = 0;
  std::size_t rows = 0;
  // Set by onRow or by handle itself; from then on rows are dropped and parseTable feeds no more
  // lines.
  bool tooMany = false;
  // Gets a reference to current, which the next row overwrites: what must last has to be copied
  // out.
  std::function<void(const TableRow&)> handle;
};

// Stores the field at cells[count], in a string left by an earlier row if there is one. The bytes
// are copied here because libcsv reuses its buffer for the next field.
void onField(void* data, std::size_t length, void* self) {
  auto& c = *static_cast<Collector*>(self);
  TableRow& row = c.current;
  // Taken with the first field: when a quoted field holds line breaks, the row ends on a later
  // line than it starts.
  if (row.count == 0) row.line = c.rowStart;
  if (row.count < row.cells.size())
    row.cells[row.count].assign(static_cast<const char*>(data), length);
  else
    row.cells.emplace_back(static_cast<const char*>(data), length);
  ++row.count;
}

// The unused first argument is the character that ended the row, or -1 from csv_fini.
void onRow(int, void* self) {
  auto& c = *static_cast<Collector*>(self);
  // Deleted rows don't count towards the film limit, so rows are counted here as well: 65538 are
  // handled, the next one sets the flag.
  if (++c.rows > kMostRecords + 2) c.tooMany = true;  // header, placeholder, films
  if (!c.tooMany) c.handle(c.current);
  // Needed for a dropped row too, or the next row's fields would be added behind its own.
  c.current.count = 0;
}

int noSpaces(unsigned char) { return 0; }  // RFC 4180: blanks belong to the field

std::string at(std::size_t line) { return "Zeile " + std::to_string(line); }

std::string at(std::size_t line, std::size_t column, std::string_view name) {
  return at(line) + ", Spalte " + std::to_string(column) + " (" + std::string(name) + ")";
}

bool parseTable(const std::string& utf8, Collector& table, std::vector<std::string>& errors) {
  csv_parser parser;
  // CSV_STRICT makes a stray quotation mark an error, CSV_STRICT_FINI one that is still open at
  // the end; without them libcsv would accept both.
  if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) {
    errors.push_back("Kein Speicher für den CSV-Leser.");
    return false;
  }
  // By default libcsv trims blanks and tabs around unquoted fields and allows them beside the
  // quotation marks. With this function they are kept, and a blank behind a closing mark is a
  // syntax error.
  csv_set_space_func(&parser, noSpaces);
  // libcsv grows a field's buffer by this much at a time: in small steps an overlong value
  // would be copied over and over.
  csv_set_blk_size(&parser, 1 << 20);
  bool ok = true;
  std::size_t start = 0;
  while (ok && start < utf8.size() && !table.tooMany) {
    // The line includes its break. In "a\nb" the first round finds 1 and ends at 2; the second
    // finds nothing, so size - 1 = 2 is taken and the line ends at 3, the end of the text.
    const std::size_t end = std::min(utf8.find('\n', start), utf8.size() - 1) + 1;
    ++table.line;
    if (parser.pstate == 0 && parser.entry_pos == 0) table.rowStart = table.line;
    const std::size_t length = end - start;
    // In strict mode csv_parse stops early at a misplaced quotation mark. count holds the fields
    // finished before it, hence the + 1 for the column.
    if (csv_parse(&parser, utf8.data() + start, length, onField, onRow, &table) != length) {
      errors.push_back(at(table.line) + ", Spalte " + std::to_string(table.current.count + 1) +
                       ": kein gültiges CSV (ein Anführungszeichen mitten im Feld oder hinter "
                       "dem schließenden).");
      ok = false;
    }
    start = end;
  }
  // A last row without a line break is completed here, so handle can still run and set tooMany;
  // the caller has to test that flag even when the result is true.
  if (ok && !table.tooMany && csv_fini(&parser, onField, onRow, &table) != 0) {
    errors.push_back(at(table.rowStart) +
                     ": Ein Feld in Anführungszeichen endet nicht bis zum "
                     "Dateiende.");
    ok = false;
  }
  csv_free(&parser);
  return ok;
}

// Takes digits alone, no sign or blank. Six characters give at most 999999, so v can't overflow;
// leading zeros use up that length: "000007" is 7, "0000007" is refused.
std::optional<std::uint32_t> number(std::string_view s, std::uint32_t limit) {
  if (s.empty() || s.size() > 6) return std::nullopt;
  std::uint32_t v = 0;
  for (const char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + static_cast<std::uint32_t>(c - '0');
  }
  if (v > limit) return std::nullopt;
  return v;
}

// Setting bit 0x20 folds ASCII case. Other characters can fall together too, but a letter matches
// just its own two cases, which is enough for "ja" and "nein".
bool lowerEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if ((a[i] | 0x20) != (b[i] | 0x20)) return false;
  return true;
}

// Bytes to put at offset within one record. parseRawBytes ensures that they end inside the record;
// applyPatches indexes without a test of its own.
struct Patch {
  std::size_t offset;
  std::vector<std::uint8_t> bytes;
};

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// "OFFSET:HEX OFFSET:HEX ...", as rawBytesOf writes it.
bool parseRawBytes(std::string_view text, std::vector<Patch>& patches) {
  // An empty cell is valid and gives no patches. After a bad entry the patches before it stay in
  // the list, but readRow then records an error and the import is refused.
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    const std::size_t colon = text.find(':', i);
    if (colon == std::string_view::npos) return false;
    const auto offset = number(text.substr(i, colon - i), store::kRecordSize - 1);
    if (!offset) return false;
    Patch p{*offset, {}};
    // "12:0AFF" gives offset 12 with the bytes 10 and 255. An odd digit is refused, either because
    // the text ends or because the blank behind it is no hex digit.
    for (i = colon + 1; i < text.size() && text[i] != ' '; i += 2) {
      if (i + 1 >= text.size()) return false;
      const int hi = hexDigit(text[i]), lo = hexDigit(text[i + 1]);
      if (hi < 0 || lo < 0) return false;
      p.bytes.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
    }
    // The end counts as well as the start: at offset 966 of a 967-byte record there is room for
    // one byte.
    if (p.bytes.empty() || p.offset + p.bytes.size() > store::kRecordSize) return false;
    patches.push_back(std::move(p));
  }
  return true;
}

// The bytes a patch may change: those behind each field's text, and the length byte of a field
// whose text fills it, to a value above the capacity (as a damaged record holds it). A patch
// that meets a text edited since the export leaves that text alone.
void applyPatches(const std::vector<Patch>& patches, store::FilmRecord& record) {
  if (patches.empty()) return;
  enum class Room : std::uint8_t { None, Fill, LengthAbove };
  // One mark per byte, set before the first patch is applied, so that a raised length byte doesn't
  // alter what other patches may touch. Bytes outside the fields stay None.
  std::array<Room, store::kRecordSize> room{};
  for (int line = 1; line <= 26; ++line) {
    const store::FieldPlace field = store::kFieldByFormLine[static_cast<std::size_t>(line)];
    // A field is a length byte with capacity bytes of text behind it. With capacity 10 and length
    // 7, offset + 8 to offset + 10 may be filled, and the length byte is left alone.
    const int length = record.bytes[field.offset];
    for (int k = length + 1; k <= field.capacity; ++k)
      room[field.offset + static_cast<std::size_t>(k)] = Room::Fill;
    if (length == field.capacity) room[field.offset] = Room::LengthAbove;
  }
  for (const Patch& p : patches)
    for (std::size_t k = 0; k < p.bytes.size(); ++k) {
      const std::size_t o = p.offset + k;
      // Judged byte by byte: a patch that reaches into edited text still fills the bytes behind
      // it.
      const bool fits =
          room[o] == Room::Fill || (room[o] == Room::LengthAbove && p.bytes[k] > record.bytes[o]);
      if (fits) record.bytes[o] = p.bytes[k];
    }
}

// A cell's place for messages, spelt out only when one is needed.
struct Place {
  std::size_t line, column;
  std::string_view name;
  std::string text() const { return at(line, column, name); }
};

// One row below the header. number is empty without a Satz and 0 for the placeholder; a deleted
// film still goes into the data file but not into the control file.
struct Film {
  std::size_t line = 0;
  store::FilmRecord record;
  std::optional<std::uint32_t> number;  // Satz
  bool deleted = false;
};

// Checks cells and fills films. readHeader has to run first, as columns_ tells readRow what each
// cell is; options and result are held by reference and must outlive the reader.
class RowReader {
 public:
  RowReader(const ImportOptions& options, ImportResult& result)
      : options_(options), result_(result) {}

  bool readHeader(const TableRow& header) {
    bool any = false;
    for (std::size_t c = 0; c < header.count; ++c) {
      // Unknown names get an empty entry rather than none, so that cell c of a later row still
      // belongs to columns_[c].
      const auto column = columnNamed(header.cells[c]);
      columns_.push_back(column);
      if (!column) {
        if (!header.cells[c].empty())
          result_.warnings.push_back(at(header.line) + ", Spalte " + std::to_string(c + 1) +
                                     ": Die Spalte \"" + header.cells[c] +
                                     "\" ist unbekannt und wird übergangen.");
        continue;
      }
      any = true;
      // Compares the names of the columns found, not the cells' texts, so a second spelling of the
      // same column is caught too.
      for (std::size_t k = 0; k < c; ++k)
        if (columns_[k] && columns_[k]->name == column->name) {
          error(at(header.line) + ", Spalte " + std::to_string(c + 1) + ": Die Spalte \"" +
                std::string(column->name) + "\" steht schon in Spalte " + std::to_string(k + 1) +
                ".");
        }
    }
    if (!any)
      error(at(header.line) +
            ": Die Kopfzeile fehlt: die erste Zeile nennt keine Spalte "
            "(Titel, Originaltitel, Genre, ...; siehe swcsv --help).");
    return result_.errors.empty();
  }

  void readRow(const TableRow& row, std::vector<Film>& films,
               std::optional<std::uint32_t>& headerWord) {
    // Added before any check, because importCsv looks at films.back() after each call, even for a
    // row with errors.
    Film& film = films.emplace_back();
    film.line = row.line;
    std::vector<Patch> patches;
    // Extra cells pass when they are empty, as trailing commas give them.
    for (std::size_t c = columns_.size(); c < row.count; ++c)
      if (!row.cells[c].empty()) {
        error(at(row.line) + ": " + std::to_string(row.count) + " Felder, die Kopfzeile hat nur " +
              std::to_string(columns_.size()) + " Spalten.");
        return;
      }
    for (std::size_t c = 0; c < columns_.size() && c < row.count; ++c) {
      if (!columns_[c]) continue;
      const ColumnDefinition& column = *columns_[c];
      const std::string& cell = row.cells[c];
      const Place where{row.line, c + 1, column.name};
      switch (column.kind) {
        case Column::Field:
          readField(cell, column.formLine, where, film.record);
          break;
        case Column::Record:
          // An empty cell must not become number 0, which would make the row the placeholder.
          if (cell.empty()) break;
          film.number = number(cell, kMostRecords - 1);
          if (!film.number)
            error(where.text() + ": \"" + cell + "\" ist keine Satznummer (0 bis 65535).");
          break;
        case Column::Deleted:
          if (lowerEquals(cell, "ja"))
            film.deleted = true;
          else if (!cell.empty() && !lowerEquals(cell, "nein"))
            error(where.text() + ": \"" + cell + "\" ist weder \"ja\" noch \"nein\".");
          break;
        case Column::RawBytes:
          if (!parseRawBytes(cell, patches))
            error(where.text() + ": \"" + cell + "\" ist keine Angabe OFFSET:HEX.");
          break;
        case Column::HeaderWord:
          // Once a row has given the word, later cells of this column are passed over unchecked.
          if (cell.empty() || headerWord) break;
          headerWord = number(cell, 65535);
          if (!headerWord)
            error(where.text() + ": \"" + cell + "\" ist kein Kopfwort (0 bis 65535).");
          break;
      }
    }
    // Comes after the loop, wherever the column stands, because the room for patches depends on
    // the final length of each text.
    applyPatches(patches, film.record);
  }

  bool tooManyErrors() const { return result_.errors.size() >= kMostErrors; }

 private:
  // The 30th message brings the closing line with it. The list then has 31 entries, so neither
  // test holds again, and importCsv reads no further rows.
  void error(std::string text) {
    if (result_.errors.size() < kMostErrors) result_.errors.push_back(std::move(text));
    if (result_.errors.size() == kMostErrors)
      result_.errors.push_back("Weitere Fehler übergangen.");
  }

  void readField(const std::string& utf8, int formLine, const Place& where,
                 store::FilmRecord& record) {
    // Converted before it is measured, since the capacity counts CP437 bytes: "Ü" takes two bytes
    // in UTF-8 but one in the record.
    std::string cp437, bad;
    std::size_t position = 0;
    if (!valueToCp437(utf8, options_.replaceUnknown, cp437, position, bad)) {
      const bool control =
          bad.size() == 1 && (static_cast<unsigned char>(bad[0]) < 0x20 || bad[0] == 0x7F);
      error(where.text() + ", Zeichen " + std::to_string(position) + ": " +
            (control
                 ? std::string("Steuerzeichen (Zeilenumbruch, Tabulator, ...) gehören in kein Feld")
                 : "\"" + bad + "\" gibt es in Codepage 437 nicht") +
            " (--replace-unknown setzt \"?\").");
      return;
    }
    const std::uint8_t capacity =
        store::kFieldByFormLine[static_cast<std::size_t>(formLine)].capacity;
    if (cp437.size() > capacity) {
      if (!options_.truncate) {
        error(where.text() + ": " + std::to_string(cp437.size()) + " Zeichen, das Feld faßt " +
              std::to_string(capacity) + " (--truncate kürzt).");
        return;
      }
      cp437.resize(capacity);
    }
    // Looks at the text as it will be stored, after any cut; an empty value passes.
    if (store::kRecordFormDigitsOnly[static_cast<std::size_t>(formLine)] &&
        !std::all_of(cp437.begin(), cp437.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) {
      error(where.text() + ": \"" + utf8 + "\": das Feld nimmt nur Ziffern an.");
      return;
    }
    record.setField(formLine, cp437);
  }

  const ImportOptions& options_;
  ImportResult& result_;
  std::vector<std::optional<ColumnDefinition>> columns_;
};

// Low byte first: 10000 is 0x2710 and becomes 0x10, 0x27. Higher bits would be lost, so callers
// keep w to 65535 at most.
void putWord(std::string& out, std::uint32_t w) {
  out += static_cast<char>(w & 0xFF);
  out += static_cast<char>((w >> 8) & 0xFF);
}

// A view into r, not a copy: r must outlive it.
std::string_view bytesOf(const store::FilmRecord& r) {
  return {reinterpret_cast<const char*>(r.bytes.data()), r.bytes.size()};
}

}  // namespace

bool importCsv(std::string bytes, const ImportOptions& options, ImportResult& result) {
  result = ImportResult{};
  std::size_t badOffset = 0;
  std::string why;
  if (!inputToUtf8(bytes, options.encoding, badOffset, why)) {
    const std::size_t lineStart = bytes.rfind('\n', badOffset == 0 ? 0 : badOffset - 1);
    const std::size_t line =
        1 + static_cast<std::size_t>(std::count(
                bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(badOffset), '\n'));
    const std::size_t column =
        badOffset - (lineStart == std::string::npos || badOffset == 0 ? 0 : lineStart + 1) + 1;
    result.errors.push_back(at(line) + ", Byte " + std::to_string(column) + ": " + why +
                            (options.encoding == Encoding::Utf8
                                 ? " in UTF-8 (andere Tabellen mit --encoding latin1 oder cp437)."
                                 : "."));
    return false;
  }
  // Rows become films as libcsv completes them: the header first, then one film a row.
  RowReader reader(options, result);
  std::vector<Film> films;
  const auto lines = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
  // Capped because the line count can far exceed the films allowed, for instance through breaks
  // inside quoted fields.
  films.reserve(std::min<std::size_t>(lines + 1, store::kMaxEntries + 2));
  std::optional<std::uint32_t> headerWord;
  bool headerSeen = false, headerOk = false;
  std::size_t listed = 0;
  Collector table;
  // After a bad header the rows pass unread, but libcsv goes on checking their syntax.
  table.handle = [&](const TableRow& row) {
    if (!headerSeen) {
      headerSeen = true;
      headerOk = reader.readHeader(row);
    } else if (headerOk && !reader.tooManyErrors()) {
      reader.readRow(row, films, headerWord);
      // A table of more films than SPULWERK holds is refused as soon as that is certain.
      const Film& f = films.back();
      if (!f.deleted && !(f.number && *f.number == 0) && ++listed > store::kMaxEntries)
        table.tooMany = true;
    }
  };
  if (!parseTable(bytes, table, result.errors)) return false;
  if (table.tooMany) {
    result.errors.push_back("Die Tabelle hat mehr als 10000 Filme; SPULWERK hält höchstens 10000.");
    return false;
  }
  if (!headerSeen) {
    result.errors.push_back("Die Tabelle ist leer: es fehlen die Kopfzeile und die Filme.");
    return false;
  }
  // Tested after the whole table, so that the errors of many rows are reported together.
  if (!result.errors.empty()) return false;

  // Record 0: the "Satz 0" row; the physical numbers of the others by their Satz, then the
  // rows without one.
  std::optional<store::FilmRecord> placeholder;
  std::map<std::uint32_t, std::size_t> byNumber;  // Satz -> first row with it
  for (std::size_t i = 0; i < films.size(); ++i) {
    const Film& f = films[i];
    if (!f.number) continue;
    if (*f.number == 0) {
      if (placeholder) {
        result.errors.push_back(at(f.line) + ": Satz 0 steht zum zweiten Mal in der Tabelle.");
        return false;
      }
      placeholder = f.record;
      continue;
    }
    // A repeated Satz is accepted when both records are equal byte for byte; the control file then
    // lists that one record twice.
    const auto [it, added] = byNumber.emplace(*f.number, i);
    if (!added && films[it->second].record.bytes != f.record.bytes) {
      result.errors.push_back(at(f.line) + ": Satz " + std::to_string(*f.number) +
                              " steht schon in " + at(films[it->second].line) +
                              ", mit anderem Inhalt.");
      return false;
    }
  }
  // Rows with Satz 5, 2, 5 and none: Satz 2 becomes record 1, Satz 5 record 2, the last row record
  // 3, and the entries are 2, 1, 2, 3.
  std::map<std::uint32_t, std::size_t> physicalOf;  // Satz -> physical number
  // Points into films, which must not grow from here on.
  std::vector<const store::FilmRecord*> records;    // physical 1.. in order
  for (const auto& [n, row] : byNumber) {
    records.push_back(&films[row].record);
    physicalOf[n] = records.size();
  }
  // 0 marks the placeholder row, which the entries leave out.
  std::vector<std::size_t> physicalOfRow(films.size(), 0);
  for (std::size_t i = 0; i < films.size(); ++i) {
    if (films[i].number && *films[i].number == 0) continue;
    if (films[i].number) {
      physicalOfRow[i] = physicalOf[*films[i].number];
    } else {
      records.push_back(&films[i].record);
      physicalOfRow[i] = records.size();
    }
  }
  std::vector<std::size_t> entries;
  for (std::size_t i = 0; i < films.size(); ++i)
    if (physicalOfRow[i] != 0 && !films[i].deleted) entries.push_back(physicalOfRow[i]);

  // An entry implies a record, so records.front() below exists.
  if (entries.empty()) {
    result.errors.push_back("Die Tabelle enthält keinen Film.");
    return false;
  }
  // Record 0 takes a number as well, which leaves 1 to 65535 for the others.
  if (records.size() + 1 > kMostRecords) {
    result.errors.push_back(
        "Die Tabelle hat mehr Sätze, als eine Kontrolldatei zählen kann (65535).");
    return false;
  }

  result.dataFile.reserve((records.size() + 1) * store::kRecordSize);
  result.dataFile += bytesOf(placeholder ? *placeholder : *records.front());
  for (const store::FilmRecord* r : records) result.dataFile += bytesOf(*r);
  // A Kopfwort from the table is written as it stands, even if it differs from the number of
  // entries.
  putWord(result.controlFile, headerWord.value_or(static_cast<std::uint32_t>(entries.size())));
  for (const std::size_t p : entries) putWord(result.controlFile, static_cast<std::uint32_t>(p));
  result.films = entries.size();
  return true;
}

}  // namespace swcsv
