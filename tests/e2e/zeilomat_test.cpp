// Zeilomat, the printer driver maker, as the real program in the headless display with the
// simulated printer: the guided probes with their screens and bytes, the compatibility form,
// the save dialog's name rules and questions, the driver file written in one piece, and the
// LPT1 time-out it leaves for SPULWERK.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "tests/e2e/fixtures.h"
#include "tests/support/e2e.h"

namespace {

using e2e::RunResult;
using e2e::Sandbox;

// Text attributes hold the background in the high four bits and the foreground in the low four: 1
// is blue and F white.
constexpr std::uint8_t kWhiteOnBlue = 0x1F;
// The top bit makes the text blink: 9Eh is 80h + 1Eh, and 1Eh is yellow on blue.
constexpr std::uint8_t kBlinkingYellowOnBlue = 0x9E;
constexpr std::uint8_t kGreyOnBlack = 0x07;
constexpr std::uint8_t kBlackOnGrey = 0x70;
constexpr std::uint8_t kWhiteOnBlack = 0x0F;

// The four probes with the simulated printer in its four states (off 30h, on-line 90h,
// off-line 08h, out of paper 28h), and the key that closes the " Information " box after them.
const std::string kFourStates =
    "<snap off-asks> <printer off> <Enter> <snap off> x "
    "<printer on> <Enter> <snap online> x "
    "<snap offline-ready> x <snap offline-asks> <printer offline> <Enter> <snap offline> x "
    "<snap paperout-ready> x <snap paperout-asks> <printer paperout> <Enter> <snap paperout> x "
    "<snap done> x ";
// The same keys for a printer that stays as it is.
const std::string kUnchanged = "<Enter> x <Enter> x x <Enter> x x <Enter> x x ";

std::map<std::string, std::string> simulatedPrinter(const Sandbox& box) {
  return {{"PC_PRINTER", "sim:" + box.path("paper.txt")}};
}

RunResult runZeilomat(const Sandbox& box, const std::string& keys,
                      std::map<std::string, std::string> env = {}) {
  // A caller's own PC_PRINTER is kept, while other settings, such as PC_FAULTS, are joined by the
  // simulated printer. env is a copy, so the caller's map stays as it was.
  if (!env.count("PC_PRINTER")) env.merge(simulatedPrinter(box));
  return box.run("zeilomat", {}, keys, env);
}

// The driver file uses the DOS code page, where 81h is ü, so the text has 32 bytes and not 33 as
// in UTF-8. The escape ends before the r, as r is no hex digit.
std::string header() { return "DruckerTreiber f\x81r Spulwerk V1.1"; }

// The bytes Zeilomat must write for these status bytes and compatibility lines.
std::string expectedDriver(std::uint8_t off, std::uint8_t online, std::uint8_t offline,
                           std::uint8_t paperOut, const std::vector<std::string>& lines = {}) {
  // The layout adds up to 515: a length byte and 100 bytes for the header, ten lines of a length
  // byte and 40 characters each, and the four status bytes from 101 + 10 * 41 = 511 on. Starting
  // from zeros covers whatever the fields leave empty.
  std::string bytes(515, '\0');
  bytes[0] = 32;
  bytes.replace(1, 32, header());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Line i has its length at 101 + 41 * i and its text right behind: the second line at 142 and
    // 143. No more than ten lines of 40 characters fit, since a longer one would run into its
    // neighbour.
    bytes[101 + 41 * i] = static_cast<char>(lines[i].size());
    bytes.replace(102 + 41 * i, lines[i].size(), lines[i]);
  }
  bytes[511] = static_cast<char>(off);
  bytes[512] = static_cast<char>(online);
  bytes[513] = static_cast<char>(offline);
  bytes[514] = static_cast<char>(paperOut);
  return bytes;
}

// flags holds six values in the order of the labels, top to bottom on rows 17 to 22. The caption
// stands to their right, in column 43 of row 19, and names the situation probed.
void expectStatusBits(const e2e::Snapshot& s, const std::string& caption,
                      const std::vector<bool>& flags) {
  const char* labels[] = {"TimeOut:       ", "TransmitError: ", "OnLine:        ",
                          "PaperOut:      ", "Acknowledge :  ", "Busy :         "};
  for (int i = 0; i < 6; ++i) {
    // Both words are padded to seven characters, so a letter left over from an earlier FALSE
    // behind a TRUE would fail the comparison.
    const std::string line = std::string(labels[i]) + (flags[static_cast<std::size_t>(i)] ? "TRUE   " : "FALSE  ");
    EXPECT_EQ(SCREEN_AT(s, 4, 17 + i, line), line) << caption << "\n" << s.dump();
  }
  EXPECT_EQ(SCREEN_AT(s, 43, 19, caption), caption);
  EXPECT_EQ(s.attr(43, 19), kWhiteOnBlue);
}

