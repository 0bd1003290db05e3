// Defragmentieren and Speichern unter, by the bytes of the files they write, and what every
// failing or crashing file operation on the way leaves: the old data set or the new one.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/fixtures.h"
#include "tests/support/e2e.h"

namespace {

using e2e::kLaunchArgument;
using e2e::Sandbox;
using fixtures::words;

const std::string kToTable = "<Enter> <Esc> <Alt-D> l <Enter> <Esc> ";
const std::string kDefragment = "<Alt-B> d j ";
const std::string kSaveAs = "<Alt-D> u ";

// Records 1 to 5 in the data file, entries 3, 1, 2: records 4 and 5 are deleted.
const std::string kOldData = fixtures::dataFile(5);
const std::string kOldControl = words({3, 3, 1, 2});
const std::string kNewControl = words({3, 1, 2, 3});

void addDataSetWithDeletions(const Sandbox& box) {
  box.installRuntimeFiles();
  box.writeFile("FILME.DAT", kOldData);
  box.writeFile("FILME.STR", kOldControl);
}

std::string record(const std::string& data, int p) {
  return data.substr(static_cast<std::size_t>(p) * fixtures::kRecordSize, fixtures::kRecordSize);
}

// The new data file: some film as the placeholder, then old 3, old 1, old 2.
void expectDefragmented(const std::string& data, const std::string& what = "") {
  ASSERT_EQ(data.size(), 4 * fixtures::kRecordSize) << what;
  EXPECT_EQ(record(data, 1), fixtures::film("Film 3")) << what;
  EXPECT_EQ(record(data, 2), fixtures::film("Film 1")) << what;
  EXPECT_EQ(record(data, 3), fixtures::film("Film 2")) << what;
  EXPECT_EQ(record(data, 0).substr(1, 5), "Film ") << what;
}

// Both files as before, or both as after: never a mix.
void expectOldOrNew(const Sandbox& box, const std::string& what) {
  const std::string data = box.readFile("FILME.DAT");
  const std::string control = box.readFile("FILME.STR");
  if (data == kOldData) {
    EXPECT_EQ(control, kOldControl) << what;
  } else {
    expectDefragmented(data, what);
    // A new data file whose control file did not make it is completed at the next opening.
    EXPECT_TRUE(control == kNewControl || box.readFile("FILME.$SN") == kNewControl) << what;
  }
}

// The next run opens the data set with its three films in their order.
void expectOpensWithItsFilms(const Sandbox& box, const std::string& what) {
  const auto again = box.run("spulwerk", {kLaunchArgument}, kToTable + "<snap table>");
  const auto& t = again.snap("table");
  EXPECT_EQ(t.text(1, 4, 6), "Film 3") << what << "\n" << t.dump();
  EXPECT_EQ(t.text(1, 5, 6), "Film 1") << what;
  EXPECT_EQ(t.text(1, 6, 6), "Film 2") << what;
  EXPECT_EQ(SCREEN_AT(t, 1, 25, " Lesen 1/3 "), " Lesen 1/3 ") << what;
  EXPECT_EQ(box.readFile("FILME.STR"), box.readFile("FILME.DAT") == kOldData ? kOldControl : kNewControl)
      << what;
  for (const char* leftover : {"FILME.$DN", "FILME.$SN", "FILME.$ST", "FILME.$DA"})
    EXPECT_FALSE(box.exists(leftover)) << what << " " << leftover;
}

TEST(Defragment, WritesTheShownRecordsInTheShownOrderAndShowsTheStatus) {
  Sandbox box;
  addDataSetWithDeletions(box);
  const auto r = box.run("spulwerk", {kLaunchArgument},
                         kToTable + "<Down> <Alt-B> d <snap ask> j <snap done> x <snap status> x <snap after>");
  const auto& ask = r.snap("ask");
  EXPECT_TRUE(ask.rowContains(13, "Alle gelöschten Datensätze sind dann verloren - OK ? [J/N]"))
      << ask.dump();
  EXPECT_NE(ask.find(" Achtung ").first, 0);
  expectDefragmented(box.readFile("FILME.DAT"));
  EXPECT_EQ(box.readFile("FILME.STR"), kNewControl);  // the header word stays
  EXPECT_TRUE(r.snap("done").rowContains(
      13, " Defragmentieren des Datensatzes <FILME.DAT> erfolgreich"))
      << r.snap("done").dump();
  const auto& status = r.snap("status");
  EXPECT_EQ(SCREEN_AT(status, 22, 12, "Anzahl Datensätze:    3"), "Anzahl Datensätze:    3") << status.dump();
  EXPECT_EQ(SCREEN_AT(status, 22, 13, "Gelöschte Datensätze: 0 "), "Gelöschte Datensätze: 0 ");
  EXPECT_EQ(SCREEN_AT(status, 22, 18, "XMS verwendet:        ja"), "XMS verwendet:        ja");
  const auto& after = r.snap("after");
  EXPECT_EQ(after.text(1, 4, 6), "Film 3") << after.dump();
  EXPECT_EQ(after.attr(1, 4), 0x3F);  // position 1
  EXPECT_EQ(SCREEN_AT(after, 1, 25, " Lesen 1/3 "), " Lesen 1/3 ");
  for (const char* leftover : {"FILME.$DN", "FILME.$SN"}) EXPECT_FALSE(box.exists(leftover));
}

TEST(Defragment, TheNewFilesKeepTheModeOfTheOldOnes) {
  namespace fs = std::filesystem;
  Sandbox box;
  addDataSetWithDeletions(box);
  for (const char* name : {"FILME.DAT", "FILME.STR"})
    fs::permissions(box.path(name), fs::perms::owner_read | fs::perms::owner_write);
  box.run("spulwerk", {kLaunchArgument}, kToTable + kDefragment + "x x");
  expectDefragmented(box.readFile("FILME.DAT"));
  for (const char* name : {"FILME.DAT", "FILME.STR"})
    EXPECT_EQ(fs::status(box.path(name)).permissions(), fs::perms::owner_read | fs::perms::owner_write)
        << name;
}

TEST(Defragment, NoChangesNothing) {
  Sandbox box;
  addDataSetWithDeletions(box);
  box.run("spulwerk", {kLaunchArgument}, kToTable + "<Alt-B> d n <snap after>");
  EXPECT_EQ(box.readFile("FILME.DAT"), kOldData);
  EXPECT_EQ(box.readFile("FILME.STR"), kOldControl);
}

TEST(Defragment, AllesRueckgaengigRightAfterwardsOnlyMovesToTheFirstPosition) {
  Sandbox box;
  addDataSetWithDeletions(box);
  const auto r = box.run("spulwerk", {kLaunchArgument},
                         kToTable + kDefragment + "x x <Down> <Alt-D> r j <snap after>");
  expectDefragmented(box.readFile("FILME.DAT"));
  EXPECT_EQ(box.readFile("FILME.STR"), words({3, 1, 2, 3}));
  EXPECT_EQ(SCREEN_AT(r.snap("after"), 1, 25, " Lesen 1/3 "), " Lesen 1/3 ");
  EXPECT_EQ(r.snap("after").text(1, 4, 6), "Film 3");
}

TEST(Defragment, WithoutTheCacheTheRecordsComeFromTheDisk) {
  Sandbox box;
  addDataSetWithDeletions(box);
  box.run("spulwerk", {kLaunchArgument}, kToTable + kDefragment + "x x", {{"PC_XMS", "none"}});
  expectDefragmented(box.readFile("FILME.DAT"));
  EXPECT_EQ(box.readFile("FILME.STR"), kNewControl);
}

TEST(Defragment, ARefillOfTheCacheThatFailsGivesItUp) {
  Sandbox box;
  addDataSetWithDeletions(box);
  // 5 moves fill the cache, 3 draw the table, 3 read for the new file: the 12th is the
  // first of the refill.
  const auto r = box.run("spulwerk", {kLaunchArgument},
                         kToTable + kDefragment + "<snap refill> x x <snap status> x",
                         {{"PC_FAULTS", "xmsmove:*#12=169"}});
  EXPECT_TRUE(r.snap("refill").rowContains(
      13, "Zu viele Daten/zu wenig Speicher - Abwicklung jetzt über Festplatte"))
      << r.snap("refill").dump();
  EXPECT_EQ(SCREEN_AT(r.snap("status"), 22, 18, "XMS verwendet:        nein"),
            "XMS verwendet:        nein");
  expectDefragmented(box.readFile("FILME.DAT"));
}

struct FaultCase {
  const char* rule;       // OP:MASK#N, the action added by the test
  bool leavesDataSet;     // an error here closes the data set
};

// Every file operation of a defragmentation, in order.
const FaultCase kDefragmentSteps[] = {
    {"create:FILME.$DN#1", false}, {"write:FILME.$DN#1", false}, {"write:FILME.$DN#2", false},
    {"commit:FILME.$DN#1", false}, {"create:FILME.$SN#1", false}, {"write:FILME.$SN#1", false},
    {"commit:FILME.$SN#1", false}, {"close:FILME.$SN#1", false}, {"rename:FILME.$DN#1", false},
    {"commit:FILME.DAT#1", true},  {"rename:FILME.$SN#1", true},  {"commit:FILME.STR#1", true},
};

TEST(Defragment, AFailingStepGivesItsMessageAndLosesNothing) {
  for (const FaultCase& step : kDefragmentSteps) {
    Sandbox box;
    addDataSetWithDeletions(box);
    const auto r = box.run("spulwerk", {kLaunchArgument},
                           kToTable + kDefragment + "<snap failed> x <snap after>",
                           {{"PC_FAULTS", std::string(step.rule) + "=101"}});
    const auto& failed = r.snap("failed");
    EXPECT_TRUE(failed.rowContains(13, "Öffnen der Zieldatei nicht möglich - Abbruch") ||
                failed.rowContains(13, "Fehler beim Schreiben in Datei aufgetreten - Abbruch") ||
                failed.rowContains(13, "Fehler aufgetreten - Abbruch"))
        << step.rule << "\n" << failed.dump();
    EXPECT_EQ(r.snap("after").text(1, 25, 21) == " Kein Datensatz aktiv", step.leavesDataSet)
        << step.rule << "\n" << r.snap("after").dump();
    expectOldOrNew(box, step.rule);
    expectOpensWithItsFilms(box, step.rule);
  }
}

TEST(Defragment, ACrashAtAnyStepLeavesTheOldDataSetOrTheNewOne) {
  for (const FaultCase& step : kDefragmentSteps) {
    Sandbox box;
    addDataSetWithDeletions(box);
    const auto r = box.run("spulwerk", {kLaunchArgument}, kToTable + kDefragment + "x x",
                           {{"PC_FAULTS", std::string(step.rule) + "=crash"}});
    EXPECT_NE(r.exitCode, 0) << step.rule;
    EXPECT_NE(r.exitCode, 250) << step.rule;
    expectOldOrNew(box, step.rule);
    expectOpensWithItsFilms(box, step.rule);
  }
}

TEST(Defragment, TheFirstFailureMessagesNameTheirSteps) {
  struct Case {
    const char* rule;
    const char* message;
  };
  const Case cases[] = {
      {"create:FILME.$DN=5", "Öffnen der Zieldatei nicht möglich - Abbruch"},
      {"write:FILME.$DN#1=101", "Fehler beim Schreiben in Datei aufgetreten - Abbruch"},
      {"write:FILME.$DN#2=101", "Fehler beim Schreiben in Datei aufgetreten - Abbruch"},
      {"rename:FILME.$DN=5", "Fehler aufgetreten - Abbruch"},
  };
  for (const Case& c : cases) {
    Sandbox box;
    addDataSetWithDeletions(box);
    const auto r = box.run("spulwerk", {kLaunchArgument}, kToTable + kDefragment + "<snap failed> x",
                           {{"PC_FAULTS", c.rule}});
    EXPECT_TRUE(r.snap("failed").rowContains(13, c.message)) << c.rule << "\n" << r.snap("failed").dump();
    EXPECT_EQ(box.readFile("FILME.DAT"), kOldData) << c.rule;
  }
}

// A file size limit makes the disk full for the program started under it: the kernel takes
// what fits and refuses the rest with EFBIG, as a full disk does with ENOSPC. The limit and
// the ignored SIGXFSZ pass on to the program; the screen log stays far below the limit.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, saved_.rlim_max};
    active_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }
  bool active() const { return active_; }

 private:
  rlimit saved_{};
  void (*previous_)(int) = SIG_DFL;
  bool active_ = false;
};

