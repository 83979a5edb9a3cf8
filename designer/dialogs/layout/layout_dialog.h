// "DIALOG_LAYOUT": the sheet size, label gap, margins, labels across and
// down with their gaps, the label order and, for the Windows printer, the
// paper size and orientation of a format.
#pragma once

#include "dialog_table.h"
#include "labelformat/format_document.h"
#include "layout_rules.h"

class QWidget;

namespace designer::dialogs {

inline constexpr int kIdLayoutWidth = 19801, kIdLayoutHeight = 19802, kIdLayoutGap = 19803;
inline constexpr int kIdLayoutTop = 19804, kIdLayoutBottom = 19805, kIdLayoutLeft = 19806, kIdLayoutRight = 19807;
inline constexpr int kIdLayoutRows = 19808, kIdLayoutColumns = 19809;
inline constexpr int kIdLayoutRowGap = 19810, kIdLayoutColumnGap = 19811, kIdLayoutFurther = 19812;
inline constexpr int kIdLayoutPaper = 19813;
inline constexpr int kIdLayoutOrderFirst = 19814;  // four buttons, order 0-3
inline constexpr int kIdLayoutPortrait = 19818, kIdLayoutLandscape = 19819;

// The limits of the condition's printer: the answers of the plug-in that
// serves its type, else the built-in ones.
LayoutLimits printerLayoutLimits(const labelformat::PrintConditionBytes& condition);

// True when OK stored the fields into header; Cancel leaves it as it was.
bool runLayoutDialog(QWidget* owner, app::DialogRunner& runner, labelformat::FormatMessages& messages,
                     labelformat::FmtHeader& header, const LayoutLimits& limits);

}  // namespace designer::dialogs
