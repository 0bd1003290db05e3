// Attribute-only highlighting of a pull-down item, without its help text (runMenu moves the
// highlight this way when a hot letter picks an item, so that the closing unhighlight
// matches).
#pragma once

#include "tui/menu.h"

namespace tui {

void shadeItem(Screen& screen, const Menu& menu, int item, bool on);

}  // namespace tui
