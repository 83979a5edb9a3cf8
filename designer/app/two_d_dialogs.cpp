/*
 * Shows and stores the options of a QR Code, PDF417 or DataMatrix object. The session's kind
 * selects a row of a form table, which gives the template, the module list's id and the offset of
 * the dot correction. The dialog fills its controls from the binary record in s.working, and
 * accepting reads them into a copy that replaces the record at the end. Each kind adds a show and
 * a store function, which must stay inverse to each other. run2dDialog wraps all this, because a
 * new code's level is changed before the dialog opens and put back on Cancel.
 */
#include "two_d_dialogs.h"

#include "source_controls.h"

#include "designer/barcode_object.h"
#include "designer/text_object.h"
#include "designer/two_d_object.h"
#include "labelformat/fmt.h"
#include "platform/ui/dialog_items.h"

#include <QComboBox>

#include <algorithm>
#include <vector>

namespace designer::app {

namespace {

namespace ui = platform::ui;

constexpr std::uint16_t kMsgDotFix = 40429;
constexpr const char* kAutomatic = "自動";
// Counts the characters as typed, sign and blanks included: "-12" fits, "-100" does not.
constexpr int kMostDotFixChars = 3;
// The mode is compared as a whole byte, whereas the two form values are tested as single bits of
// theirs.
constexpr std::uint8_t kPdfModeBinary = 2, kPdfFormSecond = 4, kPdfFormThird = 16;
// Highest version offered, indexed by the record's model byte, so the order must match that of the
// model buttons.
constexpr int kQrVersions[] = {14, 40, 4};  // model 1, model 2, micro

// What each kind's template has besides the shared controls.
constexpr ControlRow kQrRows[] = {
    {0, Control::Group, "誤り訂正レベル", {6, 40, 100, 62}},
    {kId2dLevelFirst, Control::Radio, "L (7%)", {12, 50, 80, 12}, 4},
    {kId2dLevelFirst + 1, Control::Radio, "M (15%)", {12, 62, 80, 12}, 4},
    {kId2dLevelFirst + 2, Control::Radio, "Q (25%)", {12, 74, 80, 12}, 4},
    {kId2dLevelLast, Control::Radio, "H (30%)", {12, 86, 80, 12}, 4},
    {0, Control::Group, "モデル", {112, 40, 100, 50}},
    {kIdQrModelFirst, Control::Radio, "モデル1", {118, 50, 80, 12}, 5},
    {kIdQrModelFirst + 1, Control::Radio, "モデル2", {118, 62, 80, 12}, 5},
    {kIdQrModelLast, Control::Radio, "マイクロQR", {118, 74, 80, 12}, 5},
    {0, Control::Label, "バージョン", {218, 42, 40, 10}},
    {kIdQrVersion, Control::DropList, "", {218, 54, 50, 12}},
};
constexpr ControlRow kPdfRows[] = {
    {0, Control::Label, "行数", {6, 42, 40, 10}},
    {kIdPdfRows, Control::DropList, "", {50, 40, 50, 12}},
    {0, Control::Label, "列数", {106, 42, 40, 10}},
    {kIdPdfColumns, Control::DropList, "", {150, 40, 50, 12}},
    {0, Control::Label, "誤り訂正レベル", {6, 58, 44, 10}},
    {kIdPdfLevel, Control::DropList, "", {50, 56, 50, 12}},
    {0, Control::Label, "縦横比", {106, 58, 40, 10}},
    {kIdPdfAspect, Control::DropList, "", {150, 56, 50, 12}},
    {0, Control::Label, "段の高さ", {6, 74, 44, 10}},
    {kIdPdfList, Control::DropList, "", {50, 72, 50, 12}},
    {kIdPdfMode, Control::Check, "バイナリ", {106, 72, 60, 12}},
    {0, Control::Group, "形式", {206, 36, 60, 52}},
    {kIdPdfFormFirst, Control::Radio, "標準", {212, 46, 50, 12}, 4},
    {kIdPdfFormFirst + 1, Control::Radio, "切り詰め", {212, 58, 50, 12}, 4},
    {kIdPdfFormLast, Control::Radio, "マイクロ", {212, 70, 50, 12}, 4},
};
constexpr ControlRow kMatrixRows[] = {
    {0, Control::Group, "誤り訂正", {6, 40, 100, 62}},
    {kId2dLevelFirst, Control::Radio, "ECC200", {12, 50, 80, 12}, 4},
    {kId2dLevelFirst + 1, Control::Radio, "ECC140", {12, 62, 80, 12}, 4},
    {kId2dLevelFirst + 2, Control::Radio, "ECC080", {12, 74, 80, 12}, 4},
    {kId2dLevelLast, Control::Radio, "ECC000", {12, 86, 80, 12}, 4},
    {0, Control::Group, "シンボルの形", {112, 40, 100, 38}},
    {kIdMatrixShapeFirst, Control::Radio, "正方形", {118, 50, 80, 12}, 5},
    {kIdMatrixShapeLast, Control::Radio, "長方形", {118, 62, 80, 12}, 5},
};

// The rows every 2-D template shares, the module list's id aside.
std::vector<ControlRow> sharedRows(int moduleId)
{
    // The first three rows and the check box fill the top of the template, and the rest starts at
    // y 110. A kind's own rows have to fit in between, as these are joined with them in one
    // dialog.
    return {
        {0, Control::Label, "モジュール幅", {6, 8, 44, 10}},
        {moduleId, Control::DropList, "", {50, 6, 100, 12}},
        {0, Control::Label, "ドット補正", {156, 8, 40, 10}},
        {kId2dDotFix, Control::Edit, "0", {200, 6, 30, 12}},
        {kId2dDropBlanks, Control::Check, "先頭の空白を除く", {6, 22, 100, 12}},
        {0, Control::Group, "回転", {182, 110, 80, 44}},
        {kId2dTurnFirst, Control::Radio, "0°", {188, 120, 30, 12}, 3},
        {kId2dTurnFirst + 1, Control::Radio, "90°", {222, 120, 30, 12}, 3},
        {kId2dTurnFirst + 2, Control::Radio, "180°", {188, 134, 30, 12}, 3},
        {kId2dTurnLast, Control::Radio, "270°", {222, 134, 30, 12}, 3},
        {0, Control::Label, "データ長", {182, 160, 40, 10}},
        {kIdDataLength, Control::Label, "0", {226, 160, 30, 10}},
        {kIdPrinted, Control::Check, "印刷する", {6, 180, 60, 12}},
        {kIdPosition, Control::Button, "位置...", {70, 180, 50, 12}},
    };
}
// The source buttons form radio group 2. The turn buttons use 3 and the kinds' own rows 4 and 5,
// which keeps one choice from clearing another.
constexpr SourceGroup k2dSources{.origin = {6, 110}, .radioGroup = 2};

// What differs between the kinds outside their show and store functions. PDF417 has its own module
// list id and keeps the dot correction at another offset, so shared code must reach both through
// moduleId and dotFixAt.
struct KindForm {
    std::uint8_t kind;
    const char* name;
    const char* caption;
    std::span<const ControlRow> rows;
    int moduleId;
    std::size_t dotFixAt;
    bool keepsLevel;  // Cancel puts the working copy's level back
    int helpContext;
};
constexpr KindForm kForms[] = {
    {labelformat::kKindQrCode, "DIALOG_QRCODE", "QRコード", kQrRows, kId2dModule, k2dDotFix, true, 320},
    {labelformat::kKindPdf417, "DIALOG_PDFCODE", "PDF417", kPdfRows, kIdPdfModule, k2dPdfDotFix, false, 322},
    {labelformat::kKindDataMatrix, "DIALOG_DATAMATRIX", "データマトリックス", kMatrixRows, kId2dModule, k2dDotFix, true,
     326},
};
const KindForm& formOf(std::uint8_t kind)
{
    for (const KindForm& f : kForms)
        if (f.kind == kind) return f;
    return kForms[0];
}

// The templates are built together on first use and live until the program ends, so the returned
// reference stays valid. The index is f's distance from the start of kForms: f must be an element
// of that table, not a copy of one.
const DialogTemplate& templateOf(const KindForm& f)
{
    struct Built {
        std::vector<ControlRow> rows;
        DialogTemplate t;
    };
    static std::vector<Built> built = [] {
        std::vector<Built> all;
        // Keeps the elements from moving during the loop, in which each template is set up from
        // the rows of its own element.
        all.reserve(std::size(kForms));
        for (const KindForm& form : kForms) {
            all.push_back({withSourceGroup(joinedRows(sharedRows(form.moduleId), form.rows), k2dSources), {}});
            Built& b = all.back();
            b.t = {form.name, form.caption, {272, 222}, b.rows};
        }
        return all;
    }();
    return built[static_cast<std::size_t>(&f - kForms)].t;
}

// The cast makes values above 127 come out positive even where char is signed. There is no range
// check, so at must lie inside rec.
std::uint8_t byteAt(const std::string& rec, std::size_t at)
{
    return static_cast<std::uint8_t>(rec[at]);
}

// The constructor loads every control from the session; after that the controls hold the state
// until accept reads them back. Functions for one kind may run only when that kind's template was
// built, as the ids they use are absent from the others.
class TwoDDialog : public ObjectDialog {
public:
    TwoDDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
               labelformat::FormatMessages& messages)
        : ObjectDialog(owner, runner, sub, w, s, messages),
          form_(formOf(s.kind)),
          density_(std::max<int>(w.density, 10)),
          sources_(dialog_, s_, k2dSources, sourceHooks()),
          version_(byteAt(s.working, k2dVersion))
    {
        helpContext_ = form_.helpContext;
        // The controls exist only from here on, so everything that fills or checks them has to
        // follow.
        buildDialog(dialog_, templateOf(form_), [this](int id) { command(id); });
        const std::string& rec = s_.working;
        auto* module = combo(form_.moduleId);
        // Entry d - 1 stands for d dots. The density counts dots per 10 mm: at 80, three dots show
        // as 0.375mm. Its lower limit of 10, set above, also rules out a division by zero.
        for (int d = 1; d <= mostModuleDots(form_.kind, density_); ++d)
            module->addItem(QString::asprintf("%5.3fmm (%2ddot)", d * 10.0 / density_, d).trimmed());
        module->setCurrentIndex(std::clamp(moduleEntry(textU16(rec, kCodeModule), density_), 0, module->count() - 1));
        sources_.show();
        showLength();
        ui::checkRadio(&dialog_, kId2dTurnFirst, kId2dTurnLast, kId2dTurnFirst + (textU16(rec, kCodeRotation) & 3));
        ui::checkItem(&dialog_, kId2dDropBlanks, textU32(rec, kCodeFlags) & kCodeDropBlanks);
        ui::checkItem(&dialog_, kIdPrinted, s_.edit.flags & kEntryPrinted);
        // The correction is a signed byte: 254 in the record is shown as -2.
        setItemInt(&dialog_, kId2dDotFix, static_cast<std::int8_t>(byteAt(rec, form_.dotFixAt)));
        if (form_.kind == labelformat::kKindQrCode) showQr(rec);
        if (form_.kind == labelformat::kKindPdf417) showPdf(rec);
        if (form_.kind == labelformat::kKindDataMatrix) showMatrix(rec);
    }

private:
    // Yields null for an id that is no combo box, and the callers use the result unchecked, so
    // pass only drop lists of the current template.
    QComboBox* combo(int id) { return qobject_cast<QComboBox*>(ui::dialogItem(&dialog_, id)); }
    // A list without a selection counts as entry 0, which is the automatic entry where there is
    // one.
    int selection(int id) { return std::max(ui::comboSelection(&dialog_, id).value_or(0), 0); }
    bool combined() const { return (s_.edit.kindSource & kSourceMask) == kSourceCombine; }
    std::uint16_t dataLength() const
    {
        // The combine list has its own length function; the other sources share one.
        return combined() ? combine24DataLength(s_.edit, w_.doc) : sourceDataLength(s_.edit, w_.doc);
    }
    void showLength() { setItemInt(&dialog_, kIdDataLength, dataLength()); }
    SourceControls::Hooks sourceHooks()
    {
        SourceControls::Hooks hooks = textSourceHooks(dialog_, sub_, s_);
        // Replaces the last source's opener with the 24-item list. The lambdas capture this, which
        // holds as long as the hooks stay with sources_, a member of the same dialog.
        hooks.open[3] = [this] { return sub_.combine24(&dialog_, s_); };
        hooks.changed = [this] { showLength(); };
        return hooks;
    }
    // A list of the automatic entry, then first..last as format gives them.
    void fill(int id, bool automatic, int first, int last, const char* format, int selected)
    {
        QComboBox* box = combo(id);
        if (automatic) box->addItem(QString::fromUtf8(kAutomatic));
        for (int n = first; n <= last; ++n) box->addItem(QString::asprintf(format, n));
        box->setCurrentIndex(std::clamp(selected, 0, box->count() - 1));
    }

