// Searching text fields: substring and whole-word matches, upper-casing, the actor lines, the
// search area, stopping a search, and what the views show afterwards.
#include "browse/search_records.h"
#include "browse/search_steps.h"
#include "tests/browse/search_fixture.h"

namespace browse_test {
namespace {

namespace field = browse::search_field;

// Tab from the text field into the options, then Tab to the option's line (1..6), Space.
std::string tickOption(int line) {
  // Each Tab moves one line, so tickOption(3) gives three Tabs and a Space. The blank at the end
  // keeps the next key name separate when more keys are appended.
  std::string keys = "<Tab> ";
  for (int i = 1; i < line; ++i) keys += "<Tab> ";
  return keys + "<Space> ";
}
const std::string kCaseSensitive = tickOption(5);
const std::string kWholeWords = tickOption(6);

// The values are stored in the field at formLine, one film for each, and the search runs over
// field. Empty hits mean that no found list may be left.
struct TextCase {
  const char* name;
  int field;
  int formLine;
  std::vector<std::string> values;
  std::string keys;  // criterion and options, up to the Return that starts the search
  std::vector<std::uint16_t> hits;
};

class TextSearch : public SearchTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TextSearch, FindsThePositionsOfTheMatchingFilms) {
  const TextCase& c = GetParam();
  // The first Enter leaves the criterion dialog and the second the message that follows. The check
  // at the end makes sure that neither is left over.
  Browser& b = openWith(c.formLine, c.values, c.keys + "<Enter> <Enter>");
  browse::searchRecords(searcher().ctx, c.field);
  if (c.hits.empty()) {
    EXPECT_FALSE(b.found.held);
    EXPECT_TRUE(b.modes.readingMode);
  } else {
    EXPECT_TRUE(b.found.held);
    EXPECT_TRUE(b.modes.foundMode);
    EXPECT_EQ(b.foundEntries(), c.hits);
  }
  EXPECT_FALSE(b.machine.keyPressed()) << "every key was used";
}

// Made for the whole-word case: "Der Hund." counts because a full stop separates words, but the
// fifth text does not. Its first occurrence lies in "Hundert", and the whole "Hund" at the end is
// not looked at.
const std::vector<std::string> kDogs = {"HUND", "Hund", "Hundert", "Der Hund.", "Hundert Hunde Hund", "Katze"};

// Two cases show how the searched text is built. Of an actor line only the part before ".."
// counts, so "rick" misses Rick Blaine. The title and the original title are joined by a blank, so
// "l Original 1" matches across the seam of "Titel" and "Original 1"; the quotes let the key
// script type blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextSearch,
    ::testing::Values(
        TextCase{"IgnoringCase", field::kGenre, store::kGenre, kDogs, "hund ", {1, 2, 3, 4, 5}},
        TextCase{"WholeWordsOnlyTheFirstOccurrenceCounts", field::kGenre, store::kGenre, kDogs,
                 "hund " + kWholeWords, {1, 2, 4}},
        TextCase{"CaseSensitive", field::kGenre, store::kGenre, kDogs, "Hund " + kCaseSensitive,
                 {2, 3, 4, 5}},
        TextCase{"UmlautsAreUpperCased", field::kGenre, store::kGenre, {"ÄRGER", "Ärger", "ärgern", "Arger"},
                 "ärger", {1, 2, 3}},
        TextCase{"ActorsMatchOnTheNameNotTheRole", field::kActors, store::kActors1,
                 {"Humphrey Bogart..Rick Blaine", "Claude Rains..Captain Renault", "Rick Astley"},
                 "rick", {3}},
        TextCase{"TitleAndOriginalTitle", field::kTitle, store::kTitle, {"Titel", "Anderes"},
                 "\"l Original 1\"", {1}},
        TextCase{"Cassette", field::kCassette, store::kCassette, {"A1", "a12", "7"}, "a1", {1, 2}},
        TextCase{"NothingFound", field::kSource, store::kSource, {"ARD", "ZDF"}, "RTL", {}},
        TextCase{"EmptyCriterionStartsNoSearch", field::kSource, store::kSource, {"ARD", "ZDF"}, "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Upper-casing leaves ß alone: "spaß" is "SPAß" then, which SPASS does not hold. (The text field
// takes no ß, so the criterion is set as the dialog would leave it.)
TEST_F(SearchTest, SharpSIsNotUpperCased) {
  Browser& b = openWith(store::kGenre, {"SPASS", "Spaß", "spass", "SPAß"}, "<Enter>");
  // Fills the search state by hand, since this test calls runTextSearch directly: field, text with
  // its length, and the range 1 to 4 must all be set before the call.
  browse::SearchState& s = searcher().state;
  s.field = field::kGenre;
  s.text = pc::utf8ToCp437("SPAß");
  // The length counts CP437 bytes, in which ß is one byte; counting the UTF-8 text would give one
  // too many.
  s.length = static_cast<std::uint8_t>(s.text.size());
  s.start = 1;
  s.end = 4;
  // The list must have its memory before the search stores hits in it: 20000 bytes are 10000
  // positions of two bytes.
  b.found.entries = b.machine.allocate(20000);
  browse::runTextSearch(searcher().ctx);
  EXPECT_EQ(b.foundEntries(), (std::vector<std::uint16_t>{2, 4}));
}

TEST_F(SearchTest, AnActorIsFoundInAnyOfTheTenLines) {
  // Adding 9 to the first actor line puts the names in the tenth, the last one searched.
  Browser& b = openWith(store::kActors1 + 9, {"Peter Lorre", "Conrad Veidt"}, "veidt <Enter> <Enter>");
  browse::searchRecords(searcher().ctx, field::kActors);
  EXPECT_EQ(b.foundEntries(), std::vector<std::uint16_t>{2});
}

TEST_F(SearchTest, TheWholeWordTestKnowsItsSeventeenSeparators) {
  // The two hexadecimal escapes stand before "$" and "`" on purpose: a hex digit right after them
  // would be read as part of the number.
  const std::string separators = ".:! ;,?()\"\xF5$%&=\xEF`";
  ASSERT_EQ(separators.size(), 17u);
  for (char c : separators) {
    const std::string text = std::string("x") + c + "HUND" + c;
    // The result is the position of the match counted from 1: "x" is 1, the separator 2 and the
    // word begins at 3. The value 0 means no match.
    EXPECT_EQ(browse::matchWholeWord(text, "HUND"), 3u) << static_cast<int>(static_cast<unsigned char>(c));
  }
  // The start and the end of the text bound a word just as a separator does; the hyphen in the
  // next two checks does not.
  EXPECT_EQ(browse::matchWholeWord("HUND", "HUND"), 1u);
  EXPECT_EQ(browse::matchWholeWord("-HUND", "HUND"), 0u);
  EXPECT_EQ(browse::matchWholeWord("HUND-", "HUND"), 0u);
  EXPECT_EQ(browse::matchWholeWord("HUNDE HUND", "HUND"), 0u);
}

// start and end are the range expected after sorting the two numbers; they are not read when
// searched is false.
struct RangeCase {
  std::string numbers;  // typed into the two number boxes
  std::uint16_t start, end;
  bool searched;
};

class ManualRange : public SearchTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(ManualRange, TakesTheNumbersInEitherOrderAndRefusesOneRecordTwice) {
  const RangeCase& c = GetParam();
  std::vector<std::string> genres(12, "Krimi");
  Browser& b = openWith(store::kGenre, genres, "krimi <Enter> " + c.numbers + " <Enter>");
  // Area 0 is the manual range, which brings up the two number boxes after the criterion. It has
  // to be set before the search, whose dialog starts from these options.
  searcher().options.searchArea = 0;
  browse::searchRecords(searcher().ctx, field::kGenre);
  EXPECT_EQ(b.found.held, c.searched);
  if (!c.searched) {
    EXPECT_TRUE(b.modes.readingMode);
    EXPECT_EQ(b.row(25), " Lesen 1/12 ║  F1 Hilfe  F3 Ändern  F6 Block  F7 Anhängen");
    return;
  }
  std::vector<std::uint16_t> expected;
  // All twelve films match the criterion, so the hits show exactly which range was searched.
  for (std::uint16_t i = c.start; i <= c.end; ++i) expected.push_back(i);
  EXPECT_EQ(b.foundEntries(), expected);
}

// Numbers 10 and 5 are put in order to give 5 to 10. The same number twice is refused, and Esc in
// the first or the second box gives the search up.
INSTANTIATE_TEST_SUITE_P(Cases, ManualRange,
                         ::testing::Values(RangeCase{"10 <Enter> 5 <Enter>", 5, 10, true},
                                           RangeCase{"3 <Enter> 8 <Enter>", 3, 8, true},
                                           RangeCase{"7 <Enter> 7 <Enter>", 0, 0, false},
                                           RangeCase{"<Esc>", 0, 0, false},
                                           RangeCase{"4 <Enter> <Esc>", 0, 0, false}));

TEST_F(SearchTest, FromTheCurrentRecordToTheEndCoversTheLastOneAlone) {
  Browser& b = openWith(store::kGenre, {"Krimi", "Krimi", "Krimi"}, "krimi <Enter> <Enter>");
  // Area 1 runs from the current record to the end. A range of one record is allowed here,
  // although the manual range refuses 7 to 7.
  searcher().options.searchArea = 1;
  b.dataSet.currentPosition = 3;
  browse::searchRecords(searcher().ctx, field::kGenre);
  EXPECT_EQ(b.foundEntries(), std::vector<std::uint16_t>{3});
}

TEST_F(SearchTest, AreaOptionsChosenInTheDialogStayForTheNextSearch) {
  // Line 3 "Anfang bis Akt. Satz", and "Gross = Klein" unticked.
  Browser& b = openWith(store::kGenre, {"Krimi", "Krimi", "Krimi", "Krimi"},
                        "Krimi <Tab> <Tab> <Tab> <Space> <Tab> <Tab> <Space> <Enter> <Enter>");
  b.dataSet.currentPosition = 2;
  browse::searchRecords(searcher().ctx, field::kGenre);
  EXPECT_EQ(b.foundEntries(), (std::vector<std::uint16_t>{1, 2}));
  EXPECT_EQ(searcher().options.searchArea, 2);
  EXPECT_FALSE(searcher().options.caseInsensitive);
  EXPECT_FALSE(searcher().options.wholeWords);
  EXPECT_EQ(b.lastSearch.text, "Krimi");  // not upper-cased without "Gross = Klein"
}

// Stopping at record 50 of 1..101: 49 records are done, the question says 49 %.
TEST_F(SearchTest, AKeyStopsTheSearchAndKeepsWhatWasFound) {
  std::vector<std::string> genres(101, "Krimi");
  // The key x is held back until the 50th time the search asks for a key, once for each record, so
  // record 50 is not yet compared. Then j confirms the question and Enter closes the message. From
  // 1 to 101 there are 100 steps, of which 49 are done.
  Browser& b = openWith(store::kGenre, genres, "krimi <Enter> <poll 50> x j <Enter>");
  browse::searchRecords(searcher().ctx, field::kGenre);
  // Looks through all kept screens, so the test does not depend on the number of keys pressed
  // before the question.
  bool asked = false;
  for (const Cells& shot : b.shots)
    asked = asked || cellsContain(shot, "Suchen zu 49% beendet - Abbrechen?  [J/N]");
  EXPECT_TRUE(asked);
  std::vector<std::uint16_t> expected;
  for (std::uint16_t i = 1; i <= 49; ++i) expected.push_back(i);
  EXPECT_EQ(b.foundEntries(), expected);
}

TEST_F(SearchTest, AnsweringNoGoesOnWithTheSearch) {
  std::vector<std::string> genres(30, "Krimi");
  // The same interruption answered with n: the search must go on at the record where it stopped,
  // or fewer than 30 hits would be counted.
  Browser& b = openWith(store::kGenre, genres, "krimi <Enter> <poll 10> x n <Enter>");
  browse::searchRecords(searcher().ctx, field::kGenre);
  EXPECT_EQ(b.found.count, 30);
}

// A range of one record has done nothing yet when the key is seen: 0 %, no division by zero.
TEST_F(SearchTest, StoppingAOneRecordSearchAsksWithNoughtPercent) {
  // The key is there at the first question, before the only record of the range is compared, so
  // there is no hit and no list is kept.
  Browser& b = openWith(store::kGenre, {"Krimi", "Krimi"}, "krimi <Enter> <poll 1> x j <Enter>");
  searcher().options.searchArea = 1;
  b.dataSet.currentPosition = 2;
  browse::searchRecords(searcher().ctx, field::kGenre);
  bool asked = false;
  for (const Cells& shot : b.shots) asked = asked || cellsContain(shot, "Suchen zu 0% beendet");
  EXPECT_TRUE(asked);
  EXPECT_FALSE(b.found.held);
}

TEST_F(SearchTest, TheResultIsShownInFoundModeWithTheSearchText) {
  // The snap keeps a screen before Enter closes the message with the number of hits.
  Browser& b = openWith(store::kGenre, {"Krimi", "Western", "Krimi"}, "krimi <Enter> <snap> <Enter>");
  browse::searchRecords(searcher().ctx, field::kGenre);
  bool told = false;
  for (const Cells& shot : b.shots) told = told || cellsContain(shot, " Es wurden 2 Sätze gefunden");
  EXPECT_TRUE(told);
  EXPECT_EQ(b.found.index, 1);
  EXPECT_EQ(b.row(25), " Gefunden: 1/2    Gesucht: \"KRIMI\"     Aktuelle DatensatzNr.: 1");
  EXPECT_EQ(b.text(1, 4, 7), "Titel 1");
  // The second line shows film 3, the second hit: in found mode the table holds the hits only, and
  // the row below them is blank.
  EXPECT_EQ(b.text(1, 5, 7), "Titel 3");
  EXPECT_EQ(b.row(6), "");
  EXPECT_TRUE(b.modes.menuRefreshNeeded);
}

TEST_F(SearchTest, ASearchFromFoundModeThatFindsNothingReturnsToTheReadingPosition) {
  Browser& b = openWith(store::kGenre, std::vector<std::string>(30, "Krimi"), "western <Enter> <Enter>");
  b.holdFoundList({4, 9}, field::kGenre, "KRIMI");
  b.modes.readingMode = false;
  b.modes.foundMode = true;
  // The reading position is kept apart from the found list, so showing the found records does not
  // move it and the return goes to record 12.
  b.dataSet.currentPosition = 12;
  browse::showFirstFound(b.ws);
  browse::searchRecords(searcher().ctx, field::kGenre);
  EXPECT_FALSE(b.found.held);
  EXPECT_TRUE(b.modes.readingMode);
  EXPECT_FALSE(b.modes.foundMode);
  EXPECT_EQ(b.text(1, 4, 8), "Titel 12");
  EXPECT_EQ(b.row(25), " Lesen 12/30 ║  F1 Hilfe  F3 Ändern  F6 Block  F7 Anhängen");
}

// Esc in the field choice or the criterion keeps the FoundList, the mode and what the status
// line says about the last search.
TEST_F(SearchTest, ACancelledSearchLeavesTheFoundListAsItWas) {
  // Field 0 makes the search ask for the field first. The first script leaves that choice with
  // Esc; the second picks a field with "d" and gives up in the criterion dialog.
  for (const std::string keys : {"<Esc>", "d <Esc>"}) {
    Browser& b = openWith(store::kGenre, std::vector<std::string>(9, "Krimi"), keys);
    b.holdFoundList({2, 5}, field::kGenre, "KRIMI");
    b.modes.readingMode = false;
    b.modes.foundMode = true;
    browse::showFirstFound(b.ws);
    browse::searchRecords(searcher().ctx, 0);
    EXPECT_TRUE(b.found.held) << keys;
    EXPECT_TRUE(b.modes.foundMode);
    EXPECT_EQ(b.foundEntries(), (std::vector<std::uint16_t>{2, 5}));
    EXPECT_EQ(b.row(25), " Gefunden: 1/2    Gesucht: \"KRIMI\"     Aktuelle DatensatzNr.: 2") << keys;
  }
}

TEST_F(SearchTest, TheFieldChoiceNamesTheTwelveFields) {
  Browser& b = openWith(store::kGenre, {"Krimi"}, "<snap> <Esc>");
  browse::searchRecords(searcher().ctx, 0);
  ASSERT_FALSE(b.shots.empty());
  // The screen taken by the snap, before Esc closes the choice. The twelve fields stand in rows 7
  // to 18, one to a row.
  const Cells& shot = b.shots.front();
  EXPECT_EQ(cellsText(shot, 26, 6, 22), "┌─── Suchgebiet ─────┐");
  EXPECT_EQ(cellsText(shot, 28, 7, 11), "  Filmname ");
  EXPECT_EQ(cellsText(shot, 28, 18, 17), "  Alle Restzeiten");
  EXPECT_EQ(pc::cellAttr(shot[(7 - 1) * 80 + 30 - 1]), 0x74);  // the red F
  EXPECT_EQ(cellsText(shot, 1, 25, 19), " Hilfe  │  F1 Hilfe");
}

TEST_F(SearchTest, WithTooLittleMemoryNoSearchStarts) {
  Browser& b = openWith(store::kGenre, {"Krimi"}, "<Enter>");
  pc::HeapBlock hog;
  // Leaves one byte less than the 20000 the found list needs, so the search must give up before
  // any dialog.
  ASSERT_TRUE(pc::HeapBlock::tryAllocate(b.machine.heap, b.machine.heap.freeBytes() - 19999, hog));
  browse::searchRecords(searcher().ctx, field::kGenre);
  ASSERT_FALSE(b.shots.empty());
  EXPECT_TRUE(cellsContain(b.shots.front(), "Nicht mehr genug Speicher vorhanden ! - Abbruch"));
  EXPECT_FALSE(b.found.held);
  EXPECT_EQ(searcher().state.field, 0);  // not even the field was asked for
}

}  // namespace
}  // namespace browse_test

namespace browse_test {
namespace {

// The criterion dialog of the age rating: window, label, the blue input area inside the label's
// gap, the options and the status line of the field.
TEST_F(SearchTest, TheCriterionDialogOfAComparisonField) {
  Browser& b = openWith(store::kAgeRating, {"12"}, "<Esc>");
  browse::searchRecords(searcher().ctx, browse::search_field::kAgeRating);
  ASSERT_FALSE(b.shots.empty());
  const Cells& shot = b.shots.front();
  // Turns a column and a row counted from 1 into the index of a cell in the kept screen.
  const auto attr = [&](int column, int row) { return pc::cellAttr(shot[static_cast<std::size_t>((row - 1) * 80 + column - 1)]); };
  // The 39 strokes are added one by one because "─" takes several bytes in UTF-8 and std::string
  // can repeat only single bytes.
  EXPECT_EQ(cellsText(shot, 15, 9, 41), "┌" + [] { std::string s; for (int i = 0; i < 39; ++i) s += "─"; return s; }() + "┐");
  EXPECT_EQ(cellsText(shot, 15, 19, 1), "└");
  EXPECT_EQ(cellsText(shot, 55, 19, 1), "┘");
  EXPECT_EQ(cellsText(shot, 17, 10, 38), "Filme, die für      Jahre geignet sind");
  EXPECT_EQ(attr(31, 10), 0x70);
  // The gap in the label is six cells wide, columns 31 to 36. The blue input area takes the middle
  // four and leaves one cell of the window colour on each side.
  for (int column = 32; column <= 35; ++column) EXPECT_EQ(attr(column, 10), 0x1F) << column;
  EXPECT_EQ(attr(36, 10), 0x70);
  EXPECT_EQ(cellsText(shot, 18, 11, 14), "Suchoptionen: ");
  EXPECT_EQ(cellsText(shot, 22, 12, 19), "[ ] Eingabe manuell");
  // The whole range is the area ticked at the start; it is the fourth option, in row 15 counted
  // from row 12.
  EXPECT_EQ(cellsText(shot, 22, 15, 19), "[X] Anfang bis Ende");
  EXPECT_EQ(cellsText(shot, 22, 17, 20), "[ ] Nur ganze Wörter");
  const std::string status = " Alterseignung │  Format: <Jahre / >Jahre / = Jahre  ESC Abbruch Return Suchen";
  // The text is 78 cells long, so two blanks complete the row.
  EXPECT_EQ(cellsText(shot, 1, 25, 80), status + "  ");
  EXPECT_EQ(attr(27, 25), 0x74);  // "<Jahre" in red
  // Esc restores what the dialog covered.
  EXPECT_EQ(b.row(25), " Lesen 1/1 ║  F1 Hilfe  F3 Ändern  F6 Block  F7 Anhängen");
}

TEST_F(SearchTest, TheManualRangeAsksForTheStartAndTheEnd) {
  Browser& b = openWith(store::kGenre, std::vector<std::string>(40, "Krimi"), "krimi <Enter> 3 <Enter> <Esc>");
  searcher().options.searchArea = 0;
  browse::searchRecords(searcher().ctx, browse::search_field::kGenre);
  // A screen per key: "krimi", Return, then the start box at "3" and the end box at Esc.
  ASSERT_EQ(b.shots.size(), 9u);
  EXPECT_TRUE(cellsContain(b.shots[6], "Suche starten bei Satznummer: "));
  EXPECT_TRUE(cellsContain(b.shots[6], "Bereich : 1 - 40"));
  EXPECT_TRUE(cellsContain(b.shots[6], " Bitte Zahl eingeben "));
  EXPECT_TRUE(cellsContain(b.shots[8], "Suche beenden bei Satznummer: "));
  EXPECT_FALSE(b.found.held);
}

}  // namespace
}  // namespace browse_test
