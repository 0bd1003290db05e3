// inputNumber: the field, the keys and the result.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tui/tui_fixture.h"
#include "tui/boxes.h"

namespace {

using namespace pc::literals;
using tui_test::Shot;
using tui_test::Tui;

// Prompt of 18 characters: c = (80 - 18 - 10) div 2 = 26; frame columns 23..51, rows 11..14;
// the field is columns 44..48, its sixth buffer cell column 49.
const std::string kPrompt = "Anzahl der Kopien:";
// The prompt starts at column 26 and takes 18 cells, 26..43, so the field begins at 26 + 18 = 44.
// The number is one-based like the arguments of Shot::text and Shot::attr; the cursor in a shot
// counts from 0, hence the + 1 in the cursor checks.
constexpr int kField = 44;

struct NumberCase {
  std::string name;
  // A default of 0 stands for no default: the field then opens empty, and 0 comes back when no
  // acceptable number is entered.
  std::uint16_t low, high, defaultValue;
  // Key script for the fixture: keys are separated by blanks, a single character stands for itself
  // and special keys have their name in angle brackets.
  std::string keys;
  std::uint16_t result;
};

// GoogleTest finds this overload through the argument's namespace and uses it to name the case in
// a failure message instead of dumping its bytes.
void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name << " \"" << c.keys << "\""; }

class InputNumberKeys : public ::testing::TestWithParam<NumberCase> {};

// The final argument 0 means that the box has no help page, which is why F1 is just another
// ignored key in these cases.
TEST_P(InputNumberKeys, GivesTheTypedValueOrTheDefault) {
  const NumberCase& nc = GetParam();
  Tui t(nc.keys);
  EXPECT_EQ(tui::inputNumber(t.screen, nc.low, nc.high, nc.defaultValue, " Zahl ", kPrompt, 0),
            nc.result);
}

// The upper limit acts while typing, the lower one on the result. With high 250, "3 0 0" stops at
// 30 because 300 would exceed it, so a following Backspace leaves 3, not 30. For 65536 the last 6
// is refused and 6553 remains. Leading zeros use up room: of "0 0 0 0 1 2 3" six digits fit,
// 000012, and the 3 is dropped. With low 5, an entered 3 gives the default 40.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputNumberKeys,
    ::testing::Values(
        NumberCase{"DigitAboveHighIgnored", 1, 250, 0, "3 0 0 <Enter>", 30},
        NumberCase{"BackspaceRemovesLastDigit", 1, 250, 0, "3 0 0 <BS> <Enter>", 3},
        NumberCase{"DigitAppendedToDefault", 1, 250, 12, "5 <Enter>", 125},
        NumberCase{"EscapeGivesDefault", 1, 250, 12, "<Esc>", 12},
        NumberCase{"EscapeDropsTypedDigits", 1, 250, 0, "1 2 <Esc>", 0},
        NumberCase{"TypedZeroGivesDefault", 1, 250, 7, "<BS> 0 <Enter>", 7},
        NumberCase{"ZeroWithoutDefault", 1, 250, 0, "0 <Enter>", 0},
        NumberCase{"EmptyFieldGivesDefault", 1, 250, 33, "<BS> <BS> <Enter>", 33},
        NumberCase{"ReturnKeepsDefault", 1, 250, 33, "<Enter>", 33},
        NumberCase{"BackspaceOnEmptyFieldIgnored", 1, 250, 40, "<BS> <BS> <BS> 9 <Enter>", 9},
        NumberCase{"OtherKeysIgnored", 1, 250, 0, "a <Down> <Tab> 5 <Alt-X> <Enter>", 5},
        NumberCase{"F1WithoutHelpPageIgnored", 1, 250, 0, "<F1> 4 <Enter>", 4},
        NumberCase{"LeadingZeros", 1, 250, 0, "0 0 1 2 <Enter>", 12},
        NumberCase{"HighestWord", 1, 65535, 0, "6 5 5 3 5 <Enter>", 65535},
        NumberCase{"AboveHighestWord", 1, 65535, 0, "6 5 5 3 6 <Enter>", 6553},
        NumberCase{"SixDigitsAtMost", 1, 65535, 0, "0 0 0 0 1 2 3 <Enter>", 12},
        NumberCase{"BelowLowGivesDefault", 5, 250, 40, "<BS> <BS> 3 <Enter>", 40},
        NumberCase{"AtLowIsAccepted", 5, 250, 40, "<BS> <BS> 5 <Enter>", 5}),
    [](const auto& info) { return info.param.name; });

