/*
 * Turns the PC_* variables into a MachineSettings. fromEnvironment supplies getenv and the
 * terminal test, while fromVariables does the work for any source of variables. It parses each
 * variable on its own, with small helpers that return nothing for malformed text. A setting is
 * assigned only once its value has been accepted, so a rejected one leaves the default in place
 * and adds a line to the caller's messages through Reader.
 */
#include "pc/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "pc/bios_state.h"

namespace pc {

namespace {

// Tested after a chunk has been appended, so a script of exactly this size is still accepted.
constexpr std::uint32_t kLargestKeyScript = 16 * 1024 * 1024;

// Setting bit 20h folds ASCII case: 'T' (54h) and 't' (74h) both become 74h. The fold is exact
// only where one of the words consists of letters, as the words passed by fromVariables do.
bool sameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if ((a[i] | 0x20) != (b[i] | 0x20)) return false;
  return true;
}

// A decimal number 0..limit, digits only.
std::optional<std::uint64_t> decimal(std::string_view text, std::uint64_t limit) {
  // Nineteen digits give at most 9999999999999999999, which still fits in 64 bits, so the sum
  // below cannot overflow before it is compared with limit. Leading zeros count towards the
  // nineteen.
  if (text.empty() || text.size() > 19) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (value > limit) return std::nullopt;
  return value;
}

struct Version {
  int major = 0, minor = 0;
};

// "3.30", "3.3" and "5" as DOS numbers its versions: the minor part is hundredths, so 3.3
// is the same version as 3.30 (minor 30), and 4.01 has minor 1.
std::optional<Version> version(std::string_view text) {
  const std::size_t dot = text.find('.');
  const auto major = decimal(text.substr(0, dot), 99);
  if (!major || *major == 0) return std::nullopt;
  Version v{static_cast<int>(*major), 0};
  if (dot == std::string_view::npos) return v;
  const std::string_view fraction = text.substr(dot + 1);
  const auto minor = decimal(fraction, 99);
  // The length is tested besides the value because "3.030" has the fraction value 30 and would
  // pass the limit. "3." fails in decimal, which refuses empty text.
  if (!minor || fraction.size() > 2) return std::nullopt;
  // A single digit stands for tenths: "3.3" gives 3 * 10 = 30, while "3.03" gives 3.
  v.minor = static_cast<int>(fraction.size() == 1 ? *minor * 10 : *minor);
  return v;
}

// "HH:MM", "HH:MM:SS" or "HH:MM:SS.hh" (two digits each) as hundredths of a second after
// midnight.
std::optional<std::uint32_t> timeOfDay(std::string_view text) {
  // These lengths stand for two, three and four fields; the loop below relies on them, as it takes
  // a field at every third character without testing that both digits are there.
  if (text.size() != 5 && text.size() != 8 && text.size() != 11) return std::nullopt;
  // Field i: two digits at 3 * i, each but the first after its separator.
  const char separators[] = {':', ':', '.'};
  const std::uint64_t limits[] = {23, 59, 59, 99};
  const std::uint32_t scale[] = {360000, 6000, 100, 1};
  std::uint32_t hundredths = 0;
  for (std::size_t field = 0; field * 3 < text.size(); ++field) {
    if (field > 0 && text[field * 3 - 1] != separators[field - 1]) return std::nullopt;
    const auto value = decimal(text.substr(field * 3, 2), limits[field]);
    if (!value) return std::nullopt;
    // "23:59:59.99" adds up to 8280000 + 354000 + 5900 + 99 = 8639999, the last hundredth of the
    // day.
    hundredths += static_cast<std::uint32_t>(*value) * scale[field];
  }
  return hundredths;
}

// Something must follow the prefix, so "file:" alone is refused. The prefix is matched with its
// case, and the rest is not examined here.
bool knownPrinter(std::string_view value) {
  for (const std::string_view kind : {"file:", "dev:", "cmd:", "sim:"})
    if (value.size() > kind.size() && value.substr(0, kind.size()) == kind) return true;
  return false;
}

// Holds references only, so the lookup and the message string must outlive it. The views it
// returns point into the lookup's own memory, which is why fromVariables copies the texts it keeps
// into strings.
class Reader {
 public:
  Reader(const MachineSettings::Lookup& lookup, std::string& messages)
      : lookup_(lookup), messages_(messages) {}

  // The variable's value; nothing when it is not set.
  std::optional<std::string_view> value(const char* name) const {
    const char* v = lookup_(name);
    if (!v) return std::nullopt;
    return std::string_view(v);
  }

  void reject(const char* name, std::string_view value, const char* expected) {
    messages_ += std::string(name) + "=\"" + std::string(value) + "\" ignored: expected " +
                 expected + "\n";
  }
  void note(const std::string& text) { messages_ += text + "\n"; }

 private:
  const MachineSettings::Lookup& lookup_;
  std::string& messages_;
};

// An empty why is the sign of success at the end, so the caller must pass it in empty. After an
// error the part already read is dropped.
std::optional<std::string> readKeyScriptFile(const std::string& path, std::string& why) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return std::nullopt;
  }
  std::string script;
  struct stat st {};
  // The open descriptor is examined rather than the path, so the answer holds for the very file
  // that is read below.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    why = "not a plain file";
  } else {
    char buffer[8192];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        why = std::strerror(errno);
        break;
      }
      if (n == 0) break;
      script.append(buffer, static_cast<std::size_t>(n));
      if (script.size() > kLargestKeyScript) {
        why = "larger than 16 MB";
        break;
      }
    }
  }
  ::close(fd);
  if (!why.empty()) return std::nullopt;
  return script;
}

}  // namespace

