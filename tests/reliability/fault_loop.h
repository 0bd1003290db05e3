// The loop driver of the reliability tests: one writing command at a time, its file
// operations counted from a trace, then the command run again once for each operation with
// that operation failing (each DOS error that can happen there) or the process killed
// before it, and after each run the next start of the program must find the files exactly
// as they were before the command or exactly as the command leaves them.
#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/e2e.h"

namespace reliability {

// One writing command, a row of the loop's table.
struct Command {
  std::string name;                  // the test's name
  std::string program;               // "spulwerk" or "zeilomat"
  void (*fixture)(const e2e::Sandbox&);
  // Keys; "{NAME.EXT}" stands for the keys that pick that file in an open file dialog.
  std::string setup;                 // keys that lead to the command and write nothing
  std::string keys;                  // the command's own keys
  std::vector<std::string> dataSets; // data sets the next start opens, by name ("FILME")
  std::string output;                // a file that a failed command may leave cut short
  // The data files' bytes are judged too, not only the films the data set shows: for the
  // commands that must leave the data file as it was or replace it whole. (Appending and
  // changing a film write the new record before the control file names it, so that an
  // interruption may leave an unnamed record behind, which nothing shows.)
  bool wholeDataFiles = false;
  // The operations (their trace lines) whose failure the command rightly passes over without
  // a word, since nothing of what it was asked to do depends on them. Any other operation
  // that fails must be told, by a message or the fatal-error report, whatever state the
  // files are left in.
  std::vector<std::string> mayFailUnsaid = {};
};

// GoogleTest names a row by its name rather than by its bytes.
inline void PrintTo(const Command& command, std::ostream* out) { *out << command.name; }

// What the files of a sandbox hold once the next start has opened its data sets: each data
// set as its control file's header word and the films it lists, in their order; every other
// file (but the run-time files, the logs and control files without a data file) as its bytes. Command::wholeDataFiles adds the
// data files' bytes.
using FileState = std::map<std::string, std::string>;

// How the runs of one command ended.
struct LoopCounts {
  int operations = 0;
  std::map<std::string, int> operationKinds;  // "write" -> how many of the command's operations
  int runs = 0;
  std::map<std::string, int> outcomes;        // "before, message", "after", "crash, before", ...
  std::string summary(const std::string& commandName) const;
};

// Runs the whole loop for the command; failures are reported through GoogleTest.
LoopCounts runFaultLoop(const Command& command);

// What a run of the command must end in, from a run without faults in a fresh sandbox, and
// the file operations of that run (the command's from firstOfCommand on).
struct Expectations {
  FileState before, after;
  std::vector<std::string> trace;
  std::size_t firstOfCommand = 0;
};
Expectations expectationsOf(const Command& command);

// Runs the keys before the command and the command in box, whose fixture is in place. The
// screen log and the trace go into box unless paths are given; a screen log on "/dev/stdout"
// is read from the program's output.
e2e::RunResult runCommand(const e2e::Sandbox& box, const Command& command,
                          const std::string& faults, const std::string& screenLog = "",
                          const std::string& tracePath = "");

// Judges a run of the command in box: no hang, no sanitizer report, the message or the
// fatal-error report (or the crash), and after the next start the state before or after.
// Returns how it ended ("message, before", "crash, after", ...).
std::string judgeRun(const e2e::Sandbox& box, const Command& command, const Expectations& e,
                     const e2e::RunResult& r, bool crashed, const std::string& context);

}  // namespace reliability
