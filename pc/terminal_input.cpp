/*
 * Turns the raw bytes a terminal sends into key events and answers to queries. Bytes collect in
 * buffer_, and process() walks over them with parseAt(), which picks a control, UTF-8 or escape
 * parser by the first byte. The parsers are const and only report a Match (complete, invalid or
 * incomplete, and how long); process() alone removes bytes. An incomplete tail stays buffered
 * until feed() brings more or expire() finds the escape delay over and parses with atEnd set,
 * which forces a decision. feed() and expire() must therefore be given times from the same clock.
 */
#include "pc/terminal_input.h"

#include <array>

namespace pc::term {

namespace {

constexpr std::uint8_t kEsc = 0x1B;
// Longer than any key or answer we expect; a runaway CSI is dropped at this length.
constexpr std::size_t kMaxSequence = 64;

InputEvent keyEvent(TermKey key) { return InputEvent{InputEvent::Kind::Key, key, 0}; }
TermKey plain(KeyId id, std::uint8_t mods = 0) { return TermKey{id, 0, 0, mods}; }
TermKey function(int n, std::uint8_t mods = 0) { return TermKey{KeyId::Function, 0, n, mods}; }
TermKey character(char32_t ch, std::uint8_t mods = 0) { return TermKey{KeyId::Char, ch, 0, mods}; }

// CSI parameters: ';'-separated fields of ':'-separated numbers; -1 where a number is omitted.
struct Params {
  // parseParams() overwrites these zeros with -1, so that an omitted number can be told from a
  // typed 0.
  std::array<std::array<int, 3>, 4> field{};
  int count = 0;

