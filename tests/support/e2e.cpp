#include "tests/support/e2e.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "pc/cp437.h"

extern char** environ;

namespace e2e {

namespace {

std::u32string decode(std::string_view utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) out.push_back(pc::decodeUtf8(utf8, i));
  return out;
}

std::string encode(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) pc::appendUtf8(out, c);
  return out;
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

bool startsWith(const std::string& s, std::string_view prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads one entry starting at lines[i] (its header); advances i past it. False, with the
// reason, when the entry is malformed.
bool parseEntry(const std::vector<std::string>& lines, std::size_t& i, Snapshot& snap,
                std::string& why) {
  const std::string& header = lines[i];
  const std::string_view open = "=== screen ", close = " ===";
  if (!startsWith(header, open) || header.size() < open.size() + close.size() ||
      header.compare(header.size() - close.size(), close.size(), close) != 0) {
    why = "bad header: " + header;
    return false;
  }
  const std::string middle =
      header.substr(open.size(), header.size() - open.size() - close.size());
  const std::size_t blank = middle.find(' ');
  snap.label = blank == std::string::npos ? std::string() : middle.substr(blank + 1);
  ++i;
  if (i >= lines.size()) {
    why = "entry ends after its header";
    return false;
  }
  {
    std::istringstream cursor(lines[i]);
    std::string word, onOff, pageWord;
    if (!(cursor >> word >> snap.cursorColumn >> snap.cursorRow >> onOff >> pageWord >> snap.page) ||
        word != "cursor" || (onOff != "on" && onOff != "off") || pageWord != "page") {
      why = "bad cursor line: " + lines[i];
      return false;
    }
    snap.cursorOn = onOff == "on";
  }
  ++i;
  for (int row = 0; row < 25; ++row, ++i) {
    if (i >= lines.size()) {
      why = "screen text cut short";
      return false;
    }
    snap.rows.push_back(decode(lines[i]));
    if (snap.rows.back().size() != 80) {
      why = "screen row " + std::to_string(row + 1) + " is not 80 characters long";
      return false;
    }
  }
  if (i >= lines.size() || lines[i] != "--- attributes") {
    why = "missing \"--- attributes\"";
    return false;
  }
  ++i;
  for (int row = 0; row < 25; ++row, ++i) {
    if (i >= lines.size() || lines[i].size() != 160) {
      why = "attribute row " + std::to_string(row + 1) + " is not 160 hex digits";
      return false;
    }
    std::array<std::uint8_t, 80> attrs{};
    for (int c = 0; c < 80; ++c) {
      const int hi = hexDigit(lines[i][2 * c]), lo = hexDigit(lines[i][2 * c + 1]);
      if (hi < 0 || lo < 0) {
        why = "attribute row " + std::to_string(row + 1) + " has a non-hex digit";
        return false;
      }
      attrs[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    snap.attrs.push_back(attrs);
  }
  if (i < lines.size() && startsWith(lines[i], "exit ")) {
    snap.exitCode = std::atoi(lines[i].c_str() + 5);
    ++i;
  }
  return true;
}

Snapshot blankSnapshot() {
  Snapshot s;
  s.rows.assign(25, std::u32string(80, U' '));
  s.attrs.assign(25, std::array<std::uint8_t, 80>{});
  return s;
}

// Copies the environment without the emulated PC's variables, which the run sets itself.
std::vector<std::string> inheritedEnvironment() {
  std::vector<std::string> env;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e)
    if (std::strncmp(*e, "PC_", 3) != 0) env.emplace_back(*e);
  return env;
}

void setVariable(std::vector<std::string>& env, const std::string& name, const std::string& value) {
  const std::string prefix = name + "=";
  for (std::string& entry : env) {
    if (startsWith(entry, prefix)) {
      entry = prefix + value;
      return;
    }
  }
  env.push_back(prefix + value);
}

}  // namespace

// --- Snapshot ------------------------------------------------------------------------------

std::string Snapshot::text(int column, int row, int len) const {
  if (row < 1 || row > static_cast<int>(rows.size()) || column < 1 || column > 80) {
    ADD_FAILURE() << "screen position " << column << "," << row << " is outside 80 x 25";
    return {};
  }
  const std::u32string& r = rows[static_cast<std::size_t>(row - 1)];
  const std::size_t start = static_cast<std::size_t>(column - 1);
  const std::size_t count = len < 0 ? std::u32string::npos : static_cast<std::size_t>(len);
  return encode(std::u32string_view(r).substr(start, count));
}

bool Snapshot::rowContains(int row, const std::string& utf8) const {
  if (row < 1 || row > static_cast<int>(rows.size())) return false;
  return rows[static_cast<std::size_t>(row - 1)].find(decode(utf8)) != std::u32string::npos;
}

std::pair<int, int> Snapshot::find(const std::string& utf8) const {
  const std::u32string needle = decode(utf8);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::size_t at = rows[r].find(needle);
    if (at != std::u32string::npos) return {static_cast<int>(at) + 1, static_cast<int>(r) + 1};
  }
  return {0, 0};
}

std::string Snapshot::dump() const {
  std::string out = "screen \"" + label + "\", cursor " + std::to_string(cursorColumn) + "," +
                    std::to_string(cursorRow) + (cursorOn ? " on" : " off") + ", page " +
                    std::to_string(page) + "\n";
  for (std::size_t r = 0; r < rows.size(); ++r) {
    out += (r + 1 < 10 ? " " : "") + std::to_string(r + 1) + "|" + encode(rows[r]) + "|\n";
  }
  return out;
}

const Snapshot& RunResult::snap(const std::string& label) const {
  for (const Snapshot& s : screens)
    if (s.label == label) return s;
  std::string labels;
  for (const Snapshot& s : screens) labels += " \"" + s.label + "\"";
  ADD_FAILURE() << "no screen labelled \"" << label << "\"; the log has:" << labels;
  static const Snapshot kBlank = blankSnapshot();
  return kBlank;
}

std::vector<Snapshot> parseScreenLog(const std::string& text) {
  std::vector<Snapshot> screens;
  const std::vector<std::string> lines = splitLines(text);
  std::size_t i = 0;
  while (i < lines.size()) {
    if (!startsWith(lines[i], "=== screen ")) {
      ADD_FAILURE() << "screen log line " << i + 1 << " outside an entry: " << lines[i];
      ++i;
      continue;
    }
    Snapshot snap;
    std::string why;
    const std::size_t start = i;
    if (parseEntry(lines, i, snap, why)) {
      screens.push_back(std::move(snap));
    } else {
      ADD_FAILURE() << "screen log entry at line " << start + 1 << ": " << why;
      i = std::max(i, start + 1);
      while (i < lines.size() && !startsWith(lines[i], "=== screen ")) ++i;
    }
  }
  return screens;
}

// --- Sandbox -------------------------------------------------------------------------------

Sandbox::Sandbox() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/spulwerk-e2e-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "cannot create a sandbox from " << pattern << ": " << std::strerror(errno);
    return;
  }
  dir_ = pattern;
}

