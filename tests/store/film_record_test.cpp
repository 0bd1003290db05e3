/*
 * Pins down the 967-byte film record and its exchange with the 26-line input form. A field is a
 * length byte followed by room for its full capacity, addressed by form line; setField cuts text
 * to that capacity and field never reads beyond it. One table of offsets serves the record tests,
 * while the form tests pass texts through formToRecord and recordToForm and check the screen
 * layout, the digit flags and the labels against each other.
 */
#include "store/film_record.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using namespace pc::literals;
using store::FilmRecord;

// The offset is that of the length byte; the text takes the capacity bytes behind it.
struct FieldCase {
  int line;
  int offset;
  int capacity;
};

// Where each form line's field lies in the 967 bytes; the last four lines are stored in the
// order cassette, start, free time, age rating.
const FieldCase kFieldCases[] = {
    {1, 0, 40},    {2, 41, 40},   {3, 82, 20},   {4, 103, 55},  {5, 159, 55},  {6, 215, 55},
    {7, 271, 55},  {8, 327, 18},  {9, 346, 25},  {10, 372, 55}, {11, 428, 55}, {12, 484, 55},
    {13, 540, 55}, {14, 596, 55}, {15, 652, 55}, {16, 708, 55}, {17, 764, 55}, {18, 820, 55},
    {19, 876, 55}, {20, 932, 10}, {21, 943, 3},  {22, 947, 2},  {23, 964, 2},  {24, 950, 4},
    {25, 955, 4},  {26, 960, 3},
};

TEST(FilmRecordLayout, EachFormLineIsStoredAtItsOffsetWithItsCapacity) {
  for (const FieldCase& c : kFieldCases) {
    FilmRecord r;
    // A fill that is neither a capacity nor the letter x, so a byte written by mistake stands out.
    r.bytes.fill(0xEE);
    const std::string full(c.capacity, 'x');
    r.setField(c.line, full + "overflow");
    EXPECT_EQ(r.bytes[c.offset], c.capacity) << "line " << c.line;
    for (int i = 1; i <= c.capacity; ++i) EXPECT_EQ(r.bytes[c.offset + i], 'x') << c.line;
    // The byte after the field belongs to the next one and is untouched.
    if (c.offset + c.capacity + 1 < int(store::kRecordSize)) {
      EXPECT_EQ(r.bytes[c.offset + c.capacity + 1], 0xEE) << "line " << c.line;
    }
    EXPECT_EQ(r.field(c.line), full);
  }
}

TEST(FilmRecordLayout, AllFieldsFilledCoverEveryByteOnce) {
  FilmRecord r;
  r.bytes.fill(0);
  // The capacities go up to 55 and are never 0 or the code of 'a' (97), so length bytes and
  // letters can be told apart when counting.
  for (const FieldCase& c : kFieldCases) r.setField(c.line, std::string(c.capacity, 'a'));
  int letters = 0, lengthBytes = 0;
  for (const auto b : r.bytes) {
    if (b == 'a') ++letters;
    else if (b != 0) ++lengthBytes;
  }
  // 941 letters and 26 length bytes add up to 967. A gap between fields would leave zero bytes,
  // and an overlap would overwrite letters or lengths.
  EXPECT_EQ(letters, 941);
  EXPECT_EQ(lengthBytes, 26);
  EXPECT_EQ(sizeof(r.bytes), 967u);
}

TEST(FilmRecord, ZeroLengthBytesMakeEveryFieldEmptyWhateverLiesBehindThem) {
  FilmRecord r;
  r.bytes.fill('#');
  for (const FieldCase& c : kFieldCases) r.bytes[c.offset] = 0;
  for (int line = 1; line <= 26; ++line) EXPECT_EQ(r.field(line), "") << line;
  EXPECT_EQ(r.bytes.size(), 967u);
}

TEST(FilmRecord, DamagedLengthByteReadsAsTheCapacityWithoutTheNextField) {
  FilmRecord r;
  r.setField(store::kGenre, "Western");
  r.setField(store::kShortInfo1, "Kurz");
  // Genre's text lies in bytes 83 to 102 and the next length byte at 103. A length of 200 is cut
  // to 20, giving "Western" and the 13 bytes behind it but nothing of the short info.
  r.bytes[82] = 200;  // genre's length byte
  const pc::Text genre = r.field(store::kGenre);
  ASSERT_EQ(genre.size(), 20u);
  EXPECT_EQ(genre.substr(0, 7), "Western");
  EXPECT_EQ(genre.find("Kurz"), pc::Text::npos);
  EXPECT_EQ(r.field(store::kShortInfo1), "Kurz");

  // Taken literally, this length would read beyond the end of the record.
  r.bytes[964] = 255;  // the age rating, the last field of the record
  EXPECT_EQ(r.field(store::kAgeRating).size(), 2u);
}

