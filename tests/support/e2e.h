// Running the real programs in the headless display, and reading their screen log.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace e2e {

// One screen of the log: 25 rows of 80 characters (UTF-8) and their attribute bytes.
struct Snapshot {
  std::string label;
  int cursorColumn = 0, cursorRow = 0;  // 1-based
  bool cursorOn = false;
  int page = 0;
  std::vector<std::u32string> rows;              // 25 rows of exactly 80 characters
  std::vector<std::array<std::uint8_t, 80>> attrs;
  int exitCode = -1;                             // only on the "end" entry

  // Characters at 1-based column/row, as UTF-8; len characters (to the row's end when -1).
  std::string text(int column, int row, int len = -1) const;
  std::string row(int row) const { return text(1, row); }
  std::uint8_t attr(int column, int row) const { return attrs[row - 1][column - 1]; }
  // True when the row contains the UTF-8 text somewhere.
  bool rowContains(int row, const std::string& utf8) const;
  // First 1-based (column, row) of utf8 on the screen, or {0, 0}.
  std::pair<int, int> find(const std::string& utf8) const;
  std::string dump() const;  // the whole screen, for failure messages
};

struct RunResult {
  int exitCode = -1;
  std::vector<Snapshot> screens;
  std::string stdoutText, stderrText;
  const Snapshot& last() const { return screens.back(); }
  // The snapshot with the given <snap LABEL>; fails the test when missing.
  const Snapshot& snap(const std::string& label) const;
};

std::vector<Snapshot> parseScreenLog(const std::string& text);

// A temporary working directory, removed at the end of the test.
class Sandbox {
 public:
  Sandbox();
  ~Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  const std::string& dir() const { return dir_; }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  void writeFile(const std::string& name, const std::string& bytes) const;
  std::string readFile(const std::string& name) const;
  bool exists(const std::string& name) const;
  // Copies a run-time file (SPULWERK.HLP, SPULWERK.ITR, DEMO.DAT, ...) from build/share/spulwerk.
  void copyShareFile(const std::string& name) const;
  // SPULWERK.HLP and SPULWERK.ITR: what SPULWERK needs to start.
  void installRuntimeFiles() const;

  // Runs build/bin/<program> in this directory with the headless display, the key script
  // and the extra environment (PC_FREE_MEMORY, PC_FAULTS, ...). PC_STATE points into the
  // sandbox unless given. Waits at most timeoutSeconds, then kills the program (test fails).
  RunResult run(const std::string& program, const std::vector<std::string>& args,
                const std::string& keys,
                const std::map<std::string, std::string>& env = {},
                int timeoutSeconds = 120) const;

 private:
  std::string dir_;
};

// The launch argument SPULWERK and STARTCHK need.
inline const std::string kLaunchArgument = "CGUCUYV_BPRXSIKBI";

}  // namespace e2e