Sandbox::~Sandbox() {
  if (dir_.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

void Sandbox::writeFile(const std::string& name, const std::string& bytes) const {
  std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) ADD_FAILURE() << "cannot write " << path(name);
}

std::string Sandbox::readFile(const std::string& name) const {
  std::ifstream in(path(name), std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "cannot read " << path(name);
    return {};
  }
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

bool Sandbox::exists(const std::string& name) const {
  std::error_code ec;
  return std::filesystem::exists(path(name), ec);
}

void Sandbox::copyShareFile(const std::string& name) const {
  const std::filesystem::path from = std::filesystem::path(SPULWERK_SHARE_DIR) / name;
  std::error_code ec;
  std::filesystem::copy_file(from, path(name), std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) ADD_FAILURE() << "cannot copy " << from << " into the sandbox: " << ec.message();
}

void Sandbox::installRuntimeFiles() const {
  copyShareFile("SPULWERK.HLP");
  copyShareFile("SPULWERK.ITR");
}

RunResult Sandbox::run(const std::string& program, const std::vector<std::string>& args,
                       const std::string& keys, const std::map<std::string, std::string>& env,
                       int timeoutSeconds) const {
  RunResult result;
  const std::string binary = std::string(SPULWERK_BIN_DIR) + "/" + program;
  const std::string logPath = path("screen.log");
  ::unlink(logPath.c_str());  // this run's screens only

  std::vector<std::string> environment = inheritedEnvironment();
  setVariable(environment, "PC_DISPLAY", "headless");
  // Very long scripts go through a file (a hidden one, so no directory listing shows it).
  if (keys.size() > 64 * 1024) {
    writeFile(".keys", keys);
    setVariable(environment, "PC_KEYS", "@" + path(".keys"));
  } else {
    setVariable(environment, "PC_KEYS", keys);
  }
  setVariable(environment, "PC_SCREEN_LOG", logPath);
  setVariable(environment, "PC_STATE", path("pc-state"));
  for (const auto& [name, value] : env) setVariable(environment, name, value);

  std::vector<std::string> argStrings{binary};
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  std::vector<char*> argv, envp;
  for (std::string& a : argStrings) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);

  int outPipe[2], errPipe[2];
  if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return result;
  }
  const pid_t pid = ::fork();
  if (pid < 0) {
    ADD_FAILURE() << "fork: " << std::strerror(errno);
    return result;
  }
  if (pid == 0) {
    ::setsid();  // no controlling terminal, and a process group to kill on a time-out
    const int null = ::open("/dev/null", O_RDONLY);
    if (null < 0 || ::chdir(dir_.c_str()) != 0 || ::dup2(null, 0) < 0 || ::dup2(outPipe[1], 1) < 0 ||
        ::dup2(errPipe[1], 2) < 0)
      ::_exit(126);
    ::execve(binary.c_str(), argv.data(), envp.data());
    const char message[] = "exec failed\n";
    [[maybe_unused]] const ssize_t n = ::write(2, message, sizeof message - 1);
    ::_exit(127);
  }
  ::close(outPipe[1]);
  ::close(errPipe[1]);

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.stdoutText, &result.stderrText};
  int open = 2;
  bool timedOut = false;
  while (open > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      timedOut = true;
      break;
    }
    const int ready = ::poll(fds, 2, static_cast<int>(std::min<long long>(left.count(), 1000)));
    if (ready < 0 && errno != EINTR) break;
    for (int k = 0; k < 2; ++k) {
      if (fds[k].fd < 0 || fds[k].revents == 0) continue;
      char buffer[8192];
      const ssize_t n = ::read(fds[k].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[k]->append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        ::close(fds[k].fd);
        fds[k].fd = -1;
        --open;
      }
    }
  }
  if (timedOut) {
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
    ADD_FAILURE() << program << " did not end within " << timeoutSeconds << " s; killed";
  }
  for (pollfd& f : fds)
    if (f.fd >= 0) ::close(f.fd);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status))
    result.exitCode = WEXITSTATUS(status);
  else if (WIFSIGNALED(status))
    result.exitCode = 128 + WTERMSIG(status);
  if (timedOut) result.exitCode = -1;

  if (exists("screen.log")) result.screens = parseScreenLog(readFile("screen.log"));
  return result;
}

}  // namespace e2e
