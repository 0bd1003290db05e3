// The menu bar of SPULWERK right after start-up, with no data set open.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/fixtures.h"
#include "tests/support/e2e.h"

namespace {

using e2e::kLaunchArgument;
using e2e::Sandbox;

// The Datei menu: bar column 1, widest caption "Programm ~b~eenden       Alt-X   " (33 with
// its marks), so the pull-down's frame starts in column 3 and the captions in column 5.
constexpr int kCaptionColumn = 5;

TEST(MenuBar, AltDOpensTheDateiMenuWithTheFirstItemsHelpLine) {
  Sandbox box;
  box.installRuntimeFiles();
  const auto r = box.run("spulwerk", {kLaunchArgument}, "<Enter> <Esc> <Alt-D> <snap open>");
  const auto& s = r.snap("open");
  // Bar: "  Datei    Bearbeiten ..." with the hot letters red; the open title is marked green.
  EXPECT_EQ(SCREEN_AT(s, 3, 1, "Datei"), "Datei");
  EXPECT_EQ(s.attr(3, 1), 0x24);
  EXPECT_EQ(s.attr(4, 1), 0x20);
  // The pull-down: item 1 highlighted (black on green, its hot letter red on green).
  EXPECT_EQ(SCREEN_AT(s, 3, 2, "┌"), "┌");
  EXPECT_EQ(SCREEN_AT(s, kCaptionColumn, 3, "Laden"), "Laden");
  EXPECT_EQ(s.attr(kCaptionColumn, 3), 0x24);
  EXPECT_EQ(s.attr(kCaptionColumn + 1, 3), 0x20);
  EXPECT_EQ(s.attr(4, 3), 0x20);
  EXPECT_EQ(s.attr(37, 3), 0x20);
  EXPECT_EQ(s.attr(38, 3), 0x70);
  // Disabled items are dark grey without a red letter.
  EXPECT_EQ(SCREEN_AT(s, kCaptionColumn, 4, "Löschen"), "Löschen");
  EXPECT_EQ(s.attr(kCaptionColumn + 3, 4), 0x78);
  EXPECT_EQ(SCREEN_AT(s, kCaptionColumn, 8, "Programm beenden       Alt-X   "), "Programm beenden       Alt-X   ");
  EXPECT_EQ(s.attr(kCaptionColumn + 9, 8), 0x74);  // the red "b"
  // Row 25: the item's help text.
  EXPECT_EQ(SCREEN_AT(s, 2, 25, "Hilfe"), "Hilfe");
  EXPECT_EQ(s.attr(2, 25), 0x74);
  EXPECT_EQ(SCREEN_AT(s, 8, 25, "│ Ein bestehender Datensatz wird geladen "), "│ Ein bestehender Datensatz wird geladen ");
  EXPECT_EQ(s.attr(10, 25), 0x70);
}

TEST(MenuBar, WithoutADataSetOnlyLadenNeuerDatensatzAndBeendenCanBeChosen) {
  struct Case {
    const char* keys;      // typed in the open Datei menu
    bool menuStaysOpen;
    const char* seenText;  // what the chosen command shows, when one runs
  };
  const Case cases[] = {
      {"c", true, nullptr},            // Löschen
      {"u", true, nullptr},            // Speichern unter
      {"r", true, nullptr},            // Alles Rückgängig
      {"s", true, nullptr},            // Info zu System-Status
      {"i", true, nullptr},            // Programm-Info
      {"<Down> <Enter>", true, nullptr},  // Return on the disabled Löschen
      {"l", false, " Laden "},
      {"n", false, " Neuer Datensatz erstellen "},
      {"b", false, "Programm beenden ?"},
  };
  for (const auto& c : cases) {
    Sandbox box;
    box.installRuntimeFiles();
    const std::string keys = std::string("<Enter> <Esc> <Alt-D> ") + c.keys + " <snap after>";
    const auto r = box.run("spulwerk", {kLaunchArgument}, keys);
    const auto& s = r.snap("after");
    const bool open = s.text(kCaptionColumn, 3, 5) == "Laden" && s.text(3, 2, 1) == "┌";
    EXPECT_EQ(open, c.menuStaysOpen) << c.keys << "\n" << s.dump();
    if (c.seenText) {
      EXPECT_NE(s.find(c.seenText).first, 0) << c.keys << "\n" << s.dump();
    }
  }
}

TEST(MenuBar, LeavingAMenuWithoutADataSetKeepsTheLastItemsHelpLine) {
  // The no-data-set state writes nothing after a menu: row 25 keeps the help line that the
  // last highlighted item wrote, black on light grey with a red "Hilfe".
  struct Case {
    const char* keys;
    const char* helpLine;
  };
  const Case cases[] = {
      {"<Alt-D> <Down> <Down> <Esc>",
       "Der aktuelle Datensatz wird unter einem anderen Namen gespeichert"},
      {"<Alt-D> <Up> <Esc>", "Gibt Informationen zum Programm aus"},
      {"<Alt-B> <Esc>", "Neuer Datensatz eingeben und an Datensatzende anhängen"},
      {"<Alt-D> <Right> <Right> <Esc>", "Filmname/Originaltitel eines Films suchen"},
  };
  std::string desk;
  for (int i = 0; i < 80; ++i) desk += "░";
  for (const auto& c : cases) {
    Sandbox box;
    box.installRuntimeFiles();
    const auto r = box.run("spulwerk", {kLaunchArgument},
                           std::string("<Enter> <Esc> ") + c.keys + " <snap after>");
    const auto& s = r.snap("after");
    const std::string line = std::string(" Hilfe │ ") + c.helpLine;
    EXPECT_EQ(s.row(25), line + std::string(80 - fixtures::characters(line), ' '))
        << c.keys << "\n" << s.dump();
    for (int column = 1; column <= 80; ++column)
      EXPECT_EQ(s.attr(column, 25), column >= 2 && column <= 6 ? 0x74 : 0x70)
          << c.keys << ", column " << column;
    EXPECT_EQ(s.row(3), desk) << c.keys;  // the pull-down is closed
  }
}

TEST(MenuBar, AltZNeverOpensAMenu) {
  Sandbox box;
  box.installRuntimeFiles();
  const auto r = box.run("spulwerk", {kLaunchArgument}, "<Enter> <Esc> <Alt-Z> <snap after>");
  const auto& s = r.snap("after");
  EXPECT_EQ(SCREEN_AT(s, 1, 2, "░░░"), "░░░");
  EXPECT_EQ(SCREEN_AT(s, 1, 25, " Kein Datensatz aktiv"), " Kein Datensatz aktiv");
}

}  // namespace
