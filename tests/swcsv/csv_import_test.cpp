// swcsv's import of CSV tables that are not what an export writes: every kind of bad input
// gets a message with its line and column, or is imported as the documentation says.
#include "tools/swcsv/csv_import.h"

#include <gtest/gtest.h>

#include <string>

#include "store/film_record.h"
#include "tests/support/seeded_random.h"

namespace {

using swcsv::Encoding;
using swcsv::ImportOptions;
using swcsv::ImportResult;

// Calls the CSV import directly, without starting swcsv, and examines the data file and control
// file it builds in memory. Each test passes a table through import(), which gathers the success
// flag, the result and all messages in one value; field() then reads single records back. Fixed
// tables pin down the messages and their positions, others the size limits and the numbering of
// records, and randomly damaged ones check that every outcome is either a consistent data set or a
// refusal with an error and no data.
struct Imported {
  bool ok = false;
  ImportResult result;
  std::string messages;  // errors and warnings, one a line
  // The division drops an incomplete record at the end, so where that matters the size has to be
  // checked for a remainder first.
  std::size_t records() const { return result.dataFile.size() / store::kRecordSize; }
  // The CP437 text of a field of physical record p.
  std::string field(std::size_t p, int formLine) const {
    store::FilmRecord r;
    // copy_n checks no bounds: p must be below records(), which is why callers assert the number
    // of records first.
    std::copy_n(result.dataFile.begin() + static_cast<std::ptrdiff_t>(p * store::kRecordSize),
                store::kRecordSize, r.bytes.begin());
    return r.field(formLine);
  }
};

// Errors and warnings share one string, so a test finds either with one search, and an empty
// string proves that there was neither.
Imported import(const std::string& csv, ImportOptions options = {}) {
  Imported out;
  out.ok = swcsv::importCsv(csv, options, out.result);
  for (const auto& e : out.result.errors) out.messages += e + "\n";
  for (const auto& w : out.result.warnings) out.messages += w + "\n";
  return out;
}

// A table with one title column and n films, titled "Film 1" to "Film n" by default.
std::string rows(int n, const std::string& title = "Film") {
  std::string csv = "Titel\n";
  for (int i = 1; i <= n; ++i) csv += title + " " + std::to_string(i) + "\n";
  return csv;
}

TEST(CsvImport, BadInputIsRefusedWithItsLineAndColumnOrImportedAsDocumented) {
  ImportOptions latin1, cp437, truncate, replace;
  latin1.encoding = Encoding::Latin1;
  cp437.encoding = Encoding::Cp437;
  truncate.truncate = true;
  replace.replaceUnknown = true;
  struct Case {
    const char* what;
    std::string csv;
    ImportOptions options;
    bool ok;
    std::string message;  // part of the messages; for a good import, "" or a warning
    std::string title;    // a good import: the first film's title (CP437)
  };
  // One character more than the 40 that a title holds.
  const std::string longTitle(41, 'x');
  // 10002 rows, of which two are marked deleted. The limit of 10000 counts only the films that are
  // not deleted, so this table has to pass.
  std::string withDeleted = "Titel,Gel\xC3\xB6scht\n";
  for (int i = 1; i <= 10000; ++i) withDeleted += "Film " + std::to_string(i) + ",\n";
  withDeleted += "Alt,ja\nAlt 2,ja\n";
  const Case cases[] = {
      {"BOM and CR LF",
       "\xEF\xBB\xBFTitel,Genre\r\nCasablanca,Drama\r\n",
       {},
       true,
       "",
       "Casablanca"},
      {"LF only, header names in any case and order",
       "genre , TITEL\nDrama,Casablanca\n",
       {},
       true,
       "",
       "Casablanca"},
      {"quoted comma and quotes", "Titel\n\"Ja, \"\"nein\"\"\"\n", {}, true, "", "Ja, \"nein\""},
      {"blanks are part of a value", "Titel\n  Blank davor\n", {}, true, "", "  Blank davor"},
      {"a line break inside a quoted value",
       "Titel,Genre\nx,\"zwei\nZeilen\"\n",
       {},
       false,
       "Zeile 2, Spalte 2 (Genre), Zeichen 5: Steuerzeichen",
       ""},
      {"empty lines count for the line numbers",
       "Titel,Länge\n\nA,1\n\n\nB,x\n",
       {},
       false,
       "Zeile 6, Spalte 2 (Länge): \"x\": das Feld nimmt nur Ziffern an",
       ""},
      {"empty lines are skipped", "Titel\n\nA\n\nB\n\n", {}, true, "", "A"},
      {"a missing header", "Casablanca,Drama\n", {}, false, "Zeile 1: Die Kopfzeile fehlt", ""},
      {"a duplicate column",
       "Titel,Genre,titel\na,b,c\n",
       {},
       false,
       "Zeile 1, Spalte 3: Die Spalte \"Titel\" steht schon in Spalte 1",
       ""},
      {"an unknown column is left out",
       "Titel,Bewertung\nA,5\n",
       {},
       true,
       "Zeile 1, Spalte 2: Die Spalte \"Bewertung\" ist unbekannt",
       "A"},
      {"a short row", "Titel,Genre,Regie\nA\n", {}, true, "", "A"},
      {"a long row", "Titel\nA,B\n", {}, false, "Zeile 2: 2 Felder, die Kopfzeile hat nur 1", ""},
      {"empty cells beyond the header", "Titel\nA,,\n", {}, true, "", "A"},
      {"invalid UTF-8",
       "Titel\nCaf\xE9 au lait\n",
       {},
       false,
       "Zeile 2, Byte 4: ungültiges Zeichen",
       ""},
      {"Latin-1 on request", "Titel\nCaf\xE9\n", latin1, true, "", "Caf\x82"},
      {"CP437 on request",
       "Titel\n\x81"
       "ber\n",
       cp437, true, "",
       "\x81"
       "ber"},
      {"a character CP437 lacks",
       "Titel\n5 €uro\n",
       {},
       false,
       "Zeile 2, Spalte 1 (Titel), Zeichen 3: \"€\" gibt es in Codepage 437 nicht",
       ""},
      {"--replace-unknown", "Titel\n5 €uro\n", replace, true, "", "5 ?uro"},
      {"a value longer than its field",
       "Titel\n" + longTitle + "\n",
       {},
       false,
       "Zeile 2, Spalte 1 (Titel): 41 Zeichen, das Feld faßt 40",
       ""},
      {"--truncate", "Titel\n" + longTitle + "\n", truncate, true, "", std::string(40, 'x')},
      {"letters in a number field",
       "Titel,FSK\nA,a6\n",
       {},
       false,
       "Zeile 2, Spalte 2 (FSK): \"a6\": das Feld nimmt nur Ziffern an",
       ""},
      {"letters in a text field of numbers",
       "Titel,Kassette,Start\nA,12a,0:45\n",
       {},
       true,
       "",
       "A"},
      {"a stray quote",
       "Titel\nDer \"Pate\"\n",
       {},
       false,
       "Zeile 2, Spalte 1: kein gültiges CSV",
       ""},
      {"an open quote",
       "Titel\n\"Der Pate\n",
       {},
       false,
       "Zeile 2: Ein Feld in Anführungszeichen endet nicht",
       ""},
      {"an empty file", "", {}, false, "Die Tabelle ist leer", ""},
      {"a header without films", "Titel,Genre\n", {}, false, "Die Tabelle enthält keinen Film", ""},
      {"only deleted films",
       "Titel,Gelöscht\nA,ja\n",
       {},
       false,
       "Die Tabelle enthält keinen Film",
       ""},
      {"a bad deleted mark",
       "Titel,Gelöscht\nA,vielleicht\n",
       {},
       false,
       "Zeile 2, Spalte 2 (Gelöscht): \"vielleicht\" ist weder",
       ""},
      {"a bad record number",
       "Satz,Titel\nerster,A\n",
       {},
       false,
       "Zeile 2, Spalte 1 (Satz): \"erster\" ist keine Satznummer",
       ""},
      {"one record number, two films",
       "Satz,Titel\n1,A\n1,B\n",
       {},
       false,
       "Zeile 3: Satz 1 steht schon in Zeile 2, mit anderem Inhalt",
       ""},
      {"bad raw bytes",
       "Titel,Rohbytes\nA,12:XY\n",
       {},
       false,
       "Zeile 2, Spalte 2 (Rohbytes): \"12:XY\" ist keine Angabe OFFSET:HEX",
       ""},
      {"10000 films", rows(10000), {}, true, "", "Film 1"},
      {"10000 films and deleted ones beside", withDeleted, {}, true, "", "Film 1"},
      {"10001 films",
       rows(10001),
       {},
       false,
       "Die Tabelle hat mehr als 10000 Filme; SPULWERK hält höchstens 10000",
       ""},
  };
  for (const Case& c : cases) {
    const Imported r = import(c.csv, c.options);
    EXPECT_EQ(r.ok, c.ok) << c.what << "\n" << r.messages;
    // An empty message forbids warnings too, so a table that imports with a warning has to name
    // it.
    if (c.message.empty()) {
      EXPECT_EQ(r.messages, "") << c.what;
    } else {
      EXPECT_NE(r.messages.find(c.message), std::string::npos) << c.what << "\n" << r.messages;
    }
    if (c.ok) {
      // Record 0 and the first film; without both, reading record 1 below would run past the data.
      ASSERT_GE(r.records(), 2u) << c.what;
      // Titles are compared in CP437, whatever the encoding of the table: é arrives as E9 in
      // Latin-1 and is stored as 82.
      EXPECT_EQ(r.field(1, store::kTitle), c.title) << c.what;
    } else {
      // A refused table must not leave part of a data file behind.
      EXPECT_EQ(r.result.dataFile, "") << c.what;
    }
  }
}

TEST(CsvImport, AFiftyMegabyteTableIsRefusedAtOnce) {
  // 200000 films of 250 bytes each, and one film with a value of 50 MB.
  std::string many = "Titel,Kurzinfo 1\n";
  // Each row is 246 bytes, so the loop makes about 213000 films, far above the limit of 10000.
  const std::string filler(240, 'x');
  while (many.size() < 50u * 1024 * 1024) many += "Film," + filler + "\n";
  const Imported a = import(many);
  EXPECT_FALSE(a.ok);
  EXPECT_NE(a.messages.find("mehr als 10000 Filme"), std::string::npos) << a.messages;
  // 50 * 1024 * 1024 is the 52428800 in the expected message, which gives the length of the value
  // instead of the value itself.
  const Imported b = import("Titel\n\"" + std::string(50u * 1024 * 1024, 'y') + "\"\n");
  EXPECT_FALSE(b.ok);
  EXPECT_NE(b.messages.find("Zeile 2, Spalte 1 (Titel): 52428800 Zeichen, das Feld faßt 40"),
            std::string::npos)
      << b.messages.substr(0, 300);
}

TEST(CsvImport, NumberedRowsKeepTheirRecordsAndTheOthersFollow) {
  // Rows with a number are sorted by it and the gaps closed: 10, 20 and 30 become records 1, 2 and
  // 3. "Neu" has no number and follows as record 4. The second row for A repeats number 10 with
  // the same content, so it shares record 1 and adds only another list entry. With record 0 that
  // makes five records.
  const Imported r = import("Titel,Satz,Gelöscht\nC,30,\nA,10,\nNeu,,\nB,20,ja\nA,10,\n");
  ASSERT_TRUE(r.ok) << r.messages;
  ASSERT_EQ(r.records(), 5u);
  EXPECT_EQ(r.field(0, store::kTitle), "A");  // record 0: a copy of the first record
  EXPECT_EQ(r.field(1, store::kTitle), "A");
  EXPECT_EQ(r.field(2, store::kTitle), "B");
  EXPECT_EQ(r.field(3, store::kTitle), "C");
  EXPECT_EQ(r.field(4, store::kTitle), "Neu");
  // Header 4, then C, A, Neu, A (B is deleted).
  EXPECT_EQ(r.result.controlFile, std::string("\x04\0\x03\0\x01\0\x04\0\x01\0", 10));
}

}  // namespace

