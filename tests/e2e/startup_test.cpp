// SPULWERK's start-up and ending, run as a whole program in the headless display.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/fixtures.h"
#include "tests/support/e2e.h"

namespace {

using e2e::kLaunchArgument;
using e2e::RunResult;
using e2e::Sandbox;

// Starts the main program in a sandbox and follows it from the launch checks through the intro and
// the help viewer to the farewell screen. An exit code of 250 means that the key script ran out
// while the program waited for a key, so many tests use it as proof that the program got that far.
// A code of 1 is a refused or broken-off start, and 0 an ending the user confirmed. With 250,
// last() shows the screen on which the program was waiting.
constexpr std::uint8_t kWhiteOnRed = 0x4F;
constexpr std::uint8_t kGreyOnRed = 0x47;
constexpr std::uint8_t kBlackOnGrey = 0x70;

// Puts the shipped file into the sandbox and returns its bytes, so a test can compare the screen
// with it or write back a changed copy.
std::string shippedIntro(const Sandbox& box) {
  box.copyShareFile("SPULWERK.ITR");
  return box.readFile("SPULWERK.ITR");
}

// The red " Fehler " frame of a refused start: double frame over columns 1..80, rows 1..h+2.
void expectErrorFrame(const e2e::Snapshot& s, int height) {
  EXPECT_EQ(SCREEN_AT(s, 1, 1, "╔"), "╔");
  EXPECT_EQ(SCREEN_AT(s, 80, 1, "╗"), "╗");
  EXPECT_EQ(s.text(1, height + 2, 1), "╚");
  EXPECT_EQ(s.text(80, height + 2, 1), "╝");
  EXPECT_EQ(SCREEN_AT(s, 36, 1, " Fehler "), " Fehler ");
  EXPECT_EQ(s.attr(1, 1), kGreyOnRed);
  EXPECT_EQ(s.attr(40, 2), kGreyOnRed);
}

TEST(StartUp, RefusesAWrongOrMissingLaunchWord) {
  // No word at all, and the right word without its last letter.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, std::vector<std::string>{"CGUCUYV_BPRXSIKB"}}) {
    Sandbox box;
    box.installRuntimeFiles();
    const RunResult r = box.run("spulwerk", args, "");
    ASSERT_EQ(r.exitCode, 1) << r.last().dump();
    const auto& s = r.last();
    expectErrorFrame(s, 3);
    EXPECT_EQ(SCREEN_AT(s, 10, 3, " Videoverwaltungsprogramm <Spulwerk> mit SW.COM starten"), " Videoverwaltungsprogramm <Spulwerk> mit SW.COM starten");
    EXPECT_EQ(s.attr(10, 3), kWhiteOnRed);
    EXPECT_EQ(s.cursorColumn, 1);
    EXPECT_EQ(s.cursorRow, 6);
    EXPECT_TRUE(s.cursorOn);
  }
}

TEST(StartUp, AcceptsTheLaunchWordInLowerCase) {
  Sandbox box;
  box.installRuntimeFiles();
  // SPULWERK itself accepts this spelling, while STARTCHK refuses the same word in lower case.
  const RunResult r = box.run("spulwerk", {"cgucuyv_bprxsikbi"}, "");
  EXPECT_EQ(r.exitCode, 250) << r.last().dump();  // waits in the intro for a key
}

