// STARTCHK, the start checker: each check in its order with its error screen, the memory
// screen and the loading screen, run as the real program in the headless display. It never
// reads a key, so every run ends on its own (a key read would end the script with 250).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "tests/e2e/fixtures.h"
#include "tests/support/e2e.h"

namespace {

using e2e::kLaunchArgument;
using e2e::RunResult;
using e2e::Sandbox;

// Runs the start checker in a fresh directory per case and compares its only screen cell by cell.
// installProgramFiles lays down a complete set, and a case then spoils it through files, arguments
// or environment variables. A refused start must end with 1 and pass expectErrorScreen; an
// accepted one ends with 0 and passes expectLoadingScreen. The key script is empty except in the
// last test, so an exit code of 250 would reveal a read key.
constexpr std::uint8_t kWhiteOnBlack = 0x0F;
// An attribute byte holds the background in its high digit and the foreground in its low one: 0x4F
// is background 4, red, with foreground F, white.
constexpr std::uint8_t kWhiteOnRed = 0x4F;
constexpr std::uint8_t kGreyOnRed = 0x47;
constexpr std::uint8_t kBlackOnGrey = 0x70;
constexpr std::uint8_t kGreyOnBlack = 0x07;

// What a directory needs for every check to pass.
void installProgramFiles(const Sandbox& box) {
  // Two bytes are enough, because the tests only need this file to be present; it is not run here.
  box.writeFile("SPULWERK.EXE", "MZ");
  // A full text screen: 80 columns by 25 rows by 2 bytes for character and attribute make 4000.
  box.writeFile("SPULWERK.ITR", std::string(4000, '\x07'));
}

// The error screen: a cleared white-on-black screen, the red " Fehler " frame over columns
// 1..80 and rows 1..height+2 (height = lines + 2), the lines from column 10 of row 3, the cursor at 1,6.
void expectErrorScreen(const e2e::Snapshot& s, const std::vector<std::string>& lines) {
  // One message line gives a height of 3 and a frame over rows 1 to 5; two lines give 4 and rows 1
  // to 6.
  const int height = 2 + static_cast<int>(lines.size());
  EXPECT_EQ(SCREEN_AT(s, 1, 1, "╔"), "╔") << s.dump();
  EXPECT_EQ(SCREEN_AT(s, 80, 1, "╗"), "╗");
  EXPECT_EQ(SCREEN_AT(s, 1, height + 2, "╚"), "╚");
  EXPECT_EQ(SCREEN_AT(s, 80, height + 2, "╝"), "╝");
  EXPECT_EQ(SCREEN_AT(s, 1, 2, "║"), "║");
  EXPECT_EQ(SCREEN_AT(s, 36, 1, " Fehler "), " Fehler ");
  EXPECT_EQ(s.attr(1, 1), kGreyOnRed);
  EXPECT_EQ(s.attr(40, 2), kGreyOnRed);
  EXPECT_EQ(s.attr(80, height + 2), kGreyOnRed);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int row = 3 + static_cast<int>(i);
    EXPECT_EQ(SCREEN_AT(s, 10, row, lines[i]), lines[i]);
    EXPECT_EQ(s.attr(10, row), kWhiteOnRed);
    // The last character of the line, counted in characters because an umlaut takes two bytes. "
    // Datei SPULWERK.EXE nicht gefunden " has 35, so its last column is 9 + 35 = 44.
    EXPECT_EQ(s.attr(9 + fixtures::characters(lines[i]), row), kWhiteOnRed);
    EXPECT_EQ(SCREEN_AT(s, 2, row, "        "), "        ");
  }
  // Everything below the frame must be blank: from row 6 with one message line, from row 7 with
  // two.
  for (int row = height + 3; row <= 25; ++row) {
    EXPECT_EQ(s.row(row), std::string(80, ' ')) << "row " << row;
    EXPECT_EQ(s.attr(1, row), kWhiteOnBlack);
    EXPECT_EQ(s.attr(80, row), kWhiteOnBlack);
  }
  EXPECT_EQ(s.cursorColumn, 1);
  // The row is fixed and does not follow the height, so with two message lines the cursor stands
  // on the frame's bottom row.
  EXPECT_EQ(s.cursorRow, 6);
  EXPECT_TRUE(s.cursorOn);
}

// One refused start. The env and files entries are changes to a set-up that would otherwise pass,
// so a case lists only what it breaks.
struct FailingStart {
  const char* what;
  std::vector<std::string> args;
  std::map<std::string, std::string> env;
  std::map<std::string, std::string> files;  // written over the complete set; "" removes
  std::string message;
};

