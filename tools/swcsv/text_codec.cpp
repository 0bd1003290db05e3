#include "tools/swcsv/text_codec.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "pc/cp437.h"

namespace swcsv {

namespace {

constexpr char32_t kNulSymbol = U'\u2400';

std::string lowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return out;
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Runs iconv over all of in. Without out the result is only checked. false with the offset of
// the first sequence the source encoding does not allow.
bool convert(const char* to, const char* from, const std::string& in, std::string* out,
             std::size_t& badOffset, std::string& error) {
  iconv_t cd = ::iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    error = std::string("iconv kennt die Umwandlung ") + from + " nach " + to + " nicht";
    return false;
  }
  std::vector<char> buffer(64 * 1024);
  char* source = const_cast<char*>(in.data());
  std::size_t left = in.size();
  bool ok = true;
  while (left > 0) {
    char* target = buffer.data();
    std::size_t room = buffer.size();
    const std::size_t r = ::iconv(cd, &source, &left, &target, &room);
    if (out) out->append(buffer.data(), static_cast<std::size_t>(target - buffer.data()));
    if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
      badOffset = static_cast<std::size_t>(source - in.data());
      error = errno == EINVAL ? "unvollständiges Zeichen am Dateiende" : "ungültiges Zeichen";
      ok = false;
      break;
    }
  }
  ::iconv_close(cd);
  return ok;
}

}  // namespace

std::optional<Encoding> encodingNamed(std::string_view name) {
  const std::string n = lowerAscii(name);
  if (n == "utf-8" || n == "utf8") return Encoding::Utf8;
  if (n == "latin1" || n == "latin-1" || n == "iso-8859-1") return Encoding::Latin1;
  if (n == "cp437") return Encoding::Cp437;
  return std::nullopt;
}

std::string cp437ToUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size() * 2);
  for (const char c : cp437) {
    const auto b = static_cast<std::uint8_t>(c);
    appendUtf8(out, b == 0 ? kNulSymbol : pc::cp437ToUnicode(b));
  }
  return out;
}

bool inputToUtf8(std::string& bytes, Encoding encoding, std::size_t& badOffset,
                 std::string& error) {
  if (encoding == Encoding::Utf8) {
    if (!convert("UTF-32LE", "UTF-8", bytes, nullptr, badOffset, error)) return false;
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
    return true;
  }
  std::string utf8;
  utf8.reserve(bytes.size() + bytes.size() / 8);
  if (!convert("UTF-8", encoding == Encoding::Latin1 ? "ISO-8859-1" : "CP437", bytes, &utf8,
               badOffset, error))
    return false;
  bytes = std::move(utf8);
  return true;
}

bool valueToCp437(std::string_view utf8, bool replaceUnknown, std::string& out,
                  std::size_t& badPosition, std::string& badCharacter) {
  out.clear();
  std::size_t position = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t start = i;
    const char32_t cp = pc::decodeUtf8(utf8, i);
    ++position;
    int byte = cp == kNulSymbol ? 0 : pc::unicodeToCp437(cp);
    if (cp < 0x20 || cp == 0x7F) byte = -1;  // a line break or tab is no part of a field
    if (byte < 0) {
      if (!replaceUnknown) {
        badPosition = position;
        badCharacter = std::string(utf8.substr(start, i - start));
        return false;
      }
      byte = '?';
    }
    out += static_cast<char>(byte);
  }
  return true;
}

}  // namespace swcsv
