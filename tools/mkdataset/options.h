// mkdataset's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace mkdataset {

// main prints this to stdout for --help and to stderr after a malformed command line. The 967
// bytes named for --placeholder repeat store::kRecordSize, which buildDataSet uses, so the two
// must be changed together.
inline constexpr const char* kUsage =
    "usage: mkdataset [options] NAME [INPUT]\n"
    "Writes the data set NAME.DAT / NAME.STR (NAME: a path whose last part is a DOS name of\n"
    "1 to 8 characters) from the film table INPUT (UTF-8, \"-\" for standard input; the format\n"
    "is described in tools/mkdataset/catalogue_text.h).\n"
    "  --synthetic N       add N generated films after those of INPUT\n"
    "  --delete LIST       mark these films (physical numbers) deleted: left out of NAME.STR\n"
    "  --order LIST        NAME.STR lists these physical numbers (default: every film that is\n"
    "                      not deleted, in physical order)\n"
    "  --reverse           list the films in reverse order\n"
    "  --header N          header word of NAME.STR (default: the number of entries)\n"
    "  --control-raw LIST  NAME.STR holds exactly these words, header first, unchecked\n"
    "                      (\"\" gives an empty file)\n"
    "  --no-control        write no NAME.STR (an existing one is removed with --force)\n"
    "  --placeholder N|zero  record 0: a copy of film N (default 1) or 967 zero bytes\n"
    "  --cut               cut texts longer than their field instead of refusing them\n"
    "  --force             replace an existing NAME.DAT / NAME.STR\n"
    "LIST: numbers and ranges separated by commas, e.g. 3,1,2 or 1-500,502.\n";

// Filled by parseOptions and then read by main and buildDataSet. The optional fields keep "not
// given" apart from a given zero or empty list, which lead to different files. Options that are
// not on the command line keep the defaults here.
struct Options {
  std::string name;   // output path without extension
  std::string input;  // empty: none; "-": standard input
  // 0..65535; main also limits the sum of these and the films of INPUT to 65535.
  int synthetic = 0;
  // Physical numbers, counted from 1; buildDataSet refuses those that name no film.
  std::vector<int> deleted;
  std::optional<std::vector<int>> order;
  bool reverse = false;
  std::optional<int> header;
  // Replaces the whole control file, so parseOptions refuses it together with order, reverse,
  // header or noControl.
  std::optional<std::vector<int>> controlRaw;
  bool noControl = false;
  std::optional<int> placeholder;  // 0: zero bytes; empty: film 1, or zero bytes without films
  bool cut = false;
  bool force = false;
  bool help = false;
};

// False with a message in error for a malformed command line.
bool parseOptions(const std::vector<std::string>& args, Options& options, std::string& error);

// "3,1,2", "1-500,502", "" (an empty list). Every number 0..65535.
bool parseNumberList(const std::string& text, std::vector<int>& out, std::string& error);

}  // namespace mkdataset