TEST(InputNumber, BoxRangeLineFieldAndCursor) {
  Tui t("<Enter>");
  tui::inputNumber(t.screen, 1, 250, 0, " Kopien ", kPrompt, 0);
  // Enter is the sole key, so the first shot shows the untouched box waiting for input.
  const Shot& s = t.shots.at(0);
  EXPECT_EQ(s.text(23, 11, 1), "╔");
  EXPECT_EQ(s.text(51, 14, 1), "╝");
  EXPECT_EQ(s.text(33, 11, 8), " Kopien ");  // 23 + 28 div 2 - 8 div 2
  EXPECT_EQ(s.attr(23, 11), 0x7F);
  EXPECT_EQ(s.text(26, 12, 17), "Bereich : 1 - 250");
  EXPECT_EQ(s.attr(26, 12), 0x70);
  EXPECT_EQ(s.text(26, 13, 18), kPrompt);
  // Column 43 holds the colon, the last prompt cell; the field's own colour must start right after
  // it.
  EXPECT_EQ(s.attr(43, 13), 0x70);
  for (int c = kField; c < kField + 5; ++c) {
    EXPECT_EQ(s.text(c, 13, 1), " ");
    EXPECT_EQ(s.attr(c, 13), 0x1F) << c;
  }
  EXPECT_EQ(s.attr(kField + 5, 13), 0x7F);  // inside the box, not part of the field
  // With no default to show, the cursor waits on the first field cell.
  EXPECT_EQ(s.cursor.column + 1, kField);
  EXPECT_EQ(s.cursor.row + 1, 13);
  EXPECT_EQ(s.shape.startLine, 6);
  EXPECT_EQ(s.shape.endLine, 7);
  // The help line offers no F1 entry because the help page argument is 0; compare the line
  // expected when a page is given.
  EXPECT_EQ(s.row(25), tui_test::row80(" Hilfe  │   ESC  Abbruch  "));
}

// A shot is taken before its key takes effect: shots[0] shows the default, shots[1] the result of
// the 5, and shots[2] the result of Backspace.
TEST(InputNumber, DefaultIsShownAndTypingEchoes) {
  Tui t("5 <BS> <Enter>");
  tui::inputNumber(t.screen, 1, 250, 12, " Zahl ", kPrompt, 0);
  ASSERT_EQ(t.shots.size(), 3u);
  EXPECT_EQ(t.shots[0].text(kField, 13, 5), "12   ");
  EXPECT_EQ(t.shots[0].cursor.column + 1, kField + 2);
  EXPECT_EQ(t.shots[1].text(kField, 13, 5), "125  ");
  EXPECT_EQ(t.shots[1].cursor.column + 1, kField + 3);
  EXPECT_EQ(t.shots[2].text(kField, 13, 5), "12   ");
  // The cell emptied by Backspace must keep the field colour, so erasing may not write the blank
  // in the colours of the box.
  EXPECT_EQ(t.shots[2].attr(kField + 2, 13), 0x1F);
  EXPECT_EQ(t.shots[2].cursor.column + 1, kField + 2);
}

TEST(InputNumber, RejectedDigitIsNotEchoed) {
  Tui t("3 0 0 <BS> <Enter>");
  tui::inputNumber(t.screen, 1, 250, 0, " Zahl ", kPrompt, 0);
  ASSERT_EQ(t.shots.size(), 5u);
  EXPECT_EQ(t.shots[3].text(kField, 13, 5), "30   ");  // while Backspace is read
  EXPECT_EQ(t.shots[4].text(kField, 13, 5), "3    ");
}

TEST(InputNumber, LeadingZerosReachTheSixthCell) {
  Tui t("0 0 0 0 0 0 7 <Enter>");
  // Six zeros make the value 0, which is below low, so the default comes back, and that is 0 as
  // well.
  EXPECT_EQ(tui::inputNumber(t.screen, 1, 250, 0, " Zahl ", kPrompt, 0), 0);
  const Shot& s = t.shots.back();
  EXPECT_EQ(s.text(kField, 13, 7), "000000 ");  // the seventh digit found no room
  // The sixth cell has the box colour 0x7F while unused and takes the field colour once a digit is
  // written there. The frame's right edge at column 51 must survive this.
  EXPECT_EQ(s.attr(kField + 5, 13), 0x1F);
  EXPECT_EQ(s.text(51, 13, 1), "║");
}

// Shots 0 and 1 belong to 4 and F1, shot 2 to the Esc that leaves the help, shots 3 and 4 to 2 and
// Enter. The result 42 shows that the 4 typed before the help was kept.
TEST(InputNumber, F1WithHelpPageShowsHelpAndKeepsTheInput) {
  Tui t("4 <F1> <Esc> 2 <Enter>");
  tui::Screen& screen = t.screen;
  t.paintBackground();
  // An attribute set just for this test lets the final comparison show that the box gives back the
  // caller's colours too.
  t.crt.setTextAttr(0x2B);
  const Shot before = t.now();
  EXPECT_EQ(tui::inputNumber(screen, 1, 250, 0, " Zahl ", kPrompt, 'x'), 42);
  ASSERT_EQ(t.shots.size(), 5u);
  EXPECT_EQ(t.shots[0].row(25), tui_test::row80(" Hilfe  │   F1 Hilfe    ESC  Abbruch  "));
  EXPECT_TRUE(t.shots[2].contains(" Hilfe von Spulwerk "));
  // The comparison covers cells, cursor position, cursor shape and attribute, so after the help
  // closes typing goes on exactly where it stopped.
  EXPECT_TRUE(tui_test::sameScreen(t.shots[1], t.shots[3]));
  EXPECT_TRUE(tui_test::sameScreen(before, t.now()));
}

TEST(InputNumber, DiscardsKeysTypedBeforeTheBox) {
  Tui t("7 <Enter>");
  // This key is already in the buffer when the box opens. If it were not discarded, the result
  // would be 27, which is within the range.
  t.machine.pushKey(0x03, '2');
  EXPECT_EQ(tui::inputNumber(t.screen, 1, 250, 0, " Zahl ", kPrompt, 0), 7);
}

}  // namespace
