// Printing in the whole program: the Drucken menu, its dialogs and messages, printing into
// files and onto the printer port's backends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/e2e/fixtures.h"
#include "tests/support/e2e.h"

namespace {

using e2e::kLaunchArgument;
using e2e::Sandbox;

// Start, open the only data set FILME, table view.
const std::string kOpen = "<Enter> <Esc> <Alt-D> l <Enter> <Esc> ";

// A void function of its own, because the ASSERT macros return without a value and so cannot stand
// in a constructor. A failure leaves this function but does not stop the test that called it.
void makeFilms(const Sandbox& box, int n) {
  const std::string command = std::string(SPULWERK_BIN_DIR) + "/mkdataset --synthetic " +
                              std::to_string(n) + " " + box.path("FILME") + " > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
}

// A sandbox with a generated data set of the given size. The files outlast a run, so a test can
// prepare them before it and read the results after it.
struct PrintBox {
  Sandbox box;
  explicit PrintBox(int films = 30) {
    box.installRuntimeFiles();
    makeFilms(box, films);
  }
  // Each call starts the program anew and opens the data set, so the keys passed in begin in the
  // table view.
  e2e::RunResult run(const std::string& keys, std::map<std::string, std::string> env = {}) {
    return box.run("spulwerk", {kLaunchArgument}, kOpen + keys, env);
  }
  // Environment that sends printer output to a file in the sandbox. A run without PC_PRINTER has
  // no printer connected.
  std::map<std::string, std::string> printerFile() const {
    return {{"PC_PRINTER", "file:" + box.path("printer.out")}};
  }
};

std::string title(int n) {
  std::string digits = std::to_string(n);
  // Pads to five digits: 5 gives "Testfilm 00005". With equal lengths no title is the beginning of
  // another, which the searches below rely on. The number must not have more than five digits, or
  // the unsigned subtraction wraps around.
  return "Testfilm " + std::string(5 - digits.size(), '0') + digits;
}

int countLines(const std::string& text) {
  int n = 0;
  // Counts CR LF pairs, stepping past each one found. Text after the last pair does not count, so
  // a file holding just "alt" has 0 lines.
  for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += 2) ++n;
  return n;
}

TEST(Printing, EveryCommandButTheHeaderShowsTheGeneralDialogThenTheFileDialog) {
  PrintBox p;
  // Three commands in one run: Alt-A prints everything, Alt-U d the current record, Alt-M a range.
  // Only the first is confirmed as far as the file dialog; the others are left with Esc.
  const auto r = p.run("<Alt-A> <snap dialog> <Enter> <snap files> <Esc> "
                       "<Alt-U> d <snap current> <Esc> <Esc> "
                       "<Alt-M> 20 <Enter> 5 <Enter> <snap range> <Esc> <Esc>");
  for (const char* label : {"dialog", "current", "range"}) {
    const auto& s = r.snap(label);
    EXPECT_EQ(SCREEN_AT(s, 23, 6, "┌─────── Druck - allgemein ───────┐"),
              "┌─────── Druck - allgemein ───────┐") << label << s.dump();
    EXPECT_EQ(SCREEN_AT(s, 27, 8, "[ ] Seitenzahl mit drucken"), "[ ] Seitenzahl mit drucken");
    EXPECT_EQ(SCREEN_AT(s, 27, 10, "[X] Einzelblatt"), "[X] Einzelblatt");
    EXPECT_EQ(SCREEN_AT(s, 27, 11, "[X] In Datei unleiten"), "[X] In Datei unleiten");
    EXPECT_EQ(SCREEN_AT(s, 27, 13, " 66 Anzahl Zeilen pro Seite"), " 66 Anzahl Zeilen pro Seite");
    // The expected text begins with a blank in column 27, so column 28 is the first digit of the
    // 66. 0x1F is bright white on blue.
    EXPECT_EQ(s.attr(28, 13), 0x1F);
    EXPECT_EQ(SCREEN_AT(s, 27, 14, " 2  Leerzeilen nach Block"), " 2  Leerzeilen nach Block");
    EXPECT_EQ(SCREEN_AT(s, 27, 15, " 20 Time-Out Faktor (1-60)"), " 20 Time-Out Faktor (1-60)");
  }
  EXPECT_TRUE(r.snap("files").rowContains(2, "Speichern unter...")) << r.snap("files").dump();
}