TEST(FilmRecord, ShorterTextKeepsTheOldBytesBehindIt) {
  FilmRecord r;
  r.setField(store::kTitle, "ABCDEFG");
  r.setField(store::kTitle, "XY");
  EXPECT_EQ(r.field(store::kTitle), "XY");
  // Starts at byte 1, behind the title's length byte. Only the length, now 2, hides the old CDEFG,
  // so comparing records byte for byte also compares such leftovers.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r.bytes[1]), 7), "XYCDEFG");
}

TEST(RecordForm, SixtyCharacterLineIntoGenreKeepsTwenty) {
  tui::FormTables form;
  // The first 20 characters differ from the G's behind them, which shows that the beginning of the
  // line is kept.
  form.lines[store::kGenre] = std::string(60, 'G').replace(0, 20, "Science-Fiction-Kult");
  FilmRecord r;
  store::formToRecord(form, r);
  EXPECT_EQ(r.field(store::kGenre), "Science-Fiction-Kult");
  EXPECT_EQ(r.bytes[82], 20);
}

TEST(RecordForm, RoundTripKeepsEveryFieldIncludingTheReorderedLast) {
  FilmRecord original;
  // This fill differs from the zeros in the copy, so equal fields below can only have come through
  // the form.
  original.bytes.fill(0x5A);
  for (int line = 1; line <= 26; ++line) {
    const auto cap = store::kFieldByFormLine[line].capacity;
    original.setField(line, std::string("L" + std::to_string(line) + "-Inhalt").substr(0, cap));
  }
  // Four distinct values, so an exchange between these fields is noticed: the form has the age
  // rating first, the record has it last.
  original.setField(store::kAgeRating, "16");
  original.setField(store::kCassette, "0042");
  original.setField(store::kStartAt, "95");
  original.setField(store::kFreeMinutes, "007");

  tui::FormTables form;
  store::recordToForm(original, form);
  EXPECT_EQ(form.lines[23], "16");
  EXPECT_EQ(form.lines[24], "0042");
  EXPECT_EQ(form.lines[25], "95");
  EXPECT_EQ(form.lines[26], "007");
  EXPECT_EQ(form.lines[1], "L1-Inhalt");

  FilmRecord copy;
  copy.bytes.fill(0x00);
  store::formToRecord(form, copy);
  // Only lengths and texts are compared, not whole arrays: the bytes behind a short text still
  // hold each record's own fill.
  for (int line = 1; line <= 26; ++line) {
    const auto offset = store::kFieldByFormLine[line].offset;
    EXPECT_EQ(copy.bytes[offset], original.bytes[offset]) << "length of line " << line;
    EXPECT_EQ(copy.field(line), original.field(line)) << "line " << line;
  }
}

TEST(RecordForm, DigitFieldsAreTextsSoLeadingZerosCount) {
  tui::FormTables a, b;
  a.lines[store::kLengthMinutes] = "090";
  b.lines[store::kLengthMinutes] = "90";
  FilmRecord ra, rb;
  store::formToRecord(a, ra);
  store::formToRecord(b, rb);
  EXPECT_NE(ra.field(store::kLengthMinutes), rb.field(store::kLengthMinutes));
  // Byte 943 is the length byte of the film length: 3 for "090" and 2 for "90".
  EXPECT_EQ(ra.bytes[943], 3);
  EXPECT_EQ(rb.bytes[943], 2);
}

struct LayoutCase {
  int line, column, row, length;
  bool digits;
};
const LayoutCase kLayoutCases[] = {
    {1, 14, 2, 40, false},  {2, 14, 3, 40, false},  {3, 14, 4, 20, false},
    {4, 14, 5, 55, false},  {5, 14, 6, 55, false},  {6, 14, 7, 55, false},
    {7, 14, 8, 55, false},  {8, 14, 9, 18, false},  {9, 14, 10, 25, false},
    {10, 14, 11, 55, false}, {15, 14, 16, 55, false}, {19, 14, 20, 55, false},
    {20, 14, 21, 10, false}, {21, 14, 22, 3, true},  {22, 14, 23, 2, false},
    {23, 34, 21, 2, true},  {24, 60, 21, 4, false}, {25, 60, 22, 4, false},
    {26, 60, 23, 3, true},
};

