// The screen log's format, and that the end-to-end tests read back exactly what was logged.
#include <gtest/gtest.h>

#include "pc/cp437.h"
#include "pc/screen_log.h"
#include "tests/support/e2e.h"

namespace {

// Text behind the last newline is not returned but fails the check: for "a\nb" the loop stops with
// start 2 while the size is 3. The check is an EXPECT because gtest's fatal ASSERT macros cannot
// be used in a function that returns a value.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
    lines.push_back(text.substr(start, nl - start));
  EXPECT_EQ(start, text.size()) << "every line ends with a newline";
  return lines;
}

// Counts code points, not bytes. decodeUtf8 moves i forward, which is why the loop has no step of
// its own.
std::size_t characters(const std::string& utf8) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    pc::decodeUtf8(utf8, i);
    ++n;
  }
  return n;
}

TEST(ScreenLog, EntryLayout) {
  pc::Video video;
  video.writeString(0, 5, 10, "Hallo", 0x1F);
  // The length is given because the third byte is NUL; a plain literal would end after two
  // characters. NUL is expected as a blank in the log.
  video.writeString(0, 0, 0, std::string_view("\xC9\xCD\x00\x01\xFE", 5), 0x70);
  video.setCursorPosition(0, 5, 12);
  const std::string entry = pc::formatScreenEntry(3, "main", video);
  const std::vector<std::string> lines = linesOf(entry);
  // Title, cursor line, 25 rows of text, separator and 25 rows of attributes make 53 lines.
  ASSERT_EQ(lines.size(), 1u + 1u + 25u + 1u + 25u);
  EXPECT_EQ(lines[0], "=== screen 3 main ===");
  // The log counts from 1 and puts the column first: row 5, column 12 becomes "13 6".
  EXPECT_EQ(lines[1], "cursor 13 6 on page 0");
  for (int row = 0; row < 25; ++row) EXPECT_EQ(characters(lines[2 + row]), 80u) << row;
  // substr counts bytes: four characters of three bytes each and one blank make 13.
  EXPECT_EQ(lines[2].substr(0, 13), "\u2554\u2550 \u263A\u25A0");
  EXPECT_EQ(lines[7].substr(10, 5), "Hallo");
  EXPECT_EQ(lines[27], "--- attributes");
  EXPECT_EQ(lines[28].substr(0, 12), "707070707007");
  EXPECT_EQ(lines[33].substr(20, 12), "1F1F1F1F1F07");
  for (int row = 0; row < 25; ++row) EXPECT_EQ(lines[28 + row].size(), 160u) << row;
}

TEST(ScreenLog, CursorOffAndVisiblePage) {
  struct Case {
    std::uint8_t shapeStart;
    int row, column;
    const char* expected;
  };
  const Case cases[] = {
      {6, 24, 79, "cursor 80 25 on page 0"},
      {0x20, 3, 4, "cursor 5 4 off page 0"},   // shape hides it
      {6, 25, 0, "cursor 1 26 off page 0"},    // parked below the screen
  };
  for (const Case& c : cases) {
    pc::Video video;
    video.setCursorShape(c.shapeStart, 7);
    video.setCursorPosition(0, c.row, c.column);
    EXPECT_EQ(linesOf(pc::formatScreenEntry(1, "x", video))[1], c.expected);
  }
  pc::Video video;
  // Page 0 stays blank, so finding "saver" in the entry proves that the active page is the one
  // logged.
  video.writeString(1, 0, 0, "saver", 0x07);
  video.setCursorPosition(1, 24, 0);
  video.setActivePage(1);
  const std::vector<std::string> lines = linesOf(pc::formatScreenEntry(2, "", video));
  EXPECT_EQ(lines[0], "=== screen 2 ===");
  EXPECT_EQ(lines[1], "cursor 1 25 on page 1");
  EXPECT_EQ(lines[2].substr(0, 5), "saver");
}

TEST(ScreenLog, EndEntryCarriesTheExitCode) {
  pc::Video video;
  const std::vector<std::string> lines = linesOf(pc::formatScreenEntry(7, "end", video, 250));
  // The 53 lines of an ordinary entry plus the exit line.
  ASSERT_EQ(lines.size(), 54u);
  EXPECT_EQ(lines.back(), "exit 250");
}

TEST(ScreenLog, ParsedBackByTheEndToEndSupport) {
  pc::Video video;
  // Written at row 2, column 3 from 0, the text is read back at column 4, row 3 from 1. Its eight
  // characters fill columns 4 to 11, so column 12 must have the default attribute. "alle" is found
  // at column 8, which counts the umlaut as one column although it is two bytes in UTF-8.
  video.writeString(0, 2, 3, "F\x81r alle", 0x4E);
  video.setCursorPosition(0, 2, 3);
  pc::Video second;
  second.setCursorShape(0x20, 0x20);
  const std::string log = pc::formatScreenEntry(1, "first one", video) +
                          pc::formatScreenEntry(2, "end", second, 3);
  const std::vector<e2e::Snapshot> screens = e2e::parseScreenLog(log);
  ASSERT_EQ(screens.size(), 2u);
  const e2e::Snapshot& s = screens[0];
  EXPECT_EQ(s.label, "first one");
  EXPECT_EQ(s.cursorColumn, 4);
  EXPECT_EQ(s.cursorRow, 3);
  EXPECT_TRUE(s.cursorOn);
  EXPECT_EQ(s.text(4, 3, 8), "F\u00fcr alle");
  EXPECT_EQ(s.attr(4, 3), 0x4E);
  EXPECT_EQ(s.attr(12, 3), 0x07);
  EXPECT_EQ(s.find("alle"), (std::pair<int, int>{8, 3}));
  EXPECT_TRUE(s.rowContains(3, "F\u00fcr"));
  // -1 stands for an entry without an exit line.
  EXPECT_EQ(s.exitCode, -1);
  EXPECT_EQ(screens[1].label, "end");
  EXPECT_FALSE(screens[1].cursorOn);
  EXPECT_EQ(screens[1].exitCode, 3);
}

TEST(ScreenLog, AppendKeepsEarlierEntries) {
  e2e::Sandbox sandbox;
  const std::string path = sandbox.path("log");
  std::string error;
  ASSERT_TRUE(pc::appendToFile(path, "one\n", error)) << error;
  ASSERT_TRUE(pc::appendToFile(path, "two\n", error)) << error;
  EXPECT_EQ(sandbox.readFile("log"), "one\ntwo\n");
  // The parent directories do not exist and are not created, so the call must fail and name the
  // path in its error.
  EXPECT_FALSE(pc::appendToFile(sandbox.path("missing/dir/log"), "x", error));
  EXPECT_NE(error.find("missing/dir/log"), std::string::npos);
}

}  // namespace