TEST(Printing, ARangeEnteredBackwardsPrintsForwardsIntoTheFile) {
  PrintBox p;
  // The range is typed as 20 to 5 and must come out as 5 to 20. The third Enter confirms the
  // general dialog, and the name typed without an extension becomes LISTE.TXT.
  const auto r = p.run("<Alt-M> <snap from> 20 <Enter> <snap to> 5 <Enter> <Enter> "
                       "LISTE <Enter> <snap done> <Enter>");
  EXPECT_TRUE(r.snap("from").rowContains(13, "Drucken von (1-30):")) << r.snap("from").dump();
  EXPECT_TRUE(r.snap("to").rowContains(13, "Drucken bis (max 30):")) << r.snap("to").dump();
  EXPECT_TRUE(r.snap("done").rowContains(13, "Ausruck in Datei erfolgreich umgeleitet"));
  const std::string file = p.box.readFile("LISTE.TXT");
  // Two header lines and the films 5 to 20, which are 16, give 18 lines.
  EXPECT_EQ(countLines(file), 2 + 16);
  EXPECT_EQ(file.find(title(4)), std::string::npos);
  // The CR LF in front shows that the title begins a line, and the blank behind it that the column
  // is filled up.
  EXPECT_NE(file.find("\r\n" + title(5) + " "), std::string::npos);
  EXPECT_NE(file.find("\r\n" + title(20) + " "), std::string::npos);
  EXPECT_EQ(file.find(title(21)), std::string::npos);
  EXPECT_EQ(file.find('\x1A'), std::string::npos);  // no end-of-file byte
  EXPECT_LT(file.find(title(5)), file.find(title(6)));
}

TEST(Printing, RangeEntryCancelledSaysSo) {
  PrintBox p;
  const auto r = p.run("<Alt-M> <Esc> <snap s> <Enter>");
  EXPECT_TRUE(r.snap("s").rowContains(13, "Keine Eingabe - Abbruch")) << r.snap("s").dump();
}

TEST(Printing, TheTableHeaderGoesToThePrinterEvenWhenPrintingIntoFiles) {
  PrintBox p;
  const auto r = p.run("<Alt-K> <snap s>", p.printerFile());
  // The bytes are code page 437: B3 is the vertical bar, C4 the horizontal line and C5 the
  // crossing. The columns are 40, 20 and 16 wide. The last caption is not filled up to its width,
  // while the rule below it is.
  EXPECT_EQ(p.box.readFile("printer.out"),
            "               Film-Titel               \xB3      Genre         \xB3    Land/Jahr\r\n" +
                std::string(40, '\xC4') + "\xC5" + std::string(20, '\xC4') + "\xC5" +
                std::string(16, '\xC4') + "\r\n");
  EXPECT_FALSE(r.snap("s").rowContains(7, "Druck - allgemein"));
}

TEST(Printing, WithoutAPrinterTheCommandSaysItIsNotConnected) {
  PrintBox p;
  // Printing into files switched off: "[ ] In Datei unleiten" is the fourth line.
  const auto r = p.run("<Alt-K> <snap s> <Enter> <Alt-U> k <Tab> <Tab> <Tab> <Space> <Enter> "
                       "<Alt-A> <Enter> <snap all> <Enter>");
  for (const char* label : {"s", "all"}) {
    const auto& s = r.snap(label);
    const auto [column, row] = s.find("Drucker nicht eingeschaltet / angeschlossen - Abbruch");
    // find gives row 0 when the text is missing. The test has to stop there, since the colour can
    // only be asked for at a real position.
    ASSERT_NE(row, 0) << label << s.dump();
    EXPECT_EQ(s.attr(column, row), 0x74);  // red on light grey
  }
}

