// PRNCHECK without a name on a real pseudo-terminal: its usage text goes below what the shell
// wrote before, scrolling the terminal where it reaches the foot, and stays there after the
// program with the terminal's cursor below it; the screen is never cleared.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/pty/pty_session.h"
#include "tests/support/e2e.h"

namespace {

std::string shellLine(int i) { return "$ Ausgabe der Shell, Zeile " + std::to_string(i + 1); }

// A whole row of the terminal as the model gives it: the text, blanks to column 80.
std::string row(const std::string& text) {
  int characters = 0;
  for (unsigned char c : text) characters += (c & 0xC0) != 0x80;
  return text + std::string(static_cast<std::size_t>(80 - characters), ' ');
}

// The shell writes `lines` lines, then runs prncheck with the arguments.
ptytest::Launch afterShellOutput(const e2e::Sandbox& box, int lines, const std::string& arguments,
                                 int terminalRows = 25) {
  std::string script = "printf '";
  for (int i = 0; i < lines; ++i) script += shellLine(i) + "\\n";
  script += "'; exec " + std::string(SPULWERK_BIN_DIR) + "/prncheck" + arguments;
  ptytest::Launch launch;
  launch.program = "/bin/sh";
  launch.arguments = {"-c", script};
  launch.workingDirectory = box.dir();
  launch.environment = {"PC_STATE=" + box.path("pc-state")};
  launch.rows = terminalRows;
  return launch;
}

TEST(PrnCheckOnPty, TheUsageFollowsTheShellsOutput) {
  const std::vector<std::string> usage = {
      "", "Programm zum Checken von *.PRN Dateien für Spulwerk", " Aufruf mit Dateiname", ""};
  struct Case {
    int shellLines, terminalRows;
  };
  // A few lines above; enough that the usage scrolls the terminal up; and a terminal too small
  // for a PC screen, which a text written as it stands does not need.
  for (const Case c : {Case{3, 25}, Case{24, 25}, Case{22, 24}}) {
    const int shellLines = c.shellLines;
    SCOPED_TRACE(std::to_string(shellLines) + " lines of the shell, " +
                 std::to_string(c.terminalRows) + " rows");
    e2e::Sandbox box;
    ptytest::PtySession p(afterShellOutput(box, shellLines, "", c.terminalRows));
    ASSERT_EQ(p.finish(), 0) << p.screen();
    EXPECT_TRUE(p.restored());

    const int lastRow = p.vt.rows() - 1;
    const int scrolled = std::max(0, shellLines + static_cast<int>(usage.size()) - lastRow);
    for (int i = scrolled; i < shellLines; ++i)
      EXPECT_EQ(p.vt.text(i - scrolled, 0, 80), row(shellLine(i))) << p.screen();
    for (std::size_t i = 0; i < usage.size(); ++i)
      EXPECT_EQ(p.vt.text(shellLines - scrolled + static_cast<int>(i), 0, 80), row(usage[i]))
          << p.screen();
    // The shell's prompt comes next, on the line below the usage.
    EXPECT_EQ(p.vt.cursorRow(), shellLines - scrolled + static_cast<int>(usage.size()));
    EXPECT_EQ(p.vt.cursorColumn(), 0);
    EXPECT_TRUE(p.vt.cursorVisible());
    EXPECT_EQ(p.output().find("\x1b[2J"), std::string::npos);
  }
}

// The listing takes over the screen: the shell's output is cleared away, the listing stands
// from the top, and the prompt follows at row 20, where PRNCHECK leaves its cursor.
TEST(PrnCheckOnPty, TheListingClearsTheScreen) {
  e2e::Sandbox box;
  std::string driver(515, '\0');
  driver[511] = '\x30';
  box.writeFile("TREIBER.PRN", driver);
  ptytest::PtySession p(afterShellOutput(box, 3, " TREIBER.PRN"));
  ASSERT_EQ(p.finish(), 0) << p.screen();
  EXPECT_TRUE(p.restored());
  EXPECT_EQ(p.vt.text(0, 0, 80), row("Drucker ausgeschaltet:" + std::string(17, ' ') + "Drucker Online:"))
      << p.screen();
  EXPECT_EQ(p.vt.text(3, 0, 20), "OnLine:        TRUE ");
  EXPECT_EQ(p.vt.cursorRow(), 19);
  EXPECT_EQ(p.vt.cursorColumn(), 0);
}

}  // namespace
