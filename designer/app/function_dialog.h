// The function object's dialog "DIALOG_FUNCTION": three groups, each with
// its list of functions, the text group's length and character classes,
// the numeric group's rounding and digits, and the source object. It
// composes the record and the entry on OK only.
#pragma once

#include "designer/edit.h"
#include "dialog_table.h"
#include "string_dialog.h"

namespace designer::app {

enum : int {
    kIdFnGroupText = 22101,
    kIdFnGroupNumeric = 22102,
    kIdFnGroupCheck = 22103,
    kIdFnTextList = 22104,
    kIdFnNumericList = 22105,
    kIdFnCheckList = 22106,
    kIdFnLength = 22107,
    kIdFnCapitals = 22108,
    kIdFnSmall = 22109,
    kIdFnDigits = 22110,
    kIdFnRoundFirst = 22111,  // half away from zero, toward zero, away from zero
    kIdFnRoundLast = 22113,
    kIdFnIntDigits = 22114,
    kIdFnDecimals = 22115,
    kIdFnSource = 22116,
    kIdFnSourcePick = 22117,
};

DialogResult runFunctionDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w,
                               EditSession& s, labelformat::FormatMessages& messages);

}  // namespace designer::app