// 300 films of 967 bytes: about 290 KB, more than the 200 KB the disk takes.
void addLargeDataSet(const Sandbox& box) {
  box.installRuntimeFiles();
  box.writeFile("GROSS.DAT", fixtures::dataFile(300));
  std::vector<std::uint16_t> control{300};
  for (std::uint16_t i = 300; i >= 1; --i) control.push_back(i);
  box.writeFile("GROSS.STR", words(control));
}

TEST(DiskFull, DefragmentingAndSavingOnAFullDiskLoseNothing) {
  struct Case {
    std::string keys;
    std::string message;
    std::string temporary;
  };
  const Case cases[] = {
      {kDefragment + "<snap failed> x", "Fehler beim Schreiben in Datei aufgetreten - Abbruch",
       "GROSS.$DN"},
      {kSaveAs + "KOPIE <Enter> <snap failed> x", "Fehler aufgetreten !!! - Abbruch", "KOPIE.$DN"},
  };
  for (const Case& c : cases) {
    Sandbox box;
    addLargeDataSet(box);
    const std::string data = box.readFile("GROSS.DAT");
    const std::string control = box.readFile("GROSS.STR");
    e2e::RunResult r;
    {
      FileSizeLimit limit(200 * 1024);
      ASSERT_TRUE(limit.active());
      r = box.run("spulwerk", {kLaunchArgument}, kToTable + c.keys);
    }
    EXPECT_TRUE(r.snap("failed").rowContains(13, c.message))
        << r.snap("failed").dump();
    EXPECT_EQ(box.readFile("GROSS.DAT"), data);
    EXPECT_EQ(box.readFile("GROSS.STR"), control);
    EXPECT_FALSE(box.exists(c.temporary));
    EXPECT_FALSE(box.exists("KOPIE.DAT"));
  }
}

