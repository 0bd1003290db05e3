// swcsv import --force over a data set with deleted films and an order of its own: exactly the
// new pair with the old files' modes, and a crash at any file operation of the replacement
// leaves, once SPULWERK has opened the data set, the old pair or the new one, never the old
// films in a rebuilt order. check and export read a replacement cut short as opening finishes it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <string>

#include "tests/e2e/fixtures.h"
#include "tests/support/e2e.h"
#include "tools/swcsv/csv_import.h"

namespace {

using e2e::kLaunchArgument;
using e2e::Sandbox;
using fixtures::words;

// Films 1 to 5, listed 4, 1, 2: films 3 and 5 are deleted.
const std::string kOldData = fixtures::dataFile(5);
const std::string kOldControl = words({3, 4, 1, 2});
const std::string kTable = "Titel\nNeu 1\nNeu 2\n";
constexpr mode_t kDataMode = 0640, kControlMode = 0604;

swcsv::ImportResult newPair() {
  swcsv::ImportResult result;
  EXPECT_TRUE(swcsv::importCsv(kTable, {}, result));
  EXPECT_EQ(result.controlFile, words({2, 1, 2}));
  return result;
}

void addOldDataSet(const Sandbox& box) {
  box.installRuntimeFiles();
  box.writeFile("FILME.DAT", kOldData);
  box.writeFile("FILME.STR", kOldControl);
  ::chmod(box.path("FILME.DAT").c_str(), kDataMode);
  ::chmod(box.path("FILME.STR").c_str(), kControlMode);
  box.writeFile("neu.csv", kTable);
}

mode_t modeOf(const Sandbox& box, const std::string& name) {
  struct stat st {};
  return ::stat(box.path(name).c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

void expectOldModes(const Sandbox& box, const std::string& what) {
  EXPECT_EQ(modeOf(box, "FILME.DAT"), kDataMode) << what;
  EXPECT_EQ(modeOf(box, "FILME.STR"), kControlMode) << what;
}

TEST(SwcsvReplace, ForceGivesExactlyTheNewPairWithTheOldModes) {
  Sandbox box;
  addOldDataSet(box);
  const auto r = box.run("swcsv", {"import", "--force", "neu.csv", "FILME"}, "");
  ASSERT_EQ(r.exitCode, 0) << r.stderrText;
  EXPECT_EQ(r.stderrText, "");
  const swcsv::ImportResult expected = newPair();
  EXPECT_TRUE(box.readFile("FILME.DAT") == expected.dataFile);
  EXPECT_EQ(box.readFile("FILME.STR"), expected.controlFile);
  expectOldModes(box, "replaced");
  for (const char* leftover : {"FILME.$DN", "FILME.$SN"}) EXPECT_FALSE(box.exists(leftover));
}

const std::string kToTable = "<Enter> <Esc> <Alt-D> l <Enter> <Esc> ";

// Opens the data set in SPULWERK (the only one in the directory) and shows its first film.
std::string firstFilmOnOpening(const Sandbox& box) {
  const auto r = box.run("spulwerk", {kLaunchArgument}, kToTable + "<snap table>");
  return r.snap("table").text(1, 4, 6);
}

// Every file operation of the replacement, in order.
const char* const kReplacementSteps[] = {
    "create:FILME.$DN#1", "write:FILME.$DN#1",  "commit:FILME.$DN#1", "create:FILME.$SN#1",
    "write:FILME.$SN#1",  "commit:FILME.$SN#1", "close:FILME.$SN#1",  "rename:FILME.$DN#1",
    "commit:FILME.DAT#1", "rename:FILME.$SN#1", "commit:FILME.STR#1", "close:FILME.$DN#1",
};

// After SPULWERK has opened the data set: the old pair or the new one, with the old modes and
// nothing left over. True for the new one.
bool expectOldOrNewOnOpening(const Sandbox& box, const std::string& what) {
  const std::string shown = firstFilmOnOpening(box);
  const std::string data = box.readFile("FILME.DAT"), control = box.readFile("FILME.STR");
  expectOldModes(box, what);
  for (const char* leftover : {"FILME.$DN", "FILME.$SN"})
    EXPECT_FALSE(box.exists(leftover)) << what << " " << leftover;
  if (data == kOldData) {
    EXPECT_EQ(control, kOldControl) << what;
    EXPECT_EQ(shown, "Film 4") << what;
    return false;
  }
  const swcsv::ImportResult expected = newPair();
  EXPECT_TRUE(data == expected.dataFile) << what;
  EXPECT_EQ(control, expected.controlFile) << what;
  EXPECT_EQ(shown, "Neu 1 ") << what;
  return true;
}

TEST(SwcsvReplace, ACrashAtAnyStepLeavesTheOldDataSetOrTheNewOneOnOpening) {
  for (const char* step : kReplacementSteps) {
    Sandbox box;
    addOldDataSet(box);
    const auto r = box.run("swcsv", {"import", "--force", "neu.csv", "FILME"}, "",
                           {{"PC_FAULTS", std::string(step) + "=crash"}});
    EXPECT_EQ(r.exitCode, 128 + SIGKILL) << step << "\n" << r.stderrText;
    expectOldOrNewOnOpening(box, step);
  }
}

TEST(SwcsvReplace, AFailingStepSaysWhetherTheNewDataSetTookEffect) {
  struct Case {
    const char* fault;
    const char* message;
    bool tookEffect;
  };
  const Case cases[] = {
      {"create:FILME.$DN=5", "läßt sich nicht schreiben (DOS-Fehler 5); nichts ist geändert.",
       false},
      {"write:FILME.$SN=101", "läßt sich nicht schreiben (DOS-Fehler 101); nichts ist geändert.",
       false},
      {"rename:FILME.$DN=5", "läßt sich nicht einsetzen (DOS-Fehler 5); nichts ist geändert.",
       false},
      {"rename:FILME.$SN=5",
       "ist eingesetzt, aber nicht abgeschlossen (DOS-Fehler 5); SPULWERK schließt das beim "
       "nächsten Öffnen ab.",
       true},
  };
  for (const Case& c : cases) {
    Sandbox box;
    addOldDataSet(box);
    const auto r = box.run("swcsv", {"import", "--force", "neu.csv", "FILME"}, "",
                           {{"PC_FAULTS", c.fault}});
    EXPECT_EQ(r.exitCode, 1) << c.fault;
    EXPECT_NE(r.stderrText.find(c.message), std::string::npos) << c.fault << "\n" << r.stderrText;
    EXPECT_EQ(expectOldOrNewOnOpening(box, c.fault), c.tookEffect) << c.fault;
  }
}

TEST(SwcsvReplace, CheckAndExportReadAReplacementCutShortAsOpeningFinishesIt) {
  struct Case {
    const char* crash;
    const char* report;  // what check says
  };
  const Case cases[] = {
      {"rename:FILME.$DN#1=crash", "Übrig gebliebene temporäre Datei FILME.$DN"},
      {"rename:FILME.$SN#1=crash", "Öffnen macht FILME.$SN zur Kontrolldatei."},
  };
  for (const Case& c : cases) {
    Sandbox box;
    addOldDataSet(box);
    box.run("swcsv", {"import", "--force", "neu.csv", "FILME"}, "", {{"PC_FAULTS", c.crash}});
    const std::string data = box.readFile("FILME.DAT"), control = box.readFile("FILME.STR");
    const std::string newControl = box.readFile("FILME.$SN");
    const auto check = box.run("swcsv", {"check", "FILME.DAT"}, "");
    EXPECT_EQ(check.exitCode, 1) << c.crash;
    EXPECT_NE(check.stdoutText.find(c.report), std::string::npos)
        << c.crash << "\n" << check.stdoutText;
    // Nothing of the control file in effect is to be rebuilt.
    EXPECT_EQ(check.stdoutText.find(" neu "), std::string::npos) << check.stdoutText;
    EXPECT_TRUE(box.readFile("FILME.DAT") == data) << c.crash;
    EXPECT_EQ(box.readFile("FILME.STR"), control) << c.crash;
    EXPECT_EQ(box.readFile("FILME.$SN"), newControl) << c.crash;

    const auto before = box.run("swcsv", {"export", "FILME.DAT"}, "");
    ASSERT_EQ(before.exitCode, 0) << before.stderrText;
    EXPECT_EQ(before.stderrText, "") << c.crash;
    firstFilmOnOpening(box);
    const auto after = box.run("swcsv", {"export", "FILME.DAT"}, "");
    EXPECT_EQ(before.stdoutText, after.stdoutText) << c.crash;
    EXPECT_EQ(box.run("swcsv", {"check", "FILME.DAT"}, "").exitCode, 0) << c.crash;
  }
}

}  // namespace
