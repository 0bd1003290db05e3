#include "pc/dos_names.h"

#include "pc/faults.h"

namespace pc::dosname {

namespace {

constexpr bool isSeparator(char c) { return c == '\\' || c == '/'; }

Text trimTrailingBlanks(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return Text(s);
}

// One field (the base or the extension) of a DOS wild card against the same field of a name.
// DOS fills a field after "*" with "?" and a "?" also matches the blank padding behind a
// shorter name, so "*" ends the comparison and "?" may match nothing at the end.
bool fieldMatches(std::string_view mask, std::string_view name) {
  std::size_t j = 0;
  for (const char m : mask) {
    if (m == '*') return true;
    if (m == '?') {
      if (j < name.size()) ++j;
      continue;
    }
    if (j >= name.size() ||
        foldCase(static_cast<std::uint8_t>(m)) != foldCase(static_cast<std::uint8_t>(name[j])))
      return false;
    ++j;
  }
  return j == name.size();
}

}  // namespace

std::uint8_t foldCase(std::uint8_t ch) {
  if (ch >= 'a' && ch <= 'z') return static_cast<std::uint8_t>(ch - 'a' + 'A');
  switch (ch) {
    case 0x81: return 0x9A;  // ü Ü
    case 0x84: return 0x8E;  // ä Ä
    case 0x94: return 0x99;  // ö Ö
    case 0x82: return 0x90;  // é É
    case 0x86: return 0x8F;  // å Å
    case 0x87: return 0x80;  // ç Ç
    case 0x91: return 0x92;  // æ Æ
    case 0xA4: return 0xA5;  // ñ Ñ
    default: return ch;
  }
}

bool equalFolded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (foldCase(static_cast<std::uint8_t>(a[i])) != foldCase(static_cast<std::uint8_t>(b[i])))
      return false;
  return true;
}

bool isDotEntry(std::string_view component) { return component == "." || component == ".."; }

NameParts splitExtension(std::string_view name) {
  if (name.find_first_not_of('.') == std::string_view::npos) return {name, {}, false};
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {name, {}, false};
  return {name.substr(0, dot), name.substr(dot + 1), true};
}

Text shortForm(std::string_view component) {
  const std::size_t dot = component.find('.');
  // ".profile" and the like have no DOS form; they are only ever found as spelled.
  if (isDotEntry(component) || dot == 0) return Text(component);
  Text base = trimTrailingBlanks(component.substr(0, dot));
  if (base.size() > 8) base.resize(8);
  if (dot == std::string_view::npos) return base;
  // A second dot stays in the extension, where acceptableNewName refuses it.
  Text extension = trimTrailingBlanks(component.substr(dot + 1));
  if (extension.find('.') == Text::npos && extension.size() > 3) extension.resize(3);
  return extension.empty() ? base : base + "." + extension;
}

bool acceptableNewName(std::string_view shortName) {
  if (shortName.empty() || isDotEntry(shortName)) return false;
  const std::size_t dot = shortName.find('.');
  if (dot == 0) return false;
  if (dot != std::string_view::npos && shortName.find('.', dot + 1) != std::string_view::npos)
    return false;
  constexpr std::string_view kReserved = "\"*+,/:;<=>?[\\]| ";
  for (const char c : shortName) {
    const auto b = static_cast<std::uint8_t>(c);
    if (b < 0x20 || b == 0x7F || kReserved.find(c) != std::string_view::npos) return false;
  }
  return true;
}

ParsedPath parsePath(std::string_view dosName) {
  ParsedPath out;
  while (!dosName.empty() && dosName.front() == ' ') dosName.remove_prefix(1);
  if (dosName.size() >= 2 && dosName[1] == ':') {
    if (foldCase(static_cast<std::uint8_t>(dosName[0])) != 'C') out.valid = false;
    dosName.remove_prefix(2);
  }
  if (!dosName.empty() && isSeparator(dosName.front())) {
    out.absolute = true;
    dosName.remove_prefix(1);
  }
  for (;;) {
    std::size_t sep = 0;
    while (sep < dosName.size() && !isSeparator(dosName[sep])) ++sep;
    if (sep == dosName.size()) {
      out.finalName = Text(dosName);
      break;
    }
    if (sep == 0) out.valid = false;  // "A\\B" or "\\SERVER": DOS has no such path
    out.directories.emplace_back(dosName.substr(0, sep));
    dosName.remove_prefix(sep + 1);
  }
  return out;
}

std::string toHost(std::string_view cp437Name) { return cp437ToUtf8(cp437Name); }

std::optional<Text> fromHost(std::string_view hostName) {
  Text out;
  out.reserve(hostName.size());
  for (std::size_t i = 0; i < hostName.size();) {
    const char32_t cp = decodeUtf8(hostName, i);
    // Real control characters would come back as the PC glyphs of their codes, a name
    // different from the one on disk.
    if (cp < 0x20 || cp == 0x7F) return std::nullopt;
    const int c = unicodeToCp437(cp);
    if (c < 0) return std::nullopt;
    out.push_back(static_cast<char>(c));
  }
  // Overlong or otherwise odd UTF-8 would decode to a name that leads to another file.
  if (toHost(out) != hostName) return std::nullopt;
  return out;
}

}  // namespace pc::dosname

namespace pc {

bool dosWildcardMatch(std::string_view mask, std::string_view name) {
  if (mask == "*") return true;
  const auto m = dosname::splitExtension(mask);
  const auto n = dosname::splitExtension(name);
  return dosname::fieldMatches(m.base, n.base) && dosname::fieldMatches(m.extension, n.extension);
}

}  // namespace pc
