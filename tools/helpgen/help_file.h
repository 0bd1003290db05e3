// SPULWERK.HLP as the help viewer reads it: CP437 lines ending in CR LF; every page starts
// with a marker line (the byte F8h, then a label that is never shown); a line "~" ends a
// screen; a last marker closes the last page, because the viewer stops only at a marker.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "tools/gentext/gentext.h"
#include "tools/helpgen/help_source.h"

namespace helpgen {

inline constexpr std::size_t kMaxFileSize = 65534;  // the viewer refuses larger files

// Builds the file's bytes; false when they would exceed kMaxFileSize.
bool encodeHelpFile(const HelpSource& source, std::string& bytes, gentext::Failure& failure);

// False naming the first of the required pages the source does not have.
bool checkRequiredPages(const HelpSource& source, std::span<const std::uint8_t> required,
                        gentext::Failure& failure);

}  // namespace helpgen