TEST(StartChk, TheFirstFailedCheckShowsItsErrorScreenAndEndsWithOne) {
  const std::string word = kLaunchArgument;
  // Cases with two faults pin the order of the checks by expecting the message of the earlier one:
  // launch word, DOS version, program file, intro file, its size, free memory. With DOS 3.30 and
  // no SPULWERK.EXE, for example, the version message must appear.
  const std::vector<FailingStart> cases = {
      {"no argument", {}, {}, {}, "Programm Spulwerk bitte mit <SW.COM> starten"},
      {"the word in lower case", {"cgucuyv_bprxsikbi"}, {}, {},
       "Programm Spulwerk bitte mit <SW.COM> starten"},
      {"the word cut short", {"CGUCUYV_BPRXSIKB"}, {}, {},
       "Programm Spulwerk bitte mit <SW.COM> starten"},
      {"wrong word before old DOS", {"SW"}, {{"PC_DOS_VERSION", "3.30"}}, {},
       "Programm Spulwerk bitte mit <SW.COM> starten"},
      {"DOS 3.30", {word}, {{"PC_DOS_VERSION", "3.30"}}, {},
       " Programm benötigt mindestens DOS-Version 4.0"},
      {"old DOS before a missing program", {word}, {{"PC_DOS_VERSION", "3.30"}},
       {{"SPULWERK.EXE", ""}}, " Programm benötigt mindestens DOS-Version 4.0"},
      {"no program file", {word}, {}, {{"SPULWERK.EXE", ""}},
       " Datei SPULWERK.EXE nicht gefunden "},
      {"neither file", {word}, {}, {{"SPULWERK.EXE", ""}, {"SPULWERK.ITR", ""}},
       " Datei SPULWERK.EXE nicht gefunden "},
      {"no intro file", {word}, {}, {{"SPULWERK.ITR", ""}},
       " Datei SPULWERK.ITR nicht gefunden "},
      {"intro of 3999 bytes", {word}, {}, {{"SPULWERK.ITR", std::string(3999, 'x')}},
       " Datei SPULWERK.ITR besitzt falsches Format "},
      {"intro of 4001 bytes", {word}, {}, {{"SPULWERK.ITR", std::string(4001, 'x')}},
       " Datei SPULWERK.ITR besitzt falsches Format "},
      {"bad intro before low memory", {word}, {{"PC_FREE_MEMORY", "1000"}},
       {{"SPULWERK.ITR", std::string(10, 'x')}}, " Datei SPULWERK.ITR besitzt falsches Format "},
  };
  for (const FailingStart& c : cases) {
    // Names the case in every failure below, as the helper's own line numbers are the same for all
    // of them.
    SCOPED_TRACE(c.what);
    // A new directory per case, so that a file removed or spoiled by one case cannot affect the
    // next.
    Sandbox box;
    installProgramFiles(box);
    for (const auto& [name, bytes] : c.files) {
      if (bytes.empty())
        ::unlink(box.path(name).c_str());
      else
        box.writeFile(name, bytes);
    }
    const RunResult r = box.run("startchk", c.args, "", c.env);
    ASSERT_EQ(r.exitCode, 1) << r.stderrText << r.last().dump();
    // Just the end screen: the checker stops at the first failed check and shows no second
    // message.
    ASSERT_EQ(r.screens.size(), 1u);
    expectErrorScreen(r.last(), {c.message});
  }
}

// The first block shows that names match in any case; the other three put something in the place
// of a file that is not a normal file, and each must be reported as not found.
TEST(StartChk, NamesAreMatchedAsDosWouldButOnlyNormalFilesCount) {
  {
    Sandbox box;  // DOS names are not case-sensitive
    box.writeFile("spulwerk.exe", "MZ");
    // Blanks pass as well as the other tests' bytes, since the check is about the size of 4000 and
    // not the content.
    box.writeFile("Spulwerk.Itr", std::string(4000, ' '));
    EXPECT_EQ(box.run("startchk", {kLaunchArgument}, "").exitCode, 0);
  }
  {
    Sandbox box;  // a directory of the name is no program file
    installProgramFiles(box);
    ::unlink(box.path("SPULWERK.EXE").c_str());
    ASSERT_EQ(::mkdir(box.path("SPULWERK.EXE").c_str(), 0755), 0);
    const RunResult r = box.run("startchk", {kLaunchArgument}, "");
    EXPECT_EQ(r.exitCode, 1);
    expectErrorScreen(r.last(), {" Datei SPULWERK.EXE nicht gefunden "});
  }
  {
    Sandbox box;  // the starter's link to a program that is gone
    installProgramFiles(box);
    ::unlink(box.path("SPULWERK.EXE").c_str());
    // The target does not exist, so the directory entry is there but leads nowhere.
    ASSERT_EQ(::symlink(box.path("gone/spulwerk").c_str(), box.path("SPULWERK.EXE").c_str()), 0);
    const RunResult r = box.run("startchk", {kLaunchArgument}, "");
    EXPECT_EQ(r.exitCode, 1);
    expectErrorScreen(r.last(), {" Datei SPULWERK.EXE nicht gefunden "});
  }
  {
    Sandbox box;  // a directory named like the intro file
    installProgramFiles(box);
    ::unlink(box.path("SPULWERK.ITR").c_str());
    ASSERT_EQ(::mkdir(box.path("SPULWERK.ITR").c_str(), 0755), 0);
    EXPECT_EQ(box.run("startchk", {kLaunchArgument}, "").last().text(10, 3, 35),
              " Datei SPULWERK.ITR nicht gefunden ");
  }
}

