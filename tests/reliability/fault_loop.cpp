#include "tests/reliability/fault_loop.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <set>
#include <sstream>

#include "tests/e2e/file_dialog_keys.h"

namespace reliability {

namespace {

using e2e::RunResult;
using e2e::Sandbox;

constexpr std::size_t kRecordSize = 967;
constexpr int kKilled = 128 + 9;      // SIGKILL, what a "crash" rule does
constexpr int kKeysUsedUp = 250;      // the normal end of a key script
const std::string kTraceName = ".trace";

// Files the loop does not judge: the programs' run-time files, the screen log, the emulated
// PC's state, the simulated printer's paper and the key and trace files of the driver.
bool ignored(const std::string& name) {
  return name.empty() || name[0] == '.' || name == "SPULWERK.HLP" || name == "SPULWERK.ITR" ||
         name == "screen.log" || name == "pc-state" || name == "paper.txt";
}

bool hasExtension(const std::string& name, const std::string& extension) {
  return name.size() > extension.size() &&
         name.compare(name.size() - extension.size(), extension.size(), extension) == 0;
}

std::string stem(const std::string& name) { return name.substr(0, name.rfind('.')); }

// A data set as what it shows: the control file's header word, then each film it lists.
std::string dataSetState(const std::string& data, const std::string& control) {
  std::ostringstream out;
  if (control.size() < 2 || control.size() % 2 != 0) return "control file of " +
                                                           std::to_string(control.size()) + " bytes";
  const auto word = [&](std::size_t i) {
    return static_cast<unsigned>(static_cast<unsigned char>(control[2 * i]) |
                                 (static_cast<unsigned char>(control[2 * i + 1]) << 8));
  };
  out << "header " << word(0) << "\n";
  for (std::size_t i = 1; i < control.size() / 2; ++i) {
    const std::size_t at = std::size_t{word(i)} * kRecordSize;
    if (word(i) == 0 || at + kRecordSize > data.size()) {
      out << "entry " << i << " names record " << word(i) << ", not in the data file\n";
      continue;
    }
    const std::string record = data.substr(at, kRecordSize);
    // The title on a line of its own, so that a difference reads well; then every byte.
    out << "film \"" << record.substr(1, static_cast<unsigned char>(record[0]) % 41) << "\"\n"
        << record << "\n";
  }
  return out.str();
}

FileState stateOf(const Sandbox& box, const Command& command) {
  FileState state;
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(box.dir()))
    if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
  for (const std::string& name : names) {
    if (ignored(name)) continue;
    // A control file without its data file is no data set: nothing opens or shows it (it is
    // what an interrupted Datei/Löschen leaves, which removes the data file first).
    if (hasExtension(name, ".STR")) continue;
    if (hasExtension(name, ".DAT") && box.exists(stem(name) + ".STR")) {
      state[stem(name) + " (data set)"] =
          dataSetState(box.readFile(name), box.readFile(stem(name) + ".STR"));
      if (command.wholeDataFiles) state[name] = box.readFile(name);
    } else {
      state[name] = box.readFile(name);
    }
  }
  return state;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

std::string describe(const FileState& state) {
  std::string text;
  for (const auto& [name, content] : state) {
    text += "  " + name + ":\n";
    if (name.find("(data set)") != std::string::npos) {
      for (const std::string& line : lines(content))
        if (line.rfind("film \"", 0) == 0 || line.rfind("header", 0) == 0 ||
            line.rfind("entry", 0) == 0)
          text += "    " + line + "\n";
    } else {
      text += "    " + std::to_string(content.size()) + " bytes\n";
    }
  }
  return text;
}

// The command's keys with a screen logged after each of them, so that a message that a
// later key closes is still seen.
std::string withSnapshots(const std::string& keys) {
  std::istringstream in(keys);
  std::string out;
  for (std::string token; in >> token;) out += token + " <snap> ";
  return out;
}

// The keys with each "{NAME.EXT}" replaced by the keys that pick that file in the file
// dialog: the dialog lists in directory order, which differs from one directory to another.
std::string expanded(const Sandbox& box, std::string keys) {
  for (std::size_t open; (open = keys.find('{')) != std::string::npos;) {
    const std::size_t close = keys.find('}', open);
    keys.replace(open, close - open + 1, fixtures::pick(box, keys.substr(open + 1, close - open - 1)));
  }
  return keys;
}

enum class Keys { None, Setup, SetupAndCommand };

// The screen log and the trace go into the sandbox unless other paths are given; a screen
// log on "/dev/stdout" is read from the program's output.
RunResult runCommand(const Sandbox& box, const Command& command, Keys which,
                     const std::string& faults, const std::string& screenLog = "",
                     const std::string& tracePath = "") {
  const std::string trace = tracePath.empty() ? box.path(kTraceName) : tracePath;
  std::map<std::string, std::string> env{{"PC_FAULT_TRACE", trace}};
  if (!screenLog.empty()) env["PC_SCREEN_LOG"] = screenLog;
  if (!faults.empty()) env["PC_FAULTS"] = faults;
  if (command.program == "zeilomat") env["PC_PRINTER"] = "sim:" + box.path("paper.txt");
  const std::vector<std::string> args =
      command.program == "spulwerk" ? std::vector<std::string>{e2e::kLaunchArgument}
                                    : std::vector<std::string>{};
  std::string keys;
  if (which != Keys::None) keys = expanded(box, command.setup);
  if (which == Keys::SetupAndCommand) keys += withSnapshots(expanded(box, command.keys));
  ::unlink(trace.c_str());
  const bool logInFile = !screenLog.empty() && screenLog != "/dev/stdout";
  if (logInFile) ::unlink(screenLog.c_str());
  RunResult r = box.run(command.program, args, keys, env, 60);
  if (screenLog == "/dev/stdout") r.screens = e2e::parseScreenLog(r.stdoutText);
  if (logInFile) {
    std::string log;
    if (std::FILE* f = std::fopen(screenLog.c_str(), "rb")) {
      char buffer[65536];
      for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) log.append(buffer, n);
      std::fclose(f);
    }
    r.screens = e2e::parseScreenLog(log);
  }
  return r;
}

bool sanitizerReport(const RunResult& r) {
  return r.stderrText.find("Sanitizer") != std::string::npos ||
         r.stderrText.find("runtime error:") != std::string::npos;
}

// The next start: SPULWERK opens each of the command's data sets that is there, which
// finishes or clears away what an interrupted command left. Then no temporary of those data
// sets may be left, and the data set must have opened.
void reopen(const Sandbox& box, const Command& command, const std::string& context) {
  // A start that opens nothing still clears away what it clears at every start.
  const RunResult start =
      command.program == "spulwerk" ? box.run("spulwerk", {e2e::kLaunchArgument}, "<Enter> <Esc>")
                                    : runCommand(box, command, Keys::None, "");
  EXPECT_FALSE(sanitizerReport(start)) << context << "\n" << start.stderrText;
  int dataFiles = 0;
  for (const auto& entry : std::filesystem::directory_iterator(box.dir()))
    dataFiles += hasExtension(entry.path().filename().string(), ".DAT");
  for (const std::string& name : command.dataSets) {
    if (!box.exists(name + ".DAT")) continue;
    const std::string pick = dataFiles > 1 ? fixtures::pick(box, name + ".DAT") : "<Enter> ";
    const RunResult r = box.run("spulwerk", {e2e::kLaunchArgument},
                                "<Enter> <Esc> <Alt-D> l " + pick + "<Esc> <snap opened>");
    EXPECT_FALSE(sanitizerReport(r)) << context << "\n" << r.stderrText;
    const auto& opened = r.snap("opened");
    EXPECT_NE(opened.row(25).find(" Lesen "), std::string::npos)
        << context << ": " << name << " does not open again\n" << opened.dump();
    for (const auto& entry : std::filesystem::directory_iterator(box.dir())) {
      const std::string file = entry.path().filename().string();
      EXPECT_FALSE(stem(file) == name && file.size() > name.size() + 1 &&
                   file[name.size() + 1] == '$')
          << context << ": the next start left " << file << " behind";
    }
  }
}

// True when one of the screens shows a message of failure or the fatal-error report.
bool failureShown(const RunResult& r) {
  // "Fehler" is in nearly every message of failure and in the fatal-error report.
  static const char* const kMarks[] = {"Fehler", "kann nicht", "Zieldatei nicht möglich",
                                       "nicht gespeichert", "nicht öffnen", "nicht gelöscht"};
  for (const auto& screen : r.screens)
    for (int row = 1; row <= 25; ++row)
      for (const char* mark : kMarks)
        if (screen.rowContains(row, mark)) return true;
  return false;
}

// The DOS errors the k-th operation can really meet, by its kind; "find" only crashes.
std::vector<std::string> errorsFor(const std::string& kind) {
  if (kind == "write" || kind == "commit" || kind == "close" || kind == "truncate")
    return {"101"};                 // full disk, write fault
  if (kind == "create") return {"5", "101"};  // access denied, full disk (directory full)
  if (kind == "open" || kind == "remove" || kind == "rename") return {"5"};  // access denied
  if (kind == "read") return {"100"};
  if (kind == "seek") return {"156"};
  return {};
}

// The order that makes a crash at any moment harmless, checked on the operations of a run:
// when a file is renamed into place, everything written so far is synced (so that the new
// name never stands for data that a power cut could still take away), and the rename is
// itself made durable by a sync of the directory (a commit naming the target) before
// anything else is written or the command ends.
void expectDurableOrder(const std::vector<std::string>& trace, std::size_t first,
                        const std::string& commandName) {
  std::set<std::string> unsynced;
  std::string renamedTo;  // a rename whose directory sync is still to come
  for (std::size_t k = first; k < trace.size(); ++k) {
    std::istringstream in(trace[k]);
    std::string kind, name, other;
    in >> kind >> name >> other;
    if (!renamedTo.empty() && (kind == "write" || kind == "truncate" || kind == "rename")) {
      ADD_FAILURE() << commandName << ": \"" << trace[k] << "\" before the directory sync of the "
                    << "rename to " << renamedTo;
      renamedTo.clear();
    }
    if (kind == "write" || kind == "truncate") unsynced.insert(name);
    if (kind == "commit") {
      unsynced.erase(name);
      if (name == renamedTo) renamedTo.clear();
    }
    if (kind == "rename") {
      for (const std::string& file : unsynced)
        ADD_FAILURE() << commandName << ": \"" << trace[k] << "\" while " << file
                      << " holds writes that were not synced";
      unsynced.erase(name);
      renamedTo = other;
    }
  }
  EXPECT_TRUE(renamedTo.empty()) << commandName << ": the rename to " << renamedTo
                                 << " is never made durable";
}

FileState withoutOutput(FileState state, const Command& command) {
  state.erase(command.output);
  return state;
}

std::string kindOf(const std::string& traceLine) { return traceLine.substr(0, traceLine.find(' ')); }

}  // namespace

