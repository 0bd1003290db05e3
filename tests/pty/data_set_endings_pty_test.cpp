// SPULWERK on a terminal with a data set open, ended by a signal, a crash or a lost terminal
// while a change is being typed, or while a film is being stored: the data set holds exactly
// what was stored before (or, in the middle of storing, exactly the state before or after
// the film), nothing of the unfinished edit, its lock goes with the program, and the next
// start finds no temporary file left over.
#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "pc/file_lock.h"
#include "tests/e2e/file_dialog_keys.h"
#include "tests/e2e/fixtures.h"
#include "tests/pty/spulwerk_on_pty.h"
#include "tests/support/e2e.h"

namespace {

using e2e::Sandbox;
using ptytest::PtySession;
using ptytest::SpulwerkOnPty;

// The film appended and stored before the ending. Its title is longer than any title the
// record buffer held before ("Film 1" .. "Film 3"), so every byte of the new record is known:
// the fixture's records have the same filler behind every field.
const std::string kStoredTitle = "Gespeicherter Film";
// Typed into the title of a film in the change form, never confirmed.
const std::string kUnsavedText = "Ungespeichert";

// What the program leaves in the sandbox on its own: its machine state, and the headless
// run's key script and screen log.
const std::set<std::string> kRunFiles = {"pc-state-first", "pc-state-second", ".keys",
                                         "screen.log"};

struct Ending {
  std::string what;
  std::function<void(PtySession&)> deliver;
  int signal;  // the signal the program dies of; 0: it ends through its normal exit
  bool crash;  // a fault signal, which AddressSanitizer's own handler may take over
  bool terminalStays;
};

// Empty when the file holds exactly the expected bytes; else where it departs from them.
std::string departure(const Sandbox& box, const std::string& name, const std::string& expected) {
  const std::string actual = box.readFile(name);
  if (actual == expected) return "";
  std::size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  return name + ": " + std::to_string(actual.size()) + " bytes, expected " +
         std::to_string(expected.size()) + "; the first difference at byte " + std::to_string(at) +
         " (record " + std::to_string(at / fixtures::kRecordSize) + ")";
}

std::string describe(int status) {
  if (WIFEXITED(status)) return "exit code " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return std::string("signal ") + strsignal(WTERMSIG(status));
  return "status " + std::to_string(status);
}

bool endedAsExpected(int status, const Ending& ending) {
  // A hang-up ends the program the way a shell reports a job SIGHUP ended.
  if (ending.signal == 0) return WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGHUP;
  if (WIFSIGNALED(status) && WTERMSIG(status) == ending.signal) return true;
#if defined(__SANITIZE_ADDRESS__)
  // AddressSanitizer reports a fault signal itself (SIGSEGV always, SIGABRT with
  // handle_abort) and ends with its own exit code.
  if (ending.crash) return WIFEXITED(status) && WEXITSTATUS(status) != 0;
#endif
  return false;
}

// Stores a new film with F7 and starts changing it with F3: its title is being edited when
// the ending comes.
bool storeOneAndStartEditing(SpulwerkOnPty& program) {
  PtySession& session = program.session();
  session.send("\x1b[18~");  // F7
  if (!program.waitInRow(24, "Datensatz anh")) return false;
  session.send(kStoredTitle + "\x1b");
  if (!program.waitInRow(12, "Datensatz speichern")) return false;
  session.send("j");
  if (!program.waitInRow(24, "Lesen 4/4")) return false;
  session.send("\x1bOR");  // F3: the new film, under the cursor bar, in the change form
  if (!program.waitInRow(24, "Datensatz ändern")) return false;
  session.send(kUnsavedText);
  return session.waitFor([&] { return session.screen().find(kUnsavedText) != std::string::npos; },
                         "the unsaved text on the screen");
}

void killJob(PtySession& session, int sig) { ::kill(session.job(), sig); }

std::vector<Ending> allEndings() {
  return {
      {"SIGTERM", [](PtySession& s) { killJob(s, SIGTERM); }, SIGTERM, false, true},
      {"SIGHUP", [](PtySession& s) { killJob(s, SIGHUP); }, 0, false, true},
      {"SIGINT", [](PtySession& s) { killJob(s, SIGINT); }, SIGINT, false, true},
      {"SIGQUIT", [](PtySession& s) { killJob(s, SIGQUIT); }, SIGQUIT, false, true},
      {"SIGSEGV", [](PtySession& s) { killJob(s, SIGSEGV); }, SIGSEGV, true, true},
      {"SIGABRT", [](PtySession& s) { killJob(s, SIGABRT); }, SIGABRT, true, true},
      {"the terminal closed", [](PtySession& s) { s.closeMaster(); }, 0, false, false},
      {"the terminal closed, then the shell's SIGHUP",
       [](PtySession& s) {
         s.closeMaster();
         killJob(s, SIGHUP);
       },
       0, false, false},
  };
}

// A sandbox with FILME (and no intro picture: the program starts at the help page, six
// seconds sooner); names() lists the files in it.
class FilmeBox : public Sandbox {
 public:
  FilmeBox() {
    ptytest::writeFilme(*this);
    std::filesystem::remove(path("SPULWERK.ITR"));
  }
  std::set<std::string> names() const {
    std::set<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir()))
      found.insert(entry.path().filename().string());
    return found;
  }
};

// The next start in the same directory, where the program opens FILME: it clears what an
// interrupted change left behind. The screen once it is open.
e2e::Snapshot openInTheNextStart(const Sandbox& box) {
  const auto next =
      box.run("spulwerk", {e2e::kLaunchArgument},
              "<Esc> <Alt-D> l " + fixtures::pick(box, "FILME.DAT") + "<Esc> <snap opened>",
              {{"PC_STATE", box.path("pc-state-second")}});
  return next.snap("opened");
}

