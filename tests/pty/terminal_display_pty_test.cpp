// The terminal display on a real pseudo-terminal: a probe program runs under a tiny "shell" that
// gives it the pty as its controlling terminal, in a foreground process group of its own (so
// that job control works as in a real session). The test plays the terminal: it reads what the
// display writes into a terminal model, answers its queries, sends key sequences and signals,
// and checks what is shown and that the terminal settings come back.
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "tests/pty/pty_session.h"
#include "tests/support/e2e.h"

namespace {

// Drives a probe program through one-byte commands and judges it by three things: the terminal
// model, the raw bytes it wrote, and its exit code with the tty settings it leaves. A test fills
// Options, which ProbeSession turns into a Launch, and the PtySession base starts the probe at
// once. A test must wait for a text or sequence before it sends the next input, because the probe
// runs concurrently. finish() comes before checks on what the probe leaves behind, since it also
// drains the remaining output into the model.
struct Options {
  int columns = 80, rows = 25;
  bool kitty = false;              // answer the kitty keyboard query
  bool answersAttributes = true;   // answer the device attributes request
  std::string term = "xterm-256color";
  int erase = -1;                  // the pty's erase character (stty erase); -1: the default
};

// The probe's own folder: its PC state and the note its exit procedure writes. A base of the
// session, so that it is there before the probe starts.
struct ProbeFolder {
  e2e::Sandbox sandbox;
};

// Bases are built in the order listed and destroyed in reverse. The sandbox therefore also
// outlasts the PtySession destructor, which kills a probe that is still running.
class ProbeSession : private ProbeFolder, public ptytest::PtySession {
 public:
  explicit ProbeSession(const Options& options) : PtySession(launchOf(options, sandbox)) {}

