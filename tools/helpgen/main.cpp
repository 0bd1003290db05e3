// helpgen: builds SPULWERK.HLP from its UTF-8 source.
//   helpgen [--program-pages] SOURCE OUTPUT
// --program-pages also requires every page that SPULWERK shows (tui/help_pages.h).
// Bad input is reported as "SOURCE:LINE: message" with exit code 1; OUTPUT is then left
// as it was.
#include <cstdio>
#include <string>
#include <string_view>

#include "tools/gentext/gentext.h"
#include "tools/hostfiles/host_files.h"
#include "tools/helpgen/help_file.h"
#include "tools/helpgen/help_source.h"
#include "tui/help_pages.h"

namespace {

int report(const std::string& source, const gentext::Failure& failure) {
  if (failure.line > 0)
    std::fprintf(stderr, "%s:%d: %s\n", source.c_str(), failure.line, failure.message.c_str());
  else
    std::fprintf(stderr, "%s: %s\n", source.c_str(), failure.message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  bool programPages = false;
  int first = 1;
  if (argc > 1 && std::string_view(argv[1]) == "--program-pages") {
    programPages = true;
    first = 2;
  }
  if (argc - first != 2) {
    std::fprintf(stderr, "usage: helpgen [--program-pages] SOURCE OUTPUT\n");
    return 2;
  }
  const std::string sourcePath = argv[first];
  const std::string outputPath = argv[first + 1];

  std::string text, error;
  if (!hostfiles::readFile(sourcePath, text, error)) {
    std::fprintf(stderr, "helpgen: %s\n", error.c_str());
    return 1;
  }
  helpgen::HelpSource source;
  gentext::Failure failure;
  if (!helpgen::parseHelpSource(text, source, failure)) return report(sourcePath, failure);
  if (programPages && !helpgen::checkRequiredPages(source, tui::help::kAllPages, failure))
    return report(sourcePath, failure);
  std::string bytes;
  if (!helpgen::encodeHelpFile(source, bytes, failure)) return report(sourcePath, failure);
  if (!hostfiles::writeFileAtomically(outputPath, bytes, error)) {
    std::fprintf(stderr, "helpgen: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
