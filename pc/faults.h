// Injected I/O faults for tests of failure paths (PC_FAULTS).
//
// Syntax: rules separated by ";" or ",":   OP:MASK[#N]=ACTION
//   OP      open create read write seek truncate commit close remove rename find xmsmove
//           (case-insensitive; "commit" also covers Dos::syncDirectoryOf of a file's
//           directory, "find" is Dos::findAll, "rename" matches the old or the new name,
//           "xmsmove" is the XMS driver's move function, whose name is "XMS"), or "*":
//           every file operation (all but xmsmove), so that "*:*#K" is the K-th of the run
//   MASK    DOS wild card matched case-insensitively against the file's name without its
//           directory ("*.STR", "Temporar.$$$", "*"); for "find", against the search mask
//   N       the N-th such operation on a matching file fails (counted from 1, per rule);
//           without #N every matching operation fails
//   ACTION  a DOS error number (5, 101, 152, ...) that the operation reports (for xmsmove
//           the XMS error code, 169 for A9h), or "crash":
//           the process ends on the spot with SIGKILL before the operation happens, as a
//           power cut would, or "stop": the process stops (SIGSTOP) before the operation
//           and carries on with it once continued, so that a test can send a signal or hang
//           the terminal up at that very moment
// Example: PC_FAULTS="write:*.STR#3=101;create:Temporar.$$$=5"
// Every rule counts the operations it matches, also while another rule is the one that
// fires; when several rules fire at once, the one written first decides. White space
// around rules and their parts is ignored. Queries (a file's position and size, hostPath)
// are no operations and never fail by plan.
//
// With a trace file (PC_FAULT_TRACE) every file operation that "*" counts is appended to it
// as one line, "OP NAME" or, for rename, "rename OLD NEW", before the operation happens:
// the reliability tests count a command's operations with it and then fail each one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pc {

enum class FileOp { Open, Create, Read, Write, Seek, Truncate, Commit, Close, Remove, Rename,
                    Find, XmsMove };

class FaultPlan {
 public:
  // An empty plan injects nothing. A malformed rule list gives false and a message in error.
  bool parse(std::string_view ruleText, std::string& error);
  // Called by the file layer before each operation on the file named fileName (CP437, as
  // the program named it). Returns 0, or the DOS error to report instead of doing it.
  int check(FileOp op, std::string_view fileName);
  // An operation on two files (rename): a rule matches when either name matches it.
  int check(FileOp op, std::string_view fileName, std::string_view otherName);
  bool empty() const { return rules_.empty(); }
  // Appends every later file operation to the file at path (created when missing); false
  // when it cannot be opened.
  bool traceTo(const std::string& path);

  FaultPlan() = default;
  ~FaultPlan();
  FaultPlan(const FaultPlan&) = delete;
  FaultPlan& operator=(const FaultPlan&) = delete;

 private:
  struct Rule {
    FileOp op;
    bool anyFileOp = false;  // "*"
    std::string mask;
    int nth = 0;     // 0: every time
    int seen = 0;
    int error = 0;   // kCrash, kStop or the DOS error
  };
  static constexpr int kCrash = -1, kStop = -2;
  void trace(FileOp op, std::string_view fileName, std::string_view otherName) const;

  std::vector<Rule> rules_;
  int traceFd_ = -1;
};

// DOS wild-card match ("*" and "?", name and extension separately as DOS does, so "*.*"
// matches a name without extension and "*" alone matches everything), case-insensitive on
// CP437 letters including the umlauts.
bool dosWildcardMatch(std::string_view mask, std::string_view name);

}  // namespace pc
