/*
 * Carries text between the encodings of the CSV file and the CP437 bytes of the records. On the
 * way in, inputToUtf8 first brings the whole file to valid UTF-8, and valueToCp437 then turns
 * single values into field bytes; it relies on that earlier check. On the way out,
 * appendCp437AsUtf8 writes field bytes as UTF-8 through a table. Byte 0 travels as a visible
 * symbol in both directions. The two lookup tables are built on first use and only read
 * afterwards.
 */
#include "tools/swcsv/text_codec.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "pc/cp437.h"

namespace swcsv {

namespace {

constexpr char32_t kNulSymbol = U'\u2400';

// Touches A to Z alone, independent of the locale; other bytes pass unchanged.
std::string lowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return out;
}

// The length follows from the size of the code point: U+00E4 gives C3 A4, and U+2400 gives E2 90
// 80. Surrogates and values above U+10FFFF are not checked here.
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
  // iconv's interface wants a non-const pointer, though it only reads the source.
  char* source = const_cast<char*>(in.data());
  std::size_t left = in.size();
  bool ok = true;
  while (left > 0) {
    char* target = buffer.data();
    std::size_t room = buffer.size();
    const std::size_t r = ::iconv(cd, &source, &left, &target, &room);
    // Appended before the result is examined, because a call that stops with E2BIG has already
    // filled the buffer with good output. The loop then goes on from where source and left stand.
    if (out) out->append(buffer.data(), static_cast<std::size_t>(target - buffer.data()));
    if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
      // iconv leaves source at the start of the sequence it could not convert, so the distance is
      // the offset to report.
      badOffset = static_cast<std::size_t>(source - in.data());
      error = errno == EINVAL ? "unvollständiges Zeichen am Dateiende" : "ungültiges Zeichen";
      ok = false;
      break;
    }
  }
  ::iconv_close(cd);
  return ok;
}

// The CP437 byte of a code point, or -1: the screen's table read backwards.
int cp437Of(char32_t cp) {
  static const std::unordered_map<char32_t, int> kByte = [] {
    std::unordered_map<char32_t, int> table;
    // Counting down lets the lowest byte win should two share a code point. Byte 0 is left out;
    // valueToCp437 handles it through kNulSymbol.
    for (int b = 255; b >= 1; --b) table[pc::cp437ToUnicode(static_cast<std::uint8_t>(b))] = b;
    return table;
  }();
  const auto it = kByte.find(cp);
  return it == kByte.end() ? -1 : it->second;
}

// Strict UTF-8 (RFC 3629): no overlong forms, no surrogates, nothing above U+10FFFF. (iconv
// would say the same, at several times the cost.)
bool validUtf8(std::string_view s, std::size_t& badOffset, std::string& error) {
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    // Set in advance for the failure exits below. After success both may hold leftovers, so they
    // mean something only when the result is false.
    badOffset = i;
    error = "ungültiges Zeichen";
    // Stray continuation bytes (80 to BF), C0, C1 and F5 upwards cannot start a character and get
    // 0.
    const std::size_t extra = b >= 0xC2 && b <= 0xDF   ? 1
                              : b >= 0xE0 && b <= 0xEF ? 2
                              : b >= 0xF0 && b <= 0xF4 ? 3
                                                       : 0;
    if (extra == 0) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      if (i + k >= s.size()) {
        error = "unvollständiges Zeichen am Dateiende";
        return false;
      }
      // The second byte's range rules out overlong forms, surrogates and code points too high.
      const auto c = static_cast<unsigned char>(s[i + k]);
      // Examples of what the narrowed range refuses: E0 80 80 (overlong, 80 is below A0), ED A0 80
      // (a surrogate, A0 is above 9F) and F4 90 80 80 (beyond U+10FFFF).
      const unsigned char low = k == 1 && b == 0xE0 ? 0xA0 : k == 1 && b == 0xF0 ? 0x90 : 0x80;
      const unsigned char high = k == 1 && b == 0xED ? 0x9F : k == 1 && b == 0xF4 ? 0x8F : 0xBF;
      if (c < low || c > high) return false;
    }
    i += extra + 1;
  }
  return true;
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
  appendCp437AsUtf8(out, cp437);
  return out;
}

void appendCp437AsUtf8(std::string& out, std::string_view cp437) {
  static const std::array<std::string, 256> kUtf8 = [] {
    std::array<std::string, 256> table;
    for (int b = 0; b < 256; ++b)
      appendUtf8(table[static_cast<std::size_t>(b)],
                 b == 0 ? kNulSymbol : pc::cp437ToUnicode(static_cast<std::uint8_t>(b)));
    return table;
  }();
  std::size_t plain = 0;  // a run of printable ASCII goes over as it is
  for (std::size_t i = 0; i < cp437.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(cp437[i]);
    // For the bytes 42 84 72, "B" is copied as a run when 84 is met, "ä" comes from the table, and
    // "r" follows in the append after the loop.
    if (b >= 0x20 && b < 0x7F) continue;
    out.append(cp437.data() + plain, i - plain);
    out += kUtf8[b];
    plain = i + 1;
  }
  out.append(cp437.data() + plain, cp437.size() - plain);
}

bool inputToUtf8(std::string& bytes, Encoding encoding, std::size_t& badOffset,
                 std::string& error) {
  if (encoding == Encoding::Utf8) {
    // Checked before the byte order mark goes, so badOffset counts from the true start of the
    // file.
    if (!validUtf8(bytes, badOffset, error)) return false;
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
    return true;
  }
  std::string utf8;
  utf8.reserve(bytes.size() + bytes.size() / 8);
  // iconv keeps control bytes as control characters, so line breaks survive; cp437ToUtf8 would
  // turn them into glyphs and the table would lose its rows. The result goes to a separate string,
  // leaving bytes unchanged on failure.
  if (!convert("UTF-8", encoding == Encoding::Latin1 ? "ISO-8859-1" : "CP437", bytes, &utf8,
               badOffset, error))
    return false;
  bytes = std::move(utf8);
  return true;
}

bool valueToCp437(std::string_view utf8, bool replaceUnknown, std::string& out,
                  std::size_t& badPosition, std::string& badCharacter) {
  const bool plain =
      std::all_of(utf8.begin(), utf8.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
  // Printable ASCII is the same in both encodings. An empty value also takes this path.
  if (plain) {
    out.assign(utf8);
    return true;
  }
  out.clear();
  std::size_t position = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t start = i;
    const char32_t cp = pc::decodeUtf8(utf8, i);
    ++position;
    // The symbol for byte 0 is tested first because the reverse table lacks it.
    int byte = cp == kNulSymbol ? 0 : cp >= 0x20 && cp < 0x7F ? static_cast<int>(cp) : cp437Of(cp);
    if (cp < 0x20 || cp == 0x7F) byte = -1;  // a line break or tab is no part of a field
    if (byte < 0) {
      // For "Bä€" this reports position 3 and "€", with out holding the two bytes converted so
      // far; with replaceUnknown the result is 42 84 3F.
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
