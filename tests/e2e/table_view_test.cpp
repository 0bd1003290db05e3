// Browsing the table view of a loaded data set in the whole program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/e2e/fixtures.h"
#include "tests/support/e2e.h"

namespace {

using e2e::kLaunchArgument;
using e2e::Sandbox;

const std::string kToTable = "<Enter> <Esc> <Alt-D> l <Enter> <Esc> ";

// FILME.DAT/STR with n generated films "Testfilm 00001" ...
void makeFilms(const Sandbox& box, int n) {
  const std::string command = std::string(SPULWERK_BIN_DIR) + "/mkdataset --synthetic " +
                              std::to_string(n) + " " + box.path("FILME") + " > /dev/null";
  // ASSERT_EQ returns from this helper alone, and it needs a void function to do so; after a
  // failure the calling test runs on, already marked as failed.
  ASSERT_EQ(std::system(command.c_str()), 0);
}

// Pads the number to five digits, as the generated titles have them: 12 becomes "Testfilm 00012".
// More than five digits would make the count of zeros wrap round.
std::string title(int n) {
  std::string digits = std::to_string(n);
  return "Testfilm " + std::string(5 - digits.size(), '0') + digits;
}

int barLine(const e2e::Snapshot& s) {
  for (int line = 1; line <= 20; ++line)
    if (s.attr(1, line + 3) == 0x3F) return line;
  return 0;
}

TEST(TableView, TheStatusLineNamesPositionAndCountWithTheKeysInRed) {
  Sandbox box;
  box.installRuntimeFiles();
  makeFilms(box, 340);
  const auto r = box.run("spulwerk", {kLaunchArgument}, kToTable + "<F4> 12 <Enter> <snap s>");
  const auto& s = r.snap("s");
  const std::string expected = " Lesen 12/340 ║  F1 Hilfe  F3 Ändern  F6 Block  F7 Anhängen";
  EXPECT_EQ(SCREEN_AT(s, 1, 25, expected), expected) << s.dump();
  // The columns follow from the width of "12/340": the double line stands in 15, blanks in 16 and
  // 17, then F1 in 18 and 19. A longer position or count would shift them.
  EXPECT_EQ(s.attr(18, 25), 0x74);  // "F1"
  EXPECT_EQ(s.attr(17, 25), 0x70);
  EXPECT_EQ(s.attr(20, 25), 0x70);
  EXPECT_EQ(SCREEN_AT(s, 1, 4, title(12)), title(12));
  EXPECT_EQ(barLine(s), 1);
}

TEST(TableView, PagingThroughTenThousandFilmsEndsOnTheirLastPage) {
  Sandbox box;
  box.installRuntimeFiles();
  makeFilms(box, 10000);
  std::string keys = kToTable;
  // The first page starts at film 1, so 499 presses reach 499 * 20 + 1 = 9981, the last page. The
  // six further ones must have no effect.
  for (int i = 0; i < 505; ++i) keys += "<PgDn> ";
  keys += "<snap last> <End> <snap end> <Down> <snap down>";
  const auto r = box.run("spulwerk", {kLaunchArgument}, keys);
  const auto& last = r.snap("last");
  EXPECT_EQ(SCREEN_AT(last, 1, 4, title(9981)), title(9981)) << last.dump();
  EXPECT_EQ(SCREEN_AT(last, 1, 23, title(10000)), title(10000));
  const auto& end = r.snap("end");
  EXPECT_EQ(barLine(end), 20);
  EXPECT_NE(end.row(25).find("10000/10000"), std::string::npos) << end.dump();
  EXPECT_EQ(r.snap("down").attrs, end.attrs);  // nothing beyond the last film
}

TEST(TableView, PageKeysKeepTheBarLineWhereTheSpecialCasesAllowIt) {
  struct Case {
    int films;
    const char* keys;
    int firstTitle;  // on line 1 afterwards
    int bar;         // bar line afterwards
  };
  const Case cases[] = {
      {7, "<End>", 1, 7},
      {7, "<PgDn>", 1, 1},
      {21, "<PgDn>", 21, 1},
      {30, "<Down> <Down> <Down> <Down> <PgDn>", 21, 1},
      {30, "<Down> <Down> <Down> <Down> <PgDn> <PgUp>", 1, 1},
      {50, "<Down> <Down> <Down> <Down> <PgDn>", 21, 5},
      {50, "<Down> <Down> <Down> <Down> <PgDn> <End>", 21, 20},
  };
  for (const auto& c : cases) {
    Sandbox box;
    box.installRuntimeFiles();
    makeFilms(box, c.films);
    const auto r = box.run("spulwerk", {kLaunchArgument}, kToTable + c.keys + " <snap s>");
    const auto& s = r.snap("s");
    EXPECT_EQ(SCREEN_AT(s, 1, 4, title(c.firstTitle)), title(c.firstTitle))
        << c.films << " " << c.keys << "\n" << s.dump();
    EXPECT_EQ(barLine(s), c.bar) << c.films << " " << c.keys;
  }
}

TEST(TableView, ChangeCancelledWithEscAndNLeavesFilesAndScreenAsBefore) {
  Sandbox box;
  box.installRuntimeFiles();
  makeFilms(box, 30);
  const std::string dat = box.readFile("FILME.DAT");
  const std::string str = box.readFile("FILME.STR");
  const auto r = box.run("spulwerk", {kLaunchArgument},
                         kToTable + "<Down> <Down> <snap before> <F3> XYZ <Esc> n <snap after>");
  EXPECT_EQ(r.snap("after").rows, r.snap("before").rows) << r.snap("after").dump();
  EXPECT_EQ(r.snap("after").attrs, r.snap("before").attrs);
  EXPECT_EQ(box.readFile("FILME.DAT"), dat);
  EXPECT_EQ(box.readFile("FILME.STR"), str);
}

TEST(TableView, AppendAndInsertPlaceTheNewFilm) {
  {
    Sandbox box;
    box.installRuntimeFiles();
    makeFilms(box, 8);
    const auto r = box.run("spulwerk", {kLaunchArgument},
                           kToTable + "<F4> 5 <Enter> <F7> Neu <Esc> j <snap s>");
    const auto& s = r.snap("s");
    EXPECT_EQ(SCREEN_AT(s, 1, 4, "Neu"), "Neu") << s.dump();
    EXPECT_EQ(barLine(s), 1);
    EXPECT_NE(s.row(25).find(" Lesen 9/9 "), std::string::npos);
    // The new film is the ninth record, and its number stands last in the index.
    EXPECT_EQ(fixtures::wordsOf(box.readFile("FILME.STR")).back(), 9);
  }
  {
    Sandbox box;
    box.installRuntimeFiles();
    makeFilms(box, 8);
    const auto r = box.run("spulwerk", {kLaunchArgument},
                           kToTable + "<Down> <Down> <Ins> Neu <Esc> j <snap s>");
    const auto& s = r.snap("s");
    EXPECT_EQ(SCREEN_AT(s, 1, 6, "Neu"), "Neu") << s.dump();
    // The new film takes the place of film 3, which moves down one line.
    EXPECT_EQ(SCREEN_AT(s, 1, 7, title(3)), title(3));
    EXPECT_EQ(barLine(s), 3);
  }
}

TEST(TableView, DeletingTheLastFilmOnLineOneShowsTheNewLastFilmWithTheBar) {
  Sandbox box;
  box.installRuntimeFiles();
  makeFilms(box, 21);
  const auto r =
      box.run("spulwerk", {kLaunchArgument}, kToTable + "<PgDn> <snap page> <Del> j <snap s>");
  EXPECT_EQ(SCREEN_AT(r.snap("page"), 1, 4, title(21)), title(21));
  const auto& s = r.snap("s");
  EXPECT_EQ(SCREEN_AT(s, 1, 4, title(20)), title(20)) << s.dump();
  EXPECT_EQ(barLine(s), 1);
  EXPECT_EQ(fixtures::wordsOf(box.readFile("FILME.STR")).size(), 21u);  // header + 20
}

}  // namespace
