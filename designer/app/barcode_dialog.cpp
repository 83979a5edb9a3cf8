/*
 * Runs two modal dialogs: one edits a barcode object's symbology, dimensions, data source and
 * rotation, the other builds CODE128 text from plain characters and control pairs. The barcode
 * dialog fills its controls from the session's working record, and followType() and setControls()
 * refit them when the type changes, because ordinary and DataBar types share two value fields.
 * Type and module live only as list positions, which types_ and density_ turn into stored values.
 * On OK, accept() reads the controls into a copy of the record, checks it and then commits. The
 * CODE128 dialog edits a displayable form and converts it back on OK.
 */
#include "barcode_dialog.h"

#include "source_controls.h"

#include "designer/barcode_object.h"
#include "designer/text_object.h"
#include "platform/text.h"
#include "platform/ui/dialog_items.h"

#include <QApplication>
#include <QComboBox>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace designer::app {

namespace {

namespace ui = platform::ui;

constexpr std::uint16_t kMsgDataBarDigits = 40404, kMsgSegments = 40408, kMsgFirstReduction = 40409,
                        kMsgSecondReduction = 40410, kMsgSeparator = 40411, kMsgTypeNotListed = 40412;

struct TypeText {
    std::uint8_t type;
    const char* text;
};
// Keyed by the type number kept in the record, not by position: the numbers jump from 15 to 20, so
// the table must be searched and cannot be indexed.
constexpr TypeText kTypeTexts[] = {
    {0, "CODE39"},
    {1, "ITF"},
    {2, "JAN-8 (EAN-8)"},
    {3, "JAN-13 (EAN-13)"},
    {4, "UPC-A"},
    {5, "NW-7"},
    {6, "インストアコード1"},
    {7, "インストアコード2"},
    {8, "CODE128"},
    {9, "2 of 5 (インダストリアル)"},
    {10, "カスタマバーコード"},
    {11, "2 of 5 (マトリックス)"},
    {12, "GS1-128"},
    {13, "13桁コード (内部チェックデジット)"},
    {14, "UPC-E"},
    {15, "GS1 データバー"},
    {20, "GS1 データバー標準型"},
    {21, "GS1 データバー標準型 (2)"},
    {22, "GS1 データバー二層型"},
    {23, "GS1 データバー標準二層型"},
    {24, "GS1 データバー限定型"},
    {25, "GS1 データバー拡張型"},
};
// The order here is the order of the drop-down list. Types 11, 13 and 15 are absent, so with this
// list a stored DataBar type gets an entry of its own instead of going through the DataBar entry.
constexpr std::uint8_t kJapaneseTypes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14};
// Here 15 stands for all DataBar types together; the second list, kIdCodeDataBar, then picks the
// particular one.
constexpr std::uint8_t kOtherTypes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
// The position in this array is the value stored at kCodeCheckMethod, so reordering the names
// would change the meaning of existing records. A new name also needs kMostCheckMethod to cover
// it, or loading clamps it away.
constexpr const char* kCheckMethods[] = {"標準", "モジュラス10 ウェイト3", "モジュラス7", "モジュラス10 ウェイト2-1",
                                         "モジュラス10 ウェイト2"};

// An unknown number gives "?" rather than null, so a type added to the list from a stored record
// still gets a visible entry.
const char* typeText(std::uint8_t type)
{
    for (const TypeText& t : kTypeTexts)
        if (t.type == type) return t.text;
    return "?";
}

// The labels of the two value fields and their limits, ordinary and DataBar.
struct ValueLabels {
    const char* first;
    const char* second;
};
constexpr ValueLabels kOrdinaryLabels{"太細比", "バーの高さ"};
constexpr ValueLabels kDataBarLabels{"バー幅補正1", "バー幅補正2"};

