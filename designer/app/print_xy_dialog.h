// The position sub-dialog "DIALOG_PRINTXY" that the object dialogs share.
#pragma once

#include "designer/edit.h"

class QWidget;

namespace designer::app {

// bits: 1 the x field disabled, 2 the y field. True when OK set the
// session's edit position.
bool runPrintXYDialog(QWidget* owner, const Workspace& w, EditSession& s, int bits,
                      labelformat::FormatMessages& messages);

}  // namespace designer::app
