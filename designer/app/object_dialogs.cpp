/*
 * Turns the dialog name of an object's kind into the dialog that edits it, and supplies the
 * smaller dialogs which those can open in turn. run() searches the name table and calls the row's
 * opener with this object, which the dialog receives as its SubDialogs and calls back for a text,
 * a reference, a font or a position. attach() has to come first: without a workspace run() reports
 * the kind as having no dialog, and the sub-dialogs that need one return false unopened. A name
 * outside the table is recorded and told to the user.
 */
#include "object_dialogs.h"

#include "barcode_dialog.h"
#include "canvas_widget.h"
#include "column_dialog.h"
#include "date_dialog.h"
#include "designer/period_object.h"
#include "designer/shapes.h"
#include "designer/text_object.h"
#include "font_dialog.h"
#include "function_dialog.h"
#include "image_dialog.h"
#include "jump_dialogs.h"
#include "lookup_dialogs.h"
#include "numeric_dialogs.h"
#include "pattern_popup_window.h"
#include "print_xy_dialog.h"
#include "scale_dialog.h"
#include "source_dialogs.h"
#include "split_dialogs.h"
#include "structure_dialogs.h"
#include "two_d_dialogs.h"

#include "common/yvlib.h"
#include "designer/frame.h"
#include "platform/text.h"
#include "platform/ui/message.h"

#include <algorithm>
#include <cstring>

