/*
 * Reads the help text line by line, collecting lines in a screen and screens in a page, both local
 * to parseHelpSource. A header or the end of the text closes the open screen and then hands the
 * page to source.pages; a "~" closes the screen alone. This order matters, because the screen
 * number and the next expected page number are taken from the sizes of those lists. The first
 * complaint ends the parse: the helper that finds it fills failure and returns false, which is
 * passed straight up.
 */
#include "tools/helpgen/help_source.h"

#include <charconv>

namespace helpgen {

namespace {

constexpr std::string_view kHeader = "===";
constexpr std::string_view kScreenBreak = "~";

std::string_view trimRight(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::string_view trimLeft(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

// An empty line counts as blank. Tabs need no test here, since convertLine refuses them before a
// line gets into a screen.
bool isBlank(const std::string& line) { return line.find_first_not_of(' ') == std::string::npos; }

// Bytes the viewer treats as something other than a character to show: the page marker and
// the screen break end the text, and its output window acts on bell, backspace, line feed and
// carriage return (the CP437 glyphs "•", "◘", "◙" and "♪").
const char* forbiddenInText(unsigned char byte) {
  switch (byte) {
    case 0xF8: return "\"°\" (F8h) is the page marker";
    case '~': return "\"~\" is the screen break and may only stand alone on its line";
    case 0x07: case 0x08: case 0x0A: case 0x0D:
      return "the viewer would act on this control byte instead of showing it";
    default: return nullptr;
  }
}

// The result is false in every case, so that a check can report and leave in one return statement.
bool fail(gentext::Failure& failure, int line, std::string message) {
  failure = {line, std::move(message)};
  return false;
}

// Converts one text or title line; checks the characters and the width.
bool convertLine(const gentext::SourceLine& line, std::string_view text, std::string& cp437,
                 gentext::Failure& failure) {
  const gentext::Conversion conversion = gentext::toCp437(text);
  if (!conversion.ok())
    return fail(failure, line.number,
                "column " + std::to_string(conversion.badColumn) + ": " +
                    conversion.badCharacter + " has no code page 437 character");
  // The test runs on the converted bytes, because the clash is with CP437 codes: "♪" is harmless
  // in UTF-8 but becomes 0Dh. One character gives one byte, so i + 1 is the column and the size
  // below is the width.
  for (std::size_t i = 0; i < conversion.cp437.size(); ++i)
    if (const char* why = forbiddenInText(static_cast<unsigned char>(conversion.cp437[i])))
      return fail(failure, line.number, "column " + std::to_string(i + 1) + ": " + why);
  if (conversion.cp437.size() > kLineWidth)
    return fail(failure, line.number,
                "line has " + std::to_string(conversion.cp437.size()) +
                    " characters; the help window shows " + std::to_string(kLineWidth));
  cp437 = conversion.cp437;
  return true;
}

bool parseHeader(const gentext::SourceLine& line, HelpPage& page, gentext::Failure& failure) {
  // The caller has already matched kHeader at the start of the line, which keeps this substr in
  // range. from_chars skips no blanks, so they are trimmed first.
  std::string_view rest = trimLeft(line.text.substr(kHeader.size()));
  int number = 0;
  const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
  // A number too large for int ends here as well; a negative one is parsed and then fails the
  // range test below.
  if (ec != std::errc() || end == rest.data())
    return fail(failure, line.number, "page header needs a page number: \"=== 12 Title\"");
  if (number < 1 || number > kHighestPage)
    return fail(failure, line.number,
                "page " + std::to_string(number) + " is outside 1 to " +
                    std::to_string(kHighestPage));
  rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
  // "=== 12Title" is parsed as 12 with "Title" left over, and is refused here rather than taken as
  // page 12.
  if (!rest.empty() && rest.front() != ' ' && rest.front() != '\t')
    return fail(failure, line.number, "page header needs a blank after the page number");
  const std::string_view title = trimRight(trimLeft(rest));
  if (title.empty()) return fail(failure, line.number, "page " + std::to_string(number) + " has no title");
  page.number = number;
  page.sourceLine = line.number;
  // The title passes the same checks as page text, because it is written into the marker line:
  // another F8h in it would be one more marker.
  return convertLine(line, title, page.title, failure);
}

// Rows the lines of one screen take in the help window.
int screenRows(const std::vector<std::string>& screen) {
  // The division adds 0 for up to 64 characters and 1 for 65, the longest that convertLine lets
  // through. Fourteen short lines and one of 65 make 14 + 2 = 16 rows, which still fits.
  int rows = 0;
  for (const std::string& line : screen) rows += 1 + static_cast<int>(line.size() / kLineWidth);
  return rows;
}

// Closes the screen being collected: drops its trailing blank lines and checks that it has
// text and fits the window. Complaints point at the screen's first line; for an empty screen
// at the line that began it (the page header or a "~").
bool closeScreen(HelpPage& page, std::vector<std::string>& screen, int firstLine,
                 gentext::Failure& failure) {
  while (!screen.empty() && isBlank(screen.back())) screen.pop_back();
  // The open screen is not in page.screens yet, hence the + 1.
  const std::string where = "page " + std::to_string(page.number) + ", screen " +
                            std::to_string(page.screens.size() + 1);
  // firstLine is the line after the header or "~", so one less points at that line itself. Blank
  // lines alone do not make a screen, as they have just been dropped.
  if (screen.empty())
    return fail(failure, firstLine - 1, where + " is empty (a \"~\" at the start or end of a page, or two in a row)");
  if (const int rows = screenRows(screen); rows > kScreenRows)
    return fail(failure, firstLine,
                where + " takes " + std::to_string(rows) + " rows; the help window shows " +
                    std::to_string(kScreenRows) + " without scrolling: put a \"~\" line in between");
  page.screens.push_back(std::move(screen));
  // A moved-from vector has no promised contents; clearing it makes sure that the next screen
  // starts empty.
  screen.clear();
  return true;
}

bool nextPageNumberFits(const HelpSource& source, const HelpPage& page,
                        gentext::Failure& failure) {
  // Counts on the previous page having been pushed already. After pages 1 to 3 the expected number
  // is 4: a 2 is reported as a repeat, a 6 as page 4 missing.
  const int expected = static_cast<int>(source.pages.size()) + 1;
  if (page.number == expected) return true;
  // Pages 1 to expected - 1 are all stored and parseHeader lets nothing below 1 through, so the
  // index page.number - 1 exists.
  if (page.number < expected)
    return fail(failure, page.sourceLine,
                "page " + std::to_string(page.number) + " appears twice (first at line " +
                    std::to_string(source.pages[static_cast<std::size_t>(page.number - 1)].sourceLine) +
                    ")");
  return fail(failure, page.sourceLine,
              "page " + std::to_string(expected) + " is missing: page " +
                  std::to_string(page.number) + " follows page " + std::to_string(expected - 1));
}

}  // namespace

bool parseHelpSource(std::string_view utf8, HelpSource& source, gentext::Failure& failure) {
  // A failed parse leaves the pages completed up to then in source.
  source.pages.clear();
  HelpPage page;
  std::vector<std::string> screen;
  bool inPage = false;
  int screenStart = 0;

  for (const gentext::SourceLine& line : gentext::splitLines(utf8)) {
    const std::string_view text = trimRight(line.text);
    // Only a "#" in the first column makes a comment, as leading blanks are kept; with a blank in
    // front of it the line is page text.
    if (!text.empty() && text.front() == '#') continue;
    if (text.substr(0, kHeader.size()) == kHeader) {
      if (inPage) {
        if (!closeScreen(page, screen, screenStart, failure)) return false;
        source.pages.push_back(std::move(page));
        // The new page needs an empty screen list, or its first screen would not be number 1.
        page = HelpPage{};
      }
      if (!parseHeader(line, page, failure) || !nextPageNumberFits(source, page, failure))
        return false;
      inPage = true;
      screenStart = line.number + 1;
      continue;
    }
    if (!inPage) {
      if (text.empty()) continue;
      return fail(failure, line.number, "text before the first page header (\"=== 1 Title\")");
    }
    // Only trailing blanks are gone from text, so an indented "~" does not match; it goes on to
    // convertLine and is refused there.
    if (text == kScreenBreak) {
      if (!closeScreen(page, screen, screenStart, failure)) return false;
      screenStart = line.number + 1;
      continue;
    }
    // Blank lines inside a page come through here too and are stored as empty lines, which keeps
    // the spacing between paragraphs.
    std::string cp437;
    if (!convertLine(line, text, cp437, failure)) return false;
    screen.push_back(std::move(cp437));
  }
  if (!inPage) return fail(failure, 0, "the source has no page (\"=== 1 Title\")");
  // No header follows the last page, so its screen is closed and the page stored here.
  if (!closeScreen(page, screen, screenStart, failure)) return false;
  source.pages.push_back(std::move(page));
  return true;
}

}  // namespace helpgen