// Rows placed at or below the kIdCodeDataBarArea marker (y 226) are shown and hidden as one block
// by setControls(), so a control meant for ordinary types must stay above it. The captions of the
// two value fields are only initial; setControls() replaces them.
constexpr ControlRow kBarcodeRows[] = {
    {0, Control::Label, "種類", {6, 8, 40, 10}},
    {kIdCodeType, Control::DropList, "", {50, 6, 120, 12}},
    {kIdCode128, Control::Button, "制御...", {174, 6, 44, 12}},
    {0, Control::Label, "モジュール幅", {6, 24, 44, 10}},
    {kIdCodeModule, Control::DropList, "", {50, 22, 120, 12}},
    {kIdCodeFirstLabel, Control::Label, "太細比", {6, 40, 44, 10}},
    {kIdCodeFirstValue, Control::Edit, "", {50, 38, 40, 12}},
    {kIdCodeFirstLimit, Control::Label, "", {94, 40, 80, 10}},
    {kIdCodeSecondLabel, Control::Label, "バーの高さ", {6, 56, 44, 10}},
    {kIdCodeSecondValue, Control::Edit, "", {50, 54, 40, 12}},
    {kIdCodeSecondLimit, Control::Label, "", {94, 56, 80, 10}},
    {0, Control::Group, "文字", {6, 70, 100, 50}},
    {kIdCodeTextFirst, Control::Radio, "なし", {12, 80, 80, 12}, 1},
    {kIdCodeTextFirst + 1, Control::Radio, "下", {12, 92, 80, 12}, 1},
    {kIdCodeTextLast, Control::Radio, "上", {12, 104, 80, 12}, 1},
    {kIdCodeCheckDigit, Control::Check, "チェックデジット", {112, 74, 80, 12}},
    {kIdCodeCheckMethod, Control::DropList, "", {112, 88, 106, 12}},
    {kIdCodeNoLeadingZero, Control::Check, "先頭の0を印字しない", {112, 102, 106, 12}},
    {kIdCodeOption, Control::Check, "スタート/ストップ文字", {112, 114, 106, 12}},
    {kIdCodeDropBlanks, Control::Check, "先頭の空白を除く", {6, 124, 100, 12}},
    {kIdCodeReverse, Control::Check, "白黒反転", {112, 126, 100, 12}},
    {0, Control::Label, "データ長", {182, 150, 40, 10}},
    {kIdDataLength, Control::Label, "0", {226, 150, 30, 10}},
    {0, Control::Group, "回転", {182, 162, 80, 44}},
    {kIdCodeTurnFirst, Control::Radio, "0°", {188, 172, 30, 12}, 3},
    {kIdCodeTurnFirst + 1, Control::Radio, "90°", {222, 172, 30, 12}, 3},
    {kIdCodeTurnFirst + 2, Control::Radio, "180°", {188, 186, 30, 12}, 3},
    {kIdCodeTurnLast, Control::Radio, "270°", {222, 186, 30, 12}, 3},
    {kIdPrinted, Control::Check, "印刷する", {6, 212, 60, 12}},
    {kIdPosition, Control::Button, "位置...", {70, 212, 50, 12}},
    {kIdCodeDataBarArea, Control::Label, "", {6, 226, 0, 0}},
    {0, Control::Label, "データバーの種類", {6, 230, 60, 10}},
    {kIdCodeDataBar, Control::DropList, "", {70, 228, 120, 12}},
    {0, Control::Label, "セパレータ", {6, 246, 60, 10}},
    {kIdCodeSeparator, Control::Edit, "0.00", {70, 244, 40, 12}},
    {kIdCodeSeparatorRange, Control::Label, "", {114, 246, 100, 10}},
    {0, Control::Label, "1段のセグメント数", {6, 262, 60, 10}},
    {kIdCodeSegments, Control::Number, "0", {70, 260, 40, 12}},
};
// Radio group 2 is the number the rows above leave free between the text position (1) and the
// rotation (3); sharing a number would merge two independent choices.
constexpr SourceGroup kBarcodeSources{.origin = {6, 140}, .radioGroup = 2};
const DialogTemplate& barcodeTemplate()
{
    // Built once, on first use. The rows are declared before the template because the template is
    // initialised from them.
    static const std::vector<ControlRow> rows = withSourceGroup(kBarcodeRows, kBarcodeSources);
    static const DialogTemplate t{"DIALOG_BARCODE", "バーコード", {268, 296}, rows};
    return t;
}