TEST(StartUp, NeedsTwoHundredFiftyThousandBytesOfFreeMemory) {
  {
    Sandbox box;
    box.installRuntimeFiles();
    // One byte below the limit; the message shows 249999 / 1024, rounded down to 244. The second
    // block has exactly 250000 bytes and gets as far as the intro.
    const RunResult r = box.run("spulwerk", {kLaunchArgument}, "", {{"PC_FREE_MEMORY", "249999"}});
    ASSERT_EQ(r.exitCode, 1) << r.last().dump();
    const auto& s = r.last();
    expectErrorFrame(s, 4);
    EXPECT_EQ(SCREEN_AT(s, 10, 3, " Videoverwaltungsprogramm <Spulwerk> benötigt mind. 250 kByte"), " Videoverwaltungsprogramm <Spulwerk> benötigt mind. 250 kByte");
    EXPECT_EQ(SCREEN_AT(s, 10, 4, "     freier DOS-Speicher. Es sind aber nur 244 kByte frei."), "     freier DOS-Speicher. Es sind aber nur 244 kByte frei.");
    EXPECT_EQ(s.attr(10, 4), kWhiteOnRed);
    EXPECT_EQ(s.cursorRow, 6);
  }
  {
    Sandbox box;
    box.installRuntimeFiles();
    const RunResult r = box.run("spulwerk", {kLaunchArgument}, "", {{"PC_FREE_MEMORY", "250000"}});
    EXPECT_EQ(r.exitCode, 250) << r.last().dump();
  }
}

TEST(StartUp, TheIntroWipeEndsWithTheWholePictureAndWaitsForAKey) {
  Sandbox box;
  box.installRuntimeFiles();
  const std::string picture = shippedIntro(box);
  ASSERT_EQ(picture.size(), 4000u);
  const RunResult r = box.run("spulwerk", {kLaunchArgument}, "");
  ASSERT_EQ(r.exitCode, 250);
  const auto& s = r.last();
  // Cell 0 is column 1 of row 1, and cell 1999 is column 80 of row 25. Only the colours, the odd
  // bytes of the file, are compared here.
  for (int cell = 0; cell < 2000; ++cell) {
    const int column = cell % 80 + 1, row = cell / 80 + 1;
    ASSERT_EQ(s.attr(column, row), static_cast<std::uint8_t>(picture[cell * 2 + 1]))
        << "cell " << column << "," << row;
  }
  // The shipped picture names the program.
  EXPECT_NE(s.find("Videofilm- und Cassettenverwaltung").first, 0) << s.dump();
}

TEST(StartUp, AShortIntroFileShowsNothingAndDoesNotWait) {
  Sandbox box;
  box.installRuntimeFiles();
  // Two bytes short of the 4000 that a full screen needs. The X bytes would be easy to find on the
  // screen if any of them were drawn.
  box.writeFile("SPULWERK.ITR", std::string(3998, 'X'));
  // The first key the program reads is the help viewer's, which opening the (empty) data set
  // shows at once: the intro neither drew nor waited.
  const RunResult r = box.run("spulwerk", {kLaunchArgument}, "<snap first> <Esc>");
  ASSERT_EQ(r.exitCode, 250);
  const auto& first = r.snap("first");
  EXPECT_NE(first.find(" Hilfe von Spulwerk ").first, 0) << first.dump();
  EXPECT_EQ(first.find("XX").first, 0);
  // After <Esc> has closed the help viewer, the empty desktop with its shade and status line is
  // left.
  const auto& s = r.last();
  EXPECT_EQ(SCREEN_AT(s, 1, 2, "░░░"), "░░░");
  EXPECT_EQ(s.attr(1, 2), 0x07);
  EXPECT_EQ(SCREEN_AT(s, 1, 25, " Kein Datensatz aktiv"), " Kein Datensatz aktiv");
}

TEST(StartUp, AMissingIntroFileIsSkippedAndALongerOneShowsItsFirstScreen) {
  {
    Sandbox box;
    // The help file is still needed: without it the program ends with a message, as a later test
    // shows.
    box.copyShareFile("SPULWERK.HLP");
    const RunResult r = box.run("spulwerk", {kLaunchArgument}, "<snap first> <Esc>");
    EXPECT_NE(r.snap("first").find(" Hilfe von Spulwerk ").first, 0) << r.snap("first").dump();
  }
  {
    Sandbox box;
    box.installRuntimeFiles();
    std::string picture = shippedIntro(box);
    // Only the even bytes, the characters, are replaced, and the shipped colours stay. The letters
    // repeat every 26 cells, so row 1 ends with "AB".
    for (int cell = 0; cell < 2000; ++cell) picture[cell * 2] = 'A' + cell % 26;
    // Seven bytes too many. The program shows the first 4000 and ignores the rest, whereas
    // STARTCHK refuses a file of any other size.
    box.writeFile("SPULWERK.ITR", picture + "zu lang");
    const RunResult r = box.run("spulwerk", {kLaunchArgument}, "");
    ASSERT_EQ(r.exitCode, 250);  // waiting in the intro
    EXPECT_EQ(r.last().row(1), "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZAB");
    // Cell 1999 is the last one on the screen: 1999 % 26 = 23, which is an X.
    EXPECT_EQ(r.last().text(80, 25, 1), std::string(1, 'A' + 1999 % 26));
  }
}