  // An absent field and an omitted number both give the fallback: for ";5", at(0) is -1 and at(1)
  // is 5. Only i is checked against the count, so sub must stay below 3.
  int at(int i, int sub = 0, int fallback = -1) const {
    if (i >= count) return fallback;
    const int v = field[static_cast<std::size_t>(i)][static_cast<std::size_t>(sub)];
    return v < 0 ? fallback : v;
  }
};

// "97:65;5:3" gives count 2, with 97 and 65 in the first field and 5 and 3 in the second. Empty
// text gives count 0, a fifth field ends the parse, and other characters are skipped.
Params parseParams(std::string_view text) {
  Params p;
  for (auto& f : p.field) f.fill(-1);
  if (text.empty()) return p;
  p.count = 1;
  std::size_t sub = 0;
  for (char c : text) {
    if (c == ';') {
      if (p.count == static_cast<int>(p.field.size())) break;
      ++p.count;
      sub = 0;
    } else if (c == ':') {
      // Stopping at the last slot keeps the index inside the array however many colons arrive.
      if (sub + 1 < p.field[0].size()) ++sub;
    } else if (c >= '0' && c <= '9') {
      int& v = p.field[static_cast<std::size_t>(p.count - 1)][sub];
      if (v < 0) v = 0;
      // Digits past this bound are ignored: the largest result is 99999999, so a long run of
      // digits cannot overflow the int.
      if (v < 10000000) v = v * 10 + (c - '0');
    }
  }
  return p;
}

// The key a VT220-style "CSI n ~" number names.
std::optional<TermKey> tildeKey(int n, std::uint8_t mods) {
  switch (n) {
    case 1: case 7: return plain(KeyId::Home, mods);
    case 2: return plain(KeyId::Ins, mods);
    case 3: return plain(KeyId::Del, mods);
    case 4: case 8: return plain(KeyId::End, mods);
    case 5: return plain(KeyId::PgUp, mods);
    case 6: return plain(KeyId::PgDn, mods);
    // The numbering skips 16 and 22, hence three different offsets: 15 is F5, 17 is F6, 21 is F10
    // and 23 is F11.
    case 11: case 12: case 13: case 14: case 15: return function(n - 10, mods);
    case 17: case 18: case 19: case 20: case 21: return function(n - 11, mods);
    case 23: case 24: return function(n - 12, mods);
    default: return std::nullopt;
  }
}

// A key by its Unicode code (kitty's CSI u, xterm's modifyOtherKeys), with kitty's numbers
// for the keypad's keys.
std::optional<TermKey> codeKey(int code, std::uint8_t mods) {
  // These codes need names of their own before the range check below, which refuses everything
  // under 32 and would pass 127 on as a character.
  switch (code) {
    case 13: return plain(KeyId::Enter, mods);
    case 9: return plain(KeyId::Tab, mods);
    case 27: return plain(KeyId::Esc, mods);
    case 8: case 127: return plain(KeyId::Backspace, mods);
    default: break;
  }
  // The keypad codes lie inside the private use range 0xE000..0xF8FF that is refused further down,
  // so they have to be translated first. 57402 gives '3'.
  if (code >= 57399 && code <= 57408) return character(U'0' + static_cast<char32_t>(code - 57399), mods);
  static constexpr char kKeypadText[] = "./*-+\r=,";  // 57409 .. 57416
  if (code >= 57409 && code <= 57416) {
    // The '\r' in the table only marks the place of keypad Enter (57414), which becomes the named
    // key and not a character.
    const char c = kKeypadText[code - 57409];
    return c == '\r' ? plain(KeyId::Enter, mods) : character(static_cast<char32_t>(c), mods);
  }
  static constexpr KeyId kKeypadMoves[] = {KeyId::Left, KeyId::Right, KeyId::Up,  KeyId::Down,
                                           KeyId::PgUp, KeyId::PgDn,  KeyId::Home, KeyId::End,
                                           KeyId::Ins,  KeyId::Del,   KeyId::KeypadBegin};
  // The table's order is the code order: 57417 is Left and 57427, the eleventh entry, is
  // KeypadBegin.
  if (code >= 57417 && code <= 57427) return plain(kKeypadMoves[code - 57417], mods);
  if (code < 32 || (code >= 0xE000 && code <= 0xF8FF) || code > 0x10FFFF) return std::nullopt;
  return character(static_cast<char32_t>(code), mods);
}

// The finals shared by CSI and SS3: cursor keys, Home/End, keypad 5, F1..F4.
std::optional<TermKey> letterKey(char final, std::uint8_t mods) {
  switch (final) {
    case 'A': return plain(KeyId::Up, mods);
    case 'B': return plain(KeyId::Down, mods);
    case 'C': return plain(KeyId::Right, mods);
    case 'D': return plain(KeyId::Left, mods);
    case 'H': return plain(KeyId::Home, mods);
    case 'F': return plain(KeyId::End, mods);
    case 'E': return plain(KeyId::KeypadBegin, mods);
    case 'P': return function(1, mods);
    case 'Q': return function(2, mods);
    case 'R': return function(3, mods);
    case 'S': return function(4, mods);
    default: return std::nullopt;
  }
}

// The keypad in application mode (SS3 j .. y, M, X).
std::optional<TermKey> keypadKey(char final) {
  // 's' is three after 'p' and gives '3'. This function takes no modifiers, so any sent with a
  // keypad key are dropped.
  if (final >= 'p' && final <= 'y') return character(static_cast<char32_t>('0' + (final - 'p')));
  switch (final) {
    case 'M': return plain(KeyId::Enter);
    case 'j': return character('*');
    case 'k': return character('+');
    case 'l': return character(',');
    case 'm': return character('-');
    case 'n': return character('.');
    case 'o': return character('/');
    case 'X': return character('=');
    default: return std::nullopt;
  }
}

// rxvt's modified cursor keys: CSI a..d with Shift, SS3 a..d with Ctrl.
std::optional<TermKey> rxvtArrow(char final, std::uint8_t mods) {
  switch (final) {
    case 'a': return plain(KeyId::Up, mods);
    case 'b': return plain(KeyId::Down, mods);
    case 'c': return plain(KeyId::Right, mods);
    case 'd': return plain(KeyId::Left, mods);
    default: return std::nullopt;
  }
}

}  // namespace

// Each non-empty read restarts the escape delay, so a sequence arriving in pieces is not cut off
// as long as the gaps stay short. An empty read leaves the running delay alone.
void InputParser::feed(std::string_view bytes, std::uint64_t nowMs, std::vector<InputEvent>& out) {
  if (bytes.empty()) return;
  buffer_.append(bytes);
  lastByteMs_ = nowMs;
  process(false, out);
}

// Can be called at any time, as pump() does on each pass. With a delay of 50 ms and the last byte
// at 1000, a call at 1049 does nothing and one at 1050 settles the tail.
void InputParser::expire(std::uint64_t nowMs, std::vector<InputEvent>& out) {
  if (buffer_.empty() || nowMs < lastByteMs_ + static_cast<std::uint64_t>(config_.escapeDelayMs))
    return;
  process(true, out);
}

// The first moment at which expire() will act, so the display can end its wait then. With nothing
// pending there is no deadline and the wait is not shortened.
std::optional<std::uint64_t> InputParser::deadline() const {
  if (buffer_.empty()) return std::nullopt;
  return lastByteMs_ + static_cast<std::uint64_t>(config_.escapeDelayMs);
}

// Every match other than Incomplete must have a length of at least 1, or this loop would not
// advance. With atEnd set no parser returns Incomplete, so the buffer ends up empty. Invalid bytes
// and complete sequences without an event are consumed silently.
void InputParser::process(bool atEnd, std::vector<InputEvent>& out) {
  std::size_t pos = 0;
  while (pos < buffer_.size()) {
    const Match m = parseAt(pos, atEnd);
    if (m.result == Result::Incomplete) break;
    if (m.result == Result::Complete && m.event) out.push_back(*m.event);
    pos += m.length;
  }
  // Erased once, after the loop, because the positions passed to the parsers are offsets into the
  // unshortened buffer.
  buffer_.erase(0, pos);
}

InputParser::Match InputParser::parseAt(std::size_t pos, bool atEnd) const {
  const auto b = static_cast<std::uint8_t>(buffer_[pos]);
  // ESC is itself below 0x20, so it must be tested before the control bytes.
  if (b == kEsc) return parseEscape(pos, atEnd);
  if (b < 0x20 || b == 0x7F) return parseControl(b);
  if (b < 0x80) return {Result::Complete, 1, keyEvent(character(b))};
  return parseUtf8(pos, atEnd);
}

InputParser::Match InputParser::parseControl(std::uint8_t b) const {
  const auto key = [](TermKey k) { return Match{Result::Complete, 1, keyEvent(k)}; };
  // A Backspace taken for Ctrl+Backspace would clear a whole line: both names of the key
  // count, and only a byte neither names is Ctrl+Backspace.
  if (b == config_.backspaceByte || ((b == 8 || b == 0x7F) && b == config_.eraseByte))
    return key(plain(KeyId::Backspace));
  // With backspaceByte 127 and eraseByte 0, a byte 8 lands here. Left to the switch it would
  // become Ctrl+H.
  if (b == 8 || b == 0x7F) return key(plain(KeyId::Backspace, mod::kCtrl));
  switch (b) {
    case 13: return key(plain(KeyId::Enter));
    case 9: return key(plain(KeyId::Tab));
    case 0: return {Result::Complete, 1, std::nullopt};  // Ctrl+Space: no PC keystroke
    case 28: return key(character('\\', mod::kCtrl));
    case 29: return key(character(']', mod::kCtrl));
    case 30: return key(character('^', mod::kCtrl));
    case 31: return key(character('_', mod::kCtrl));
    // What remains are the letters' control bytes: 3 gives 'a' + 2, Ctrl+C. ESC (27) does not get
    // here, since parseAt() takes it first.
    default: return key(character(static_cast<char32_t>('a' + b - 1), mod::kCtrl));
  }
}

InputParser::Match InputParser::parseUtf8(std::size_t pos, bool atEnd) const {
  const auto b0 = static_cast<std::uint8_t>(buffer_[pos]);
  // A length of 0 marks a stray continuation byte (0x80..0xBF), which is dropped alone.
  const std::size_t length = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC0 ? 2 : 0;
  if (length == 0 || b0 > 0xF4) return {Result::Invalid, 1, std::nullopt};
  // The shift leaves just the lead byte's payload bits: for C3 A4 the mask is 0x1F, giving 3, and
  // the next byte makes it (3 << 6) | 0x24 = 0xE4.
  char32_t cp = b0 & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if (pos + k >= buffer_.size())
      return atEnd ? Match{Result::Invalid, k, std::nullopt} : Match{Result::Incomplete, 0, {}};
    const auto b = static_cast<std::uint8_t>(buffer_[pos + k]);
    // Only the k bytes before the offending one are dropped, so that byte is parsed afresh: C3 41
    // still yields 'A', and an ESC there still opens its sequence.
    if ((b & 0xC0) != 0x80) return {Result::Invalid, k, std::nullopt};
    cp = (cp << 6) | (b & 0x3F);
  }
  // Indexed by length, this rejects overlong forms: C0 80 decodes to 0, below the 0x80 a two-byte
  // form must reach.
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    return {Result::Invalid, length, std::nullopt};
  return {Result::Complete, length, keyEvent(character(cp))};
}

