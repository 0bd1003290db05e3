// The menu bar: preparing, drawing, pull-downs, highlighting and runMenu's keys.
#include "tui/menu.h"

#include <gtest/gtest.h>

#include "tests/tui_dialogs/rig.h"

namespace dialogs_test {
namespace {

using namespace pc::literals;
using tui::MenuBar;

// Six titles as SPULWERK's bar has them (78 columns in all), with small menus.
MenuBar sampleBar() {
  MenuBar bar;
  // Tildes enclose the hot letter and take no column on the screen. The last number is the menu's
  // item count, and a title's trailing blanks count towards its width in the bar.
  tui::setMenu(bar, 1, "~D~atei  "_cp, 5);
  tui::setMenuItem(bar, 1, 1, "~L~aden"_cp, "Ein bestehender Datensatz wird geladen "_cp);
  tui::setMenuItem(bar, 1, 2, "~N~euer Datensatz"_cp, "Ein neuer Datensatz wird erstellt"_cp);
  tui::setMenuItem(bar, 1, 3, "~L~etzter"_cp, "Noch einmal L"_cp);
  tui::setMenuItem(bar, 1, 4, "~X~ gesperrt"_cp, "Gesperrt"_cp, false);
  tui::setMenuItem(bar, 1, 5, "Filml~ä~nge"_cp, "Filme mit bestimmter Länge suchen"_cp);
  tui::setMenu(bar, 2, "~B~earbeiten  "_cp, 2);
  tui::setMenuItem(bar, 2, 1, "Datensatz ~a~nhängen         F7"_cp, "Anhängen"_cp);
  tui::setMenuItem(bar, 2, 2, "Datensatz ~ä~ndern           F3"_cp, "Ändern"_cp);
  tui::setMenu(bar, 3, "~S~uchen (F5) "_cp, 1);
  tui::setMenuItem(bar, 3, 1, "~G~enre"_cp, "Filmgebiet suchen"_cp);
  tui::setMenu(bar, 4, "S~o~rtieren  "_cp, 1);
  tui::setMenuItem(bar, 4, 1, "~F~ilmname"_cp, "Nach Filmname sortieren"_cp);
  tui::setMenu(bar, 5, "Dr~u~cken  "_cp, 1);
  tui::setMenuItem(bar, 5, 1, "~K~onfiguration"_cp, "Druck-Einstellungen verändern"_cp);
  tui::setMenu(bar, 6, "~E~instellungen  "_cp, 3);
  tui::setMenuItem(bar, 6, 1, "~B~ildschirmschoner"_cp, "Schoner"_cp);
  tui::setMenuItem(bar, 6, 2, "Benutzer-~K~onfiguration speichern"_cp, "Speichern"_cp, false);
  tui::setMenuItem(bar, 6, 3, "~D~rucker-Treiber laden"_cp, "Treiber"_cp);
  // Has to follow the last setMenuItem, because it measures the captions and gathers the hot
  // letters that the tests read.
  tui::prepareMenus(bar);
  return bar;
}

// What runMenu reports: menu and item counted from 1, or {0, 0} when nothing was chosen.
struct Choice {
  int menu, item;
  bool operator==(const Choice&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Choice& c) {
  return os << "(" << c.menu << ", " << c.item << ")";
}

// Both outputs start at 99, a value no test expects, so a call that leaves them unset fails the
// comparison. Redraw is false, so the caller draws the bar first and the current items stay as
// they are.
Choice run(Rig& rig, MenuBar& bar, std::uint8_t scan) {
  std::uint8_t menu = 99, item = 99;
  tui::runMenu(rig.screen, bar, false, scan, menu, item);
  return {menu, item};
}

TEST(MenuBar, PrepareMenusMeasuresCaptionsAndCollectsHotLetters) {
  MenuBar bar = sampleBar();
  // The longest caption without its tildes plus 2: "Neuer Datensatz" has 15 characters, giving 17.
  // In menu 6 a disabled item counts too: "Benutzer-Konfiguration speichern" has 32, giving 34.
  EXPECT_EQ(bar.menus[1].width, 17);
  // One entry per item, so the position in the string is the item number; the place-holder keeps
  // the letters behind a disabled item in step. \x8E is "Ä" in code page 437.
  EXPECT_EQ(bar.menus[1].hotLetters, "LNL~\x8E");  // disabled: "~"; "ä" becomes "Ä"
  EXPECT_EQ(bar.menus[6].width, 34);
  EXPECT_EQ(bar.menus[6].hotLetters, "B~D");
  bar.menus[1].currentItem = 3;
  tui::prepareMenus(bar);
  EXPECT_EQ(bar.menus[1].currentItem, 1);
}

TEST(MenuBar, DrawsTheBarWithRedHotLettersAndRecordsItsColumns) {
  Rig rig("");
  MenuBar bar = sampleBar();
  tui::drawMenuBar(rig.screen, bar);
  EXPECT_EQ(rig.text(1, 1, 80), std::string("  Datei  ") + "  Bearbeiten  " + "  Suchen (F5) " +
                                    "  Sortieren  " + "  Drucken  " + "  Einstellungen  " + "  ");
  EXPECT_EQ(bar.barHotLetters, "DBSOUE");
  // Each title takes two leading blanks plus its visible text: "Datei  " needs 2 + 7 = 9 columns,
  // so menu 2 starts at 1 + 9 = 10. Entry 0 is filler, since menus count from 1.
  const int columns[] = {0, 1, 10, 24, 38, 51, 62};
  for (int m = 1; m <= 6; ++m)
    EXPECT_EQ(bar.menus[static_cast<std::size_t>(m)].barColumn, columns[m]);
  // Title text begins at barColumn + 2, here column 3. The attribute's high digit is the
  // background and the low one the foreground: 0x74 is red on light grey.
  EXPECT_EQ(rig.attr(3, 1), 0x74);  // D
  EXPECT_EQ(rig.attr(4, 1), 0x70);
  EXPECT_EQ(rig.attr(40, 1), 0x70);  // "S" of Sortieren is not the hot letter
  EXPECT_EQ(rig.attr(41, 1), 0x74);  // "o"
  EXPECT_EQ(rig.attr(80, 1), 0x70);
}

TEST(MenuBar, PullDownMarksTitleDrawsItemsAndHighlightsTheCurrentOne) {
  Rig rig("");
  MenuBar bar = sampleBar();
  tui::drawMenuBar(rig.screen, bar);
  // The frame starts at barColumn + 2 = 3 and its right border lies at 3 + 17 + 2 = 22. Five items
  // and two borders fill rows 2 to 8, so item n is on row n + 2.
  tui::openPullDown(rig.screen, bar, 1);
  // Title stretch: columns 2..10 (one blank, "Datei  ", one blank), green background.
  EXPECT_EQ(rig.attr(1, 1), 0x70);
  EXPECT_EQ(rig.attr(2, 1), 0x20);
  EXPECT_EQ(rig.attr(3, 1), 0x24);
  EXPECT_EQ(rig.attr(10, 1), 0x20);
  EXPECT_EQ(rig.attr(11, 1), 0x70);
  // Frame at column 3, width 19: columns 3..22, rows 2..8.
  std::string top = "┌";
  for (int i = 0; i < 18; ++i) top += "─";
  EXPECT_EQ(rig.text(3, 2, 20), top + "┐");
  EXPECT_EQ(rig.text(3, 8, 1), "└");
  EXPECT_EQ(rig.text(22, 8, 1), "┘");
  EXPECT_EQ(rig.text(5, 3, 5), "Laden");
  EXPECT_EQ(rig.text(5, 6, 10), "X gesperrt");
  EXPECT_EQ(rig.text(5, 7, 10), "Filmlänge ");
  // Item 1 highlighted from column 4 to 20, the borders not.
  EXPECT_EQ(rig.attr(3, 3), 0x70);
  EXPECT_EQ(rig.attr(4, 3), 0x20);
  EXPECT_EQ(rig.attr(5, 3), 0x24);  // red L on green
  EXPECT_EQ(rig.attr(6, 3), 0x20);
  EXPECT_EQ(rig.attr(21, 3), 0x20);
  EXPECT_EQ(rig.attr(22, 3), 0x70);
  EXPECT_EQ(rig.attr(5, 4), 0x74);   // item 2 plain: red N on light grey
  EXPECT_EQ(rig.attr(5, 6), 0x78);   // disabled: dark grey, no red letter
  EXPECT_EQ(rig.attr(10, 7), 0x74);  // "ä" is red
  // The item's help text on row 25.
  EXPECT_EQ(rig.text(1, 25, 50), " Hilfe │ Ein bestehender Datensatz wird geladen   ");
  EXPECT_EQ(rig.attr(2, 25), 0x74);
  EXPECT_EQ(rig.attr(10, 25), 0x70);

  // Moving the highlight takes two calls: the old item gets its plain colours back, then the new
  // one is marked, which also puts its help text on row 25.
  tui::markItem(rig.screen, bar, 1, 1, false);
  tui::markItem(rig.screen, bar, 1, 4, true);
  EXPECT_EQ(rig.attr(4, 3), 0x70);
  EXPECT_EQ(rig.attr(5, 6), 0x28);  // dark grey on green
  EXPECT_EQ(rig.text(10, 25, 8), "Gesperrt");
}

TEST(MenuBar, ClosingPullDownGivesBackTheScreen) {
  Rig rig("");
  rig.paintBackground();
  MenuBar bar = sampleBar();
  tui::drawMenuBar(rig.screen, bar);
  const auto before = rig.cells();
  tui::openPullDown(rig.screen, bar, 2);
  tui::markItem(rig.screen, bar, 2, bar.menus[2].currentItem, false);
  tui::closePullDown(rig.screen, bar, 2);
  const auto after = rig.cells();
  // Compares rows 1 to 24; row 25 is left out because opening the menu writes help text there.
  for (int i = 0; i < 24 * 80; ++i)
    ASSERT_EQ(after[static_cast<std::size_t>(i)], before[static_cast<std::size_t>(i)]) << i;
  EXPECT_EQ(bar.openSlot, 0);
  EXPECT_FALSE(rig.screen.windowSlotBusy(1));
}

TEST(MenuBar, PullDownNearTheRightEdgeIsShiftedSoItsFrameEndsInColumn79) {
  // The expected left column is barColumn + 2 while barColumn + width stays below 77, and 77 -
  // width from there on. Cases two and three sit on either side of the switch: 40 + 36 = 76 gives
  // 42, while 41 + 36 = 77 gives 77 - 36 = 41.
  struct Case {
    int barColumn, width, left;
  } cases[] = {{1, 17, 3}, {40, 36, 42}, {41, 36, 41}, {62, 34, 43}, {70, 10, 67}};
  for (const Case& c : cases) {
    tui::Menu m;
    m.barColumn = static_cast<std::uint8_t>(c.barColumn);
    m.width = static_cast<std::uint8_t>(c.width);
    EXPECT_EQ(tui::pullDownLeft(m), c.left) << c.barColumn << "+" << c.width;
  }

  Rig rig("");
  MenuBar bar = sampleBar();
  tui::drawMenuBar(rig.screen, bar);
  tui::openPullDown(rig.screen, bar, 6);  // bar column 62 + width 34 reaches beyond 77
  EXPECT_EQ(rig.text(43, 2, 1), "┌");
  EXPECT_EQ(rig.text(79, 2, 1), "┐");
  EXPECT_EQ(rig.text(79, 6, 1), "┘");
  EXPECT_EQ(rig.text(80, 2, 1), " ");
  EXPECT_EQ(rig.text(45, 4, 33), "Benutzer-Konfiguration speichern ");
  // The highlight covers exactly the inner row: columns 44..78.
  EXPECT_EQ(rig.attr(43, 3), 0x70);
  // The mask drops the foreground, because the hot letter "B" in column 45 is red.
  for (int c = 44; c <= 78; ++c) EXPECT_EQ(rig.attr(c, 3) & 0xF0, 0x20) << c;
  EXPECT_EQ(rig.attr(79, 3), 0x70);
  // The marked title stretch runs from column 63 for the title's 17 characters.
  EXPECT_EQ(rig.attr(62, 1), 0x70);
  EXPECT_EQ(rig.attr(63, 1), 0x20);
  EXPECT_EQ(rig.attr(64, 1), 0x24);
  EXPECT_EQ(rig.attr(79, 1), 0x20);
  EXPECT_EQ(rig.attr(80, 1), 0x70);
}

TEST(RunMenu, ReturnChoosesTheCurrentItemAndEscapeNothing) {
  // The scan code picks the menu by the hot letter of its title, not its first letter: Alt+O opens
  // "Sortieren", menu 4.
  struct Case {
    const char* keys;
    std::uint8_t scan;
    Choice expected;
  } cases[] = {
      {"<Enter>", pc::scan::alt('D'), {1, 1}},
      {"<Down> <Enter>", pc::scan::alt('D'), {1, 2}},
      {"<Esc>", pc::scan::alt('D'), {0, 0}},
      {"<Down> <Esc>", pc::scan::alt('B'), {0, 0}},
      {"<Up> <Enter>", pc::scan::alt('D'), {1, 5}},         // wraps to the last item
      {"<Up> <Down> <Enter>", pc::scan::alt('D'), {1, 1}},  // and back to the first
      {"<Left> <Enter>", pc::scan::alt('D'), {6, 1}},       // first menu -> last
      {"<Right> <Enter>", pc::scan::alt('E'), {1, 1}},      // last menu -> first
      {"<Right> <Down> <Enter>", pc::scan::alt('D'), {2, 2}},
      {"g", pc::scan::alt('S'), {3, 1}},
      {"G", pc::scan::alt('S'), {3, 1}},
      {"<Down> <Down> l", pc::scan::alt('D'), {1, 1}},  // the first of two "L" items
      {"L", pc::scan::alt('D'), {1, 1}},
      {"ä", pc::scan::alt('D'), {1, 5}},
      {"Ä", pc::scan::alt('D'), {1, 5}},
      {"ä", pc::scan::alt('B'), {2, 2}},
      {"q <F10> <Home> <Enter>", pc::scan::alt('O'), {4, 1}},  // unknown keys are ignored
  };
  for (const Case& c : cases) {
    // A new rig and bar for each case, because the bar remembers its current items and would carry
    // them into the next case.
    Rig rig(c.keys);
    MenuBar bar = sampleBar();
    tui::drawMenuBar(rig.screen, bar);
    EXPECT_EQ(run(rig, bar, c.scan), c.expected) << c.keys;
  }
}

TEST(RunMenu, DisabledItemsCanBeHighlightedButNotChosen) {
  // "x" is the letter of the disabled item 4, "~" its place-holder; Return on it is ignored.
  Rig rig("x ~ <Down> <Down> <Down> <Enter> <Down> <Enter>");
  MenuBar bar = sampleBar();
  tui::drawMenuBar(rig.screen, bar);
  EXPECT_EQ(run(rig, bar, pc::scan::alt('D')), (Choice{1, 5}));
  // One moment per scripted key: "x", "~" and the first Return all left the menu open, so the
  // remaining keys still reached it.
  ASSERT_EQ(rig.moments.size(), 8u);
  const Moment& onDisabled = rig.moments[5];  // Return arrives with item 4 highlighted
  EXPECT_EQ(onDisabled.attr(5, 6), 0x28);
  EXPECT_EQ(onDisabled.text(10, 25, 8), "Gesperrt");
}

TEST(RunMenu, ScanCodesThatOpenNoMenuReturnAtOnceWithoutDrawing) {
  for (const std::uint8_t scan : {pc::scan::F1, pc::scan::alt('Z'), std::uint8_t{0}}) {
    Rig rig("");
    MenuBar bar = sampleBar();
    tui::drawMenuBar(rig.screen, bar);
    // Makes the cursor visible first, so that the last check shows runMenu did not hide it on this
    // path.
    rig.screen.normalCursor();
    const auto before = rig.cells();
    EXPECT_EQ(run(rig, bar, scan), (Choice{0, 0}));
    EXPECT_EQ(rig.cells(), before);
    EXPECT_TRUE(rig.machine->video.cursorShape().visible());
  }
}

TEST(RunMenu, LeavesTheScreenAboveRow25AsItWas) {
  // Opens menu 2, then 3, then 2 again, so each switch and the final Escape have to give back the
  // covered cells and the window slot.
  Rig rig("<Down> <Right> <Left> <Esc>");
  rig.paintBackground();
  MenuBar bar = sampleBar();
  tui::drawMenuBar(rig.screen, bar);
  const auto before = rig.cells();
  run(rig, bar, pc::scan::alt('B'));
  const auto after = rig.cells();
  for (int i = 0; i < 24 * 80; ++i)
    ASSERT_EQ(after[static_cast<std::size_t>(i)], before[static_cast<std::size_t>(i)]) << i;
  for (int slot = 1; slot <= 5; ++slot) EXPECT_FALSE(rig.screen.windowSlotBusy(slot));
  EXPECT_EQ(rig.crt.window().right, 80);
  EXPECT_EQ(rig.crt.window().top, 1);
}

TEST(RunMenu, CurrentItemIsKeptBetweenCallsUntilPrepareMenus) {
  // The first call uses three keys and the next two one Return each, so moments[3] belongs to the
  // second call's Return.
  Rig rig("<Down> <Down> <Enter> <Enter> <Enter>");
  MenuBar bar = sampleBar();
  tui::drawMenuBar(rig.screen, bar);
  EXPECT_EQ(run(rig, bar, pc::scan::alt('D')), (Choice{1, 3}));
  EXPECT_EQ(run(rig, bar, pc::scan::alt('D')), (Choice{1, 3}));
  EXPECT_EQ(rig.moments[3].attr(4, 5), 0x20);  // item 3 highlighted on reopening
  tui::prepareMenus(bar);
  EXPECT_EQ(run(rig, bar, pc::scan::alt('D')), (Choice{1, 1}));
}

TEST(RunMenu, HotLetterChoiceRemembersTheItem) {
  Rig rig("n <Enter>");
  MenuBar bar = sampleBar();
  tui::drawMenuBar(rig.screen, bar);
  EXPECT_EQ(run(rig, bar, pc::scan::alt('D')), (Choice{1, 2}));
  // Return comes at once here, so item 2 is the result only if the choice by letter also moved the
  // current item.
  EXPECT_EQ(run(rig, bar, pc::scan::alt('D')), (Choice{1, 2}));
}

TEST(RunMenu, RedrawFirstPreparesAndDrawsTheBar) {
  Rig rig("<Enter>");
  MenuBar bar = sampleBar();
  // Redrawing includes prepareMenus, so this 2 goes back to 1 and Return chooses item 1. The test
  // never draws the bar itself, so "Datei" on row 1 shows that runMenu did.
  bar.menus[1].currentItem = 2;
  std::uint8_t menu = 0, item = 0;
  tui::runMenu(rig.screen, bar, true, pc::scan::alt('D'), menu, item);
  EXPECT_EQ(menu, 1);
  EXPECT_EQ(item, 1);
  EXPECT_EQ(rig.text(3, 1, 5), "Datei");
}

TEST(RunMenu, F1ShowsTheKeyHelpOverThePullDownAndComesBackToTheSameItem) {
  // Moments are taken before the key is read: [1] shows the menu as F1 arrives, [2] the help as
  // "x" arrives, [3] the menu again as Return arrives. The "x" just closes the help.
  Rig rig("<Down> <F1> x <Enter>");
  MenuBar bar = sampleBar();
  tui::drawMenuBar(rig.screen, bar);
  EXPECT_EQ(run(rig, bar, pc::scan::alt('D')), (Choice{1, 2}));
  ASSERT_EQ(rig.moments.size(), 4u);
  const Moment& help = rig.moments[2];
  EXPECT_EQ(help.text(12, 9, 1), "╔");
  EXPECT_EQ(help.text(64, 21, 1), "╝");
  EXPECT_EQ(help.text(35, 9, 7), " Hilfe ");
  EXPECT_EQ(help.text(15, 10, 42), "Ihnen stehen folgende Taste zur Verfügung:");
  EXPECT_EQ(help.attr(15, 10), 0x7F);
  EXPECT_EQ(help.text(17, 11, 45), "- Cursor hoch/runter :  Menü-Punkte Senkrecht");
  EXPECT_EQ(help.attr(17, 11), 0x70);
  EXPECT_EQ(help.text(15, 14, 26), "Auswahl eines Menüpunktes:");
  EXPECT_EQ(help.text(17, 20, 44), "  Um diese Hilfe zu verlassen, Taste drücken");
  const Moment& back = rig.moments[3];
  EXPECT_EQ(back.attr(5, 4), 0x24);  // item 2 still highlighted
  // The help's top left corner was here, so equal text means its cells were given back.
  EXPECT_EQ(back.text(12, 9, 3), rig.moments[1].text(12, 9, 3));
}

}  // namespace
}  // namespace dialogs_test
