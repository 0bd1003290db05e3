// Searching, found mode and sorting in the whole program: the Suchen and Sortieren menus, F5,
// F8, the found-mode keys and status lines, and the bytes of NAME.STR afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/e2e/fixtures.h"
#include "tests/support/e2e.h"

namespace {

using e2e::kLaunchArgument;
using e2e::Sandbox;

// Start of the key scripts here: past the intro and through Datei/Laden to the table with FILME
// open. The trailing space matters, because tests append their own keys directly and two key names
// must stay apart.
const std::string kToTable = "<Enter> <Esc> <Alt-D> l <Enter> <Esc> ";

// FILME from a film table (UTF-8, the format mkdataset reads).
void makeFilms(const Sandbox& box, const std::string& table) {
  // Record numbers follow the order of the blocks in the table, so the first film becomes record
  // 1. The expected DatensatzNr. values and the words of FILME.STR in the tests rest on that.
  box.writeFile("filme.txt", table);
  const std::string command = std::string(SPULWERK_BIN_DIR) + "/mkdataset " + box.path("FILME") + " " +
                              box.path("filme.txt") + " > /dev/null";
  // ASSERT_EQ ends only this helper when mkdataset fails. The calling test runs on and reports
  // further failures that merely follow from the missing data set.
  ASSERT_EQ(std::system(command.c_str()), 0);
}

// One block of the film table. The empty line at the end separates it from the next, so calls can
// be joined with +. An empty argument leaves that field blank, as the title sort does.
std::string film(const std::string& title, const std::string& genre, const std::string& cassette,
                 const std::string& free) {
  return "Titel: " + title + "\nGenre: " + genre + "\nKassette: " + cassette + "\nFrei: " + free + "\n\n";
}

// Six films: genres Krimi at 1, 3, 6; cassettes 12 (free 120), 7 (200), 12 (45), 3 ...
std::string sixFilms() {
  return film("Alpha", "Krimi", "12", "120") + film("Bravo", "Western", "7", "200") +
         film("Charlie", "Krimi", "12", "45") + film("Delta", "Drama", "3", "10") +
         film("Echo", "Drama", "3", "60") + film("Foxtrot", "Krimi", "9", "80");
}

int barLine(const e2e::Snapshot& s) {
  for (int line = 1; line <= 20; ++line)
    if (s.attr(1, line + 3) == 0x3F) return line;
  return 0;
}

TEST(SearchE2E, TheSuchenMenuSearchesAndF8SwitchesBetweenTheModes) {
  Sandbox box;
  box.installRuntimeFiles();
  makeFilms(box, sixFilms());
  // Three times Down moves from film 1 to film 4, a position that differs from the search result
  // and so shows whether F8 restores it. The first Enter starts the search, the second dismisses
  // the message with the count.
  const auto r = box.run("spulwerk", {kLaunchArgument},
                         kToTable + "<Down> <Down> <Down> <Alt-S> g <snap dialog> krimi <Enter> <snap count> <Enter> <snap found> "
                                    "<Down> <snap second> <F8> <snap reading> <Alt-S> <snap menu> <Esc> <F8> <snap again>");
  const auto& dialog = r.snap("dialog");
  EXPECT_EQ(SCREEN_AT(dialog, 18, 10, "Genre: "), "Genre: ") << dialog.dump();
  // Coordinates are column, then row. "Genre: " starts in column 18 and is 7 characters long, so
  // column 25 is the first cell of the input area.
  EXPECT_EQ(dialog.attr(25, 10), 0x1F);  // the input area, white on blue
  EXPECT_EQ(SCREEN_AT(dialog, 18, 11, "Suchoptionen: "), "Suchoptionen: ");
  EXPECT_EQ(SCREEN_AT(dialog, 22, 15, "[X] Anfang bis Ende"), "[X] Anfang bis Ende");
  EXPECT_EQ(SCREEN_AT(dialog, 22, 16, "[X] Gross = Klein"), "[X] Gross = Klein");
  EXPECT_EQ(SCREEN_AT(dialog, 22, 17, "[ ] Nur ganze Wörter"), "[ ] Nur ganze Wörter");
  EXPECT_TRUE(r.snap("count").rowContains(13, " Es wurden 3 Sätze gefunden")) << r.snap("count").dump();

  const auto& found = r.snap("found");
  EXPECT_EQ(SCREEN_AT(found, 1, 4, "Alpha"), "Alpha") << found.dump();
  EXPECT_EQ(SCREEN_AT(found, 1, 5, "Charlie"), "Charlie");
  EXPECT_EQ(SCREEN_AT(found, 1, 6, "Foxtrot"), "Foxtrot");
  // Three hits fill rows 4 to 6, so a blank row 7 proves that no fourth film is listed.
  EXPECT_EQ(found.row(7), std::string(80, ' '));
  // The first number pair counts within the found films, the last number is the record in the data
  // file. They part at the second hit, Charlie, which is 2/3 but record 3. The search text appears
  // in capitals although it was typed small.
  const std::string status = " Gefunden: 1/3    Gesucht: \"KRIMI\"     Aktuelle DatensatzNr.: 1";
  EXPECT_EQ(SCREEN_AT(found, 1, 25, status), status);
  EXPECT_TRUE(r.snap("second").rowContains(25, " Gefunden: 2/3 ") && r.snap("second").rowContains(25, "DatensatzNr.: 3"));

  // Back at the reading position held before the search (4), offering F8.
  const auto& reading = r.snap("reading");
  EXPECT_EQ(SCREEN_AT(reading, 1, 4, "Delta"), "Delta") << reading.dump();
  const std::string lesen = " Lesen 4/6 ║  F1 Hilfe  F3 Ändern  F6 Block  F8 Gefunden";
  EXPECT_EQ(SCREEN_AT(reading, 1, 25, lesen), lesen);
  // The position in the found list is not kept across F8: Down had reached 2/3 before the switch,
  // and coming back shows 1/3.
  EXPECT_TRUE(r.snap("again").rowContains(25, " Gefunden: 1/3 "));
}

TEST(SearchE2E, F5ChoosesTheFieldAndF4PicksAFoundEntryByItsNumber) {
  Sandbox box;
  box.installRuntimeFiles();
  makeFilms(box, sixFilms());
  // After F5 the letter g picks Genre as the field. In found mode the number given to F4 counts
  // found entries, not records: 3 leads to Foxtrot, which is record 6.
  const auto r = box.run("spulwerk", {kLaunchArgument},
                         kToTable + "<F5> <snap choice> g krimi <Enter> <Enter> <F4> 3 <Enter> <snap picked> <F6> <snap block>");
  const auto& choice = r.snap("choice");
  EXPECT_TRUE(choice.rowContains(6, " Suchgebiet ")) << choice.dump();
  // Row 25 holds the choice's own help line while it runs.
  EXPECT_TRUE(choice.rowContains(25, "Roter Buchstabe"));
  const auto& picked = r.snap("picked");
  EXPECT_EQ(SCREEN_AT(picked, 1, 4, "Foxtrot"), "Foxtrot") << picked.dump();
  EXPECT_EQ(barLine(picked), 1);
  EXPECT_TRUE(picked.rowContains(25, " Gefunden: 3/3 ") && picked.rowContains(25, "DatensatzNr.: 6"));
  const auto& block = r.snap("block");
  EXPECT_EQ(SCREEN_AT(block, 15, 2, "Foxtrot"), "Foxtrot") << block.dump();
}

TEST(SearchE2E, AllRemainingTimesNameTheLastFilmsInTheStatusLine) {
  Sandbox box;
  box.installRuntimeFiles();
  makeFilms(box, sixFilms());
  const auto r = box.run("spulwerk", {kLaunchArgument},
                         kToTable + "<Alt-S> a <Enter> <snap table> <F6> <Right> <snap block>");
  // Cassette 3 holds Delta with 10 and Echo with 60 free, so Delta stands for it; cassette 12
  // holds Alpha with 120 and Charlie with 45, so Charlie does. Cassettes 7 and 9 have one film
  // each.
  const auto& table = r.snap("table");
  // Cassettes 3, 7, 9, 12 in key order, each with its film of least free tape.
  EXPECT_EQ(SCREEN_AT(table, 1, 4, "Delta"), "Delta") << table.dump();
  EXPECT_EQ(SCREEN_AT(table, 1, 5, "Bravo"), "Bravo");
  EXPECT_EQ(SCREEN_AT(table, 1, 6, "Foxtrot"), "Foxtrot");
  EXPECT_EQ(SCREEN_AT(table, 1, 7, "Charlie"), "Charlie");
  EXPECT_EQ(SCREEN_AT(table, 42, 2, "  Quelle  │Länge│FSK│Cass│Start│Frei"), "  Quelle  │Länge│FSK│Cass│Start│Frei");
  // This search has no typed text, so the status line carries a fixed title in its place. The
  // record number is 4 because Delta, the first entry, is the fourth film of the table.
  const std::string status = " Gefunden: 1/4  \"Letzte Filme auf Cassette\"   Aktuelle DatensatzNr.: 4";
  EXPECT_EQ(SCREEN_AT(table, 1, 25, status), status);
  // The block view drawn by a move names the search text instead.
  const auto& block = r.snap("block");
  EXPECT_TRUE(block.rowContains(25, " Gefunden: 2/4    Gesucht: ")) << block.dump();
}

TEST(SearchE2E, AllesLoeschenRemovesTheFoundFilmsFromTheControlFileOnly) {
  Sandbox box;
  box.installRuntimeFiles();
  makeFilms(box, sixFilms());
  // Taken before the run, to show afterwards that deleting leaves each byte of the records as it
  // was.
  const std::string data = box.readFile("FILME.DAT");
  const auto r = box.run("spulwerk", {kLaunchArgument},
                         kToTable + "<Alt-S> g krimi <Enter> <Enter> <Alt-B> s <snap ask> j <snap after> <F8> <snap f8>");
  EXPECT_TRUE(r.snap("ask").rowContains(13, "Alle gesuchte Datensätze löschen ? [J/N]")) << r.snap("ask").dump();
  // The first word is a header and the entries follow it. Records 1, 3 and 6 are gone and 2, 4 and
  // 5 keep their order. The header reads 6 with only three entries behind it, so it must not be
  // taken for the number of films left.
  EXPECT_EQ(fixtures::wordsOf(box.readFile("FILME.STR")), (std::vector<std::uint16_t>{6, 2, 4, 5}));
  EXPECT_EQ(box.readFile("FILME.DAT"), data);
  const auto& after = r.snap("after");
  EXPECT_EQ(SCREEN_AT(after, 1, 4, "Bravo"), "Bravo") << after.dump();
  // The reading view is drawn while the FoundList is still held, so its status line offers
  // F8 once more; the list is given back right after: F8 changes nothing but the status line,
  // which the main loop rewrites after every extended key.
  const std::string withList = " Lesen 1/3 ║  F1 Hilfe  F3 Ändern  F6 Block  F8 Gefunden";
  EXPECT_EQ(SCREEN_AT(after, 1, 25, withList), withList);
  const auto& f8 = r.snap("f8");
  // Row 25 is left out because the status line is the one thing F8 may change here.
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(f8.row(row), after.row(row)) << row;
  const std::string withoutList = " Lesen 1/3 ║  F1 Hilfe  F3 Ändern  F6 Block  F7 Anhängen";
  EXPECT_EQ(SCREEN_AT(f8, 1, 25, withoutList), withoutList);
}

TEST(SearchE2E, AltZInFoundModeChoosesAFoundEntryBeforeTheLast) {
  Sandbox box;
  box.installRuntimeFiles();
  makeFilms(box, sixFilms());
  std::string keys = kToTable + "<Alt-S> g krimi <Enter> <Enter> ";
  // The wait lets the emulated clock move on between two draws, since the random choice is seeded
  // from it. Each draw gets its own snapshot, z0 to z5.
  for (int i = 0; i < 6; ++i) keys += "<wait 1370> <Alt-Z> <snap z" + std::to_string(i) + "> ";
  const auto r = box.run("spulwerk", {kLaunchArgument}, keys);
  for (int i = 0; i < 6; ++i) {
    const auto& s = r.snap("z" + std::to_string(i));
    // With three hits only 1/3 and 2/3 may come up; the last entry is never drawn.
    EXPECT_TRUE(s.rowContains(25, " Gefunden: 1/3 ") || s.rowContains(25, " Gefunden: 2/3 ")) << s.dump();
  }
}

TEST(SortE2E, SortingByTitleRewritesTheControlFileWithTheNewHeader) {
  Sandbox box;
  box.installRuntimeFiles();
  // The small ä tests the order of umlauts: the sorted titles are Abc, Mann, Zorro, ärger, so ä
  // comes after Z and not next to A.
  makeFilms(box, film("Zorro", "", "", "") + film("ärger", "", "", "") + film("Abc", "", "", "") +
                     film("Mann", "", "", ""));
  const std::string data = box.readFile("FILME.DAT");
  // The key after the sort is not lost: F6 reaches the view.
  const auto r = box.run("spulwerk", {kLaunchArgument},
                         kToTable + "<End> <Alt-O> f <snap direction> <Enter> <F6> <snap block>");
  const auto& direction = r.snap("direction");
  EXPECT_TRUE(direction.rowContains(9, " Sortier-Richtung ")) << direction.dump();
  EXPECT_EQ(SCREEN_AT(direction, 26, 11, "[X] Aufsteigend sortieren"), "[X] Aufsteigend sortieren");
  EXPECT_EQ(SCREEN_AT(direction, 26, 12, "[ ] Absteigend sortieren"), "[ ] Absteigend sortieren");
  // Header 4, then records 3, 4, 1, 2 for Abc, Mann, Zorro, ärger. Sorting reorders the entries of
  // the control file; the data file, compared next, stays untouched.
  EXPECT_EQ(fixtures::wordsOf(box.readFile("FILME.STR")), (std::vector<std::uint16_t>{4, 3, 4, 1, 2}));
  EXPECT_EQ(box.readFile("FILME.DAT"), data);
  const auto& block = r.snap("block");
  EXPECT_EQ(SCREEN_AT(block, 15, 2, "Abc"), "Abc") << block.dump();
  // End had moved to the last film before the sort. Afterwards the position is the first film of
  // the new order, here Abc.
  EXPECT_TRUE(block.rowContains(25, " Lesen 1/4 "));
}

TEST(SortE2E, TheSortierenMenuIsOffInFoundMode) {
  Sandbox box;
  box.installRuntimeFiles();
  makeFilms(box, sixFilms());
  const std::string before = box.readFile("FILME.STR");
  const auto r = box.run("spulwerk", {kLaunchArgument},
                         kToTable + "<Alt-S> g krimi <Enter> <Enter> <Alt-O> f <snap menu> <Esc> <Esc>");
  // Compares the whole control file, header included, so even a rewrite with the same order but
  // another header would show.
  EXPECT_EQ(box.readFile("FILME.STR"), before);
  EXPECT_FALSE(r.snap("menu").rowContains(9, " Sortier-Richtung ")) << r.snap("menu").dump();
}

}  // namespace

