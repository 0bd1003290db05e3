// The key handlers of the four views, called by the main loop with the key in ws.key.
// Unlisted keys and keys at a boundary do nothing.
#pragma once

#include "browse/workspace.h"

namespace browse {

void handleReadingBlockKey(Workspace& ws);
void handleReadingTableKey(Workspace& ws);
void handleFoundBlockKey(Workspace& ws);
void handleFoundTableKey(Workspace& ws);

}  // namespace browse