// --- Speichern unter -----------------------------------------------------------------------

TEST(SaveAs, CopiesBothFilesWithTheDeletedRecordsAndOpensTheCopy) {
  Sandbox box;
  addDataSetWithDeletions(box);
  const auto r = box.run("spulwerk", {kLaunchArgument},
                         kToTable + kSaveAs + "<snap dialog> kopie <Enter> <snap done> x <Esc> "
                                              "<Alt-D> s <snap status> x <Alt-D> r j <snap undone>");
  EXPECT_TRUE(r.snap("done").rowContains(13, "Datensatz <FILME.DAT> unter <KOPIE.DAT> gespeichert "))
      << r.snap("done").dump();
  EXPECT_EQ(box.readFile("kopie.DAT"), kOldData);
  EXPECT_EQ(box.readFile("FILME.DAT"), kOldData);
  EXPECT_EQ(box.readFile("FILME.STR"), kOldControl);
  EXPECT_NE(r.snap("status").find("Datensatz-Dateiname:  kopie.DAT").first, 0)
      << r.snap("status").dump();
  // The deleted records came along: Alles Rückgängig brings them back in the copy.
  EXPECT_EQ(box.readFile("kopie.STR"), words({5, 1, 2, 3, 4, 5}));
  EXPECT_EQ(SCREEN_AT(r.snap("undone"), 1, 25, " Lesen 1/5 "), " Lesen 1/5 ");
  EXPECT_EQ(box.readFile("FILME.STR"), kOldControl);
}