std::string LoopCounts::summary(const std::string& commandName) const {
  std::ostringstream out;
  out << "[reliability] " << commandName << ": " << operations << " operations (";
  bool first = true;
  for (const auto& [kind, n] : operationKinds) {
    out << (first ? "" : ", ") << n << " " << kind;
    first = false;
  }
  out << "), " << runs << " runs:";
  for (const auto& [outcome, n] : outcomes) out << " " << outcome << " " << n << ";";
  return out.str();
}

Expectations expectationsOf(const Command& command) {
  Expectations e;
  // Where the command's operations start: after the ones the keys before it make.
  std::vector<std::string> setupTrace;
  {
    Sandbox box;
    command.fixture(box);
    const RunResult r = runCommand(box, command, Keys::Setup, "");
    EXPECT_EQ(r.exitCode, kKeysUsedUp) << command.name << ": the keys before the command\n"
                                       << r.last().dump();
    setupTrace = lines(box.readFile(kTraceName));
    reopen(box, command, command.name + ", before");
    e.before = stateOf(box, command);
  }
  {
    Sandbox box;
    command.fixture(box);
    const RunResult r = runCommand(box, command, Keys::SetupAndCommand, "");
    EXPECT_EQ(r.exitCode, kKeysUsedUp) << command.name << ": the command itself\n"
                                       << r.last().dump();
    EXPECT_FALSE(failureShown(r)) << command.name << ": the command fails without a fault\n"
                                  << r.last().dump();
    e.trace = lines(box.readFile(kTraceName));
    reopen(box, command, command.name + ", after");
    e.after = stateOf(box, command);
  }
  EXPECT_NE(e.before, e.after) << command.name << " changes nothing:\n" << describe(e.after);
  if (!command.output.empty()) {
    EXPECT_EQ(e.after.count(command.output), 1u) << command.name << " puts out no " << command.output;
  }
  e.firstOfCommand = static_cast<std::size_t>(
      std::mismatch(setupTrace.begin(), setupTrace.end(), e.trace.begin(), e.trace.end()).second -
      e.trace.begin());
  EXPECT_LT(e.firstOfCommand, e.trace.size()) << command.name << " makes no file operation";
  expectDurableOrder(e.trace, e.firstOfCommand, command.name);
  return e;
}