TEST(Zeilomat, TheProbeScreenHasItsShadeTitleAndFrames) {
  Sandbox box;
  const RunResult r = runZeilomat(box, kFourStates + "<Esc> <Esc> n");
  const auto& s = r.snap("off-asks");
  EXPECT_EQ(SCREEN_AT(s, 21, 1, "Drucker-Treiber erstellen mit Zeilomat"),
            "Drucker-Treiber erstellen mit Zeilomat");
  EXPECT_EQ(s.attr(21, 1), kGreyOnBlack);
  // Sample points around and between the two frames, the corners of the screen included, because
  // the shade has to fill whatever the frames leave free.
  for (auto [column, row] : {std::pair{1, 1}, {20, 1}, {59, 1}, {80, 1}, {1, 2}, {80, 14},
                             {40, 15}, {1, 25}, {80, 25}, {1, 10}, {80, 20}}) {
    EXPECT_EQ(s.text(column, row, 1), "░") << column << "," << row;
    EXPECT_EQ(s.attr(column, row), kGreyOnBlack);
  }
  // 27 + 21 + 28 characters between two corners make up the 78 from column 2 to 79. The lambda is
  // called on the spot to build them.
  EXPECT_EQ(s.text(2, 3, 78), "┌" + [] {
    std::string top;
    for (int i = 0; i < 27; ++i) top += "─";
    top += " Anweisungen an User ";
    for (int i = 0; i < 28; ++i) top += "─";
    return top;
  }() + "┐");
  EXPECT_EQ(SCREEN_AT(s, 2, 13, "└"), "└");
  EXPECT_EQ(SCREEN_AT(s, 79, 13, "┘"), "┘");
  EXPECT_EQ(SCREEN_AT(s, 31, 16, " Status - Ergebnis "), " Status - Ergebnis ");
  EXPECT_EQ(SCREEN_AT(s, 2, 16, "╔"), "╔");
  EXPECT_EQ(SCREEN_AT(s, 79, 23, "╝"), "╝");
  EXPECT_EQ(s.attr(2, 3), kWhiteOnBlue);
  EXPECT_EQ(s.attr(40, 20), kWhiteOnBlue);
  // Probe 1 asks for the printer to be switched off, the cursor on the input line.
  EXPECT_EQ(SCREEN_AT(s, 4, 4, "Bitte schalten Sie den Drucker aus."),
            "Bitte schalten Sie den Drucker aus.");
  EXPECT_EQ(SCREEN_AT(s, 4, 5, "Wenn der Drucker ausgeschaltet ist, drücken "),
            "Wenn der Drucker ausgeschaltet ist, drücken ");
  EXPECT_EQ(SCREEN_AT(s, 4, 6, "Sie bitte <RETURN>"), "Sie bitte <RETURN>");
  EXPECT_EQ(s.attr(4, 4), kWhiteOnBlue);
  EXPECT_EQ(s.cursorColumn, 4);
  EXPECT_EQ(s.cursorRow, 8);
}

