// The terminal's input parser with its key map: byte sequences as terminals send them, and the
// PC keystrokes the program must receive.
#include <gtest/gtest.h>

#include <csignal>

#include "pc/terminal_input.h"
#include "pc/terminal_keymap.h"

namespace {

using pc::Keystroke;
using pc::term::InputConfig;
using pc::term::InputEvent;
using pc::term::InputParser;

// Both halves have to match, because some keys differ in only one: in the tables below Ctrl+J and
// Ctrl+Enter are both character 10 and are told apart by scan 0x24 and 0x1C. A character of 0
// marks a key without one, a scan of 0 a character that no key of the map carries.
struct Stroke {
  int character, scan;
  friend bool operator==(const Stroke&, const Stroke&) = default;
};

// gtest prints a mismatch through this operator. std::dec puts the stream back, or the numbers
// printed after a stroke would be hexadecimal too.
std::ostream& operator<<(std::ostream& os, const Stroke& s) {
  return os << "{" << s.character << ", " << std::hex << "0x" << s.scan << std::dec << "}";
}

// Filters twice: events that are no keys are skipped, then keys for which toPcKeystroke has no
// value. A row that expects an empty list therefore says that the program receives nothing, not
// that the parser produced no event.
std::vector<Stroke> strokes(const std::vector<InputEvent>& events) {
  std::vector<Stroke> out;
  for (const InputEvent& e : events) {
    if (e.kind != InputEvent::Kind::Key) continue;
    if (const auto k = pc::term::toPcKeystroke(e.key)) out.push_back({k->character, k->scan});
  }
  return out;
}

// Feeds the bytes at once and lets the escape delay pass.
std::vector<Stroke> keysOf(std::string_view bytes, InputConfig config = {}) {
  InputParser parser(std::move(config));
  std::vector<InputEvent> events;
  parser.feed(bytes, 1000, events);
  parser.expire(5000, events);
  return strokes(events);
}

struct Case {
  const char* what;
  // A std::string and not a const char*, so that the NUL byte of the Ctrl+Space row counts as
  // input.
  std::string bytes;
  std::vector<Stroke> expected;
};

// keysOf builds a new parser from its own copy of the config for every row, so no pending bytes
// carry over from one case to the next.
void runTable(const std::vector<Case>& cases, InputConfig config = {}) {
  for (const Case& c : cases) EXPECT_EQ(keysOf(c.bytes, config), c.expected) << c.what;
}

// A modified key carries 1 plus the sum of shift 1, alt 2 and ctrl 4 as its second parameter: in
// ESC [1;5D the 5 is 1 + 4, ctrl, and the D is still the left arrow. Tilde keys have the key
// number in front, so ESC [15;5~ is F5 with ctrl.
TEST(InputParser, XtermKeys) {
  runTable({
      {"up", "\x1b[A", {{0, 0x48}}},
      {"down", "\x1b[B", {{0, 0x50}}},
      {"right", "\x1b[C", {{0, 0x4D}}},
      {"left", "\x1b[D", {{0, 0x4B}}},
      {"up, application mode", "\x1bOA", {{0, 0x48}}},
      {"home", "\x1b[H", {{0, 0x47}}},
      {"end", "\x1b[F", {{0, 0x4F}}},
      {"home, application mode", "\x1bOH", {{0, 0x47}}},
      {"insert", "\x1b[2~", {{0, 0x52}}},
      {"delete", "\x1b[3~", {{0, 0x53}}},
      {"page up", "\x1b[5~", {{0, 0x49}}},
      {"page down", "\x1b[6~", {{0, 0x51}}},
      {"F1", "\x1bOP", {{0, 0x3B}}},
      {"F4", "\x1bOS", {{0, 0x3E}}},
      {"F5", "\x1b[15~", {{0, 0x3F}}},
      {"F6", "\x1b[17~", {{0, 0x40}}},
      {"F8", "\x1b[19~", {{0, 0x42}}},
      {"F10", "\x1b[21~", {{0, 0x44}}},
      {"shift+up is up, as on the PC", "\x1b[1;2A", {{0, 0x48}}},
      {"ctrl+left", "\x1b[1;5D", {{0, 0x73}}},
      {"ctrl+right", "\x1b[1;5C", {{0, 0x74}}},
      {"alt+up", "\x1b[1;3A", {{0, 0x98}}},
      {"shift+F1", "\x1b[1;2P", {{0, 0x54}}},
      {"ctrl+F5", "\x1b[15;5~", {{0, 0x62}}},
      {"alt+F10", "\x1b[21;3~", {{0, 0x71}}},
      {"shift+tab", "\x1b[Z", {{0, 0x0F}}},
      {"keypad enter", "\x1bOM", {{13, 0x1C}}},
      {"keypad 7 in application mode", "\x1bOw", {{'7', 0x08}}},
      {"two keys in one read", "\x1b[A\x1b[B", {{0, 0x48}, {0, 0x50}}},
  });
}

// Rxvt puts the modifier in the last byte: ^ for ctrl, $ for shift, or a lower case letter for
// arrows. The $ ends the sequence here, while in the mode report of
// UnknownSequencesAreDroppedWhole it comes before the final y, so the parser has to tell the two
// apart.
TEST(InputParser, Vt220PuttyAndRxvtKeys) {
  runTable({
      {"F1", "\x1b[11~", {{0, 0x3B}}},
      {"F2", "\x1b[12~", {{0, 0x3C}}},
      {"F3", "\x1b[13~", {{0, 0x3D}}},
      {"F4", "\x1b[14~", {{0, 0x3E}}},
      {"home", "\x1b[1~", {{0, 0x47}}},
      {"end", "\x1b[4~", {{0, 0x4F}}},
      {"rxvt home", "\x1b[7~", {{0, 0x47}}},
      {"rxvt end", "\x1b[8~", {{0, 0x4F}}},
      {"rxvt ctrl+insert", "\x1b[2^", {{0, 0x92}}},
      {"rxvt shift+delete is delete", "\x1b[3$", {{0, 0x53}}},
      {"rxvt shift+up", "\x1b[a", {{0, 0x48}}},
      {"rxvt ctrl+left", "\x1bOd", {{0, 0x73}}},
  });
}

// The second [ lies in the range of bytes that normally end a CSI sequence. The parser must take
// one more byte after it, or the A of F1 would be typed as a letter.
TEST(InputParser, LinuxConsoleKeys) {
  runTable({
      {"F1", "\x1b[[A", {{0, 0x3B}}},
      {"F3", "\x1b[[C", {{0, 0x3D}}},
      {"F5", "\x1b[[E", {{0, 0x3F}}},
      {"F6", "\x1b[17~", {{0, 0x40}}},
      {"home", "\x1b[1~", {{0, 0x47}}},
  });
}

// The first number is the key's code and the second the modifiers plus 1: 97;5 is "a" with 5 - 1 =
// 4, ctrl, which gives character 1. In 13;65 the 64 is caps lock and must not change Enter. After
// a colon comes the event type, 2 for a repeat and 3 for a release. The modifyOtherKeys form has
// the modifiers before the code, as in 27;5;13~.
TEST(InputParser, KittyAndModifyOtherKeys) {
  runTable({
      {"esc", "\x1b[27u", {{27, 0x01}}},
      {"ctrl+a", "\x1b[97;5u", {{1, 0x1E}}},
      {"ctrl+f", "\x1b[102;5u", {{6, 0x21}}},
      {"ctrl+p is ctrl+prtsc", "\x1b[112;5u", {{0, 0x72}}},
      {"ctrl+j", "\x1b[106;5u", {{10, 0x24}}},
      {"alt+a", "\x1b[97;3u", {{0, 0x1E}}},
      {"alt+shift+a", "\x1b[97;4u", {{0, 0x1E}}},
      {"alt+1 is F1", "\x1b[49;3u", {{0, 0x3B}}},
      {"alt+0 is F10", "\x1b[48;3u", {{0, 0x44}}},
      {"ctrl+enter", "\x1b[13;5u", {{10, 0x1C}}},
      {"ctrl+backspace", "\x1b[127;5u", {{127, 0x0E}}},
      {"enter with caps lock", "\x1b[13;65u", {{13, 0x1C}}},
      {"keypad left", "\x1b[57417u", {{0, 0x4B}}},
      {"keypad delete", "\x1b[57426u", {{0, 0x53}}},
      {"keypad 5 with num lock off", "\x1b[57427u", {}},
      {"a release is no key", "\x1b[97;5:3u", {}},
      {"a repeat is a key", "\x1b[97;5:2u", {{1, 0x1E}}},
      {"kitty F3", "\x1b[13~", {{0, 0x3D}}},
      {"modifyOtherKeys ctrl+enter", "\x1b[27;5;13~", {{10, 0x1C}}},
      {"modifyOtherKeys alt+x", "\x1b[27;3;120~", {{0, 0x2D}}},
      {"a media key is nothing", "\x1b[57428u", {}},
  });
}

// Some literals are split because d, 1, 9 and 0 are hex digits and would be read as part of the
// \x1b escape; x and X are not. Alt+Up has two escapes: the first is the prefix, the second starts
// the arrow's own sequence.
TEST(InputParser, AltByEscapePrefix) {
  runTable({
      {"alt+x", "\x1bx", {{0, 0x2D}}},
      {"alt+shift+x", "\x1bX", {{0, 0x2D}}},
      {"alt+d", "\x1b" "d", {{0, 0x20}}},
      {"alt+1 is F1", "\x1b" "1", {{0, 0x3B}}},
      {"alt+9 is F9", "\x1b" "9", {{0, 0x43}}},
      {"alt+0 is F10", "\x1b" "0", {{0, 0x44}}},
      {"alt+up", "\x1b\x1b[A", {{0, 0x98}}},
      {"alt+comma is nothing", "\x1b,", {}},
      {"alt+enter is nothing", "\x1b\r", {}},
  });
}

// Enter and Ctrl+J arrive as different bytes and must stay different keys. The smiley has CP437
// code 1, the same number as the character of Ctrl+A, so it has to be dropped and not converted.
// In the last row C3h lacks its continuation byte: it goes, but the ( after it is still a key.
TEST(InputParser, ControlBytesAndCharacters) {
  runTable({
      {"enter", "\r", {{13, 0x1C}}},
      {"tab", "\t", {{9, 0x0F}}},
      {"ctrl+j", "\n", {{10, 0x24}}},
      {"backspace is kbs", "\x7f", {{8, 0x0E}}},
      {"the other byte is ctrl+backspace", "\x08", {{127, 0x0E}}},
      {"ctrl+f", "\x06", {{6, 0x21}}},
      {"ctrl+p", "\x10", {{0, 0x72}}},
      {"ctrl+space is nothing", std::string(1, '\0'), {}},
      {"letters", "aZ", {{'a', 0x1E}, {'Z', 0x2C}}},
      {"digits and punctuation", "1-.", {{'1', 0x02}, {'-', 0x0C}, {'.', 0x34}}},
      {"space", " ", {{' ', 0x39}}},
      {"umlauts", "\xc3\xa4\xc3\x9f", {{0x84, 0}, {0xE1, 0}}},
      {"box drawing", "\xe2\x95\x94", {{0xC9, 0}}},
      {"not in CP437", "\xe2\x82\xac", {}},
      {"a smiley is no control character", "\xe2\x98\xba", {}},
      {"invalid UTF-8 is dropped", "\xff\xc3(a", {{'(', 0x0A}, {'a', 0x1E}}},
  });
}

TEST(InputParser, BackspaceFollowsTerminfo) {
  InputConfig config;
  // This swaps the two backspace rows of ControlBytesAndCharacters, where the default config takes
  // 7Fh as Backspace and 08h as Ctrl+Backspace.
  config.backspaceByte = 8;
  runTable({{"backspace is kbs", "\x08", {{8, 0x0E}}},
            {"the other byte is ctrl+backspace", "\x7f", {{127, 0x0E}}}},
           config);
  // terminfo's kbs is ^H, the tty's erase character 7Fh (TERM=vt220 inside tmux): the key
  // sends 7Fh, and both bytes are Backspace.
  config.eraseByte = 0x7F;
  // backspaceByte is still 8 from above. With both bytes taken, neither is left to mean
  // Ctrl+Backspace.
  runTable({{"kbs", "\x08", {{8, 0x0E}}}, {"the erase character", "\x7f", {{8, 0x0E}}}}, config);
}

// The letter after each sequence checks where the parser stops. If it gave up too early, leftover
// bytes would show as extra strokes; if it read too far, the letter would be missing. The runaway
// row has 200 digits, and these too must be swallowed up to the tilde.
TEST(InputParser, UnknownSequencesAreDroppedWhole) {
  runTable({
      {"unknown tilde key", "\x1b[99~a", {{'a', 0x1E}}},
      {"mode report", "\x1b[?1;2$yb", {{'b', 0x30}}},
      {"mouse report", "\x1b[<0;10;5Mc", {{'c', 0x2E}}},
      {"focus in", "\x1b[Id", {{'d', 0x20}}},
      {"secondary attributes", "\x1b[>41;380;0ce", {{'e', 0x12}}},
      {"unknown SS3", "\x1bO~f", {{'f', 0x21}}},
      {"paste brackets", "\x1b[200~g\x1b[201~", {{'g', 0x22}}},
      {"runaway parameters", "\x1b[" + std::string(200, '1') + "~h", {{'h', 0x23}}},
      {"linux console unknown", "\x1b[[Zi", {{'i', 0x17}}},
  });
}

TEST(InputParser, LoneEscapeWaitsForTheDelay) {
  InputConfig config;
  config.escapeDelayMs = 25;
  InputParser parser(config);
  std::vector<InputEvent> events;
  parser.feed("\x1b", 100, events);
  EXPECT_TRUE(events.empty());
  ASSERT_TRUE(parser.deadline().has_value());
  // Fed at 100 with a delay of 25, the escape is due at 125. The deadline is inclusive:
  // expire(124) must leave it pending and expire(125) must deliver it, after which there is no
  // deadline.
  EXPECT_EQ(*parser.deadline(), 125u);
  parser.expire(124, events);
  EXPECT_TRUE(events.empty());
  parser.expire(125, events);
  EXPECT_EQ(strokes(events), (std::vector<Stroke>{{27, 0x01}}));
  EXPECT_FALSE(parser.deadline().has_value());
}

// The three bytes arrive at 100, 105 and 110, as over a slow line. The late expire must not add an
// Esc, since the arrow has used up the escape byte.
TEST(InputParser, EscapeFollowedWithinTheDelayIsOneKey) {
  InputParser parser(InputConfig{});
  std::vector<InputEvent> events;
  parser.feed("\x1b", 100, events);
  parser.feed("[", 105, events);
  parser.feed("A", 110, events);
  parser.expire(200, events);
  EXPECT_EQ(strokes(events), (std::vector<Stroke>{{0, 0x48}}));
}

TEST(InputParser, UnfinishedSequenceIsDroppedAfterTheDelay) {
  InputParser parser(InputConfig{});
  std::vector<InputEvent> events;
  parser.feed("\x1b[1;", 100, events);
  // Without this the "a" fed at 300 would be taken as the final byte of ESC [1; and be lost as a
  // letter. The discarded bytes must not be typed as characters either.
  parser.expire(200, events);
  parser.feed("a", 300, events);
  EXPECT_EQ(strokes(events), (std::vector<Stroke>{{'a', 0x1E}}));
}

// C3 BC is U+00FC, CP437 code 0x81. The lead byte alone yields no event, and no expire call is
// needed once the second byte is there.
TEST(InputParser, CharacterSplitAcrossReads) {
  InputParser parser(InputConfig{});
  std::vector<InputEvent> events;
  parser.feed("\xc3", 100, events);
  EXPECT_TRUE(events.empty());
  parser.feed("\xbc", 101, events);
  EXPECT_EQ(strokes(events), (std::vector<Stroke>{{0x81, 0}}));
}

TEST(InputParser, TerminalAnswers) {
  InputParser parser(InputConfig{});
  std::vector<InputEvent> events;
  // The question mark makes the difference: ESC [?1u reports the keyboard flags, while ESC [27u
  // without it is a key. The q shows that typing right behind the answers is kept.
  parser.feed("\x1b[?1u\x1b[?62;22cq", 100, events);
  // Fatal, because the lines below index the events.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].kind, InputEvent::Kind::KittyFlags);
  EXPECT_EQ(events[0].value, 1);
  EXPECT_EQ(events[1].kind, InputEvent::Kind::DeviceAttributes);
  EXPECT_EQ(strokes(events), (std::vector<Stroke>{{'q', 0x10}}));
}

// The configured strings are tried before the generic rules, but only add to them: the plain arrow
// sequence in the last row must still work.
TEST(InputParser, TerminfoStringsWin) {
  InputConfig config;
  config.terminfoKeys = {
      {"\x1bOw", {pc::term::KeyId::End, 0, 0, 0}},       // reads as keypad 7 otherwise
      {"\x1b!F9", {pc::term::KeyId::Function, 0, 9, 0}},  // no CSI or SS3 at all
  };
  runTable({{"terminfo end", "\x1bOw", {{0, 0x4F}}},
            {"terminfo F9", "\x1b!F9", {{0, 0x43}}},
            {"generic keys still work", "\x1b[A", {{0, 0x48}}}},
           config);
  InputParser parser(config);
  std::vector<InputEvent> events;
  // ESC ! could also be Alt with a character. As it begins a configured string, the parser has to
  // hold it back until more bytes or the delay decide.
  parser.feed("\x1b!", 100, events);
  EXPECT_TRUE(events.empty()) << "a prefix of a terminfo string waits";
  parser.feed("F9", 105, events);
  EXPECT_EQ(strokes(events), (std::vector<Stroke>{{0, 0x43}}));
}

// The tty driver raises signals for single control bytes only, so a Ctrl+C that arrives as a
// sequence has to be recognised by signalFor. The codes 99, 122 and 92 are c, z and backslash. A
// modifier of 7 is 1 + 2 + 4, alt and ctrl together, and the result 0 means no signal.
TEST(TerminalKeymap, SignalKeysReportedAsSequences) {
  InputParser parser(InputConfig{});
  std::vector<InputEvent> events;
  parser.feed("\x1b[99;5u\x1b[122;5u\x1b[92;5u\x1b[99;7u", 100, events);
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(pc::term::signalFor(events[0].key), SIGINT);
  EXPECT_EQ(pc::term::signalFor(events[1].key), SIGTSTP);
  EXPECT_EQ(pc::term::signalFor(events[2].key), SIGQUIT);
  EXPECT_EQ(pc::term::signalFor(events[3].key), 0) << "ctrl+alt+c is alt+c";
}

}  // namespace
