// The form field editor: typing, deleting, moving, the exit key and the results.
#include <gtest/gtest.h>

#include "tests/tui_dialogs/rig.h"
#include "tui/fieldeditor.h"

namespace dialogs_test {
namespace {

using tui::FieldLayout;
using tui::FormTables;

// A form of `count` lines of length 55 on rows 5.. at column 13 (text from column 14).
FormTables formOf(std::vector<std::string> lines) {
  // The tables count from 1, so lines[0] goes to index 1. The layout column lies one left of the
  // text: position p of the line is shown in column 13 + p.
  FormTables form;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    form.lines[i + 1] = lines[i];
    form.layout[i + 1] = FieldLayout{13, static_cast<std::uint8_t>(5 + i), 55};
  }
  return form;
}

// What one run of the editor leaves besides the form: its result code and the number of bells.
struct Edit {
  int result = -1;
  int bells = 0;
};

// The form is edited in place, so the tests read form.lines afterwards. Colours 15 on 1 give the
// attribute 1Fh. The bells are counted by the rig's machine, so each count needs a fresh Rig.
Edit runEditor(Rig& rig, FormTables& form, int fieldCount, int exitKey, bool returnOnF1 = false,
               bool formattingKeys = true) {
  int result = 0;
  tui::editFields(rig.screen, form, fieldCount, exitKey, 15, 1, returnOnF1, result,
                  formattingKeys);
  return {result, rig.machine->bellCount()};
}

constexpr int kNoExitKey = 0x44;  // F10: never pressed in these tests

// The cursor starts behind the 55th character, where nothing more fits. x and y ring the bell
// twice each, which makes four; Return rings none.
TEST(FieldEditor, FullLineInInsertModeBeepsTwicePerKeyAndKeepsTheText) {
  Rig rig("xy <Enter>");
  FormTables form = formOf({std::string(55, 'a')});
  const Edit e = runEditor(rig, form, 1, kNoExitKey);
  EXPECT_EQ(e.result, tui::edit_result::kCompleted);
  EXPECT_EQ(e.bells, 4);
  EXPECT_EQ(form.lines[1], std::string(55, 'a'));
}

TEST(FieldEditor, OverwriteReplacesOnPosition54AndBeepsOnPosition55) {
  std::string keys = "<Ins> <Home>";
  // Home puts the cursor on position 1, and 53 steps right lead to position 54, which is index 53
  // of the string. Z moves the cursor on to position 55, where Q is refused and the "e" stays.
  for (int i = 0; i < 53; ++i) keys += " <Right>";
  keys += " Z Q <Enter>";
  Rig rig(keys);
  std::string line(55, 'a');
  line[54] = 'e';
  FormTables form = formOf({line});
  rig.screen.writeAt(14, 5, 15, 1, line);
  const Edit e = runEditor(rig, form, 1, kNoExitKey);
  std::string expected = line;
  expected[53] = 'Z';
  EXPECT_EQ(form.lines[1], expected);
  EXPECT_EQ(e.bells, 2);  // only Q, on position 55
  // Position 54 stands in column 13 + 54 = 67, so the two cells read are the last two of the
  // field.
  EXPECT_EQ(rig.text(13 + 54, 5, 2), "Ze");
}

// Left from position 1 of "abc" goes to position 4, where X is appended and the cursor moves to 5.
// Right from there wraps to position 1, and Y is inserted before the "a".
TEST(FieldEditor, CursorWrapsBetweenFirstPositionAndEndOfLine) {
  // Left on position 1 goes behind the end; right behind the end goes to position 1.
  Rig rig("<Home> <Left> X <Right> Y <Enter>");
  FormTables form = formOf({"abc"});
  runEditor(rig, form, 1, kNoExitKey);
  EXPECT_EQ(form.lines[1], "YabcX");
  EXPECT_EQ(rig.text(14, 5, 5), "YabcX");
}

TEST(FieldEditor, ReturnOnTheOnlyLineCompletesAtOnce) {
  Rig rig("<Enter>");
  FormTables form = formOf({"Titel"});
  EXPECT_EQ(runEditor(rig, form, 1, kNoExitKey).result, tui::edit_result::kCompleted);
  EXPECT_EQ(rig.moments.size(), 1u);
}

// The cursor keeps its position between lines as far as the text allows. It comes to "b" on
// position 2 and types 1; from position 3 it is drawn back to 2 on "c", so the 2 is appended as
// well.
TEST(FieldEditor, ReturnMovesDownAndCompletesOnTheLastLine) {
  Rig rig("<Enter> 1 <Enter> 2 <Enter>");
  FormTables form = formOf({"a", "b", "c"});
  EXPECT_EQ(runEditor(rig, form, 3, kNoExitKey).result, tui::edit_result::kCompleted);
  EXPECT_EQ(form.lines[2], "b1");
  EXPECT_EQ(form.lines[3], "c2");
}

// The exit key is checked before the key's own editing function. Tab (9) therefore ends the editor
// in insert mode, in overwrite mode and behind the end of the line, and leaves the text unchanged.
TEST(FieldEditor, TabAsExitKeyNeverIndents) {
  for (const char* keys : {"<Home> <Tab>", "<Ins> <Home> <Tab>", "<Tab>"}) {
    Rig rig(keys);
    FormTables form = formOf({"abcdefgh"});
    EXPECT_EQ(runEditor(rig, form, 1, 9).result, tui::edit_result::kExitKey) << keys;
    EXPECT_EQ(form.lines[1], "abcdefgh") << keys;
  }
}

// In overwrite mode Tab moves four positions, at most to just behind the end. In "abcdef" it goes
// from position 3 to 7 and X is appended. From position 4 it would reach 8, so the cursor stays
// and X replaces the "d".
TEST(FieldEditor, TabIndentsInInsertModeAndStepsInOverwriteMode) {
  struct Case {
    const char* keys;
    const char* line;
    const char* expected;
  } cases[] = {
      {"<Home> <Tab> X <Enter>", "abcd", "X     abcd"},        // five blanks, cursor stays
      {"<Tab> X <Enter>", "abcd", "abcdX"},                     // behind the end: no indent
      {"<Ins> <Home> <Tab> X <Enter>", "abcdefgh", "abcdXfgh"}, // four steps right
      {"<Ins> <Home> <Right> <Right> <Tab> X <Enter>", "abcdef", "abcdefX"},
      {"<Ins> <Home> <Right> <Right> <Right> <Tab> X <Enter>", "abcdef", "abcXef"},
  };
  for (const Case& c : cases) {
    Rig rig(c.keys);
    FormTables form = formOf({c.line});
    runEditor(rig, form, 1, kNoExitKey);
    EXPECT_EQ(form.lines[1], c.expected) << c.keys;
  }
}

// With five more blanks the line would have 56 characters in a field of 55. The key is then
// ignored without a bell, unlike a character typed into a full line.
TEST(FieldEditor, TabDoesNotIndentWhenTheFiveBlanksWouldNotFit) {
  Rig rig("<Home> <Tab> <Enter>");
  FormTables form = formOf({std::string(51, 'b')});  // 51 + 4 > 55 - 1
  runEditor(rig, form, 1, kNoExitKey);
  EXPECT_EQ(form.lines[1], std::string(51, 'b'));
  EXPECT_EQ(rig.machine->bellCount(), 0);
}

// Escape normally gives kCancelled, but the check for the exit key comes first, so with exit key
// 27 the result is kExitKey. Cancelling does not bring back the old text.
TEST(FieldEditor, EscapeCancelsUnlessItIsTheExitKey) {
  {
    Rig rig("x <Esc>");
    FormTables form = formOf({"a"});
    EXPECT_EQ(runEditor(rig, form, 1, kNoExitKey).result, tui::edit_result::kCancelled);
    EXPECT_EQ(form.lines[1], "ax");  // the caller decides what to keep
  }
  {
    Rig rig("<Esc>");
    FormTables form = formOf({"a"});
    EXPECT_EQ(runEditor(rig, form, 1, 27).result, tui::edit_result::kExitKey);
  }
}

// Extended keys such as F10 have no character code, so the exit key is matched against their scan
// code, 44h here. Ordinary keys such as Tab and Escape are given by their character codes, 9 and
// 27.
TEST(FieldEditor, ExtendedExitKeyIsComparedByScanCode) {
  Rig rig("a <F10>");
  FormTables form = formOf({""});
  EXPECT_EQ(runEditor(rig, form, 1, 0x44).result, tui::edit_result::kExitKey);
  EXPECT_EQ(form.lines[1], "a");
}

TEST(FieldEditor, MovingToAShorterLinePutsTheCursorBehindItsEnd) {
  Rig rig("<Down> Z <Up> Q <PgDn> P <PgUp> R <Enter> <Enter>");
  FormTables form = formOf({"abcdefghij", "xy"});
  runEditor(rig, form, 2, kNoExitKey);
  // Down from position 11 to "xy": behind its end (3); Up keeps position 4 on the long line.
  EXPECT_EQ(form.lines[1], "Rabc" "Qdefghij");
  EXPECT_EQ(form.lines[2], "PxyZ");
}

TEST(FieldEditor, CursorUpFromTheFirstLineGoesToTheLastAndDownWrapsBack) {
  Rig rig("<Up> 3 <Down> 1 <Enter> <Enter> <Enter>");
  FormTables form = formOf({"a", "b", "c"});
  runEditor(rig, form, 3, kNoExitKey);
  EXPECT_EQ(form.lines[3], "c3");
  EXPECT_EQ(form.lines[1], "a1");
}

// The cursor starts behind the end, so Del finds nothing there, while Backspace takes the last
// character. In "abcd" two steps left lead to position 3, and Backspace removes the "b" before it.
// Ctrl+Backspace empties the whole line, and the next character lands on position 1.
TEST(FieldEditor, DeletingKeys) {
  struct Case {
    const char* keys;
    const char* line;
    const char* expected;
    const char* shown;  // 6 cells from the field's first column
  } cases[] = {
      {"<BS> <Enter>", "abc", "ab", "ab    "},
      {"<Home> <BS> <Enter>", "abc", "abc", "abc   "},
      {"<Home> <Del> <Enter>", "abc", "bc", "bc    "},
      {"<Del> <Enter>", "abc", "abc", "abc   "},
      {"<Left> <Left> <BS> <Enter>", "abcd", "acd", "acd   "},
      {"<CtrlBS> <Enter>", "abcdef", "", "      "},
      {"<CtrlBS> x <Enter>", "abcdef", "x", "x     "},
  };
  for (const Case& c : cases) {
    Rig rig(c.keys);
    // The old text has to be on the screen first; otherwise the check of the shown cells could not
    // tell whether freed cells are really blanked.
    rig.screen.writeAt(14, 5, 15, 1, c.line);
    FormTables form = formOf({c.line});
    runEditor(rig, form, 1, kNoExitKey);
    EXPECT_EQ(form.lines[1], c.expected) << c.keys;
    EXPECT_EQ(rig.text(14, 5, 6), c.shown) << c.keys;
  }
}

TEST(FieldEditor, InsertAndOverwriteRedrawTheLine) {
  // X and Y are inserted and give "XYabc" with the cursor on position 3. After Ins, Z replaces the
  // "a" there.
  Rig rig("<Home> XY <Ins> Z <Enter>");
  FormTables form = formOf({"abc"});
  rig.screen.writeAt(14, 5, 15, 1, "abc");
  runEditor(rig, form, 1, kNoExitKey);
  EXPECT_EQ(form.lines[1], "XYZbc");
  EXPECT_EQ(rig.text(14, 5, 5), "XYZbc");
  EXPECT_EQ(rig.attr(14, 5), 0x1F);
}

TEST(FieldEditor, DigitsOnlyLineIgnoresOtherCharactersSilently) {
  Rig rig("1a2-b 3 <Enter>");
  FormTables form = formOf({""});
  form.digitsOnly[1] = true;
  runEditor(rig, form, 1, kNoExitKey);
  EXPECT_EQ(form.lines[1], "123");
  EXPECT_EQ(rig.machine->bellCount(), 0);
}

// The digit check comes before the check for a full line: x is dropped silently, and only 7 rings
// the bell twice.
TEST(FieldEditor, FullDigitsOnlyLineBeepsForDigitsOnly) {
  Rig rig("x 7 <Enter>");
  FormTables form = formOf({"12"});
  form.layout[1].length = 2;
  form.digitsOnly[1] = true;
  runEditor(rig, form, 1, kNoExitKey);
  EXPECT_EQ(form.lines[1], "12");
  EXPECT_EQ(rig.machine->bellCount(), 2);
}

TEST(FieldEditor, TakesTheLettersOfCodePage437AndIgnoresTheSymbols) {
  struct Case {
    const char* typed;  // UTF-8 in the key script
    const char* line;   // the CP437 line afterwards
  };
  // The first literal is split after \xE1 because the "e" is a hex digit too and would be read as
  // part of the escape.
  const Case cases[] = {
      {"Straße", "Stra\xE1" "e"},
      {"á í ó ú ñ Ñ", "\xA0 \xA1 \xA2 \xA3 \xA4 \xA5"},
      {"Çü ÄÖÜ ÿ", "\x80\x81 \x8E\x99\x9A \x98"},
      {"¢£¥₧ƒ", ""},       // 9Bh..9Fh: currency signs
      {"ª º ¿ ⌐", "   "},  // A6h..A9h
      {"│░█", ""},         // box-drawing and blocks
      {"αΓπ±■", ""},       // Greek letters beside E1h, and the symbols above
  };
  for (const Case& c : cases) {
    // Within quotes the key script types blanks as characters instead of treating them as
    // separators. They are accepted, so "ª º ¿ ⌐" leaves exactly its three blanks.
    Rig rig(std::string("\"") + c.typed + "\" <Enter>");
    FormTables form = formOf({""});
    runEditor(rig, form, 1, kNoExitKey);
    EXPECT_EQ(form.lines[1], c.line) << c.typed;
    EXPECT_EQ(rig.machine->bellCount(), 0) << c.typed;
  }
}

// Letters such as ß and ñ follow the same rules as the others: ß becomes the fifth and last
// character, ñ finds the field full, and a digits-only line drops them without a bell.
TEST(FieldEditor, TheSevenLettersFillAFieldAndStayOutOfDigitsOnlyLines) {
  {
    Rig rig("ßñ <Enter>");
    FormTables form = formOf({"abcd"});
    form.layout[1].length = 5;
    runEditor(rig, form, 1, kNoExitKey);
    EXPECT_EQ(form.lines[1], "abcd\xE1");
    EXPECT_EQ(rig.machine->bellCount(), 2);  // the field was full for "ñ"
  }
  Rig rig("1ß2á <Enter>");
  FormTables form = formOf({""});
  form.digitsOnly[1] = true;
  runEditor(rig, form, 1, kNoExitKey);
  EXPECT_EQ(form.lines[1], "12");
  EXPECT_EQ(rig.machine->bellCount(), 0);
}

TEST(FieldEditor, StartsBehindTheFirstLineWithTheInsertCursor) {
  Rig rig("<Enter>");
  FormTables form = formOf({"abcd", "x"});
  runEditor(rig, form, 1, kNoExitKey);
  // A moment shows the screen as it was when its key was read, before the key acts. The cursor
  // counts from 0, the layout from 1, hence the + 1.
  ASSERT_EQ(rig.moments.size(), 1u);
  EXPECT_EQ(rig.moments[0].cursor.column + 1, 13 + 5);  // column + cursor position 5
  EXPECT_EQ(rig.moments[0].cursor.row + 1, 5);
  EXPECT_TRUE(rig.moments[0].cursorVisible);
}

// The colours, cursor place and hidden cursor set here all differ from what the editor uses while
// it runs, so each missing restore would be noticed. Colour 4 on 2 is the attribute 24h.
TEST(FieldEditor, LeavesCursorAndColoursAsBefore) {
  Rig rig("abc <Ins> <Esc>");
  rig.screen.setColors(4, 2);
  rig.machine->video.setCursorPosition(0, 20, 30);
  rig.screen.hideCursor();
  FormTables form = formOf({""});
  runEditor(rig, form, 1, kNoExitKey);
  EXPECT_EQ(rig.crt.textAttr(), 0x24);
  EXPECT_EQ(rig.machine->video.cursorPosition(0).row, 20);
  EXPECT_EQ(rig.machine->video.cursorPosition(0).column, 30);
  EXPECT_FALSE(rig.machine->video.cursorShape().visible());
}

// With returnOnF1 the editor shows no help of its own. It returns kHelp and leaves the typed text
// in the form.
TEST(FieldEditor, F1EndsForTheCallerWhenAsked) {
  Rig rig("ab <F1>");
  FormTables form = formOf({""});
  EXPECT_EQ(runEditor(rig, form, 1, 9, true).result, tui::edit_result::kHelp);
  EXPECT_EQ(form.lines[1], "ab");
}

TEST(FieldEditor, F1ShowsTheKeyHelpAndEditingGoesOn) {
  for (const bool formatting : {true, false}) {
    Rig rig("<F1> <Esc> z <Enter>");
    rig.paintBackground();
    const auto before = rig.cells();
    FormTables form = formOf({"a"});
    EXPECT_EQ(runEditor(rig, form, 1, kNoExitKey, false, formatting).result,
              tui::edit_result::kCompleted);
    EXPECT_EQ(form.lines[1], "az");  // ESC only closed the help
    ASSERT_EQ(rig.moments.size(), 4u);
    // The second moment belongs to Escape, which is read while the help box is open. Without the
    // formatting keys the F2 and F3 rows are left out and the closing row moves up from row 17 to
    // 15.
    const Moment& help = rig.moments[1];
    EXPECT_EQ(help.text(15 + 24 - 10, 7, 21), " Tastenkombinationen ");
    EXPECT_EQ(help.text(17, 8, 42), "    Um den Cursor zu bewegen drücken Sie: ");
    EXPECT_EQ(help.text(17, 9, 45), "[Pos1] [Ende] [Bild↑] [Bild↓] [↑] [↓] [←] [→]");
    EXPECT_EQ(help.attr(17, 9), 0x70);
    EXPECT_EQ(help.attr(15, 7), 0x7F);
    if (formatting) {
      EXPECT_EQ(help.text(17, 15, 39), "[F2] .................. Formatieren (@)");
      EXPECT_EQ(help.text(17, 16, 39), "[F3] .................. [F2] Rückgängig");
      EXPECT_EQ(help.text(17, 17, 28), "           Drücke eine Taste");
    } else {
      EXPECT_EQ(help.text(17, 15, 28), "           Drücke eine Taste");
      EXPECT_EQ(help.text(17, 16, 20), std::string(20, ' '));
    }
    // The help box is gone again; only the edited field differs from before.
    const auto after = rig.cells();
    for (int i = 0; i < pc::kCellsPerPage; ++i) {
      // i / 80 == 4 is row 5, and the remainders 13 and 14 are columns 14 and 15, which now hold
      // "az".
      if (i / 80 == 4 && i % 80 >= 13 && i % 80 < 15) continue;
      ASSERT_EQ(after[static_cast<std::size_t>(i)], before[static_cast<std::size_t>(i)]) << i;
    }
  }
}

}  // namespace
}  // namespace dialogs_test