TEST(SaveAs, TheCopyBeforeAnyChangeHasTheSameBytes) {
  Sandbox box;
  addDataSetWithDeletions(box);
  box.run("spulwerk", {kLaunchArgument}, kToTable + kSaveAs + "KOPIE <Enter> x <Esc>");
  EXPECT_EQ(box.readFile("KOPIE.DAT"), kOldData);
  EXPECT_EQ(box.readFile("KOPIE.STR"), kOldControl);
  for (const char* leftover : {"KOPIE.$DN", "KOPIE.$SN"}) EXPECT_FALSE(box.exists(leftover));
}

TEST(SaveAs, TheseTargetsWriteNothing) {
  struct Case {
    const char* typed;
    const char* message;  // empty: none
  };
  const Case cases[] = {
      {"KOPIE.TXT", ""},
      {"", ""},
      {"filme", " Datensatz kann nicht unter seinem eigenen Namen gespeichert werden "},
      {"Filme", " Datensatz kann nicht unter seinem eigenen Namen gespeichert werden "},
      {"..\\\\KOPIE", " Bitte nur einen Namen ohne Laufwerk und Verzeichnis angeben "},
      {"A B", "Fehler aufgetreten !!! - Abbruch"},
  };
  for (const Case& c : cases) {
    Sandbox box;
    addDataSetWithDeletions(box);
    const auto r = box.run("spulwerk", {kLaunchArgument},
                           kToTable + "<snap before> " + kSaveAs + "\"" + c.typed +
                               "\" <Enter> <snap answer> x <snap after>");
    const auto& answer = r.snap("answer");
    if (*c.message)
      EXPECT_TRUE(answer.rowContains(13, c.message)) << c.typed << "\n" << answer.dump();
    else
      EXPECT_EQ(answer.rows, r.snap("before").rows) << c.typed << "\n" << answer.dump();
    EXPECT_EQ(box.readFile("FILME.DAT"), kOldData) << c.typed;
    EXPECT_EQ(box.readFile("FILME.STR"), kOldControl) << c.typed;
    for (const char* name : {"KOPIE.DAT", "KOPIE.TXT", "KOPIE.STR", "KOPIE.$DN", "A B.DAT"})
      EXPECT_FALSE(box.exists(name)) << c.typed << " " << name;
  }
}

