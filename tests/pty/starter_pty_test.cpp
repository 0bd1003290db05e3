// The starter on a real pseudo-terminal: STARTCHK's loading screen is seen, then SPULWERK's
// intro over it, and the catalogue runs to its farewell; a failed start check leaves its error
// screen and SPULWERK never draws.
#include <gtest/gtest.h>

#include <string>

#include "pc/cp437.h"
#include "tests/pty/pty_session.h"
#include "tests/support/e2e.h"

namespace {

constexpr int kAnsiRed = 1, kAnsiBlack = 0;

ptytest::Launch starterIn(const e2e::Sandbox& box) {
  ptytest::Launch launch;
  launch.program = std::string(SPULWERK_BIN_DIR) + "/sw";
  launch.workingDirectory = box.dir();
  launch.environment = {"PC_ESC_DELAY=25", "PC_STATE=" + box.path("pc-state")};
  return launch;
}

// A row of the intro picture as the terminal shows it, and its number: the first row with
// visible text and no blinking cell.
std::pair<int, std::string> introRow(const std::string& itr) {
  for (int row = 0; row < 25; ++row) {
    std::string text;
    bool blinks = false, visible = false;
    for (int column = 0; column < 80; ++column) {
      const char ch = itr[static_cast<std::size_t>((row * 80 + column) * 2)];
      blinks |= (static_cast<unsigned char>(itr[static_cast<std::size_t>((row * 80 + column) * 2 + 1)]) & 0x80) != 0;
      visible |= ch != ' ' && ch != '\0';
      text += ch;
    }
    if (visible && !blinks) return {row, pc::cp437ToUtf8(text)};
  }
  return {-1, ""};
}

TEST(StarterOnPty, LoadingScreenThenSpulwerksIntroThenTheCatalogue) {
  e2e::Sandbox box;
  box.copyShareFile("SPULWERK.ITR");
  const auto [row, introText] = introRow(box.readFile("SPULWERK.ITR"));
  ASSERT_GE(row, 0);

  ptytest::PtySession p(starterIn(box));
  std::string shade;
  for (int i = 0; i < 80; ++i) shade += "░";
  // Both pictures may come in one read, so the terminal model is asked after every byte.
  ASSERT_TRUE(p.waitForPassing(
      [&] {
        return p.vt.text(0, 0, 80) == shade && p.vt.text(24, 0, 80) == shade &&
               p.vt.text(11, 24, 30) == "Lade <SPULWERK> - Bitte warten";
      },
      "the whole loading screen"));
  EXPECT_EQ(p.vt.text(10, 19, 41), "╔═════════════ Information ═════════════╗");
  EXPECT_EQ(p.vt.at(11, 24).fg, kAnsiBlack);
  EXPECT_EQ(p.vt.at(11, 24).bg, 7);

  // SPULWERK starts over it: its picture grows from the top and the bottom while the middle
  // still shows the loading screen, and the terminal is never cleared in between.
  ASSERT_TRUE(p.waitForPassing(
      [&] {
        return p.vt.text(row, 0, 80) == introText &&
               p.vt.text(11, 24, 30) == "Lade <SPULWERK> - Bitte warten";
      },
      "the intro's row " + std::to_string(row + 1) + " above the loading screen"));
  const std::string& out = p.output();
  const std::size_t loading = out.find("Lade <SPULWERK> - Bitte warten");
  ASSERT_NE(loading, std::string::npos);
  EXPECT_EQ(out.find("\x1b[2J", loading), std::string::npos);
  // From the last cell of STARTCHK's picture (row 25, column 80) on, no line feed scrolled it.
  const std::size_t lastCell = out.rfind("░", out.find("\x18", loading));
  ASSERT_GT(lastCell, loading);
  const std::size_t handBack = out.find('\x18', loading);
  EXPECT_EQ(out.substr(lastCell, handBack - lastCell).find_first_of("\r\n"), std::string::npos);
  ASSERT_TRUE(p.waitFor([&] { return p.vt.text(11, 24, 30) != "Lade <SPULWERK> - Bitte warten"; },
                        "the intro over the whole screen"));
  p.send("\r");
  ASSERT_TRUE(p.waitForText(4, 7, "Willkommen bei Spulwerk"));
  p.send("\x1b");
  ASSERT_TRUE(p.waitForText(24, 1, "Kein Datensatz aktiv"));
  p.send("\x1bx");
  ASSERT_TRUE(p.waitForText(12, 28, "Programm beenden"));
  p.send("j");
  ASSERT_TRUE(p.waitForText(2, 15, "Vielen Dank für die Benutzung von SPULWERK"));
  EXPECT_EQ(p.finish(), 0);
  EXPECT_TRUE(p.restored());
}

TEST(StarterOnPty, AFailedCheckLeavesItsScreenAndSpulwerkNeverStarts) {
  e2e::Sandbox box;
  ptytest::Launch launch = starterIn(box);
  launch.environment.push_back("PC_DOS_VERSION=3.30");
  ptytest::PtySession p(launch);
  ASSERT_TRUE(p.waitForText(2, 9, " Programm benötigt mindestens DOS-Version 4.0"));
  EXPECT_EQ(p.vt.at(2, 9).bg, kAnsiRed);
  EXPECT_EQ(p.finish(), 1);
  EXPECT_TRUE(p.restored());
  // The error screen stays with the cursor below the frame, where the shell's prompt goes.
  EXPECT_EQ(p.vt.text(2, 9, 45), " Programm benötigt mindestens DOS-Version 4.0");
  EXPECT_EQ(p.vt.cursorRow(), 5);
  EXPECT_EQ(p.vt.cursorColumn(), 0);
  // Only STARTCHK ever asked the terminal for its attributes.
  std::size_t queries = 0;
  for (std::size_t at = 0; (at = p.output().find("\x1b[c", at)) != std::string::npos; ++at) ++queries;
  EXPECT_EQ(queries, 1u);
}

}  // namespace