TEST(Zeilomat, EachProbeReadsTheByteOfItsSituationAndShowsItsSixBits) {
  Sandbox box;
  const RunResult r = runZeilomat(box, kFourStates + "<Esc> <Esc> n");
  ASSERT_EQ(r.exitCode, 0) << r.last().dump();

  const auto& off = r.snap("off");
  EXPECT_EQ(SCREEN_AT(off, 4, 9, "Drucker-Signal ...... ermittelt."), "Drucker-Signal ...... ermittelt.");
  EXPECT_EQ(SCREEN_AT(off, 4, 11, "Weiter mit Tastendruck"), "Weiter mit Tastendruck");
  EXPECT_EQ(off.attr(4, 11), kBlinkingYellowOnBlue);
  // 30h has bits 4 (on-line) and 5 (out of paper) set. Busy is active low in bit 7, so it reads
  // TRUE because that bit is clear.
  expectStatusBits(off, "Drucker ausgeschaltet", {false, false, true, true, false, true});

  const auto& online = r.snap("online");
  EXPECT_EQ(SCREEN_AT(online, 4, 4, " Machen Sie den Drucker druckbereit:"),
            " Machen Sie den Drucker druckbereit:");
  EXPECT_EQ(SCREEN_AT(online, 4, 7, "    - Drucker On-Line"), "    - Drucker On-Line");
  EXPECT_EQ(SCREEN_AT(online, 4, 9, " Wenn Drucker bereit, bitte <RETURN> drücken."),
            " Wenn Drucker bereit, bitte <RETURN> drücken.");
  EXPECT_EQ(SCREEN_AT(online, 4, 10, "Drucker-Signal ...... ermittelt."),
            "Drucker-Signal ...... ermittelt.");
  EXPECT_EQ(SCREEN_AT(online, 4, 11, "Weiter mit Tastendruck"), "Weiter mit Tastendruck");
  // 90h is bit 7 and bit 4: not busy, and on-line.
  expectStatusBits(online, "Drucker On-Line", {false, false, true, false, false, false});

  EXPECT_EQ(SCREEN_AT(r.snap("offline-ready"), 4, 9, "Wenn Drucker bereit, weiter mit Tastendruck"),
            "Wenn Drucker bereit, weiter mit Tastendruck");
  const auto& asks = r.snap("offline-asks");
  EXPECT_EQ(SCREEN_AT(asks, 4, 5, "  Wenn Ihr Drucker anfängt zu drucken, bzw Daten empfängt,"),
            "  Wenn Ihr Drucker anfängt zu drucken, bzw Daten empfängt,");
  EXPECT_EQ(SCREEN_AT(asks, 4, 8, "Wenn gelesen, bitte <RETURN> drücken."),
            "Wenn gelesen, bitte <RETURN> drücken.");
  EXPECT_EQ(asks.attr(4, 8), kBlinkingYellowOnBlue);
  const auto& offline = r.snap("offline");
  EXPECT_EQ(offline.attr(4, 8), kWhiteOnBlue);  // no longer blinking
  EXPECT_EQ(SCREEN_AT(offline, 4, 9, "Ermittle Drucker-Signal ...... ermittelt."),
            "Ermittle Drucker-Signal ...... ermittelt.");
  EXPECT_EQ(SCREEN_AT(offline, 4, 11, "Weiter mit Tastendruck"), "Weiter mit Tastendruck");
  // 08h sets the error bit 3 alone; with bit 7 clear the printer counts as busy as well.
  expectStatusBits(offline, "Drucker Off-Line", {false, true, false, false, false, true});

  const auto& ready = r.snap("paperout-ready");
  EXPECT_EQ(SCREEN_AT(ready, 4, 9, "Wenn Drucker druckbereit, Taste drücken "),
            "Wenn Drucker druckbereit, Taste drücken ");
  EXPECT_EQ(ready.attr(4, 9), kBlinkingYellowOnBlue);
  const auto& paperAsks = r.snap("paperout-asks");
  EXPECT_EQ(SCREEN_AT(paperAsks, 4, 4, "Entfernen Sie alles zusätzliche Papier aus dem Papierschacht, ausser"),
            "Entfernen Sie alles zusätzliche Papier aus dem Papierschacht, ausser");
  EXPECT_EQ(SCREEN_AT(paperAsks, 4, 7, "Papier mehr nach."), "Papier mehr nach.");
  EXPECT_EQ(SCREEN_AT(paperAsks, 4, 9, "Wenn oben genanntes erledigt, weiter mit <Return>"),
            "Wenn oben genanntes erledigt, weiter mit <Return>");
  EXPECT_EQ(paperAsks.attr(4, 9), kBlinkingYellowOnBlue);
  const auto& paperOut = r.snap("paperout");
  EXPECT_EQ(paperOut.attr(4, 9), kWhiteOnBlue);
  EXPECT_EQ(SCREEN_AT(paperOut, 4, 10, "Ermittle Drucker-Signal ...... ermittelt."),
            "Ermittle Drucker-Signal ...... ermittelt.");
  // 28h adds bit 5, out of paper, to the error bit 3, and bit 7 is clear again, so Busy is TRUE.
  expectStatusBits(paperOut, "Drucker Papier all", {false, true, false, true, false, true});

  // Nothing reached the paper: the printer was never ready when the probes wrote.
  EXPECT_EQ(box.readFile("paper.txt"), "");
}

