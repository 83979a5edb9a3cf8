// The font dialog "DIALOG_FONT": face, size, character set, turn, marks,
// scales, pitch, colour and fill pattern of the text working copy, edited in
// place, with the sample the drawing library draws. Its callers keep the
// record's bytes and put them back when it is cancelled.
#pragma once

#include "designer/fonts.h"
#include "designer/workspace.h"
#include "dialog_table.h"

#include <functional>
#include <string>

namespace designer::app {

enum : int {
    kIdFontFace = 19201,
    kIdFontTurnFirst = 19202,
    kIdFontTurnLast = 19205,
    kIdFontReverse = 19206,
    kIdFontBold = 19207,
    kIdFontItalic = 19208,
    kIdFontVertical = 19209,
    kIdFontWidthScale = 19210,
    kIdFontHeightScale = 19211,
    kIdFontPitch = 19212,
    kIdFontSize = 19213,
    kIdFontPreviewFrame = 19214,
    kIdFontPattern = 19215,
    kIdFontCharset = 19216,
    kIdFontFrame = 19220,
    kIdFontStrike = 19221,
    kIdFontUnderline = 19222,
    kIdFontPatternButton = 18312,
    kIdFontColourButton = 18314,
    kIdFontSwatch = 18318,
};

// The preview window's class name, as its object name.
inline constexpr const char* kFontPreviewClass = "FmtFontClass";

// What the dialog opens beside itself: the pattern popup next to its button
// and the colour chooser, each on the working copy.
struct FontDialogHooks {
    std::function<void(QWidget* owner, std::string& working)> pattern;
    std::function<void(QWidget* owner, std::string& working)> colour;
};

// textLike: 1 from the text-like object dialogs, 0 from the caption dialog.
// True after OK, which puts the face first among the recent faces.
bool runFontDialog(QWidget* owner, DialogRunner& runner, FontLists& fonts, const Workspace& w, std::string& working,
                   bool textLike, const FontDialogHooks& hooks);

}  // namespace designer::app
