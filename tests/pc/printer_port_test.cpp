/*
 * Drives the machine's printer port through the backends that the setting strings select: none,
 * file:, sim:, dev: and cmd:. The tests write bytes and compare the return code, the time that
 * passed on the machine's clock and the notes that takeNotes() hands out, then read the output
 * back from a temporary directory. The splitter that turns a cmd: setting into words and the
 * conversion of the port's status register are also tested directly.
 */
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pc/printer_backends.h"
#include "pc/printer_port.h"
#include "pc/spool_command.h"
#include "temp_dir.h"
#include "test_machine.h"

namespace {

using pc::PrinterState;
using pc_test::TempDir;
namespace printer = pc::printer;

// Returns bare entry names in whatever order the directory gives them, with "." and ".." among
// them, so the caller has to filter and sort. A directory that cannot be opened gives an empty
// list.
std::vector<std::string> namesIn(const std::string& path) {
  std::vector<std::string> out;
  if (DIR* d = ::opendir(path.c_str())) {
    while (const dirent* e = ::readdir(d)) out.push_back(e->d_name);
    ::closedir(d);
  }
  return out;
}

// An empty setting means no printer. An empty charset leaves the choice to the backend: file: then
// passes bytes through, while cmd: translates to UTF-8.
pc::MachineSettings printerSettings(const std::string& setting, const std::string& charset = "") {
  pc::MachineSettings settings = pc_test::testSettings();
  settings.printer = setting;
  settings.printerCharset = charset;
  return settings;
}

TEST(PrinterPort, WithoutPrinterReadsZeroAndEveryWriteFailsAfterTheTimeOut) {
  pc_test::TestMachine m(printerSettings(""));
  // Counted in units of kTimeOutUnitMs, so the failed write below has to move the clock by exactly
  // twenty of them.
  m.machine.bios.lpt1TimeOut = 20;
  EXPECT_FALSE(m.machine.printer.hasPrinter());
  EXPECT_EQ(m.machine.printer.readStatus(), printer::kNoPrinterStatus);
  EXPECT_EQ(m.machine.printer.initialise(), printer::kNoPrinterStatus);
  const auto before = m.machine.nowMs();
  EXPECT_EQ(m.machine.printer.write("x"), printer::kWriteFault);
  EXPECT_EQ(m.machine.nowMs() - before, 20u * printer::kTimeOutUnitMs);
  // Ending a job that never received a byte is no error, even without a printer.
  EXPECT_EQ(m.machine.printer.endJob(), printer::kWriteOk);
  EXPECT_TRUE(m.machine.printer.takeNotes().empty());
}

TEST(PrinterPort, FileBackendAppendsTheBytesUnchanged) {
  TempDir dir;
  dir.write("paper.txt", "before\r\n");
  pc_test::TestMachine m(printerSettings("file:" + (dir / "paper.txt")));
  EXPECT_EQ(m.machine.printer.readStatus(), printer::kReadyStatus);
  const std::string bytes = "L\x84nge \xC4\r\n";  // CP437 "Länge Ä"
  EXPECT_EQ(m.machine.printer.write(bytes), printer::kWriteOk);
  EXPECT_EQ(m.machine.nowMs(), 0u);
  EXPECT_EQ(dir.read("paper.txt"), "before\r\n" + bytes);
}

TEST(PrinterPort, FileThatCannotBeWrittenIsAPrinterThatIsNotReady) {
  TempDir dir;
  pc_test::TestMachine m(printerSettings("file:" + (dir / "missing/paper.txt")));
  EXPECT_EQ(m.machine.printer.readStatus(), printer::kNoPrinterStatus);
  EXPECT_EQ(m.machine.printer.write("x"), printer::kWriteFault);
  EXPECT_GT(m.machine.nowMs(), 0u);
  // The status read and the write met the same obstacle, but only one note is expected.
  const auto notes = m.machine.printer.takeNotes();
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("missing/paper.txt"), std::string::npos) << notes[0];
  // Once the folder is there, the same port prints.
  ASSERT_EQ(::mkdir((dir / "missing").c_str(), 0700), 0);
  // The port has to try the path again at this point; a failure remembered from the first attempt
  // would keep it not ready.
  EXPECT_EQ(m.machine.printer.readStatus(), printer::kReadyStatus);
  EXPECT_EQ(m.machine.printer.write("y"), printer::kWriteOk);
  EXPECT_EQ(dir.read("missing/paper.txt"), "y");
}