void expectUnlocked(const Sandbox& box) {
  pc::HostFileLock lock;
  EXPECT_EQ(lock.acquire(box.path("FILME.DAT")), pc::LockResult::Locked)
      << "the data set is still locked";
}

// Nothing in the box but what was there before the program and its run files.
void expectNothingLeft(const FilmeBox& box, const std::set<std::string>& before) {
  for (const std::string& name : box.names())
    EXPECT_TRUE(before.count(name) == 1 || kRunFiles.count(name) == 1)
        << name << " is left in the sandbox";
}

const std::string kFilmeDat = fixtures::dataFile(3);
const std::string kFilmeStr = fixtures::words({3, 3, 1, 2});
const std::string kStoredDat = kFilmeDat + fixtures::film(kStoredTitle);
const std::string kStoredStr = fixtures::words({3, 3, 1, 2, 4});

TEST(DataSetEndingsOnPty, NoEndingDamagesTheDataSetOrLeavesItLocked) {
  for (const Ending& ending : allEndings()) {
    SCOPED_TRACE(ending.what);
    FilmeBox box;
    const std::set<std::string> before = box.names();

    SpulwerkOnPty program(box, "pc-state-first");
    ASSERT_TRUE(program.openFilme()) << program.session().screen();
    ASSERT_TRUE(storeOneAndStartEditing(program)) << program.session().screen();
    // The stored film is on disk before the ending: what the files hold afterwards is the
    // ending's doing.
    ASSERT_EQ(departure(box, "FILME.DAT", kStoredDat), "");
    ASSERT_EQ(departure(box, "FILME.STR", kStoredStr), "");

    ending.deliver(program.session());
    program.session().finish();
    const int status = program.session().jobStatus();
    EXPECT_TRUE(endedAsExpected(status, ending)) << describe(status);
    if (ending.terminalStays) {
      EXPECT_TRUE(program.session().restored());
    }

    EXPECT_EQ(departure(box, "FILME.DAT", kStoredDat), "");
    EXPECT_EQ(departure(box, "FILME.STR", kStoredStr), "");
    EXPECT_EQ(box.readFile("FILME.DAT").find(kUnsavedText), std::string::npos)
        << "the unsaved edit is in the data file";
    expectUnlocked(box);

    const e2e::Snapshot opened = openInTheNextStart(box);
    EXPECT_TRUE(opened.rowContains(25, "Lesen 1/4")) << opened.dump();
    EXPECT_EQ(departure(box, "FILME.DAT", kStoredDat), "");
    EXPECT_EQ(departure(box, "FILME.STR", kStoredStr), "");
    expectNothingLeft(box, before);
  }
}

// The ending comes while the new film is being stored: the program stops (PC_FAULTS "stop")
// before one of the file operations, gets the ending there, and is continued. A signal ends
// it on the spot, which leaves the data set as it was before the film (a record in the data
// file that the control file does not name is no film); a hang-up lets it finish storing and
// end at its next wait for a key. Either way the next start finds a whole data set and
// clears the temporary file.
TEST(DataSetEndingsOnPty, AnEndingWhileAFilmIsStoredLeavesTheDataSetBeforeOrAfterIt) {
  struct Moment {
    std::string what;
    std::string fault;
    std::string datWhenCut;   // FILME.DAT when a signal ends the program there
    bool controlTempWhenCut;  // FILME.$ST is there until the next start
  };
  const Moment moments[] = {
      {"before the film is written", "write:FILME.DAT#1=stop", kFilmeDat, false},
      {"the new control file written, before it replaces FILME.STR", "rename:FILME.$ST#1=stop",
       kStoredDat, true},
  };
  for (const Moment& moment : moments) {
    for (const Ending& ending : allEndings()) {
      SCOPED_TRACE(moment.what + ", " + ending.what);
      FilmeBox box;
      const std::set<std::string> before = box.names();

      SpulwerkOnPty program(box, "pc-state-first", moment.fault);
      PtySession& session = program.session();
      ASSERT_TRUE(program.openFilme()) << session.screen();
      session.send("\x1b[18~");  // F7
      ASSERT_TRUE(program.waitInRow(24, "Datensatz anh"));
      session.send(kStoredTitle + "\x1b");
      ASSERT_TRUE(program.waitInRow(12, "Datensatz speichern"));
      session.send("j");
      ASSERT_TRUE(session.waitFor([&] { return session.jobState() == 'T'; },
                                  "the program stopped at the file operation"));
      ending.deliver(session);
      ::kill(session.job(), SIGCONT);
      session.finish();
      const int status = session.jobStatus();
      EXPECT_TRUE(endedAsExpected(status, ending)) << describe(status);
      if (ending.terminalStays) {
        EXPECT_TRUE(session.restored());
      }

      const bool cut = ending.signal != 0;
      EXPECT_EQ(departure(box, "FILME.DAT", cut ? moment.datWhenCut : kStoredDat), "");
      EXPECT_EQ(departure(box, "FILME.STR", cut ? kFilmeStr : kStoredStr), "");
      EXPECT_EQ(box.exists("FILME.$ST"), cut && moment.controlTempWhenCut);
      expectUnlocked(box);

      const e2e::Snapshot opened = openInTheNextStart(box);
      EXPECT_TRUE(opened.rowContains(25, cut ? "Lesen 1/3" : "Lesen 1/4")) << opened.dump();
      EXPECT_EQ(departure(box, "FILME.STR", cut ? kFilmeStr : kStoredStr), "");
      expectNothingLeft(box, before);
    }
  }
}

}  // namespace