    // Runs again whenever another model is clicked, hence the clear. The stored version is clamped
    // to the new list: version 30 of model 2 becomes 14 when model 1 is chosen.
    void showQrVersions(int model)
    {
        QComboBox* box = combo(kIdQrVersion);
        box->clear();
        fill(kIdQrVersion, true, 1, kQrVersions[model], model == 2 ? "M%2d" : "%2d", version_);
    }
    void showQr(const std::string& rec)
    {
        ui::checkRadio(&dialog_, kId2dLevelFirst, kId2dLevelLast,
                       kId2dLevelFirst + std::min<int>(byteAt(rec, k2dLevel), 3));
        const int model = std::min<int>(byteAt(rec, k2dModel), 2);
        ui::checkRadio(&dialog_, kIdQrModelFirst, kIdQrModelLast, kIdQrModelFirst + model);
        showQrVersions(model);
    }
    void showPdf(const std::string& rec)
    {
        const int rows = byteAt(rec, k2dPdfRows);
        // The list starts at 3 after the automatic entry, so the index is the row count less 2: 3
        // rows are entry 1 and 90 rows entry 88. storePdf adds the 2 again.
        fill(kIdPdfRows, true, 3, 90, "%d", rows == 0 ? 0 : rows - 2);
        fill(kIdPdfColumns, true, 1, 30, "%d", byteAt(rec, k2dPdfColumns));
        fill(kIdPdfLevel, true, 1, 9, "%d", byteAt(rec, k2dLevel));
        QComboBox* aspect = combo(kIdPdfAspect);
        // Builds the ratios from powers of two: k = 1 gives "1(8:1)", 4 gives "4(1:1)" and 7 gives
        // "7(1:8)". The record holds k - 1.
        for (int k = 1; k <= 7; ++k)
            aspect->addItem(QString::asprintf("%d(%d:%d)", k, 1 << std::max(4 - k, 0), 1 << std::max(k - 4, 0)));
        aspect->setCurrentIndex(std::min<int>(byteAt(rec, k2dPdfAspect), 6));
        fill(kIdPdfList, false, 1, 10, "%2d", byteAt(rec, k2dPdfList));
        ui::checkItem(&dialog_, kIdPdfMode, byteAt(rec, k2dDataMode) == kPdfModeBinary);
        const std::uint8_t form = byteAt(rec, k2dPdfForm);
        // If both bits are set, the second form wins.
        const int checked = (form & kPdfFormSecond) ? 1 : (form & kPdfFormThird) ? 2 : 0;
        ui::checkRadio(&dialog_, kIdPdfFormFirst, kIdPdfFormLast, kIdPdfFormFirst + checked);
    }
    void showMatrix(const std::string& rec)
    {
        const std::uint8_t level = byteAt(rec, k2dLevel);
        ui::checkRadio(&dialog_, kId2dLevelFirst, kId2dLevelLast, kId2dLevelFirst + std::min<int>(level, 3));
        // Levels above 3 have no button. storeMatrix writes 4 when it finds none checked.
        if (level > 3)
            for (int id = kId2dLevelFirst; id <= kId2dLevelLast; ++id) ui::checkItem(&dialog_, id, false);
        ui::checkRadio(&dialog_, kIdMatrixShapeFirst, kIdMatrixShapeLast,
                       byteAt(rec, k2dModel) == 2 ? kIdMatrixShapeLast : kIdMatrixShapeFirst);
    }

