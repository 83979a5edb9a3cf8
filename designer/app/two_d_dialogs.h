// The 2-D codes' dialogs "DIALOG_QRCODE", "DIALOG_PDFCODE" and
// "DIALOG_DATAMATRIX": the controls they share (module width, dot
// correction, rotation, data source with the 24-item combine list) and
// each symbol's options.
#pragma once

#include "designer/edit.h"
#include "dialog_table.h"
#include "string_dialog.h"

namespace designer::app {

enum : int {
    kId2dLevelFirst = 15901,  // QR and DataMatrix: the four error-correction levels
    kId2dLevelLast = 15904,
    kIdQrModelFirst = 15914,  // model 1, model 2, micro
    kIdQrModelLast = 15916,
    kId2dModule = 18502,
    kId2dDotFix = 18522,
    kIdQrVersion = 18523,
    kIdMatrixShapeFirst = 18530,
    kIdMatrixShapeLast = 18531,
    kIdPdfRows = 15601,
    kIdPdfColumns = 15602,
    kIdPdfLevel = 15603,
    kIdPdfMode = 15605,
    kIdPdfAspect = 15607,
    kIdPdfList = 15608,
    kIdPdfModule = 15614,
    kIdPdfFormFirst = 15615,
    kIdPdfFormLast = 15617,
    kId2dTurnFirst = 19202,
    kId2dTurnLast = 19205,
    kId2dDropBlanks = 15922,
};

// The session's kind picks the dialog (20 QR Code, 21 PDF417, 26
// DataMatrix). A new QR Code or DataMatrix starts with the level that
// follows the working copy's; Cancel puts the working copy's back.
DialogResult run2dDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                         labelformat::FormatMessages& messages);

}  // namespace designer::app
