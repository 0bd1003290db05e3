// Printing through a real spooler: a CUPS daemon of the test's own (private configuration,
// a local socket, a raw queue whose printer appends to a file), fed by SPULWERK with
// PC_PRINTER=cmd:lp -d QUEUE. Needs Debian's cups-daemon, cups-client and cups-bsd, which
// scripts/install-deps installs.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/e2e.h"

// Starts a private print daemon inside the test's sandbox, prints to it from the real program and
// compares the bytes that arrive in a file. A test first creates the Sandbox, then PrivateCups on
// top of it, and calls start before addQueue, since a queue needs a running daemon. The program
// reaches the daemon through the environment variable CUPS_SERVER, which client sets for the
// command line tools too. Printing is asynchronous, so waitForBytes polls the captured file
// instead of reading it once. Where no daemon can be started, the tests are skipped and do not
// fail.
extern char** environ;

namespace {

using e2e::kLaunchArgument;
using e2e::Sandbox;

// Returns the first executable of that name, or an empty string. The fixed list includes the sbin
// directories, which an ordinary user's PATH often lacks.
std::string programPath(const std::string& name) {
  for (const char* dir : {"/usr/sbin", "/usr/bin", "/sbin", "/bin"}) {
    const std::string path = std::string(dir) + "/" + name;
    if (::access(path.c_str(), X_OK) == 0) return path;
  }
  return "";
}

// A cupsd with everything under `root`, listening on root/cups.sock only.
class PrivateCups {
 public:
  explicit PrivateCups(const Sandbox& box) : box_(box), root_(box.path("cups")) {}
  // SIGTERM asks the daemon to end, and the blocking waitpid collects it so that no zombie
  // remains. The check of pid_ is essential: kill with -1 would signal every process this user may
  // signal.
  ~PrivateCups() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
  }