TEST(Zeilomat, TextTypedBeforeReturnIsEchoedAndIgnored) {
  Sandbox box;
  // <BS> takes the b away and <F1> adds nothing, which leaves "ac". The first probe is answered
  // here with its own snapshots, so the first ten characters of kUnchanged, "<Enter> x ", are cut
  // off and the rest serves probes two to four and the box after them.
  const RunResult r = runZeilomat(box, "ab <BS> c <F1> <snap typed> <printer off> <Enter> <snap off> x " +
                                           kUnchanged.substr(10) + "<Esc> <Esc> n");
  EXPECT_EQ(SCREEN_AT(r.snap("typed"), 4, 8, "ac "), "ac ");
  EXPECT_EQ(SCREEN_AT(r.snap("off"), 4, 9, "Drucker-Signal ..."), "Drucker-Signal ...");
}

TEST(Zeilomat, AfterTheProbesTheInformationBoxThenTheCompatibilityForm) {
  Sandbox box;
  const RunResult r = runZeilomat(box, kFourStates + "<snap form> <F1> <snap keys> x <Esc> <Esc> n");
  const auto& done = r.snap("done");
  EXPECT_EQ(SCREEN_AT(done, 21, 1, "Drucker-Treiber erstellen mit Zeilomat"),
            "Drucker-Treiber erstellen mit Zeilomat");
  const std::string message = " Ermittlung der Übertragussbits beendet";
  EXPECT_EQ(SCREEN_AT(done, 22, 13, message), message) << done.dump();
  EXPECT_EQ(done.attr(22, 13), kBlackOnGrey);
  EXPECT_EQ(SCREEN_AT(done, 18, 12, "┌"), "┌");
  EXPECT_EQ(SCREEN_AT(done, 63, 14, "┘"), "┘");
  EXPECT_EQ(SCREEN_AT(done, 34, 12, " Information "), " Information ");
  EXPECT_EQ(done.text(40, 5, 1), "░");  // the probe frames are gone

  const auto& form = r.snap("form");
  EXPECT_EQ(SCREEN_AT(form, 3, 3, "┌"), "┌");
  EXPECT_EQ(SCREEN_AT(form, 34, 3, " Information "), " Information ");
  EXPECT_EQ(SCREEN_AT(form, 77, 9, "┘"), "┘");
  EXPECT_EQ(SCREEN_AT(form, 35, 12, " Emulation "), " Emulation ");
  EXPECT_EQ(SCREEN_AT(form, 3, 23, "╚"), "╚");
  EXPECT_EQ(SCREEN_AT(form, 6, 4, "Bitte geben Sie an, zu welchen Druckern Ihr Drucker kompatibel ist"),
            "Bitte geben Sie an, zu welchen Druckern Ihr Drucker kompatibel ist");
  EXPECT_EQ(SCREEN_AT(form, 6, 5, "z.B:       Drucker:   Canon BJ 200"),
            "z.B:       Drucker:   Canon BJ 200");
  EXPECT_EQ(SCREEN_AT(form, 6, 8, "           Emulation: Epson LQ 860"),
            "           Emulation: Epson LQ 860");
  EXPECT_EQ(form.attr(6, 4), kWhiteOnBlue);
  EXPECT_EQ(SCREEN_AT(form, 1, 25, "  F1 Hilfe   ESC Fertig "), "  F1 Hilfe   ESC Fertig ");
  EXPECT_EQ(form.attr(3, 25), 0x74);  // "F1" in red on light grey
  // The first of the form's ten lines starts in column 6 of row 13.
  EXPECT_EQ(form.cursorColumn, 6);
  EXPECT_EQ(form.cursorRow, 13);
  // F1 is the editor's key help, without the formatting keys.
  const auto& keys = r.snap("keys");
  EXPECT_NE(keys.find(" Tastenkombinationen ").first, 0);
  EXPECT_EQ(keys.find("Formatieren").first, 0);
}

