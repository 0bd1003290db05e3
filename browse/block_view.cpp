/*
 * Shows a record by passing it through two buffers: readRecordAt fills ws.dataSet.current,
 * recordToForm copies that into ws.form, and only then are the values drawn.
 */
#include "browse/block_view.h"

#include "browse/record_form_view.h"
#include "browse/status_line.h"
#include "browse/views.h"
#include "store/film_record.h"

namespace browse {

void showBlock(Workspace& ws, std::uint16_t entry) {
  clearWorkArea(ws);
  drawRecordFormLabels(ws);
  ws.dataSet.readRecordAt(entry);
  store::recordToForm(ws.dataSet.current, ws.form);
  drawFormValues(ws);
  if (ws.modes.foundMode) writeFoundStatus(ws, true);
}

}  // namespace browse