// For CSI and SS3 sequences whose end is already known, so no prefix handling is needed. If two
// entries share a string, the first listed wins.
std::optional<TermKey> InputParser::terminfoExact(std::string_view bytes) const {
  for (const KeyString& k : config_.terminfoKeys)
    if (k.bytes == bytes) return k.key;
  return std::nullopt;
}

// Finds the longest listed string at pos, but while a longer one could still be completed the
// answer is Incomplete, even if a shorter one already fits. Once atEnd is set the shorter one is
// taken. nullopt means no listed string fits.
std::optional<InputParser::Match> InputParser::terminfoAt(std::size_t pos, bool atEnd) const {
  const std::string_view rest = std::string_view(buffer_).substr(pos);
  std::optional<Match> best;
  for (const KeyString& k : config_.terminfoKeys) {
    if (k.bytes.empty()) continue;
    if (rest.size() >= k.bytes.size()) {
      if (rest.compare(0, k.bytes.size(), k.bytes) == 0 && (!best || best->length < k.bytes.size()))
        best = Match{Result::Complete, k.bytes.size(), keyEvent(k.key)};
    } else if (!atEnd && k.bytes.compare(0, rest.size(), rest) == 0) {
      return Match{Result::Incomplete, 0, {}};
    }
  }
  return best;
}

