// The command line of swcsv.
//
//   swcsv export [--all] [--force] NAME.DAT [DATEI.csv]
//   swcsv import [--encoding KODIERUNG] [--truncate] [--replace-unknown] [--force] DATEI.csv NAME
//   swcsv check NAME.DAT
//   swcsv --help | --version
#pragma once

#include <string>
#include <vector>

#include "tools/swcsv/text_codec.h"

namespace swcsv {

enum class Command { Help, Version, Export, Import, Check };

struct Options {
  Command command = Command::Help;
  std::vector<std::string> files;  // the operands in order
  bool all = false;                // export: deleted records too
  bool force = false;              // replace what exists
  bool truncate = false;           // import: cut values longer than their field
  bool replaceUnknown = false;     // import: "?" for characters CP437 lacks
  Encoding encoding = Encoding::Utf8;
};

// false with a message for a malformed command line (exit code 2).
bool parseOptions(const std::vector<std::string>& args, Options& options, std::string& error);

extern const char* const kUsage;
extern const char* const kVersion;

}  // namespace swcsv