// The figure is the byte count divided by 1024 and rounded down: 249999 gives 244 and 1023 gives
// 0. The limit itself is 250000 bytes, so the screen asks for 250 and reports 244 although a
// single byte is missing.
TEST(StartChk, TooLittleMemoryShowsTheMemoryScreenWithTheKiloByteFigure) {
  struct Case {
    const char* freeBytes;
    const char* kByte;
  };
  for (const Case& c : {Case{"249999", "244"}, Case{"1023", "0"}, Case{"0", "0"}}) {
    SCOPED_TRACE(c.freeBytes);
    Sandbox box;
    installProgramFiles(box);
    const RunResult r = box.run("startchk", {kLaunchArgument}, "", {{"PC_FREE_MEMORY", c.freeBytes}});
    ASSERT_EQ(r.exitCode, 1) << r.last().dump();
    // Two lines, so the helper expects a frame of six rows.
    expectErrorScreen(r.last(),
                      {" Videoverwaltungsprogramm <Spulwerk> benötigt mind. 250 kByte",
                       "     freier DOS-Speicher. Es sind aber nur " + std::string(c.kByte) +
                           " kByte frei."});
  }
}

// The loading screen: every cell the shade in light grey on black, except the black-on-grey
// double frame over columns 20..60, rows 11..13 with its title and text; the cursor hidden.
void expectLoadingScreen(const e2e::Snapshot& s) {
  // Visits all 2000 cells. The frame takes 41 by 3 = 123 of them, and the other 1877 must be
  // shade. The ASSERT forms leave the helper at the first wrong cell, which avoids thousands of
  // messages.
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column) {
      if (row >= 11 && row <= 13 && column >= 20 && column <= 60) {
        ASSERT_EQ(s.attr(column, row), kBlackOnGrey) << column << "," << row;
        continue;
      }
      ASSERT_EQ(s.text(column, row, 1), "░") << column << "," << row << "\n" << s.dump();
      ASSERT_EQ(s.attr(column, row), kGreyOnBlack) << column << "," << row;
    }
  // Columns 20 to 60 are 41 characters; comparing whole rows checks the frame, the title and the
  // text at once.
  EXPECT_EQ(s.text(20, 11, 41), "╔═════════════ Information ═════════════╗");
  EXPECT_EQ(s.text(20, 12, 41), "║    Lade <SPULWERK> - Bitte warten     ║");
  EXPECT_EQ(s.text(20, 13, 41), "╚═══════════════════════════════════════╝");
  EXPECT_FALSE(s.cursorOn);
}

TEST(StartChk, AllChecksPassedLeavesTheLoadingScreenWithoutWaitingForAKey) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> env;
  };
  // The last two cases sit exactly on the limits: 4.00 and 250000 must pass, while 3.30 and 249999
  // are refused in the tests above.
  const std::vector<Case> cases = {
      {"defaults", {}},
      {"DOS 4.0", {{"PC_DOS_VERSION", "4.00"}}},
      {"exactly 250000 bytes free", {{"PC_FREE_MEMORY", "250000"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sandbox box;
    installProgramFiles(box);
    // Further arguments after the launch word must not disturb the start.
    const RunResult r = box.run("startchk", {kLaunchArgument, "weitere", "Angaben"}, "", c.env);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText << r.last().dump();
    ASSERT_EQ(r.screens.size(), 1u);
    expectLoadingScreen(r.last());
  }
}

// Covers both outcomes, a passed and a refused start. A key read would run the <snap never> before
// it and add a second screen to the log.
TEST(StartChk, AKeyScriptIsNeverRead) {
  Sandbox box;
  installProgramFiles(box);
  const RunResult ok = box.run("startchk", {kLaunchArgument}, "<snap never> x <Esc>");
  EXPECT_EQ(ok.exitCode, 0);
  ASSERT_EQ(ok.screens.size(), 1u);  // no <snap> ran: no key was asked for
  const RunResult refused = box.run("startchk", {}, "<snap never> x <Esc>");
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.screens.size(), 1u);
}

}  // namespace
