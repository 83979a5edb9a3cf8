// The dialogs of the two comparing kinds: "DIALOG_ITEMJUMP" and
// "DIALOG_CONDREFER". Both show a comparison (numeric or text, six codes)
// of two operands, each an object number while its box is checked, else a
// constant; each composes its record on OK only.
#pragma once

#include "designer/edit.h"
#include "dialog_table.h"
#include "string_dialog.h"

namespace designer::app {

enum : int {
    kIdJumpUnconditional = 22001,
    kIdJumpConditional = 22002,
    kIdCmpNumeric = 22003,
    kIdCmpText = 22004,
    kIdCmpCodeFirst = 22005,  // codes 1 to 6
    kIdCmpCodeLast = 22010,
    kIdCmpOperand1 = 22011,
    kIdCmpObject1 = 22012,
    kIdCmpPick1 = 22013,
    kIdCmpOperand2 = 22014,
    kIdCmpObject2 = 22015,
    kIdCmpPick2 = 22016,
    kIdJumpTarget = 22017,
    kIdJumpTargetPick = 22018,
    kIdCondA = 22021,
    kIdCondAPick = 22022,
    kIdCondB = 22023,
    kIdCondBPick = 22024,
    kIdCondLength = 22025,
};

DialogResult runItemJumpDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w,
                               EditSession& s, labelformat::FormatMessages& messages);
DialogResult runCondReferDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w,
                                EditSession& s, labelformat::FormatMessages& messages);

}  // namespace designer::app
