// The system status window and what the XMS driver found at start-up.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/e2e/fixtures.h"
#include "tests/support/e2e.h"

namespace {

using e2e::kLaunchArgument;
using e2e::Sandbox;
using fixtures::words;

const std::string kToTable = "<Enter> <Esc> <Alt-D> l <Enter> <Esc> ";
const std::string kShowStatus = "<Alt-D> s ";

// 12 entries shown of a data file of 15 records (14 films, 2 of them deleted).
void addDataSetWithDeletions(const Sandbox& box) {
  box.installRuntimeFiles();
  box.writeFile("FILME.DAT", fixtures::dataFile(14));
  // The first word is the header; the twelve after it are the films shown, in their order. 7 and
  // 12 are missing from the numbers 1 to 14, and these two are what the status window has to count
  // as deleted.
  box.writeFile("FILME.STR", words({14, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 13, 14}));
}

// Reads rows 10 to 21, the twelve lines of the window, 42 characters each from column 22. padded()
// fills up to the same width, so both can be compared as whole lines.
std::vector<std::string> statusLines(const e2e::Snapshot& s) {
  std::vector<std::string> lines;
  for (int row = 10; row <= 21; ++row) lines.push_back(s.text(22, row, 42));
  return lines;
}

// Counts characters rather than bytes, because umlauts and line glyphs take several bytes in
// UTF-8: "Gelöschte Datensätze: 2" has 23 characters in 25 bytes and gets 19 blanks. The text must
// not exceed 42 characters, or the count of blanks would wrap round.
std::string padded(const std::string& utf8) {
  return utf8 + std::string(42 - fixtures::characters(utf8), ' ');
}

TEST(SystemStatus, ListsTheDataSetTheMemoryAndTheSettingsInItsTwelveLines) {
  Sandbox box;
  addDataSetWithDeletions(box);
  const auto r = box.run("spulwerk", {kLaunchArgument},
                         kToTable + kShowStatus + "<snap status> x <snap after>");
  const auto& s = r.snap("status");
  // One entry for each row from 10 on. The seventh is copied from the screen itself, so row 16
  // matches here whatever it says; its value has a test of its own.
  const std::vector<std::string> expected = {
      padded("    ────────── Datensatz ──────────"),
      padded("Datensatz-Dateiname:  FILME.DAT"),
      padded("Anzahl Datensätze:    12"),
      padded("Gelöschte Datensätze: 2"),
      padded("    ────────── Speicher ──────────"),
      padded("Belegter FP-Speicher: 14 kByte"),
      s.text(22, 16, 42),  // the free heap: checked below
      padded("Speicher XMS:         Version 3.0/3.0"),
      padded("XMS verwendet:        ja"),
      padded("    ────────── Anwender ──────────"),
      padded("Schoner deaktiviert"),
      padded("Drucker-Treiber:      Kein Treiber geladen"),
  };
  EXPECT_EQ(statusLines(s), expected) << s.dump();
  EXPECT_EQ(SCREEN_AT(s, 20, 8, "╔══════════════ Informationen "), "╔══════════════ Informationen ");
  EXPECT_EQ(SCREEN_AT(s, 63, 23, "═╝"), "═╝");
  // The headings are read in column 26, since four blanks precede their first line glyph: 22 + 4.
  // They are white on light grey, the other rows black.
  for (const int row : {10, 14, 19}) EXPECT_EQ(s.attr(26, row), 0x7F) << row;
  for (const int row : {11, 12, 13, 15, 16, 17, 18, 20, 21}) EXPECT_EQ(s.attr(22, row), 0x70) << row;
  EXPECT_EQ(s.attr(20, 8), 0x7F);  // the frame, white on light grey
  EXPECT_FALSE(s.cursorOn);
  // Any key closes it and the table is back.
  EXPECT_EQ(r.snap("after").find("Informationen").first, 0);
  EXPECT_EQ(SCREEN_AT(r.snap("after"), 1, 4, "Film 1"), "Film 1");
}

TEST(SystemStatus, TheFreeDosMemoryIsTheHeapInKbyte) {
  auto freeLine = [](const std::string& freeMemory) {
    Sandbox box;
    addDataSetWithDeletions(box);
    const auto r = box.run("spulwerk", {kLaunchArgument}, kToTable + kShowStatus + "<snap status>",
                           {{"PC_FREE_MEMORY", freeMemory}});
    return r.snap("status").text(22, 16, 41);
  };
  const std::string low = freeLine("300000");
  const std::string high = freeLine("402400");  // 102400 bytes more: 100 kByte
  const std::string prefix = "Speicher DOS:         ";
  // Must hold before the conversions below, as std::stoi throws when no number follows the
  // caption.
  ASSERT_EQ(low.substr(0, prefix.size()), prefix) << low;
  const int lowKb = std::stoi(low.substr(prefix.size()));
  const int highKb = std::stoi(high.substr(prefix.size()));
  // The difference of 102400 bytes is an exact multiple of 1024, so rounding to whole kBytes
  // treats both values alike and 100 can be demanded without a tolerance.
  EXPECT_EQ(highKb - lowKb, 100) << low << " / " << high;
  // Integer division gives 292, so the line may show 291 at most.
  EXPECT_LT(lowKb, 300000 / 1024);  // the ControlIndex and the help text are charged
  EXPECT_NE(low.find(" kByte frei"), std::string::npos) << low;
}

TEST(SystemStatus, TheXmsLinesFollowTheDriver) {
  struct Case {
    std::map<std::string, std::string> env;
    std::string xmsLine, useLine;
  };
  // The version and its use are separate answers: with PC_XMS at 30 a driver is named but not
  // used. A minor version of 10 keeps both digits, while 00 shrinks to a single 0.
  const Case cases[] = {
      {{{"PC_XMS", "none"}}, "Speicher XMS:         keiner", "XMS verwendet:        nein"},
      {{{"PC_XMS", "30"}}, "Speicher XMS:         Version 3.0/3.0", "XMS verwendet:        nein"},
      {{{"PC_XMS_VERSION", "2.10"}}, "Speicher XMS:         Version 2.10/2.10",
       "XMS verwendet:        ja"},
      {{{"PC_XMS_VERSION", "2.00"}, {"PC_XMS", "1000"}}, "Speicher XMS:         Version 2.0/2.0",
       "XMS verwendet:        ja"},
  };
  for (const Case& c : cases) {
    Sandbox box;
    addDataSetWithDeletions(box);
    const auto r = box.run("spulwerk", {kLaunchArgument}, kToTable + kShowStatus + "<snap status>",
                           c.env);
    const auto& s = r.snap("status");
    EXPECT_EQ(s.text(22, 17, 42), padded(c.xmsLine)) << s.dump();
    EXPECT_EQ(s.text(22, 18, 42), padded(c.useLine));
  }
}

TEST(SystemStatus, ShowsTheSaverDelayAndF1ShowsTheHelpWhileTheWindowWaits) {
  Sandbox box;
  addDataSetWithDeletions(box);
  const auto r = box.run("spulwerk", {kLaunchArgument},
                         kToTable + "<Alt-E> b 30 <Enter> x " + kShowStatus +
                             "<snap status> <F1> <snap help> <Esc> <snap again> x <snap after>");
  EXPECT_EQ(r.snap("status").text(22, 20, 42), padded("Schoner aktiv nach:   30 min"));
  // find() gives column and row, and since columns count from 1, a first of 0 means that the text
  // is not on the screen.
  EXPECT_NE(r.snap("help").find("System-Status").first, 0) << r.snap("help").dump();
  EXPECT_EQ(r.snap("again").text(22, 20, 42), padded("Schoner aktiv nach:   30 min"))
      << r.snap("again").dump();
  EXPECT_EQ(r.snap("after").find("Informationen").first, 0);
}

TEST(SystemStatus, ANewDataSetIsInTheCacheAtOnce) {
  Sandbox box;
  box.installRuntimeFiles();
  const auto r = box.run("spulwerk", {kLaunchArgument},
                         "<Enter> <Esc> <Alt-D> n NEU <Enter> Erster <Esc> j " + kShowStatus +
                             "<snap status>");
  const auto& s = r.snap("status");
  EXPECT_EQ(s.text(22, 11, 42), padded("Datensatz-Dateiname:  NEU.DAT")) << s.dump();
  EXPECT_EQ(s.text(22, 12, 42), padded("Anzahl Datensätze:    1"));
  EXPECT_EQ(s.text(22, 13, 42), padded("Gelöschte Datensätze: 0"));
  EXPECT_EQ(s.text(22, 18, 42), padded("XMS verwendet:        ja"));
}

TEST(XmsDetection, ADriverOlderThan200EndsTheProgramWithItsVersion) {
  Sandbox box;
  box.installRuntimeFiles();
  const auto r = box.run("spulwerk", {kLaunchArgument}, "<Enter>", {{"PC_XMS_VERSION", "1.50"}});
  EXPECT_EQ(r.exitCode, 0);
  const auto& s = r.last();
  EXPECT_EQ(s.row(1).substr(0, 13), "version: 150 ") << s.dump();
  // The program has to stop before it draws its desk, so the other 24 rows stay blank.
  for (int row = 2; row <= 25; ++row) EXPECT_EQ(s.row(row), std::string(80, ' ')) << row;
}

TEST(XmsDetection, WithoutADriverTheVersionDoesNotMatter) {
  Sandbox box;
  box.installRuntimeFiles();
  // The same 1.50 ends the program in the test before. With no driver present it must not count:
  // the desk appears, and the exit code is 250 instead of 0.
  const auto r = box.run("spulwerk", {kLaunchArgument}, "<Enter> <Esc> <snap desk>",
                         {{"PC_XMS", "none"}, {"PC_XMS_VERSION", "1.50"}});
  EXPECT_EQ(r.exitCode, 250);
  EXPECT_EQ(r.snap("desk").text(1, 25, 21), " Kein Datensatz aktiv");
}

}  // namespace
