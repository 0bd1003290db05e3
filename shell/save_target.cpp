/*
 * Splits a typed file name into the name to write, its extension and whether it points to another
 * drive or directory.
 */
#include "shell/save_target.h"

#include "pc/dos_names.h"
#include "tui/screen.h"

namespace shell {

SaveTarget saveTargetOf(const pc::Text& typed, std::string_view defaultExtension) {
  SaveTarget target;
  target.fileName = typed;
  const std::size_t place = typed.find_last_of("\\/:");
  target.inOtherPlace = place != pc::Text::npos;
  // Only the part after the last separator is searched for a dot, so C:\A.B\FILM still gets the
  // default extension.
  const std::string_view name =
      std::string_view(typed).substr(place == pc::Text::npos ? 0 : place + 1);
  const pc::dosname::NameParts parts = pc::dosname::splitExtension(name);
  if (!parts.hasDot) {
    if (!typed.empty()) target.fileName += pc::Text(defaultExtension);
    target.extension = pc::Text(defaultExtension);
  } else {
    target.extension = tui::Screen::upperCaseGerman("." + pc::Text(parts.extension));
  }
  // An extension typed as .daten becomes .DAT.
  if (target.extension.size() > 4) target.extension.resize(4);
  return target;
}

}  // namespace shell