// Keys to the table of the data set `file` where Laden lists more than one: the dialog shows
// the entries in directory order, which a first run reads off.
std::string keysToLoad(const Sandbox& box, const std::string& file) {
  const auto r = box.run("spulwerk", {kLaunchArgument}, "<Enter> <Esc> <Alt-D> l <snap list>");
  const auto& list = r.snap("list");
  const auto [column, row] = list.find(file);
  EXPECT_NE(row, 0) << list.dump();
  std::string keys = "<Enter> <Esc> <Alt-D> l ";
  for (int above = 1; above < row; ++above)
    if (list.text(column, above, 12).find(".DAT") != std::string::npos) keys += "<Down> ";
  return keys + "<Enter> <Esc> ";
}

TEST(SaveAs, AnExistingTargetIsOverwrittenOnlyAfterTheQuestionAndItsOldFileGoes) {
  for (const bool yes : {false, true}) {
    Sandbox box;
    addDataSetWithDeletions(box);
    box.writeFile("KOPIE.DAT", fixtures::dataFile(1));
    box.writeFile("KOPIE.STR", words({1, 1}));
    box.writeFile("KOPIE.OLD", "alt");
    const auto r = box.run("spulwerk", {kLaunchArgument},
                           keysToLoad(box, "FILME.DAT") + kSaveAs + "KOPIE <Enter> <snap ask> " + (yes ? "j" : "n") +
                               " <snap answered> x");
    EXPECT_TRUE(r.snap("ask").rowContains(13, "Datei existiert schon - Datei überschreiben ? [J/N]"))
        << r.snap("ask").dump();
    EXPECT_EQ(box.readFile("KOPIE.DAT"), yes ? kOldData : fixtures::dataFile(1));
    EXPECT_EQ(box.readFile("KOPIE.STR"), yes ? kOldControl : words({1, 1}));
    EXPECT_EQ(box.exists("KOPIE.OLD"), !yes);
  }
}

