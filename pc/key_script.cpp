/*
 * Turns the key script's text into tokens and a list of problems in one pass from left to right.
 * Parser::run() looks at one character to choose between a comment, quoted text, a bracketed name
 * and a bare word, and the chosen method moves pos_ past what it used. Text goes through type(),
 * which makes one key token per character; bracketed names go through command(), which tries the
 * commands first and the key names last. Bad input adds a problem and parsing goes on.
 */
#include "pc/key_script.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include "pc/cp437.h"
#include "pc/key_script_keystrokes.h"
#include "pc/machine.h"

namespace pc {

// command() matches <printer STATE> against these names, so changing one changes what scripts may
// say.
const char* printerStateName(PrinterState state) {
  switch (state) {
    case PrinterState::On: return "on";
    case PrinterState::Off: return "off";
    case PrinterState::Offline: return "offline";
    case PrinterState::PaperOut: return "paperout";
  }
  return "?";
}

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string lower(std::string_view s) {
  std::string out(s);
  // Only ASCII capitals change; the bytes of UTF-8 characters pass through untouched.
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c | 0x20);
  return out;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

struct NamedKey {
  const char* name;  // lower case
  Keystroke key;
};
// keyNamed() compares with names already put through lower(), so an entry with a capital would
// never match.
constexpr std::array<NamedKey, 17> kNamedKeys{{
    {"enter", keys::kEnter},
    {"esc", keys::kEsc},
    {"tab", keys::kTab},
    {"space", keys::kSpace},
    {"bs", keys::kBackspace},
    {"ctrlbs", keys::kCtrlBackspace},
    {"ctrlenter", keys::kCtrlEnter},
    {"ctrlprtsc", keys::kCtrlPrtSc},
    {"up", keys::extended(scan::Up)},
    {"down", keys::extended(scan::Down)},
    {"left", keys::extended(scan::Left)},
    {"right", keys::extended(scan::Right)},
    {"home", keys::extended(scan::Home)},
    {"end", keys::extended(scan::End)},
    {"pgup", keys::extended(scan::PgUp)},
    {"pgdn", keys::extended(scan::PgDn)},
    {"ins", keys::extended(scan::Ins)},
}};

std::optional<Keystroke> keyNamed(const std::string& name) {
  for (const NamedKey& k : kNamedKeys)
    if (name == k.name) return k.key;
  if (name == "del") return keys::extended(scan::Del);
  if (name.size() >= 2 && name[0] == 'f') {
    int n = 0;
    const auto [end, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), n);
    // The whole rest must be the number: "f1x" fails on end, "f01" on the leading zero. "f11" and
    // "f-1" do parse, and functionKey() turns them down by range.
    if (ec == std::errc() && end == name.data() + name.size() && name[1] != '0')
      return keys::functionKey(n);
    return std::nullopt;
  }
  if (name.size() == 5 && name.compare(0, 4, "alt-") == 0) return keys::altLetter(name[4]);
  if (name.size() == 6 && name.compare(0, 5, "ctrl-") == 0) return keys::ctrlLetter(name[5]);
  return std::nullopt;
}

