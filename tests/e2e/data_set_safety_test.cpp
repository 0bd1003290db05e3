// What opening, loading and deleting a data set must never do: rebuild a control file that is
// there, mix up data sets whose names differ only in case, or leave a data set half deleted.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/e2e/file_dialog_keys.h"
#include "tests/e2e/fixtures.h"
#include "tests/support/e2e.h"

namespace {

using e2e::kLaunchArgument;
using e2e::Sandbox;
using fixtures::pick;
using fixtures::words;

const std::string kToDesk = "<Enter> <Esc> ";

// NAME.DAT with the placeholder and films "<prefix> 1" .. "<prefix> n".
std::string filmsTitled(const std::string& prefix, int n) {
  std::string bytes = fixtures::film(prefix + " 1");
  for (int i = 1; i <= n; ++i) bytes += fixtures::film(prefix + " " + std::to_string(i));
  return bytes;
}

TEST(ControlFileSafety, AControlFileThatIsThereButCannotBeReadIsNeverRebuilt) {
  struct Case {
    const char* fault;
    const char* what;
  };
  const Case cases[] = {
      {"open:FILME.STR=5", "access refused"},
      {"open:FILME.STR=152", "drive not ready"},
      {"read:FILME.STR=100", "read error"},
  };
  for (const auto& c : cases) {
    Sandbox box;
    box.installRuntimeFiles();
    box.writeFile("ANDERS.DAT", filmsTitled("Anders", 2));
    box.writeFile("ANDERS.STR", words({2, 2, 1}));
    box.writeFile("FILME.DAT", fixtures::dataFile(3));
    const std::string control = words({3, 3, 1, 2});
    box.writeFile("FILME.STR", control);
    // The other data set is open when FILME is chosen; it stays open and shown.
    const std::string keys = kToDesk + "<Alt-D> l " + pick(box, "ANDERS.DAT") + "<Esc> " +
                             "<Alt-D> l " + pick(box, "FILME.DAT") + "<snap refused> x " +
                             "<snap after>";
    const auto r = box.run("spulwerk", {kLaunchArgument}, keys, {{"PC_FAULTS", c.fault}});
    const auto& s = r.snap("refused");
    EXPECT_TRUE(s.rowContains(
        13, " Kontroll-Datei kann nicht gelesen werden - Datensatz nicht geöffnet "))
        << c.what << "\n" << s.dump();
    EXPECT_EQ(box.readFile("FILME.STR"), control) << c.what;
    EXPECT_FALSE(box.exists("FILME.$ST")) << c.what;
    const auto& after = r.snap("after");
    EXPECT_EQ(SCREEN_AT(after, 1, 4, "Anders 2"), "Anders 2") << c.what << "\n" << after.dump();
    EXPECT_NE(after.row(25).find(" Lesen 1/2 "), std::string::npos) << c.what;
  }
}

TEST(ControlFileSafety, AFailureOnlyAtTheOpeningItselfLeavesTheFilesAsTheyWere) {
  // The checks before the opening pass; the opening's own reading of the control file fails.
  Sandbox box;
  box.installRuntimeFiles();
  box.writeFile("FILME.DAT", fixtures::dataFile(3));
  const std::string control = words({3, 3, 1, 2});
  box.writeFile("FILME.STR", control);
  const auto r = box.run("spulwerk", {kLaunchArgument},
                         kToDesk + "<Alt-D> l <Enter> <Esc> <snap refused> x <snap after>",
                         {{"PC_FAULTS", "read:FILME.STR#2=100"}});
  EXPECT_NE(r.snap("refused").find("Kontroll-Datei kann nicht gelesen werden").first, 0)
      << r.snap("refused").dump();
  EXPECT_EQ(box.readFile("FILME.STR"), control);
  EXPECT_EQ(SCREEN_AT(r.snap("after"), 1, 25, " Kein Datensatz aktiv"), " Kein Datensatz aktiv");
}

// Two data sets whose names differ only in letter case, each with its own control file.
struct TwoSpellings {
  Sandbox box;
  TwoSpellings() {
    box.installRuntimeFiles();
    box.writeFile("filme.dat", filmsTitled("klein", 2));
    box.writeFile("filme.str", words({2, 2, 1}));
    box.writeFile("FILME.DAT", filmsTitled("GROSS", 3));
    box.writeFile("FILME.STR", words({3, 3, 2, 1}));
  }
};

TEST(DataSetNames, EachSpellingOpensAndChangesOnlyItsOwnFiles) {
  struct Case {
    const char* dataFile;
    const char* controlFile;
    const char* firstShown;
    const char* otherData;
    const char* otherControl;
  };
  const Case cases[] = {
      {"filme.dat", "filme.str", "klein 2", "FILME.DAT", "FILME.STR"},
      {"FILME.DAT", "FILME.STR", "GROSS 3", "filme.dat", "filme.str"},
  };
  for (const auto& c : cases) {
    TwoSpellings set;
    const std::string otherData = set.box.readFile(c.otherData);
    const std::string otherControl = set.box.readFile(c.otherControl);
    const std::string keys = kToDesk + "<Alt-D> l " + pick(set.box, c.dataFile) +
                             "<Esc> <snap table> <F7> Neu <Esc> j";
    const auto r = set.box.run("spulwerk", {kLaunchArgument}, keys);
    const auto& t = r.snap("table");
    EXPECT_EQ(SCREEN_AT(t, 1, 4, c.firstShown), c.firstShown) << c.dataFile << "\n" << t.dump();
    EXPECT_EQ(set.box.readFile(c.otherData), otherData) << c.dataFile;
    EXPECT_EQ(set.box.readFile(c.otherControl), otherControl) << c.dataFile;
    // The new film went into the chosen data set.
    EXPECT_EQ(fixtures::wordsOf(set.box.readFile(c.controlFile)).size(),
              fixtures::wordsOf(otherControl).size() + (c.firstShown[0] == 'k' ? 0 : 2))
        << c.dataFile;
    EXPECT_EQ(set.box.readFile(c.dataFile).size() % 967, 0u);
  }
}

TEST(DataSetNames, ControlFileInAnotherCaseIsUsedOnlyWhenNoOtherDataSetOwnsIt) {
  {
    // The only control file, spelt otherwise, and no other data file: it is this one's.
    Sandbox box;
    box.installRuntimeFiles();
    box.writeFile("filme.dat", filmsTitled("klein", 2));
    box.writeFile("FILME.STR", words({2, 2, 1}));
    const auto r = box.run("spulwerk", {kLaunchArgument},
                           kToDesk + "<Alt-D> l <Enter> <Esc> <snap table>");
    EXPECT_EQ(SCREEN_AT(r.snap("table"), 1, 4, "klein 2"), "klein 2") << r.snap("table").dump();
    EXPECT_EQ(box.readFile("FILME.STR"), words({2, 2, 1}));
    EXPECT_FALSE(box.exists("filme.str"));
  }
  {
    // FILME.STR belongs to FILME.DAT: filme.dat has no control file of its own and cannot make
    // one that DOS would tell apart from it.
    Sandbox box;
    box.installRuntimeFiles();
    box.writeFile("filme.dat", filmsTitled("klein", 2));
    box.writeFile("FILME.DAT", filmsTitled("GROSS", 3));
    box.writeFile("FILME.STR", words({3, 3, 2, 1}));
    const auto r = box.run("spulwerk", {kLaunchArgument},
                           kToDesk + "<Alt-D> l " + pick(box, "filme.dat") +
                               "<snap refused> x <snap after>");
    EXPECT_NE(r.snap("refused").find("Kontroll-Datei nicht eindeutig").first, 0)
        << r.snap("refused").dump();
    EXPECT_EQ(box.readFile("FILME.STR"), words({3, 3, 2, 1}));
    EXPECT_EQ(SCREEN_AT(r.snap("after"), 1, 25, " Kein Datensatz aktiv"), " Kein Datensatz aktiv");
  }
}

TEST(DataSetNames, DeletingOneSpellingLeavesTheOtherDataSetAlone) {
  TwoSpellings set;
  const std::string keepData = set.box.readFile("FILME.DAT");
  const std::string keepControl = set.box.readFile("FILME.STR");
  set.box.run("spulwerk", {kLaunchArgument},
              kToDesk + "<Alt-D> l " + pick(set.box, "FILME.DAT") + "<Esc> <Alt-D> c " +
                  pick(set.box, "filme.dat") + "j x");
  EXPECT_FALSE(set.box.exists("filme.dat"));
  EXPECT_FALSE(set.box.exists("filme.str"));
  EXPECT_EQ(set.box.readFile("FILME.DAT"), keepData);
  EXPECT_EQ(set.box.readFile("FILME.STR"), keepControl);
}

TEST(FileDialog, ListsOnlyNamesDosCouldHold) {
  Sandbox box;
  box.installRuntimeFiles();
  box.writeFile("FILME.DAT", fixtures::dataFile(1));
  for (const char* name : {"AB.C.DAT", "A B.DAT", "[X].DAT", ".VERSTECK.DAT"})
    box.writeFile(name, fixtures::dataFile(1));
  const auto r = box.run("spulwerk", {kLaunchArgument}, kToDesk + "<Alt-D> l <snap list> <Esc>");
  const auto& s = r.snap("list");
  EXPECT_EQ(SCREEN_AT(s, 15, 5, "FILME.DAT "), "FILME.DAT ") << s.dump();
  EXPECT_EQ(SCREEN_AT(s, 15, 6, "          "), "          ") << s.dump();
}

TEST(DataSetDeletion, AFailedDeletionOfTheDataFileKeepsTheControlFile) {
  Sandbox box;
  box.installRuntimeFiles();
  box.writeFile("ANDERS.DAT", filmsTitled("Anders", 2));
  box.writeFile("EINS.DAT", fixtures::dataFile(3));
  const std::string control = words({2, 3, 1});  // film 2 deleted, 3 before 1
  box.writeFile("EINS.STR", control);
  const auto r = box.run("spulwerk", {kLaunchArgument},
                         kToDesk + "<Alt-D> l " + pick(box, "ANDERS.DAT") + "<Esc> <Alt-D> c " +
                             pick(box, "EINS.DAT") + "j <snap failed> x",
                         {{"PC_FAULTS", "remove:EINS.DAT=5"}});
  EXPECT_NE(r.snap("failed").find("Datei kann nicht gelöscht werden").first, 0)
      << r.snap("failed").dump();
  EXPECT_TRUE(box.exists("EINS.DAT"));
  EXPECT_EQ(box.readFile("EINS.STR"), control);
}

TEST(ControlFileSafety, AReplacedControlFileKeepsItsPermissions) {
  Sandbox box;
  box.installRuntimeFiles();
  box.writeFile("FILME.DAT", fixtures::dataFile(3));
  box.writeFile("FILME.STR", words({3, 1, 2, 3}));
  ASSERT_EQ(::chmod(box.path("FILME.STR").c_str(), 0640), 0);
  box.run("spulwerk", {kLaunchArgument}, kToDesk + "<Alt-D> l <Enter> <Esc> <F7> Neu <Esc> j");
  EXPECT_EQ(fixtures::wordsOf(box.readFile("FILME.STR")).size(), 5u);
  struct stat st {};
  ASSERT_EQ(::stat(box.path("FILME.STR").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(NewDataSet, TheNameTestLeavesNothingBehindEvenWhenKilled) {
  Sandbox box;
  box.installRuntimeFiles();
  // Killed in the middle of the test whether the name can be used.
  const auto killed = box.run("spulwerk", {kLaunchArgument}, kToDesk + "<Alt-D> n NEU <Enter>",
                              {{"PC_FAULTS", "remove:NEU.*=crash"}});
  EXPECT_NE(killed.exitCode, 250);
  EXPECT_FALSE(box.exists("NEU.DAT"));
  // The next start clears the probe away, and the name is free.
  const auto r = box.run("spulwerk", {kLaunchArgument},
                         kToDesk + "<Alt-D> n NEU <Enter> <snap form> Erster <Esc> j");
  EXPECT_NE(r.snap("form").find("1.Datensatz eingeben").first, 0) << r.snap("form").dump();
  EXPECT_FALSE(box.exists("NEU.$DA"));
  EXPECT_EQ(box.readFile("NEU.DAT").size(), 1934u);
}

TEST(PartialRecord, WhatACrashWhileAppendingLeftIsCutAwayAndAnythingElseRefused) {
  struct Case {
    const char* what;
    bool control;
    std::vector<std::uint16_t> words;
    bool opens;
  };
  const Case cases[] = {
      {"unnamed partial record", true, {3, 3, 1, 2}, true},
      {"no control file", false, {}, false},
      {"control file naming the partial record", true, {4, 1, 2, 3, 4}, false},
  };
  for (const auto& c : cases) {
    Sandbox box;
    box.installRuntimeFiles();
    const std::string data = fixtures::dataFile(3) + fixtures::film("Halb").substr(0, 500);
    box.writeFile("FILME.DAT", data);
    if (c.control) box.writeFile("FILME.STR", words(c.words));
    // A data set that opens shows the opening's help page before the message; a refused one
    // gets its message straight from the file dialog's check.
    const std::string keys = kToDesk + "<Alt-D> l <Enter> " + (c.opens ? "<Esc> " : "") +
                             "<snap message> x <snap after>";
    const auto r = box.run("spulwerk", {kLaunchArgument}, keys);
    const auto& m = r.snap("message");
    if (c.opens) {
      EXPECT_NE(m.find("Unvollständiger letzter Satz (Abbruch beim Speichern) entfernt").first, 0)
          << c.what << "\n" << m.dump();
      const auto& t = r.snap("after");
      EXPECT_EQ(SCREEN_AT(t, 1, 4, "Film 3"), "Film 3") << c.what << "\n" << t.dump();
      EXPECT_NE(t.row(25).find(" Lesen 1/3 "), std::string::npos) << c.what;
      EXPECT_EQ(box.readFile("FILME.DAT"), fixtures::dataFile(3)) << c.what;
      EXPECT_EQ(box.readFile("FILME.STR"), words(c.words)) << c.what;
    } else {
      EXPECT_TRUE(m.rowContains(13, " Datei besitzt falsches Format ")) << c.what << "\n"
                                                                         << m.dump();
      EXPECT_EQ(box.readFile("FILME.DAT"), data) << c.what;
      EXPECT_EQ(box.exists("FILME.STR"), c.control) << c.what;
      EXPECT_EQ(SCREEN_AT(r.snap("after"), 1, 25, " Kein Datensatz aktiv"), " Kein Datensatz aktiv")
          << c.what;
    }
  }
}

// A write beyond the file size limit is a write error like a full disk: the program reports
// it and ends, and the data set opens again with every film it had.
TEST(PartialRecord, TheFileSizeLimitIsAWriteErrorNotTheEndOfTheProgram) {
  Sandbox box;
  box.installRuntimeFiles();
  const std::string data = fixtures::dataFile(60);
  box.writeFile("FILME.DAT", data);
  std::vector<std::uint16_t> control{60};
  for (std::uint16_t i = 1; i <= 60; ++i) control.push_back(i);
  box.writeFile("FILME.STR", words(control));
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  // Room for 100 bytes of the new film; the screen log stays far below the limit.
  rlimit limit = before;
  limit.rlim_cur = data.size() + 100;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  const auto r = box.run("spulwerk", {kLaunchArgument},
                         kToDesk + "<Alt-D> l <Enter> <Esc> <F7> Neu <Esc> j");
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &before), 0);
  EXPECT_EQ(r.exitCode, 101);
  EXPECT_EQ(box.readFile("FILME.DAT"), data);
  EXPECT_EQ(box.readFile("FILME.STR"), words(control));
}

}  // namespace
