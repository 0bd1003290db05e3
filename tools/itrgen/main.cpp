// itrgen: builds SPULWERK.ITR, the 4000-byte intro screen image, from its UTF-8 source.
//   itrgen SOURCE OUTPUT
// Bad input is reported as "SOURCE:LINE: message" with exit code 1; OUTPUT is then left
// as it was.
#include <cstdio>
#include <string>
#include <string_view>

#include "tools/gentext/gentext.h"
#include "tools/hostfiles/host_files.h"
#include "tools/itrgen/itr_source.h"

// STARTCHK refuses an intro file of any other size.
static_assert(sizeof(itrgen::ScreenImage) == 4000);

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: itrgen SOURCE OUTPUT\n");
    return 2;
  }
  const std::string sourcePath = argv[1];
  std::string text, error;
  if (!hostfiles::readFile(sourcePath, text, error)) {
    std::fprintf(stderr, "itrgen: %s\n", error.c_str());
    return 1;
  }
  itrgen::ScreenImage image;
  gentext::Failure failure;
  if (!itrgen::parseIntroSource(text, image, failure)) {
    if (failure.line > 0)
      std::fprintf(stderr, "%s:%d: %s\n", sourcePath.c_str(), failure.line, failure.message.c_str());
    else
      std::fprintf(stderr, "%s: %s\n", sourcePath.c_str(), failure.message.c_str());
    return 1;
  }
  const std::string_view bytes(reinterpret_cast<const char*>(image.data()), image.size());
  if (!hostfiles::writeFileAtomically(argv[2], bytes, error)) {
    std::fprintf(stderr, "itrgen: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