// A non-negative decimal number and nothing else.
std::optional<std::uint64_t> number(std::string_view s) {
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The unsigned type makes from_chars refuse a minus sign, and a value too large for 64 bits
  // comes back as an error, so both yield nothing.
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  KeyScript run() {
    // Each branch must move pos_ forward or the loop would not end. bare() can rely on this: it is
    // reached only with a character that is none of its own stop characters, so it takes at least
    // one. A lone '>' is therefore typed as text.
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (isBlank(c)) {
        ++pos_;
      } else if (c == '#') {
        while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
      } else if (c == '"') {
        quoted();
      } else if (c == '<') {
        bracketed();
      } else {
        bare();
      }
    }
    // out_ is a member, so without the move it would be copied. It is left emptied, which makes a
    // Parser good for one run.
    return std::move(out_);
  }

 private:
  // In place: a moved temporary variant trips GCC 12's -Wmaybe-uninitialized. The token is
  // braced, since clang before 16 cannot build an aggregate from parentheses.
  template <typename T, typename... Args>
  void add(Args&&... args) {
    out_.tokens.emplace_back(std::in_place_type<T>, T{std::forward<Args>(args)...});
  }

  void report(std::string message) {
    // Messages carry the offending script text, so the same mistake made with different text is
    // listed separately.
    if (std::find(out_.problems.begin(), out_.problems.end(), message) == out_.problems.end())
      out_.problems.push_back(std::move(message));
  }

  void type(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
      const std::size_t start = i;
      // decodeUtf8 moves i past the character it read; the loop has no step of its own, and start
      // to i is the piece quoted in the message.
      const int c = unicodeToCp437(decodeUtf8(utf8, i));
      const auto key = c < 0 ? std::nullopt : keys::typed(static_cast<std::uint8_t>(c));
      if (key)
        add<script::Key>(*key);
      else
        report("character not in code page 437 left out: \"" +
               std::string(utf8.substr(start, i - start)) + "\"");
    }
  }

  void bare() {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && !isBlank(text_[pos_]) && text_[pos_] != '<' &&
           text_[pos_] != '"' && text_[pos_] != '#')
      ++pos_;
    type(text_.substr(start, pos_ - start));
  }

  void quoted() {
    const std::size_t start = pos_++;
    std::string content;
    while (pos_ < text_.size() && text_[pos_] != '"') {
      // A backslash is dropped only before a quote or another backslash: \" gives a plain quote
      // that does not end the text, while \n stays a backslash and an n.
      if (text_[pos_] == '\\' && pos_ + 1 < text_.size() &&
          (text_[pos_ + 1] == '"' || text_[pos_ + 1] == '\\'))
        ++pos_;
      content.push_back(text_[pos_++]);
    }
    // A missing closing quote has used up the rest of the script, line ends included, and none of
    // it is typed. The message shows just the first 20 bytes.
    if (pos_ >= text_.size()) {
      report("unterminated quoted text skipped: " + std::string(text_.substr(start, 20)));
      return;
    }
    ++pos_;  // closing quote
    type(content);
  }

  void bracketed() {
    const std::size_t start = pos_;
    // A line end or another '<' also stops the search, so a forgotten '>' costs only its own
    // token: in "<Ent<Esc>" the piece "<Ent" is reported, pos_ stays on the second '<', and Esc is
    // still pressed.
    const std::size_t close = text_.find_first_of(">\n<", pos_ + 1);
    if (close == std::string_view::npos || text_[close] != '>') {
      pos_ = close == std::string_view::npos ? text_.size() : close;
      report("unterminated <...> skipped: " + std::string(text_.substr(start, pos_ - start)));
      return;
    }
    pos_ = close + 1;
    const std::string_view whole = text_.substr(start, pos_ - start);
    // "< Wait 500 >" gives the name "wait" and the argument "500". Only the name is lowered here,
    // since a snap label keeps its case; whole is kept for messages.
    const std::string_view inner = trim(text_.substr(start + 1, close - start - 1));
    std::size_t split = 0;
    while (split < inner.size() && !isBlank(inner[split])) ++split;
    const std::string name = lower(inner.substr(0, split));
    const std::string_view argument = trim(inner.substr(split));
    command(name, argument, whole);
  }

  void command(const std::string& name, std::string_view argument, std::string_view whole) {
    if (name == "snap") {
      add<script::Snap>(std::string(argument));
      return;
    }
    if (name == "wait") {
      if (const auto ms = number(argument))
        add<script::Wait>(*ms);
      else
        report("<wait MS> needs a number of milliseconds, skipped: " + std::string(whole));
      return;
    }
    if (name == "poll") {
      const auto n = number(argument);
      // Zero is refused because the display uses a count of 0 for "no poll ahead"; the upper limit
      // keeps the cast to int in range.
      if (n && *n >= 1 && *n <= 1000000000)
        add<script::Poll>(static_cast<int>(*n));
      else
        report("<poll N> needs a count of 1 or more, skipped: " + std::string(whole));
      return;
    }
    if (name == "printer") {
      const std::string state = lower(argument);
      // A new printer state has to be added to this list as well, or scripts cannot name it.
      for (PrinterState s : {PrinterState::On, PrinterState::Off, PrinterState::Offline,
                             PrinterState::PaperOut}) {
        if (state == printerStateName(s)) {
          add<script::Printer>(s);
          return;
        }
      }
      report("<printer STATE> knows on, off, offline, paperout; skipped: " + std::string(whole));
      return;
    }
    // Key names take no argument, so "<Enter 3>" is reported instead of being pressed once.
    const auto key = argument.empty() ? keyNamed(name) : std::nullopt;
    if (key)
      add<script::Key>(*key);
    else
      report("unknown key or command skipped: " + std::string(whole));
  }

  // A view of the caller's text, which must outlive run(). Labels and messages are copied into
  // strings, so the finished KeyScript does not depend on it.
  std::string_view text_;
  std::size_t pos_ = 0;
  KeyScript out_;
};

}  // namespace

KeyScript parseKeyScript(std::string_view text) { return Parser(text).run(); }

}  // namespace pc
