/*
 * Turns "Key: value" text into film records whose fields are held in CP437. parseCatalogue cuts
 * the text into lines for a Parser, which opens a film at the first key line and closes it at a
 * blank line or at the end. Each value passes through key lookup, choice of a form line,
 * conversion, and length and digit checks before it is stored. A fault does not stop the parse: it
 * is added to the error list, and the films reach the caller only if this run added none.
 */
#include "tools/mkdataset/catalogue_text.h"

#include <array>
#include <cctype>
#include <optional>

#include "pc/cp437.h"

namespace mkdataset {

namespace {

using store::FormLine;

// One accepted spelling of a key. Several may share a form line, and then count as the same key:
// "Regie" and "Regisseur" in one film are a repeat.
struct KeyGroup {
  std::string_view name;  // normalised: lower case, umlauts as ae/oe/ue
  int firstLine;          // form line
  int lines;              // how many lines the key may fill
};

// field() also uses 0 for "no free line found", so a real form line must not be 0.
constexpr int kDeletedMark = 0;  // not a form line: the "Gelöscht" key

// Names are compared exactly with the output of normaliseKey, so an entry in any other form would
// never match.
constexpr std::array<KeyGroup, 25> kKeys = {{
    {"titel", store::kTitle, 1},
    {"original", store::kOriginalTitle, 1},
    {"originaltitel", store::kOriginalTitle, 1},
    {"genre", store::kGenre, 1},
    {"kurzinfo", store::kShortInfo1, 2},
    {"kritik", store::kCritique1, 2},
    {"land/jahr", store::kCountryYear, 1},
    {"landjahr", store::kCountryYear, 1},
    {"regie", store::kDirector, 1},
    {"regisseur", store::kDirector, 1},
    {"darsteller", store::kActors1, 10},
    {"quelle", store::kSource, 1},
    {"laenge", store::kLengthMinutes, 1},
    {"filmlaenge", store::kLengthMinutes, 1},
    {"film-laenge", store::kLengthMinutes, 1},
    {"modus", store::kRecordingMode, 1},
    {"rec-modus", store::kRecordingMode, 1},
    {"fsk", store::kAgeRating, 1},
    {"kassette", store::kCassette, 1},
    {"cassette", store::kCassette, 1},
    {"start", store::kStartAt, 1},
    {"start bei", store::kStartAt, 1},
    {"frei", store::kFreeMinutes, 1},
    {"noch frei", store::kFreeMinutes, 1},
    {"geloescht", kDeletedMark, 1},
}};

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  // Lines are cut at LF, so a CR LF file leaves a CR at the end. If it stayed, an empty line would
  // not look empty and would not end the film.
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// Lower-case ASCII, German umlauts spelt out, runs of blanks as one blank.
std::string normaliseKey(std::string_view key) {
  std::string out;
  for (std::size_t i = 0; i < key.size();) {
    // decodeUtf8 moves i past the character, so the loop has no step of its own. "Film-Länge"
    // becomes "film-laenge", and "Noch   Frei" becomes "noch frei".
    const char32_t cp = pc::decodeUtf8(key, i);
    switch (cp) {
      case U'ä': case U'Ä': out += "ae"; break;
      case U'ö': case U'Ö': out += "oe"; break;
      case U'ü': case U'Ü': out += "ue"; break;
      case U'ß': out += "ss"; break;
      case U' ': case U'\t':
        if (!out.empty() && out.back() != ' ') out += ' ';
        break;
      default:
        // tolower gets ASCII values only; other characters are kept, so that they make the key
        // unknown instead of vanishing from it.
        if (cp < 0x80) out += static_cast<char>(std::tolower(static_cast<int>(cp)));
        else pc::appendUtf8(out, cp);
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

struct KeyMatch {
  // Points into kKeys, which lasts as long as the program.
  const KeyGroup* group = nullptr;
  int slot = 0;  // 1-based line within the group, 0: the next free one
};

std::optional<KeyMatch> findKey(const std::string& key) {
  for (const KeyGroup& g : kKeys)
    if (key == g.name) return KeyMatch{&g, 0};
  // "Darsteller7", "Kurzinfo 2": a numbered line of a group of several.
  std::size_t digits = key.size();
  while (digits > 0 && std::isdigit(static_cast<unsigned char>(key[digits - 1]))) --digits;
  // No digits, or more than two, means no numbered key; the limit also keeps stoi from
  // overflowing.
  if (digits == key.size() || key.size() - digits > 2) return std::nullopt;
  std::string base = key.substr(0, digits);
  // One blank at most can stand here, since normaliseKey has merged runs of them.
  if (!base.empty() && base.back() == ' ') base.pop_back();
  const int number = std::stoi(key.substr(digits));
  // "darsteller10" gives slot 10 and "darsteller11" nothing, as the group has 10 lines. "titel1"
  // fails because its group has a single line.
  for (const KeyGroup& g : kKeys)
    if (base == g.name && g.lines > 1 && number >= 1 && number <= g.lines)
      return KeyMatch{&g, number};
  return std::nullopt;
}

// An empty value passes, so a digits-only field may be left blank.
bool digitsOnly(std::string_view s) {
  for (const char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Goes through normaliseKey, so case and surrounding blanks do not matter. An empty value means
// no; nullopt means the word is neither.
std::optional<bool> yesNo(std::string_view value) {
  const std::string v = normaliseKey(value);
  if (v == "ja" || v == "j" || v == "yes" || v == "1") return true;
  if (v == "nein" || v == "n" || v == "no" || v == "0" || v.empty()) return false;
  return std::nullopt;
}

class Parser {
 public:
  Parser(const ParseOptions& options, std::vector<std::string>& errors)
      : options_(options), errors_(errors) {}

  void line(int number, std::string_view text) {
    const std::string_view t = trim(text);
    if (t.empty()) {
      finishFilm();
      return;
    }
    // A comment does not end the film, unlike a blank line, so it may stand between two keys.
    if (t.front() == '#') return;
    // The first colon separates, so a value may hold more of them: "Titel: Alien: Covenant" has
    // the value "Alien: Covenant".
    const std::size_t colon = t.find(':');
    if (colon == std::string_view::npos) {
      fault(number, "expected \"Key: value\", found \"" + std::string(t) + "\"");
      return;
    }
    if (!open_) startFilm(number);
    field(number, trim(t.substr(0, colon)), trim(t.substr(colon + 1)));
  }

  // Does nothing when no film is open, so several blank lines in a row add no empty films.
  void finishFilm() {
    if (open_) films_.push_back(current_);
    open_ = false;
  }

  std::vector<Film>& films() { return films_; }

 private:
  void startFilm(int number) {
    current_ = Film{};
    current_.line = number;
    // The used lines belong to one film; without this reset its keys would count as repeats of
    // those in the film before.
    set_.fill(false);
    open_ = true;
  }

  void fault(int number, const std::string& message) {
    errors_.push_back(std::to_string(number) + ": " + message);
  }

  void field(int number, std::string_view rawKey, std::string_view rawValue) {
    const std::string key = normaliseKey(rawKey);
    const auto match = findKey(key);
    if (!match) {
      fault(number, "unknown key \"" + std::string(rawKey) + "\"");
      return;
    }
    std::string_view value = rawValue;
    // One pair of quotes is removed. As the value is already trimmed, quoting is how blanks at its
    // ends are kept.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);

    const KeyGroup& g = *match->group;
    // Must come before the form-line search, because this key has no form line and no entry in
    // set_.
    if (g.firstLine == kDeletedMark) {
      const auto yes = yesNo(value);
      if (!yes) fault(number, "expected \"ja\" or \"nein\", found \"" + std::string(value) + "\"");
      else current_.deleted = *yes;
      return;
    }
    int formLine = 0;
    if (match->slot > 0) {
      formLine = g.firstLine + match->slot - 1;
    } else {
      for (int k = 0; k < g.lines && formLine == 0; ++k)
        if (!set_[g.firstLine + k]) formLine = g.firstLine + k;
    }
    // The second test catches a numbered line that is already filled; the first, a group without a
    // free line.
    if (formLine == 0 || set_[formLine]) {
      fault(number, g.lines > 1 ? "too many lines for \"" + std::string(rawKey) + "\""
                                : "\"" + std::string(rawKey) + "\" given twice in one film");
      return;
    }
    // Marked before the value is checked, so a refused value still holds its line and those after
    // it keep their places.
    set_[formLine] = true;

    std::string text, error;
    if (!toCp437(value, text, error)) {
      fault(number, error);
      return;
    }
    // The length is compared after conversion, so an umlaut counts as one although it has two
    // bytes in UTF-8. For the same reason the cut below cannot split a character.
    const std::size_t capacity = store::kFieldByFormLine[formLine].capacity;
    if (text.size() > capacity) {
      if (!options_.cutLongValues) {
        fault(number, "\"" + std::string(rawKey) + "\" has " + std::to_string(text.size()) +
                          " characters, the field holds " + std::to_string(capacity));
        return;
      }
      text.resize(capacity);
    }
    // Comes after the cut, so it judges just the text that would be stored.
    if (store::kRecordFormDigitsOnly[formLine] && !digitsOnly(text)) {
      fault(number, "\"" + std::string(rawKey) + "\" takes digits only, found \"" +
                        std::string(value) + "\"");
      return;
    }
    current_.record.setField(formLine, text);
  }

  // Both references belong to the caller and must outlive the parser.
  const ParseOptions& options_;
  std::vector<std::string>& errors_;
  std::vector<Film> films_;
  Film current_;
  // Indexed by form line, so a form line must stay below 27.
  std::array<bool, 27> set_{};
  bool open_ = false;
};

}  // namespace

bool toCp437(std::string_view utf8, std::string& out, std::string& error) {
  out.clear();
  for (std::size_t i = 0; i < utf8.size();) {
    // Remembers where the character starts, since decodeUtf8 moves i and the message quotes its
    // original bytes.
    const std::size_t at = i;
    const char32_t cp = pc::decodeUtf8(utf8, i);
    // Control characters are sorted out before the lookup, so that they are refused whatever
    // unicodeToCp437 would give for them.
    const int c = cp < 0x20 || cp == 0x7F ? -1 : pc::unicodeToCp437(cp);
    if (c < 0) {
      error = cp == 0xFFFD ? std::string("not valid UTF-8")
              : cp < 0x20 || cp == 0x7F
                  ? "control character " + std::to_string(cp) + " in a value"
                  : "\"" + std::string(utf8.substr(at, i - at)) + "\" is not in code page 437";
      return false;
    }
    out += static_cast<char>(c);
  }
  return true;
}

bool parseCatalogue(std::string_view utf8, const ParseOptions& options, std::vector<Film>& films,
                    std::vector<std::string>& errors) {
  // The list may already hold errors from earlier calls; only new ones make this call fail.
  const std::size_t errorsBefore = errors.size();
  if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);  // a byte order mark
  Parser parser(options, errors);
  int number = 0;
  while (!utf8.empty()) {
    const std::size_t end = utf8.find('\n');
    parser.line(++number, utf8.substr(0, end));
    // The last line may have no LF. npos + 1 would wrap to 0 and the loop would never end, so the
    // rest is removed whole.
    utf8.remove_prefix(end == std::string_view::npos ? utf8.size() : end + 1);
  }
  // A last film without a blank line after it would otherwise be lost.
  parser.finishFilm();
  if (errors.size() != errorsBefore) return false;
  for (Film& f : parser.films()) films.push_back(f);
  return true;
}

}  // namespace mkdataset
