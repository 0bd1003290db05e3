// Number and letter-case conversions.
#include <gtest/gtest.h>

#include <string>

#include "pc/cp437.h"
#include "tui/screen.h"

namespace {

using namespace pc::literals;
using tui::Screen;

// 65535 is the largest 16-bit value and must not come out as a negative number.
TEST(WordToText, DecimalWithoutLeadingBlanks) {
  EXPECT_EQ(Screen::wordToText(0), "0");
  EXPECT_EQ(Screen::wordToText(250), "250");
  EXPECT_EQ(Screen::wordToText(65535), "65535");
}

TEST(LongToText, DecimalWithSign) {
  EXPECT_EQ(Screen::longToText(0), "0");
  EXPECT_EQ(Screen::longToText(-17), "-17");
  EXPECT_EQ(Screen::longToText(2147483647), "2147483647");
  // The lowest 32-bit value is written as a difference because 2147483648 itself does not fit into
  // a 32-bit int.
  EXPECT_EQ(Screen::longToText(-2147483647 - 1), "-2147483648");
}

struct WordCase {
  std::string text;
  std::uint16_t value;
};

void PrintTo(const WordCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class TextToWord : public ::testing::TestWithParam<WordCase> {};

TEST_P(TextToWord, ValueOrZeroForWhatIsNotANumber) {
  EXPECT_EQ(Screen::textToWord(GetParam().text), GetParam().value) << GetParam().text;
}

// A result of 0 can mean the number 0 or text that is no number; callers cannot tell them apart.
// Leading blanks are accepted, blanks between digits are not. Too large a number gives 0 instead
// of wrapping round: 9999999999 cut to 16 bits would be 58367.
INSTANTIATE_TEST_SUITE_P(Cases, TextToWord,
                         ::testing::Values(WordCase{"0", 0}, WordCase{"7", 7},
                                           WordCase{"00042", 42}, WordCase{"65535", 65535},
                                           WordCase{"  12", 12}, WordCase{"", 0},
                                           WordCase{"   ", 0}, WordCase{"12a", 0},
                                           WordCase{"-5", 0}, WordCase{"1 2", 0},
                                           WordCase{"65536", 0}, WordCase{"9999999999", 0}));

TEST(UpperCaseGerman, LettersAndTheThreeUmlauts) {
  EXPECT_EQ(Screen::upperCaseGerman("abc xyz ABC 123"), "ABC XYZ ABC 123");
  // The conversion works on CP437 text, where an umlaut is one byte. Capital umlauts pass through
  // unchanged.
  EXPECT_EQ(Screen::upperCaseGerman("äöü ÄÖÜ"_cp), std::string("ÄÖÜ ÄÖÜ"_cp));
  // ß and the accented letters have no German upper case here.
  EXPECT_EQ(Screen::upperCaseGerman("ßéà"_cp), std::string("ßéà"_cp));
  EXPECT_EQ(Screen::upperCaseGerman("cgucuyv_bprxsikbi"), "CGUCUYV_BPRXSIKBI");
}

}  // namespace