  // What the probe's exit procedure wrote (see the probe).
  std::string note() const {
    // If the probe never wrote the note, the stream does not open and the result is an empty
    // string, so a comparison with the expected text fails cleanly. Read it after finish(), when
    // the probe can no longer be writing.
    std::ifstream in(sandbox.path("note"));
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  pid_t probe() const { return job(); }
  char probeState() const { return jobState(); }

 private:
  // Static because it runs while the PtySession base is still being initialised: only ProbeFolder
  // exists by then, so the sandbox is passed in.
  static ptytest::Launch launchOf(const Options& options, const e2e::Sandbox& box) {
    ptytest::Launch launch;
    launch.program = PTY_PROBE;
    launch.workingDirectory = box.dir();
    // PtySession drops inherited PC_ variables before adding these, so settings of the test runner
    // do not leak in. PROBE_NOTE must name the same file that note() reads.
    launch.environment = {"PC_ESC_DELAY=25", "PC_STATE=" + box.path("pc-state"),
                          "PROBE_NOTE=" + box.path("note")};
    launch.columns = options.columns;
    launch.rows = options.rows;
    launch.term = options.term;
    launch.erase = options.erase;
    launch.answersAttributes = options.answersAttributes;
    launch.answersKitty = options.kitty;
    return launch;
  }
};

bool contains(const std::string& haystack, std::string_view needle) {
  return haystack.find(needle) != std::string::npos;
}

TEST(TerminalDisplayOnPty, DrawsThePageWithColoursAndGlyphs) {
  ProbeSession p(Options{});
  ASSERT_TRUE(p.waitForText(0, 0, "PROBE READY"));
  EXPECT_EQ(p.vt.at(0, 0).fg, 11) << "yellow";
  EXPECT_EQ(p.vt.at(0, 0).bg, 4) << "blue";
  // Three characters in nine UTF-8 bytes. waitForText counts characters, not bytes, and so
  // compares exactly three cells.
  ASSERT_TRUE(p.waitForText(1, 0, "\u2554\u2550\u2557"));
  EXPECT_EQ(p.vt.at(1, 0).fg, 15);
  EXPECT_EQ(p.vt.at(1, 0).bg, 1) << "red";
  // Waited for rather than checked once, because the cursor move may arrive in a later read than
  // the text.
  EXPECT_TRUE(p.waitFor([&] { return p.vt.cursorRow() == 2 && p.vt.cursorColumn() == 4; },
                        "the cursor at row 3, column 5"));
  EXPECT_TRUE(p.vt.cursorVisible());
  EXPECT_TRUE(p.raw());
  // Blinking: the text goes and comes back.
  EXPECT_TRUE(p.waitForText(1, 10, "     "));
  EXPECT_TRUE(p.waitForText(1, 10, "BLINK"));
  EXPECT_EQ(p.vt.at(1, 10).fg, 10) << "light green";
  p.send("q");
  // 7 is the probe's own code after "q". It cannot be mistaken for a failed launch (120 to 122,
  // 127) or for a death by a signal (128 and up).
  EXPECT_EQ(p.finish(), 7);
}

// The terminal's scroll region moves the rows; what it shows is exactly the page.
TEST(TerminalDisplayOnPty, ScrolledRowsShowExactlyThePage) {
  ProbeSession p(Options{});
  ASSERT_TRUE(p.waitForText(0, 0, "PROBE READY"));
  p.send("l");
  ASSERT_TRUE(p.waitForText(20, 0, "LINE 14"));
  const auto lineText = [](const char* word, int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%s %02d", word, n);
    return (std::string(text) + std::string(40, static_cast<char>('a' + n % 26))).substr(0, 40);
  };
  std::vector<std::string> rows;  // rows 7..21 as the probe has them
  for (int n = 0; n < 15; ++n) rows.push_back(lineText("LINE", n));
  for (int n = 15; n < 18; ++n) {
    const std::size_t before = p.output().size();
    p.send("l");
    rows.erase(rows.begin());
    rows.push_back(lineText("LINE", n));
    ASSERT_TRUE(p.waitForText(20, 0, rows.back()));
    // Between neighbouring lines the last digit and the 33 filler letters change, so repainting
    // all fifteen rows would cost at least 15 x 34 = 510 bytes. Staying under 300 shows that the
    // rows were moved and not rewritten.
    EXPECT_LT(p.output().size() - before, 300u) << "one new row, not fifteen";
  }
  p.send("L");
  // Four times "l" and one "L" make five keys. The counter shows that the last one has been taken.
  ASSERT_TRUE(p.waitForText(4, 0, "COUNT 5 "));
  rows.pop_back();
  rows.pop_back();
  rows.insert(rows.begin(), {lineText("TOP", 5), lineText("TOP", 6)});
  ASSERT_TRUE(p.waitForText(6, 0, rows[0]));
  for (int r = 0; r < 15; ++r) {
    EXPECT_EQ(p.vt.text(6 + r, 0, 40), rows[static_cast<std::size_t>(r)]) << "row " << 7 + r;
    EXPECT_EQ(p.vt.text(6 + r, 40, 40), std::string(40, ' ')) << "row " << 7 + r;
  }
  // Correct rows alone could also come from a repaint, so the model's own count of scrolls is
  // checked too.
  EXPECT_GT(p.vt.scrolls(), 0) << "the terminal scrolled";
  p.send("q");
  EXPECT_EQ(p.finish(), 7);
  EXPECT_TRUE(p.restored());
}

// shown may have at most 10 characters, because expectKeystrokes pads it to 10 and a longer one
// would make the unsigned difference wrap. bytes ends at its first NUL, so a case cannot send one.
struct KeyCase {
  const char* bytes;
  const char* shown;  // what the probe shows for the keystroke
};

// Sends each case's bytes and checks the keystroke the probe read; the number of keys sent.
int expectKeystrokes(ProbeSession& p, const std::vector<KeyCase>& cases) {
  // Counts from zero, so this must run before any other key has been sent to the probe. The caller
  // adds to the returned number for the keys it sends afterwards.
  int count = 0;
  for (const KeyCase& c : cases) {
    p.send(c.bytes);
    ++count;
    // The counter tells a new keystroke from the previous one when both show the same text. The
    // trailing blank keeps "COUNT 1 " from matching "COUNT 17".
    if (!p.waitForText(4, 0, "COUNT " + std::to_string(count) + " ")) {
      ADD_FAILURE() << c.shown;
      // After a missing keystroke the expected counts would no longer fit, so the remaining cases
      // would only fail in turn.
      break;
    }
    // The padding also checks that a short text has wiped a longer one: "KEY 0D" after "KEY 00 3F"
    // must leave four blanks.
    EXPECT_EQ(p.vt.text(3, 0, 10), std::string(c.shown) + std::string(10 - std::strlen(c.shown), ' '))
        << "sent " << testing::PrintToString(std::string(c.bytes));
  }
  return count;
}

TEST(TerminalDisplayOnPty, KeySequencesBecomePcKeystrokes) {
  ProbeSession p(Options{});
  ASSERT_TRUE(p.waitForText(0, 0, "PROBE READY"));
  // "\x1b" "5" is split because the 5 would otherwise be read as part of the hex escape. The last
  // case puts an unknown sequence before the letter: the count rises by one only, so the sequence
  // itself must yield no keystroke.
  const int count = expectKeystrokes(p, {
      {"\x1b[A", "KEY 00 48"},      {"\x1bOP", "KEY 00 3B"},    {"\x1bx", "KEY 00 2D"},
      {"\x1b[1;5D", "KEY 00 73"},   {"\x1b[[B", "KEY 00 3C"},   {"\x1b[15~", "KEY 00 3F"},
      {"\x1b[3~", "KEY 00 53"},     {"\x1b" "5", "KEY 00 3F"},  {"\x10", "KEY 00 72"},
      {"\x1b[27;5;13~", "KEY 0A"},  {"\r", "KEY 0D"},           {"\x7f", "KEY 08"},
      {"\x08", "KEY 7F"},           {"\x06", "KEY 06"},         {"b", "KEY 62"},
      {"\xc3\xa4", "KEY 84"},       {"\x1b[99~\xc3\x9f", "KEY E1"},
  });
  p.send("\x1b");  // alone: Esc once the escape delay has passed
  // Nothing may follow the Esc before this count appears, since a byte right behind it would join
  // it, as "\x1bx" does above. The 17 cases make this COUNT 18.
  ASSERT_TRUE(p.waitForText(4, 0, "COUNT " + std::to_string(count + 1) + " "));
  EXPECT_EQ(p.vt.text(3, 0, 6), "KEY 1B");
  p.send("q");
  EXPECT_EQ(p.finish(), 7);
}

TEST(TerminalDisplayOnPty, NormalEndHandsTheTerminalBack) {
  ProbeSession p(Options{});
  ASSERT_TRUE(p.waitForText(0, 0, "PROBE READY"));
  // This mode is set only once the attributes answer has arrived. Ending the probe earlier would
  // leave nothing to reset, and the check of the tail would fail.
  EXPECT_TRUE(p.waitFor([&] { return contains(p.output(), "\x1b[>4;1m"); },
                        "modifyOtherKeys after the device attributes answer"));
  EXPECT_FALSE(p.restored());
  p.send("q");
  EXPECT_EQ(p.finish(), 7);
  EXPECT_TRUE(p.restored());
  const std::string& out = p.output();
  // Searched as one string, because the old value must be saved before the mode is switched on.
  // The r sequence in the tail then restores that saved value.
  EXPECT_TRUE(contains(out, "\x1b[?1036s\x1b[?1036h"));
  // The last CAN byte marks the start of the hand-back. Searching only from there keeps sequences
  // written while the probe was running from satisfying the checks.
  const std::size_t end = out.rfind("\x18");
  ASSERT_NE(end, std::string::npos);
  const std::string tail = out.substr(end);
  EXPECT_TRUE(contains(tail, "\x1b[>4m")) << "modifyOtherKeys reset";
  EXPECT_TRUE(contains(tail, "\x1b[?1036r")) << "metaSendsEscape back";
  EXPECT_TRUE(contains(tail, "\x1b[0m"));
  EXPECT_TRUE(contains(tail, "\x1b[?25h"));
  EXPECT_FALSE(contains(tail, "\x1b[<u")) << "no kitty protocol was pushed";
  // The screen stays, with the cursor where the program had it.
  EXPECT_EQ(p.vt.text(0, 0, 11), "PROBE READY");
  EXPECT_EQ(p.vt.cursorRow(), 2);
  EXPECT_EQ(p.vt.cursorColumn(), 4);
  EXPECT_TRUE(p.vt.cursorVisible());
}

TEST(TerminalDisplayOnPty, KittyProtocolIsPushedAndPopped) {
  ProbeSession p(Options{.kitty = true});
  ASSERT_TRUE(p.waitForText(0, 0, "PROBE READY"));
  ASSERT_TRUE(p.waitFor([&] { return contains(p.output(), "\x1b[>1u"); }, "the kitty flags pushed"));
  // In these reports the modifier is 1 plus a bit sum: 97;3 is "a" with Alt (1 + 2), and 13;5
  // below is Enter with Ctrl (1 + 4).
  p.send("\x1b[97;3u");
  ASSERT_TRUE(p.waitForText(3, 0, "KEY 00 1E"));
  p.send("\x1b[27u");
  ASSERT_TRUE(p.waitForText(3, 0, "KEY 1B   "));
  p.send("\x1b[13;5u");
  ASSERT_TRUE(p.waitForText(3, 0, "KEY 0A   "));
  p.send("q");
  EXPECT_EQ(p.finish(), 7);
  EXPECT_TRUE(p.restored());
  const std::string tail = p.output().substr(p.output().rfind("\x18"));
  EXPECT_TRUE(contains(tail, "\x1b[<u"));
  EXPECT_FALSE(contains(p.output(), "\x1b[>4;1m")) << "no modifyOtherKeys beside kitty";
}

TEST(TerminalDisplayOnPty, KittyCtrlCStillInterrupts) {
  ProbeSession p(Options{.kitty = true});
  ASSERT_TRUE(p.waitFor([&] { return contains(p.output(), "\x1b[>1u"); }, "the kitty flags pushed"));
  // Ctrl+C comes as an escape sequence here and not as the byte 03h, so the line discipline raises
  // no SIGINT and the program has to bring about the same end itself.
  p.send("\x1b[99;5u");
  EXPECT_EQ(p.finish(), 128 + SIGINT);
  EXPECT_TRUE(p.restored());
}

TEST(TerminalDisplayOnPty, SilentTerminalGetsNoModes) {
  ProbeSession p(Options{.answersAttributes = false});
  ASSERT_TRUE(p.waitForText(0, 0, "PROBE READY"));
  p.send("\x1bOQ");
  ASSERT_TRUE(p.waitForText(3, 0, "KEY 00 3C"));
  p.send("q");
  EXPECT_EQ(p.finish(), 7);
  EXPECT_TRUE(p.restored());
  // Checked after finish(), when all output has been collected, so a mode set late would be found
  // as well.
  EXPECT_FALSE(contains(p.output(), "\x1b[>4;1m"));
  EXPECT_FALSE(contains(p.output(), "\x1b[>1u"));
}

TEST(TerminalDisplayOnPty, HiddenCursorEndsBelowTheScreen) {
  ProbeSession p(Options{.columns = 80, .rows = 30});
  ASSERT_TRUE(p.waitForText(0, 0, "PROBE READY"));
  p.send("h");
  ASSERT_TRUE(p.waitFor([&] { return !p.vt.cursorVisible(); }, "the cursor hidden"));
  p.send("q");
  EXPECT_EQ(p.finish(), 7);
  EXPECT_EQ(p.vt.cursorRow(), 25) << "first line below the 80 x 25 area";
  EXPECT_EQ(p.vt.cursorColumn(), 0);
  EXPECT_TRUE(p.vt.cursorVisible());
  EXPECT_EQ(p.vt.text(0, 0, 11), "PROBE READY");
}

TEST(TerminalDisplayOnPty, SignalsAndCrashesHandTheTerminalBack) {
  struct Case {
    std::string what;
    std::function<void(ProbeSession&)> act;
    int exitCode;  // 0: any abnormal end
  };
  std::vector<Case> cases = {
      {"Ctrl+C", [](ProbeSession& p) { p.send("\x03"); }, 128 + SIGINT},
      {"Ctrl+\\", [](ProbeSession& p) { p.send("\x1c"); }, 128 + SIGQUIT},
      {"abort", [](ProbeSession& p) { p.send("a"); }, 0},
      {"segmentation fault", [](ProbeSession& p) { p.send("s"); }, 0},
  };
  // Every other signal whose default action ends the process: its own course after the restore.
  for (int sig : {SIGTERM, SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU, SIGTRAP, SIGSYS, SIGVTALRM,
                  SIGPROF, SIGRTMIN + 3, SIGRTMAX})
    cases.push_back({strsignal(sig), [sig](ProbeSession& p) { ::kill(p.probe(), sig); }, 128 + sig});
  // Each case ends its probe, so each needs a session of its own. The modes are awaited before the
  // act because their reset is looked for afterwards.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProbeSession p(Options{});
    ASSERT_TRUE(p.waitForText(0, 0, "PROBE READY"));
    ASSERT_TRUE(p.waitFor([&] { return contains(p.output(), "\x1b[>4;1m"); }, "modes set"));
    c.act(p);
    const int code = p.finish();
    if (c.exitCode != 0)
      EXPECT_EQ(code, c.exitCode);
    else
      EXPECT_NE(code, 0);
    EXPECT_TRUE(p.restored());
    const std::size_t can = p.output().rfind("\x18");
    ASSERT_NE(can, std::string::npos);
    EXPECT_TRUE(contains(p.output().substr(can), "\x1b[>4m"));
    EXPECT_TRUE(contains(p.output().substr(can), "\x1b[?25h"));
  }
}

TEST(TerminalDisplayOnPty, AHangUpEndsThroughTheNormalExit) {
  struct Case {
    const char* what;
    bool closeMaster;
    bool sighup;
  };
  const Case cases[] = {
      {"the terminal window closed", true, false},
      {"closed, and the shell's SIGHUP", true, true},
      {"SIGHUP alone, the terminal still there", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProbeSession p(Options{});
    ASSERT_TRUE(p.waitForText(0, 0, "PROBE READY"));
    ASSERT_TRUE(p.waitFor([&] { return contains(p.output(), "\x1b[>4;1m"); }, "modes set"));
    // From here on the test can read nothing more, and finish() only watches for the end of the
    // shell. That is why the settings and the output tail are checked only where the master stays
    // open.
    if (c.closeMaster) p.closeMaster();
    if (c.sighup) ::kill(p.probe(), SIGHUP);
    // 129 is 128 + SIGHUP (1). A plain death by the signal would give the same number through the
    // shell, so only the note proves that the exit procedures ran.
    EXPECT_EQ(p.finish(), 129);
    EXPECT_EQ(p.note(), "exit procedures ran\n") << "the program ended on its own way";
    if (!c.closeMaster) {
      EXPECT_TRUE(p.restored());
      EXPECT_TRUE(contains(p.output().substr(p.output().rfind("\x18")), "\x1b[>4m"));
    }
  }
}

TEST(TerminalDisplayOnPty, TheTerminalsEraseCharacterIsBackspace) {
  // TERM=vt220 inside tmux: terminfo names ^H as the Backspace key, the key sends 7Fh, which
  // the tty's settings name as the erase character.
  ProbeSession p(Options{.term = "vt220", .erase = 0x7F});
  ASSERT_TRUE(p.waitForText(0, 0, "PROBE READY"));
  // Both bytes must show KEY 08, so only the counter proves that the second one arrived. With the
  // default settings 08h gives KEY 7F instead.
  expectKeystrokes(p, {{"\x7f", "KEY 08"}, {"\x08", "KEY 08"}});
  p.send("q");
  EXPECT_EQ(p.finish(), 7);
}

TEST(TerminalDisplayOnPty, TheLastFrameShowsBlinkingCells) {
  ProbeSession p(Options{});
  ASSERT_TRUE(p.waitForText(1, 10, "BLINK"));
  p.send("f");  // ends while blinking cells are dark
  // "f" has its own exit code, 9. finish() feeds the rest of the output to the model, so the
  // checks below see the final picture.
  EXPECT_EQ(p.finish(), 9);
  EXPECT_EQ(p.vt.text(1, 10, 5), "BLINK");
  EXPECT_EQ(p.vt.at(1, 10).fg, 10) << "light green";
}

TEST(TerminalDisplayOnPty, DumbTerminalIsDeclined) {
  ProbeSession p(Options{.term = "dumb"});
  EXPECT_EQ(p.finish(), 3) << "the probe found no terminal display";
  EXPECT_TRUE(contains(p.output(), "TERM=dumb cannot place the cursor")) << p.output();
  // Not one ESC byte is allowed, which rules out the display's queries too: the terminal must be
  // declined before anything is asked of it.
  EXPECT_FALSE(contains(p.output(), "\x1b")) << "no escape sequence reached the dumb terminal";
  EXPECT_TRUE(p.restored());
}

TEST(TerminalDisplayOnPty, SanitizerReportHandsTheTerminalBack) {
#if !defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "only an AddressSanitizer build reports";
#endif
  ProbeSession p(Options{});
  ASSERT_TRUE(p.waitForText(0, 0, "PROBE READY"));
  p.send("o");
  EXPECT_NE(p.finish(), 0);
  EXPECT_TRUE(p.restored());
  // CAN directly followed by the attribute reset is the beginning of the hand-back, so it was
  // written although the run ended in a report.
  EXPECT_TRUE(contains(p.output(), "\x18\x1b[0m"));
}

TEST(TerminalDisplayOnPty, SuspendAndResume) {
  ProbeSession p(Options{});
  ASSERT_TRUE(p.waitForText(0, 0, "PROBE READY"));
  ASSERT_TRUE(p.waitFor([&] { return contains(p.output(), "\x1b[>4;1m"); }, "modes set"));
  // The stop takes effect because the shell, the probe's parent, is in the same session but
  // another process group. In an orphaned group the kernel would discard it.
  p.send("\x1a");  // Ctrl+Z through the line discipline
  ASSERT_TRUE(p.waitFor([&] { return p.probeState() == 'T'; }, "the probe stopped"));
  EXPECT_TRUE(p.restored());
  // The mode sequence was already written once at the start, so only output beyond this mark can
  // prove that it was set again.
  const std::size_t before = p.output().size();
  ::kill(p.probe(), SIGCONT);
  ASSERT_TRUE(p.waitFor([&] { return p.raw(); }, "raw mode again"));
  ASSERT_TRUE(p.waitFor([&] { return contains(p.output().substr(before), "\x1b[2J"); }, "a redraw"));
  EXPECT_TRUE(contains(p.output().substr(before), "\x1b[>4;1m")) << "modes set up again";
  ASSERT_TRUE(p.waitForText(0, 0, "PROBE READY"));
  p.send("x");
  ASSERT_TRUE(p.waitForText(3, 0, "KEY 78"));
  p.send("q");
  EXPECT_EQ(p.finish(), 7);
  EXPECT_TRUE(p.restored());
}

TEST(TerminalDisplayOnPty, SmallTerminalShowsANoticeUntilItGrows) {
  ProbeSession p(Options{.columns = 60, .rows = 20});
  ASSERT_TRUE(p.waitFor([&] { return contains(p.output(), "zu klein (60 \u00d7 20)"); }, "the notice"));
  p.send("x");
  // The page is looked for beyond this point only. resize() also swaps in an empty model, so the
  // texts below must come from a fresh redraw.
  const std::size_t noticeEnd = p.output().size();
  p.resize(80, 25);
  ASSERT_TRUE(p.waitFor([&] { return contains(p.output().substr(noticeEnd), "PROBE READY"); },
                        "the page after growing"));
  EXPECT_TRUE(p.waitForText(0, 0, "PROBE READY"));
  EXPECT_TRUE(p.waitForText(3, 0, "KEY 78")) << "the key typed meanwhile arrives with the page";
  p.send("q");
  EXPECT_EQ(p.finish(), 7);
  EXPECT_TRUE(p.restored());
}

TEST(TerminalDisplayOnPty, AKeyTypedWithTheShrinkingWaitsForTheScreen) {
  ProbeSession p(Options{});
  ASSERT_TRUE(p.waitForText(0, 0, "PROBE READY"));
  ASSERT_TRUE(p.waitFor([&] { return contains(p.output(), "\x1b[>4;1m"); }, "modes set"));
  // The resize and the key come while the program is busy, so it finds both at once.
  p.send("w");
  ASSERT_TRUE(p.waitForText(5, 0, "WORKING"));
  p.resize(60, 20);
  p.send("q");  // typed while the notice is shown: it must wait
  // Asking ended() as well stops the wait at once if the probe wrongly acts on the key, instead of
  // using up the full patience.
  ASSERT_TRUE(p.waitFor(
      [&] { return contains(p.output(), "zu klein (60 \u00d7 20)") || p.ended(); }, "the notice"));
  // That something does not happen cannot be awaited, so the probe gets a fixed time in which it
  // could wrongly act on the key.
  p.readFor(300);
  EXPECT_FALSE(p.ended()) << "the key acted while the screen was hidden";
  p.resize(80, 25);
  // No further key is sent: the "q" held back under the notice must end the probe once the page
  // fits again.
  EXPECT_EQ(p.finish(), 7);
}

TEST(TerminalDisplayOnPty, AKeyBurstLargerThanTheBufferWaitsInsteadOfBeingLost) {
  ProbeSession p(Options{});
  ASSERT_TRUE(p.waitForText(0, 0, "PROBE READY"));
  p.send("d");
  ASSERT_TRUE(p.waitForText(5, 0, "DELAYING"));
  p.send(std::string(40, 'x'));  // one write, as a paste arrives
  // Of the 40 keys 16 are in the buffer when the delay ends, and the other 24 are still waiting
  // outside it. COUNT 41 below is the "d" plus all 40.
  ASSERT_TRUE(p.waitForText(5, 0, "DELAY DONE, BUFFER 16"));
  EXPECT_TRUE(p.waitForText(4, 0, "COUNT 41")) << "every key of the burst was read";
  p.send("q");
  EXPECT_EQ(p.finish(), 7);
}

TEST(TerminalDisplayOnPty, KeysTypedDuringADelayReachTheBuffer) {
  ProbeSession p(Options{});
  ASSERT_TRUE(p.waitForText(0, 0, "PROBE READY"));
  p.send("d");
  ASSERT_TRUE(p.waitForText(5, 0, "DELAYING"));
  p.send("z");
  // The key is counted in the buffer before the probe reads it, which shows that input is
  // collected during the delay itself. KEY 7A is then the "z" being read.
  ASSERT_TRUE(p.waitForText(5, 0, "DELAY DONE, BUFFER 1"));
  ASSERT_TRUE(p.waitForText(3, 0, "KEY 7A"));
  p.send("q");
  EXPECT_EQ(p.finish(), 7);
}

}  // namespace