TEST(PrinterPort, SimulatedPrinterStatesGiveTheirBytesAndErrors) {
  TempDir dir;
  pc_test::TestMachine m(printerSettings("sim:" + (dir / "sim.txt")));
  m.machine.bios.lpt1TimeOut = 4;
  struct Case {
    PrinterState state;
    std::uint8_t status;
    int error;
  };
  // Bit 7 of the BIOS status means "not busy", and of these four bytes only 90h has it set.
  const Case cases[] = {{PrinterState::Off, 0x30, printer::kWriteFault},
                        {PrinterState::Offline, 0x08, printer::kWriteFault},
                        {PrinterState::PaperOut, 0x28, printer::kOutOfPaper},
                        {PrinterState::On, 0x90, printer::kWriteOk}};
  for (const Case& c : cases) {
    SCOPED_TRACE(pc::printerStateName(c.state));
    m.machine.printer.switchSimulatedPrinter(c.state);
    EXPECT_EQ(m.machine.printer.readStatus(), c.status);
    const auto before = m.machine.nowMs();
    // The text written is the state's own name, so the file shows afterwards which states let
    // bytes through.
    EXPECT_EQ(m.machine.printer.write(pc::printerStateName(c.state)), c.error);
    // Relies on kWriteOk being 0: a state with an error uses up the whole time-out of four units,
    // while a good write takes no time.
    EXPECT_EQ(m.machine.nowMs() - before, c.error ? 4u * printer::kTimeOutUnitMs : 0u);
  }
  EXPECT_EQ(dir.read("sim.txt"), "on");  // only the on-line write reached the paper
}

TEST(PrinterPort, TheKeyScriptSwitchesTheSimulatedPrinter) {
  TempDir dir;
  pc::MachineSettings settings = printerSettings("sim:" + (dir / "sim.txt"));
  // A printer step runs on the way to the key after it. Once 'a' has been read the paper is out,
  // and the printer is on again only when 'b' is fetched.
  settings.keyScript = "<printer paperout> a <printer on> b";
  pc::Machine machine(settings, {});
  // This machine is built without TestMachine, so the test installs its own process end. Throwing
  // turns an unexpected end of the program into a failed test instead of an end of the test run.
  machine.setProcessEnd([](int code) { throw pc_test::ProgramEnd{code}; });
  EXPECT_EQ(machine.printer.readStatus(), 0x90);
  EXPECT_EQ(machine.readKey(), 'a');
  EXPECT_EQ(machine.printer.readStatus(), 0x28);
  EXPECT_EQ(machine.readKey(), 'b');
  EXPECT_EQ(machine.printer.readStatus(), 0x90);
}

TEST(PrinterPort, TimeOutZeroFailsAtOnce) {
  TempDir dir;
  pc_test::TestMachine m(printerSettings("sim:" + (dir / "sim.txt")));
  // Zero means no waiting at all, not waiting without limit, so the clock must still stand at 0
  // after the failure.
  m.machine.bios.lpt1TimeOut = 0;
  m.machine.printer.switchSimulatedPrinter(PrinterState::Offline);
  EXPECT_EQ(m.machine.printer.write("x"), printer::kWriteFault);
  EXPECT_EQ(m.machine.nowMs(), 0u);
}

TEST(PrinterPort, Utf8CharsetTranslatesOnlyTheUpperHalf) {
  TempDir dir;
  pc_test::TestMachine m(printerSettings("file:" + (dir / "out.txt"), "utf-8"));
  EXPECT_EQ(m.machine.printer.charset(), pc::PrinterCharset::Utf8);
  // 81h becomes C3 BC, E1h becomes C3 9F and B3h the three bytes E2 94 82. The control codes 01h,
  // CR and LF pass unchanged, because a printer acts on them and CP437's picture for 01h would be
  // wrong here.
  EXPECT_EQ(m.machine.printer.write("F\x81r \xE1\xB3\x01\r\n"), printer::kWriteOk);
  EXPECT_EQ(dir.read("out.txt"), "F\xC3\xBCr \xC3\x9F\xE2\x94\x82\x01\r\n");  // "Für ß│", 01h, CR LF
}

