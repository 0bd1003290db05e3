// helpgen turns the help source into SPULWERK.HLP and refuses sources the viewer could not
// show as written.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/data/help_reader.h"
#include "tests/data/tool_run.h"
#include "tests/support/e2e.h"

namespace {

using data_test::runTool;

// Lines end in a bare LF, as in a source file; helpgen itself writes CR LF.
std::string lines(int count, const std::string& line) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line + "\n";
  return text;
}

// Pages 1..count, each with one screen of `rows` lines of `width` characters.
std::string pages(int count, int rows, int width) {
  std::string text;
  for (int p = 1; p <= count; ++p)
    text += "=== " + std::to_string(p) + " Seite\n" + lines(rows, std::string(static_cast<std::size_t>(width), 'x'));
  return text;
}

// Each source is meant to break one rule. All fragments in expected must occur in the output, in
// no checked order; options go before the file names on the command line.
struct BadSource {
  const char* name;
  std::string source;
  std::vector<std::string> expected;  // fragments of the complaint
  std::vector<std::string> options = {};
};

// Several cases sit right at a limit. A screen may take 16 rows, because its last line end needs
// the 17th: 17 short lines are too many, and so are 15 plus one wrapped line, 15 + 2 = 17. Page
// 120 is refused since the closing marker needs one of the 120 table entries. The degree sign is
// F8h in code page 437, the marker byte itself. For too_big, 70 pages * 16 lines * 66 bytes with
// CR LF make 73920, while 16 rows of 64 characters stay within the screen limits, so size is the
// one complaint left.
std::vector<BadSource> badSources() {
  return {
      {"unknown_character", "=== 1 A\nGedankenstrich – hier\n",
       {"hilfe.txt:2:", "column 16", "U+2013", "code page 437"}},
      {"overlong_line", "=== 1 A\n" + std::string(66, 'x') + "\n",
       {"hilfe.txt:2:", "66 characters", "65"}},
      {"duplicate_page", "=== 1 A\nx\n=== 2 B\ny\n=== 2 C\nz\n",
       {"hilfe.txt:5:", "page 2 appears twice (first at line 3)"}},
      {"missing_page", "=== 1 A\nx\n=== 3 C\nz\n", {"hilfe.txt:3:", "page 2 is missing"}},
      {"first_page_missing", "=== 2 B\ny\n", {"hilfe.txt:1:", "page 1 is missing"}},
      {"page_beyond_the_table", "=== 120 X\ny\n", {"hilfe.txt:1:", "outside 1 to 119"}},
      {"header_without_number", "=== Titel\ny\n", {"hilfe.txt:1:", "page number"}},
      {"screen_break_inside_text", "=== 1 A\nEin ~ im Text\n", {"hilfe.txt:2:", "column 5", "screen break"}},
      {"page_marker_inside_text", "=== 1 A\n20° warm\n", {"hilfe.txt:2:", "column 3", "page marker"}},
      {"screen_too_tall", "=== 1 A\n" + lines(17, "Zeile"), {"hilfe.txt:2:", "page 1, screen 1 takes 17 rows"}},
      // A line of exactly 65 characters wraps and takes a second row.
      {"wrapped_line_makes_screen_too_tall", "=== 1 A\n" + lines(15, "Zeile") + std::string(65, 'x') + "\n",
       {"takes 17 rows"}},
      {"empty_screen", "=== 1 A\nx\n~\n=== 2 B\ny\n", {"hilfe.txt:3:", "page 1, screen 2 is empty"}},
      {"empty_page", "=== 1 A\n\n=== 2 B\ny\n", {"page 1, screen 1 is empty"}},
      {"text_before_first_page", "Vorwort\n=== 1 A\ny\n", {"hilfe.txt:1:", "before the first page"}},
      {"no_page_at_all", "# nur ein Kommentar\n", {"no page"}},
      {"too_big", pages(70, 16, 64), {"hilfe.txt: ", "at most 65534"}},
      {"program_page_missing", pages(3, 1, 10), {"page 4 is shown by the program"}, {"--program-pages"}},
  };
}

// Failure messages name the case instead of dumping its bytes.
void PrintTo(const BadSource& bad, std::ostream* out) { *out << bad.name; }

class HelpgenRefuses : public ::testing::TestWithParam<BadSource> {};

