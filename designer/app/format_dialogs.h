// The format-level dialogs of the layout menu: the two format counters
// "DIALOG_FMTCNT", the canvas grid and move step "DIALOG_GRID" and the
// print method "DIALOG_FMT_METHOD". Each is true after OK; Cancel and a
// refusal leave what it was given as it was.
#pragma once

#include "designer/format_settings.h"
#include "dialog_table.h"
#include "labelformat/format_document.h"

namespace designer::app {

enum : int {
    kIdCounterValue = 21201,  // + 10 for counter 2
    kIdCounterStep = 21202,
    kIdCounterMinimum = 21203,
    kIdCounterMaximum = 21204,
    kIdCounterOption = 21205,
    kIdGridX = 21301,
    kIdGridY = 21302,
    kIdGridMoveStep = 21303,
    kIdGridShown = 21304,
    kIdGridSnapping = 21305,
    kIdMethodFirst = 21401,  // two ids a bit: the box (or the set radio), then the clear radio
    kIdMethodCopies = 21451,
    kIdMethodInserted = 21452,
};
inline constexpr int kCounterIdStride = 10;

bool runCountersDialog(QWidget* owner, DialogRunner& runner, labelformat::FormatMessages& messages,
                       labelformat::FmtHeader& header);
bool runGridDialog(QWidget* owner, DialogRunner& runner, GridSettings& grid, int& moveStep);
bool runPrintMethodDialog(QWidget* owner, DialogRunner& runner, labelformat::FmtHeader& header);

}  // namespace designer::app