TEST(Printing, TheTimeOutIsCorrectedAndKeptInTheBiosDataArea) {
  struct Case {
    std::string typed;
    std::string stored;
  };
  // 75 lies above the range 1-60 and is cut to 60, an empty field gives the default 20, and 7 is
  // stored as typed. Each case gets its own sandbox, so no value stored by one case reaches the
  // next.
  for (const Case& c : {Case{"75", "60"}, Case{"", "20"}, Case{"7", "7"}}) {
    SCOPED_TRACE(c.typed);
    PrintBox p(3);
    // Tab past the five option lines, then through the first two numbers to the time-out.
    const auto r = p.run("<Alt-U> k <Tab> <Tab> <Tab> <Tab> <Tab> <Tab> <Tab> <CtrlBS> " +
                         c.typed + " <Enter> <Alt-U> k <snap again> <Esc>");
    EXPECT_EQ(p.box.readFile("pc-state"), "lpt1-timeout=" + c.stored + "\n");
    // The field is two characters wide. The blank behind a single digit makes sure that no digit
    // of the earlier 20 is left standing after the 7.
    const std::string shown = c.stored.size() == 1 ? c.stored + " " : c.stored;
    EXPECT_EQ(SCREEN_AT(r.snap("again"), 28, 15, shown), shown) << r.snap("again").dump();
  }
}

TEST(Printing, EscInTheOptionsPutsEditedNumbersBackAndReturnInANumberStoresAll) {
  PrintBox p(3);
  const std::string toNumbers = "<Tab> <Tab> <Tab> <Tab> <Tab> ";
  // First 66 becomes 50, and three Tabs leave the field before Esc, so moving on to another field
  // must not store it. Then an option and the number are changed together, and Enter in the number
  // field must keep both.
  const auto r = p.run("<Alt-U> k " + toNumbers + "<CtrlBS> 50 <Tab> <Tab> <Tab> <Esc> "
                       "<Alt-U> k <snap cancelled> <Esc> "
                       "<Alt-U> k <Space> " + toNumbers + "<CtrlBS> 50 <Enter> <Alt-U> k <snap stored> <Esc>");
  const auto& cancelled = r.snap("cancelled");
  EXPECT_EQ(SCREEN_AT(cancelled, 28, 13, "66"), "66") << cancelled.dump();
  // The box is still empty here, so the [X] in the second snapshot comes from the Space pressed in
  // the later dialog.
  EXPECT_EQ(SCREEN_AT(cancelled, 27, 8, "[ ]"), "[ ]");
  const auto& stored = r.snap("stored");
  EXPECT_EQ(SCREEN_AT(stored, 28, 13, "50"), "50") << stored.dump();
  EXPECT_EQ(SCREEN_AT(stored, 27, 8, "[X] Seitenzahl mit drucken"), "[X] Seitenzahl mit drucken");
}

TEST(Printing, PrintFileNames) {
  struct Case {
    std::string typed;
    std::string file;
  };
  // A name without an extension gets .TXT, a closing dot asks for no extension, and a given
  // extension stays as it is.
  for (const Case& c : {Case{"LISTE", "LISTE.TXT"}, Case{"LISTE.", "LISTE"},
                        Case{"OUT.LST", "OUT.LST"}}) {
    SCOPED_TRACE(c.typed);
    PrintBox p(2);
    p.run("<Alt-A> <Enter> " + c.typed + " <Enter> <Enter>");
    EXPECT_TRUE(p.box.exists(c.file));
    // Two header lines and two films.
    EXPECT_EQ(countLines(p.box.readFile(c.file)), 4);
  }
  PrintBox wild(2);
  // The asterisk makes the name unusable for a single file, so the job ends with the error
  // message.
  const auto r = wild.run("<Alt-A> <Enter> \"LI*\" <Enter> <snap s> <Enter>");
  EXPECT_TRUE(r.snap("s").rowContains(13, "Fehler aufgetreten - Abbruch !")) << r.snap("s").dump();
}

