// Einstellungen/Benutzer-Konfiguration speichern and laden in the whole program.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/fixtures.h"
#include "tests/support/e2e.h"

namespace {

using e2e::kLaunchArgument;
using e2e::Sandbox;
using fixtures::words;

const std::string kToTable = "<Enter> <Esc> <Alt-D> l <Enter> <Esc> ";
// Like kToTable, both constants end in a blank, so that a file name or another key can be appended
// without running into the last one.
const std::string kSave = "<Alt-E> k ";
const std::string kLoad = "<Alt-E> l ";

void addThreeFilms(const Sandbox& box) {
  box.installRuntimeFiles();
  box.writeFile("FILME.DAT", fixtures::dataFile(3));
  box.writeFile("FILME.STR", words({3, 1, 2, 3}));
}

std::string configurationWith(const std::string& lines) {
  return "SPULWERK-KONFIGURATION\r\nVersion=1\r\n" + lines;
}

TEST(UserConfiguration, SavedSettingsComeBackAfterTheStandardConfiguration) {
  Sandbox box;
  addThreeFilms(box);
  // Block view, the saver on after 7 minutes; saved as MEIN, then the defaults, then loaded.
  const auto r = box.run(
      "spulwerk", {kLaunchArgument},
      kToTable + "<F6> <Alt-E> b 7 <Enter> x " + kSave + "<snap dialog> MEIN <Enter> <snap saved> x " +
          "<Alt-E> s <snap standard> " + kLoad + "<snap list> <Enter> <snap loaded> x <snap after>");
  const auto& saved = r.snap("saved");
  EXPECT_NE(saved.find(" Benutzer-Konfiguration unter MEIN.CFG gespeichert ").first, 0)
      << saved.dump();
  const std::string file = box.readFile("MEIN.CFG");
  // 35 is the length of both lines with their line ends: 22 + 2 + 9 + 2.
  EXPECT_EQ(file.substr(0, 35), "SPULWERK-KONFIGURATION\r\nVersion=1\r\n");
  // The line ends on both sides make this match a whole line; in the same way SchonerMinuten=7
  // below could not be satisfied by 70.
  EXPECT_NE(file.find("\r\nAnsicht=Block\r\n"), std::string::npos) << file;
  EXPECT_NE(file.find("\r\nBildschirmschoner=ein\r\n"), std::string::npos);
  EXPECT_NE(file.find("\r\nSchonerMinuten=7\r\n"), std::string::npos);
  EXPECT_FALSE(box.exists("MEIN.$CF"));

  EXPECT_EQ(SCREEN_AT(r.snap("standard"), 1, 4, "Film 1"), "Film 1");  // the table again
  EXPECT_NE(r.snap("list").find("MEIN.CFG").first, 0) << r.snap("list").dump();
  const auto& loaded = r.snap("loaded");
  EXPECT_NE(loaded.find(" Benutzer-Konfiguration MEIN.CFG geladen ").first, 0) << loaded.dump();
  const auto& after = r.snap("after");
  // The block view was on when MEIN was saved, and the standard configuration had gone back to the
  // table, so the title field seen here comes from the loaded file.
  EXPECT_EQ(SCREEN_AT(after, 1, 2, " Titel .....: "), " Titel .....: ") << after.dump();
  // The saver's caption follows the loaded setting.
  const auto status = box.run("spulwerk", {kLaunchArgument},
                              kToTable + kLoad + "<Enter> x <Alt-E> <snap menu>");
  // The second run in the same sandbox finds MEIN.CFG on disk; the menu offers to switch the saver
  // off because the file has switched it on.
  EXPECT_NE(status.snap("menu").find("Bildschirmschoner Ausschalten").first, 0)
      << status.snap("menu").dump();
}

TEST(UserConfiguration, PrintSettingsAndThePrinterDriverAreKept) {
  Sandbox box;
  addThreeFilms(box);
  // A driver file has 515 bytes, and the program accepts this one; the four bytes written over it
  // later are refused for their format.
  box.writeFile("EPSON.PRN", std::string(515, '\x10'));
  box.writeFile("DRUCK.CFG", configurationWith("DruckZeilenJeSeite=40\r\nDruckertreiber=EPSON.PRN\r\n"));
  // The settings enter through DRUCK.CFG and are then saved under another name, so NEU.CFG shows
  // what the program itself kept and not the text the test wrote.
  const auto r = box.run("spulwerk", {kLaunchArgument},
                         kToTable + kLoad + "<Enter> x <Alt-D> s <snap status> x " + kSave +
                             "NEU <Enter> x");
  EXPECT_NE(r.snap("status").find("Drucker-Treiber:      EPSON.PRN").first, 0)
      << r.snap("status").dump();
  const std::string saved = box.readFile("NEU.CFG");
  EXPECT_NE(saved.find("\r\nDruckZeilenJeSeite=40\r\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\r\nDruckertreiber=EPSON.PRN\r\n"), std::string::npos);

  // A driver that is gone is reported by the driver's own message and none is loaded.
  box.writeFile("EPSON.PRN", "kurz");
  const auto gone = box.run("spulwerk", {kLaunchArgument},
                            kToTable + kLoad + "<Enter> <snap driver> x <snap loaded> x "
                                               "<Alt-D> s <snap status>");
  EXPECT_NE(gone.snap("driver").find("Druckertreiber zwar gefunden, aber falsches Format").first, 0)
      << gone.snap("driver").dump();
  // By now the sandbox holds DRUCK.CFG and NEU.CFG, and both name the same driver. The check
  // leaves the file name open, so it holds whichever of them the list offers first.
  EXPECT_NE(gone.snap("loaded").find(".CFG geladen ").first, 0)
      << gone.snap("driver").dump() << gone.snap("loaded").dump();
  EXPECT_NE(gone.snap("status").find("Drucker-Treiber:      Kein Treiber geladen").first, 0);
}

TEST(UserConfiguration, BadFilesAreNamedAndChangeNothing) {
  struct Case {
    std::string bytes;
    std::string message;
  };
  const Case cases[] = {
      {"Hallo Welt\r\n", " X.CFG ist keine Konfiguration von Spulwerk - nichts geändert "},
      {configurationWith("Ansicht=Block\r\nTabellenlayout=9\r\n"),
       " X.CFG ist beschädigt (Zeile 4) - nichts geändert "},
      {"SPULWERK-KONFIGURATION\r\nVersion=7\r\n",
       " X.CFG stammt von einer neueren Version - nichts geändert "},
  };
  for (const Case& c : cases) {
    Sandbox box;
    addThreeFilms(box);
    box.writeFile("X.CFG", c.bytes);
    const auto r = box.run("spulwerk", {kLaunchArgument},
                           kToTable + "<snap before> " + kLoad + "<Enter> <snap refused> x <snap after>");
    const auto& refused = r.snap("refused");
    EXPECT_NE(refused.find(c.message).first, 0) << c.message << "\n" << refused.dump();
    // Ansicht=Block in the second case is valid by itself. Had it been applied before the bad line
    // was met, the block view would show here.
    EXPECT_EQ(r.snap("after").rows, r.snap("before").rows) << c.message;
    EXPECT_EQ(box.readFile("X.CFG"), c.bytes);
  }
}

TEST(UserConfiguration, AnUnreadableFileIsNamed) {
  Sandbox box;
  addThreeFilms(box);
  box.writeFile("X.CFG", configurationWith("Ansicht=Block\r\n"));
  // The contents are valid, so the refusal has to come from the fault set for opening X.CFG.
  const auto r = box.run("spulwerk", {kLaunchArgument},
                         kToTable + kLoad + "<Enter> <snap refused> x <snap after>",
                         {{"PC_FAULTS", "open:X.CFG=5"}});
  EXPECT_NE(r.snap("refused").find(" Datei X.CFG kann nicht gelesen werden - nichts geändert ").first,
            0)
      << r.snap("refused").dump();
  EXPECT_EQ(SCREEN_AT(r.snap("after"), 1, 4, "Film 1"), "Film 1");
}

TEST(UserConfiguration, SavingOverAnExistingFileAsksAndAFailureKeepsTheOldFile) {
  const std::string old = configurationWith("Ansicht=Block\r\n");
  {
    Sandbox box;
    addThreeFilms(box);
    box.writeFile("MEIN.CFG", old);
    const auto r = box.run("spulwerk", {kLaunchArgument},
                           kToTable + kSave + "MEIN <Enter> <snap ask> n <snap after>");
    EXPECT_NE(r.snap("ask").find("Datei existiert schon - Datei überschreiben ? [J/N]").first, 0)
        << r.snap("ask").dump();
    EXPECT_EQ(box.readFile("MEIN.CFG"), old);
  }
  // The faults strike the temporary file when it is created, written, committed and renamed.
  // Whichever step fails, MEIN.CFG must keep its bytes, so the new text may take its place only
  // once it is complete.
  for (const char* fault : {"write:MEIN.$CF=101", "commit:MEIN.$CF=101", "rename:*.$CF=5",
                            "create:MEIN.$CF=5", "write:MEIN.$CF=crash"}) {
    Sandbox box;
    addThreeFilms(box);
    box.writeFile("MEIN.CFG", old);
    const auto r = box.run("spulwerk", {kLaunchArgument},
                           kToTable + kSave + "MEIN <Enter> j <snap failed> x",
                           {{"PC_FAULTS", fault}});
    // After a simulated crash no message is expected, and whether the temporary file remains is
    // left open; the old file is checked in that case too.
    if (std::string(fault).find("crash") == std::string::npos) {
      EXPECT_NE(r.snap("failed").find(" Fehler - Benutzer-Konfiguration nicht gespeichert ").first, 0)
          << fault << "\n" << r.snap("failed").dump();
      EXPECT_FALSE(box.exists("MEIN.$CF")) << fault;
    }
    EXPECT_EQ(box.readFile("MEIN.CFG"), old) << fault;
  }
}

TEST(UserConfiguration, AWriteProtectedFileIsNotReplacedAndNoTemporaryStays) {
  namespace fs = std::filesystem;
  const std::string old = configurationWith("Ansicht=Block\r\n");
  Sandbox box;
  addThreeFilms(box);
  box.writeFile("MEIN.CFG", old);
  // This replaces the permissions and leaves no write bit. On POSIX a rename needs write access to
  // the directory only and would replace the file regardless, so the program has to look at the
  // file's own permissions.
  fs::permissions(box.path("MEIN.CFG"), fs::perms::owner_read | fs::perms::group_read);
  const auto r = box.run("spulwerk", {kLaunchArgument},
                         kToTable + kSave + "MEIN <Enter> j <snap failed> x");
  EXPECT_NE(r.snap("failed").find(" Fehler - Benutzer-Konfiguration nicht gespeichert ").first, 0)
      << r.snap("failed").dump();
  EXPECT_EQ(box.readFile("MEIN.CFG"), old);
  EXPECT_FALSE(box.exists("MEIN.$CF"));
}

TEST(UserConfiguration, OnlyCfgFilesInTheCurrentDirectoryAreWritten) {
  struct Case {
    const char* typed;
    const char* message;
  };
  const Case cases[] = {
      {"MEIN.TXT", " Benutzer-Konfigurationen enden auf .CFG - nicht gespeichert "},
      {"M.CFGX", " Benutzer-Konfigurationen enden auf .CFG - nicht gespeichert "},
      {"..\\\\MEIN", " Bitte nur einen Namen ohne Laufwerk und Verzeichnis angeben "},
  };
  for (const Case& c : cases) {
    Sandbox box;
    addThreeFilms(box);
    const auto r = box.run("spulwerk", {kLaunchArgument},
                           kToTable + kSave + "\"" + c.typed + "\" <Enter> <snap refused> x");
    EXPECT_NE(r.snap("refused").find(c.message).first, 0) << c.typed << "\n" << r.snap("refused").dump();
    // The names also cover what a cut or exchanged extension would yield: M.CFG from M.CFGX,
    // MEIN.CFG from MEIN.TXT.
    for (const char* name : {"MEIN.TXT", "MEIN.CFG", "M.CFG", "M.CFGX"})
      EXPECT_FALSE(box.exists(name)) << c.typed << " " << name;
  }
}

}  // namespace
