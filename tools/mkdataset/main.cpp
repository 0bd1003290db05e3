// mkdataset: builds a data set (NAME.DAT / NAME.STR, code page 437) from a UTF-8 film table,
// for the demo catalogue and for tests. See options.h for the command line and
// catalogue_text.h for the table's format.
//
// Exit codes: 0 written; 1 nothing written (a fault in the input, options the data set cannot
// satisfy, an existing data set without --force, a failed write); 2 a malformed command line.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tools/mkdataset/catalogue_text.h"
#include "tools/mkdataset/dataset_bytes.h"
#include "tools/mkdataset/options.h"
#include "tools/mkdataset/output_files.h"
#include "tools/mkdataset/synthetic.h"

namespace {

bool readInput(const std::string& path, std::string& text, std::string& error) {
  if (path == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    return true;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace mkdataset;
  Options options;
  std::string error;
  if (!parseOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    std::fprintf(stderr, "mkdataset: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  if (options.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }

  std::vector<Film> films;
  if (!options.input.empty()) {
    std::string text;
    if (!readInput(options.input, text, error)) {
      std::fprintf(stderr, "mkdataset: %s\n", error.c_str());
      return 1;
    }
    std::vector<std::string> errors;
    if (!parseCatalogue(text, ParseOptions{options.cut}, films, errors)) {
      const std::string where = options.input == "-" ? "<stdin>" : options.input;
      for (const std::string& e : errors) std::fprintf(stderr, "%s:%s\n", where.c_str(), e.c_str());
      return 1;
    }
  }
  if (films.size() + static_cast<std::size_t>(options.synthetic) > 65535) {
    std::fprintf(stderr, "mkdataset: more than 65535 films\n");
    return 1;
  }
  appendSyntheticFilms(static_cast<int>(films.size()) + 1, options.synthetic, films);

  DataSetBytes bytes;
  if (!buildDataSet(films, options, bytes, error)) {
    std::fprintf(stderr, "mkdataset: %s\n", error.c_str());
    return 1;
  }
  if (!writeDataSet(options.name, bytes, options.force, error)) {
    std::fprintf(stderr, "mkdataset: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