InputParser::Match InputParser::parseEscape(std::size_t pos, bool atEnd) const {
  if (pos + 1 >= buffer_.size())
    return atEnd ? Match{Result::Complete, 1, keyEvent(plain(KeyId::Esc))}
                 : Match{Result::Incomplete, 0, {}};
  const char next = buffer_[pos + 1];
  // CSI and SS3 go first because their parsers find the end of the sequence by its syntax and look
  // it up in terminfo themselves.
  if (next == '[') return parseCsi(pos, atEnd);
  if (next == 'O') return parseSs3(pos, atEnd);
  if (auto t = terminfoAt(pos, atEnd)) return *t;
  // ESC and a key: the key with Alt (meta sends escape).
  Match inner = parseAt(pos + 1, atEnd);
  // The bytes after the ESC are parsed recursively, so ESC ESC [ A becomes Alt+Up. If they are
  // incomplete, the outer ESC must wait with them, or it would be reported as a key of its own.
  if (inner.result == Result::Incomplete) return inner;
  inner.length += 1;
  // Alt makes sense only on a key. An answer behind an extra ESC loses its event, yet its bytes
  // are still consumed.
  if (inner.result == Result::Complete && inner.event && inner.event->kind == InputEvent::Kind::Key)
    inner.event->key.mods |= mod::kAlt;
  else
    inner.event.reset();
  return inner;
}