TEST(Zeilomat, WritesTheDriverWithItsHeaderLinesAndFourBytes) {
  Sandbox box;
  const RunResult r = runZeilomat(
      box, kFourStates +
               "\"Drucker: Canon BJ 200\" <Enter> \"Emulation: IBM Proprinter X24E\" <Enter> "
               "<Enter> <Enter> <Enter> <Enter> <Enter> <Enter> <Enter> \"Zeile zehn\" <Enter> "
               "<Esc> <snap save> TREIBER <Enter> <snap saved> x");
  ASSERT_EQ(r.exitCode, 0) << r.last().dump();
  EXPECT_EQ(SCREEN_AT(r.snap("save"), 30, 2, " Speichern unter... "), " Speichern unter... ");
  EXPECT_EQ(SCREEN_AT(r.snap("save"), 15, 21, "Akt Verzeichnis: *.PRN"), "Akt Verzeichnis: *.PRN");
  const std::string saved = "Neuer Druckertreiber unter <TREIBER.PRN> gespeichert";
  const auto& s = r.snap("saved");
  EXPECT_EQ(s.find(saved).second, 13) << s.dump();
  EXPECT_EQ(s.attr(s.find(saved).first, 13), kBlackOnGrey);
  // The corner is looked up relative to the text, four columns to its left and one row above, so
  // the check does not depend on the length of the file name.
  EXPECT_EQ(s.text(s.find(saved).first - 4, 12, 1), "┌");

  const std::string bytes = box.readFile("TREIBER.PRN");
  ASSERT_EQ(bytes.size(), 515u);
  EXPECT_EQ(bytes, expectedDriver(0x30, 0x90, 0x08, 0x28,
                                  {"Drucker: Canon BJ 200", "Emulation: IBM Proprinter X24E", "",
                                   "", "", "", "", "", "", "Zeile zehn"}));
  // The header: its length 32, the text, then 68 zero bytes.
  EXPECT_EQ(bytes[0], 32);
  EXPECT_EQ(bytes.substr(1, 32), header());
  // 1 + 32 = 33 bytes are used, and 68 more fill the header field up to 101, where the first line
  // begins.
  EXPECT_EQ(bytes.substr(33, 68), std::string(68, '\0'));
  // The end: a cleared screen, white on black, and no temporary file left.
  EXPECT_EQ(r.last().row(12), std::string(80, ' '));
  EXPECT_EQ(r.last().attr(40, 12), kWhiteOnBlack);
  EXPECT_FALSE(box.exists("ZEILOMAT.$$$"));
}

TEST(Zeilomat, ReturnOnTheLastLineAndCtrlReturnStartAnotherPassOverTheForm) {
  Sandbox box;
  std::string keys = kFourStates;
  for (int i = 0; i < 10; ++i) keys += "<Enter> ";
  keys += "erste <Enter> zweite <CtrlEnter> <snap again> neu <Esc> TREIBER <Enter> x";
  const RunResult r = runZeilomat(box, keys);
  ASSERT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.snap("again").cursorRow, 13);  // back on line 1
  EXPECT_EQ(box.readFile("TREIBER.PRN"),
            expectedDriver(0x30, 0x90, 0x08, 0x28, {"ersteneu", "zweite"}));
}

TEST(Zeilomat, LeavesTheLptTimeOutAtOneForSpulwerk) {
  Sandbox box;
  box.writeFile("pc-state", "lpt1-timeout=20\n");
  const RunResult r = runZeilomat(box, kFourStates + "<Esc> <Esc> n");
  ASSERT_EQ(r.exitCode, 0);
  // The whole file is compared, so the time-out must go from 20 to 1 and no other entry may be
  // added.
  EXPECT_EQ(box.readFile("pc-state"), "lpt1-timeout=1\n");
}

struct NameCase {
  const char* typed;
  const char* savedAs;  // nullptr: nothing is saved and no message is shown
};

TEST(Zeilomat, TheSaveDialogsNameRules) {
  // The part before the dot keeps its spelling, and the extension is written as PRN in capitals,
  // or added when there is none. A dot followed by something else, or by nothing, is refused.
  const std::vector<NameCase> cases = {
      {"TREIBER", "TREIBER.PRN"},
      {"tr.prn", "tr.PRN"},
      {"LASERJT4", "LASERJT4.PRN"},
      {"LASERJET4", "LASERJET.PRN"},  // the field takes eight characters
      {"Dr.Prn", "Dr.PRN"},
      {"DRU.TXT", nullptr},
      {"DRU.", nullptr},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.typed);
    Sandbox box;
    const RunResult r =
        runZeilomat(box, kFourStates + "<Esc> \"" + std::string(c.typed) + "\" <Enter> <snap after> x");
    EXPECT_EQ(r.exitCode, 0);
    if (c.savedAs == nullptr) {
      // Ended at once, without a message box that would wait for the key.
      for (const auto& screen : r.screens) EXPECT_NE(screen.label, "after");
      // Names that could come about if the extension were dropped, exchanged or kept.
      for (const char* name : {"DRU.TXT", "DRU.PRN", "DRU.", "DRU", "ZEILOMAT.$$$"})
        EXPECT_FALSE(box.exists(name)) << name;
      continue;
    }
    EXPECT_EQ(box.readFile(c.savedAs), expectedDriver(0x30, 0x90, 0x08, 0x28)) << c.savedAs;
    EXPECT_NE(r.snap("after").find("Neuer Druckertreiber unter <" + std::string(c.savedAs) + "> gespeichert").first, 0);
  }
}