std::string judgeRun(const Sandbox& box, const Command& command, const Expectations& e,
                     const RunResult& r, bool crashed, const std::string& context) {
  EXPECT_FALSE(sanitizerReport(r)) << context << "\n" << r.stderrText;
  EXPECT_NE(r.exitCode, -1) << context << ": hung";
  std::string outcome;
  if (crashed) {
    EXPECT_EQ(r.exitCode, kKilled) << context;
    outcome = "crash, ";
  } else if (r.exitCode == kKeysUsedUp) {
    outcome = failureShown(r) ? "message, " : "no message, ";
  } else {
    const bool report = !r.screens.empty() && r.last().find("Fehler-Nummer").first != 0;
    EXPECT_TRUE(report) << context << ": exit " << r.exitCode << " without the fatal-error report\n"
                        << (r.screens.empty() ? "no screen" : r.last().dump());
    outcome = "fatal report, ";
  }

  reopen(box, command, context);
  FileState state = stateOf(box, command);
  bool completed = true;
  if (!command.output.empty()) {
    // What was put out so far, or nothing at all; the data sets are judged without it.
    const std::string& complete = e.after.at(command.output);
    const auto made = state.find(command.output);
    if (made == state.end()) {
      outcome += "no output, ";
      completed = false;
    } else {
      EXPECT_EQ(complete.compare(0, made->second.size(), made->second), 0)
          << context << ": " << command.output << " is not a beginning of the complete output";
      if (made->second.size() != complete.size()) {
        outcome += "output cut short, ";
        completed = false;
      }
      state.erase(made);
    }
  }
  if (state == withoutOutput(e.after, command)) {
    outcome += "after";
  } else if (state == withoutOutput(e.before, command)) {
    outcome += "before";
    completed = false;
  } else {
    outcome += "neither";
    ADD_FAILURE() << context << ": the next start finds neither the state before nor after "
                  << "the command\nfound:\n" << describe(state) << "before:\n"
                  << describe(e.before) << "after:\n" << describe(e.after);
  }
  // A command that did not get done must have said so.
  EXPECT_TRUE(completed || crashed || outcome.rfind("no message", 0) != 0)
      << context << ": the command failed without a message\n"
      << (r.screens.empty() ? "no screen" : r.last().dump());
  return outcome;
}

