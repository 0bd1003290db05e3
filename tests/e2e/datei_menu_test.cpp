// Commands of the Datei and Bearbeiten menus with a data set open.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/file_dialog_keys.h"
#include "tests/e2e/fixtures.h"
#include "tests/support/e2e.h"

namespace {

using e2e::kLaunchArgument;
using e2e::Sandbox;
using fixtures::downs;
using fixtures::downsTo;
using fixtures::words;

// Opens whichever data set the dialog lists first, so it suits a sandbox holding a single one;
// with two, the tests count the key presses with downsTo.
const std::string kToTable = "<Enter> <Esc> <Alt-D> l <Enter> <Esc> ";

// EINS with two films, ZWEI with three.
void twoDataSets(const Sandbox& box) {
  box.installRuntimeFiles();
  box.writeFile("EINS.DAT", fixtures::dataFile(2));
  box.writeFile("EINS.STR", words({2, 1, 2}));
  box.writeFile("ZWEI.DAT", fixtures::dataFile(3));
  box.writeFile("ZWEI.STR", words({3, 1, 2, 3}));
}

TEST(DateiLoeschen, RemovesBothFilesOfTheChosenDataSetAfterAskingByName) {
  Sandbox box;
  twoDataSets(box);
  box.writeFile("ANDERES.TXT", "bleibt");
  // downsTo runs the program once in this sandbox and finds the name in the Laden dialog; a name
  // on row 7 gives 7 - 5 = 2 presses. Both counts are taken once the files exist and before the
  // deletion, since either change can shift the list. They serve the delete dialog too, which must
  // therefore list the files in the same order.
  const int toEins = downsTo(box, "EINS.DAT");
  const int toZwei = downsTo(box, "ZWEI.DAT");
  // Open ZWEI, then delete EINS from the Datei menu.
  const std::string keys = "<Enter> <Esc> <Alt-D> l " + downs(toZwei) + "<Enter> <Esc> " +
                           "<Alt-D> c " + downs(toEins) + "<Enter> <snap ask> j <snap done> x " +
                           "<snap after>";
  const auto r = box.run("spulwerk", {kLaunchArgument}, keys);
  const auto& ask = r.snap("ask");
  EXPECT_NE(ask.find("Datensatz EINS von der Festplatte löschen ?").first, 0) << ask.dump();
  EXPECT_FALSE(box.exists("EINS.DAT"));
  EXPECT_FALSE(box.exists("EINS.STR"));
  EXPECT_TRUE(box.exists("ZWEI.DAT"));
  EXPECT_TRUE(box.exists("ZWEI.STR"));
  EXPECT_EQ(box.readFile("ANDERES.TXT"), "bleibt");
  EXPECT_NE(r.snap("done").find("Datensatz EINS wurde gelöscht").first, 0);
  // ZWEI was opened before the deletion and must still be the open data set, on the first of its
  // three films.
  EXPECT_NE(r.snap("after").row(25).find(" Lesen 1/3 "), std::string::npos);
}

TEST(DateiLoeschen, TheOpenDataSetIsNotDeletedAndNAnswersNo) {
  Sandbox box;
  box.installRuntimeFiles();
  box.writeFile("EINS.DAT", fixtures::dataFile(2));
  box.writeFile("EINS.STR", words({2, 1, 2}));
  {
    // With EINS open, the refusal comes straight after choosing the file, without the j/n
    // question; x dismisses the message.
    const auto r = box.run("spulwerk", {kLaunchArgument},
                           kToTable + "<Alt-D> c <Enter> <snap refused> x");
    EXPECT_NE(r.snap("refused").find("Der geöffnete Datensatz kann nicht gelöscht werden").first, 0)
        << r.snap("refused").dump();
    EXPECT_TRUE(box.exists("EINS.DAT"));
  }
  // ZWEI gets no control file. Loading rebuilds a missing one without a message, so the keys below
  // need no extra press.
  box.writeFile("ZWEI.DAT", fixtures::dataFile(3));
  const int toEins = downsTo(box, "EINS.DAT");
  const int toZwei = downsTo(box, "ZWEI.DAT");
  // The result is dropped because only the files on disk matter: after n both files of EINS must
  // remain.
  box.run("spulwerk", {kLaunchArgument},
          "<Enter> <Esc> <Alt-D> l " + downs(toZwei) + "<Enter> <Esc> <Alt-D> c " + downs(toEins) +
              "<Enter> n");
  EXPECT_TRUE(box.exists("EINS.DAT"));
  EXPECT_TRUE(box.exists("EINS.STR"));
}

// A removal that is not on disk, or a file that cannot be read, is never reported as done.
TEST(DateiLoeschen, AFailedSyncCloseOrOpenIsToldAndNeverReportedAsDone) {
  struct Case {
    const char* faults;
    const char* message;
    bool dataFileStays;  // refused before the question
  };
  // With the commit and close faults the data file is gone from the sandbox, yet the message must
  // still express doubt. The open fault stops the command before anything is removed, and the last
  // one leaves only the control file behind.
  const Case cases[] = {
      {"commit:EINS.DAT=101", "Fehler beim Löschen - Datensatz evtl. nicht gelöscht", false},
      {"close:EINS.DAT=101", "Fehler beim Löschen - Datensatz evtl. nicht gelöscht", false},
      {"open:EINS.DAT=5", "Datei kann nicht gelöscht werden", true},
      {"remove:EINS.STR=5", "Kontroll-Datei kann nicht gelöscht werden", false},
  };
  for (const Case& c : cases) {
    Sandbox box;
    twoDataSets(box);
    // The downsTo runs get no PC_FAULTS, so the fault cannot disturb the listing. Where the
    // command is refused before the question, no j is sent, as it would go to the message instead.
    const std::string keys = "<Enter> <Esc> <Alt-D> l " + downs(downsTo(box, "ZWEI.DAT")) +
                             "<Enter> <Esc> <Alt-D> c " + downs(downsTo(box, "EINS.DAT")) +
                             "<Enter> " + (c.dataFileStays ? "" : "j ") + "<snap told>";
    const auto r = box.run("spulwerk", {kLaunchArgument}, keys, {{"PC_FAULTS", c.faults}});
    const auto& told = r.snap("told");
    EXPECT_NE(told.find(c.message).first, 0) << c.faults << "\n" << told.dump();
    // Here a column of 0 is the wanted result: the success text must be absent from the screen.
    EXPECT_EQ(told.find("wurde gelöscht").first, 0) << c.faults << "\n" << told.dump();
    EXPECT_EQ(box.exists("EINS.DAT"), c.dataFileStays) << c.faults;
  }
}

TEST(BearbeitenMenu, AnsichtBlockSwitchesTheViewAndTheMenuOffersTabelleNext) {
  Sandbox box;
  box.installRuntimeFiles();
  box.writeFile("EINS.DAT", fixtures::dataFile(3));
  box.writeFile("EINS.STR", words({3, 1, 2, 3}));
  const auto r = box.run("spulwerk", {kLaunchArgument},
                         kToTable + "<Alt-B> b <snap block> <Alt-B> <snap menu> <Esc>");
  const auto& block = r.snap("block");
  EXPECT_EQ(SCREEN_AT(block, 1, 2, " Titel .....: "), " Titel .....: ") << block.dump();
  EXPECT_EQ(SCREEN_AT(block, 15, 2, "Film 1"), "Film 1");
  const auto& menu = r.snap("menu");
  // Bearbeiten: bar column 10; its pull-down's captions start in column 14, item i on row i+2.
  const auto [tabelleColumn, tabelleRow] = menu.find("Ansicht: Tabelle");
  const auto [blockColumn, blockRow] = menu.find("Ansicht: Block");
  ASSERT_NE(tabelleRow, 0) << menu.dump();
  // By the rule above, row 11 is item 9 and row 12 is item 10.
  EXPECT_EQ(tabelleRow, 11);
  EXPECT_EQ(blockRow, 12);
  // "Ansicht: " is nine characters long, so column + 9 is the first letter of the view's name. The
  // mask keeps the foreground colour and drops the background.
  EXPECT_NE(menu.attr(tabelleColumn + 9, tabelleRow) & 0x0F, 0x08);  // enabled: T is red
  EXPECT_EQ(menu.attr(blockColumn + 9, blockRow) & 0x0F, 0x08);      // disabled: dark grey
}

TEST(BearbeitenMenu, DatensatzAnhaengenBehavesLikeF7) {
  std::string viaMenu, viaKey;
  // The first command has 'A' at index 1 and the second 'F', which is how the end of the loop
  // tells whose bytes it stores. A command added here must keep that distinction.
  for (const char* command : {"<Alt-B> a", "<F7>"}) {
    Sandbox box;
    box.installRuntimeFiles();
    box.writeFile("EINS.DAT", fixtures::dataFile(3));
    box.writeFile("EINS.STR", words({3, 1, 2, 3}));
    const auto r =
        box.run("spulwerk", {kLaunchArgument}, kToTable + command + " <snap form> Neu <Esc> j");
    // The length is counted in characters, not bytes: the ä takes two bytes in UTF-8 but one
    // screen cell, so 20 cells are compared.
    EXPECT_EQ(SCREEN_AT(r.snap("form"), 1, 25, " Datensatz anhängen "), " Datensatz anhängen ")
        << r.snap("form").dump();
    (command[1] == 'A' ? viaMenu : viaKey) = box.readFile("EINS.DAT") + box.readFile("EINS.STR");
  }
  // Both runs start from identical files, so equal data and control bytes mean that the menu entry
  // and the key stored the film in the same way. The caption check in the loop shows that each
  // really opened the append form.
  EXPECT_EQ(viaMenu, viaKey);
}

}  // namespace