    void ownCommand(int id) override
    {
        // The source controls get the first chance at a command; what they do not take matters
        // here only if it is a QR model button.
        if (sources_.command(id)) return;
        if (form_.kind != labelformat::kKindQrCode || id < kIdQrModelFirst || id > kIdQrModelLast) return;
        // Micro QR starts again from the automatic version.
        if (id == kIdQrModelLast) version_ = 0;
        showQrVersions(id - kIdQrModelFirst);
    }

    // The dot correction typed, within 1 - d to d - 1 for d module dots.
    bool dotFixAccepted(int dots, int& fix)
    {
        const std::string typed = ui::itemText(&dialog_, kId2dDotFix).value_or("");
        bool ok = false;
        fix = QString::fromStdString(typed).trimmed().toInt(&ok);
        if (!typed.empty() && !ok) fix = 0;
        // With 4 module dots, -3 to 3 are accepted; with 1 dot only 0 is. Text that is no number,
        // or none at all, counts as 0, though the length limit still applies to it.
        if (typed.size() <= static_cast<std::size_t>(kMostDotFixChars) && fix >= 1 - dots && fix <= dots - 1)
            return true;
        messages_.error(kMsgDotFix);
        if (QWidget* field = ui::dialogItem(&dialog_, kId2dDotFix)) field->setFocus();
        return false;
    }