namespace {

// Tables damaged at random from a good one (bytes flipped, cut, doubled, CSV's own characters
// put in): the import never crashes, and it either makes a data set that opens (a whole
// number of records, every entry naming one) or says why not, with nothing made.
TEST(CsvImport, TablesDamagedAtRandomAreImportedOrRefusedCleanly) {
  // The starting table already has a BOM, a row for record 0, rows out of order, a deleted film,
  // raw bytes and doubled quotes, so small edits reach the code for each of them.
  const std::string good =
      "\xEF\xBB\xBF\"Satz\",\"Titel\",\"Genre\",\"Länge\",\"Gelöscht\",\"Rohbytes\","
      "\"Kopfwort\"\r\n"
      "\"0\",\"Platzhalter\",\"\",\"\",\"\",\"\",\"7\"\r\n"
      "\"2\",\"Das Boot\",\"Kriegsfilm\",\"149\",\"\",\"30:4142\",\"\"\r\n"
      "\"1\",\"Der große Diktator\",\"Komödie\",\"125\",\"ja\",\"\",\"\"\r\n"
      "\"3\",\"M, \"\"eine\"\" Stadt\",\"Krimi\",\"\",\"\",\"\",\"\"\r\n";
  static constexpr char kCsvCharacters[] = "\",\r\n\xC3\xA4\xE2\x82\xAC\x80\0:";
  // The explicit length keeps the zero byte and the colon after it. Single bytes are picked from
  // this string, so a part of a multi-byte character often lands alone and makes the UTF-8
  // invalid.
  const std::string csvCharacters(kCsvCharacters, sizeof kCsvCharacters - 1);
  // The fixed seed repeats the same 3000 tables in each run, so the round number in a failure
  // message is enough to find its table again.
  testing_support::SeededRandom random(20261223);
  auto below = [&](std::size_t n) {
    return static_cast<std::size_t>(random.below(static_cast<int>(n)));
  };
  int imported = 0, refused = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string csv = good;
    const std::size_t edits = 1 + below(4);
    // Earlier edits can erase the whole table. Stop then, because below(0) would divide by zero.
    for (std::size_t e = 0; e < edits && !csv.empty(); ++e) {
      const std::size_t at = below(csv.size());
      switch (below(4)) {
        case 0:
          csv[at] = static_cast<char>(below(256));
          break;
        case 1:
          // Cuts 1 to 8 bytes; erase stops at the end of the string, as does substr in the next
          // case.
          csv.erase(at, 1 + below(8));
          break;
        case 2:
          // Doubles up to 39 bytes in place, which can repeat a delimiter, a cell or the end of a
          // row.
          csv.insert(at, csv.substr(at, below(40)));
          break;
        default:
          csv.insert(at, 1, csvCharacters[below(csvCharacters.size())]);
          break;
      }
    }
    ImportOptions options;
    // Both options turn certain errors into changed values, so varying them sends similar damage
    // down both paths.
    options.truncate = below(2) == 0;
    options.replaceUnknown = below(2) == 0;
    const Imported r = import(csv, options);
    ++(r.ok ? imported : refused);
    if (!r.ok) {
      // A refusal needs an error as its reason; a warning alone would not explain it.
      EXPECT_FALSE(r.result.errors.empty()) << round;
      EXPECT_EQ(r.result.dataFile, "") << round;
      continue;
    }
    ASSERT_EQ(r.result.dataFile.size() % store::kRecordSize, 0u) << round;
    const std::size_t records = r.records();
    const std::string& control = r.result.controlFile;
    // The header word and at least one entry, since a table without films is refused.
    ASSERT_GE(control.size(), 4u) << round;
    // Starts at 2 to skip the header word, which is a count and not a record number.
    for (std::size_t i = 2; i + 1 < control.size(); i += 2) {
      // Without the casts to unsigned char, a byte from 80 up could be negative where char is
      // signed and would set all the higher bits of p.
      const std::size_t p =
          static_cast<unsigned char>(control[i]) |
          (static_cast<std::size_t>(static_cast<unsigned char>(control[i + 1])) << 8);
      // Entry 0 would list record 0, which is no film, and an entry equal to records would point
      // just past the last one.
      EXPECT_TRUE(p >= 1 && p < records) << round << ": entry " << p << " of " << records;
    }
  }
  // Both ways out are taken often.
  EXPECT_GT(imported, 150);
  // The two bounds are far below the 3000 rounds. They fail if a change to the edits or to the
  // import makes nearly all tables end the same way, which would leave the checks for the other
  // outcome hardly used.
  EXPECT_GT(refused, 300);
}

}  // namespace