TEST(Printing, AnExistingPrintFileIsOverwrittenOnlyWhenTheUserSaysSo) {
  PrintBox p(2);
  p.box.writeFile("LISTE.TXT", "alt");
  // The question is answered n the first time and j the second, so one run covers both answers.
  const auto r = p.run("<Alt-A> <Enter> LISTE <Enter> <snap q> n <Alt-A> <Enter> LISTE <Enter> j <Enter>");
  EXPECT_TRUE(r.snap("q").rowContains(13, "Datei existiert schon !!! Überschreiben ?"))
      << r.snap("q").dump();
  // The old content has no line end and would count as 0 lines, so the 4 lines come from the new
  // print: two of header and two films.
  EXPECT_EQ(countLines(p.box.readFile("LISTE.TXT")), 4);

  // A name of twelve characters, picked from the list (Tab leads there from the name field).
  PrintBox list(2);
  list.box.writeFile("ABCDEFGH.TXT", "alt");
  const auto picked = list.run("<Alt-A> <Enter> <Tab> <Enter> <snap q> j <Enter>");
  EXPECT_TRUE(picked.snap("q").rowContains(13, "Datei existiert schon !!! Überschreiben ?"));
  EXPECT_EQ(countLines(list.box.readFile("ABCDEFGH.TXT")), 4);
}

TEST(Printing, AFullDiskEndsTheFileJobWithAMessageAndLeavesTheDataSet) {
  PrintBox p(300);
  // Both files are read before the run, so that the comparison at the end covers every byte of the
  // data set.
  const std::string dat = p.box.readFile("FILME.DAT"), str = p.box.readFile("FILME.STR");
  // PC_FAULTS makes a write to LISTE.TXT fail. The second snapshot follows the Enter that closes
  // the error message, and no message of success may come after it.
  const auto r = p.run("<Alt-A> <Enter> LISTE <Enter> <snap s> <Enter> <snap after>",
                       {{"PC_FAULTS", "write:LISTE.TXT#1=101"}});
  EXPECT_TRUE(r.snap("s").rowContains(13, "Fehler beim Schreiben der Druckdatei - Abbruch !"))
      << r.snap("s").dump();
  EXPECT_FALSE(r.snap("after").rowContains(13, "erfolgreich"));
  EXPECT_EQ(r.exitCode, 250);
  EXPECT_EQ(p.box.readFile("FILME.DAT"), dat);
  EXPECT_EQ(p.box.readFile("FILME.STR"), str);
}

TEST(Printing, APrintFileNeverReplacesAFileOfTheOpenDataSet) {
  // A name short enough for the eight characters of the name field, as DEMO is.
  Sandbox box;
  box.installRuntimeFiles();
  // PrintBox would create FILME, so the data set AB with three films is made here. It is again the
  // only one, and the same opening keys find it.
  ASSERT_EQ(std::system((std::string(SPULWERK_BIN_DIR) + "/mkdataset --synthetic 3 " +
                         box.path("AB") + " > /dev/null").c_str()),
            0);
  const std::string dat = box.readFile("AB.DAT"), str = box.readFile("AB.STR");
  // The data file, the control file in another case (DOS names ignore it), and through a
  // path; each time the overwrite question is answered J.
  const auto r = box.run("spulwerk", {kLaunchArgument},
                         kOpen + "<Alt-A> <Enter> AB.DAT <Enter> j <snap dat> <Enter> "
                                 "<Alt-A> <Enter> ab.str <Enter> j <snap str> <Enter> "
                                 "<Alt-A> <Enter> \"./AB.STR\" <Enter> j <snap path> <Enter> "
                                 "<Alt-A> <Enter> LISTE <Enter> <snap other> <Enter>");
  // The yes to the overwrite question must not count for these names, however they are spelled:
  // all three attempts end in the error message.
  for (const char* label : {"dat", "str", "path"})
    EXPECT_TRUE(r.snap(label).rowContains(13, "Fehler aufgetreten - Abbruch !"))
        << label << r.snap(label).dump();
  EXPECT_EQ(box.readFile("AB.DAT"), dat);
  EXPECT_EQ(box.readFile("AB.STR"), str);
  // The program goes on after the refusals: an ordinary name still prints two header lines and
  // three films.
  EXPECT_TRUE(r.snap("other").rowContains(13, "Ausruck in Datei erfolgreich umgeleitet"));
  EXPECT_EQ(countLines(box.readFile("LISTE.TXT")), 2 + 3);
}

