// The numeric objects' dialogs: "DIALOG_COUNTER", "DIALOG_COMPUTE",
// "DIALOG_INCDEC", "DIALOG_TOTAL", and "DIALOG_PRINTNO" with
// "DIALOG_UNITNO" (one dialog, the session's kind telling which). Each
// composes the record on OK and keeps the session untouched when it
// refuses.
#pragma once

#include "designer/edit.h"
#include "dialog_table.h"
#include "string_dialog.h"

namespace designer::app {

enum : int {
    // What the five share.
    kIdNumPrinted = 21001,
    kIdNumAlignFirst = 21002,  // alignment 0 (none) to 4
    kIdNumAlignLast = 21006,
    kIdNumFont = 21007,
    kIdNumPosition = 21008,
    kIdNumLength = 21009,     // number of characters
    kIdCounterFirst = 21011,  // counter choices 0-6
    kIdCounterLast = 21017,
    // The computed value.
    kIdCalcTwoOperands = 21021,
    kIdCalcExpressionMode = 21022,
    kIdCalcOperatorFirst = 21023,  // add, subtract, multiply, divide, remainder, power
    kIdCalcOperatorLast = 21028,
    kIdNumRoundFirst = 21029,  // half away from zero, toward zero, away from zero
    kIdNumRoundLast = 21031,
    kIdCalcOperand1 = 21032,
    kIdCalcObject1 = 21033,
    kIdCalcPick1 = 21034,
    kIdCalcOperand2 = 21035,
    kIdCalcObject2 = 21036,
    kIdCalcPick2 = 21037,
    kIdCalcEmptyZero = 21038,
    kIdNumIntDigits = 21039,
    kIdNumDecimals = 21040,
    kIdCalcExpression = 21041,
    // The increment.
    kIdIncUp = 21051,
    kIdIncDown = 21052,
    kIdIncStart = 21053,
    kIdIncStartObject = 21054,
    kIdIncStartPick = 21055,
    kIdIncStep = 21056,
    kIdIncStepObject = 21057,
    kIdIncStepPick = 21058,
    // The total.
    kIdTotalObject = 21061,
    kIdTotalPick = 21062,
    kIdTotalNote = 21063,  // shown when the print will leave the total empty
    // Print and unit number.
    kIdNumOption = 21071,
    kIdNumLinked = 21072,
    kIdNumLinkPick = 21073,
};

DialogResult runCounterDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                              labelformat::FormatMessages& messages);
DialogResult runComputeDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                              labelformat::FormatMessages& messages);
DialogResult runIncDecDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                             labelformat::FormatMessages& messages);
DialogResult runTotalDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                            labelformat::FormatMessages& messages);
DialogResult runNumberDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                             labelformat::FormatMessages& messages);

}  // namespace designer::app