// Records beyond physical number 65535 are out of reach of a control file's words, but they
// are part of the data file and the copy takes them as they are. The data file is sparse:
// only its first records and the last one hold bytes on the disk.
TEST(SaveAs, CopiesRecordsBeyondTheLast16BitNumberAsTheyAre) {
  Sandbox box;
  box.installRuntimeFiles();
  constexpr std::uint64_t kLast = 65537;
  {
    std::ofstream data(box.path("GROSS.DAT"), std::ios::binary);
    data << fixtures::dataFile(2);
    data.seekp(static_cast<std::streamoff>(kLast * fixtures::kRecordSize));
    data << fixtures::film("Ganz hinten");
  }
  box.writeFile("GROSS.STR", words({2, 1, 2}));
  box.run("spulwerk", {kLaunchArgument}, kToTable + kSaveAs + "KOPIE <Enter> x <Esc>",
          {{"PC_XMS", "none"}});
  const std::string copy = box.readFile("KOPIE.DAT");
  ASSERT_EQ(copy.size(), (kLast + 1) * fixtures::kRecordSize);
  EXPECT_TRUE(copy == box.readFile("GROSS.DAT"));
  EXPECT_EQ(copy.substr(kLast * fixtures::kRecordSize), fixtures::film("Ganz hinten"));
}

// A write-protected file of the target cannot be replaced (DOS refuses it): the copy is
// refused before anything is written, so no half copy and no temporary is left behind.
TEST(SaveAs, AWriteProtectedTargetIsRefusedAndLeftAsItWas) {
  namespace fs = std::filesystem;
  for (const char* protectedFile : {"KOPIE.DAT", "KOPIE.STR"}) {
    Sandbox box;
    addDataSetWithDeletions(box);
    box.writeFile("KOPIE.DAT", fixtures::dataFile(1));
    box.writeFile("KOPIE.STR", words({1, 1}));
    fs::permissions(box.path(protectedFile), fs::perms::owner_read | fs::perms::group_read);
    const auto r = box.run("spulwerk", {kLaunchArgument},
                           keysToLoad(box, "FILME.DAT") + kSaveAs + "KOPIE <Enter> j <snap failed> x "
                               "<Alt-D> s <snap status>");
    EXPECT_TRUE(r.snap("failed").rowContains(13, "Fehler aufgetreten !!! - Abbruch"))
        << protectedFile << "\n" << r.snap("failed").dump();
    EXPECT_NE(r.snap("status").find("Datensatz-Dateiname:  FILME.DAT").first, 0) << protectedFile;
    EXPECT_EQ(box.readFile("KOPIE.DAT"), fixtures::dataFile(1)) << protectedFile;
    EXPECT_EQ(box.readFile("KOPIE.STR"), words({1, 1})) << protectedFile;
    for (const char* leftover : {"KOPIE.$DN", "KOPIE.$SN"})
      EXPECT_FALSE(box.exists(leftover)) << protectedFile << " " << leftover;
  }
}

