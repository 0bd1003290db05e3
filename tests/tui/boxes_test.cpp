// Message, busy and yes/no boxes: layout at the moment they wait, keys, and what is left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tui/tui_fixture.h"
#include "tui/boxes.h"

namespace {

using namespace pc::literals;
using namespace tui::colour;
using tui_test::Shot;
using tui_test::Tui;
using tui_test::row80;

// Runs the message, busy and yes/no boxes against a scripted key string and checks the screen
// captured at each key wait. A test builds a Tui from its keys, calls one box function, then reads
// t.shots for what stood on the screen while the box waited. Comparing t.now() with a snapshot
// taken beforehand shows whether everything was given back, and a key still readable afterwards
// shows that the box took no more than its share. The help viewer is recognised by this title.
constexpr const char* kViewerTitle = " Hilfe von Spulwerk ";

// Counts the key waits during which the help viewer was up; 0 means that F1 did not open it.
int viewerShots(const std::vector<Shot>& shots) {
  int n = 0;
  for (const Shot& s : shots) n += s.contains(kViewerTitle) ? 1 : 0;
  return n;
}

// A screen, cursor and attribute that the boxes must give back.
void prepare(Tui& t) {
  t.paintBackground();
  t.crt.setTextAttr(0x1E);
  t.machine.video.setCursorPosition(0, 7, 11);
  t.machine.video.setCursorShape(6, 7);
}

TEST(ShowMessage, CentredBoxWaitsForAKeyAndLeavesEverythingAsFound) {
  Tui t("<Down> q");
  prepare(t);
  const Shot before = t.now();
  tui::showMessage(t.screen, " Info ", "Hallo Welt", Red, LightGrey, Black, 2, 0);
  ASSERT_EQ(t.shots.size(), 1u);
  const Shot& s = t.shots[0];
  // L = 10, c = 35: frame columns 33..49, rows 12..14, text from column 37.
  EXPECT_EQ(s.text(33, 12, 1), "╔");
  EXPECT_EQ(s.text(49, 14, 1), "╝");
  // The title is centred on the top edge: 33 + 16 div 2 - 6 div 2 = 38.
  EXPECT_EQ(s.text(38, 12, 6), " Info ");
  EXPECT_EQ(s.text(34, 13, 15), "   Hallo Welt  ");
  EXPECT_EQ(s.attr(33, 12), 0x70);
  // Red on light grey for the text, while frame and padding are black on light grey: the colour
  // arguments are text, background, frame.
  EXPECT_EQ(s.attr(37, 13), 0x74);
  EXPECT_EQ(s.attr(36, 13), 0x70);
  // The columns right beside the frame, 32 and 50, must still hold the painted background.
  EXPECT_EQ(s.cell(32, 13), Tui::painted(32, 13));
  EXPECT_EQ(s.cell(50, 13), Tui::painted(50, 13));
  EXPECT_EQ(s.row(25), row80(" Hilfe  │  Taste drücken um fortzufahren"));
  EXPECT_FALSE(s.shape.visible());
  EXPECT_TRUE(tui_test::sameScreen(before, t.now()));
  EXPECT_EQ(t.machine.readKey(), 'q');  // the extended key was consumed whole
}

TEST(ShowMessage, SeventyThreeCharactersSpanTheWholeWidth) {
  Tui t("x");
  // The longest text that fits: c = (80 - 73) div 2 = 3, so the frame runs from c - 2 = 1 to c +
  // 73 + 4 = 80.
  const std::string text(73, 'M');
  tui::showMessage(t.screen, " Achtung ", text, Black, LightGrey, Black, 1, 0);
  const Shot& s = t.shots.at(0);
  EXPECT_EQ(s.text(1, 12, 1), "┌");
  EXPECT_EQ(s.text(80, 12, 1), "┐");
  EXPECT_EQ(s.text(1, 14, 1), "└");
  EXPECT_EQ(s.text(80, 14, 1), "┘");
  EXPECT_EQ(s.text(1, 13, 80), "│   " + text + "  │");
}

TEST(ShowMessage, F1ShowsTheHelpPageEachTimeAndAnotherKeyEnds) {
  // Five waits: box, viewer, box, viewer, box. Esc closes only the viewer; the box itself ends
  // with <Down>, and z must stay unread.
  Tui t("<F1> <Esc> <F1> <Esc> <Down> z");
  prepare(t);
  const Shot before = t.now();
  tui::showMessage(t.screen, " Fehler ", "Datei fehlt", White, Red, Yellow, 2, 'J');
  ASSERT_EQ(t.shots.size(), 5u);
  // The help line offers F1 only because a help page was passed; with page 0 that entry is absent.
  EXPECT_EQ(t.shots[0].row(25), row80(" Hilfe  │  F1 Hilfe   Taste drücken um fortzufahren"));
  EXPECT_EQ(t.shots[0].attr(12, 25), 0x74);  // "F1"
  EXPECT_TRUE(t.shots[1].contains(kViewerTitle));
  EXPECT_TRUE(t.shots[3].contains(kViewerTitle));
  EXPECT_EQ(viewerShots(t.shots), 2);
  // The box is back exactly as it was before each F1.
  EXPECT_TRUE(tui_test::sameScreen(t.shots[0], t.shots[2]));
  EXPECT_TRUE(tui_test::sameScreen(t.shots[0], t.shots[4]));
  EXPECT_TRUE(tui_test::sameScreen(before, t.now()));
  EXPECT_EQ(t.machine.readKey(), 'z');
}

TEST(ShowMessage, WithoutHelpPageF1EndsTheBox) {
  // With page 0, F1 counts as the "any key" that ends the box, and z is left for the next reader.
  Tui t("<F1> z");
  tui::showMessage(t.screen, " Achtung ", "Text", Black, LightGrey, Black, 2, 0);
  EXPECT_EQ(viewerShots(t.shots), 0);
  EXPECT_EQ(t.machine.readKey(), 'z');
}

TEST(ShowBusy, ReturnsWithTheBoxUpAndCursorShapeBack) {
  Tui t("");  // no key may be read
  prepare(t);
  const Shot before = t.now();
  // Returns the window slot instead of waiting, so the caller owns the open box and must close
  // that slot to get the screen back.
  const int slot = tui::showBusy(t.screen, " Bitte warten ", "Sortiere ...", Black, LightGrey, White, 2);
  const Shot s = t.now();
  EXPECT_EQ(slot, 1);
  // L = 12, c = 34: frame 32..50, text from 36.
  EXPECT_EQ(s.text(32, 12, 1), "╔");
  EXPECT_EQ(s.text(50, 14, 1), "╝");
  EXPECT_EQ(s.text(36, 13, 12), "Sortiere ...");
  EXPECT_EQ(s.attr(32, 12), 0x7F);
  EXPECT_EQ(s.attr(36, 13), 0x70);
  // No key is awaited, so the help line stays as it was, and the cursor is not left hidden as it
  // is while a message box waits.
  EXPECT_EQ(s.row(25), before.row(25));
  EXPECT_EQ(s.shape.startLine, 6);
  EXPECT_EQ(s.shape.endLine, 7);
  EXPECT_EQ(s.textAttr, 0x1E);
  t.screen.closeWindow(slot);
  EXPECT_TRUE(tui_test::sameScreen(before, t.now()));
}

// One row of the key table: the script, the expected answer, and how many keys are read up to and
// including the deciding one.
struct YesNoCase {
  std::string keys;
  bool answer;
  std::size_t keysRead;
};

// Lets GoogleTest name a failing case by its key script instead of dumping the bytes of the
// struct.
void PrintTo(const YesNoCase& c, std::ostream* os) { *os << '"' << c.keys << '"'; }

class AskYesNoKeys : public ::testing::TestWithParam<YesNoCase> {};

TEST_P(AskYesNoKeys, OnlyJOrNEndTheQuestion) {
  Tui t(GetParam().keys);
  prepare(t);
  const Shot before = t.now();
  EXPECT_EQ(tui::askYesNo(t.screen, " Frage ", "Wirklich?", Black, LightGrey, Black, 2, 0),
            GetParam().answer);
  // Each key read gives one shot, so the number of shots proves that the ignored keys were
  // consumed and the question went on.
  EXPECT_EQ(t.shots.size(), GetParam().keysRead);
  EXPECT_EQ(viewerShots(t.shots), 0);
  EXPECT_TRUE(tui_test::sameScreen(before, t.now()));
}

// In the first case Esc, Enter, F1 and x are passed over and n, the fifth key, answers. In the
// last, neither Alt-J nor y counts as a yes; only the fourth key does.
INSTANTIATE_TEST_SUITE_P(Keys, AskYesNoKeys,
                         ::testing::Values(YesNoCase{"<Esc> <Enter> <F1> x n", false, 5},
                                           YesNoCase{"J", true, 1}, YesNoCase{"j", true, 1},
                                           YesNoCase{"N", false, 1},
                                           YesNoCase{"<Down> <Alt-J> y j", true, 4}));

TEST(AskYesNo, BoxAndHelpLineLayout) {
  Tui t("j");
  tui::askYesNo(t.screen, " Löschen "_cp, "Wirklich löschen?"_cp, Red, LightGrey, White, 1, 0);
  const Shot& s = t.shots.at(0);
  // T = "Wirklich löschen? [J/N]", L = 23, x = (23 + 80) div 2 - 23 = 28: frame 28..55.
  EXPECT_EQ(s.text(28, 12, 1), "┌");
  EXPECT_EQ(s.text(55, 12, 1), "┐");
  EXPECT_EQ(s.text(55, 14, 1), "┘");
  // The 26 columns inside the frame, 29 to 54: one blank, the 23 characters of the question with
  // its [J/N], two blanks.
  EXPECT_EQ(s.text(29, 13, 26), " Wirklich löschen? [J/N]  ");
  EXPECT_EQ(s.text(37, 12, 9), " Löschen ");  // 28 + 27 div 2 - 9 div 2
  EXPECT_EQ(s.attr(28, 12), 0x7F);
  EXPECT_EQ(s.attr(30, 13), 0x74);
  EXPECT_EQ(s.row(25), row80(" Hilfe  │   J Abfrage bejahen   N Abfrage verneinen"));
  EXPECT_EQ(s.attr(13, 25), 0x74);  // "J"
  EXPECT_EQ(s.attr(14, 25), 0x70);
  EXPECT_FALSE(s.shape.visible());
}

TEST(AskYesNo, DiscardsKeysTypedBeforeTheQuestion) {
  Tui t("n");
  // This j is already waiting when the question appears. If it were not thrown away, the answer
  // would be true instead of the false that the scripted n gives.
  t.machine.pushKey(0x24, 'j');
  EXPECT_FALSE(tui::askYesNo(t.screen, " Frage ", "Weiter?", Black, LightGrey, Black, 2, 0));
}

TEST(AskYesNo, F1WithHelpPageShowsTheHelpAndKeepsAsking) {
  Tui t("<F1> <Esc> j");
  EXPECT_TRUE(tui::askYesNo(t.screen, " Frage ", "Weiter?", Black, LightGrey, Black, 2, '?'));
  // Question, viewer, question again: Esc closes the viewer without answering, and j then does.
  ASSERT_EQ(t.shots.size(), 3u);
  EXPECT_EQ(t.shots[0].row(25),
            row80(" Hilfe  │  F1 Hilfe  J Abfrage bejahen   N Abfrage verneinen"));
  EXPECT_TRUE(t.shots[1].contains(kViewerTitle));
  EXPECT_TRUE(tui_test::sameScreen(t.shots[0], t.shots[2]));
}

TEST(AskYesNoFixedHelp, F1OpensTheFixedHelpBoxThenAsksAgain) {
  Tui t("<F1> x N");
  prepare(t);
  const Shot before = t.now();
  // This variant takes no help page. F1 opens a box with a built-in text, any key (here x) closes
  // that, and N answers the question.
  EXPECT_FALSE(tui::askYesNoFixedHelp(t.screen, " Frage ", "Drucker aus?", Black, LightGrey, Black, 2));
  ASSERT_EQ(t.shots.size(), 3u);
  EXPECT_EQ(t.shots[0].row(25), row80(" Hilfe  │  J Abfrage bejahen   N Abfrage verneinen"));
  const Shot& h = t.shots[1];
  EXPECT_EQ(h.text(15, 11, 1), "╔");
  EXPECT_EQ(h.text(72, 15, 1), "╝");
  // Centred on the frame 15 to 72: 15 + 57 div 2 - 7 div 2 = 40.
  EXPECT_EQ(h.text(40, 11, 7), " Hilfe ");
  EXPECT_EQ(h.attr(15, 11), 0x7F);
  EXPECT_EQ(h.text(20, 12, 48), "Es ist eine Entscheidung vom Anwender gefordert.");
  EXPECT_EQ(h.attr(20, 12), 0x74);
  EXPECT_EQ(h.text(20, 13, 48), "Möchten Sie die Abfrage bejahen, so drücken Sie ");
  EXPECT_EQ(h.text(20, 14, 50), "<J>, sonst drücken Sie <N>. Weiter: Taste drücken.");
  EXPECT_EQ(h.attr(20, 14), 0x70);
  EXPECT_EQ(viewerShots(t.shots), 0);
  EXPECT_TRUE(tui_test::sameScreen(t.shots[0], t.shots[2]));
  EXPECT_TRUE(tui_test::sameScreen(before, t.now()));
}

}  // namespace