MachineSettings MachineSettings::fromVariables(const Lookup& lookup, bool interactive,
                                               std::string& messages) {
  MachineSettings s;
  Reader env(lookup, messages);

  s.display = interactive ? DisplayKind::Terminal : DisplayKind::Headless;
  // An empty value counts as not set here and gives no message; the choice made from interactive
  // stands.
  if (auto v = env.value("PC_DISPLAY"); v && !v->empty()) {
    if (sameWord(*v, "terminal"))
      s.display = DisplayKind::Terminal;
    else if (sameWord(*v, "headless"))
      s.display = DisplayKind::Headless;
    else
      env.reject("PC_DISPLAY", *v, "terminal or headless");
  }

  if (auto v = env.value("PC_KEYS")) {
    if (!v->empty() && v->front() == '@') {
      const std::string path(v->substr(1));
      std::string why;
      if (auto script = readKeyScriptFile(path, why))
        s.keyScript = std::move(*script);
      else
        env.note("PC_KEYS: key script file \"" + path + "\" not read: " + why);
    } else {
      s.keyScript = std::string(*v);
    }
  }

  if (auto v = env.value("PC_SCREEN_LOG")) s.screenLogPath = std::string(*v);

  if (auto v = env.value("PC_FREE_MEMORY")) {
    if (auto bytes = decimal(*v, 0xFFFFFFFFu))
      s.freeMemory = static_cast<std::uint32_t>(*bytes);
    else
      env.reject("PC_FREE_MEMORY", *v, "a number of bytes");
  }

  if (auto v = env.value("PC_DOS_VERSION")) {
    if (auto dos = version(*v)) {
      s.dosVersionMajor = dos->major;
      s.dosVersionMinor = dos->minor;
    } else {
      env.reject("PC_DOS_VERSION", *v, "a version such as 3.30");
    }
  }

  if (auto v = env.value("PC_XMS")) {
    if (sameWord(*v, "none")) {
      // The free size keeps its value but XMS is absent. "0" is different: it leaves XMS present
      // with nothing free.
      s.xmsPresent = false;
    } else if (auto kb = decimal(*v, 4 * 1024 * 1024)) {  // the XMS 3.0 limit: 4 GB
      s.xmsPresent = true;
      s.xmsFreeKb = static_cast<std::uint32_t>(*kb);
    } else {
      env.reject("PC_XMS", *v, "none or a number of KB");
    }
  }

  if (auto v = env.value("PC_XMS_VERSION")) {
    if (auto xms = version(*v)) {
      s.xmsVersionMajor = xms->major;
      s.xmsVersionMinor = xms->minor;
    } else {
      env.reject("PC_XMS_VERSION", *v, "a version such as 3.00");
    }
  }

  if (auto v = env.value("PC_PRINTER"); v && !v->empty()) {
    if (knownPrinter(*v))
      s.printer = std::string(*v);
    else
      env.reject("PC_PRINTER", *v, "file:PATH, dev:PATH, cmd:COMMAND or sim:PATH");
  }

  if (auto v = env.value("PC_PRINTER_CHARSET"); v && !v->empty()) {
    // Compared exactly, unlike the words of PC_DISPLAY: "UTF-8" is rejected.
    if (*v == "cp437" || *v == "utf-8")
      s.printerCharset = std::string(*v);
    else
      env.reject("PC_PRINTER_CHARSET", *v, "cp437 or utf-8");
  }

  // An empty PC_STATE also selects the default path. The two variables it is built from are passed
  // on as looked up, so either may be nullptr.
  if (auto v = env.value("PC_STATE"); v && !v->empty())
    s.statePath = std::string(*v);
  else
    s.statePath = defaultStatePathFor(lookup("XDG_STATE_HOME"), lookup("HOME"));

  if (auto v = env.value("PC_FAULTS")) s.faults = std::string(*v);
  if (auto v = env.value("PC_FAULT_TRACE")) s.faultTrace = std::string(*v);

  if (auto v = env.value("PC_ESC_DELAY")) {
    if (auto ms = decimal(*v, 10000))
      s.escapeDelayMs = static_cast<int>(*ms);
    else
      env.reject("PC_ESC_DELAY", *v, "milliseconds 0..10000");
  }
  if (auto v = env.value("PC_SCREEN_TO")) s.screenToPath = std::string(*v);
  if (auto v = env.value("PC_SCREEN_FROM")) s.screenFromPath = std::string(*v);

  if (auto v = env.value("PC_CLOCK")) {
    if (auto start = timeOfDay(*v))
      s.clockStartHundredths = *start;
    else
      env.reject("PC_CLOCK", *v, "a time of day such as 08:00 or 23:59:59.99");
  }
  if (auto v = env.value("PC_DATE")) {
    if (auto date = parseDosDate(*v))
      s.clockStartDate = *date;
    else
      env.reject("PC_DATE", *v, "a date 1980-01-01 .. 2099-12-31 such as 1994-05-02");
  }
  return s;
}

MachineSettings MachineSettings::fromEnvironment() {
  std::string messages;
  // Both stdin and stdout must be terminals: with one of them redirected the display becomes
  // headless, unless PC_DISPLAY names another.
  const MachineSettings s = fromVariables([](const char* name) { return std::getenv(name); },
                                          ::isatty(0) && ::isatty(1), messages);
  if (!messages.empty()) std::fputs(messages.c_str(), stderr);
  return s;
}

}  // namespace pc
