// The shape dialogs "DIALOG_BOX" (boxes and straight lines),
// "DIALOG_LINE", "DIALOG_CIRCLE" and "DIALOG_POLYGON", and the caption
// dialog "DIALOG_SUBSTRING" of lines and circles. They work on the
// session's shape working copy (shape part, caption); the caption's data
// source is the session's edit record.
#pragma once

#include "designer/edit.h"
#include "dialog_table.h"
#include "string_dialog.h"

#include <functional>

namespace designer::app {

enum : int {
    kIdShapeLineTypeFirst = 18301,  // solid, dash, dot, dash-dot
    kIdShapeLineTypeLast = 18304,
    kIdShapeFill = 18306,
    kIdShapeLineWidth = 18307,
    kIdShapeStart = 18308,
    kIdShapeEnd = 18309,
    kIdShapeNotPrinted = 18310,
    kIdShapeRadius = 18311,
    kIdShapePattern = 18312,
    kIdShapeStartAngle = 18313,
    kIdShapeColour = 18314,
    kIdShapeEndAngle = 18315,
    kIdShapeRows = 18316,
    kIdShapeColumns = 18317,
    kIdShapeSwatch = 18318,
    kIdShapeCaption = 18319,
    kIdShapeCaptionButton = 18320,
    kIdCircleStyleFirst = 15801,  // full, sector, chord, open arc
    kIdCircleStyleLast = 15804,
    kIdCircleTrue = 15809,
    kIdPolygonPoints = 29013,
    kIdCaptionCharFirst = 19302,
    kIdCaptionCharLast = 19304,
    kIdCaptionAlignFirst = 19312,
    kIdCaptionAlignLast = 19316,
    kIdCaptionFont = 19317,
};

// What the shape dialogs open beside their own controls.
struct ShapeDialogHooks {
    // The colour of the shape (the working copy's shape colour).
    std::function<void(QWidget* owner, EditSession& s)> colour;
    bool colourOutput = false;
};

DialogResult runLineBoxDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                              labelformat::FormatMessages& messages, const ShapeDialogHooks& hooks);
DialogResult runCircleDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                             labelformat::FormatMessages& messages, const ShapeDialogHooks& hooks);
DialogResult runPolygonDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                              labelformat::FormatMessages& messages, const ShapeDialogHooks& hooks);
// alignment false: an ellipse's caption has no alignment choice. True
// after OK.
bool runCaptionDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                      labelformat::FormatMessages& messages, bool alignment);

}  // namespace designer::app
