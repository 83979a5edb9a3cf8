// The scale object's dialog "DIALOG_SCALE": the scale type and model, the
// reading mode, the option, the number of characters, the input, the
// serial port, the font and the position. It composes the record on OK
// only.
#pragma once

#include "designer/edit.h"
#include "dialog_table.h"
#include "string_dialog.h"

namespace designer::app {

enum : int {
    kIdScalePrinted = 22401,
    kIdScaleAlignFirst = 22402,  // none, left, centre, right, spread
    kIdScaleAlignLast = 22406,
    kIdScaleType = 22407,
    kIdScaleModel = 22408,
    kIdScaleFirstMode = 22409,
    kIdScaleSecondMode = 22410,
    kIdScaleOption = 22411,
    kIdScaleLength = 22412,
    kIdScaleInput = 22413,
    kIdScalePort = 22414,
    kIdScaleFont = 22415,
    kIdScalePosition = 22416,
};

DialogResult runScaleDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                            labelformat::FormatMessages& messages, std::int32_t language);

}  // namespace designer::app
