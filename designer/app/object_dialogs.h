// The object dialogs of the kinds, by template name, and the sub-dialogs
// they share. A kind without a dialog (an object of a kind this program
// edits no other way) says so and gives NoDialog.
#pragma once

#include "canvas_widget.h"
#include "common/yvlib.h"
#include "designer/fonts.h"
#include "draw/datetime.h"
#include "shape_dialogs.h"
#include "source_dialogs.h"
#include "string_dialog.h"

namespace designer::app {

// The message catalogue's "not available yet" with what it was about on
// the next line.
std::string notAvailableYet(const std::string& what);

class ObjectDialogs : public DialogSeam, public SubDialogs {
public:
    ObjectDialogs(QWidget* owner, DialogRunner& runner, labelformat::FormatMessages& messages)
        : owner_(owner), runner_(runner), messages_(messages)
    {
    }
    // The workspace the dialogs read (the label size, the other objects)
    // and the font lists the font dialog offers and keeps the recent faces
    // in.
    void attach(const Workspace& w, FontLists& fonts)
    {
        w_ = &w;
        fonts_ = &fonts;
    }

    DialogResult run(const EditKind& kind, EditSession& session) override;

    bool fixedText(QWidget* owner, EditSession& s) override;
    bool input(QWidget* owner, EditSession& s) override;
    bool refer(QWidget* owner, EditSession& s) override;
    bool combine(QWidget* owner, EditSession& s) override;
    bool combine24(QWidget* owner, EditSession& s) override;
    bool combineWithIdentifiers(QWidget* owner, EditSession& s) override;
    bool periodCount(QWidget* owner, EditSession& s) override;
    bool periodInput(QWidget* owner, EditSession& s) override;
    bool splitInput(QWidget* owner, EditSession& s) override;
    bool scaleInput(QWidget* owner, EditSession& s) override;
    bool referNumber(QWidget* owner, EditSession& s, std::uint16_t& object) override;
    bool fixedImage(QWidget* owner, EditSession& s, bool& embedded) override;
    bool font(QWidget* owner, EditSession& s) override;
    bool position(QWidget* owner, EditSession& s) override;

    // The date and time the format editor's samples show: the clock's when
    // the dialogs were made.
    const DateTimeRec& sampleTime() const { return sample_; }
    void setSampleTime(const DateTimeRec& sample) { sample_ = sample; }

    // The interface language the lists follow: the installation's unless
    // set.
    std::int32_t language() const { return language_; }
    void setLanguage(std::int32_t language) { language_ = language; }

    // What the shape dialogs open beside their controls.
    ShapeDialogHooks shapeHooks();

    // The colour choice of the font and shape dialogs (the colour dialog
    // unless set).
    void setColourPicker(ColourPicker picker) { colourPicker_ = std::move(picker); }

    // The dialog names of the kinds that had no dialog, in order.
    const std::vector<std::string>& missing() const { return missing_; }

private:
    void noDialog(const EditKind& kind);
    ColumnList columnList();

    QWidget* owner_;
    DialogRunner& runner_;
    labelformat::FormatMessages& messages_;
    const Workspace* w_ = nullptr;
    FontLists* fonts_ = nullptr;
    ColourPicker colourPicker_;
    DateTimeRec sample_ = sampleNow();
    // The choosers' object lists describe dates at the sample time too.
    DescribeSettings listed() const { return {.sampleTime = sample_}; }
    static DateTimeRec sampleNow()
    {
        DateTimeRec now{};
        GetRealTimeFnV(&now);
        return now;
    }
    std::int32_t language_ = GetKeyLangFnLG();
    std::vector<std::string> missing_;
};

}  // namespace designer::app
