// Code page 437: the character set of every text the programs handle.
//
// Texts inside the programs are CP437 byte strings (`pc::Text`). Source files are UTF-8, so a
// literal that the program shows is converted at compile time with the `_cp` suffix:
//     using namespace pc::literals;
//     screen.writeAt(10, 3, 15, 4, "Vielen Dank für die Benutzung"_cp);
// A character that CP437 lacks in such a literal is a compile error.
// Conversion to and from Unicode happens only at the edges (displays, screen log, key input,
// build-time generators).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pc {

using Text = std::string;  // CP437 bytes

// The 256 Unicode code points of CP437 as the PC shows them: 00h is a blank, 01h-1Fh and 7Fh
// are their PC glyphs (smileys, arrows, ...).
inline constexpr std::array<char32_t, 256> kCp437ToUnicode = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
    U' ',  U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0',  U'1', U'2', U'3', U'4', U'5', U'6', U'7',  U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@',  U'A', U'B', U'C', U'D', U'E', U'F', U'G',  U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P',  U'Q', U'R', U'S', U'T', U'U', U'V', U'W',  U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`',  U'a', U'b', U'c', U'd', U'e', U'f', U'g',  U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p',  U'q', U'r', U's', U't', U'u', U'v', U'w',  U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'\u2302',
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
};

// CP437 byte for a code point, or -1 when CP437 has no such character. Printable ASCII maps to
// itself; the control glyphs of 01h-1Fh are accepted too, so that a source may spell "↑" for 18h.
constexpr int unicodeToCp437(char32_t cp) {
  if (cp >= 0x20 && cp < 0x7F) return static_cast<int>(cp);
  if (cp < 0x20) return static_cast<int>(cp);  // control characters stand for themselves
  for (int i = 0x7F; i < 256; ++i)
    if (kCp437ToUnicode[static_cast<std::size_t>(i)] == cp) return i;
  for (int i = 1; i < 0x20; ++i)
    if (kCp437ToUnicode[static_cast<std::size_t>(i)] == cp) return i;
  return -1;
}

constexpr char32_t cp437ToUnicode(std::uint8_t byte) { return kCp437ToUnicode[byte]; }

// Decodes one UTF-8 sequence at s[i]; advances i. Returns U+FFFD for a malformed sequence.
constexpr char32_t decodeUtf8(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i++]);
  if (b0 < 0x80) return b0;
  int extra = (b0 >= 0xF0) ? 3 : (b0 >= 0xE0) ? 2 : (b0 >= 0xC0) ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  char32_t cp = b0 & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if (i >= s.size()) return 0xFFFD;
    const auto b = static_cast<unsigned char>(s[i]);
    if ((b & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (b & 0x3F);
    ++i;
  }
  return cp;
}

// UTF-8 -> CP437; characters CP437 lacks are dropped.
std::string utf8ToCp437(std::string_view utf8);
// CP437 -> UTF-8, every byte through the PC glyph table (00h becomes a blank).
std::string cp437ToUtf8(std::string_view cp437);
// Appends one code point as UTF-8.
void appendUtf8(std::string& out, char32_t cp);

namespace detail {
template <std::size_t N>
struct Utf8Literal {
  char bytes[N]{};
  consteval Utf8Literal(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) bytes[i] = s[i];
  }
  consteval std::size_t cp437Length() const {
    std::string_view v(bytes, N - 1);
    std::size_t n = 0;
    for (std::size_t i = 0; i < v.size();) {
      decodeUtf8(v, i);
      ++n;
    }
    return n;
  }
};

template <std::size_t Len>
struct Cp437Literal {
  char bytes[Len + 1]{};
  constexpr std::string_view view() const { return {bytes, Len}; }
  constexpr operator std::string_view() const { return view(); }
  operator std::string() const { return std::string(bytes, Len); }
  constexpr std::size_t size() const { return Len; }
  friend std::string operator+(const Cp437Literal& a, std::string_view b) {
    std::string r(a.bytes, Len);
    r.append(b);
    return r;
  }
  friend std::string operator+(std::string_view a, const Cp437Literal& b) {
    std::string r(a);
    r.append(b.bytes, Len);
    return r;
  }
  friend std::string operator+(const std::string& a, const Cp437Literal& b) {
    return a + std::string(b.bytes, Len);
  }
  friend std::string operator+(const Cp437Literal& a, const std::string& b) {
    return std::string(a.bytes, Len) + b;
  }
  friend bool operator==(const Cp437Literal& a, std::string_view b) { return a.view() == b; }
};

template <Utf8Literal S>
consteval auto convertLiteral() {
  Cp437Literal<S.cp437Length()> out{};
  std::string_view v(S.bytes, sizeof(S.bytes) - 1);
  std::size_t n = 0;
  for (std::size_t i = 0; i < v.size();) {
    const int c = unicodeToCp437(decodeUtf8(v, i));
    if (c < 0) throw "character not in code page 437";  // compile error in a consteval context
    out.bytes[n++] = static_cast<char>(c);
  }
  return out;
}

// One object with static storage per literal, so that views of it never dangle.
template <Utf8Literal S>
inline constexpr auto kLiteral = convertLiteral<S>();
}  // namespace detail

namespace literals {
// "Länge"_cp is the CP437 text 4C 84 6E 67 65, converted at compile time. The result lives for
// the whole program: its string_view may be stored anywhere.
template <detail::Utf8Literal S>
constexpr const auto& operator""_cp() {
  return detail::kLiteral<S>;
}
}  // namespace literals

}  // namespace pc
