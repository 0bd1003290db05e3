/*
 * Parses a fault plan and decides, operation by operation, whether the file layer should go ahead,
 * report an error, stop or die. parse turns the rule text into the rule list, and check runs
 * through that list before an operation, raising the counters kept in the rules. Those counters
 * make the order and number of check calls significant: an extra call shifts which operation a
 * numbered rule hits. Tracing is separate from the rules and works with an empty plan too.
 */
#include "pc/faults.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "pc/dos_names.h"

namespace pc {

namespace {

struct OpName {
  std::string_view name;
  FileOp op;
};
// Used in both directions: parse looks up the operation by name, trace the name by operation. A
// FileOp without an entry here could not be named in a rule and would be traced without its name.
constexpr OpName kOpNames[] = {
    {"open", FileOp::Open},         {"create", FileOp::Create}, {"read", FileOp::Read},
    {"write", FileOp::Write},       {"seek", FileOp::Seek},     {"truncate", FileOp::Truncate},
    {"commit", FileOp::Commit},     {"close", FileOp::Close},   {"remove", FileOp::Remove},
    {"rename", FileOp::Rename},     {"find", FileOp::Find},     {"xmsmove", FileOp::XmsMove},
};

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n')) s.remove_suffix(1);
  return s;
}

bool sameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if ((a[i] | 0x20) != (b[i] | 0x20)) return false;
  return true;
}

// A positive decimal number up to limit; 0 when the text is none.
int positiveNumber(std::string_view text, int limit) {
  // Nine digits at most keep the value within an int, so it cannot overflow before it is compared
  // with limit.
  if (text.empty() || text.size() > 9) return 0;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  return value <= limit ? value : 0;
}

}  // namespace

bool FaultPlan::parse(std::string_view ruleText, std::string& error) {
  // Rules are collected here and replace the current plan only once the whole text has parsed;
  // their counters then start from 0.
  std::vector<Rule> rules;
  while (!ruleText.empty()) {
    const std::size_t end = ruleText.find_first_of(";,");
    const std::string_view text = trim(ruleText.substr(0, end));
    ruleText = end == std::string_view::npos ? std::string_view() : ruleText.substr(end + 1);
    if (text.empty()) continue;

    const auto fail = [&](const char* why) {
      error = std::string("rule \"") + std::string(text) + "\": " + why;
      rules_.clear();  // a plan that is only partly understood injects nothing
      return false;
    };
    // In "write:*.STR#3=101" the first colon ends the operation and the last "=" starts the
    // action, which leaves "*.STR#3" for the mask and count.
    const std::size_t colon = text.find(':');
    const std::size_t equals = text.rfind('=');
    if (colon == std::string_view::npos || equals == std::string_view::npos || equals < colon)
      return fail("expected OP:MASK[#N]=ACTION");

    Rule rule{};
    const std::string_view opText = trim(text.substr(0, colon));
    bool known = opText == "*";
    rule.anyFileOp = known;
    for (const auto& entry : kOpNames)
      if (sameWord(entry.name, opText)) {
        rule.op = entry.op;
        known = true;
      }
    if (!known) return fail("unknown operation");

    std::string_view mask = trim(text.substr(colon + 1, equals - colon - 1));
    // The last "#" introduces the count, so an earlier one remains part of the mask.
    if (const std::size_t hash = mask.rfind('#'); hash != std::string_view::npos) {
      rule.nth = positiveNumber(trim(mask.substr(hash + 1)), 1000000000);
      if (rule.nth == 0) return fail("#N needs a number from 1");
      mask = trim(mask.substr(0, hash));
    }
    if (mask.empty()) return fail("empty file mask");
    rule.mask = std::string(mask);

    const std::string_view action = trim(text.substr(equals + 1));
    if (sameWord(action, "crash")) {
      rule.error = kCrash;
    } else if (sameWord(action, "stop")) {
      rule.error = kStop;
    } else {
      rule.error = positiveNumber(action, 255);
      if (rule.error == 0) return fail("action must be a DOS error number 1..255, crash or stop");
    }
    rules.push_back(std::move(rule));
  }
  rules_ = std::move(rules);
  return true;
}

int FaultPlan::check(FileOp op, std::string_view fileName) {
  // With the same name given twice, the either-name test in the other overload becomes a test of
  // one name.
  return check(op, fileName, fileName);
}

FaultPlan::~FaultPlan() {
  if (traceFd_ >= 0) ::close(traceFd_);
}

bool FaultPlan::traceTo(const std::string& path) {
  // The earlier trace is closed first; if the new file cannot be opened, traceFd_ is -1 and check
  // no longer traces.
  if (traceFd_ >= 0) ::close(traceFd_);
  traceFd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  return traceFd_ >= 0;
}

void FaultPlan::trace(FileOp op, std::string_view fileName, std::string_view otherName) const {
  std::string line;
  for (const auto& entry : kOpNames)
    if (entry.op == op) line = entry.name;
  line += ' ';
  line += fileName;
  if (op == FileOp::Rename) {
    line += ' ';
    line += otherName;
  }
  line += '\n';
  // One write per line: a crash right after it leaves whole lines only.
  while (::write(traceFd_, line.data(), line.size()) < 0 && errno == EINTR) {
  }
}

int FaultPlan::check(FileOp op, std::string_view fileName, std::string_view otherName) {
  const bool fileOp = op != FileOp::XmsMove;
  // Tracing comes before the rules, so an operation at which a rule kills the process still
  // appears in the trace.
  if (fileOp && traceFd_ >= 0) trace(op, fileName, otherName);
  int result = 0;
  for (Rule& rule : rules_) {
    if (rule.anyFileOp ? !fileOp : rule.op != op) continue;
    if (!dosWildcardMatch(rule.mask, fileName) && !dosWildcardMatch(rule.mask, otherName))
      continue;
    ++rule.seen;
    // With "write:*.STR#2=5" the first matching write returns 0, the second 5 and the third 0
    // again, as seen has moved past nth.
    if (result == 0 && (rule.nth == 0 || rule.seen == rule.nth)) result = rule.error;
  }
  // As a power cut would: nothing is flushed, nothing runs on the way out.
  if (result == kCrash) std::raise(SIGKILL);
  if (result == kStop) {
    // Execution resumes here once the process is continued; returning 0 lets the operation go
    // ahead and keeps kStop from reaching the caller as an error number.
    std::raise(SIGSTOP);
    return 0;
  }
  return result;
}

}  // namespace pc