std::vector<ControlRow> code128Rows()
{
    std::vector<ControlRow> rows{{kIdCode128Shown, Control::Label, "_", {6, 6, 256, 12}},
                                 {kIdCode128Plain, Control::Button, "文字", {6, 22, 40, 12}}};
    // Each caption takes three bytes, '^', the letter and a terminator, so caption i starts at
    // offset 3 * i. The string is static because the rows are given pointers into it that must
    // stay valid after this function returns.
    static const std::string captions = [] {
        std::string all;
        for (const char* c = kCode128Letters; *c; ++c) all += std::string{'^', *c, '\0'};
        return all;
    }();
    // Button ids run on from kIdCode128PairFirst in letter order, which command() relies on to get
    // the letter back. The grid is six wide: i = 7 lands in column 1 of row 1, at x 86, y 36.
    for (int i = 0; kCode128Letters[i]; ++i)
        rows.push_back({kIdCode128PairFirst + i,
                        Control::Button,
                        captions.c_str() + 3 * i,
                        {50 + 36 * (i % 6), 22 + 14 * (i / 6), 34, 12}});
    rows.push_back({kIdCode128Back, Control::Button, "1つ戻る", {6, 36, 40, 12}});
    return rows;
}

// Edits a displayable copy of the text in shown_. The caller's string is held by reference and
// written only on OK, so it has to outlive the dialog, and Cancel leaves it as it was.
class Code128Dialog {
public:
    Code128Dialog(QWidget* owner, std::string& text) : dialog_(owner), stored_(text), shown_(code128Shown(text))
    {
        static const std::vector<ControlRow> rows = code128Rows();
        buildDialog(dialog_, {"DIALOG_CODE128", "CODE128 制御文字", {268, 72}, rows}, [this](int id) { command(id); });
        show();
    }
    QDialog& dialog() { return dialog_; }

private:
    void show() { ui::setItemText(&dialog_, kIdCode128Shown, shown_ + "_"); }
    void command(int id)
    {
        // Distance from the first pair button. It may be negative or too large for other ids,
        // hence the range test below, where sizeof less one leaves out the terminator of the
        // letters.
        const int pair = id - kIdCode128PairFirst;
        bool added = true;
        if (id == kIdCode128Plain)
            added = appendCode128Plain(shown_);
        else if (pair >= 0 && pair < static_cast<int>(sizeof kCode128Letters - 1))
            added = appendCode128Pair(shown_, kCode128Letters[pair]);
        else if (id == kIdCode128Back)
            removeLastCode128(shown_);
        else if (id == kIdOk) {
            // The only write to the caller's string; the displayable form is turned back into the
            // stored one here. This branch and Cancel return early, skipping the beep and the
            // redraw.
            stored_ = code128Stored(shown_);
            return dialog_.accept();
        } else if (id == kIdCancel)
            return dialog_.reject();
        // A refused append leaves added false; the user hears a beep and the line is redrawn from
        // shown_.
        if (!added) QApplication::beep();
        show();
    }

    QDialog dialog_;
    std::string& stored_;
    std::string shown_;
};

std::string mmText(double mm)
{
    return QString::asprintf("%.2fmm", mm).toStdString();
}
// Writes 38 as "0.38". Formatting here and parsing in itemHundredths() both use a decimal point
// whatever the system locale, so a value survives the round trip.
void setHundredths(QWidget* d, int id, int hundredths)
{
    ui::setItemText(d, id, QString::asprintf("%.2f", hundredths / 100.0).toStdString());
}
// Millimetres with two decimals as hundredths within least..most.
int itemHundredths(QWidget* d, int id, int least, int most)
{
    bool ok = false;
    const double mm = QString::fromStdString(ui::itemText(d, id).value_or("")).trimmed().toDouble(&ok);
    // Rounds to the nearest hundredth, so "0.125" gives 13. Text that is not a number, an empty
    // field included, gives 0 without being raised to least.
    return ok ? static_cast<int>(std::clamp<long>(std::lround(mm * 100.0), least, most)) : 0;
}

