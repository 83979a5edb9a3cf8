/*
 * Edits a scale object through a table-built dialog and writes its record back in one step on OK.
 * The constructor fills the controls from the session's working record, and ownCommand keeps type,
 * mode, model list and option consistent while the user chooses. The port and the option live in
 * members between commands, the other choices in the controls themselves. The sub-dialogs for
 * input and font work on the session directly, so accept starts from the session as it stands
 * then.
 */
#include "scale_dialog.h"

#include "source_controls.h"
#include "split_dialogs.h"

#include "designer/scale_object.h"
#include "designer/serial_port.h"
#include "designer/text_object.h"
#include "platform/ui/dialog_items.h"

#include <QComboBox>

#include <algorithm>

namespace designer::app {

namespace {

namespace ui = platform::ui;

constexpr std::uint16_t kMsgNoLength = 50016;
// The answer of confirm that lets a length of zero through.
constexpr int kYes = 6;
constexpr int kHelpScale = 321;

constexpr ControlRow kScaleRows[] = {
    {kIdScalePrinted, Control::Check, "印刷する", {6, 6, 60, 12}},
    {0, Control::Group, "配置", {6, 22, 80, 74}},
    {kIdScaleAlignFirst, Control::Radio, "指定位置", {12, 32, 70, 12}, 1},
    {kIdScaleAlignFirst + 1, Control::Radio, "左寄せ", {12, 44, 70, 12}, 1},
    {kIdScaleAlignFirst + 2, Control::Radio, "中央", {12, 56, 70, 12}, 1},
    {kIdScaleAlignFirst + 3, Control::Radio, "右寄せ", {12, 68, 70, 12}, 1},
    {kIdScaleAlignLast, Control::Radio, "均等割付", {12, 80, 70, 12}, 1},
    {0, Control::Label, "はかりの種類", {92, 8, 60, 10}},
    {kIdScaleType, Control::DropList, "", {92, 18, 150, 12}},
    {0, Control::Label, "機種", {92, 34, 60, 10}},
    {kIdScaleModel, Control::DropList, "", {92, 44, 150, 12}},
    {kIdScaleFirstMode, Control::Radio, "第1方式", {92, 62, 60, 12}, 2},
    {kIdScaleSecondMode, Control::Radio, "第2方式", {156, 62, 60, 12}, 2},
    {kIdScaleOption, Control::Check, "オプション", {92, 78, 60, 12}},
    {0, Control::Label, "文字数", {92, 96, 40, 10}},
    {kIdScaleLength, Control::Number, "0", {136, 94, 30, 12}},
    {kIdScaleInput, Control::Button, "入力...", {6, 112, 50, 12}},
    {kIdScalePort, Control::Button, "シリアルポート...", {60, 112, 70, 12}},
    {kIdScaleFont, Control::Button, "フォント...", {134, 112, 50, 12}},
    {kIdScalePosition, Control::Button, "位置...", {188, 112, 50, 12}},
};
constexpr DialogTemplate kScaleTemplate{"DIALOG_SCALE", "はかり", {248, 148}, kScaleRows};

// The model list depends on both type and mode, so whichever of them changes, enableMode has to
// settle the mode before fillModels reads it.
class ScaleDialog : public ObjectDialog {
public:
    ScaleDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                labelformat::FormatMessages& messages, std::int32_t language)
        : ObjectDialog(owner, runner, sub, w, s, messages),
          language_(language),
          port_(textU16(s.working, kScalePort)),
          option_(s.working[kScaleOption] & kScaleOptionBit)
    {
        positionId_ = kIdScalePosition;
        helpContext_ = kHelpScale;
        buildDialog(dialog_, kScaleTemplate, [this](int id) { command(id); });
        const std::string& rec = s_.working;
        const std::uint32_t flags = textU32(rec, kTextFlags);
        ui::checkItem(&dialog_, kIdScalePrinted, s_.edit.flags & kEntryPrinted);
        // A stored alignment above 4 shows as the last button: 22402 + 4 = 22406.
        const int align = std::min<int>((flags & kTextAlignMask) >> kTextAlignShift, 4);
        ui::checkRadio(&dialog_, kIdScaleAlignFirst, kIdScaleAlignLast, kIdScaleAlignFirst + align);
        auto* types = combo(kIdScaleType);
        for (int t = 0; t < scaleTypeCount(language_); ++t) types->addItem(QString::fromUtf8(scaleTypeName(t)));
        // The cast keeps a byte above 127 from turning negative where char is signed. A type that
        // the language's list does not reach shows as the first entry.
        const int type = static_cast<std::uint8_t>(rec[kScaleType]);
        types->setCurrentIndex(type < types->count() ? type : 0);
        const bool second = type == kScaleTypeWithSecondMode && (flags & kScaleSecondMode);
        ui::checkRadio(&dialog_, kIdScaleFirstMode, kIdScaleSecondMode, second ? kIdScaleSecondMode : kIdScaleFirstMode);
        // Type and mode must be set by now, since fillModels reads them from the controls and not
        // from the record.
        fillModels(static_cast<std::uint8_t>(rec[kScaleModel]));
        setItemInt(&dialog_, kIdScaleLength, textU16(rec, kTextLength));
        enableMode();
    }

private:
    QComboBox* combo(int id) { return qobject_cast<QComboBox*>(ui::dialogItem(&dialog_, id)); }
    bool checked(int id) { return ui::itemChecked(&dialog_, id).value_or(false); }
    // An empty list has the index -1, which counts as type 0 here.
    int type() { return std::max(combo(kIdScaleType)->currentIndex(), 0); }
    bool secondMode() { return checked(kIdScaleSecondMode); }
    void fillModels(int selected)
    {
        auto* models = combo(kIdScaleModel);
        // Clearing and refilling the list moves its current index; without the blocker each move
        // would be signalled as if the user had chosen a model.
        const QSignalBlocker quiet(models);
        models->clear();
        const int count = scaleModelCount(type(), secondMode(), language_);
        for (int m = 0; m < count; ++m)
            models->addItem(QString::fromUtf8(scaleModelName(type(), m, secondMode(), language_)));
        // A model past the end of the new list falls back to the first: index 5 in a list of 3
        // becomes 0.
        models->setCurrentIndex(selected < count ? selected : 0);
    }
    // Only type 6 reads in the second mode, which takes no option and
    // opens the input.
    void enableMode()
    {
        const bool six = type() == kScaleTypeWithSecondMode;
        // Done before secondMode() is read below, so that leaving the two-mode type also frees the
        // option and closes the input in the same pass.
        if (!six) ui::checkRadio(&dialog_, kIdScaleFirstMode, kIdScaleSecondMode, kIdScaleFirstMode);
        ui::enableItem(&dialog_, kIdScaleSecondMode, six);
        const bool second = secondMode();
        // The box is cleared in the second mode but option_ keeps the choice, so going back to the
        // first mode shows it again.
        ui::checkItem(&dialog_, kIdScaleOption, !second && option_);
        ui::enableItem(&dialog_, kIdScaleOption, !second);
        ui::enableItem(&dialog_, kIdScaleInput, second);
    }
    void ownCommand(int id) override
    {
        switch (id) {
            case kIdScaleType:
                enableMode();
                // Another type has other models, so the old index means nothing and the list
                // starts at its first entry.
                return fillModels(0);
            case kIdScaleFirstMode:
            case kIdScaleSecondMode:
                enableMode();
                // A change of mode keeps the place in the list, as far as the new list is long
                // enough.
                return fillModels(combo(kIdScaleModel)->currentIndex());
            case kIdScaleOption:
                option_ = checked(kIdScaleOption);
                return;
            case kIdScaleInput:
                // A confirmed input sets the number of characters; the field can still be changed
                // by hand afterwards.
                if (sub_.scaleInput(&dialog_, s_)) setItemInt(&dialog_, kIdScaleLength, s_.edit.inputLength);
                return;
            case kIdScalePort:
                // The port is held in port_ and reaches the record in accept.
                runComConfigDialog(&dialog_, runner_, port_, PortLayout::Scale, type() == kScaleTypePortAndSpeed);
                return;
            case kIdScaleFont:
                return openFontKeepingOnCancel(sub_, &dialog_, s_);
            default:
                return;
        }
    }
    void accept() override
    {
        // Everything is composed in copies taken now, which include what the sub-dialogs have put
        // into the session. Leaving early below therefore changes nothing in it.
        std::string rec = s_.working;
        ObjectEditRec e = s_.edit;
        const bool printed = checked(kIdScalePrinted);
        e.flags = static_cast<std::uint16_t>((e.flags & ~kEntryPrinted) | (printed ? kEntryPrinted : 0));
        // The mode and alignment bits are cleared first, so that the old choice cannot mix with
        // the new one; the other flags pass through unchanged.
        std::uint32_t flags = textU32(rec, kTextFlags) & ~(kScaleSecondMode | kTextAlignMask);
        if (secondMode()) flags |= kScaleSecondMode;
        const auto align = static_cast<std::uint32_t>(checkedIndex(&dialog_, kIdScaleAlignFirst, kIdScaleAlignLast));
        setTextU32(rec, kTextFlags, flags | (align << kTextAlignShift));
        // Read from the box and not from option_, so a record in the second mode is stored without
        // the option.
        const bool option = checked(kIdScaleOption);
        rec[kScaleOption] = static_cast<char>((rec[kScaleOption] & ~kScaleOptionBit) | (option ? kScaleOptionBit : 0));
        rec[kScaleType] = static_cast<char>(type());
        // With an empty model list the index is -1, and the record keeps the model it had.
        if (combo(kIdScaleModel)->currentIndex() >= 0) rec[kScaleModel] = static_cast<char>(combo(kIdScaleModel)->currentIndex());
        setTextU16(rec, kScalePort, port_);
        // The record holds 16 bits, so 70000 is stored as 65535 and a negative number as 0. Zero
        // needs a yes; any other answer leaves the dialog open.
        const int length = std::clamp(itemInt(&dialog_, kIdScaleLength), 0, 0xFFFF);
        if (length == 0 && messages_.confirm(kMsgNoLength, {}, 0) != kYes) return;
        setTextU16(rec, kTextLength, static_cast<std::uint16_t>(length));
        s_.working = std::move(rec);
        s_.edit = e;
        dialog_.accept();
    }

    std::int32_t language_;
    std::uint16_t port_;
    // The last choice made in the first mode; it outlives the cleared box of the second mode.
    bool option_;
};

}  // namespace

DialogResult runScaleDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                            labelformat::FormatMessages& messages, std::int32_t language)
{
    return runObjectDialog<ScaleDialog>(runner, owner, runner, sub, w, s, messages, language);
}

}  // namespace designer::app
