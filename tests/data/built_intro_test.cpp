// The SPULWERK.ITR that the build ships: a 4000-byte screen image of character/attribute
// cells, 80 × 25, row-major.
#include <gtest/gtest.h>

#include <string>

#include "pc/cp437.h"
#include "tests/data/help_reader.h"

namespace {

std::string introBytes() {
  return data_test::readBinaryFile(std::string(SPULWERK_SHARE_DIR) + "/SPULWERK.ITR");
}

// The characters of one screen row (1-based).
std::string rowCharacters(const std::string& image, int row) {
  std::string chars;
  for (int column = 0; column < 80; ++column)
    chars.push_back(image[static_cast<std::size_t>(2 * ((row - 1) * 80 + column))]);
  return chars;
}

bool someRowContains(const std::string& image, const std::string& cp437) {
  for (int row = 1; row <= 25; ++row)
    if (rowCharacters(image, row).find(cp437) != std::string::npos) return true;
  return false;
}

TEST(BuiltIntro, IsExactlyOneScreenImage) { EXPECT_EQ(introBytes().size(), 4000u); }

TEST(BuiltIntro, NamesTheProgram) {
  const std::string image = introBytes();
  ASSERT_EQ(image.size(), 4000u);
  for (const char* text : {"Spulwerk", "Videofilm- und Cassettenverwaltung"})
    EXPECT_TRUE(someRowContains(image, pc::utf8ToCp437(text))) << text;
}

// A text with umlauts only matches when the picture is CP437: "Taste drücken".
TEST(BuiltIntro, AsksForAKeyInCodePage437) {
  const std::string image = introBytes();
  ASSERT_EQ(image.size(), 4000u);
  EXPECT_TRUE(someRowContains(image, pc::utf8ToCp437("Taste drücken")));
}

// Attribute bit 7 makes a cell blink on the PC; nothing on the title screen should.
TEST(BuiltIntro, NoCellBlinks) {
  const std::string image = introBytes();
  ASSERT_EQ(image.size(), 4000u);
  for (std::size_t cell = 0; cell < 2000; ++cell)
    EXPECT_EQ(static_cast<unsigned char>(image[2 * cell + 1]) & 0x80, 0) << "cell " << cell;
}

}  // namespace