// The output file exists beforehand with known content, so a tool that opened it for writing
// before checking the source would be caught by the last comparison.
TEST_P(HelpgenRefuses, NamingTheLineAndLeavingTheOutputAlone) {
  const BadSource& bad = GetParam();
  e2e::Sandbox box;
  box.writeFile("hilfe.txt", bad.source);
  box.writeFile("OUT.HLP", "old");
  std::vector<std::string> args = bad.options;
  args.push_back("hilfe.txt");
  args.push_back("OUT.HLP");
  const auto result = runTool("helpgen", args, box.dir());
  EXPECT_EQ(result.exitCode, 1) << result.output;
  for (const std::string& fragment : bad.expected)
    EXPECT_NE(result.output.find(fragment), std::string::npos)
        << "expected \"" << fragment << "\" in: " << result.output;
  EXPECT_EQ(box.readFile("OUT.HLP"), "old");
}

INSTANTIATE_TEST_SUITE_P(BadSources, HelpgenRefuses, ::testing::ValuesIn(badSources()),
                         [](const auto& info) { return std::string(info.param.name); });

// The source mixes what helpgen has to normalise: a comment, blank lines before a header, a screen
// break and the end of the file, trailing spaces, and both LF and CR LF line ends. None of this
// may reach the screens, which are compared byte for byte.
TEST(Helpgen, WritesPagesAsTheViewerReadsThem) {
  e2e::Sandbox box;
  box.writeFile("hilfe.txt",
                "# Kommentar\n"
                "\n"
                "=== 1 Erste Seite\n"
                "Zeile mit ä   \n"
                "\n"
                "~\n"
                "Zweiter Schirm\n"
                "=== 2 Zweite\r\n"
                "Text\r\n"
                "\n\n");
  const auto result = runTool("helpgen", {"hilfe.txt", "OUT.HLP"}, box.dir());
  ASSERT_EQ(result.exitCode, 0) << result.output;
  const std::string bytes = box.readFile("OUT.HLP");
  const auto file = data_test::viewHelpFile(bytes);
  ASSERT_EQ(file.pages.size(), 3u);  // two pages and the closing marker's empty one
  ASSERT_EQ(file.pages[0].screens.size(), 2u);
  // 84h is "ä" in code page 437. The three spaces after it and the blank line before the "~" are
  // gone.
  EXPECT_EQ(file.pages[0].screens[0], "Zeile mit \x84\r\n");
  EXPECT_EQ(file.pages[0].screens[1], "Zweiter Schirm\r\n");
  ASSERT_EQ(file.pages[1].screens.size(), 1u);
  EXPECT_EQ(file.pages[1].screens[0], "Text\r\n");
  // The closing marker ends page 2 and has no text behind its own line, so the reader sees an
  // empty third page.
  EXPECT_EQ(file.pages[2].text, "");
  // The label after each marker carries the page's number and title for whoever reads the file.
  EXPECT_NE(bytes.find("\xF8  1 Erste Seite\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("\xF8  2 Zweite\r\n"), std::string::npos);
  EXPECT_EQ(bytes.find("Kommentar"), std::string::npos);
}

TEST(Helpgen, AcceptsAScreenThatExactlyFillsTheWindow) {
  e2e::Sandbox box;
  // The counterpart to the refused wrapped line, one short line fewer: 14 rows plus 2 for the 65
  // characters make 16, the most that fits.
  box.writeFile("hilfe.txt", "=== 1 Voll\n" + lines(14, "Zeile") + std::string(65, 'x') + "\n");
  const auto result = runTool("helpgen", {"hilfe.txt", "OUT.HLP"}, box.dir());
  ASSERT_EQ(result.exitCode, 0) << result.output;
  const std::string bytes = box.readFile("OUT.HLP");
  const auto file = data_test::viewHelpFile(bytes);
  ASSERT_GE(file.pages.size(), 1u);
  const auto fit = data_test::fitScreen(file.pages[0].screens[0]);
  EXPECT_FALSE(fit.scrolls);
  // Starting on row 1, 14 line ends lead to row 15, the wrap to 16 and the last line end to 17,
  // without a scroll.
  EXPECT_EQ(fit.rows, 17);  // the cursor rests on the last row after the last line end
}

TEST(Helpgen, ReportsAMissingSource) {
  e2e::Sandbox box;
  const auto result = runTool("helpgen", {"fehlt.txt", "OUT.HLP"}, box.dir());
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.output.find("fehlt.txt"), std::string::npos) << result.output;
  // A failed run must not leave an empty output file behind.
  EXPECT_FALSE(box.exists("OUT.HLP"));
}

}  // namespace
