// The commands that work on a data set as a whole, by the bytes of its files: Alles
// Rückgängig and Tauschen per Satznummer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/fixtures.h"
#include "tests/support/e2e.h"

namespace {

using e2e::kLaunchArgument;
using e2e::Sandbox;
using fixtures::words;

// Leads from program start to the table view of the data set. The closing blank matters, because
// the tests append their own keys directly to it.
const std::string kToTable = "<Enter> <Esc> <Alt-D> l <Enter> <Esc> ";

// Records 1 to 5 in the data file, entries 3, 1, 2: records 4 and 5 are deleted.
void addDataSetWithDeletions(const Sandbox& box) {
  box.installRuntimeFiles();
  box.writeFile("FILME.DAT", fixtures::dataFile(5));
  // The first word counts the entries; the others are record numbers in display order, so position
  // 1 shows record 3 and the words {3, 3, 1, 2} list three films.
  box.writeFile("FILME.STR", words({3, 3, 1, 2}));
}

TEST(UndoAllDeletions, ListsEveryRecordOfTheDataFileAgainInPhysicalOrder) {
  Sandbox box;
  addDataSetWithDeletions(box);
  // Down moves off position 1 first, so the later check for 1/5 shows that the command itself goes
  // back to the start.
  const auto r = box.run("spulwerk", {kLaunchArgument},
                         kToTable + "<Down> <Alt-D> r <snap ask> j <snap after>");
  const auto& ask = r.snap("ask");
  EXPECT_NE(ask.find(" Achtung !!! Achtung (Hilfe - F1)").first, 0) << ask.dump();
  EXPECT_TRUE(ask.rowContains(
      13, "Alle Änderungen seit letztem Defragmentieren Rückgängig machen ?  [J/N]"));
  EXPECT_EQ(box.readFile("FILME.STR"), words({5, 1, 2, 3, 4, 5}));
  EXPECT_EQ(box.readFile("FILME.DAT"), fixtures::dataFile(5));
  const auto& s = r.snap("after");
  // Position i stands on row 3 + i, so the five films fill rows 4 to 8.
  for (int i = 1; i <= 5; ++i)
    EXPECT_EQ(s.text(1, 3 + i, 6), "Film " + std::to_string(i)) << s.dump();
  EXPECT_EQ(s.attr(1, 4), 0x3F);  // position 1 current, on the first line
  EXPECT_EQ(SCREEN_AT(s, 1, 25, " Lesen 1/5 "), " Lesen 1/5 ");
}

TEST(UndoAllDeletions, NoChangesNothing) {
  Sandbox box;
  addDataSetWithDeletions(box);
  const auto r = box.run("spulwerk", {kLaunchArgument},
                         kToTable + "<Down> <snap before> <Alt-D> r n <snap after>");
  EXPECT_EQ(box.readFile("FILME.STR"), words({3, 3, 1, 2}));
  // Both snapshots are taken at position 2, so an answer of n must also leave the current position
  // where it was.
  EXPECT_EQ(r.snap("after").rows, r.snap("before").rows) << r.snap("after").dump();
}

TEST(UndoAllDeletions, AFailingControlFileReplacementKeepsTheOldOrder) {
  // The new order goes to FILME.$ST first and replaces FILME.STR by a rename. The faults hit the
  // write, the rename, and the write again with a crash.
  for (const char* fault : {"write:*.$ST#1=101", "rename:*.$ST#1=5", "write:*.$ST#1=crash"}) {
    Sandbox box;
    addDataSetWithDeletions(box);
    box.run("spulwerk", {kLaunchArgument}, kToTable + "<Alt-D> r j", {{"PC_FAULTS", fault}});
    EXPECT_EQ(box.readFile("FILME.STR"), words({3, 3, 1, 2})) << fault;
    // The second run has no fault set. It must open the old order, with record 3 on the first
    // line, and by its end the temporary file must be gone.
    const auto again = box.run("spulwerk", {kLaunchArgument}, kToTable + "<snap table>");
    EXPECT_EQ(again.snap("table").text(1, 4, 6), "Film 3") << fault;
    EXPECT_FALSE(box.exists("FILME.$ST")) << fault;
  }
}

TEST(UndoAllDeletions, IsRefusedWhenTheDataFileHoldsMoreFilmsThanAControlFileCanList) {
  Sandbox box;
  box.installRuntimeFiles();
  // The limit concerns the records in the data file, not the entries listed: two entries are few,
  // but 10001 records are one more than the 10000 allowed.
  box.writeFile("FILME.DAT", fixtures::dataFile(10001));
  box.writeFile("FILME.STR", words({2, 1, 10001}));
  const auto r = box.run("spulwerk", {kLaunchArgument},
                         kToTable + "<Alt-D> r <snap refused> x <snap after>");
  EXPECT_TRUE(r.snap("refused").rowContains(
      13, "Mehr als 10000 Filme in der Datei - Rückgängig nicht möglich"))
      << r.snap("refused").dump();
  EXPECT_EQ(box.readFile("FILME.STR"), words({2, 1, 10001}));
  EXPECT_EQ(SCREEN_AT(r.snap("after"), 1, 25, " Lesen 1/2 "), " Lesen 1/2 ");
}

void addFiveFilms(const Sandbox& box) {
  box.installRuntimeFiles();
  box.writeFile("FILME.DAT", fixtures::dataFile(5));
  // Position and record number are equal at the start, so a swapped pair can be read directly from
  // the words.
  box.writeFile("FILME.STR", words({5, 1, 2, 3, 4, 5}));
}

TEST(SwapRecords, ExchangesTwoPositionsOfTheControlFile) {
  Sandbox box;
  addFiveFilms(box);
  const auto r = box.run("spulwerk", {kLaunchArgument},
                         kToTable + "<Down> <Down> <Alt-B> n <snap first> 2 <Enter> <snap second> "
                                    "5 <Enter> <snap after>");
  const auto& first = r.snap("first");
  EXPECT_NE(first.find(" Zahl eingeben ").first, 0) << first.dump();
  EXPECT_NE(first.find(" 1. zu tauschender Datensatz: ").first, 0);
  EXPECT_NE(r.snap("second").find(" 2. zu tauschender Datensatz: ").first, 0);
  // After the count 5, positions 2 and 5 have traded their records 2 and 5. The data file keeps
  // its bytes, as only the order changes.
  EXPECT_EQ(box.readFile("FILME.STR"), words({5, 1, 5, 3, 4, 2}));
  EXPECT_EQ(box.readFile("FILME.DAT"), fixtures::dataFile(5));
  // The current position (3) stays and is shown on the first line.
  const auto& s = r.snap("after");
  EXPECT_EQ(s.text(1, 4, 6), "Film 3") << s.dump();
  // Row 4 shows position 3, so row 6 shows position 5, which now holds record 2.
  EXPECT_EQ(s.text(1, 6, 6), "Film 2");
  EXPECT_EQ(s.attr(1, 4), 0x3F);
  EXPECT_EQ(SCREEN_AT(s, 1, 25, " Lesen 3/5 "), " Lesen 3/5 ");
}

TEST(SwapRecords, ThesePairsChangeNothing) {
  // In turn: the same position twice, Esc at the first question, Esc at the second, and numbers
  // above and below the valid positions 1 to 5.
  for (const char* answers : {"2 <Enter> 2 <Enter>", "<Esc>", "2 <Enter> <Esc>", "9 <Enter>",
                              "0 <Enter>"}) {
    Sandbox box;
    addFiveFilms(box);
    box.run("spulwerk", {kLaunchArgument}, kToTable + "<Alt-B> n " + answers + " <snap after>");
    EXPECT_EQ(box.readFile("FILME.STR"), words({5, 1, 2, 3, 4, 5})) << answers;
  }
}

TEST(SwapRecords, InTheBlockViewTheCurrentRecordIsShownAgain) {
  Sandbox box;
  addFiveFilms(box);
  const auto r = box.run("spulwerk", {kLaunchArgument},
                         kToTable + "<F6> <Alt-B> n 1 <Enter> 4 <Enter> <snap after>");
  EXPECT_EQ(box.readFile("FILME.STR"), words({5, 4, 2, 3, 1, 5}));
  // Position 1 stays current but now holds record 4, so the block has to be drawn again with the
  // other film.
  EXPECT_EQ(SCREEN_AT(r.snap("after"), 15, 2, "Film 4"), "Film 4") << r.snap("after").dump();
}

}  // namespace
