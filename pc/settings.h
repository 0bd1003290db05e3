// The machine settings: environment variables read once when the emulated PC starts.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "pc/dos_clock.h"

namespace pc {

enum class DisplayKind { Terminal, Headless };

struct MachineSettings {
  DisplayKind display = DisplayKind::Terminal;  // PC_DISPLAY; default from isatty(0/1)
  std::string keyScript;                         // PC_KEYS (the script text itself)
  std::string screenLogPath;                     // PC_SCREEN_LOG
  std::uint32_t freeMemory = 480000;             // PC_FREE_MEMORY: free heap at start
  int dosVersionMajor = 6, dosVersionMinor = 22; // PC_DOS_VERSION "6.22"
  bool xmsPresent = true;                        // PC_XMS "none" -> false
  std::uint32_t xmsFreeKb = 16384;               // PC_XMS KB
  int xmsVersionMajor = 3, xmsVersionMinor = 0;  // PC_XMS_VERSION "3.00"
  std::string printer;                           // PC_PRINTER, e.g. "file:/tmp/out.txt"
  std::string printerCharset;                    // PC_PRINTER_CHARSET: "cp437", "utf-8" or ""
  std::string statePath;                         // PC_STATE, or the XDG default
  std::string faults;                            // PC_FAULTS
  std::string faultTrace;                        // PC_FAULT_TRACE: file operations logged there
  int escapeDelayMs = 25;                        // PC_ESC_DELAY: Esc alone vs Alt+key
  // The screen handed from one program to the next one the starter runs, as it stays in the
  // PC's video memory (pc/screen_handover.h). PC_SCREEN_TO: at its end the program leaves its
  // screen in this file, and the terminal's cursor is not moved below the picture. PC_SCREEN_FROM:
  // the program starts with the screen found in this file (which it removes), and the
  // terminal is taken to show it already.
  std::string screenToPath;
  std::string screenFromPath;
  // PC_CLOCK "HH:MM[:SS[.hh]]": the time of day at which the headless display's clock starts,
  // in hundredths of a second after midnight. The terminal display follows the real clock.
  std::uint32_t clockStartHundredths = kDefaultClockStart;
  // PC_DATE "YYYY-MM-DD": the date of that clock at its start; it moves on at midnight.
  DosDate clockStartDate = kDefaultClockDate;

  static constexpr std::uint32_t kDefaultClockStart = 8 * 360000;  // 08:00:00.00
  // The morning after the shipped demo catalogue was made (1 May 1994, 20:15): what a run
  // writes is listed as newer than the files that came with the program.
  static constexpr DosDate kDefaultClockDate{1994, 5, 2};

  // Reads the PC_* variables; a malformed value is reported on stderr and the default kept.
  static MachineSettings fromEnvironment();

  // The same from any source of variables. lookup gives a variable's value or nullptr;
  // interactive tells whether stdin and stdout are terminals; every malformed value adds a
  // line to messages.
  using Lookup = std::function<const char*(const char* name)>;
  static MachineSettings fromVariables(const Lookup& lookup, bool interactive,
                                       std::string& messages);
};

}  // namespace pc
