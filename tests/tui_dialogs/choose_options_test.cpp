// chooseOptions: check boxes, radio groups, Tab and the four results.
#include <gtest/gtest.h>

#include <array>

#include "tests/tui_dialogs/rig.h"
#include "tui/dialogs.h"

namespace dialogs_test {
namespace {

using namespace pc::literals;

// A radio group of two lines and two check boxes, as in SPULWERK's search options.
struct Options {
  std::array<std::uint8_t, tui::OptionTable::kBytes> buffer{};
  tui::OptionTable table{buffer};
  Options() {
    table.setGroupSize(1, 2);
    table.setGroupSize(2, 1);
    table.setGroupSize(3, 1);
    table.setLine(1, "[ ] Aufsteigend sortieren"_cp);
    table.setLine(2, "[ ] Absteigend sortieren"_cp);
    table.setLine(3, "[ ] Gross = Klein"_cp);
    table.setLine(4, "[ ] Nur ganze Wörter"_cp);
    table.setSelected(1, 1);
    table.setSelected(2, 1);
    table.setSelected(3, 0);
  }
};

constexpr int kReturn = 13;

int choose(Rig& rig, Options& o, bool allowUncheck, int doneKey = kReturn, int groups = 3) {
  return tui::chooseOptions(rig.screen, o.table, groups, 22, 12, doneKey, allowUncheck, 0, 7, 15);
}

struct Outcome {
  int result;
  std::array<int, 3> selected;
};

TEST(ChooseOptions, SpaceTabAndTheResults) {
  struct Case {
    const char* keys;
    bool allowUncheck;
    Outcome expected;
  } cases[] = {
      {"<Enter>", false, {2, {1, 1, 0}}},
      {"<Esc>", false, {0, {1, 1, 0}}},
      {"<F1>", false, {3, {1, 1, 0}}},
      {"<Tab> <Tab> <Tab> <Tab>", false, {1, {1, 1, 0}}},      // past the last line
      {"<Tab> <Space> <Enter>", false, {2, {2, 1, 0}}},        // radio: line 2 chosen
      {"<Tab> <Space> <Space> <Enter>", false, {2, {2, 1, 0}}},  // Space again keeps it
      {"<Space> <Enter>", false, {2, {1, 1, 0}}},              // radio keeps its choice
      {"<Space> <Enter>", true, {2, {0, 1, 0}}},               // unless unchecking is allowed
      {"<Tab> <Tab> <Space> <Enter>", false, {2, {1, 0, 0}}},  // a check box toggles
      {"<Tab> <Tab> <Tab> <Space> <Esc>", false, {0, {1, 1, 1}}},  // ESC keeps the ticks
      {"<Tab> <Space> <Tab> <Space> <Tab> <Space> <Tab>", false, {1, {2, 0, 1}}},
      {"x <Down> <Home> <Enter>", false, {2, {1, 1, 0}}},      // unknown keys are ignored
  };
  for (const Case& c : cases) {
    Rig rig(c.keys);
    Options o;
    const int result = choose(rig, o, c.allowUncheck);
    EXPECT_EQ(result, c.expected.result) << c.keys;
    for (int g = 1; g <= 3; ++g)
      EXPECT_EQ(o.table.selected(g), c.expected.selected[static_cast<std::size_t>(g - 1)])
          << c.keys << " group " << g;
  }
}

TEST(ChooseOptions, DoneKeyIsTheCallersAndComparedInUpperCase) {
  {
    Rig rig("<Enter> q");  // Return is only done when it is the done key
    Options o;
    EXPECT_EQ(choose(rig, o, false, 'Q'), tui::choose_options::kDone);
    EXPECT_EQ(rig.moments.size(), 2u);
  }
  {
    Rig rig("<Space>");  // the done key acts first: Space ticks, then ends
    Options o;
    EXPECT_EQ(choose(rig, o, false, ' '), tui::choose_options::kDone);
    EXPECT_EQ(o.table.selected(1), 1);
  }
}

TEST(ChooseOptions, TicksAndCursorOnTheScreen) {
  Rig rig("<Tab> <Space> <Tab> <Enter>");
  rig.screen.writeHelpLine(" @vorher@ "_cp);
  const auto row25 = rig.screen.copyRow(25);
  Options o;
  choose(rig, o, false);
  ASSERT_EQ(rig.moments.size(), 4u);
  const Moment& first = rig.moments[0];
  EXPECT_EQ(first.text(22, 12, 25), "[X] Aufsteigend sortieren");
  EXPECT_EQ(first.text(22, 13, 24), "[ ] Absteigend sortieren");
  EXPECT_EQ(first.text(22, 14, 17), "[X] Gross = Klein");
  EXPECT_EQ(first.text(22, 15, 20), "[ ] Nur ganze Wörter");
  EXPECT_EQ(first.attr(23, 12), 0x7F);  // the tick in the mark colour
  EXPECT_EQ(first.attr(24, 12), 0x70);
  EXPECT_EQ(first.cursor.column + 1, 23);
  EXPECT_EQ(first.cursor.row + 1, 12);
  EXPECT_TRUE(first.cursorVisible);
  EXPECT_EQ(first.text(1, 25, 77),
            " Hilfe  │  F1 Hilfe   Tab Weiterschalten   Return Fertig   ESC Abbruch" +
                std::string(7, ' '));
  EXPECT_EQ(first.attr(2, 25), 0x70);  // "Hilfe" is not marked here
  EXPECT_EQ(first.attr(13, 25), 0x74);

  const Moment& chosen = rig.moments[2];  // after Space on line 2
  EXPECT_EQ(chosen.text(22, 12, 3), "[ ]");
  EXPECT_EQ(chosen.text(22, 13, 3), "[X]");
  EXPECT_EQ(chosen.cursor.row + 1, 13);
  EXPECT_EQ(rig.moments[3].cursor.row + 1, 14);
  EXPECT_EQ(rig.screen.copyRow(25), row25);
}

TEST(ChooseOptions, CalledAgainAfterTabItStartsOnLineOneWithTheTicksKept) {
  Rig rig("<Tab> <Space> <Tab> <Tab> <Tab> <Space> <Enter>");
  Options o;
  EXPECT_EQ(choose(rig, o, true), tui::choose_options::kTabPastEnd);
  EXPECT_EQ(o.table.selected(1), 2);
  EXPECT_EQ(choose(rig, o, true), tui::choose_options::kDone);
  EXPECT_EQ(o.table.selected(1), 1);  // Space on line 1 of the second call
}

TEST(ChooseOptions, EmptyGroupsHaveNoLines) {
  Rig rig("<Tab> <Space> <Enter>");
  Options o;
  o.table.setGroupSize(1, 0);  // lines 1.. now belong to groups 2 and 3
  o.table.setSelected(2, 0);
  EXPECT_EQ(choose(rig, o, false), tui::choose_options::kDone);
  EXPECT_EQ(o.table.selected(3), 1);
}

TEST(ChooseOptions, ATableWithoutLinesStillAnswersItsKeys) {
  Rig rig("<Space> <Tab>");
  std::array<std::uint8_t, 10> tooSmall{};
  tui::OptionTable table(tooSmall);
  EXPECT_EQ(tui::chooseOptions(rig.screen, table, 3, 22, 12, kReturn, false, 0, 7, 15),
            tui::choose_options::kTabPastEnd);
}

}  // namespace
}  // namespace dialogs_test
