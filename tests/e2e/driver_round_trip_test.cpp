// A printer driver from end to end: Zeilomat probes the simulated printer in its four states
// and writes the driver, PRNCHECK lists exactly those bytes, and SPULWERK loads it, finds the
// LPT1 time-out Zeilomat left, and words a paper-out failure by it.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/e2e/fixtures.h"
#include "tests/support/e2e.h"

namespace {

using e2e::kLaunchArgument;
using e2e::RunResult;
using e2e::Sandbox;

TEST(DriverRoundTrip, ZeilomatWritesPrncheckListsSpulwerkAsksByIt) {
  Sandbox box;
  const std::map<std::string, std::string> printer = {{"PC_PRINTER", "sim:" + box.path("paper.txt")}};

  const RunResult made = box.run(
      "zeilomat", {},
      "<printer off> <Enter> x <printer on> <Enter> x x <printer offline> <Enter> x "
      "x <printer paperout> <Enter> x x \"Canon BJ 200\" <Esc> LASERJT4 <Enter> x",
      printer);
  ASSERT_EQ(made.exitCode, 0) << made.last().dump();
  const std::string driver = box.readFile("LASERJT4.PRN");
  ASSERT_EQ(driver.size(), 515u);
  EXPECT_EQ(driver.substr(101, 13), "\x0C" "Canon BJ 200");
  EXPECT_EQ(driver.substr(511), "\x30\x90\x08\x28");

  // PRNCHECK lists the four bytes: off 30h, off-line 08h, on-line 90h, out of paper 28h.
  const RunResult listed = box.run("prncheck", {"LASERJT4.PRN"}, "");
  ASSERT_EQ(listed.exitCode, 0);
  const auto& l = listed.last();
  const char* labels[] = {"TimeOut:       ", "TransmitError: ", "OnLine:        ",
                          "PaperOut:      ", "Acknowledge :  ", "Busy :         "};
  auto expectBlock = [&](int column, int row, const std::string& caption, std::uint8_t status) {
    SCOPED_TRACE(caption);
    EXPECT_EQ(SCREEN_AT(l, column, row, caption), caption) << l.dump();
    const bool flags[] = {(status & 0x01) != 0, (status & 0x08) != 0, (status & 0x10) != 0,
                          (status & 0x20) != 0, (status & 0x40) != 0, (status & 0x80) == 0};
    for (int i = 0; i < 6; ++i) {
      const std::string line = std::string(labels[i]) + (flags[i] ? "TRUE " : "FALSE");
      EXPECT_EQ(SCREEN_AT(l, column, row + 1 + i, line), line);
    }
  };
  expectBlock(1, 1, "Drucker ausgeschaltet:", 0x30);
  expectBlock(1, 9, "Drucker Off-Line:", 0x08);
  expectBlock(40, 1, "Drucker Online:", 0x90);
  expectBlock(40, 9, "Drucker Paper Out:", 0x28);

  // SPULWERK: open a data set, load the driver, print the current record with the paper out.
  box.installRuntimeFiles();
  box.writeFile("FILME.DAT", fixtures::dataFile(2));
  box.writeFile("FILME.STR", fixtures::words({2, 1, 2}));
  const RunResult printed = box.run(
      "spulwerk", {kLaunchArgument},
      "<Enter> <Esc> <Alt-D> l <Enter> <Esc> <Alt-E> d <snap drivers> <Enter> "
      "<printer paperout> <CtrlPrtSc> <snap settings> <Tab> <Tab> <Tab> <Space> <Enter> "
      "<snap question> j <Enter> <Alt-X> j",
      printer);
  ASSERT_EQ(printed.exitCode, 0) << printed.last().dump();
  EXPECT_NE(printed.snap("drivers").find("LASERJT4.PRN").first, 0);
  // The general print settings show the time-out Zeilomat left in the BIOS data area.
  EXPECT_NE(printed.snap("settings").find("    1  Time-Out Faktor (1-60)").first, 0)
      << printed.snap("settings").dump();
  const auto& q = printed.snap("question");
  const auto [column, row] = q.find("Drucker hat kein Papier mehr - Abbrechen?  [J/N]");
  EXPECT_NE(column, 0) << q.dump();
  EXPECT_EQ(row, 13);
  EXPECT_NE(q.find(" Fehler ").first, 0);
}

}  // namespace