TEST(RecordForm, LayoutAndDigitOnlyLines) {
  for (const LayoutCase& c : kLayoutCases) {
    const tui::FieldLayout& l = store::kRecordFormLayout[c.line];
    EXPECT_EQ(l.column, c.column) << "line " << c.line;
    EXPECT_EQ(l.row, c.row) << "line " << c.line;
    EXPECT_EQ(l.length, c.length) << "line " << c.line;
    EXPECT_EQ(store::kRecordFormDigitsOnly[c.line], c.digits) << "line " << c.line;
    // The lengths are also kept in a table of their own, which has to agree with the layout.
    EXPECT_EQ(store::kFormLengths[c.line], c.length) << "line " << c.line;
  }
  int digitLines = 0;
  // Counts over all 26 lines, so a digit flag on a line missing from the table above is noticed
  // too. The three are 21, 23 and 26; cassette and start accept other characters.
  for (int line = 1; line <= 26; ++line) digitLines += store::kRecordFormDigitsOnly[line];
  EXPECT_EQ(digitLines, 3);
}

TEST(RecordForm, LoadingTheTablesCopiesLayoutAndDigitFlags) {
  tui::FormTables form;
  // A wrong entry put there first, so the check below proves that loading overwrites it.
  form.layout[5] = {1, 1, 1};
  store::loadRecordFormTables(form);
  EXPECT_EQ(form.layout[5].row, 6);
  EXPECT_EQ(form.layout[26].column, 60);
  EXPECT_TRUE(form.digitsOnly[23]);
  EXPECT_FALSE(form.digitsOnly[24]);
}

TEST(RecordForm, FifteenLabelsWithTheirTextsAndPlaces) {
  ASSERT_EQ(store::kRecordFormLabels.size(), 15u);
  std::set<int> labelled;
  for (const auto& label : store::kRecordFormLabels) labelled.insert(label.line);
  // Fifteen labels and fifteen different lines: no line is labelled twice. The other lines, such
  // as 5 and 7, have no label of their own.
  EXPECT_EQ(labelled, (std::set<int>{1, 2, 3, 4, 6, 8, 9, 10, 20, 21, 22, 23, 24, 25, 26}));

  auto labelOf = [](int line) {
    for (const auto& label : store::kRecordFormLabels)
      if (label.line == line) return label;
    return store::FormLabel{};
  };
  const auto length = labelOf(store::kLengthMinutes);
  EXPECT_EQ(length.text, " Film-Länge :     min "_cp.view());
  // Index 7 counts bytes and works because ä is a single byte in this code page, which also keeps
  // label length and screen columns equal.
  EXPECT_EQ(static_cast<unsigned char>(length.text[7]), 0x84);  // ä in code page 437
  EXPECT_EQ(length.column, 1);
  EXPECT_EQ(labelOf(store::kAgeRating).text, " FSK :    Jahre "_cp.view());
  EXPECT_EQ(labelOf(store::kAgeRating).column, 28);
  EXPECT_EQ(labelOf(store::kGenre).text, " Genre : ...: "_cp.view());
  EXPECT_EQ(labelOf(store::kSource).text, " Quelle ....:           "_cp.view());
  EXPECT_EQ(labelOf(store::kCassette).column, 48);
  EXPECT_EQ(labelOf(store::kFreeMinutes).text, " Noch frei :     min "_cp.view());
}

TEST(RecordForm, LabelsSitOnTheirLineAndLeaveOnlyBlanksUnderTheEditableArea) {
  for (const auto& label : store::kRecordFormLabels) {
    const tui::FieldLayout& l = store::kRecordFormLayout[label.line];
    EXPECT_EQ(label.row, l.row) << "line " << label.line;
    // The last column the label covers. For the film length it starts at 1 and has 22 characters,
    // so it ends at 22; the editable cells 15 to 17 lie over its blanks, and "min" follows from
    // 19.
    const int labelEnd = label.column + int(label.text.size()) - 1;
    EXPECT_GE(labelEnd, l.column) << "a gap between label and area, line " << label.line;
    for (int col = l.column + 1; col <= l.column + l.length && col <= labelEnd; ++col)
      EXPECT_EQ(label.text[col - label.column], ' ') << "line " << label.line << " col " << col;
  }
}

// Form lines run from 1 to 26, so 0 and 27 are the nearest invalid ones on either side.
TEST(FilmRecord, OutOfRangeLinesReadEmptyAndWriteNothing) {
  FilmRecord r;
  r.bytes.fill(7);
  r.setField(0, "x");
  r.setField(27, "x");
  for (const auto b : r.bytes) ASSERT_EQ(b, 7);
  EXPECT_EQ(r.field(0), "");
  EXPECT_EQ(r.field(27), "");
}

}  // namespace