InputParser::Match InputParser::parseSs3(std::size_t pos, bool atEnd) const {
  std::size_t i = pos + 2;
  if (i >= buffer_.size())  // ESC O alone: Alt+Shift+O
    return atEnd ? Match{Result::Complete, 2, keyEvent(character('O', mod::kAlt))}
                 : Match{Result::Incomplete, 0, {}};
  const std::size_t paramStart = i;
  while (i < buffer_.size() && ((buffer_[i] >= '0' && buffer_[i] <= '9') || buffer_[i] == ';')) ++i;
  if (i >= buffer_.size())
    return atEnd ? Match{Result::Invalid, i - pos, std::nullopt} : Match{Result::Incomplete, 0, {}};
  const char final = buffer_[i];
  // The length excludes the unexpected byte, so an ESC that interrupts the sequence starts a new
  // one.
  if (final < 0x40 || final > 0x7E) return {Result::Invalid, i - pos, std::nullopt};
  const std::size_t length = i + 1 - pos;
  if (auto t = terminfoExact(std::string_view(buffer_).substr(pos, length)))
    return {Result::Complete, length, keyEvent(*t)};
  const Params p = parseParams(std::string_view(buffer_).substr(paramStart, i - paramStart));
  // The modifier may be the only parameter (ESC O 5 P) or the second (ESC O 1;5 P); both mean
  // Ctrl+F1. The fallback 1 is xterm's number for no modifiers.
  const std::uint8_t mods = modsFromParameter(p.at(p.count > 1 ? 1 : 0, 0, 1));
  std::optional<TermKey> key = letterKey(final, mods);
  if (!key) key = keypadKey(final);
  if (!key) key = rxvtArrow(final, mod::kCtrl);
  return {Result::Complete, length, key ? std::optional(keyEvent(*key)) : std::nullopt};
}