TEST(Zeilomat, ANameChosenFromTheListKeepsItsSpellingAndItsExtensionCountsInAnyCase) {
  Sandbox box;
  box.writeFile("treiber.prn", expectedDriver(1, 2, 3, 4));
  // <Tab> goes from the name field to the list, and <Enter> takes its entry, the one driver file
  // the test has put into the sandbox.
  const RunResult r = runZeilomat(box, kFourStates + "<Esc> <Tab> <Enter> <snap asked> j <snap saved> x");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.snap("asked").find("Datei existiert schon").first, 0) << r.snap("asked").dump();
  // The message names treiber.PRN, although the bytes go to the file that already exists as
  // treiber.prn. On a case-sensitive file system the two could stand side by side, so the program
  // has to find the old one regardless of case.
  EXPECT_NE(r.snap("saved").find("<treiber.PRN> gespeichert").first, 0) << r.snap("saved").dump();
  EXPECT_EQ(box.readFile("treiber.prn"), expectedDriver(0x30, 0x90, 0x08, 0x28));
  EXPECT_FALSE(box.exists("treiber.PRN"));  // the file of that name was replaced, not joined
}

TEST(Zeilomat, NameWithAPathOrWildCards) {
  {
    Sandbox box;
    // The directory has to exist beforehand, since the program creates no directory for a name:
    // FEHLT below, which is missing, ends in an error.
    ASSERT_EQ(::mkdir(box.path("SUB").c_str(), 0755), 0);
    // The literal puts two backslashes into the quoted script text. The file that results is
    // SUB/TR.PRN, so a DOS path is mapped to the directory on disk.
    const RunResult r = runZeilomat(box, kFourStates + "<Esc> \"SUB\\\\TR\" <Enter> x");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(box.readFile("SUB/TR.PRN"), expectedDriver(0x30, 0x90, 0x08, 0x28));
    EXPECT_FALSE(box.exists("SUB/ZEILOMAT.$$$"));
  }
  // A missing directory and the wild cards * and ? lead to the same message about opening the
  // target and leave no temporary file.
  for (const char* typed : {"FEHLT\\\\X", "*", "TR?", "A*B.PRN"}) {
    SCOPED_TRACE(typed);
    Sandbox box;
    const RunResult r =
        runZeilomat(box, kFourStates + "<Esc> \"" + std::string(typed) + "\" <Enter> <snap error> x");
    EXPECT_EQ(r.exitCode, 0);
    const auto& s = r.snap("error");
    EXPECT_NE(s.find("Fehler beim Öffnen der Zieldatei - Abbruch").first, 0) << s.dump();
    EXPECT_NE(s.find(" Fehler ").first, 0);
    // Errors have a double frame, unlike the single one around the success message.
    EXPECT_EQ(s.text(s.find("Fehler beim Öffnen").first - 4, 12, 1), "╔");
    EXPECT_FALSE(box.exists("ZEILOMAT.$$$"));
  }
}

TEST(Zeilomat, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo) {
  const std::string old = expectedDriver(1, 2, 3, 4);
  {
    Sandbox box;  // "No" shows the dialog again; cancelling it and "No" save nothing
    box.writeFile("TREIBER.PRN", old);
    // n to the overwrite question returns to the dialog with nothing written; <Esc> there raises
    // the second question, and n to that ends the program without saving. The x in between closes
    // the help.
    const RunResult r = runZeilomat(
        box, kFourStates + "<Esc> TREIBER <Enter> <snap overwrite> <F1> <snap help> x n "
                           "<snap again> <Esc> <snap cancel> n");
    EXPECT_EQ(r.exitCode, 0);
    const auto& q = r.snap("overwrite");
    EXPECT_NE(q.find("Datei existiert schon - Datei überschreiben ? [J/N]").first, 0) << q.dump();
    EXPECT_NE(q.find(" Achtung ").first, 0);
    EXPECT_TRUE(q.rowContains(25, "J Abfrage bejahen"));
    EXPECT_NE(r.snap("help").find("Es ist eine Entscheidung vom Anwender gefordert.").first, 0);
    EXPECT_EQ(SCREEN_AT(r.snap("again"), 30, 2, " Speichern unter... "), " Speichern unter... ");
    EXPECT_NE(r.snap("cancel").find("Neuer Drucker-Treiber nicht doch speichern ?  [J/N]").first, 0);
    EXPECT_EQ(r.screens.back().label, "end");
    EXPECT_EQ(box.readFile("TREIBER.PRN"), old);
  }
  {
    Sandbox box;  // "Yes" replaces it
    box.writeFile("TREIBER.PRN", old);
    // Typed in lower case, the name still meets TREIBER.PRN: the j answers the overwrite question,
    // and the old file gets the new bytes under its own spelling.
    const RunResult r = runZeilomat(box, kFourStates + "<Esc> treiber <Enter> j x");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(box.readFile("TREIBER.PRN"), expectedDriver(0x30, 0x90, 0x08, 0x28));
  }
  {
    Sandbox box;  // a cancelled dialog and "Yes" lead back to it
    const RunResult r = runZeilomat(box, kFourStates + "<Esc> <Esc> j NEU <Enter> x");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(box.readFile("NEU.PRN"), expectedDriver(0x30, 0x90, 0x08, 0x28));
  }
}

