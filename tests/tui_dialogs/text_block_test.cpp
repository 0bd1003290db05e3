// F2 and F3: aligning the "@" parts of the record form's free-text block with dot leaders.
#include <gtest/gtest.h>

#include <map>

#include "tests/tui_dialogs/rig.h"
#include "tui/fieldeditor.h"

namespace dialogs_test {
namespace {

using tui::FormTables;

FormTables blockOf(std::map<int, std::string> lines) {
  FormTables form;
  for (int i = 1; i <= FormTables::kLines; ++i)
    form.layout[static_cast<std::size_t>(i)] = {13, static_cast<std::uint8_t>(i < 24 ? i + 1 : 24),
                                                55};
  for (const auto& [k, text] : lines) form.lines[static_cast<std::size_t>(k)] = text;
  return form;
}

TEST(TextBlock, TwoTitlesWithNumbersGetDotLeadersAndNumbersInColumns53To55) {
  FormTables form = blockOf({{10, "Titel A@123"}, {12, "Noch ein Film@456"}, {11, "frei"}});
  tui::formatTextBlock(form);
  const std::string& a = form.lines[10];
  const std::string& b = form.lines[12];
  ASSERT_EQ(a.size(), 55u);
  ASSERT_EQ(b.size(), 55u);
  EXPECT_EQ(a.substr(0, 7), "Titel A");
  EXPECT_EQ(a.substr(7, 45), std::string(45, '.'));
  EXPECT_EQ(a.substr(52), "123");
  EXPECT_EQ(b.substr(0, 13), "Noch ein Film");
  EXPECT_EQ(b.substr(13, 39), std::string(39, '.'));
  EXPECT_EQ(b.substr(52), "456");
  EXPECT_EQ(form.lines[11], "frei");

  tui::unformatTextBlock(form);
  EXPECT_EQ(form.lines[10], "Titel A@123");
  EXPECT_EQ(form.lines[12], "Noch ein Film@456");
  EXPECT_EQ(form.lines[11], "frei");
}

TEST(TextBlock, TheLongestRightPartEndsInColumn55) {
  FormTables form = blockOf({{10, "x@1234567890"}, {19, "Regie@Hans"}});
  tui::formatTextBlock(form);
  // tail 10: every right part starts at position 46.
  EXPECT_EQ(form.lines[10], "x" + std::string(44, '.') + "1234567890");
  EXPECT_EQ(form.lines[19], "Regie" + std::string(40, '.') + "Hans");
}

TEST(TextBlock, ALeftPartThatReachesTheAlignedColumnKeepsItsMark) {
  // With "x@1234567890" in line 10 the right parts start at position 46 (tail 10), so a left
  // part of 45 characters or more leaves no room for a leader: that line keeps its "@" and is
  // left as it is, through F2 and F3; line 10 is aligned and restored as always.
  struct Case {
    std::string line11;
    std::string formatted;  // line 11 after F2
    std::string restored;   // line 11 after F3
  };
  const std::string hoppe = "Darsteller: Rolf Hoppe und sehr viele andere";  // 44 characters
  const Case cases[] = {
      {std::string(50, 'b') + "@9", std::string(50, 'b') + "@9", std::string(50, 'b') + "@9"},
      {hoppe + "X@Hendrik", hoppe + "X@Hendrik", hoppe + "X@Hendrik"},  // "@" on position 46
      {hoppe + "@Hendrik", hoppe + ".Hendrik", hoppe + ".Hendrik"},     // one dot: as always
      {"Rolf Hoppe@Hendrik", "Rolf Hoppe" + std::string(35, '.') + "Hendrik", "Rolf Hoppe@Hendrik"},
  };
  for (const Case& c : cases) {
    FormTables form = blockOf({{10, "x@1234567890"}, {11, c.line11}});
    tui::formatTextBlock(form);
    EXPECT_EQ(form.lines[10], "x" + std::string(44, '.') + "1234567890");
    EXPECT_EQ(form.lines[11], c.formatted);
    tui::unformatTextBlock(form);
    EXPECT_EQ(form.lines[10], "x@1234567890");
    EXPECT_EQ(form.lines[11], c.restored);
  }
  // A line longer than the block's 55 cells (a form line holds 60) is its own longest tail.
  const std::string overlong = std::string(50, 'a') + "@Rolle";
  FormTables form = blockOf({{10, overlong}});
  tui::formatTextBlock(form);
  EXPECT_EQ(form.lines[10], overlong);
}

TEST(TextBlock, OnlyLines10To19AndOnlyTheFirstMarkCount) {
  FormTables form = blockOf({{9, "a@1"}, {20, "b@2"}, {15, "c@d@e"}});
  tui::formatTextBlock(form);
  EXPECT_EQ(form.lines[9], "a@1");
  EXPECT_EQ(form.lines[20], "b@2");
  EXPECT_EQ(form.lines[15], "c" + std::string(51, '.') + "d@e");
}

TEST(TextBlock, F3TakesTheFirstRunOfDotsOnly) {
  FormTables form = blockOf({{10, "Ende... gut"}, {11, "a.b"}, {12, "x..y..z"}});
  tui::unformatTextBlock(form);
  EXPECT_EQ(form.lines[10], "Ende@ gut");
  EXPECT_EQ(form.lines[11], "a.b");
  EXPECT_EQ(form.lines[12], "x@y..z");
}

TEST(TextBlock, WithoutMarksF2ChangesNothing) {
  FormTables form = blockOf({{10, "keine Marke"}});
  tui::formatTextBlock(form);
  EXPECT_EQ(form.lines[10], "keine Marke");
}

TEST(TextBlock, F2AndF3InTheEditorRedrawTheBlockAt15) {
  Rig rig("<F2> <F3> <Esc>");
  FormTables form = blockOf({{10, "Titel A@123"}, {12, "Noch ein Film@456"}});
  form.lines[13] = "alt";
  rig.screen.writeAt(15, 14, 15, 1, std::string(60, 'Z'));  // stale text right of line 13
  int result = 0;
  tui::editFields(rig.screen, form, 26, 27, 0, 7, false, result);
  EXPECT_EQ(result, tui::edit_result::kExitKey);
  ASSERT_EQ(rig.moments.size(), 3u);
  const Moment& formatted = rig.moments[1];
  EXPECT_EQ(formatted.text(15, 11, 55), "Titel A" + std::string(45, '.') + "123");
  EXPECT_EQ(formatted.text(67, 13, 3), "456");
  EXPECT_EQ(formatted.attr(67, 13), 0x70);
  // Every line is padded to the block's 55 cells; beyond them nothing is written.
  EXPECT_EQ(formatted.text(15, 14, 56), "alt" + std::string(52, ' ') + "Z");
  EXPECT_EQ(rig.text(15, 11, 11), "Titel A@123");
  EXPECT_EQ(rig.text(15, 11, 12), "Titel A@123 ");
}

TEST(TextBlock, FormattingKeysDoNothingWithoutTheBlock) {
  // A one-line input or the file dialog's name field has no block to format.
  for (const bool formattingKeys : {true, false}) {
    Rig rig("<F2> <Enter>");
    FormTables form = blockOf({{10, "Titel A@123"}});
    int result = 0;
    tui::editFields(rig.screen, form, 1, 9, 0, 7, false, result, formattingKeys);
    EXPECT_EQ(form.lines[10], "Titel A@123");
    EXPECT_EQ(rig.text(15, 11, 11), std::string(11, ' '));
  }
  Rig rig("<F2> <Esc>");
  FormTables form = blockOf({{10, "Titel A@123"}});
  int result = 0;
  tui::editFields(rig.screen, form, 26, 9, 0, 7, false, result, false);
  EXPECT_EQ(form.lines[10], "Titel A@123");
}

}  // namespace
}  // namespace dialogs_test