TEST(PrinterPort, DeviceBackend) {
  TempDir dir;
  dir.write("plain", "");
  {
    SCOPED_TRACE("a plain file is no printer device");
    pc_test::TestMachine m(printerSettings("dev:" + (dir / "plain")));
    EXPECT_FALSE(m.machine.printer.hasPrinter());
    const auto notes = m.machine.printer.takeNotes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("is not a printer device"), std::string::npos) << notes[0];
  }
  {
    SCOPED_TRACE("a device that is not there reads as no printer");
    pc_test::TestMachine m(printerSettings("dev:" + (dir / "lp0")));
    // Unlike the plain file above, a missing device still counts as a printer. Its absence shows
    // only in the status and in failed writes.
    EXPECT_TRUE(m.machine.printer.hasPrinter());
    EXPECT_EQ(m.machine.printer.readStatus(), printer::kNoPrinterStatus);
    EXPECT_EQ(m.machine.printer.write("x"), printer::kWriteFault);
  }
  {
    SCOPED_TRACE("a character device without LPGETSTATUS reads as ready");
    pc_test::TestMachine m(printerSettings("dev:/dev/null"));
    EXPECT_EQ(m.machine.printer.readStatus(), printer::kReadyStatus);
    EXPECT_EQ(m.machine.printer.write(std::string(100000, ' ')), printer::kWriteOk);
  }
  {
    SCOPED_TRACE("a device that refuses the bytes is a write fault");
    pc_test::TestMachine m(printerSettings("dev:/dev/full"));
    EXPECT_EQ(m.machine.printer.write("x"), printer::kOutOfPaper);  // ENOSPC, as lp says it
  }
}

// The BIOS form inverts the acknowledge and error bits (48h) and drops the low three. DFh xor 48h
// is 97h, and masked with F8h that gives 90h; 30h xor 48h is 78h, which the mask leaves alone.
TEST(PrinterPort, BiosStatusFromThePortRegister) {
  // A ready printer: not busy, acknowledge and error lines high (inactive), selected.
  EXPECT_EQ(pc::biosStatusFromPortRegister(0xDF), 0x90);
  EXPECT_EQ(pc::biosStatusFromPortRegister(0x30), 0x78);  // error line low, paper out, busy
}