TEST(Zeilomat, F1InTheNameFieldShowsTheBuiltInHelp) {
  Sandbox box;
  // x turns to further help text, and <Esc> goes back to the dialog rather than ending it; the
  // last <Esc> and n then leave without saving.
  const RunResult r = runZeilomat(box, kFourStates + "<Esc> <F1> <snap help> x <snap more> <Esc> <snap back> <Esc> n");
  EXPECT_EQ(r.exitCode, 0);
  const auto& help = r.snap("help");
  EXPECT_EQ(SCREEN_AT(help, 30, 4, " Hilfe von Spulwerk "), " Hilfe von Spulwerk ") << help.dump();
  EXPECT_EQ(SCREEN_AT(help, 8, 5, "Drucker-Treiber speichern"), "Drucker-Treiber speichern");
  EXPECT_NE(help.find("Tippen Sie bis zu 8 Zeichen").first, 0);
  EXPECT_NE(r.snap("more").find("PRNCHECK NAME.PRN").first, 0);
  EXPECT_EQ(SCREEN_AT(r.snap("back"), 30, 2, " Speichern unter... "), " Speichern unter... ");
  EXPECT_EQ(r.snap("back").cursorRow, 3);
}

TEST(Zeilomat, FailedWritesLeaveNoPartialFileAndAnOldOneAsItWas) {
  struct Case {
    const char* what;
    const char* faults;
    const char* message;
  };
  // The faults follow the order in which the file is made: create, write, commit, close and
  // rename. A failed rename gives the same message as a failed create.
  const std::vector<Case> cases = {
      {"read-only directory", "create:ZEILOMAT.$$$=5", "Fehler beim Öffnen der Zieldatei - Abbruch"},
      {"full disk", "write:ZEILOMAT.$$$=101", "Fehler beim Schreiben der Zieldatei - Abbruch"},
      {"failed sync", "commit:ZEILOMAT.$$$=101", "Fehler beim Schreiben der Zieldatei - Abbruch"},
      {"failed close", "close:ZEILOMAT.$$$=101", "Fehler beim Schließen der Zieldatei - Abbruch"},
      {"target not replaceable", "rename:TREIBER.PRN=5", "Fehler beim Öffnen der Zieldatei - Abbruch"},
  };
  // Every fault runs twice, without and with an old file, because the outcome differs: either no
  // TREIBER.PRN may appear, or the old bytes must survive.
  for (bool existing : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (existing ? ", over an old file" : ""));
      Sandbox box;
      const std::string old = expectedDriver(1, 2, 3, 4);
      if (existing) box.writeFile("TREIBER.PRN", old);
      std::map<std::string, std::string> env = simulatedPrinter(box);
      env["PC_FAULTS"] = c.faults;
      // An old file brings up the overwrite question, which needs its j before the error can
      // appear.
      const RunResult r = runZeilomat(box, kFourStates + "<Esc> TREIBER <Enter> " +
                                               (existing ? "j " : "") + "<snap error> x",
                                      env);
      EXPECT_EQ(r.exitCode, 0);
      const auto& s = r.snap("error");
      EXPECT_NE(s.find(c.message).first, 0) << s.dump();
      EXPECT_EQ(s.attr(s.find(c.message).first, 13), kBlackOnGrey);
      EXPECT_EQ(r.screens.back().label, "end");
      EXPECT_EQ(r.last().row(13), std::string(80, ' '));
      if (existing)
        EXPECT_EQ(box.readFile("TREIBER.PRN"), old);
      else
        EXPECT_FALSE(box.exists("TREIBER.PRN"));
      EXPECT_FALSE(box.exists("ZEILOMAT.$$$"));
    }
  }
}