RunResult runCommand(const Sandbox& box, const Command& command, const std::string& faults,
                     const std::string& screenLog, const std::string& tracePath) {
  return runCommand(box, command, Keys::SetupAndCommand, faults, screenLog, tracePath);
}

LoopCounts runFaultLoop(const Command& command) {
  LoopCounts counts;
  const Expectations e = expectationsOf(command);
  const std::vector<std::string>& trace = e.trace;
  counts.operations = static_cast<int>(trace.size() - e.firstOfCommand);
  for (std::size_t k = e.firstOfCommand; k < trace.size(); ++k) ++counts.operationKinds[kindOf(trace[k])];

  for (std::size_t k = e.firstOfCommand; k < trace.size(); ++k) {
    std::vector<std::string> actions = errorsFor(kindOf(trace[k]));
    actions.push_back("crash");
    for (const std::string& action : actions) {
      const std::string faults = "*:*#" + std::to_string(k + 1) + "=" + action;
      const std::string context = command.name + ", " + faults + " (" + trace[k] + ")";
      Sandbox box;
      command.fixture(box);
      const RunResult r = runCommand(box, command, faults);
      ++counts.runs;
      // The same keys make the same operations: the one that failed is the one meant.
      const std::vector<std::string> ran = lines(box.readFile(kTraceName));
      EXPECT_TRUE(ran.size() > k && ran[k] == trace[k])
          << context << ": the run took another course before the fault";
      const std::string outcome = judgeRun(box, command, e, r, action == "crash", context);
      ++counts.outcomes[outcome];
      // A failure told to nobody, although the command went on as if the operation had worked.
      const bool mayBeUnsaid = std::find(command.mayFailUnsaid.begin(), command.mayFailUnsaid.end(),
                                         trace[k]) != command.mayFailUnsaid.end();
      EXPECT_TRUE(action == "crash" || mayBeUnsaid || outcome.rfind("no message", 0) != 0)
          << context << ": the operation failed and the command said nothing\n"
          << (r.screens.empty() ? "no screen" : r.last().dump());
    }
  }
  return counts;
}

}  // namespace reliability