    void storeQr(std::string& rec, int fix)
    {
        setTextU8(rec, k2dLevel, static_cast<std::uint8_t>(checkedIndex(&dialog_, kId2dLevelFirst, kId2dLevelLast)));
        setTextU8(rec, k2dModel, static_cast<std::uint8_t>(checkedIndex(&dialog_, kIdQrModelFirst, kIdQrModelLast)));
        setTextU8(rec, k2dDotFix, static_cast<std::uint8_t>(fix));
        setTextU8(rec, k2dVersion, static_cast<std::uint8_t>(selection(kIdQrVersion)));
    }
    void storePdf(std::string& rec, int fix)
    {
        const int rows = selection(kIdPdfRows);
        setTextU8(rec, k2dPdfRows, static_cast<std::uint8_t>(rows == 0 ? 0 : rows + 2));
        setTextU8(rec, k2dPdfColumns, static_cast<std::uint8_t>(selection(kIdPdfColumns)));
        setTextU8(rec, k2dLevel, static_cast<std::uint8_t>(selection(kIdPdfLevel)));
        setTextU8(rec, k2dDataMode, ui::itemChecked(&dialog_, kIdPdfMode).value_or(false) ? kPdfModeBinary : 0);
        // Hides the table of the same name in this function. The order is that of the form
        // buttons, and the whole byte is replaced, so other bits in it are dropped.
        constexpr std::uint8_t kForms[] = {0, kPdfFormSecond, kPdfFormThird};
        setTextU8(rec, k2dPdfForm, kForms[checkedIndex(&dialog_, kIdPdfFormFirst, kIdPdfFormLast)]);
        setTextU8(rec, k2dPdfAspect, static_cast<std::uint8_t>(selection(kIdPdfAspect)));
        setTextU8(rec, k2dPdfList, static_cast<std::uint8_t>(selection(kIdPdfList)));
        setTextU8(rec, k2dPdfDotFix, static_cast<std::uint8_t>(fix));
        // No control shows the width; it is only cut down to its maximum here.
        setTextU16(rec, k2dPdfWidth, std::min(textU16(rec, k2dPdfWidth), kMostPdfWidth));
    }
    void storeMatrix(std::string& rec, int fix)
    {
        // Stays 4 if no button is checked.
        int level = 4;
        for (int id = kId2dLevelFirst; id <= kId2dLevelLast; ++id)
            if (ui::itemChecked(&dialog_, id).value_or(false)) level = id - kId2dLevelFirst;
        setTextU8(rec, k2dLevel, static_cast<std::uint8_t>(level));
        setTextU8(rec, k2dModel,
                  ui::itemChecked(&dialog_, kIdMatrixShapeFirst).value_or(false) ? std::uint8_t{1} : std::uint8_t{2});
        setTextU8(rec, k2dDotFix, static_cast<std::uint8_t>(fix));
    }