TEST(Zeilomat, AReadOnlyDriverFileIsNotReplaced) {
  Sandbox box;
  const std::string old = expectedDriver(1, 2, 3, 4);
  box.writeFile("TREIBER.PRN", old);
  // 0444 allows reading but no writing. Replacing the file by a rename would work all the same on
  // POSIX, as that depends on the directory, so the refusal has to come from a look at the file's
  // own mode.
  ASSERT_EQ(::chmod(box.path("TREIBER.PRN").c_str(), 0444), 0);
  const RunResult r =
      runZeilomat(box, kFourStates + "<Esc> TREIBER <Enter> <snap asked> j <snap error> x");
  EXPECT_EQ(r.exitCode, 0);
  // It can be opened for reading, so the overwrite question comes first.
  ASSERT_NE(r.snap("asked").find("Datei existiert schon").first, 0);
  EXPECT_NE(r.snap("error").find("Fehler beim Öffnen der Zieldatei - Abbruch").first, 0);
  EXPECT_EQ(box.readFile("TREIBER.PRN"), old);
  EXPECT_FALSE(box.exists("ZEILOMAT.$$$"));
}

TEST(Zeilomat, WithoutAPrinterEveryByteIsZero) {
  Sandbox box;
  // Naming PC_PRINTER here, whatever its value, keeps runZeilomat from putting the simulated
  // printer in.
  const RunResult r =
      runZeilomat(box, kUnchanged + "<Esc> TREIBER <Enter> x", {{"PC_PRINTER", ""}});
  ASSERT_EQ(r.exitCode, 0) << r.last().dump();
  EXPECT_EQ(box.readFile("TREIBER.PRN"), expectedDriver(0, 0, 0, 0));
}

TEST(Zeilomat, APrinterThatNeverChangesStateGetsAllItsLines) {
  Sandbox box;
  const RunResult r = runZeilomat(box, kUnchanged + "<Esc> TREIBER <Enter> x");
  ASSERT_EQ(r.exitCode, 0);
  EXPECT_EQ(box.readFile("TREIBER.PRN"), expectedDriver(0x90, 0x90, 0x90, 0x90));
  // Probe 3: 40 lines of 49 blanks, one a second, so it took 40 seconds; probe 4: 20001
  // lines of 59 blanks without a pause.
  const std::string paper = box.readFile("paper.txt");
  const std::string offlineLine = std::string(49, ' ') + "\r\n";
  const std::string paperOutLine = std::string(59, ' ') + "\r\n";
  // 40 lines of 51 bytes and 20001 of 61, line ends included: 2040 + 1220061 = 1222101 bytes.
  ASSERT_EQ(paper.size(), 40 * offlineLine.size() + 20001 * paperOutLine.size());
  EXPECT_EQ(paper.substr(0, offlineLine.size()), offlineLine);
  // Index 39 is the last line of probe 3, and byte 40 * 51 = 2040 is the first of probe 4;
  // together with the total size this fixes the border between the two.
  EXPECT_EQ(paper.substr(39 * offlineLine.size(), offlineLine.size()), offlineLine);
  EXPECT_EQ(paper.substr(40 * offlineLine.size(), paperOutLine.size()), paperOutLine);
  EXPECT_EQ(paper.substr(paper.size() - paperOutLine.size()), paperOutLine);
}

}  // namespace

namespace {

// A spool command reports every printer ready and would put the probes' 20041 lines on paper:
// Zeilomat says why it cannot probe such a printer and touches nothing.
TEST(Zeilomat, APrinterBehindASpoolCommandIsNotProbed) {
  Sandbox box;
  box.writeFile("pc-state", "lpt1-timeout=20\n");
  // The keys are those of a complete run, so TREIBER.PRN would appear if the probes were carried
  // out in spite of the spool command.
  const RunResult r = runZeilomat(box, kUnchanged + "<Esc> TREIBER <Enter> x",
                                  {{"PC_PRINTER", "cmd:tee " + box.path("spooled.txt")}});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.stderrText.find("PC_PRINTER=dev:/dev/usb/lp0"), std::string::npos) << r.stderrText;
  EXPECT_FALSE(box.exists("spooled.txt"));
  EXPECT_FALSE(box.exists("TREIBER.PRN"));
  // The time-out keeps its 20, where a normal run sets it to 1, so the refusal has to come before
  // that change.
  EXPECT_EQ(box.readFile("pc-state"), "lpt1-timeout=20\n");
}

}  // namespace