TEST(SpoolCommand, WordsAreSplitWithoutAShell) {
  struct Case {
    const char* command;
    std::vector<std::string> words;
  };
  // Within double quotes a backslash escapes a quote or another backslash; within single quotes it
  // is an ordinary character. Quoted text that touches other text stays in the same word, and ''
  // gives an empty word rather than none. Shell characters such as $, *, ; and | are passed on
  // literally.
  const Case cases[] = {
      {"lp -d QUEUE", {"lp", "-d", "QUEUE"}},
      {"  lp\t-d  Q  ", {"lp", "-d", "Q"}},
      {"lp -d 'My Queue'", {"lp", "-d", "My Queue"}},
      {"lp -t \"Film \\\"Liste\\\" \\\\ 1\"", {"lp", "-t", "Film \"Liste\" \\ 1"}},
      {"lp -d'My Queue'x", {"lp", "-dMy Queuex"}},
      {"lp a\\ b", {"lp", "a b"}},
      {"lp $HOME *.txt ; rm | x > y", {"lp", "$HOME", "*.txt", ";", "rm", "|", "x", ">", "y"}},
      {"lp ''", {"lp", ""}},
      {"lp 'it\\'", {"lp", "it\\"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> words;
    std::string error;
    EXPECT_TRUE(pc::splitCommandWords(c.command, words, error)) << c.command;
    EXPECT_EQ(words, c.words) << c.command;
  }
  // Refused are a command without any word, a quote left open and a backslash with nothing after
  // it.
  for (const char* bad : {"", "   ", "lp 'open", "lp \"open", "lp \\"}) {
    std::vector<std::string> words;
    std::string error;
    EXPECT_FALSE(pc::splitCommandWords(bad, words, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

TEST(SpoolCommand, EachJobGoesToOneRunOfTheCommand) {
  TempDir dir;
  const std::string script = dir / "spool.sh";
  // $$ is the process id of the shell, so every run of the script writes a file of its own and the
  // number of job- files tells how many runs there were.
  dir.write("spool.sh", "#!/bin/sh\ncat > \"$1/job-$$\"\n");
  ::chmod(script.c_str(), 0700);
  // The directory is quoted for the splitter, so that it reaches the script as the single argument
  // $1. The charset is set to cp437 because the default of cmd: would translate the 84h below.
  pc_test::TestMachine m(printerSettings("cmd:" + script + " '" + dir.path() + "'", "cp437"));
  EXPECT_EQ(m.machine.printer.readStatus(), printer::kReadyStatus);
  EXPECT_EQ(m.machine.printer.write("eins\r\n"), printer::kWriteOk);
  EXPECT_EQ(m.machine.printer.write("zwei\x84\r\n"), printer::kWriteOk);
  EXPECT_EQ(m.machine.printer.endJob(), printer::kWriteOk);
  EXPECT_EQ(m.machine.printer.write("drei\r\n"), printer::kWriteOk);
  EXPECT_EQ(m.machine.printer.endJob(), printer::kWriteOk);
  EXPECT_EQ(m.machine.printer.endJob(), printer::kWriteOk);  // no job open: nothing to do

  std::vector<std::string> jobs;
  for (const std::string& name : namesIn(dir.path()))
    if (name.rfind("job-", 0) == 0) jobs.push_back(dir.read(name));
  // Process ids give no dependable order, so the contents are sorted: "drei" comes first although
  // it was printed last.
  std::sort(jobs.begin(), jobs.end());
  EXPECT_EQ(jobs, (std::vector<std::string>{"drei\r\n", "eins\r\nzwei\x84\r\n"}));
  EXPECT_TRUE(m.machine.printer.takeNotes().empty());
}

TEST(SpoolCommand, ACommandThatFailsIsAWriteFaultWithANote) {
  {
    SCOPED_TRACE("exits non-zero");
    pc_test::TestMachine m(printerSettings("cmd:sh -c 'cat >/dev/null; echo kaputt >&2; exit 3'"));
    EXPECT_EQ(m.machine.printer.charset(), pc::PrinterCharset::Utf8);  // a spooler's default
    // The command reads its input to the end before it fails, so the write succeeds and the exit
    // status becomes known only in endJob(). The note also carries what the command wrote to its
    // error output.
    EXPECT_EQ(m.machine.printer.write("x\r\n"), printer::kWriteOk);
    EXPECT_EQ(m.machine.printer.endJob(), printer::kWriteFault);
    const auto notes = m.machine.printer.takeNotes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("exit status 3: kaputt"), std::string::npos) << notes[0];
  }
  {
    SCOPED_TRACE("does not exist");
    pc_test::TestMachine m(printerSettings("cmd:/nonexistent/lp -d x"));
    // A command that cannot be started is reported by the write itself, without waiting for
    // endJob().
    EXPECT_EQ(m.machine.printer.write("x"), printer::kWriteFault);
    EXPECT_EQ(m.machine.printer.write("x"), printer::kWriteFault);
    const auto notes = m.machine.printer.takeNotes();
    ASSERT_EQ(notes.size(), 1u);  // the same complaint once
    EXPECT_NE(notes[0].find("cannot start /nonexistent/lp"), std::string::npos) << notes[0];
  }
  {
    SCOPED_TRACE("ends before its input: the write fails, the next one starts anew");
    TempDir dir;
    pc_test::TestMachine m(printerSettings("cmd:true"));
    std::string big(1 << 20, 'x');
    int first = printer::kWriteOk;
    // The command true never reads its input, and 1 MiB is more than a pipe holds by default, so
    // the write cannot complete. It has to return a fault, not hang or let SIGPIPE end the
    // process. The loop allows for early writes that are accepted before the end of the command is
    // noticed.
    for (int i = 0; i < 8 && first == printer::kWriteOk; ++i) first = m.machine.printer.write(big);
    EXPECT_EQ(first, printer::kWriteFault);
  }
  {
    SCOPED_TRACE("a malformed command leaves the port without a printer");
    pc_test::TestMachine m(printerSettings("cmd:lp 'open"));
    EXPECT_FALSE(m.machine.printer.hasPrinter());
    // The note is there before anything is written, because the command is split when the port is
    // set up.
    EXPECT_EQ(m.machine.printer.takeNotes().size(), 1u);
  }
}

}  // namespace
