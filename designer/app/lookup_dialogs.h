// The dialogs of the kinds that meet tables and the calling program:
// "DIALOG_CALLOUT" (a table look-up) and "DIALOG_HISTORY" (a history
// column or return data, one dialog for kinds 14 and 29). Each composes
// its record and entry on OK only.
#pragma once

#include "designer/edit.h"
#include "dialog_table.h"
#include "string_dialog.h"

namespace designer::app {

enum : int {
    kIdHistObject = 22201,
    kIdHistPick = 22202,
    kIdHistName = 22203,
    kIdHistHistory = 22204,
    kIdHistReturn = 22205,
};

DialogResult runHistoryDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w,
                              EditSession& s, labelformat::FormatMessages& messages);

}  // namespace designer::app
