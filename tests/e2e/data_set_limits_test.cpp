// The limits of a data set: 10000 entries, write-protected files, names DOS would refuse.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "tests/e2e/fixtures.h"
#include "tests/support/e2e.h"

namespace {

using e2e::kLaunchArgument;
using e2e::Sandbox;
using fixtures::words;

// Key script fragments are joined by plain concatenation, so each ends in a space to keep its last
// key apart from the next one.
const std::string kToDesk = "<Enter> <Esc> ";
// Takes whatever entry the file dialog has selected first, so a test using it keeps a single data
// set in its sandbox. The last <Esc> leaves the help page that comes up when a data set opens.
const std::string kToTable = kToDesk + "<Alt-D> l <Enter> <Esc> ";

// Has mkdataset write FILME.DAT and, unless extra says otherwise, its control file. extra goes
// before --synthetic. The function must return void because ASSERT_EQ leaves it with a bare
// return.
void makeFilms(const Sandbox& box, int n, const std::string& extra = "") {
  const std::string command = std::string(SPULWERK_BIN_DIR) + "/mkdataset " + extra +
                              " --synthetic " + std::to_string(n) + " " + box.path("FILME") +
                              " > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
}

TEST(DataSetLimits, AFullControlIndexRefusesAppendAndInsertAndKeepsTheFiles) {
  for (const char* key : {"<F7>", "<Ins>"}) {
    // Each key gets a fresh sandbox, so the second pass cannot inherit files the first one
    // changed.
    Sandbox box;
    box.installRuntimeFiles();
    makeFilms(box, 10000);
    const std::string dat = box.readFile("FILME.DAT");
    const std::string str = box.readFile("FILME.STR");
    // Refused at once, before a form is shown and a film typed that could not be kept.
    const auto r = box.run("spulwerk", {kLaunchArgument},
                           kToTable + key + " <snap refused> x <snap after>");
    const auto& s = r.snap("refused");
    // find on a snapshot yields a column and a row counted from 1, and 0 means the text is not on
    // the screen. That differs from row(25).find below, a std::string search that reports npos.
    EXPECT_NE(s.find("Kein Platz für weitere Datensätze").first, 0) << key << "\n" << s.dump();
    EXPECT_EQ(s.find("Titel .....:").first, 0) << key << "\n" << s.dump();
    EXPECT_EQ(box.readFile("FILME.DAT"), dat) << key;
    EXPECT_EQ(box.readFile("FILME.STR"), str) << key;
    EXPECT_NE(r.snap("after").row(25).find("/10000"), std::string::npos) << key;
  }
}

TEST(DataSetLimits, ADataFileThatWouldNeedMoreThanTenThousandEntriesIsNotOpened) {
  Sandbox box;
  box.installRuntimeFiles();
  // Without a control file, opening would have to build one with 10001 entries, one over the
  // limit. The check for FILME.STR below shows that no such file was started.
  makeFilms(box, 10001, "--no-control");
  const std::string dat = box.readFile("FILME.DAT");
  const auto r = box.run("spulwerk", {kLaunchArgument}, kToTable + "<snap refused> x <snap after>");
  const auto& s = r.snap("refused");
  EXPECT_NE(s.find("mehr als 10000").first, 0) << s.dump();
  EXPECT_EQ(SCREEN_AT(r.snap("after"), 1, 25, " Kein Datensatz aktiv"), " Kein Datensatz aktiv")
      << r.snap("after").dump();
  EXPECT_FALSE(box.exists("FILME.STR"));
  EXPECT_EQ(box.readFile("FILME.DAT"), dat);
}

// Deleted records stay in the data file and appending goes on while the control file has room,
// so a data file may hold more than 10000 films; its data set still opens as long as the
// control file names no more than 10000 of them.
TEST(DataSetLimits, AFullDataFileWhoseControlFileHasRoomTakesAFilmAndOpensAgain) {
  Sandbox box;
  box.installRuntimeFiles();
  // Starts with 10000 films in the data file but a control file naming just film 1, so the data
  // file is at the limit while the index has room.
  makeFilms(box, 10000, "--delete 2-10000");
  const auto first = box.run("spulwerk", {kLaunchArgument},
                             kToTable + "<F7> Neu <Esc> j <snap appended>");
  ASSERT_EQ(first.exitCode, 250) << first.last().dump();
  EXPECT_NE(first.snap("appended").row(25).find("2/2"), std::string::npos)
      << first.snap("appended").dump();
  // Record 0 is a placeholder that is no film: 1 + 10000 old films + 1 new one = 10002 records.
  ASSERT_EQ(box.readFile("FILME.DAT").size(), 10002u * fixtures::kRecordSize);
  // The first word is a header and the entries follow it: film 1, then the new film at physical
  // record 10001. The header stays 1 although there are now two entries, so it cannot serve as the
  // entry count.
  EXPECT_EQ(box.readFile("FILME.STR"), words({1, 1, 10001}));

  // A second run reads the files from disk, which shows that 10001 films in the data file do not
  // trip the limit. <Down> moves to entry 2, the new film.
  const auto again = box.run("spulwerk", {kLaunchArgument}, kToTable + "<Down> <snap opened>");
  const auto& s = again.snap("opened");
  EXPECT_EQ(s.find("mehr als 10000").first, 0) << s.dump();
  EXPECT_EQ(SCREEN_AT(s, 1, 25, " Lesen 2/2 "), " Lesen 2/2 ") << s.dump();
  EXPECT_EQ(SCREEN_AT(s, 1, 5, "Neu"), "Neu") << s.dump();
  EXPECT_EQ(box.readFile("FILME.STR"), words({1, 1, 10001}));
}

TEST(DataSetLimits, ADamagedControlFileOfAnOverfullDataFileIsRefusedAndKept) {
  Sandbox box;
  box.installRuntimeFiles();
  // Header 2, then entries 5 and 0, where 0 points at the placeholder record. Rebuilding this
  // index from the data file would take 10001 entries, so the limit message is expected instead of
  // the one about a faulty control file.
  makeFilms(box, 10001, "--control-raw 2,5,0");
  const auto r = box.run("spulwerk", {kLaunchArgument}, kToTable + "<snap refused> x <snap after>");
  const auto& s = r.snap("refused");
  EXPECT_NE(s.find("mehr als 10000").first, 0) << s.dump();
  EXPECT_EQ(s.find("Fehler in Kontroll-Datei").first, 0) << s.dump();
  EXPECT_EQ(SCREEN_AT(r.snap("after"), 1, 25, " Kein Datensatz aktiv"), " Kein Datensatz aktiv")
      << r.snap("after").dump();
  EXPECT_EQ(box.readFile("FILME.STR"), words({2, 5, 0}));
}

TEST(DataSetLimits, AWriteProtectedDataSetIsRefusedWithAMessage) {
  // One file is protected at a time, so each alone has to be enough for a refusal.
  for (const char* file : {"FILME.DAT", "FILME.STR"}) {
    Sandbox box;
    box.installRuntimeFiles();
    box.writeFile("FILME.DAT", fixtures::dataFile(3));
    box.writeFile("FILME.STR", words({3, 1, 2, 3}));
    ASSERT_EQ(::chmod(box.path(file).c_str(), 0444), 0);
    // The keys are spelt out instead of using kToTable because the refusal is expected straight
    // after <Enter>, with no help page to leave first.
    const auto r = box.run("spulwerk", {kLaunchArgument},
                           kToDesk + "<Alt-D> l <Enter> <snap refused> x <snap after>");
    const auto& s = r.snap("refused");
    EXPECT_NE(s.find("schreibgeschützt").first, 0) << file << "\n" << s.dump();
    EXPECT_EQ(SCREEN_AT(r.snap("after"), 1, 25, " Kein Datensatz aktiv"), " Kein Datensatz aktiv");
    EXPECT_EQ(box.readFile("FILME.DAT"), fixtures::dataFile(3));
    EXPECT_EQ(box.readFile("FILME.STR"), words({3, 1, 2, 3}));
  }
}

// A directory in which no file can be created: the control file could never be replaced. (Root
// may create files in any directory, so the test makes the creation fail instead.)
TEST(DataSetLimits, ADirectoryWithoutWriteAccessIsRefusedWithAMessage) {
  Sandbox box;
  box.installRuntimeFiles();
  box.writeFile("FILME.DAT", fixtures::dataFile(3));
  box.writeFile("FILME.STR", words({3, 1, 2, 3}));
  // The rule makes creating any file that matches *.$ST fail with DOS error 5, access denied.
  // FILME.DAT and FILME.STR themselves stay writable, so the refusal must come from trying to
  // create a file.
  const auto r = box.run("spulwerk", {kLaunchArgument},
                         kToDesk + "<Alt-D> l <Enter> <snap refused> x <snap after>",
                         {{"PC_FAULTS", "create:*.$ST=5"}});
  EXPECT_NE(r.snap("refused").find("schreibgeschützt").first, 0) << r.snap("refused").dump();
  EXPECT_EQ(SCREEN_AT(r.snap("after"), 1, 25, " Kein Datensatz aktiv"), " Kein Datensatz aktiv");
  EXPECT_EQ(box.readFile("FILME.STR"), words({3, 1, 2, 3}));
}

TEST(DataSetLimits, ANameDosWouldRefuseGivesTheNameMessage) {
  // A wildcard, the parent directory, a drive separator and a path separator. The last literal
  // puts two backslashes into the key script, inside the quotes added below.
  for (const char* name : {"A*B", "..", "A:B", "A\\\\B"}) {
    Sandbox box;
    box.installRuntimeFiles();
    const auto r = box.run("spulwerk", {kLaunchArgument},
                           kToDesk + "<Alt-D> n \"" + name + "\" <Enter> <snap refused> x");
    const auto& s = r.snap("refused");
    EXPECT_NE(s.find("Fehler - Bitte anderer Name wählen").first, 0) << name << "\n" << s.dump();
  }
}

}  // namespace