// Every file operation of Speichern unter, in order; from the rename of the data file on, the
// copy is in place and its next opening completes it.
const FaultCase kSaveAsSteps[] = {
    {"create:KOPIE.$DN#1", false}, {"write:KOPIE.$DN#1", false},  {"commit:KOPIE.$DN#1", false},
    {"create:KOPIE.$SN#1", false}, {"write:KOPIE.$SN#1", false},  {"commit:KOPIE.$SN#1", false},
    {"close:KOPIE.$SN#1", false},  {"rename:KOPIE.$DN#1", false}, {"commit:KOPIE.DAT#1", true},
    {"rename:KOPIE.$SN#1", true},  {"commit:KOPIE.STR#1", true},
};

// The copy is absent, or it opens (alone in its directory) with its films.
void expectNoCopyOrAWholeOne(const Sandbox& box, const std::string& what) {
  EXPECT_EQ(box.readFile("FILME.DAT"), kOldData) << what;
  EXPECT_EQ(box.readFile("FILME.STR"), kOldControl) << what;
  if (!box.exists("KOPIE.DAT")) {
    EXPECT_FALSE(box.exists("KOPIE.STR")) << what;
    return;
  }
  EXPECT_EQ(box.readFile("KOPIE.DAT"), kOldData) << what;
  Sandbox alone;
  alone.installRuntimeFiles();
  for (const char* name : {"KOPIE.DAT", "KOPIE.STR", "KOPIE.$SN", "KOPIE.$DN"})
    if (box.exists(name)) alone.writeFile(name, box.readFile(name));
  const auto again = alone.run("spulwerk", {kLaunchArgument}, kToTable + "<snap table>");
  EXPECT_EQ(again.snap("table").text(1, 4, 6), "Film 3") << what << "\n" << again.snap("table").dump();
  EXPECT_EQ(alone.readFile("KOPIE.STR"), kOldControl) << what;
  EXPECT_FALSE(alone.exists("KOPIE.$SN")) << what;
}

TEST(SaveAs, AFailingStepLeavesTheDataSetOpenAndNoHalfCopy) {
  for (const FaultCase& step : kSaveAsSteps) {
    Sandbox box;
    addDataSetWithDeletions(box);
    const auto r = box.run("spulwerk", {kLaunchArgument},
                           kToTable + kSaveAs + "KOPIE <Enter> <snap failed> x <Alt-D> s <snap status>",
                           {{"PC_FAULTS", std::string(step.rule) + "=101"}});
    EXPECT_TRUE(r.snap("failed").rowContains(13, "Fehler aufgetreten !!! - Abbruch"))
        << step.rule << "\n" << r.snap("failed").dump();
    EXPECT_NE(r.snap("status").find("Datensatz-Dateiname:  FILME.DAT").first, 0)
        << step.rule << "\n" << r.snap("status").dump();
    EXPECT_EQ(box.exists("KOPIE.DAT"), step.leavesDataSet) << step.rule;
    expectNoCopyOrAWholeOne(box, step.rule);
  }
}

TEST(SaveAs, ACrashAtAnyStepLeavesNoHalfCopy) {
  for (const FaultCase& step : kSaveAsSteps) {
    Sandbox box;
    addDataSetWithDeletions(box);
    box.run("spulwerk", {kLaunchArgument}, kToTable + kSaveAs + "KOPIE <Enter> x",
            {{"PC_FAULTS", std::string(step.rule) + "=crash"}});
    expectNoCopyOrAWholeOne(box, step.rule);
    // The original alone in the directory, so that Laden's first entry is it.
    for (const char* name : {"KOPIE.DAT", "KOPIE.STR", "KOPIE.$SN", "KOPIE.$DN"})
      std::filesystem::remove(box.path(name));
    expectOpensWithItsFilms(box, step.rule);
  }
}

}  // namespace
