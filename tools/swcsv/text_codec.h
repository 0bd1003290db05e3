// Texts between the CSV file and the records: the file's encoding (UTF-8, or Latin-1 or CP437
// on request) through iconv, and each value between UTF-8 and code page 437.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace swcsv {

enum class Encoding { Utf8, Latin1, Cp437 };

// "utf-8", "latin1" (also "latin-1", "iso-8859-1") or "cp437", without regard to case.
std::optional<Encoding> encodingNamed(std::string_view name);

// A field's CP437 bytes as UTF-8, each byte its own character: 00h as U+2400 (␀), 01h-1Fh
// and 7Fh as the PC's glyphs, the rest as the screen shows them. valueToCp437 reads every one
// of them back to the same byte.
std::string cp437ToUtf8(std::string_view cp437);
void appendCp437AsUtf8(std::string& out, std::string_view cp437);

// Makes bytes UTF-8: a file in Latin-1 or CP437 is converted, a UTF-8 file is checked and
// loses its byte order mark. false with the byte offset of the first invalid sequence.
bool inputToUtf8(std::string& bytes, Encoding encoding, std::size_t& badOffset, std::string& error);

// One value from (valid) UTF-8 to CP437. A character that CP437 lacks, or a control
// character, becomes "?" when replaceUnknown is set; otherwise the result is false with the
// 1-based character position and the character itself in badCharacter.
bool valueToCp437(std::string_view utf8, bool replaceUnknown, std::string& out,
                  std::size_t& badPosition, std::string& badCharacter);

}  // namespace swcsv
