/*
 * Checks how environment variables become machine settings. parse() hands fromVariables a map in
 * place of the real environment, so the results do not depend on the shell that starts the tests,
 * and returns the settings together with the message text. Empty messages mean that the values
 * were accepted; a malformed value is named there with its variable, and its default stays in
 * force.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "pc/settings.h"
#include "temp_dir.h"

namespace {

// Keeps both results of one call together, since fromVariables returns the settings but writes its
// messages into an argument.
struct Parsed {
  pc::MachineSettings settings;
  std::string messages;
};

// With interactive set, the display defaults to Terminal, otherwise to Headless; PC_DISPLAY
// overrides either.
Parsed parse(const std::map<std::string, std::string>& variables, bool interactive = false) {
  Parsed out;
  out.settings = pc::MachineSettings::fromVariables(
      [&](const char* name) -> const char* {
        const auto it = variables.find(name);
        // A name missing from the map reads as nullptr, as with getenv, which differs from a
        // variable set to an empty string. The pointer leads into the caller's map, which outlives
        // the call.
        return it == variables.end() ? nullptr : it->second.c_str();
      },
      interactive, out.messages);
  return out;
}

TEST(Settings, WithoutVariablesANormalRunNeedsNone) {
  const Parsed p = parse({{"HOME", "/home/film"}});
  EXPECT_EQ(p.messages, "");
  EXPECT_EQ(p.settings.display, pc::DisplayKind::Headless);
  EXPECT_EQ(p.settings.keyScript, "");
  EXPECT_GT(p.settings.freeMemory, 250000u);
  EXPECT_EQ(p.settings.dosVersionMajor, 6);
  EXPECT_EQ(p.settings.dosVersionMinor, 22);
  EXPECT_TRUE(p.settings.xmsPresent);
  // A record takes 967 bytes, so 10000 of them need 9670000 bytes, or at least 9444 KB.
  EXPECT_GE(p.settings.xmsFreeKb * 1024u, 10000u * 967u);  // room for 10000 records
  EXPECT_EQ(p.settings.xmsVersionMajor, 3);
  EXPECT_EQ(p.settings.printer, "");
  EXPECT_EQ(p.settings.statePath, "/home/film/.local/state/spulwerk/pc-state");
  EXPECT_EQ(p.settings.escapeDelayMs, 25);
  EXPECT_EQ(p.settings.clockStartHundredths, 8u * 60 * 60 * 100);  // 08:00:00.00
  EXPECT_EQ(parse({}, true).settings.display, pc::DisplayKind::Terminal);
}

TEST(Settings, EveryVariableIsTaken) {
  const Parsed p = parse({{"PC_DISPLAY", "Terminal"},
                          {"PC_KEYS", "F10 <Enter>"},
                          {"PC_SCREEN_LOG", "/tmp/log"},
                          {"PC_FREE_MEMORY", "249999"},
                          {"PC_DOS_VERSION", "3.30"},
                          {"PC_XMS", "none"},
                          {"PC_XMS_VERSION", "1.50"},
                          {"PC_PRINTER", "sim:/tmp/printer"},
                          {"PC_PRINTER_CHARSET", "utf-8"},
                          {"PC_STATE", "/tmp/state"},
                          {"PC_FAULTS", "write:*.STR#3=101"},
                          {"PC_ESC_DELAY", "100"},
                          {"PC_SCREEN_TO", "/tmp/to"},
                          {"PC_SCREEN_FROM", "/tmp/from"},
                          {"PC_CLOCK", "23:59:58.07"},
                          {"PC_DATE", "2000-02-29"}});
  EXPECT_EQ(p.messages, "");
  EXPECT_EQ(p.settings.display, pc::DisplayKind::Terminal);
  EXPECT_EQ(p.settings.keyScript, "F10 <Enter>");
  EXPECT_EQ(p.settings.screenLogPath, "/tmp/log");
  EXPECT_EQ(p.settings.freeMemory, 249999u);
  EXPECT_EQ(p.settings.dosVersionMajor, 3);
  EXPECT_EQ(p.settings.dosVersionMinor, 30);
  EXPECT_FALSE(p.settings.xmsPresent);
  // The version is taken even though PC_XMS=none removes the memory itself.
  EXPECT_EQ(p.settings.xmsVersionMajor, 1);
  EXPECT_EQ(p.settings.xmsVersionMinor, 50);
  EXPECT_EQ(p.settings.printer, "sim:/tmp/printer");
  EXPECT_EQ(p.settings.printerCharset, "utf-8");
  EXPECT_EQ(p.settings.statePath, "/tmp/state");
  EXPECT_EQ(p.settings.faults, "write:*.STR#3=101");
  EXPECT_EQ(p.settings.escapeDelayMs, 100);
  EXPECT_EQ(p.settings.screenToPath, "/tmp/to");
  EXPECT_EQ(p.settings.screenFromPath, "/tmp/from");
  // 23:59:58 is 86398 seconds, so with the .07 the clock starts at 8639807 hundredths, 193 short
  // of midnight.
  EXPECT_EQ(p.settings.clockStartHundredths, ((23u * 60 + 59) * 60 + 58) * 100 + 7);
  // 2000 is divisible by 400 and therefore a leap year, unlike most century years.
  EXPECT_EQ(p.settings.clockStartDate, (pc::DosDate{2000, 2, 29}));

  // Seconds and hundredths may be left out, and midnight is a valid 0.
  EXPECT_EQ(parse({{"PC_CLOCK", "00:00"}}).settings.clockStartHundredths, 0u);
  EXPECT_EQ(parse({{"PC_CLOCK", "13:45:07"}}).settings.clockStartHundredths,
            ((13u * 60 + 45) * 60 + 7) * 100);
  // The first and last dates accepted; the test of malformed values tries the day before the one
  // and the day after the other.
  EXPECT_EQ(parse({{"PC_DATE", "1980-01-01"}}).settings.clockStartDate, (pc::DosDate{1980, 1, 1}));
  EXPECT_EQ(parse({{"PC_DATE", "2099-12-31"}}).settings.clockStartDate,
            (pc::DosDate{2099, 12, 31}));
  EXPECT_EQ(parse({}).settings.clockStartDate, (pc::DosDate{1994, 5, 2}));
  // A number gives the free memory in KB, where "none" takes it away.
  EXPECT_EQ(parse({{"PC_XMS", "640"}}).settings.xmsFreeKb, 640u);
  // XDG_STATE_HOME takes the place of HOME with its .local/state, and wins when both are set.
  EXPECT_EQ(parse({{"HOME", "/home/film"}, {"XDG_STATE_HOME", "/xdg"}}).settings.statePath,
            "/xdg/spulwerk/pc-state");
}

TEST(Settings, VersionsCountTheMinorPartInHundredths) {
  struct Case {
    const char* text;
    int major, minor;
  };
  // A single digit counts tenths, so "3.3" means 30 hundredths, the same as "3.30", while "4.01"
  // gives 1. Read as a plain number, the 3 would make 3.3 an older version than 3.30. A missing
  // minor part is 0.
  for (const Case& c : {Case{"3.3", 3, 30}, Case{"3.30", 3, 30}, Case{"4.01", 4, 1},
                        Case{"5", 5, 0}, Case{"2.0", 2, 0}}) {
    const Parsed p = parse({{"PC_DOS_VERSION", c.text}});
    EXPECT_EQ(p.settings.dosVersionMajor, c.major) << c.text;
    EXPECT_EQ(p.settings.dosVersionMinor, c.minor) << c.text;
  }
}

TEST(Settings, AMalformedValueIsReportedAndItsDefaultKept) {
  struct Case {
    const char* variable;
    const char* value;
  };
  // Many of these miss by one detail: 24:00 and 12:60 are one past the range, 1994 is no leap
  // year, and 8:00 and 1994-5-2 lack a digit. "99999999999" does not fit into 32 bits.
  // "+994-05-02" has the right length, but a sign where a digit belongs, which a general number
  // parser would accept, and "1994-05-02 08:00" is a good date with text after it.
  for (const Case& c : {Case{"PC_DISPLAY", "vga"}, Case{"PC_FREE_MEMORY", "480k"},
                        Case{"PC_FREE_MEMORY", "-1"}, Case{"PC_FREE_MEMORY", "99999999999"},
                        Case{"PC_DOS_VERSION", "six"}, Case{"PC_DOS_VERSION", "3.300"},
                        Case{"PC_DOS_VERSION", "0.5"}, Case{"PC_XMS", "lots"},
                        Case{"PC_XMS_VERSION", "3."}, Case{"PC_PRINTER", "lpt1"},
                        Case{"PC_PRINTER", "file:"}, Case{"PC_PRINTER_CHARSET", "latin1"},
                        Case{"PC_ESC_DELAY", "fast"},
                        Case{"PC_CLOCK", "24:00"},
                        Case{"PC_CLOCK", "8:00"}, Case{"PC_CLOCK", "12:60"},
                        Case{"PC_CLOCK", "12:00:00,50"}, Case{"PC_CLOCK", "12-00"},
                        Case{"PC_CLOCK", "12:00:5"}, Case{"PC_DATE", "1979-12-31"},
                        Case{"PC_DATE", "2100-01-01"}, Case{"PC_DATE", "1994-02-29"},
                        Case{"PC_DATE", "1994-04-31"}, Case{"PC_DATE", "1994-13-01"},
                        Case{"PC_DATE", "1994-00-10"}, Case{"PC_DATE", "1994-5-2"},
                        Case{"PC_DATE", "94-05-02"}, Case{"PC_DATE", "1994/05/02"},
                        Case{"PC_DATE", "1994-05-02 08:00"}, Case{"PC_DATE", "+994-05-02"}}) {
    // One bad variable at a time is compared with a parse of nothing at all, so a bad value that
    // spilled into one of the other settings checked here would show as well.
    const Parsed bad = parse({{c.variable, c.value}});
    const Parsed none = parse({});
    EXPECT_NE(bad.messages.find(c.variable), std::string::npos) << c.variable << "=" << c.value;
    EXPECT_NE(bad.messages.find(c.value), std::string::npos) << bad.messages;
    EXPECT_EQ(bad.settings.display, none.settings.display);
    EXPECT_EQ(bad.settings.freeMemory, none.settings.freeMemory);
    EXPECT_EQ(bad.settings.dosVersionMajor, none.settings.dosVersionMajor);
    EXPECT_EQ(bad.settings.dosVersionMinor, none.settings.dosVersionMinor);
    EXPECT_EQ(bad.settings.xmsPresent, none.settings.xmsPresent);
    EXPECT_EQ(bad.settings.xmsFreeKb, none.settings.xmsFreeKb);
    EXPECT_EQ(bad.settings.xmsVersionMinor, none.settings.xmsVersionMinor);
    EXPECT_EQ(bad.settings.printer, none.settings.printer);
    EXPECT_EQ(bad.settings.escapeDelayMs, none.settings.escapeDelayMs);
    EXPECT_EQ(bad.settings.clockStartHundredths, none.settings.clockStartHundredths);
    EXPECT_EQ(bad.settings.clockStartDate, none.settings.clockStartDate);
  }
}

TEST(Settings, AKeyScriptCanComeFromAFile) {
  pc_test::TempDir dir;
  dir.write("keys.txt", "# start\n<F10> \"Demo\" <Enter>\n");
  // A leading @ makes the rest of the value a path. The text is taken as it stands, with its
  // comment line and line breaks, and is not interpreted at this stage.
  const Parsed p = parse({{"PC_KEYS", "@" + (dir / "keys.txt")}});
  EXPECT_EQ(p.messages, "");
  EXPECT_EQ(p.settings.keyScript, "# start\n<F10> \"Demo\" <Enter>\n");

  const Parsed missing = parse({{"PC_KEYS", "@" + (dir / "none.txt")}});
  EXPECT_EQ(missing.settings.keyScript, "");
  EXPECT_NE(missing.messages.find("none.txt"), std::string::npos);
  // On Linux a directory can be opened for reading and fails only at the read, so it is told apart
  // by its type and gets a message of its own.
  const Parsed directory = parse({{"PC_KEYS", "@" + dir.path()}});
  EXPECT_EQ(directory.settings.keyScript, "");
  EXPECT_NE(directory.messages.find("not a plain file"), std::string::npos);
}

}  // namespace