namespace {

using e2e::kLaunchArgument;
using e2e::Sandbox;

// A search through the menu over a small catalogue: the titles it shows in found mode (rows 4
// on) and the search text its status line names.
struct SearchCase {
  // Becomes part of the test's name through the lambda at the end of the instantiation, so it must
  // be unique and consist of letters and digits.
  const char* name;
  std::string films;  // film table, one "Titel: ..." block per film
  std::string keys;   // after the data set is loaded
  std::vector<std::string> shown;
  // Also chooses the branch in the test: when it is empty, shown is not looked at and the program
  // has to be back in reading mode.
  std::string searched;  // "" when nothing may be found
};

// Titles are F1, F2 and so on in the order of the values, so a title on the screen tells which
// value matched. The values are quoted in the table, and an empty one still yields a film.
std::string films(const std::string& key, const std::vector<std::string>& values) {
  std::string table;
  for (std::size_t i = 0; i < values.size(); ++i)
    table += "Titel: F" + std::to_string(i + 1) + "\n" + key + ": \"" + values[i] + "\"\n\n";
  return table;
}

class SearchCases : public ::testing::TestWithParam<SearchCase> {};

TEST_P(SearchCases, ShowTheFilmsTheEdgeCasesName) {
  const SearchCase& c = GetParam();
  Sandbox box;
  box.installRuntimeFiles();
  makeFilms(box, c.films);
  const auto r = box.run("spulwerk", {kLaunchArgument}, kToTable + c.keys + " <snap s>");
  const auto& s = r.snap("s");
  if (c.searched.empty()) {
    EXPECT_TRUE(s.rowContains(25, " Lesen 1/")) << s.dump();
    return;
  }
  // The space after the title makes the comparison end with it, so that F1 is not satisfied by a
  // title such as F10.
  for (std::size_t k = 0; k < c.shown.size(); ++k)
    EXPECT_EQ(SCREEN_AT(s, 1, static_cast<int>(k) + 4, c.shown[k] + " "), c.shown[k] + " ") << k << "\n" << s.dump();
  // The row below the last expected film must be blank, which rules out extra hits: with five
  // films in rows 4 to 8, row 9 is checked.
  EXPECT_EQ(s.row(static_cast<int>(c.shown.size()) + 4), std::string(80, ' '));
  EXPECT_TRUE(s.rowContains(25, "Gesucht: \"" + c.searched + "\"")) << s.row(25);
}

// Shared by the plain and the whole-word case. Plain "hund" finds F1 to F5. As a word it finds F1,
// F2 and F4, where the full stop ends the word; F3 drops out, and so does F5, which begins with
// Hundert though it ends in Hund.
const std::string kDogs = films("Genre", {"HUND", "Hund", "Hundert", "Der Hund.", "Hundert Hunde Hund", "Katze"});
// Typed after the search text: six times Tab leads to "Nur ganze Wörter", and Space ticks it. A
// control added before it in the dialog's Tab order would change the count.
const std::string kWholeWords = "<Tab> <Tab> <Tab> <Tab> <Tab> <Tab> <Space>";

// Comparisons are typed in quotes because a bare < opens a key name in the script. An empty length
// counts as below 90, and "= 90" is shown without its space. For the year the first number in the
// field decides: 1/1985 counts as 1 and is what "=1" finds, while 1985-90 counts as 1985. Text
// after ".." in Darsteller is not searched, so Rick as a role is no hit.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, SearchCases,
    ::testing::Values(
        SearchCase{"Hund", kDogs, "<Alt-S> g hund <Enter> <Enter>", {"F1", "F2", "F3", "F4", "F5"}, "HUND"},
        SearchCase{"HundAsAWord", kDogs, "<Alt-S> g hund " + kWholeWords + " <Enter> <Enter>", {"F1", "F2", "F4"}, "HUND"},
        SearchCase{"Aerger", films("Genre", {"ÄRGER", "Ärger", "Arger"}), "<Alt-S> g ärger <Enter> <Enter>", {"F1", "F2"}, "ÄRGER"},
        SearchCase{"ActorNotRole", films("Darsteller", {"Bogart..Rick", "Rick Astley"}), "<Alt-S> d rick <Enter> <Enter>", {"F2"}, "RICK"},
        SearchCase{"ShorterThan90", films("Länge", {"89", "", "90", "120"}), "<Alt-S> ä \"<90\" <Enter> <Enter>", {"F1", "F2"}, "<90"},
        SearchCase{"EqualsNinety", films("Länge", {"90", "91"}), "<Alt-S> ä \"= 90\" <Enter> <Enter>", {"F1"}, "=90"},
        SearchCase{"NoOperator", films("Länge", {"90"}), "<Alt-S> ä 90 <Enter>", {}, ""},
        SearchCase{"YearAfter1990", films("Land/Jahr", {"USA/1995", "D/1985", "1/1985", "USA", "1985-90"}),
                   "<Alt-S> j \">1990\" <Enter> <Enter>", {"F1"}, ">1990"},
        SearchCase{"YearOne", films("Land/Jahr", {"D/1985", "1/1985"}), "<Alt-S> j \"=1\" <Enter> <Enter>", {"F2"}, "=1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SearchE2E, AKeyAtRecordFiftyOfAHundredAndOneAsksWithFortyNinePercent) {
  Sandbox box;
  box.installRuntimeFiles();
  // All 101 films match, so the number of hits equals the number of records already searched.
  makeFilms(box, films("Genre", std::vector<std::string>(101, "Krimi")));
  const auto r = box.run("spulwerk", {kLaunchArgument},
                         kToTable + "<Alt-S> g krimi <Enter> <poll 50> x <snap asked> j <snap count> <Enter> <snap found>");
  // 50 * 100 / 101 is 49.5, cut to 49. The count below is also 49, but for another reason: the
  // question comes before record 50 is counted, and j keeps the 49 hits made so far.
  EXPECT_TRUE(r.snap("asked").rowContains(13, "Suchen zu 49% beendet - Abbrechen?  [J/N]")) << r.snap("asked").dump();
  EXPECT_TRUE(r.snap("count").rowContains(13, " Es wurden 49 Sätze gefunden")) << r.snap("count").dump();
  EXPECT_TRUE(r.snap("found").rowContains(25, " Gefunden: 1/49 "));
}

TEST(SearchE2E, CassettesSevenTwelveAndA1) {
  Sandbox box;
  box.installRuntimeFiles();
  // "12" and "0012" are the same cassette, so the four films give three entries, and ZwoelfB with
  // 45 free beats ZwoelfA with 120. A1 is not a number and comes after the numbered cassettes.
  makeFilms(box, film("Sieben", "", "7", "200") + film("ZwoelfA", "", "12", "120") + film("ZwoelfB", "", "0012", "45") +
                     film("Anton", "", "A1", "30"));
  const auto r = box.run("spulwerk", {kLaunchArgument},
                         kToTable + "<Alt-S> a <Enter> <snap all> <Alt-S> z \"<60\" <Enter> <Enter> <snap less>");
  const auto& all = r.snap("all");
  EXPECT_EQ(SCREEN_AT(all, 1, 4, "Sieben"), "Sieben") << all.dump();
  EXPECT_EQ(SCREEN_AT(all, 1, 5, "ZwoelfB"), "ZwoelfB");
  EXPECT_EQ(SCREEN_AT(all, 1, 6, "Anton"), "Anton");
  EXPECT_TRUE(all.rowContains(25, " Gefunden: 1/3  \"Letzte Filme auf Cassette\""));
  const auto& less = r.snap("less");
  // The second search starts from found mode and replaces its list. Sieben with 200 free drops
  // out, while ZwoelfB with 45 and Anton with 30 stay in cassette order, not in order of free
  // tape.
  EXPECT_EQ(SCREEN_AT(less, 1, 4, "ZwoelfB"), "ZwoelfB") << less.dump();
  EXPECT_EQ(SCREEN_AT(less, 1, 5, "Anton"), "Anton");
  EXPECT_TRUE(less.rowContains(25, " Gefunden: 1/2    Gesucht: \"<60\""));
}

TEST(SortE2E, ByCassetteAndByYear) {
  Sandbox box;
  box.installRuntimeFiles();
  makeFilms(box, "Titel: a\nKassette: 12\nFrei: 10\nLand/Jahr: USA 1995\n\n"
                 "Titel: b\nKassette: A1\nFrei: 5\nLand/Jahr: USA\n\n"
                 "Titel: c\nKassette: 7\nFrei: 99\nLand/Jahr: D/1985\n\n"
                 "Titel: d\nKassette: 0012\nFrei: 30\nLand/Jahr: GB 1950\n\n");
  auto r = box.run("spulwerk", {kLaunchArgument}, kToTable + "<Alt-O> c <Enter>");
  // Cassettes 7, 12, 12, A1 are records 3, 4, 1, 2. Of the two films on cassette 12, d comes
  // before a although it is the later record.
  EXPECT_EQ(fixtures::wordsOf(box.readFile("FILME.STR")), (std::vector<std::uint16_t>{4, 3, 4, 1, 2}));
  // Tab and Space switch the direction to descending. Each run starts from the control file the
  // run before it left, so the expected order must not depend on the order found there.
  r = box.run("spulwerk", {kLaunchArgument}, kToTable + "<Alt-O> c <Tab> <Space> <Enter>");
  // A1 now leads and 7 is last, but d still stands before a: films of the same cassette are not
  // turned round with the direction.
  EXPECT_EQ(fixtures::wordsOf(box.readFile("FILME.STR")), (std::vector<std::uint16_t>{4, 2, 4, 1, 3}));
  r = box.run("spulwerk", {kLaunchArgument}, kToTable + "<Alt-O> j <Enter>");
  // The film without a year (b) comes first, then 1950, 1985 and 1995. The separator between land
  // and year, a space or a slash, makes no difference.
  EXPECT_EQ(fixtures::wordsOf(box.readFile("FILME.STR")), (std::vector<std::uint16_t>{4, 2, 4, 3, 1}));
}

}  // namespace