    // Every field is read into a copy; the working copy and the edit record
    // change only when all of them are accepted.
    void accept() override
    {
        const std::uint16_t length = dataLength();
        if (!dataLengthAccepted(length)) return;
        // The list begins at one dot, so the index is one short. The dot count is needed first, as
        // it sets the limits of the correction.
        const int dots = selection(form_.moduleId) + 1;
        int fix = 0;
        if (!dotFixAccepted(dots, fix)) return;
        std::string rec = s_.working;
        setModuleDots(rec, dots, density_);
        setTextU16(rec, kCodeRotation,
                   static_cast<std::uint16_t>(checkedIndex(&dialog_, kId2dTurnFirst, kId2dTurnLast)));
        constexpr CheckBit kDropBlanks[] = {{kId2dDropBlanks, kCodeDropBlanks}};
        setTextU32(rec, kCodeFlags, withCheckedBits(&dialog_, textU32(rec, kCodeFlags), kDropBlanks));
        if (form_.kind == labelformat::kKindQrCode) storeQr(rec, fix);
        if (form_.kind == labelformat::kKindPdf417) storePdf(rec, fix);
        if (form_.kind == labelformat::kKindDataMatrix) storeMatrix(rec, fix);
        // From here on the session itself changes, so nothing below may refuse the input.
        takePrinted();
        s_.edit.dataLength = length;
        s_.working = rec;
        dialog_.accept();
    }

    const KindForm& form_;
    int density_;
    SourceControls sources_;
    int version_;
};

}  // namespace

DialogResult run2dDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                         labelformat::FormatMessages& messages)
{
    // The size is tested because the level byte is read and written directly. PDF417 is left out
    // by its form row.
    const bool keepsLevel = formOf(s.kind).keepsLevel && s.working.size() > k2dLevel;
    const std::uint8_t kept = keepsLevel ? byteAt(s.working, k2dLevel) : 0;
    // Must precede the dialog, whose constructor reads the level from the working copy.
    if (keepsLevel && s.isNew) setTextU8(s.working, k2dLevel, newCodeLevel(kept));
    const DialogResult result = runObjectDialog<TwoDDialog>(runner, owner, runner, sub, w, s, messages);
    // Cancel leaves the working copy as the dialog found it, which for a new code includes the
    // level set above. For an existing code this writes back the same value.
    if (keepsLevel && result == DialogResult::Cancelled) setTextU8(s.working, k2dLevel, kept);
    return result;
}

}  // namespace designer::app
