// Print jobs over a data set of films whose fields name their record number (browse_fixture),
// to the simulated printer and into files, with the exact bytes that arrive.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "pc/printer_backends.h"
#include "print/driver_file.h"
#include "print/print_commands.h"
#include "print/print_layout.h"
#include "print/printer_driver.h"
#include "tests/browse/browse_fixture.h"

namespace {

using namespace pc::literals;
using browse_test::Browser;
using browse_test::cellsContain;

const std::string kCrLf = "\r\n";

class PrintJobTest : public browse_test::BrowseTest {
 protected:
  // A data set of `films` films, the simulated printer on PAPER.TXT, and the keys the job's
  // dialogs and questions read. Printing goes to the printer without a dialog first unless a
  // test says otherwise.
  Browser& rig(int films, const std::string& keys = "") {
    Browser& b = open(films, keys);
    b.machine.printer.connect("sim:" + (std::filesystem::current_path() / "PAPER.TXT").string(), "");
    options_ = b.machine.allocate(1260);
    settings.redirectToFile = false;
    settings.menuBeforePrint = false;
    return b;
  }
  print::PrintContext context(Browser& b) {
    return print::PrintContext{b.machine,      b.screen,         b.form,           b.aux,
                               fileForm,       options_,         b.dataSet,        b.found,
                               b.modes.foundMode, b.modes.blockView, b.view.tableLayout, driver,
                               settings};
  }
  void printRange(Browser& b, int first, int last) {
    print::PrintContext ctx = context(b);
    print::printRange(ctx, static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(last));
  }
  static std::string paper() { return Browser::fileBytes("PAPER.TXT"); }
  // Settings whose blocks have four lines: the record number, title, genre and director.
  void fourLineBlocks() {
    settings.printFields.fill(false);
    settings.printFields[print::field::kTitle] = true;
    settings.printFields[print::field::kGenre] = true;
    settings.printFields[print::field::kDirector] = true;
  }
  // A driver with the simulated printer's bytes, as Zeilomat would have recorded them.
  void loadSimulatedDriver(Browser& b) {
    print::DriverFile d;
    d.switchedOffStatus = pc::simulatedPrinterStatus(pc::PrinterState::Off);
    d.onlineStatus = pc::simulatedPrinterStatus(pc::PrinterState::On);
    d.offlineStatus = pc::simulatedPrinterStatus(pc::PrinterState::Offline);
    d.paperOutStatus = pc::simulatedPrinterStatus(pc::PrinterState::PaperOut);
    writeDriver("SIM.PRN", print::encodeDriverFile(d));
    print::Printer printer{b.machine, b.screen, driver};
    driver.driverFileName = "SIM.PRN";
    ASSERT_TRUE(print::loadPrinterDriver(printer, driver.driverFileName));
  }
  static void writeDriver(const std::string& name, const print::DriverFileBytes& bytes) {
    writeFile(name, std::string(bytes.begin(), bytes.end()));
  }
  static void writeFile(const std::string& name, const std::string& bytes) {
    std::FILE* f = std::fopen(name.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  static bool shotsShow(const Browser& b, const std::string& utf8) {
    for (const auto& shot : b.shots)
      if (cellsContain(shot, utf8)) return true;
    return false;
  }

  print::PrinterDriver driver;
  print::PrintSettings settings;
  tui::FormTables fileForm;

 private:
  pc::HeapBlock options_;
};

std::string header1() {
  return std::string(print::tableHeaderLine(1, 0)) + kCrLf + print::tableSeparatorLine(1) + kCrLf;
}

// Film p's row in layout 1: title, genre and country as the fixture fills them.
std::string row1(int p) {
  const std::string n = std::to_string(p);
  std::string row = "Titel " + n;
  row.resize(40, ' ');
  std::string genre = "Genre " + n;
  genre.resize(20, ' ');
  row += "\xB3" + genre + "\xB3" + "Land " + n;
  row.resize(80, ' ');
  return row;
}

std::string blankLines(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += "   " + kCrLf;
  return out;
}

TEST_F(PrintJobTest, TableOnSingleSheetsFillsEveryPageWithSixtySixLines) {
  Browser& b = rig(100);
  printRange(b, 1, 100);
  std::string expected = header1();
  for (int p = 1; p <= 62; ++p) expected += row1(p);
  expected += blankLines(2) + header1();  // the blank line and the (blank) page number line
  for (int p = 63; p <= 100; ++p) expected += row1(p);
  expected += blankLines(64 - 38 - 1) + blankLines(1);
  EXPECT_EQ(paper(), expected);
}

TEST_F(PrintJobTest, PageNumbersEndEachSheetAndTheHeaderCanStayOnTheFirst) {
  Browser& b = rig(150);
  settings.printPageNumbers = true;
  printRange(b, 1, 150);
  const std::string out = paper();
  for (int page = 1; page <= 3; ++page)
    EXPECT_NE(out.find(std::string(36, ' ') + "- " + std::to_string(page) + " -" + kCrLf),
              std::string::npos) << page;
  EXPECT_TRUE(out.ends_with(std::string(36, ' ') + "- 3 -" + kCrLf));

  const std::size_t mark = out.size();
  settings.tableHeaderOnAllPages = false;
  printRange(b, 1, 70);
  std::string expected = header1();
  for (int p = 1; p <= 62; ++p) expected += row1(p);
  expected += blankLines(1) + std::string(36, ' ') + "- 1 -" + kCrLf;
  for (int p = 63; p <= 70; ++p) expected += row1(p);  // no header on page 2
  expected += blankLines(66 - 8 - 1) + std::string(36, ' ') + "- 2 -" + kCrLf;
  EXPECT_EQ(paper().substr(mark), expected);
}

TEST_F(PrintJobTest, FourLineBlocksEndTheirPageAfterTheEleventh) {
  Browser& b = rig(12);
  b.modes.blockView = true;
  fourLineBlocks();
  printRange(b, 1, 12);
  std::string expected;
  auto block = [&](int p) {
    const std::string n = std::to_string(p);
    return "     Datensatznummer: " + n + kCrLf + "     Titel .....: Titel " + n + kCrLf +
           "     Genre .....: Genre " + n + kCrLf + "     Regiesseur : Regie " + n + kCrLf;
  };
  for (int p = 1; p <= 10; ++p) expected += block(p) + blankLines(2);
  // 66 - 60 = 6 free: the eleventh block leaves 2, too few for its blank lines and the
  // page number line, so the page ends: one blank line and the page number line.
  expected += block(11) + blankLines(1) + blankLines(1);
  expected += block(12) + blankLines(2) + blankLines(66 - 6 - 1) + blankLines(1);
  EXPECT_EQ(paper(), expected);
}

TEST_F(PrintJobTest, ABlockTallerThanThePageIsLeftOutUnlessBlocksMaySpanPages) {
  Browser& b = rig(2);
  b.modes.blockView = true;
  settings.linesPerPage = 20;  // a full block of the fixture has 23 lines
  printRange(b, 1, 2);
  // Each record ends a page (the first an empty one) and is not printed; the last page is
  // completed at the end.
  EXPECT_EQ(paper(), blankLines(20) + blankLines(20) + blankLines(20));

  const std::size_t mark = paper().size();
  settings.completeRecordOnSheet = false;
  printRange(b, 1, 1);
  const std::string out = paper().substr(mark);
  EXPECT_NE(out.find("Datensatznummer: 1"), std::string::npos);
  EXPECT_NE(out.find("Darsteller 10 von 1"), std::string::npos);
  std::size_t lines = 0;
  for (std::size_t at = 0; (at = out.find(kCrLf, at)) != std::string::npos; at += 2) ++lines;
  EXPECT_EQ(lines, 40u);  // 19 block lines and the number line, 4 more and 2 blank, the rest
}

TEST_F(PrintJobTest, ContinuousPaperHasNoPages) {
  Browser& b = rig(3);
  settings.continuousPaper = true;
  printRange(b, 1, 3);
  EXPECT_EQ(paper(), header1() + row1(1) + row1(2) + row1(3));
  const std::size_t mark = paper().size();
  b.modes.blockView = true;
  fourLineBlocks();
  settings.blankLinesAfterBlock = 1;
  printRange(b, 2, 2);
  EXPECT_EQ(paper().substr(mark), "     Datensatznummer: 2\r\n     Titel .....: Titel 2\r\n"
                     "     Genre .....: Genre 2\r\n     Regiesseur : Regie 2\r\n\r\n");
}

TEST_F(PrintJobTest, FoundModePrintsInFoundListOrderWithControlFilePositions) {
  Browser& b = rig(7);
  b.holdFoundList({5, 2, 7});
  b.modes.foundMode = true;
  b.modes.readingMode = false;
  b.modes.blockView = true;
  fourLineBlocks();
  settings.continuousPaper = true;
  settings.blankLinesAfterBlock = 0;
  printRange(b, 1, 3);
  const std::string out = paper();
  const auto at5 = out.find("Datensatznummer: 5\r\n     Titel .....: Titel 5");
  const auto at2 = out.find("Datensatznummer: 2\r\n     Titel .....: Titel 2");
  const auto at7 = out.find("Datensatznummer: 7\r\n     Titel .....: Titel 7");
  ASSERT_NE(at5, std::string::npos) << out;
  EXPECT_LT(at5, at2);
  EXPECT_LT(at2, at7);
}

TEST_F(PrintJobTest, AnAbortedSheetJobStillCompletesItsPage) {
  // The key arrives at the fourth test for a key: before the fourth record.
  Browser& b = rig(10, "<poll 4> x j <Enter>");
  printRange(b, 1, 10);
  EXPECT_EQ(paper(), header1() + row1(1) + row1(2) + row1(3) + blankLines(66 - 2 - 3));
  EXPECT_TRUE(shotsShow(b, "Drucken abbrechen ? [J/N]"));
  EXPECT_TRUE(shotsShow(b, "Drucken von Anwender abgebrochen"));
}

TEST_F(PrintJobTest, APrinterGoingOffLineIsAskedAboutAfterEveryTimeOut) {
  // Before record 2 the printer goes off-line and a key is pressed: the job goes on (n),
  // the line fails and the question names the state (n: again), then it is back.
  Browser& b = rig(3, "<poll 2> <printer offline> x n n <printer on> n");
  loadSimulatedDriver(b);
  const auto before = b.machine.nowMs();
  printRange(b, 1, 3);
  EXPECT_EQ(paper(), header1() + row1(1) + row1(2) + row1(3) + blankLines(66 - 2 - 3));
  EXPECT_TRUE(shotsShow(b, "Drucker ist OFF-LINE geschaltet - Abbrechen?  [J/N]"));
  // Two time-outs of 20 × 250 ms and two waits of 300 ms after the answers.
  EXPECT_GE(b.machine.nowMs() - before, 2u * 5000 + 2 * 300);
}

TEST_F(PrintJobTest, AbortingAfterAFailedLineEndsTheJobWithoutCompletingThePage) {
  Browser& b = rig(3, "<poll 2> <printer paperout> x n j <Enter>");
  loadSimulatedDriver(b);
  printRange(b, 1, 3);
  EXPECT_EQ(paper(), header1() + row1(1));
  EXPECT_TRUE(shotsShow(b, "Drucker hat kein Papier mehr - Abbrechen?"));
  EXPECT_TRUE(shotsShow(b, "Fehler aufgetreten - Drucken abgebrochen"));
}

TEST_F(PrintJobTest, QuestionsFollowTheDriverInTheirOrder) {
  Browser& b = rig(1, "j j j j");
  print::Printer printer{b.machine, b.screen, driver};
  // No driver: the generic question whatever the status.
  b.machine.printer.switchSimulatedPrinter(pc::PrinterState::Offline);
  EXPECT_TRUE(print::askAbortOnPrinterError(printer));
  EXPECT_TRUE(cellsContain(b.shots.back(), " Fehler aufgetreten - Abbrechen?  [J/N]"));
  // A driver whose four bytes are all equal: paper out wins.
  print::DriverFile same;
  same.switchedOffStatus = same.onlineStatus = same.offlineStatus = same.paperOutStatus = 0x08;
  writeDriver("GLEICH.PRN", print::encodeDriverFile(same));
  driver.driverFileName = "GLEICH.PRN";
  ASSERT_TRUE(print::loadPrinterDriver(printer, driver.driverFileName));
  EXPECT_TRUE(print::askAbortOnPrinterError(printer));
  EXPECT_TRUE(cellsContain(b.shots.back(), "Drucker hat kein Papier mehr - Abbrechen?"));
  EXPECT_FALSE(print::printerIsOn(printer));  // 08h is also its switched-off byte
  // The name emptied again (a failed load): generic questions, but the bytes stay.
  driver.driverFileName.clear();
  EXPECT_TRUE(print::askAbortOnPrinterError(printer));
  EXPECT_TRUE(cellsContain(b.shots.back(), " Fehler aufgetreten - Abbrechen?"));
  EXPECT_FALSE(print::printerIsOn(printer));
  b.machine.printer.switchSimulatedPrinter(pc::PrinterState::On);
  EXPECT_TRUE(print::printerIsOn(printer));
}

TEST_F(PrintJobTest, DriverFilesAreCheckedBySizeOnly) {
  Browser& b = rig(1, "<Enter> <Enter> <Enter> <Enter>");
  print::Printer printer{b.machine, b.screen, driver};
  struct Case {
    const char* name;
    std::size_t size;
    bool loads;
    const char* message;
  };
  const Case cases[] = {{"LEER.PRN", 0, false, "Druckertreiber zwar gefunden, aber falsches Format"},
                        {"KURZ.PRN", 514, false, "Druckertreiber zwar gefunden, aber falsches Format"},
                        {"LANG.PRN", 516, false, "Druckertreiber zwar gefunden, aber falsches Format"},
                        {"LASERJT4.PRN", 515, true, nullptr},
                        {"FEHLT.PRN", 0, false, "Druckertreiber-Datei kann nicht geöffnet werden"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (std::string(c.name) != "FEHLT.PRN") {
      std::string bytes(c.size, '\x5A');  // any header at all
      if (c.size == 515) bytes[511] = '\x30';
      writeFile(c.name, bytes);
    }
    const std::size_t shotsBefore = b.shots.size();
    EXPECT_EQ(print::loadPrinterDriver(printer, c.name), c.loads);
    if (c.message) {
      ASSERT_GT(b.shots.size(), shotsBefore);
      EXPECT_TRUE(cellsContain(b.shots.back(), c.message));
    } else {
      EXPECT_EQ(b.shots.size(), shotsBefore);
      EXPECT_EQ(driver.switchedOffStatus, 0x30);
      EXPECT_EQ(driver.paperOutStatus, 0x5A);
    }
  }
  EXPECT_FALSE(print::loadPrinterDriver(printer, ""));  // nothing, no message
}

TEST_F(PrintJobTest, IntoAFileTheTableHeaderComesOnceAndRowsEndInCrLf) {
  Browser& b = rig(3, "LISTE <Enter> <Enter>");
  settings.redirectToFile = true;
  printRange(b, 1, 3);
  EXPECT_EQ(Browser::fileBytes("LISTE.TXT"),
            header1() + row1(1) + kCrLf + row1(2) + kCrLf + row1(3) + kCrLf);
  EXPECT_TRUE(shotsShow(b, "Ausruck in Datei erfolgreich umgeleitet"));
  EXPECT_EQ(paper(), "");
}

TEST_F(PrintJobTest, AFileJobAbortedByAKeyKeepsWhatWasWritten) {
  Browser& b = rig(5, "BLOCK <Enter> <poll 3> x n <poll 1> y j <Enter> <Enter>");
  settings.redirectToFile = true;
  b.modes.blockView = true;
  fourLineBlocks();
  settings.blankLinesAfterBlock = 1;
  printRange(b, 1, 5);
  const std::string out = Browser::fileBytes("BLOCK.TXT");
  EXPECT_NE(out.find("Datensatznummer: 3"), std::string::npos);
  EXPECT_EQ(out.find("Datensatznummer: 4"), std::string::npos) << out;
  EXPECT_TRUE(out.ends_with("     Regiesseur : Regie 3\r\n\r\n"));
  EXPECT_TRUE(shotsShow(b, "Drucken in Datei von Anwender abgebrochen"));
  EXPECT_TRUE(shotsShow(b, "Ausruck in Datei erfolgreich umgeleitet"));
}

}  // namespace