// Blank-filled to width.
std::string pad(const std::string& text, std::size_t width) {
  // The text must not be longer than the width, because the difference is unsigned and would wrap
  // around.
  return text + std::string(width - text.size(), ' ');
}

// Text placed at 1-based columns of a line of blanks.
std::string placed(std::size_t width, std::initializer_list<std::pair<std::size_t, std::string>> at) {
  std::string line(width, ' ');
  // Columns count from 1 and string positions from 0, hence the subtraction. Each text replaces as
  // many blanks as it is long, so the line keeps its width as long as the text ends inside it;
  // "min" at column 68 of 78 takes columns 68 to 70.
  for (const auto& [column, text] : at) line.replace(column - 1, text.size(), text);
  return line;
}

// Two films for the byte comparisons: the first has every field filled, the second leaves many
// empty, so blank columns and bare captions are covered too.
struct FullFilms {
  Sandbox box;
  FullFilms() {
    box.installRuntimeFiles();
    // The import text is UTF-8, while the paper is expected in code page 437: the C3 BC in the
    // actor's name comes out as 81, and likewise C3 A4 corresponds to 84 in the printed captions.
    box.writeFile("filme.txt",
                  "Titel: Das Boot\nOriginal: U 96\nGenre: Kriegsfilm\nKurzinfo: Feindfahrt\n"
                  "Kritik: Eng\nLand/Jahr: BRD 1981\nRegie: Wolfgang Petersen\n"
                  "Darsteller: J\xC3\xBCrgen Prochnow\nQuelle: ARD\nL\xC3\xA4nge: 149\nModus: SP\n"
                  "FSK: 12\nKassette: 7\nStart: 0\nFrei: 31\n\n"
                  "Titel: Heimat\nGenre: Drama\nLand/Jahr: BRD 1984\nFSK: 6\nKassette: 12\n");
    // EXPECT instead of ASSERT, because a constructor cannot return from a fatal check.
    EXPECT_EQ(std::system((std::string(SPULWERK_BIN_DIR) + "/mkdataset " + box.path("FILME") +
                           " " + box.path("filme.txt") + " > /dev/null").c_str()),
              0);
  }
  std::string print(const std::string& keys) {
    box.run("spulwerk", {kLaunchArgument}, kOpen + keys,
            {{"PC_PRINTER", "sim:" + box.path("paper")}});
    // When nothing was printed there may be no file at all. The empty string then makes the
    // comparison fail with a readable difference.
    return box.exists("paper") ? box.readFile("paper") : "";
  }
};

