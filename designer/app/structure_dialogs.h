// The repeat range's dialog "DIALOG_REPTIM" and the inserted label's
// "DIALOG_INSERTLABEL".
#pragma once

#include "designer/edit.h"
#include "dialog_table.h"
#include "string_dialog.h"

namespace designer::app {

enum : int {
    kIdRepeatDirectionFirst = 21501,  // directions 0-3
    kIdRepeatDirectionLast = 21504,
    kIdRepeatFirst = 21505,
    kIdRepeatLast = 21506,
    kIdRepeatPick = 21507,
    kIdRepeatPitch = 21508,
    kIdRepeatCount = 21509,
    kIdInsertedPath = 21521,
    kIdInsertedBrowse = 21522,
    kIdInsertedCounter = 21523,
    kIdInsertedPick = 21524,
    kIdInsertedModeFirst = 21525,  // insert modes 0-3
    kIdInsertedModeLast = 21528,
    kIdSubPrinted = 21541,
    kIdSubPath = 21542,
    kIdSubBrowse = 21543,
    kIdSubWidth = 21544,
    kIdSubHeight = 21545,
    kIdSubTurnFirst = 21546,  // quarter turns 0-3
    kIdSubTurnLast = 21549,
    kIdSubPosition = 21550,
    kIdSubPromptFirst = 21551,  // ten rows: the prompt, its object and its chooser
    kIdSubObjectFirst = 21561,
    kIdSubPickFirst = 21571,
};

DialogResult runRepeatDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                             labelformat::FormatMessages& messages);
// "DIALOG_SUBLABEL": its sub-format read into the document's second
// buffer when it opens and when another file is chosen.
DialogResult runSubLabelDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w,
                               EditSession& s, labelformat::FormatMessages& messages);
DialogResult runInsertedLabelDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w,
                                    EditSession& s, labelformat::FormatMessages& messages);

}  // namespace designer::app