  // Empty when the daemon runs; otherwise why it could not be started.
  std::string start() {
    const std::string cupsd = programPath("cupsd");
    if (cupsd.empty()) return "cupsd is not installed";
    namespace fs = std::filesystem;
    // create_directories also makes the parents, so "bin/backend" provides the bin directory that
    // the links below are put into.
    for (const char* dir : {"spool", "cache", "state", "tmp", "log", "ppd", "bin/backend"})
      fs::create_directories(root_ + "/" + dir);
    // ServerBin points to the private tree, so the system's helper directories are linked in where
    // they exist. The backend directory is left out because it is a real one here and holds the
    // capture script.
    for (const char* dir : {"filter", "daemon", "notifier", "cgi-bin", "monitor", "driver"})
      if (fs::exists(std::string("/usr/lib/cups/") + dir))
        fs::create_directory_symlink(std::string("/usr/lib/cups/") + dir, root_ + "/bin/" + dir);
    box_.writeFile("cups/cupsd.conf", "Listen " + socket() +
                                          "\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                                          "<Location />\n  Order allow,deny\n  Allow all\n"
                                          "</Location>\n");
    box_.writeFile("cups/cups-files.conf",
                   "ServerRoot " + root_ + "\nServerBin " + root_ + "/bin\nRequestRoot " + root_ +
                       "/spool\nCacheDir " + root_ + "/cache\nStateDir " + root_ +
                       "/state\nTempDir " + root_ + "/tmp\nErrorLog " + root_ +
                       "/log/error_log\nAccessLog " + root_ + "/log/access_log\nPageLog " +
                       root_ + "/log/page_log\nSystemGroup root\n");
    // The printer: a backend that appends each job to the path its device URI names. Mode
    // 0700 makes cupsd run it as the daemon's own user.
    box_.writeFile("cups/bin/backend/capture",
                   "#!/bin/sh\n"
                   "[ $# -eq 0 ] && { echo 'direct capture \"Unknown\" \"Capture\"'; exit 0; }\n"
                   "out=\"${DEVICE_URI#capture:}\"\n"
                   "if [ $# -ge 6 ]; then cat \"$6\" >> \"$out\"; else cat >> \"$out\"; fi\n");
    ::chmod((root_ + "/bin/backend/capture").c_str(), 0700);

    // With -f the daemon stays in the foreground and remains our child. If it went to the
    // background, pid_ would name a process that has already ended, and start would report a
    // failure.
    std::vector<std::string> args{cupsd, "-f", "-c", root_ + "/cupsd.conf", "-s",
                                  root_ + "/cups-files.conf"};
    // argv only points into the strings of args, so args must stay alive and unchanged until the
    // spawn. The list must end with a null pointer.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // The daemon's early complaints go to a file, because start quotes them when the daemon ends
    // at once.
    posix_spawn_file_actions_addopen(&actions, 2, (root_ + "/log/stderr").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // posix_spawn returns the error number itself and need not set errno, hence strerror(error)
    // below.
    const int error = posix_spawn(&pid_, cupsd.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
      // After a failed spawn the content of pid_ is unspecified; -1 keeps the destructor from
      // signalling a foreign process.
      pid_ = -1;
      return "cupsd cannot be started: " + std::string(std::strerror(error));
    }
    // Up to 200 rounds with a pause of 50 ms give the daemon about 10 seconds, plus the time the
    // lpstat calls take.
    for (int i = 0; i < 200; ++i) {
      if (client("lpstat -r") == 0) return "";
      int status = 0;
      // WNOHANG only looks and does not block. A match means the child is already reaped and its
      // number may be reused, so pid_ is reset before returning.
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return "cupsd ended at once: " + box_.readFile("cups/log/stderr") +
               box_.readFile("cups/log/error_log");
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The daemon still runs in this case; pid_ stays set, so the destructor ends it.
    return "cupsd does not answer on " + socket();
  }

  std::string socket() const { return root_ + "/cups.sock"; }
  // Runs a CUPS client command against this daemon; its exit status. What it said is kept
  // in the file cups/client.out.
  int client(const std::string& command) const {
    // Each call overwrites client.out, so after a failure it holds the output of the latest
    // command only.
    const std::string line =
        "CUPS_SERVER='" + socket() + "' " + command + " >'" + root_ + "/client.out' 2>&1";
    return WEXITSTATUS(std::system(line.c_str()));
  }
  // The queue, once the daemon takes it (right after its start it may still refuse).
  bool addQueue(const std::string& name, const std::string& deviceUri) {
    // 100 tries with pauses of 50 ms, about 5 seconds. The last refusal stays in client.out, which
    // the test prints when this returns false.
    for (int i = 0; i < 100; ++i) {
      if (client("lpadmin -p " + name + " -E -v '" + deviceUri + "'") == 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

 private:
  // Only a reference: the Sandbox must be declared before this object, so that it is destroyed
  // after the daemon has ended.
  const Sandbox& box_;
  std::string root_;
  pid_t pid_ = -1;
};

// Waits until the file holds at least `bytes` bytes (the spooler works on its own time).
std::string waitForBytes(const Sandbox& box, const std::string& name, std::size_t bytes) {
  std::string content;
  // At most 600 pauses of 50 ms, about 30 seconds. A file that does not exist yet counts as empty.
  // On a timeout the partial content is returned, so the caller's comparison shows what is
  // missing.
  for (int i = 0; i < 600; ++i) {
    content = box.exists(name) ? box.readFile(name) : "";
    if (content.size() >= bytes) return content;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return content;
}

TEST(Spooler, TheTableHeaderArrivesThroughCupsInUtf8OrAsThePcsBytes) {
  Sandbox box;
  PrivateCups cups(box);
  const std::string why = cups.start();
  if (!why.empty()) GTEST_SKIP() << "no private CUPS daemon: " << why;
  // The scheme "capture:" selects the backend script of that name, which strips it and appends the
  // job to the remaining path.
  ASSERT_TRUE(cups.addQueue("SPULWERK", "capture:" + box.path("arrived")))
      << box.readFile("cups/client.out") << box.readFile("cups/log/error_log");

  box.installRuntimeFiles();
  ASSERT_EQ(std::system((std::string(SPULWERK_BIN_DIR) + "/mkdataset --synthetic 3 '" +
                         box.path("FILME") + "' >/dev/null").c_str()),
            0);
  // Layout 2 (one cursor-right), whose header has an umlaut; Alt-K prints it.
  const std::string keys = "<Enter> <Esc> <Alt-D> l <Enter> <Esc> <Right> <Alt-K>";
  std::map<std::string, std::string> env{{"PC_PRINTER", "cmd:lp -d SPULWERK -t 'Spulwerk Liste'"},
                                         {"CUPS_SERVER", cups.socket()}};
  const auto utf8 = box.run("spulwerk", {kLaunchArgument}, keys, env);
  // The script runs out while the program waits for the next key, which ends it with 250; this is
  // the normal end here.
  EXPECT_EQ(utf8.exitCode, 250);
  EXPECT_EQ(utf8.stderrText, "");

  const std::string header = "               Film-Titel               │    Land/Jahr     │  Quelle  │Länge│FSK";
  // The line characters take three bytes each in UTF-8, so they are appended in a loop;
  // std::string(40, c) repeats single bytes only. The parts 40, 18, 10, 5 and 3 with four
  // crossings make 80 columns.
  std::string separator;
  for (int i = 0; i < 40; ++i) separator += "─";
  separator += "┼";
  for (int i = 0; i < 18; ++i) separator += "─";
  separator += "┼──────────┼─────┼───";
  const std::string expectedUtf8 = header + "\r\n" + separator + "\r\n";
  EXPECT_EQ(waitForBytes(box, "arrived", expectedUtf8.size()), expectedUtf8);

  env["PC_PRINTER_CHARSET"] = "cp437";
  box.run("spulwerk", {kLaunchArgument}, keys, env);
  // In code page 437 each character is one byte: B3, C4 and C5 are the lines, 84 is the umlaut.
  // "FSK" stands in a literal of its own because its F would otherwise be read as a further digit
  // of \xB3.
  const std::string expectedCp437 =
      "               Film-Titel               \xB3    Land/Jahr     \xB3  Quelle  \xB3L\x84nge\xB3"
      "FSK\r\n" + std::string(40, '\xC4') + "\xC5" + std::string(18, '\xC4') + "\xC5" +
      std::string(10, '\xC4') + "\xC5" + std::string(5, '\xC4') + "\xC5" + std::string(3, '\xC4') +
      "\r\n";
  // The backend appends, so the second job follows the first: 333 bytes of UTF-8 and 164 of code
  // page 437 make 497. Waiting for 164 alone would return at once with the first job's bytes.
  EXPECT_EQ(waitForBytes(box, "arrived", expectedUtf8.size() + expectedCp437.size()),
            expectedUtf8 + expectedCp437);
}

TEST(Spooler, AQueueTheSpoolerDoesNotKnowEndsTheJobWithItsComplaintOnStderr) {
  Sandbox box;
  PrivateCups cups(box);
  const std::string why = cups.start();
  if (!why.empty()) GTEST_SKIP() << "no private CUPS daemon: " << why;
  box.installRuntimeFiles();
  ASSERT_EQ(std::system((std::string(SPULWERK_BIN_DIR) + "/mkdataset --synthetic 3 '" +
                         box.path("FILME") + "' >/dev/null").c_str()),
            0);
  const auto r = box.run("spulwerk", {kLaunchArgument},
                         "<Enter> <Esc> <Alt-D> l <Enter> <Esc> <Alt-K> <snap s> <Enter>",
                         {{"PC_PRINTER", "cmd:lp -d GIBTESNICHT"}, {"CUPS_SERVER", cups.socket()}});
  EXPECT_TRUE(r.snap("s").rowContains(13, "Fehler aufgetreten - Drucken abgebrochen")) << r.snap("s").dump();
  // The number after this text is left open, as it is lp that chooses its exit status.
  EXPECT_NE(r.stderrText.find("PC_PRINTER: cmd: lp -d GIBTESNICHT ended with exit status"),
            std::string::npos)
      << r.stderrText;
}

}  // namespace