TEST(Printing, TableLayoutsTwoAndThreeOnContinuousPaperByteForByte) {
  FullFilms f;
  // Continuous paper, to the printer, no dialog before printing; then layouts 2 and 3.
  const std::string paper = f.print("<Alt-U> k <Tab> <Space> <Tab> <Tab> <Space> <Tab> <Space> "
                                    "<Enter> <Right> <Alt-A> <Right> <Alt-A>");
  const std::string bar = "\xB3", cross = "\xC5";
  auto rule = [](std::size_t n) { return std::string(n, '\xC4'); };
  const std::string title = "               Film-Titel               ";
  // The film lines are exactly 80 characters long and carry no CR LF, unlike the header and rule:
  // in layout 2 it is 40 + 18 + 10 + 5 + 3 plus four bars. In layout 3 the last column is filled
  // to 7 instead of 4 to reach 80: 40 + 10 + 5 + 3 + 4 + 5 + 7 plus six bars.
  const std::string expected =
      title + bar + "    Land/Jahr     " + bar + "  Quelle  " + bar + "L\x84nge" + bar + "FSK\r\n" +
      rule(40) + cross + rule(18) + cross + rule(10) + cross + rule(5) + cross + rule(3) + "\r\n" +
      pad("Das Boot", 40) + bar + pad("BRD 1981", 18) + bar + pad("ARD", 10) + bar + pad("149", 5) +
      bar + pad("12", 3) +
      pad("Heimat", 40) + bar + pad("BRD 1984", 18) + bar + pad("", 10) + bar + pad("", 5) + bar +
      pad("6", 3) +
      title + bar + "  Quelle  " + bar + "L\x84nge" + bar + "FSK" + bar + "Cass" + bar + "Start" +
      bar + "Frei\r\n" + rule(40) + cross + rule(10) + cross + rule(5) + cross + rule(3) + cross +
      rule(4) + cross + rule(5) + cross + rule(4) + "\r\n" +
      pad("Das Boot", 40) + bar + pad("ARD", 10) + bar + pad("149", 5) + bar + pad("12", 3) + bar +
      pad("7", 4) + bar + pad("0", 5) + bar + pad("31", 7) +
      pad("Heimat", 40) + bar + pad("", 10) + bar + pad("", 5) + bar + pad("6", 3) + bar +
      pad("12", 4) + bar + pad("", 5) + bar + pad("", 7);
  EXPECT_EQ(paper, expected);
}

TEST(Printing, BlocksOnSheetsWithPageNumbersByteForByte) {
  FullFilms f;
  // Page numbers, to the printer, no dialog before printing, 15 lines a page, one blank line
  // after a block; blocks without the original title; block view, everything.
  const std::string paper =
      f.print("<Alt-U> k <Space> <Tab> <Tab> <Tab> <Space> <Tab> <Space> <Tab> <CtrlBS> 15 "
              "<Tab> <CtrlBS> 1 <Enter> <Alt-U> b <Tab> <Tab> <Space> <Enter> <F6> <Alt-A>");
  // An empty line on a sheet is three blanks and CR LF, not a bare line end.
  const std::string sheetBlank = "   \r\n";
  // Builds the last three lines of a block, each filled to 78 columns. The parameters follow the
  // printed order, line by line from left to right.
  auto groups = [](const std::string& source, const std::string& fsk, const std::string& cassette,
                   const std::string& length, const std::string& start, const std::string& mode,
                   const std::string& free) {
    return placed(78, {{6, "Quelle ....: " + source}, {33, "FSK : " + fsk}, {42, "Jahre"},
                       {52, "Kassette .: " + cassette}}) + "\r\n" +
           placed(78, {{6, "Film-L\x84nge : " + length}, {52, "Start bei : " + start}}) + "\r\n" +
           placed(78, {{6, "Rec-Modus .: " + mode}, {52, "Noch Frei : " + free}, {68, "min"}}) +
           "\r\n";
  };
  // Eleven lines each: 15 - 11 leaves 4, the blank line 3, too few for the next block.
  const std::string expected =
      "     Datensatznummer: 1\r\n     Titel .....: Das Boot\r\n     Genre .....: Kriegsfilm\r\n"
      "     Kurzinfo ..: Feindfahrt\r\n     Kritik ....: Eng\r\n     Land/Jahr  : BRD 1981\r\n"
      "     Regiesseur : Wolfgang Petersen\r\n     Darsteller : J\x81rgen Prochnow\r\n" +
      groups("ARD", "12", "7", "149", "0", "SP", "31") + sheetBlank + sheetBlank + sheetBlank +
      std::string(36, ' ') + "- 1 -\r\n" +
      "     Datensatznummer: 2\r\n     Titel .....: Heimat\r\n     Genre .....: Drama\r\n"
      "     Kurzinfo ..: \r\n     Kritik ....: \r\n     Land/Jahr  : BRD 1984\r\n"
      "     Regiesseur : \r\n     Darsteller : \r\n" +
      groups("", "6", "12", "", "", "", "") + sheetBlank + sheetBlank + sheetBlank +
      std::string(36, ' ') + "- 2 -\r\n";
  // Each sheet adds up to the 15 lines set: 8 lines of text, 3 from groups, 3 blank ones and the
  // page number, which starts in column 37.
  EXPECT_EQ(paper, expected);
}