namespace designer::app {

namespace {

using Opener = DialogResult (*)(ObjectDialogs& dialogs, QWidget* owner, DialogRunner& runner, const Workspace& w,
                                EditSession& s, labelformat::FormatMessages& messages);

// Three rows share this opener. The template name is not handed on, so whatever tells the codes
// apart has to come from the session.
DialogResult run2dCodeDialog(ObjectDialogs& d, QWidget* owner, DialogRunner& runner, const Workspace& w, EditSession& s,
                             labelformat::FormatMessages& m)
{
    return run2dDialog(owner, runner, d, w, s, m);
}

// The dialog function is a template argument, so each instantiation is a plain function that fits
// Opener. The hooks are built anew for each opening and hold a pointer to d, which must outlive
// the dialog.
template <DialogResult (*Run)(QWidget*, DialogRunner&, SubDialogs&, const Workspace&, EditSession&,
                              labelformat::FormatMessages&, const ShapeDialogHooks&)>
DialogResult runShapeDialog(ObjectDialogs& d, QWidget* owner, DialogRunner& runner, const Workspace& w, EditSession& s,
                            labelformat::FormatMessages& m)
{
    return Run(owner, runner, d, w, s, m, d.shapeHooks());
}

// For the dialogs that need nothing beyond the common arguments. Run must have exactly this
// signature; a dialog that also takes the sample time or the language gets a lambda in the table
// instead.
template <DialogResult (*Run)(QWidget*, DialogRunner&, SubDialogs&, const Workspace&, EditSession&,
                              labelformat::FormatMessages&)>
DialogResult runEditDialog(ObjectDialogs& d, QWidget* owner, DialogRunner& runner, const Workspace& w, EditSession& s,
                           labelformat::FormatMessages& m)
{
    return Run(owner, runner, d, w, s, m);
}

constexpr std::uint16_t kMsgNotAvailableYet = 40990;

struct TemplateRow {
    const char* name;
    Opener open;
};

// The lambdas capture nothing, so they convert to the plain Opener pointer and the table stays
// constexpr. The search stops at the first match, so a second row with the same name would not be
// reached. Two names may share an opener: "DIALOG_BOX" and "DIALOG_LINE" both reach
// runLineBoxDialog.
constexpr TemplateRow kTemplates[] = {
    {"DIALOG_STRING", [](ObjectDialogs& d, QWidget* owner, DialogRunner& runner, const Workspace& w, EditSession& s,
                         labelformat::FormatMessages& m) { return runStringDialog(owner, runner, d, w, s, m); }},
    {"DIALOG_DATE",
     [](ObjectDialogs& d, QWidget* owner, DialogRunner& runner, const Workspace& w, EditSession& s,
        labelformat::FormatMessages& m) { return runDateDialog(owner, runner, d, w, s, m, d.sampleTime()); }},
    {"DIALOG_BARCODE",
     [](ObjectDialogs& d, QWidget* owner, DialogRunner& runner, const Workspace& w, EditSession& s,
        labelformat::FormatMessages& m) { return runBarcodeDialog(owner, runner, d, w, s, m, d.language()); }},
    {"DIALOG_PERIOD",
     [](ObjectDialogs& d, QWidget* owner, DialogRunner& runner, const Workspace& w, EditSession& s,
        labelformat::FormatMessages& m) { return runPeriodDialog(owner, runner, d, w, s, m, d.sampleTime()); }},
    {"DIALOG_IMAGE", [](ObjectDialogs& d, QWidget* owner, DialogRunner& runner, const Workspace& w, EditSession& s,
                        labelformat::FormatMessages& m) { return runImageDialog(owner, runner, d, w, s, m); }},
    {"DIALOG_COUNTER", runEditDialog<runCounterDialog>},
    {"DIALOG_COMPUTE", runEditDialog<runComputeDialog>},
    {"DIALOG_INCDEC", runEditDialog<runIncDecDialog>},
    {"DIALOG_TOTAL", runEditDialog<runTotalDialog>},
    {"DIALOG_PRINTNO", runEditDialog<runNumberDialog>},
    {"DIALOG_UNITNO", runEditDialog<runNumberDialog>},
    {"DIALOG_ITEMJUMP", runEditDialog<runItemJumpDialog>},
    {"DIALOG_FUNCTION", runEditDialog<runFunctionDialog>},
    {"DIALOG_HISTORY", runEditDialog<runHistoryDialog>},
    {"DIALOG_CALLOUT", runEditDialog<runLookupDialog>},
    {"DIALOG_SCALE",
     [](ObjectDialogs& d, QWidget* owner, DialogRunner& runner, const Workspace& w, EditSession& s,
        labelformat::FormatMessages& m) { return runScaleDialog(owner, runner, d, w, s, m, d.language()); }},
    {"DIALOG_CONDREFER", runEditDialog<runCondReferDialog>},
    {"DIALOG_REPTIM", runEditDialog<runRepeatDialog>},
    {"DIALOG_SUBLABEL", runEditDialog<runSubLabelDialog>},
    {"DIALOG_SPLIT", runEditDialog<runSplitDialog>},
    {"DIALOG_INSERTLABEL", runEditDialog<runInsertedLabelDialog>},
    {"DIALOG_QRCODE", run2dCodeDialog},
    {"DIALOG_PDFCODE", run2dCodeDialog},
    {"DIALOG_DATAMATRIX", run2dCodeDialog},
    {"DIALOG_BOX", runShapeDialog<runLineBoxDialog>},
    {"DIALOG_LINE", runShapeDialog<runLineBoxDialog>},
    {"DIALOG_CIRCLE", runShapeDialog<runCircleDialog>},
    {"DIALOG_POLYGON", runShapeDialog<runPolygonDialog>},
};

}  // namespace

// The match is exact, case included. kind.dialog is tested before strcmp because a kind may carry
// a null name; such a kind falls through the loop to noDialog(). The opener's result is returned
// unchanged.
DialogResult ObjectDialogs::run(const EditKind& kind, EditSession& session)
{
    for (const TemplateRow& row : kTemplates)
        if (kind.dialog && w_ && std::strcmp(row.name, kind.dialog) == 0)
            return row.open(*this, owner_, runner_, *w_, session, messages_);
    noDialog(kind);
    return DialogResult::NoDialog;
}

// The buffer starts empty, so it is a valid string even if nothing is loaded into it. The loaded
// text alone passes through the conversion; what is appended as given.
std::string notAvailableYet(const std::string& what)
{
    char text[256] = "";
    LoadStringFnI(kMsgNotAvailableYet, text, sizeof text);
    return platform::text::utf8(text) + "\n" + what;
}

void ObjectDialogs::noDialog(const EditKind& kind)
{
    const std::string name = kind.dialog ? kind.dialog : "";
    // Recorded before the message is shown, and without merging repeats. A kind with a null name
    // adds an empty string, while the user reads its number instead, such as "kind 7".
    missing_.push_back(name);
    const std::string what = name.empty() ? "kind " + std::to_string(kind.kind) : name;
    platform::ui::MessageRequest r;
    r.title = "YvFmt";
    r.text = interfaceLanguage() == kJapaneseInterface
                 ? "このオブジェクトの設定画面はありません (" + what +
                       ")。オブジェクトはそのまま残ります。移動と削除はキャンバスでできます。"
                 : "This program has no dialog for the object (" + what +
                       "): the object is kept as it is; it can still be moved or deleted on the canvas.";
    r.icon = platform::ui::Icon::Information;
    platform::ui::showMessage(r);
}

// Needs no workspace, so it works before attach() too.
bool ObjectDialogs::fixedText(QWidget* owner, EditSession& s)
{
    return runFixDialog(owner, runner_, s, messages_);
}

// The returned function dereferences w_ unchecked. Its callers test w_ to the left of &&, so the
// list is neither built nor used without a workspace. It also holds this, so it must not outlive
// the object.
ColumnList ObjectDialogs::columnList()
{
    return [this](QWidget* dialog, int mode, const std::string& parameter, bool follow, ColumnChoice& choice) {
        return runColumnDialog(dialog, runner_, *w_, messages_, mode, parameter, follow, choice);
    };
}

bool ObjectDialogs::input(QWidget* owner, EditSession& s)
{
    return w_ && runInputDialog(owner, runner_, *w_, s, messages_, columnList());
}

// The same dialog as input(), told apart by the last argument.
bool ObjectDialogs::splitInput(QWidget* owner, EditSession& s)
{
    return w_ && runInputDialog(owner, runner_, *w_, s, messages_, columnList(), true);
}

bool ObjectDialogs::scaleInput(QWidget* owner, EditSession& s)
{
    return w_ && runScaleInputDialog(owner, runner_, *w_, s, messages_, columnList());
}

bool ObjectDialogs::periodInput(QWidget* owner, EditSession& s)
{
    return w_ && runPeriodInputDialog(owner, runner_, *w_, s, messages_, columnList());
}

// The number is edited as a copy of the session's fixed text, so a refused dialog leaves the
// session as it was.
bool ObjectDialogs::periodCount(QWidget* owner, EditSession& s)
{
    constexpr NumberLimits kCount{.least = kPeriodLeast, .most = kPeriodMost, .mostLength = kPeriodCountChars};
    // The length is capped one short of the field, so a field without a terminator is not read
    // past its end.
    std::string text(s.edit.fixedText, strnlen(s.edit.fixedText, sizeof s.edit.fixedText - 1));
    if (!runFixNumberDialog(owner, runner_, messages_, kCount, text)) return false;
    // Clearing the whole field first keeps the tail of a longer old number out: "7" copied over
    // "120" would otherwise read "720". The copy stops one byte short, so the last byte stays
    // zero.
    std::memset(s.edit.fixedText, 0, sizeof s.edit.fixedText);
    std::memcpy(s.edit.fixedText, text.data(), std::min(text.size(), sizeof s.edit.fixedText - 1));
    return true;
}

bool ObjectDialogs::fixedImage(QWidget* owner, EditSession& s, bool& embedded)
{
    return runFixImageDialog(owner, runner_, s, messages_, embedded);
}

// The chosen number travels through object. listed() is evaluated at each call, so a sample time
// set since the last opening is used.
bool ObjectDialogs::referNumber(QWidget* owner, EditSession& s, std::uint16_t& object)
{
    return w_ && runReferNumberDialog(owner, runner_, *w_, s, messages_, object, listed());
}

bool ObjectDialogs::refer(QWidget* owner, EditSession& s)
{
    return w_ && runReferDialog(owner, runner_, *w_, s, messages_, listed());
}

bool ObjectDialogs::combine(QWidget* owner, EditSession& s)
{
    return w_ && runCombineDialog(owner, runner_, *w_, s, messages_, listed());
}

bool ObjectDialogs::combineWithIdentifiers(QWidget* owner, EditSession& s)
{
    return w_ && runCombineWithIdentifiersDialog(owner, runner_, *w_, s, messages_, listed());
}

bool ObjectDialogs::combine24(QWidget* owner, EditSession& s)
{
    return w_ && runCombine24Dialog(owner, runner_, *w_, s, messages_, listed());
}

// Needs the font lists as well as the workspace. The dialog edits s.working directly.
bool ObjectDialogs::font(QWidget* owner, EditSession& s)
{
    if (!w_ || !fonts_) return false;
    // openPatternPopup returns as soon as the popup is shown, and the choice comes later. The
    // pattern callback holds working by reference, so that string has to live as long as the popup
    // can still report a cell.
    const FontDialogHooks hooks{
        .pattern =
            [this](QWidget* dialog, std::string& working) {
                // Until the shape dialogs come, the choice goes to the text
                // working copy alone.
                openPatternPopup(
                    dialog, kIdFontPatternButton, textU32(working, kTextColour), w_->colourOutput,
                    [&working](int index) { setTextU8(working, kTextPatternIndex, static_cast<std::uint8_t>(index)); });
            },
        .colour =
            [this](QWidget* dialog, std::string& working) {
                // The chooser changes this local in place and the write back is unconditional, so
                // the old colour stays unless the chooser replaced it.
                std::uint32_t colour = textU32(working, kTextColour);
                ChooseObjectColorFnV(dialog, colour, w_->colourOutput, colourPicker_);
                setTextU32(working, kTextColour, colour);
            },
    };
    return runFontDialog(owner, runner_, *fonts_, *w_, s.working, true, hooks);
}

// Unlike font(), this works without a workspace and then takes colour output as off. The
// colourOutput member is fixed when the hooks are built, while the colour hook reads the workspace
// again at each use.
ShapeDialogHooks ObjectDialogs::shapeHooks()
{
    return {.colour =
                [this](QWidget* dialog, EditSession& s) {
                    // The shape is taken out of the session, recoloured and put back; without
                    // setShapeWork the new colour would stay in this local.
                    ShapeWork work = shapeWork(s);
                    ChooseObjectColorFnV(dialog, work.shape.colour, w_ && w_->colourOutput, colourPicker_);
                    setShapeWork(s, work);
                },
            .colourOutput = w_ && w_->colourOutput};
}

bool ObjectDialogs::position(QWidget* owner, EditSession& s)
{
    return w_ && runPrintXYDialog(owner, runner_, *w_, s, 0, messages_);
}

}  // namespace designer::app
