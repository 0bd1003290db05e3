// chooseLetter: choosing an item by its marked letter.
#include <gtest/gtest.h>

#include "tests/tui_dialogs/rig.h"
#include "tui/dialogs.h"

namespace dialogs_test {
namespace {

using namespace pc::literals;

tui::ChoiceList sampleList() {
  tui::ChoiceList list;
  list.set(1, "  @F@ilmname "_cp);
  list.set(2, "  @L@and "_cp);
  list.set(3, "  Filml@ä@nge "_cp);
  list.set(4, "  @f@ormat "_cp);  // the same letter as item 1
  list.set(5, "  ohne Marke "_cp);
  return list;
}

int choose(Rig& rig, bool escAllowed, int count = 5) {
  return tui::chooseLetter(rig.screen, sampleList(), 27, 7, count, escAllowed, 0, 7, 4);
}

TEST(ChooseLetter, ReturnsTheItemOfTheTypedLetter) {
  struct Case {
    const char* keys;
    bool escAllowed;
    int expected;
  } cases[] = {
      {"l", true, 2},      {"L", false, 2},
      {"f", true, 1},  // the first of two items with the same letter
      {"F", true, 1},      {"ä", true, 3},
      {"<Esc>", true, 0},  {"<Esc> l", false, 2},  // ESC is ignored when not allowed
      {"<F1>", true, 255}, {"<F1>", false, 255},
  };
  for (const Case& c : cases) {
    Rig rig(c.keys);
    EXPECT_EQ(choose(rig, c.escAllowed), c.expected) << c.keys;
  }
}

TEST(ChooseLetter, IgnoresUnknownKeysAndItemsWithoutMarks) {
  // "n" and "o" occur in item 5, which has no marked letter; code 255 holds its place.
  Rig rig("q n o <Down> <Enter> <F10> 9 l");
  rig.machine->pushKey(0, 0xFF);
  EXPECT_EQ(choose(rig, true), 2);
  EXPECT_EQ(rig.moments.size(), 8u);
}

TEST(ChooseLetter, OnlyTheFirstCountItemsTakePart) {
  Rig rig("ä l");
  EXPECT_EQ(choose(rig, true, 2), 2);
}

TEST(ChooseLetter, DrawsTheItemsWithMarkedLettersAndItsHelpLine) {
  Rig rig("<Esc>");
  rig.screen.writeHelpLine(" @vorher@ "_cp);
  const auto row25 = rig.screen.copyRow(25);
  choose(rig, true);
  ASSERT_EQ(rig.moments.size(), 1u);
  const Moment& m = rig.moments[0];
  EXPECT_EQ(m.text(28, 7, 12), "  Filmname  ");
  EXPECT_EQ(m.attr(30, 7), 0x74);  // "F" in the mark colour
  EXPECT_EQ(m.attr(31, 7), 0x70);
  EXPECT_EQ(m.text(28, 9, 13), "  Filmlänge  ");
  EXPECT_EQ(m.attr(35, 9), 0x74);  // "ä"
  EXPECT_EQ(m.text(28, 11, 13), "  ohne Marke ");
  EXPECT_EQ(m.text(1, 25, 67),
            " Hilfe  │  F1 Hilfe  Roter Buchstabe Auswählen   ESC Abbruch" + std::string(7, ' '));
  EXPECT_EQ(m.attr(2, 25), 0x74);
  EXPECT_FALSE(m.cursorVisible);
  EXPECT_EQ(rig.screen.copyRow(25), row25);
}

TEST(ChooseLetter, HelpLineWithoutEscape) {
  Rig rig("l");
  choose(rig, false);
  EXPECT_EQ(rig.moments[0].text(1, 25, 54),
            " Hilfe  │  F1 Hilfe  Roter Buchstabe Auswählen" + std::string(8, ' '));
}

}  // namespace
}  // namespace dialogs_test