TEST(StartUp, AMissingHelpFileEndsWithItsMessageAndExitCodeOne) {
  Sandbox box;
  box.copyShareFile("SPULWERK.ITR");
  // <Enter> passes the intro; the x answers the message, and only then does the program end with
  // 1.
  const RunResult r = box.run("spulwerk", {kLaunchArgument}, "<Enter> <snap message> x");
  ASSERT_EQ(r.exitCode, 1) << r.last().dump();
  const auto& s = r.snap("message");
  // "Hilfe-Datei nicht gefunden": 26 characters, so the text starts in column 29 of row 13.
  EXPECT_EQ(SCREEN_AT(s, 29, 13, "Hilfe-Datei nicht gefunden"), "Hilfe-Datei nicht gefunden");
  EXPECT_NE(s.row(12).find(" Achtung "), std::string::npos);
  EXPECT_EQ(s.attr(29, 13), kBlackOnGrey);
}

TEST(Ending, AltXAsksFirstAndNKeepsTheProgramRunning) {
  Sandbox box;
  box.installRuntimeFiles();
  const RunResult r = box.run("spulwerk", {kLaunchArgument}, "<Enter> <Esc> <Alt-X> <snap question> n");
  // The script ends after the n, so 250 shows that the program went on and asked for another key.
  ASSERT_EQ(r.exitCode, 250) << r.last().dump();
  const auto& q = r.snap("question");
  EXPECT_TRUE(q.rowContains(13, "       Programm beenden ?          [J/N]")) << q.dump();
  EXPECT_TRUE(q.rowContains(25, "J Abfrage bejahen")) << q.dump();
  const auto& after = r.last();
  EXPECT_EQ(SCREEN_AT(after, 1, 25, " Kein Datensatz aktiv"), " Kein Datensatz aktiv");
  // This cell lay within the question's row, so the shade shows that the box has been removed.
  EXPECT_EQ(SCREEN_AT(after, 30, 13, "░░░"), "░░░");
}

TEST(Ending, AltXAndJShowTheFarewellScreenAndEndWithZero) {
  Sandbox box;
  box.installRuntimeFiles();
  const RunResult r = box.run("spulwerk", {kLaunchArgument}, "<Enter> <Esc> <Alt-X> j");
  ASSERT_EQ(r.exitCode, 0) << r.last().dump();
  const auto& s = r.last();
  EXPECT_EQ(SCREEN_AT(s, 16, 3, "Vielen Dank für die Benutzung von SPULWERK"), "Vielen Dank für die Benutzung von SPULWERK");
  EXPECT_EQ(s.attr(16, 3), kBlackOnGrey);
  EXPECT_EQ(SCREEN_AT(s, 1, 1, "╔"), "╔");
  EXPECT_EQ(SCREEN_AT(s, 80, 5, "╝"), "╝");
  EXPECT_EQ(s.attr(1, 1), kBlackOnGrey);
  // The farewell frame covers rows 1 to 5, and row 6 is the first cleared one below it.
  EXPECT_EQ(s.text(1, 6, 80), std::string(80, ' '));
  EXPECT_EQ(s.attr(1, 6), 0x0F);
  EXPECT_EQ(s.cursorColumn, 1);
  // The cursor is left visible just under the frame, so later output does not write over the text.
  EXPECT_EQ(s.cursorRow, 6);
  EXPECT_TRUE(s.cursorOn);
}

}  // namespace
