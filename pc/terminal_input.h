// The terminal's input parser: bytes from /dev/tty -> keys and the terminal's answers.
//
// Understands, without help from terminfo:
//   - control bytes: Enter (CR), Tab, Ctrl+J (LF), Backspace (the kbs byte, and the
//     terminal's erase character), Ctrl+Backspace (the other of 8 and 127 when neither names
//     it), Ctrl+letter, Ctrl+[ \ ] ^ _
//   - UTF-8 characters
//   - CSI and SS3 keys with xterm modifiers (ESC [ 1;5A, ESC O P, ESC [ 1;2P, ...)
//   - the VT220/PuTTY/rxvt ESC [ n ~ keys (also rxvt's ^ $ @ modifier finals)
//   - the Linux console's ESC [ [ A .. E (F1..F5)
//   - kitty's CSI code;mods u and xterm's modifyOtherKeys CSI 27;mods;code ~
//   - ESC followed by a key: that key with Alt
//   - the answers to the queries the display sends: CSI ? flags u (kitty keyboard protocol)
//     and CSI ? ... c (primary device attributes)
// and any further key strings terminfo lists for TERM: an exact terminfo string wins over
// the generic reading of the same bytes.
//
// An ESC, or any sequence still incomplete, waits for the escape delay measured from the last
// byte that arrived; then a lone ESC is the Esc key and an unfinished sequence is dropped.
// Sequences that are complete but mean nothing here are dropped whole: they never turn into
// typed characters.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/terminal_keymap.h"

namespace pc::term {

struct InputEvent {
  enum class Kind { Key, KittyFlags, DeviceAttributes };
  Kind kind = Kind::Key;
  TermKey key;    // Kind::Key
  int value = 0;  // Kind::KittyFlags: the flags the terminal reported

  friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

struct KeyString {
  std::string bytes;
  TermKey key;
};

struct InputConfig {
  std::vector<KeyString> terminfoKeys;
  std::uint8_t backspaceByte = 127;  // terminfo's kbs when it is one byte
  // The terminal's erase character (stty erase) when it is 8 or 127, else 0: what the key
  // really sends where terminfo's kbs is wrong for it (TERM=vt220 in tmux: kbs ^H, key 7Fh).
  std::uint8_t eraseByte = 0;
  int escapeDelayMs = 25;
};

class InputParser {
 public:
  explicit InputParser(InputConfig config) : config_(std::move(config)) {}

  // Bytes that arrived at nowMs; what they complete is appended to out.
  void feed(std::string_view bytes, std::uint64_t nowMs, std::vector<InputEvent>& out);
  // Once the escape delay has passed, resolves what is pending (see above).
  void expire(std::uint64_t nowMs, std::vector<InputEvent>& out);
  // When expire() will have work to do; nothing when no byte is pending.
  std::optional<std::uint64_t> deadline() const;
  void clear() { buffer_.clear(); }

 private:
  enum class Result { Complete, Incomplete, Invalid };
  struct Match {
    Result result = Result::Invalid;
    std::size_t length = 1;
    std::optional<InputEvent> event;  // empty for a complete sequence that means nothing
  };

  void process(bool atEnd, std::vector<InputEvent>& out);
  Match parseAt(std::size_t pos, bool atEnd) const;
  Match parseControl(std::uint8_t byte) const;
  Match parseUtf8(std::size_t pos, bool atEnd) const;
  Match parseEscape(std::size_t pos, bool atEnd) const;
  Match parseCsi(std::size_t pos, bool atEnd) const;
  Match parseSs3(std::size_t pos, bool atEnd) const;
  // Exact terminfo strings at pos: a complete match, an incomplete prefix, or nothing.
  std::optional<Match> terminfoAt(std::size_t pos, bool atEnd) const;
  std::optional<TermKey> terminfoExact(std::string_view bytes) const;

  InputConfig config_;
  std::string buffer_;
  std::uint64_t lastByteMs_ = 0;
};

}  // namespace pc::term