InputParser::Match InputParser::parseCsi(std::size_t pos, bool atEnd) const {
  const auto incompleteOr = [&](std::size_t dropped) {
    return atEnd ? Match{Result::Invalid, dropped, std::nullopt} : Match{Result::Incomplete, 0, {}};
  };
  std::size_t i = pos + 2;
  if (i >= buffer_.size()) return incompleteOr(i - pos);
  // The Linux console's F1..F5: ESC [ [ A .. E.
  if (buffer_[i] == '[') {
    if (i + 1 >= buffer_.size()) return incompleteOr(i + 1 - pos);
    const char f = buffer_[i + 1];
    if (f >= 'A' && f <= 'E') return {Result::Complete, 4, keyEvent(function(f - 'A' + 1))};
    // An unknown printable letter is swallowed with its prefix, so that it does not show up as
    // typed text; any other byte is left to be parsed by itself.
    return {Result::Invalid, f >= 0x20 && f < 0x7F ? 4u : 3u, std::nullopt};
  }
  char prefix = 0;
  // A private marker is kept out of the parameters, since it decides whether this can be a key at
  // all.
  if (buffer_[i] >= '<' && buffer_[i] <= '?') prefix = buffer_[i++];
  const std::size_t paramStart = i;
  while (i < buffer_.size() && buffer_[i] >= 0x30 && buffer_[i] <= 0x3F) ++i;
  const std::size_t paramEnd = i;
  const std::string_view params = std::string_view(buffer_).substr(paramStart, paramEnd - paramStart);
  const bool digitsOnly = !params.empty() && params.find_first_not_of("0123456789") == std::string_view::npos;
  // rxvt ends its Shift-modified ~ keys with '$', which is an intermediate byte elsewhere.
  bool rxvtShift = false;
  if (i < buffer_.size() && buffer_[i] == '$' && prefix == 0 && digitsOnly) {
    // i stays on the '$', which then serves as the final byte: ESC [ 3 $ is Shift+Del.
    rxvtShift = true;
  } else {
    while (i < buffer_.size() && buffer_[i] >= 0x20 && buffer_[i] <= 0x2F) ++i;
  }
  // The length limit works without waiting for expire(), whose deadline moves with every read and
  // might not come during a steady stream.
  if (i >= buffer_.size())
    return i - pos >= kMaxSequence ? Match{Result::Invalid, i - pos, std::nullopt} : incompleteOr(i - pos);
  const char final = buffer_[i];
  // '$' lies below 0x40, so the rxvt form has to be exempted from the range check.
  if (!rxvtShift && (final < 0x40 || final > 0x7E)) return {Result::Invalid, i - pos, std::nullopt};
  const std::size_t length = i + 1 - pos;
  if (length > kMaxSequence) return {Result::Complete, length, std::nullopt};
  const bool intermediates = !rxvtShift && i > paramEnd;
  // The sequence is consumed whole even without a key, so its bytes never reach the program as
  // characters.
  const auto done = [&](std::optional<TermKey> key) {
    return Match{Result::Complete, length, key ? std::optional(keyEvent(*key)) : std::nullopt};
  };

  if (prefix == '?' && !intermediates) {
    const Params p = parseParams(params);
    // An answer with flags 0 is still an event: the display takes any such answer as proof that
    // the protocol is spoken.
    if (final == 'u') return {Result::Complete, length, InputEvent{InputEvent::Kind::KittyFlags, {}, p.at(0, 0, 0)}};
    if (final == 'c') return {Result::Complete, length, InputEvent{InputEvent::Kind::DeviceAttributes, {}, 0}};
  }
  if (prefix != 0 || intermediates) return done(std::nullopt);  // mouse reports, other answers
  // The user's terminfo entry wins over the built-in tables below.
  if (auto t = terminfoExact(std::string_view(buffer_).substr(pos, length))) return done(*t);

  const Params p = parseParams(params);
  // rxvt puts the modifier in the final byte instead of a parameter: ESC [ 5 ^ is Ctrl+PgUp, and
  // with '@' it is Ctrl+Shift+PgUp.
  if (rxvtShift || final == '^' || final == '@') {
    const std::uint8_t mods = rxvtShift ? mod::kShift
                              : final == '^' ? mod::kCtrl
                                             : static_cast<std::uint8_t>(mod::kCtrl | mod::kShift);
    return done(digitsOnly ? tildeKey(p.at(0), mods) : std::nullopt);
  }
  switch (final) {
    case '~': {
      const int n = p.at(0);
      // ESC [ 27;5;105 ~ is Ctrl+I, distinct from Tab. tildeKey() has no 27, so nothing is
      // shadowed; without a code there is no key.
      if (n == 27) {  // modifyOtherKeys: CSI 27 ; mods ; code ~
        const int code = p.at(2);
        return done(code < 0 ? std::nullopt : codeKey(code, modsFromParameter(p.at(1, 0, 1))));
      }
      return done(tildeKey(n, modsFromParameter(p.at(1, 0, 1))));
    }
    case 'u': {  // kitty: CSI code[:alternates] ; mods[:event] [; text] u
      // The event type is the second number of the modifier field and counts as 1, a press, when
      // omitted. ESC [ 97;1:3 u is dropped, since a release would otherwise type the letter again;
      // repeats (2) pass as keys.
      if (p.at(1, 1, 1) == 3) return done(std::nullopt);  // a release
      const int code = p.at(0);
      return done(code < 0 ? std::nullopt : codeKey(code, modsFromParameter(p.at(1, 0, 1))));
    }
    case 'Z': return done(plain(KeyId::BackTab));
    case 'a': case 'b': case 'c': case 'd': return done(rxvtArrow(final, mod::kShift));
    default: break;
  }
  if (p.count > 1 && p.at(1, 1, 1) == 3) return done(std::nullopt);  // kitty: a release
  // The first parameter is ignored here: ESC [ 1;5 A is Ctrl+Up and ESC [ A is plain Up. An
  // unknown final gives no event.
  return done(letterKey(final, modsFromParameter(p.at(1, 0, 1))));
}

}  // namespace pc::term