TEST(Printing, CtrlPrintScreenPrintsTheCurrentRecord) {
  PrintBox p(5);
  // Table view into a file: nothing can be written, the file stays empty.
  const auto r = p.run("<Down> <CtrlPrtSc> <Enter> EINS <Enter> <snap table> <Enter> "
                       "<F6> <CtrlPrtSc> <Enter> ZWEI <Enter> <snap block>");
  EXPECT_TRUE(r.snap("table").rowContains(13, "Nur ein Datensatz kann nicht in Datei umgeleitet werden !"))
      << r.snap("table").dump();
  // The job creates the file before it turns out that a single table line cannot go there, so an
  // empty EINS.TXT remains.
  EXPECT_EQ(p.box.readFile("EINS.TXT"), "");
  const std::string block = p.box.readFile("ZWEI.TXT");
  // The first line has 23 characters and CR LF, which makes 25; the caption of the second adds 18,
  // and three letters of the title bring it to 46. The record number is 2 because of the Down at
  // the start.
  EXPECT_EQ(block.substr(0, 46), "     Datensatznummer: 2\r\n     Titel .....: " + title(2).substr(0, 3));
  // The first of the three line ends closes the last line of the block; the other two are the
  // default of two blank lines after a block.
  EXPECT_TRUE(block.ends_with("\r\n\r\n\r\n"));  // two empty lines after the block
  EXPECT_FALSE(r.snap("block").rowContains(13, "erfolgreich"));  // no message follows
}

TEST(Printing, TheLoadedDriverWordsThePrinterTest) {
  PrintBox p(3);
  // Zeilomat's bytes for the simulated printer: off 30h, on 90h, offline 08h, paper out 28h.
  std::string driver(515, '\0');
  driver[511] = '\x30';
  driver[512] = '\x90';
  driver[513] = '\x08';
  driver[514] = '\x28';
  p.box.writeFile("SIMDRUCK.PRN", driver);
  std::map<std::string, std::string> env{{"PC_PRINTER", "sim:" + p.box.path("sim.out")}};
  // Without a driver a switched-off printer (30h is not 0) counts as on: the line fails and
  // the question is the generic one. With the driver the job does not start, and still not
  // after a cancelled load: the name is gone, the bytes stay.
  const auto r = p.run("<printer off> <Alt-K> <snap nodriver> j <Enter> "
                       "<Alt-E> d <Enter> <Alt-K> <snap driver> <Enter> "
                       "<Alt-E> d <Esc> <Alt-K> <snap cancelled> <Enter>",
                       env);
  EXPECT_TRUE(r.snap("nodriver").rowContains(13, "Fehler aufgetreten - Abbrechen?"))
      << r.snap("nodriver").dump();
  EXPECT_TRUE(r.snap("driver").rowContains(13, "Drucker nicht eingeschaltet / angeschlossen - Abbruch"))
      << r.snap("driver").dump();
  EXPECT_TRUE(r.snap("cancelled").rowContains(13, "Drucker nicht eingeschaltet / angeschlossen"))
      << r.snap("cancelled").dump();
  // The printer stays off throughout, so none of the three attempts may put a byte on the paper.
  EXPECT_EQ(p.box.readFile("sim.out"), "");
}

