/*
 * Asks the environment and the terminfo database what the terminal can do and returns the answers
 * in one TerminalCaps. TERM and COLORTERM come first, and what they say stands when terminfo has
 * no entry. Several flags are set only if terminfo holds exactly the expected sequence, so they
 * vouch for that sequence and not just for some way to do the same.
 */
#include "pc/terminal_caps.h"

#include <cstdlib>
#include <cstring>

// term.h defines macros with common names (lines, columns, ...): it comes last, and only here.
#include <term.h>

namespace pc::term {

namespace {

// tigetstr returns nullptr for an absent capability and -1 for a name that is no string
// capability; both become an empty string. The copy stays valid after del_curterm.
std::string stringCap(const char* name) {
  char* value = tigetstr(const_cast<char*>(name));
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

struct KeyCap {
  const char* name;
  TermKey key;
};

}  // namespace

TerminalCaps lookUpTerminalCaps(int fd) {
  TerminalCaps caps;
  if (const char* term = std::getenv("TERM")) caps.name = term;
  // Tests for a prefix, so "linux-16color" counts as well.
  caps.linuxConsole = caps.name.rfind("linux", 0) == 0;
  if (const char* colorterm = std::getenv("COLORTERM");
      colorterm && (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0))
    caps.colours = 16;
  if (caps.name.empty()) return caps;

  int error = 0;
  // Given a place for the error, setupterm returns on failure; with a null pointer it would print
  // a message and exit.
  if (setupterm(caps.name.c_str(), fd, &error) != 0) return caps;
  caps.inTerminfo = true;

  const int colours = tigetnum(const_cast<char*>("colors"));
  // Terminfo can only raise the number: with COLORTERM=truecolor, 8 leaves it at 16 and 256
  // replaces it.
  if (colours > caps.colours) caps.colours = colours;

  const std::string kbs = stringCap("kbs");
  if (kbs.size() == 1 && (kbs[0] == 8 || kbs[0] == 0x7F))
    caps.backspaceByte = static_cast<std::uint8_t>(kbs[0]);

  const KeyCap keyCaps[] = {
      {"kf1", {KeyId::Function, 0, 1, 0}},  {"kf2", {KeyId::Function, 0, 2, 0}},
      {"kf3", {KeyId::Function, 0, 3, 0}},  {"kf4", {KeyId::Function, 0, 4, 0}},
      {"kf5", {KeyId::Function, 0, 5, 0}},  {"kf6", {KeyId::Function, 0, 6, 0}},
      {"kf7", {KeyId::Function, 0, 7, 0}},  {"kf8", {KeyId::Function, 0, 8, 0}},
      {"kf9", {KeyId::Function, 0, 9, 0}},  {"kf10", {KeyId::Function, 0, 10, 0}},
      {"kcuu1", {KeyId::Up, 0, 0, 0}},      {"kcud1", {KeyId::Down, 0, 0, 0}},
      {"kcub1", {KeyId::Left, 0, 0, 0}},    {"kcuf1", {KeyId::Right, 0, 0, 0}},
      {"khome", {KeyId::Home, 0, 0, 0}},    {"kend", {KeyId::End, 0, 0, 0}},
      {"kpp", {KeyId::PgUp, 0, 0, 0}},      {"knp", {KeyId::PgDn, 0, 0, 0}},
      {"kich1", {KeyId::Ins, 0, 0, 0}},     {"kdch1", {KeyId::Del, 0, 0, 0}},
  };
  for (const KeyCap& cap : keyCaps) {
    std::string bytes = stringCap(cap.name);
    // Single bytes are control characters the parser reads on its own (kbs above).
    if (bytes.size() > 1) caps.keys.push_back({std::move(bytes), cap.key});
  }
  caps.cursorStyle = !stringCap("Ss").empty();
  caps.cursorAddressing = !stringCap("cup").empty();
  // LF at the region's foot is IND wherever ind is either of them (no newline mode in raw mode).
  const std::string ind = stringCap("ind");
  // "\x1b" "D" is split because D is a hex digit and would become part of the escape.
  caps.scrollRegion = stringCap("csr") == "\x1b[%i%p1%d;%p2%dr" &&
                      (ind == "\n" || ind == "\x1b" "D") && stringCap("ri") == "\x1bM";
  caps.scrollByCount = caps.scrollRegion && stringCap("indn") == "\x1b[%p1%dS" &&
                       stringCap("rin") == "\x1b[%p1%dT";
  // tigetflag gives 0 or -1 when the flag is absent or unknown, hence the test for more than 0.
  caps.eraseCharacters =
      tigetflag(const_cast<char*>("bce")) > 0 && stringCap("ech") == "\x1b[%p1%dX";

  // Frees what setupterm allocated; no terminfo query may follow.
  del_curterm(cur_term);
  return caps;
}

}  // namespace pc::term
