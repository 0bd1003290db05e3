// The key handlers of the four views, called by the main loop with the key in ws.key.
// Unlisted keys and keys at a boundary do nothing. F7 and Einfg do nothing in found mode. F5
// and Ctrl+PrtSc run ws.commands.search and ws.commands.printRecord, and nothing while those
// are empty; after a search started in found mode that leaves no entry while found mode is
// still on, the reading view is shown.
#pragma once

#include "browse/workspace.h"

namespace browse {

void handleReadingBlockKey(Workspace& ws);
void handleReadingTableKey(Workspace& ws);
void handleFoundBlockKey(Workspace& ws);
void handleFoundTableKey(Workspace& ws);

}  // namespace browse
