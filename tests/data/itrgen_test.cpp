// itrgen turns the intro source into the 4000-byte SPULWERK.ITR and refuses sources that do
// not describe exactly one 80 × 25 screen.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/data/tool_run.h"
#include "tests/support/e2e.h"

namespace {

using data_test::runTool;

// The bars mark both ends of a row, so trailing blanks count towards its width.
std::string bar(const std::string& inner) { return "|" + inner + "|\n"; }

// A valid source: a picture of "·" on every row but the first, which starts with "Grüße";
// attributes "." everywhere but "R" under the first five cells.
struct IntroSource {
  std::vector<std::string> picture = std::vector<std::string>(25, std::string(80, '.'));
  std::vector<std::string> attributes = std::vector<std::string>(25, std::string(80, '.'));
  std::string declarations = "attr . 07   # light grey on black\nattr R 74\n";

  IntroSource() {
    // Five characters and 75 blanks fill the 80 cells, although "Grüße" takes seven bytes in
    // UTF-8: the width counts characters, not bytes.
    picture[0] = "Grüße" + std::string(75, ' ');
    attributes[0] = "RRRRR" + std::string(75, '.');
  }
  std::string text() const {
    std::string s = "# intro\n" + declarations + "\npicture\n";
    for (const auto& row : picture) s += bar(row);
    s += "\nattributes\n";
    for (const auto& row : attributes) s += bar(row);
    return s;
  }
};

TEST(Itrgen, WritesCharacterAndAttributeOfEveryCell) {
  e2e::Sandbox box;
  box.writeFile("intro.txt", IntroSource().text());
  const auto result = runTool("itrgen", {"intro.txt", "OUT.ITR"}, box.dir());
  ASSERT_EQ(result.exitCode, 0) << result.output;
  const std::string image = box.readFile("OUT.ITR");
  // Has to stop the test on failure, since substr(3998, 2) throws on a shorter image.
  ASSERT_EQ(image.size(), 4000u);
  // Character and attribute bytes alternate; ü and ß arrive as the CP437 codes 81 and E1. The
  // literal is split before "e" because \x74e would be read as one hex escape.
  EXPECT_EQ(image.substr(0, 10), std::string("G\x74r\x74\x81\x74\xE1\x74" "e\x74", 10));
  EXPECT_EQ(image.substr(10, 2), std::string(" \x07", 2));
  // Row 24, column 79 is cell 24 * 80 + 79 = 1999, and at two bytes a cell it starts at 3998.
  EXPECT_EQ(image.substr(3998, 2), std::string(".\x07", 2));  // bottom-right cell
}

struct BadIntro {
  const char* name;
  IntroSource source;
  std::vector<std::string> expected;
};

// Starts from the valid source and applies one change, so a refusal can come from nothing else.
// Lambdas passed here must not capture, or they won't convert to the function pointer.
IntroSource with(void (*change)(IntroSource&)) {
  IntroSource source;
  change(source);
  return source;
}

std::vector<BadIntro> badIntros() {
  return {
      {"picture_row_too_short", with([](IntroSource& s) { s.picture[3].pop_back(); }),
       {"intro.txt:9:", "79 characters between the bars"}},
      {"attribute_row_too_long", with([](IntroSource& s) { s.attributes[24] += "."; }),
       {"intro.txt:57:", "81 characters"}},
      {"picture_with_24_rows", with([](IntroSource& s) { s.picture.pop_back(); }),
       {"the block has 24 rows; it needs 25"}},
      {"attributes_with_26_rows", with([](IntroSource& s) { s.attributes.push_back(std::string(80, '.')); }),
       {"more than 25 rows"}},
      {"character_not_in_cp437", with([](IntroSource& s) { s.picture[1] = "€" + std::string(79, ' '); }),
       {"intro.txt:7:", "column 1", "U+20AC"}},
      {"undeclared_colour_key", with([](IntroSource& s) { s.attributes[2][40] = 'Q'; }),
       {"intro.txt:35:", "column 41", "\"Q\" is not declared"}},
      {"key_declared_twice", with([](IntroSource& s) { s.declarations += "attr R 47\n"; }),
       {"intro.txt:4:", "declared twice"}},
      {"attribute_not_hex", with([](IntroSource& s) { s.declarations += "attr X 7G\n"; }),
       {"intro.txt:4:", "two hex digits"}},
      {"bar_as_key", with([](IntroSource& s) { s.declarations += "attr | 70\n"; }),
       {"intro.txt:4:", "other than"}},
  };
}

// Failure messages name the case instead of dumping its bytes.
void PrintTo(const BadIntro& bad, std::ostream* out) { *out << bad.name; }

class ItrgenRefuses : public ::testing::TestWithParam<BadIntro> {};

TEST_P(ItrgenRefuses, NamingTheLineAndLeavingTheOutputAlone) {
  const BadIntro& bad = GetParam();
  e2e::Sandbox box;
  box.writeFile("intro.txt", bad.source.text());
  // An output from an earlier run must survive a refusal byte for byte.
  box.writeFile("OUT.ITR", "old");
  const auto result = runTool("itrgen", {"intro.txt", "OUT.ITR"}, box.dir());
  EXPECT_EQ(result.exitCode, 1) << result.output;
  for (const std::string& fragment : bad.expected)
    EXPECT_NE(result.output.find(fragment), std::string::npos)
        << "expected \"" << fragment << "\" in: " << result.output;
  EXPECT_EQ(box.readFile("OUT.ITR"), "old");
}

// The case name becomes part of the test name, so it must be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(BadSources, ItrgenRefuses, ::testing::ValuesIn(badIntros()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Itrgen, RefusesASourceWithoutAttributes) {
  e2e::Sandbox box;
  std::string text = IntroSource().text();
  // Cuts at the blank line before the heading, so all 25 picture rows stay intact and the missing
  // block is the one thing wrong.
  text.resize(text.find("\nattributes"));
  box.writeFile("intro.txt", text + "\n");
  const auto result = runTool("itrgen", {"intro.txt", "OUT.ITR"}, box.dir());
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.output.find("attributes has 0 rows; it needs 25"), std::string::npos) << result.output;
  EXPECT_FALSE(box.exists("OUT.ITR"));
}

}  // namespace
