// The key script of the headless display: what each token types or does.
#include <gtest/gtest.h>

#include "pc/key_script.h"

namespace {

using pc::KeyScript;
using pc::parseKeyScript;
using pc::ScriptToken;

// Character and scan are compared together: <BS> and <CtrlBS> share scan 0x0E and differ only in
// the characters 8 and 127.
struct Stroke {
  int character, scan;
  friend bool operator==(const Stroke&, const Stroke&) = default;
};
std::ostream& operator<<(std::ostream& os, const Stroke& s) {
  return os << "{" << s.character << ", 0x" << std::hex << s.scan << std::dec << "}";
}

// Keeps the Key tokens and passes over waits, snapshots and other commands. It does not look at
// script.problems, so a test that cares about errors has to check them itself.
std::vector<Stroke> keysOf(const KeyScript& script) {
  std::vector<Stroke> out;
  for (const ScriptToken& t : script.tokens)
    if (const auto* k = std::get_if<pc::script::Key>(&t)) out.push_back({k->key.character, k->key.scan});
  return out;
}

std::vector<Stroke> keysOf(std::string_view text) { return keysOf(parseKeyScript(text)); }

// Ctrl with a letter gives the letter's place in the alphabet and keeps its scan code: <Ctrl-F> is
// 6 with 0x21. Alt keeps the scan code and has character 0. The lower case <alt-x> and <enter>
// show that case does not matter in names.
TEST(KeyScript, NamedKeys) {
  struct Case {
    const char* token;
    Stroke expected;
  };
  const Case cases[] = {
      {"<Enter>", {13, 0x1C}},     {"<Esc>", {27, 0x01}},       {"<Tab>", {9, 0x0F}},
      {"<Space>", {' ', 0x39}},    {"<BS>", {8, 0x0E}},         {"<CtrlBS>", {127, 0x0E}},
      {"<CtrlEnter>", {10, 0x1C}}, {"<CtrlPrtSc>", {0, 0x72}},  {"<F1>", {0, 0x3B}},
      {"<F2>", {0, 0x3C}},         {"<F9>", {0, 0x43}},         {"<F10>", {0, 0x44}},
      {"<Up>", {0, 0x48}},         {"<Down>", {0, 0x50}},       {"<Left>", {0, 0x4B}},
      {"<Right>", {0, 0x4D}},      {"<Home>", {0, 0x47}},       {"<End>", {0, 0x4F}},
      {"<PgUp>", {0, 0x49}},       {"<PgDn>", {0, 0x51}},       {"<Ins>", {0, 0x52}},
      {"<Del>", {0, 0x53}},        {"<Alt-A>", {0, 0x1E}},      {"<Alt-L>", {0, 0x26}},
      {"<Alt-Z>", {0, 0x2C}},      {"<alt-x>", {0, 0x2D}},      {"<Ctrl-A>", {1, 0x1E}},
      {"<Ctrl-F>", {6, 0x21}},     {"<Ctrl-Z>", {26, 0x2C}},    {"<enter>", {13, 0x1C}},
  };
  for (const Case& c : cases) {
    const KeyScript script = parseKeyScript(c.token);
    EXPECT_TRUE(script.problems.empty()) << c.token;
    // Comparing with a list of one also catches a token that types something in addition to its
    // key.
    EXPECT_EQ(keysOf(script), std::vector<Stroke>{c.expected}) << c.token;
  }
}

TEST(KeyScript, WordsAndQuotedTextAreTyped) {
  // Outside quotes a blank only separates words and types nothing; inside quotes, on the next
  // line, it is the space key.
  EXPECT_EQ(keysOf("ab 1"), (std::vector<Stroke>{{'a', 0x1E}, {'b', 0x30}, {'1', 0x02}}));
  EXPECT_EQ(keysOf("\"a b\""), (std::vector<Stroke>{{'a', 0x1E}, {' ', 0x39}, {'b', 0x30}}));
  // The raw literal holds the script text "q\"\\<#" with its quotes. Inside them < starts no token
  // and # no comment; both are typed.
  EXPECT_EQ(keysOf(R"("q\"\\<#")"),
            (std::vector<Stroke>{{'q', 0x10}, {'"', 0x28}, {'\\', 0x2B}, {'<', 0x33}, {'#', 0x04}}));
  EXPECT_EQ(keysOf(R"("a\n")"), (std::vector<Stroke>{{'a', 0x1E}, {'\\', 0x2B}, {'n', 0x31}}))
      << "only \\\" and \\\\ are escapes";
  // A token may follow a word without a blank. The umlaut becomes its CP437 code 0x81 with scan 0.
  EXPECT_EQ(keysOf("M\xc3\xbcller<Enter>"),
            (std::vector<Stroke>{{'M', 0x32}, {0x81, 0}, {'l', 0x26}, {'l', 0x26}, {'e', 0x12},
                                 {'r', 0x13}, {13, 0x1C}}));
  // Quotes may open and close in the middle of a word, and the parts join without a gap.
  EXPECT_EQ(keysOf("x\"y z\"w"), (std::vector<Stroke>{{'x', 0x2D}, {'y', 0x15}, {' ', 0x39},
                                                       {'z', 0x2C}, {'w', 0x11}}));
}

TEST(KeyScript, CommentsRunToTheEndOfTheLine) {
  // The <Enter> inside the comment must not be pressed. A # directly behind a word starts a
  // comment as well, so the c is never typed.
  EXPECT_EQ(keysOf("# the start\na # typed: <Enter>\n  b#c\n"),
            (std::vector<Stroke>{{'a', 0x1E}, {'b', 0x30}}));
}

TEST(KeyScript, Commands) {
  const KeyScript script =
      parseKeyScript("<snap> <snap Haupt menu> <wait 1500> <poll 3> <printer paperout> "
                     "<PRINTER Offline> <Snap x>");
  EXPECT_TRUE(script.problems.empty());
  // Fatal, because tokens 0 to 6 are read below. std::get throws if a token holds another kind,
  // which also fails the test.
  ASSERT_EQ(script.tokens.size(), 7u);
  EXPECT_EQ(std::get<pc::script::Snap>(script.tokens[0]).label, "");
  // Only the first blank separates the command from its label; the label keeps its inner blank and
  // its case, whereas command names and printer states may be in either case.
  EXPECT_EQ(std::get<pc::script::Snap>(script.tokens[1]).label, "Haupt menu");
  EXPECT_EQ(std::get<pc::script::Wait>(script.tokens[2]).ms, 1500u);
  EXPECT_EQ(std::get<pc::script::Poll>(script.tokens[3]).tests, 3);
  EXPECT_EQ(std::get<pc::script::Printer>(script.tokens[4]).state, pc::PrinterState::PaperOut);
  EXPECT_EQ(std::get<pc::script::Printer>(script.tokens[5]).state, pc::PrinterState::Offline);
  EXPECT_EQ(std::get<pc::script::Snap>(script.tokens[6]).label, "x");
}

TEST(KeyScript, WhatCannotBeUnderstoodIsSkippedAndReportedOnce) {
  const char* bad[] = {"<Foo>", "<Alt-1>", "<F11>", "<F0>", "<Ctrl-[>", "<wait>", "<wait 1s>",
                       "<poll 0>", "<poll -2>", "<printer maybe>", "<Enter now>", "<Up",
                       "\"open quote", "\xe2\x82\xac"};
  for (const char* token : bad) {
    // The b behind the bad token shows whether parsing picks up again in the right place.
    const KeyScript script = parseKeyScript(std::string("a ") + token + " b");
    EXPECT_EQ(script.problems.size(), 1u) << token;
    // These tokens lack their closing > or quote, so where they end is open and only the key
    // before them is checked. rfind with position 0 is a test for a prefix.
    if (std::string_view(token).rfind("<Up", 0) == 0 || token[0] == '"') {
      // The rest of the line is part of the broken token.
      EXPECT_EQ(keysOf(script).front(), (Stroke{'a', 0x1E})) << token;
    } else {
      EXPECT_EQ(keysOf(script), (std::vector<Stroke>{{'a', 0x1E}, {'b', 0x30}})) << token;
    }
  }
  const KeyScript twice = parseKeyScript("<Foo> <Foo> <Bar>");
  // The three tokens make two problems: the repeated <Foo> is reported once, <Bar> separately.
  EXPECT_EQ(twice.problems.size(), 2u);
  EXPECT_TRUE(twice.tokens.empty());
}

}  // namespace