// The list positions of type and module are the working state; the helpers below derive the type,
// module width and limits from them on each call, so nothing has to be kept in step when a
// selection changes.
class BarcodeDialog : public ObjectDialog {
public:
    BarcodeDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                  labelformat::FormatMessages& messages, std::int32_t language)
        : ObjectDialog(owner, runner, sub, w, s, messages),
          density_(std::max<int>(w.density, 10)),
          sources_(dialog_, s_, kBarcodeSources, sourceHooks())
    {
        helpContext_ = 302;
        buildDialog(dialog_, barcodeTemplate(), [this](int id) { command(id); });
        const std::uint8_t stored = type(s_.working);
        const auto listed = language == kLanguageJapanese ? std::span<const std::uint8_t>(kJapaneseTypes)
                                                          : std::span<const std::uint8_t>(kOtherTypes);
        // Entry i of the drop-down list is types_[i]. The extra type below is therefore appended
        // before the list is filled from this vector.
        types_.assign(listed.begin(), listed.end());
        const bool dataBarListed = language != kLanguageJapanese;
        // A stored type the list lacks stays the object's type: it is shown
        // as an entry of its own, so that OK does not change the symbology.
        if (!s_.isNew && !std::count(types_.begin(), types_.end(), stored) && !(dataBarListed && isDataBar(stored))) {
            messages_.error(kMsgTypeNotListed);
            types_.push_back(stored);
        }
        auto* list = combo(kIdCodeType);
        for (std::uint8_t t : types_) list->addItem(QString::fromUtf8(typeText(t)));
        for (std::uint8_t t = kTypeDataBarFirst; t <= kTypeDataBarExpanded; ++t)
            combo(kIdCodeDataBar)->addItem(QString::fromUtf8(typeText(t)));
        // Entry index i means i + 1 dots, and the list stops at 3 mm. With density 80 a dot is
        // 0.125 mm and there are 24 entries.
        for (int d = 1; d <= density_ * 3 / 10; ++d)
            combo(kIdCodeModule)->addItem(QString::asprintf("%5.3fmm (%2ddot)", d * 10.0 / density_, d).trimmed());
        for (const char* m : kCheckMethods) combo(kIdCodeCheckMethod)->addItem(QString::fromUtf8(m));

        const std::uint32_t flags = textU32(s_.working, kCodeFlags);
        ui::checkItem(&dialog_, kIdPrinted, s_.edit.flags & kEntryPrinted);
        // When the DataBar entry is listed, a stored DataBar type is looked up through it. A new
        // object whose type is not listed falls back to the first entry.
        const auto at =
            std::find(types_.begin(), types_.end(), isDataBar(stored) && dataBarListed ? kTypeDataBarEntry : stored);
        ui::setComboSelection(&dialog_, kIdCodeType, at == types_.end() ? 0 : static_cast<int>(at - types_.begin()));
        // The stored width is in thousandths of a millimetre and was truncated on saving, so the
        // dots are rounded up here. With density 120, four dots are stored as 333; 333 * 120 +
        // 9999 = 49959 gives 4 dots again, index 3, where plain division would give 3 dots. A
        // stored 0 yields -1 and is clamped to the first entry.
        const int module = (textU16(s_.working, kCodeModule) * density_ + 9999) / 10000 - 1;
        ui::setComboSelection(&dialog_, kIdCodeModule, std::clamp(module, 0, combo(kIdCodeModule)->count() - 1));
        ui::setComboSelection(&dialog_, kIdCodeCheckMethod,
                              std::min<int>(static_cast<std::uint8_t>(s_.working[kCodeCheckMethod]), kMostCheckMethod));
        // These two calls come before the stored flags are restored: they decide which boxes are
        // enabled and reset the text position, which would otherwise overwrite the loaded values.
        followType();
        // A stored DataBar type is passed as it is, since shownType() may return only the
        // collective entry, which would put the DataBar list on its first item and switch off the
        // segments.
        setControls(isDataBar(stored) ? stored : shownType());
        ui::checkItem(&dialog_, kIdCodeCheckDigit, flags & kCodeCheckDigit);
        sources_.show();
        setItemInt(&dialog_, kIdDataLength, sourceDataLength(s_.edit, w_.doc));
        ui::checkItem(&dialog_, kIdCodeDropBlanks, flags & kCodeDropBlanks);
        ui::checkItem(&dialog_, kIdCodeReverse, flags & kCodeReverse);
        // followType() has disabled and cleared the boxes that do not apply to this type, so a
        // leftover flag in the record is not shown for them.
        if (ui::itemEnabled(&dialog_, kIdCodeNoLeadingZero).value_or(false))
            ui::checkItem(&dialog_, kIdCodeNoLeadingZero, flags & kCodeNoLeadingZero);
        if (ui::itemEnabled(&dialog_, kIdCodeOption).value_or(false))
            ui::checkItem(&dialog_, kIdCodeOption, flags & kCodeOption);
        // The two-bit-style value is 0 for none, 1 for below and 2 for above; anything larger is
        // treated as 2. DataBar types keep the "none" that setControls() selected.
        if (!isDataBar(stored))
            ui::checkRadio(&dialog_, kIdCodeTextFirst, kIdCodeTextLast,
                           kIdCodeTextFirst +
                               static_cast<int>(std::min<std::uint32_t>((flags & kCodeTextMask) >> kCodeTextShift, 2)));
        ui::checkRadio(&dialog_, kIdCodeTurnFirst, kIdCodeTurnLast,
                       kIdCodeTurnFirst + (textU16(s_.working, kCodeRotation) & 3));
        ready_ = true;
    }