TEST(Printing, StandardConfigurationBringsTheTitleColumnBack) {
  PrintBox p(2);
  // The header is printed once with the original title chosen and once after the standard
  // configuration is restored. Both go to the same file, so the order of the two captions in it
  // shows which setting applied when.
  const auto r = p.run("<Alt-U> t <Tab> <Space> <Enter> <Alt-U> t <snap table> <Esc> <Alt-K> "
                       "<Alt-E> s <Alt-K>",
                       p.printerFile());
  EXPECT_EQ(SCREEN_AT(r.snap("table"), 18, 11, "[X] Originaltitel"), "[X] Originaltitel")
      << r.snap("table").dump();
  const std::string out = p.box.readFile("printer.out");
  // The bar is part of the search text, so the caption must fill a whole column of 40 characters.
  const auto original = out.find("             Original-Titel             \xB3");
  const auto film = out.find("               Film-Titel               \xB3");
  EXPECT_NE(original, std::string::npos);
  EXPECT_NE(film, std::string::npos);
  EXPECT_LT(original, film);
}

TEST(Printing, InFoundModeAllesDruckenPrintsTheFoundFilmsWithTheirPositions) {
  Sandbox box;
  box.installRuntimeFiles();
  std::string table;
  // Only the first pair names its type; the braces after it take that type over. The films of
  // genre Krimi are at positions 1, 3 and 5.
  for (const auto& [name, genre] : {std::pair{"Alpha", "Krimi"}, {"Bravo", "Western"},
                                    {"Charlie", "Krimi"}, {"Delta", "Drama"}, {"Echo", "Krimi"}})
    table += std::string("Titel: ") + name + "\nGenre: " + genre + "\n\n";
  box.writeFile("filme.txt", table);
  ASSERT_EQ(std::system((std::string(SPULWERK_BIN_DIR) + "/mkdataset " + box.path("FILME") + " " +
                         box.path("filme.txt") + " > /dev/null").c_str()),
            0);
  // The search is typed in small letters and still finds Krimi. Down then moves to the second film
  // found, so the 1/3 at the end shows that printing goes back to the first.
  const auto r = box.run("spulwerk", {kLaunchArgument},
                         kOpen + "<Alt-S> g krimi <Enter> <Enter> <Down> <F6> <Alt-A> <Enter> "
                                 "GEFUNDEN <Enter> <Enter> <snap after>");
  const std::string out = box.readFile("GEFUNDEN.TXT");
  // The number printed is the position in the whole data set, not in the list of films found:
  // Charlie is the second hit but has number 3.
  const auto alpha = out.find("     Datensatznummer: 1\r\n     Titel .....: Alpha\r\n");
  const auto charlie = out.find("     Datensatznummer: 3\r\n     Titel .....: Charlie\r\n");
  const auto echo = out.find("     Datensatznummer: 5\r\n     Titel .....: Echo\r\n");
  ASSERT_NE(alpha, std::string::npos) << out;
  EXPECT_LT(alpha, charlie);
  EXPECT_LT(charlie, echo);
  EXPECT_EQ(out.find("Bravo"), std::string::npos);
  // The view comes back at the first found film.
  EXPECT_TRUE(r.snap("after").rowContains(25, "Gefunden: 1/3")) << r.snap("after").dump();
}

TEST(Printing, ASpoolCommandThatCannotStartIsAFailedLineWithANote) {
  PrintBox p(2);
  // The command does not exist, so the first line already fails. Answering j to the question ends
  // the job, and the note on stderr names the command that could not be started.
  const auto r = p.run("<Alt-K> <snap q> j <snap failed> <Enter>",
                       {{"PC_PRINTER", "cmd:/nonexistent/lp -d drucker"}});
  EXPECT_TRUE(r.snap("q").rowContains(13, "Fehler aufgetreten - Abbrechen?")) << r.snap("q").dump();
  EXPECT_TRUE(r.snap("failed").rowContains(13, "Fehler aufgetreten - Drucken abgebrochen"));
  EXPECT_NE(r.stderrText.find("PC_PRINTER: cmd: cannot start /nonexistent/lp"), std::string::npos)
      << r.stderrText;
}

}  // namespace
