// The image object's dialog "DIALOG_IMAGE" and its fixed-path sub-dialog
// "DIALOG_FIXIMAGE" (the path, a file to browse for, and whether the file
// is embedded in the format).
#pragma once

#include "designer/edit.h"
#include "dialog_table.h"
#include "string_dialog.h"

namespace designer::app {

enum : int {
    kIdImageInvert = 20301,
    kIdImageMonochrome = 20302,
    kIdImageFitFirst = 20303,  // own size, stretched, proportional, tiled
    kIdImageFitLast = 20306,
    kIdImageTurnFirst = 20307,
    kIdImageTurnLast = 20310,
    kIdImageOwnWidth = 20311,
    kIdImageOwnHeight = 20312,
    kIdImagePrintWidth = 20313,
    kIdImagePrintHeight = 20314,
    kIdImageMirrorX = 20315,
    kIdImageMirrorY = 20316,
    kIdImageHalftoneFirst = 20317,
    kIdImageHalftoneLast = 20320,
    kIdFixImageBrowse = 20321,
    kIdFixImageEmbed = 20322,
};

DialogResult runImageDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                            labelformat::FormatMessages& messages);
// True after OK: the path (CP932, at most 300 bytes) is the session's fixed
// text and embedded the box's state.
bool runFixImageDialog(QWidget* owner, DialogRunner& runner, EditSession& s, labelformat::FormatMessages& messages,
                       bool& embedded);

}  // namespace designer::app