private:
    // Called while sources_ is being initialised, before types_ exists. The lambdas may use types_
    // because they run later, but the body of this method must not.
    SourceControls::Hooks sourceHooks()
    {
        SourceControls::Hooks hooks = textSourceHooks(dialog_, sub_, s_);
        // GS1-128 combines its items with their application identifiers.
        hooks.open[3] = [this] {
            // The type is read when the button is pressed, so the choice follows the current list
            // selection and not the stored type.
            return shownType() == kTypeGs1_128 ? sub_.combineWithIdentifiers(&dialog_, s_) : sub_.combine(&dialog_, s_);
        };
        hooks.changed = [this] { setItemInt(&dialog_, kIdDataLength, sourceDataLength(s_.edit, w_.doc)); };
        return hooks;
    }
    static std::uint8_t type(const std::string& rec) { return static_cast<std::uint8_t>(rec[kCodeType]); }
    // Gives null unless the id belongs to a combo box. Callers use the result directly, so the id
    // must be that of a DropList row.
    QComboBox* combo(int id) { return qobject_cast<QComboBox*>(ui::dialogItem(&dialog_, id)); }
    int selection(int id) { return ui::comboSelection(&dialog_, id).value_or(0); }
    // The type of the list's entry (15 for the DataBar entry).
    std::uint8_t shownType()
    {
        // A list without a selection counts as its first entry, and an index beyond types_ falls
        // back to CODE39.
        const auto index = static_cast<std::size_t>(std::max(selection(kIdCodeType), 0));
        return index < types_.size() ? types_[index] : kTypeCode39;
    }
    // The type OK stores: the DataBar entry takes the DataBar list's.
    std::uint8_t chosenType()
    {
        const std::uint8_t t = shownType();
        // A DataBar type that has its own entry in the type list is not the collective entry and
        // is returned unchanged.
        return t == kTypeDataBarEntry ? static_cast<std::uint8_t>(kTypeDataBarFirst + selection(kIdCodeDataBar)) : t;
    }
    bool dataBarShown()
    {
        const std::uint8_t t = shownType();
        return t == kTypeDataBarEntry || isDataBar(t);
    }
    // Module m in millimetres of the module list's entry and the largest
    // bar reduction (one module less one dot).
    double moduleMm() { return (selection(kIdCodeModule) + 1) * 10.0 / density_; }
    double mostReductionMm() { return selection(kIdCodeModule) * 10.0 / density_; }

    // The controls that follow the chosen symbology.
    void followType()
    {
        const std::uint8_t t = shownType();
        ui::enableItem(&dialog_, kIdCode128, t == kTypeCode128);
        const bool zero = t == kTypeEan13 || t == kTypeInStoreFirst || t == kTypeInStoreSecond;
        ui::enableItem(&dialog_, kIdCodeNoLeadingZero, zero);
        // Clearing matters as well as disabling, because accept() passes this box on for storing
        // without asking whether it is enabled. The same holds for the option box below.
        if (!zero) ui::checkItem(&dialog_, kIdCodeNoLeadingZero, false);
        const bool option = t != kTypeTwoOfFiveFirst && t != kTypePostal;
        ui::enableItem(&dialog_, kIdCodeOption, option);
        if (!option) ui::checkItem(&dialog_, kIdCodeOption, false);
    }
    void showLimits()
    {
        // A one-dot module leaves no dot to take away: the largest reduction is 0, so both
        // reduction fields are disabled.
        const bool some = selection(kIdCodeModule) != 0;
        ui::enableItem(&dialog_, kIdCodeFirstValue, some);
        ui::enableItem(&dialog_, kIdCodeSecondValue, some);
        ui::setItemText(&dialog_, kIdCodeFirstLimit, "最大 " + mmText(mostReductionMm()));
        ui::setItemText(&dialog_, kIdCodeSecondLimit, "最大 " + mmText(mostReductionMm()));
        ui::setItemText(&dialog_, kIdCodeSeparatorRange, mmText(moduleMm()) + " 〜 " + mmText(2 * moduleMm()));
    }
    void showSegments(bool expanded)
    {
        ui::enableItem(&dialog_, kIdCodeSegments, expanded);
        setItemInt(&dialog_, kIdCodeSegments, expanded ? textU16(s_.working, kCodeSegments) : 0);
    }
    // Refits the dialog to type t, which may be a particular DataBar type or the collective entry.
    // The value fields are reloaded from the working record, so whatever was typed into them is
    // dropped when the type changes.
    void setControls(std::uint8_t t)
    {
        const bool dataBar = t == kTypeDataBarEntry || isDataBar(t);
        // The DataBar area, below its marker, is shown for DataBar types
        // only, its captions with its controls; without it the dialog ends
        // at the marker with the shared buttons under the rest.
        const int area = ui::dialogItem(&dialog_, kIdCodeDataBarArea)->geometry().top();
        const QWidget* shared[] = {ui::dialogItem(&dialog_, kIdOk), ui::dialogItem(&dialog_, kIdCancel),
                                   ui::dialogItem(&dialog_, kIdHelp)};
        for (QWidget* w : dialog_.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->geometry().top() >= area && std::find(std::begin(shared), std::end(shared), w) == std::end(shared))
                w->setVisible(dataBar);
        // The marker's position is in pixels and is divided back into dialog units before the
        // shared button row is added.
        setDialogHeight(dialog_, dataBar ? barcodeTemplate().size.height() : area / kDialogUnit + kSharedRowHeight);
        for (int id = kIdCodeTextFirst; id <= kIdCodeTextLast; ++id) ui::enableItem(&dialog_, id, !dataBar);
        ui::enableItem(&dialog_, kIdCodeCheckMethod, !dataBar);
        ui::enableItem(&dialog_, kIdCodeCheckDigit, !dataBar);
        ui::enableItem(&dialog_, kIdCodeDataBar, dataBar);
        const ValueLabels& labels = dataBar ? kDataBarLabels : kOrdinaryLabels;
        ui::setItemText(&dialog_, kIdCodeFirstLabel, labels.first);
        ui::setItemText(&dialog_, kIdCodeSecondLabel, labels.second);
        if (!dataBar) {
            ui::enableItem(&dialog_, kIdCodeSeparator, false);
            ui::setItemText(&dialog_, kIdCodeSeparator, "0.00");
            // Enabled explicitly because showLimits() may have switched both fields off for a
            // one-dot module while a DataBar type was shown.
            ui::enableItem(&dialog_, kIdCodeFirstValue, true);
            ui::enableItem(&dialog_, kIdCodeSecondValue, true);
            setItemMm(&dialog_, kIdCodeFirstValue, textU16(s_.working, kCodeRatio));
            setItemMm(&dialog_, kIdCodeSecondValue, textU16(s_.working, kCodeBarHeight));
            ui::setItemText(&dialog_, kIdCodeFirstLimit, "");
            ui::setItemText(&dialog_, kIdCodeSecondLimit, "");
            showSegments(false);
            ui::setComboSelection(&dialog_, kIdCodeDataBar, 0);
            ui::checkRadio(&dialog_, kIdCodeTextFirst, kIdCodeTextLast, kIdCodeTextFirst + 1);
            return;
        }
        showLimits();
        ui::enableItem(&dialog_, kIdCodeSeparator, true);
        const std::uint16_t separator = textU16(s_.working, kCodeSeparator);
        // A stored 0 means no separator yet, so one just above the module width is proposed. For
        // 0.375 mm, 37.5 + 1 is truncated to 38, shown as "0.38", which lies inside the range
        // dataBarAccepted() checks.
        setHundredths(&dialog_, kIdCodeSeparator,
                      separator ? separator : static_cast<int>(std::trunc(moduleMm() * 100 + 1)));
        showSegments(t == kTypeDataBarExpanded);
        ui::setComboSelection(&dialog_, kIdCodeDataBar, isDataBar(t) ? t - kTypeDataBarFirst : 0);
        ui::checkRadio(&dialog_, kIdCodeTextFirst, kIdCodeTextLast, kIdCodeTextFirst);
        ui::checkItem(&dialog_, kIdCodeCheckDigit, false);
        setHundredths(&dialog_, kIdCodeFirstValue, textU16(s_.working, kCodeReductionFirst));
        setHundredths(&dialog_, kIdCodeSecondValue, textU16(s_.working, kCodeReductionSecond));
    }

    void ownCommand(int id) override
    {
        // The lists filled and set while the dialog is made are not the
        // user's choices.
        if (!ready_ || sources_.command(id)) return;
        switch (id) {
            case kIdCodeType:
                followType();
                return setControls(shownType());
            case kIdCodeModule:
                // Only the DataBar limits and separator depend on the module. The separator is
                // reset to one module width, as its old value may be outside the new range; the
                // reductions stay as typed and are checked on OK.
                if (!dataBarShown()) return;
                showLimits();
                return setHundredths(&dialog_, kIdCodeSeparator, static_cast<int>(std::lround(moduleMm() * 100)));
            case kIdCodeDataBar:
                return showSegments(selection(kIdCodeDataBar) == kTypeDataBarExpanded - kTypeDataBarFirst);
            case kIdCode128:
                // The nested dialog writes s_.kindText as soon as it is accepted, not when this
                // dialog is.
                runCode128Dialog(&dialog_, runner_, s_.kindText);
                return;
            default:
                return;
        }
    }

    // Refuses with message n, the field reset to text and focused.
    bool refuse(std::uint16_t n, int id, int hundredths)
    {
        messages_.error(n);
        setHundredths(&dialog_, id, hundredths);
        if (QWidget* field = ui::dialogItem(&dialog_, id)) field->setFocus();
        return false;
    }
    // The DataBar checks, in the order the user meets them.
    bool dataBarAccepted(const std::string& rec, std::uint8_t t)
    {
        // The length is bounded by the buffer less one byte, so text that fills it without a
        // terminator is not read past the end.
        const std::string_view fixed(s_.edit.fixedText, strnlen(s_.edit.fixedText, sizeof s_.edit.fixedText - 1));
        const std::size_t most = t == kTypeDataBarExpanded ? 74 : 13;
        // Only the part before the first '|' counts, or the whole text if there is none.
        // "0123456789012|21" has 13 characters before the bar and passes for every type; empty
        // fixed text is not checked.
        if (!fixed.empty() && fixed.substr(0, fixed.find('|')).size() > most) {
            messages_.error(kMsgDataBarDigits);
            return false;
        }
        // Compared in hundredths, the unit of the record. For three dots at density 80 the limit
        // is 25, so 0.25 passes and 0.26 is refused and reset to 0.00.
        const long r = std::lround(mostReductionMm() * 100);
        if (r < textU16(rec, kCodeReductionFirst)) return refuse(kMsgFirstReduction, kIdCodeFirstValue, 0);
        if (r < textU16(rec, kCodeReductionSecond)) return refuse(kMsgSecondReduction, kIdCodeSecondValue, 0);
        const std::uint16_t separator = textU16(rec, kCodeSeparator);
        // One to two modules, both ends included. For a 0.375 mm module that is 38 to 75
        // hundredths after rounding.
        if (separator < std::lround(moduleMm() * 100) || separator > std::lround(moduleMm() * 200))
            return refuse(kMsgSeparator, kIdCodeSeparator, static_cast<int>(std::lround(moduleMm() * 100)));
        if (t == kTypeDataBarExpanded) {
            const int segments = itemInt(&dialog_, kIdCodeSegments);
            if (segments < 2 || segments > 22) {
                messages_.error(kMsgSegments);
                return false;
            }
        }
        return true;
    }

    // Every field is read into a copy first; the working copy and the edit
    // record change only when all of them are accepted.
    void accept() override
    {
        const std::uint16_t length = sourceDataLength(s_.edit, w_.doc);
        if (!dataLengthAccepted(length)) return;
        std::string rec = s_.working;
        const std::uint8_t t = chosenType();
        setTextU8(rec, kCodeType, t);
        setTextU8(rec, kCodeCheckMethod, static_cast<std::uint8_t>(selection(kIdCodeCheckMethod)));
        // Inverse of the calculation in the constructor: index 2 at density 80 gives 30000 / 80 =
        // 375, that is 0.375 mm.
        setTextU16(rec, kCodeModule, static_cast<std::uint16_t>((selection(kIdCodeModule) * 10000 + 10000) / density_));
        const bool check = ui::itemChecked(&dialog_, kIdCodeCheckDigit).value_or(false);
        constexpr CheckBit kBoxes[] = {{kIdCodeCheckDigit, kCodeCheckDigit},
                                       {kIdCodeDropBlanks, kCodeDropBlanks},
                                       {kIdCodeReverse, kCodeReverse},
                                       {kIdCodeNoLeadingZero, kCodeNoLeadingZero},
                                       {kIdCodeOption, kCodeOption}};
        // The old text position is masked out because the new one is ORed in: an old 2 combined
        // with a new 1 would otherwise become 3.
        std::uint32_t flags = withCheckedBits(&dialog_, textU32(rec, kCodeFlags) & ~kCodeTextMask, kBoxes);
        flags |= static_cast<std::uint32_t>(checkedIndex(&dialog_, kIdCodeTextFirst, kIdCodeTextLast))
                 << kCodeTextShift;
        setTextU32(rec, kCodeFlags, flags);
        // Only the fields of the chosen family are written. Those of the other keep their stored
        // values and reappear if the user switches back later.
        if (!isDataBar(t)) {
            setTextU16(rec, kCodeRatio, static_cast<std::uint16_t>(itemMm(&dialog_, kIdCodeFirstValue, 20, 30)));
            setTextU16(rec, kCodeBarHeight, static_cast<std::uint16_t>(itemMm(&dialog_, kIdCodeSecondValue, 10, 9999)));
        } else {
            // Limited to what 16 bits hold, so a huge entry cannot wrap into an acceptable value;
            // the real range is checked in dataBarAccepted().
            setTextU16(rec, kCodeSeparator,
                       static_cast<std::uint16_t>(itemHundredths(&dialog_, kIdCodeSeparator, 0, 0xFFFF)));
            setTextU16(rec, kCodeReductionFirst,
                       static_cast<std::uint16_t>(itemHundredths(&dialog_, kIdCodeFirstValue, 0, 999)));
            setTextU16(rec, kCodeReductionSecond,
                       static_cast<std::uint16_t>(itemHundredths(&dialog_, kIdCodeSecondValue, 0, 999)));
            if (t == kTypeDataBarExpanded)
                setTextU16(rec, kCodeSegments,
                           static_cast<std::uint16_t>(std::clamp(itemInt(&dialog_, kIdCodeSegments), 0, 0xFFFF)));
        }
        setTextU16(rec, kCodeRotation,
                   static_cast<std::uint16_t>(checkedIndex(&dialog_, kIdCodeTurnFirst, kIdCodeTurnLast)));
        // The last point at which OK can be refused. It must stay ahead of the assignments to s_
        // below, so that a refusal leaves the session as it was.
        if (isDataBar(t) && !dataBarAccepted(rec, t)) return;
        std::uint16_t entry = static_cast<std::uint16_t>(s_.edit.flags & ~(kEntryPrinted | kCharNumeric));
        if (ui::itemChecked(&dialog_, kIdPrinted).value_or(false)) entry |= kEntryPrinted;
        // The entry's numeric flag follows the check digit box and is cleared above when the box
        // is off.
        if (check) entry |= kCharNumeric;
        s_.edit.flags = entry;
        s_.edit.dataLength = length;
        s_.working = rec;
        dialog_.accept();
    }

    // Dots per 10 mm, at least 10.
    int density_;
    // Declared after density_ and before types_, which fixes the order of initialisation that
    // sourceHooks() has to respect.
    SourceControls sources_;
    std::vector<std::uint8_t> types_;
    bool ready_ = false;
};

}  // namespace

DialogResult runBarcodeDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                              labelformat::FormatMessages& messages, std::int32_t language)
{
    // The first runner is for runObjectDialog() itself; the arguments after it match the
    // constructor's parameters in order.
    return runObjectDialog<BarcodeDialog>(runner, owner, runner, sub, w, s, messages, language);
}

// True only if the user pressed OK, and only then has text been rewritten.
bool runCode128Dialog(QWidget* owner, DialogRunner& runner, std::string& text)
{
    Code128Dialog d(owner, text);
    return runner.exec(d.dialog()) == QDialog::Accepted;
}

}  // namespace designer::app
