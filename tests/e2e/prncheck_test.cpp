// PRNCHECK, the driver checker, as the real program in the headless display: the usage text,
// the listing of the four stored status bytes in two halves, the one error message, and exit
// code 0 on every path.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/e2e/fixtures.h"
#include "tests/support/e2e.h"

namespace {

using e2e::RunResult;
using e2e::Sandbox;

constexpr std::uint8_t kBlackOnGrey = 0x70;
constexpr std::uint8_t kGreyOnBlack = 0x07;

// A driver file as Zeilomat writes it, with the four status bytes at 511..514.
std::string driverFile(std::uint8_t off, std::uint8_t online, std::uint8_t offline,
                       std::uint8_t paperOut) {
  std::string bytes(515, '\0');
  const std::string header = "DruckerTreiber f\x81r Spulwerk V1.1";
  bytes[0] = static_cast<char>(header.size());
  bytes.replace(1, header.size(), header);
  bytes[511] = static_cast<char>(off);
  bytes[512] = static_cast<char>(online);
  bytes[513] = static_cast<char>(offline);
  bytes[514] = static_cast<char>(paperOut);
  return bytes;
}

const std::vector<std::string> kLabels = {"TimeOut:       ", "TransmitError: ", "OnLine:        ",
                                          "PaperOut:      ", "Acknowledge :  ", "Busy :         "};

// One block: the caption, six flag lines, an empty line.
void expectBlock(const e2e::Snapshot& s, int column, int row, const std::string& caption,
                 const std::vector<bool>& flags) {
  EXPECT_EQ(SCREEN_AT(s, column, row, caption + " "), caption + " ") << s.dump();
  for (int i = 0; i < 6; ++i) {
    const std::string line = kLabels[static_cast<std::size_t>(i)] + (flags[static_cast<std::size_t>(i)] ? "TRUE " : "FALSE ");
    EXPECT_EQ(SCREEN_AT(s, column, row + 1 + i, line), line) << caption << " line " << i + 1;
  }
  EXPECT_EQ(s.text(column, row + 7, 22), std::string(22, ' '));
}

TEST(PrnCheck, ListsTheFourSituationsInTwoHalves) {
  Sandbox box;
  // The simulated printer's bytes: off 30h, on-line 90h, off-line 08h, out of paper 28h.
  box.writeFile("TREIBER.PRN", driverFile(0x30, 0x90, 0x08, 0x28));
  const RunResult r = box.run("prncheck", {"TREIBER.PRN"}, "");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText << r.last().dump();
  ASSERT_EQ(r.screens.size(), 1u);  // no key is read
  const auto& s = r.last();
  // 30h: on-line and paper-out set, bit 7 clear (busy).
  expectBlock(s, 1, 1, "Drucker ausgeschaltet:", {false, false, true, true, false, true});
  expectBlock(s, 1, 9, "Drucker Off-Line:", {false, true, false, false, false, true});
  expectBlock(s, 40, 1, "Drucker Online:", {false, false, true, false, false, false});
  expectBlock(s, 40, 9, "Drucker Paper Out:", {false, true, false, true, false, true});
  EXPECT_EQ(s.attr(1, 1), kGreyOnBlack);
  EXPECT_EQ(s.attr(80, 25), kGreyOnBlack);  // the cleared screen
  EXPECT_EQ(s.cursorColumn, 1);
  EXPECT_EQ(s.cursorRow, 20);
  EXPECT_TRUE(s.cursorOn);
}

TEST(PrnCheck, EveryBitOfAByteReachesItsLine) {
  Sandbox box;
  box.writeFile("ALLE.PRN", driverFile(0xFF, 0x00, 0x41, 0x80));
  const RunResult r = box.run("prncheck", {"ALLE.PRN"}, "");
  const auto& s = r.last();
  expectBlock(s, 1, 1, "Drucker ausgeschaltet:", {true, true, true, true, true, false});
  expectBlock(s, 40, 1, "Drucker Online:", {false, false, false, false, false, true});
  expectBlock(s, 1, 9, "Drucker Off-Line:", {true, false, false, false, true, true});
  expectBlock(s, 40, 9, "Drucker Paper Out:", {false, false, false, false, false, false});
}

TEST(PrnCheck, NamesAreFoundAsDosFindsThemAndCutToTwelveCharacters) {
  Sandbox box;
  box.writeFile("LASERJT4.PRN", driverFile(0x30, 0x90, 0x08, 0x28));
  for (const char* name : {"LASERJT4.PRN", "laserjt4.prn", "LASERJT4.PRNX", "LASERJT4.PRN weiter"}) {
    const RunResult r = box.run("prncheck", {name, "ignoriert"}, "");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(SCREEN_AT(r.last(), 40, 1, "Drucker Online:"), "Drucker Online:") << name;
  }
}

// The message box on an otherwise cleared screen: " Fehler ", black on light grey, single
// black frame over columns 24..58, rows 12..14, the text from column 28 of row 13.
void expectErrorBox(const e2e::Snapshot& s) {
  EXPECT_EQ(SCREEN_AT(s, 28, 13, "Fehler aufgetreten - abbruch"), "Fehler aufgetreten - abbruch")
      << s.dump();
  EXPECT_EQ(s.attr(28, 13), kBlackOnGrey);
  EXPECT_EQ(SCREEN_AT(s, 24, 12, "┌"), "┌");
  EXPECT_EQ(SCREEN_AT(s, 58, 14, "┘"), "┘");
  EXPECT_EQ(SCREEN_AT(s, 37, 12, " Fehler "), " Fehler ");
  EXPECT_EQ(s.attr(24, 12), kBlackOnGrey);
  for (int row : {1, 11, 15, 24}) EXPECT_EQ(s.row(row), std::string(80, ' ')) << row;
  EXPECT_EQ(s.attr(1, 1), kGreyOnBlack);
  EXPECT_TRUE(s.rowContains(25, "Taste drücken um fortzufahren"));
}

TEST(PrnCheck, AFileThatCannotBeReadAsOneRecordGivesTheOneMessage) {
  struct Case {
    const char* what;
    std::string name;
    bool present;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"missing file", "FEHLT.PRN", false, ""},
      {"514 bytes", "KURZ.PRN", true, driverFile(1, 2, 3, 4).substr(0, 514)},
      {"empty file", "LEER.PRN", true, ""},
      {"a name cut to one that is not there", "TREIBER1.PRNX", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sandbox box;
    if (c.present) box.writeFile(c.name, c.bytes);
    box.writeFile("TREIBER1.PRNX", driverFile(1, 2, 3, 4));  // reached only by its full name
    const RunResult r = box.run("prncheck", {c.name}, "<snap box> <Down>");
    ASSERT_EQ(r.exitCode, 0) << r.last().dump();
    expectErrorBox(r.snap("box"));
    // The key ends the box; what was under it comes back.
    EXPECT_EQ(r.last().row(13), std::string(80, ' '));
  }
  Sandbox box;  // a directory of the name
  ASSERT_EQ(::mkdir(box.path("ORDNER.PRN").c_str(), 0755), 0);
  const RunResult r = box.run("prncheck", {"ORDNER.PRN"}, "<snap box> x");
  EXPECT_EQ(r.exitCode, 0);
  expectErrorBox(r.snap("box"));
}

TEST(PrnCheck, ALongerFileIsShownFromItsFirst515Bytes) {
  Sandbox box;
  std::string bytes = driverFile(0x30, 0x90, 0x08, 0x28) + std::string(85, '\xFF');
  ASSERT_EQ(bytes.size(), 600u);
  box.writeFile("LANG.PRN", bytes);
  const RunResult r = box.run("prncheck", {"LANG.PRN"}, "");
  ASSERT_EQ(r.exitCode, 0);
  expectBlock(r.last(), 40, 9, "Drucker Paper Out:", {false, true, false, true, false, true});
}

TEST(PrnCheck, WithoutANameTheUsageIsWrittenAtTheCursor) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, std::vector<std::string>{""}}) {
    Sandbox box;
    const RunResult r = box.run("prncheck", args, "");
    ASSERT_EQ(r.exitCode, 0);
    const auto& s = r.last();
    EXPECT_EQ(s.row(1), std::string(80, ' '));
    EXPECT_EQ(SCREEN_AT(s, 1, 2, "Programm zum Checken von *.PRN Dateien für Spulwerk "),
              "Programm zum Checken von *.PRN Dateien für Spulwerk ");
    EXPECT_EQ(SCREEN_AT(s, 1, 3, " Aufruf mit Dateiname "), " Aufruf mit Dateiname ");
    EXPECT_EQ(s.cursorColumn, 1);
    EXPECT_EQ(s.cursorRow, 5);
  }
}

}  // namespace
