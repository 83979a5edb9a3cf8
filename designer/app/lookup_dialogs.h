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
    // The look-up.
    kIdLookPrinted = 22301,
    kIdLookCharFirst = 22302,  // alphanumeric, double-byte, numeric
    kIdLookCharLast = 22304,
    kIdLookAlignFirst = 22305,  // none, left, centre, right, spread
    kIdLookAlignLast = 22309,
    kIdLookStretch = 22310,
    kIdLookOption = 22311,
    kIdLookLength = 22312,
    kIdLookNumberFormat = 22313,
    kIdLookDecimals = 22314,
    kIdLookFile = 22315,
    kIdLookBrowse = 22316,
    kIdLookDataName = 22317,
    kIdLookDataNamePick = 22318,
    kIdLookFont = 22319,
    kIdLookPosition = 22320,
    kIdLookKeyObjectFirst = 22321,  // five rows each
    kIdLookKeyPickFirst = 22331,
    kIdLookKeyColumnFirst = 22341,
    kIdLookKeyColumnPickFirst = 22351,
};

DialogResult runLookupDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                             labelformat::FormatMessages& messages);
DialogResult runHistoryDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w,
                              EditSession& s, labelformat::FormatMessages& messages);

}  // namespace designer::app
