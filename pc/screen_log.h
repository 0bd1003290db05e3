// The screen log of the headless display (PC_SCREEN_LOG).
//
// One entry per <snap> and one at the end of the program:
//   === screen N LABEL ===         N counts from 1; "=== screen N ===" for an unlabelled snap
//   cursor COL ROW on|off page P   1-based position of the visible page's cursor; "off" when
//                                  the cursor shape hides it or it stands outside the 80 x 25
//   25 lines of 80 characters      the visible page in UTF-8 (CP437 glyphs, 00h as a blank)
//   --- attributes
//   25 lines of 160 hex digits     each cell's attribute byte, upper case
//   exit CODE                      only in the end entry
// Every line ends with "\n".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "pc/video.h"

namespace pc {

std::string formatScreenEntry(int number, std::string_view label, const Video& video,
                              std::optional<int> exitCode = std::nullopt);

// Appends text to the file, creating it when missing. Opened and closed for every entry, so
// that whatever was logged before a crash stays. False (and the reason in error) on failure.
bool appendToFile(const std::string& path, std::string_view text, std::string& error);

}  // namespace pc
