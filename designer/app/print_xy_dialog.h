// The position sub-dialog "DIALOG_PRINTXY" that the object dialogs share.
#pragma once

#include "designer/edit.h"
#include "dialog_table.h"

class QWidget;

namespace designer::app {

// Its fields, millimetres with one decimal.
inline constexpr int kIdPrintX = 19951, kIdPrintY = 19952;

// bits: 1 the x field disabled, 2 the y field. True when OK set the
// session's edit position.
bool runPrintXYDialog(QWidget* owner, DialogRunner& runner, const Workspace& w, EditSession& s, int bits,
                      labelformat::FormatMessages& messages);

}  // namespace designer::app
