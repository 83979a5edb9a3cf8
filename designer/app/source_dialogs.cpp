/*
 * Runs the modal dialogs that set where an object's data comes from: input, a reference to another
 * object, a fixed number or a combination of objects. Each run function fills its dialog from the
 * session's edit record or from the caller's value, and returns true only after OK. On OK the
 * values are read, empty ones are questioned where the form asks for that, and only then are they
 * stored, so a refused question leaves the dialog open. The character type bits are the exception:
 * they are written as soon as a column is picked or looked up, so a caller that wants them back
 * after Cancel must keep a copy of the record.
 */
#include "source_dialogs.h"

#include "designer/column_list.h"
#include "designer/text_object.h"
#include "designer/two_d_object.h"
#include "object_list_view.h"
#include "platform/text.h"
#include "platform/ui/dialog_items.h"
#include "string_dialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace designer::app {

namespace {

namespace ui = platform::ui;

constexpr std::uint16_t kMsgNotANumber = 40418, kMsgOutsideLimits = 40419, kMsgEmptyText = 50014,
                        kMsgEmptyParameter = 50015, kMsgNoData = 50016, kMsgNoObject = 50017,
                        kMsgCombinedTooLong = 40193;
constexpr int kYes = 6;
// The first limits a single length or start position, the second the sum of the objects in the
// five-item combination.
constexpr int kMostLength = 600, kMostCombined = 1800;
constexpr std::size_t kIdentifierChars = 4;
// Shares a byte with the input mode, above its low four bits: 0x12 is mode 2 with the link
// followed.
constexpr std::uint8_t kFollowLink = 0x10;
// The separators an item of the 24-item list may end with, by code.
constexpr const char* kSeparatorTexts[] = {"なし", "スペース", "CR LF", "TAB", "カンマ", "RS", "GS", "EOT"};

constexpr ControlRow kInputRows[] = {
    {0, Control::Group, "入力方法", {6, 4, 110, 84}},
    {kIdInputModeFirst, Control::Radio, "印刷時に入力", {12, 16, 100, 12}, 1},
    {kIdInputModeFirst + 1, Control::Radio, "データベース 1", {12, 30, 100, 12}, 1},
    {kIdInputModeFirst + 2, Control::Radio, "データベース 2", {12, 44, 100, 12}, 1},
    {kIdInputModeFirst + 3, Control::Radio, "データベース 3", {12, 58, 100, 12}, 1},
    {kIdInputModeLast, Control::Radio, "シリアルポート", {12, 72, 100, 12}, 1},
    {0, Control::Label, "項目名", {122, 8, 60, 10}},
    {kIdInputParameter, Control::Edit, "", {122, 20, 110, 12}},
    {kIdInputColumn, Control::Button, "項目...", {122, 36, 50, 12}},
};
// The period's input has neither length nor follow-link box.
constexpr ControlRow kInputLengthRows[] = {
    {kIdInputFollow, Control::Check, "リンク先を参照", {176, 36, 70, 12}},
    {0, Control::Label, "データ長", {122, 54, 40, 10}},
    {kIdInputLength, Control::Number, "", {166, 52, 30, 12}},
};
const DialogTemplate& inputTemplate(bool period)
{
    // The templates only view their rows, so the joined rows need static storage too, and they are
    // declared first so that they exist when the template over them is made.
    static const std::vector<ControlRow> rows = joinedRows(kInputRows, kInputLengthRows);
    static const DialogTemplate ordinary{"DIALOG_INPUT", "入力データ", {250, 116}, rows};
    static const DialogTemplate ofPeriod{"DIALOG_INPUT1", "入力データ", {250, 116}, kInputRows};
    return period ? ofPeriod : ordinary;
}

constexpr ControlRow kReferRows[] = {
    {kIdReferList, Control::Rows, "", {6, 6, 130, 110}},
    {0, Control::Label, "オブジェクト", {142, 8, 50, 10}},
    {kIdReferObject, Control::Number, "", {196, 6, 30, 12}},
};
constexpr ControlRow kReferModeRows[] = {
    {0, Control::Group, "参照方法", {142, 22, 100, 64}},
    {kIdReferModeFirst, Control::Radio, "全体", {148, 34, 90, 12}, 1},
    {kIdReferModeFirst + 1, Control::Radio, "先頭から", {148, 46, 90, 12}, 1},
    {kIdReferModeFirst + 2, Control::Radio, "末尾から", {148, 58, 90, 12}, 1},
    {kIdReferModeLast, Control::Radio, "開始位置から", {148, 70, 90, 12}, 1},
    {0, Control::Label, "データ長", {142, 92, 40, 10}},
    {kIdReferLength, Control::Number, "", {196, 90, 30, 12}},
    {0, Control::Label, "開始位置", {142, 106, 40, 10}},
    {kIdReferStart, Control::Number, "", {196, 104, 30, 12}},
};
// The object alone ("DIALOG_REFER1"), or with its mode, length and start.
const DialogTemplate& referTemplate(bool numberOnly)
{
    // Both forms begin with the same list and number rows, so one ReferDialog can serve either by
    // the same ids.
    static const std::vector<ControlRow> rows = joinedRows(kReferRows, kReferModeRows);
    static const DialogTemplate whole{"DIALOG_REFER", "参照データ", {250, 144}, rows};
    static const DialogTemplate number{"DIALOG_REFER1", "参照オブジェクト", {250, 144}, kReferRows};
    return numberOnly ? number : whole;
}

constexpr ControlRow kFixNumberRows[] = {
    {0, Control::Label, "数値", {6, 6, 60, 10}},
    {kIdFixText, Control::Edit, "", {6, 18, 80, 12}},
};
constexpr DialogTemplate kFixNumberTemplate{"DIALOG_FIX1", "固定データ", {160, 60}, kFixNumberRows, false};

// The number field and the check box of item i stand at 18 + 16 * i. CombineDialog reaches them by
// adding i to a first id, so the ids of a column must stay consecutive.
constexpr ControlRow kCombineRows[] = {
    {kIdCombineList, Control::Rows, "", {6, 6, 130, 100}},
    {0, Control::Label, "オブジェクト", {142, 6, 50, 10}},
    {kIdCombineFirst, Control::Number, "", {142, 18, 30, 12}},
    {kIdCombineFirst + 1, Control::Number, "", {142, 34, 30, 12}},
    {kIdCombineFirst + 2, Control::Number, "", {142, 50, 30, 12}},
    {kIdCombineFirst + 3, Control::Number, "", {142, 66, 30, 12}},
    {kIdCombineFirst + 4, Control::Number, "", {142, 82, 30, 12}},
    {kIdCombineAsItStandsFirst, Control::Check, "そのまま", {176, 18, 60, 12}},
    {kIdCombineAsItStandsFirst + 1, Control::Check, "そのまま", {176, 34, 60, 12}},
    {kIdCombineAsItStandsFirst + 2, Control::Check, "そのまま", {176, 50, 60, 12}},
    {kIdCombineAsItStandsFirst + 3, Control::Check, "そのまま", {176, 66, 60, 12}},
    {kIdCombineAsItStandsFirst + 4, Control::Check, "そのまま", {176, 82, 60, 12}},
};
constexpr DialogTemplate kCombineTemplate{"DIALOG_COMBINE", "連結データ", {250, 134}, kCombineRows};

// Any answer other than yes is a refusal; the callers then return to the open dialog without
// storing.
bool confirmed(labelformat::FormatMessages& messages, std::uint16_t number)
{
    return messages.confirm(number, {}, 0) == kYes;
}

std::string cp932Field(const char* field, std::size_t size)
{
    // Reads up to the null byte, or size - 1 bytes when there is none, so a full field does not
    // run on into the next member. A field of 8 bytes gives at most 7.
    return std::string(field, strnlen(field, size - 1));
}
void setField(char* field, std::size_t size, const std::string& cp932)
{
    // The cut to size - 1 bytes keeps room for the null byte that cp932Field looks for. Clearing
    // the whole field first removes the rest of a longer old value: "AB" over "ITEM" leaves "AB"
    // and nulls.
    const std::string cut = cutCp932(cp932, size - 1);
    std::memset(field, 0, size);
    std::memcpy(field, cut.data(), cut.size());
}

// A fixed number within its limits: with both limits 0 any whole number;
// else a number within them, nothing behind it.
bool numberAccepted(labelformat::FormatMessages& messages, const NumberLimits& limits, const std::string& typed)
{
    // Any of the low four flag bits turns the check off, so text that is no number passes as well.
    if (limits.flags & 0xF) return true;
    const std::string text = QString::fromStdString(typed).trimmed().toStdString();
    char* end = nullptr;
    // Blank input counts as 0: it passes when both limits are 0, but limits of 1 to 99 refuse it.
    // strtol stops at the first character it cannot use, so "12a" gives 12 with end at the "a",
    // and whole becomes false.
    const long value = text.empty() ? 0 : std::strtol(text.c_str(), &end, 10);
    const bool whole = text.empty() || (end && *end == '\0');
    if (limits.least == 0 && limits.most == 0) {
        if (whole) return true;
        messages.error(kMsgNotANumber);
        return false;
    }
    if (whole && value >= limits.least && value <= limits.most) return true;
    messages.error(kMsgOutsideLimits, std::to_string(limits.least) + "-" + std::to_string(limits.most));
    return false;
}

// The objects of the format as the object list describes them (dates at
// the designer's sample time, as the canvas shows them), the none row
// first, so that list row n is object n.
void fillObjectList(QListWidget* list, const Workspace& w, const DescribeSettings& listed)
{
    InitObjectListControlFnV(list, w.doc, 0, listed);
}
// Object numbers count from 1, so object n is entry n - 1. The none row 0 and numbers past the end
// give length 0, which lets callers add up lengths without checking the numbers first.
std::uint16_t dataLengthOf(const Workspace& w, int object)
{
    if (object < 1 || static_cast<std::size_t>(object) > w.doc.count()) return 0;
    return w.doc.entries()[static_cast<std::size_t>(object) - 1].dataLength;
}
QListWidget* listOf(QDialog& d, int id)
{
    return qobject_cast<QListWidget*>(ui::dialogItem(&d, id));
}

// ---- input ------------------------------------------------------------------

class InputDialog {
public:
    // One class serves three forms: the ordinary input, the period's with mode and item name only,
    // and the scale's, which offers no input at print time and no follow-link. It keeps references
    // to the workspace, session, messages and column list, so these must outlive the dialog.
    InputDialog(QWidget* owner, const Workspace& w, EditSession& s, labelformat::FormatMessages& messages,
                const ColumnList& columns, bool withSerial, bool period = false, bool scale = false)
        : dialog_(owner),
          w_(w),
          s_(s),
          messages_(messages),
          columns_(columns),
          withSerial_(withSerial),
          period_(period),
          scale_(scale)
    {
        buildDialog(dialog_, inputTemplate(period_), [this](int id) { command(id); });
        const ObjectEditRec& e = s_.edit;
        // The serial port test must come before the scale test below: a scale's stored mode 4
        // first becomes 0 and then 1, and its parameter is cleared on the way.
        int mode = e.inputMode & 0x0F;
        if (mode == 4 && !withSerial_) mode = 0;
        std::string parameter = cp932Field(e.inputParameter, sizeof e.inputParameter);
        // A scale's input comes from a column: a stored mode 0 becomes
        // mode 1 without its parameter.
        if (scale_ && mode == 0) {
            mode = 1;
            parameter.clear();
        }
        ui::showItem(&dialog_, kIdInputModeLast, withSerial_);
        ui::enableItem(&dialog_, kIdInputModeFirst, !scale_);
        ui::checkRadio(&dialog_, kIdInputModeFirst, kIdInputModeLast, kIdInputModeFirst + mode);
        ui::setItemText(&dialog_, kIdInputParameter, platform::text::utf8(parameter));
        setItemInt(&dialog_, kIdInputLength, e.inputLength);
        ui::checkItem(&dialog_, kIdInputFollow, !scale_ && (e.inputMode & kFollowLink));
        // Comes after checkRadio because it reads the checked mode back from the controls.
        enableByMode();
    }
    QDialog& dialog() { return dialog_; }

private:
    int mode() { return checkedIndex(&dialog_, kIdInputModeFirst, kIdInputModeLast); }
    // A table-file link: its text does not begin with "[".
    bool tableFileLink(int mode) const
    {
        // Modes 1 to 3 are the database links, kept at index mode - 1; the other modes have no
        // link and must not reach the array. An empty link text counts as a table file.
        if (mode < 1 || mode > 3) return false;
        const auto link = labelformat::decodeLink(w_.doc.header().links[mode - 1]);
        return link.text.empty() || link.text[0] != '[';
    }
    // Runs at the start and after each click on a mode. Disabling the follow-link box does not
    // uncheck it, so accept and chooseColumn test the link again before they use its state.
    void enableByMode()
    {
        const int m = mode();
        ui::enableItem(&dialog_, kIdInputColumn, m >= 1 && m <= 3);
        ui::enableItem(&dialog_, kIdInputFollow, !scale_ && tableFileLink(m));
    }

    void command(int id)
    {
        if (id >= kIdInputModeFirst && id <= kIdInputModeLast) return enableByMode();
        if (id == kIdInputColumn) return chooseColumn();
        if (id == kIdInputFollow) return lookUpAgain();
        if (id == kIdCancel) return dialog_.reject();
        if (id == kIdOk) return accept();
    }
    // The follow-link box changed: the column is looked up again in the
    // table file with the new choice; found, its width and type hold, else
    // the length and parameter stay.
    void lookUpAgain()
    {
        const int m = mode();
        if (!tableFileLink(m)) return;
        // The name is converted to CP932 because it is compared with the names in the listing
        // below.
        const std::string name = platform::text::cp932(ui::itemText(&dialog_, kIdInputParameter).value_or(""));
        const bool follow = ui::itemChecked(&dialog_, kIdInputFollow).value_or(false);
        const ColumnListing listing = GetColumnListFnSW(labelformat::decodeLink(w_.doc.header().links[m - 1]), follow);
        if (listing.failed) return;
        for (const std::string& line : listing.lines) {
            const ColumnLine column = parseColumnLine(line);
            // A line with an unknown link is passed over even when its name matches, and the
            // search goes on to later lines.
            if (column.name != name || column.unknownLink) continue;
            setItemInt(&dialog_, kIdInputLength, column.width);
            // The type has no control in this dialog, so it goes into the record at once instead
            // of at OK. SourceControls::command puts the old bits back when the dialog is
            // cancelled.
            s_.edit.flags = static_cast<std::uint16_t>((s_.edit.flags & ~kCharTypeMask) | column.charType);
            return;
        }
    }
    // Cancel of the list leaves the length and the parameter as they were.
    void chooseColumn()
    {
        ColumnChoice choice;
        const std::string parameter = platform::text::cp932(ui::itemText(&dialog_, kIdInputParameter).value_or(""));
        const bool follow = ui::itemChecked(&dialog_, kIdInputFollow).value_or(false) && tableFileLink(mode());
        // The choice is used only when there is a column list and it reports a pick.
        if (!columns_ || !columns_(&dialog_, mode(), parameter, follow, choice)) return;
        ui::setItemText(&dialog_, kIdInputParameter, platform::text::utf8(choice.name));
        // The period's form has no length box and takes over the column's name alone, so the
        // character type bits stay too.
        if (period_) return;
        setItemInt(&dialog_, kIdInputLength, choice.width);
        s_.edit.flags = static_cast<std::uint16_t>((s_.edit.flags & ~kCharTypeMask) | choice.charType);
    }
    void accept()
    {
        const std::string parameter =
            cutCp932(platform::text::cp932(ui::itemText(&dialog_, kIdInputParameter).value_or("")), 30);
        // The questions come before the first write, so a no to either of them leaves mode,
        // parameter and length in the record as they were.
        if (parameter.empty() && !confirmed(messages_, kMsgEmptyParameter)) return;
        ObjectEditRec& e = s_.edit;
        if (period_) {
            // The bare mode is stored, which also clears a follow-link bit left in the byte.
            // Leaving here keeps the period away from the length and follow-link boxes its form
            // lacks.
            e.inputMode = static_cast<std::uint8_t>(mode());
            setField(e.inputParameter, sizeof e.inputParameter, parameter);
            return dialog_.accept();
        }
        // A length out of range is moved to the nearest limit without a message: 750 is stored as
        // 600, and -5 becomes 0 and leads to the question.
        const int length = std::clamp(itemInt(&dialog_, kIdInputLength), 0, kMostLength);
        if (length == 0 && !confirmed(messages_, kMsgNoData)) return;
        const bool follow =
            !scale_ && ui::itemChecked(&dialog_, kIdInputFollow).value_or(false) && tableFileLink(mode());
        e.inputMode = static_cast<std::uint8_t>(mode() | (follow ? kFollowLink : 0));
        setField(e.inputParameter, sizeof e.inputParameter, parameter);
        e.inputLength = static_cast<std::uint16_t>(length);
        dialog_.accept();
    }

    QDialog dialog_;
    const Workspace& w_;
    EditSession& s_;
    labelformat::FormatMessages& messages_;
    const ColumnList& columns_;
    bool withSerial_;
    bool period_;
    bool scale_;
};

// ---- refer ------------------------------------------------------------------

class ReferDialog {
public:
    // number: the object alone, in and out ("DIALOG_REFER1").
    ReferDialog(QWidget* owner, const Workspace& w, EditSession& s, labelformat::FormatMessages& messages,
                const DescribeSettings& listed, std::uint16_t* number = nullptr)
        : dialog_(owner), w_(w), s_(s), messages_(messages), number_(number)
    {
        buildDialog(
            dialog_, referTemplate(number_ != nullptr), [this](int id) { command(id); },
            [this](int id) { changed(id); });
        const ObjectEditRec& e = s_.edit;
        // With number_ set the dialog shows and changes the caller's value; the record's own
        // reference stays untouched.
        const std::uint16_t object = number_ ? *number_ : e.referObject;
        // Selecting a list row can come back through command, which writes the row into the number
        // field. With object 9 stored in a format of 5 objects, the list falls back to row 0, and
        // without this guard the 9 in the field could be replaced by 0.
        filling_ = true;
        fillObjectList(listOf(dialog_, kIdReferList), w_, listed);
        setItemInt(&dialog_, kIdReferObject, object);
        listOf(dialog_, kIdReferList)->setCurrentRow(object <= w_.doc.count() ? object : 0);
        // The mode is in the low four bits, and a value above 3 is shown as 3: a stored 7 checks
        // the last radio.
        ui::checkRadio(&dialog_, kIdReferModeFirst, kIdReferModeLast,
                       kIdReferModeFirst + std::min(e.referMode & 0xF, 3));
        setItemInt(&dialog_, kIdReferLength, e.referLength);
        setItemInt(&dialog_, kIdReferStart, e.referStart);
        filling_ = false;
        // Needs the radio set above, since the start field is enabled for mode 3 alone.
        enableStart();
    }
    QDialog& dialog() { return dialog_; }

private:
    int mode() { return checkedIndex(&dialog_, kIdReferModeFirst, kIdReferModeLast); }
    void enableStart() { ui::enableItem(&dialog_, kIdReferStart, mode() == 3); }
    // Mode 0 takes the whole object, so the length shown becomes the object's own, or 0 for the
    // none row. In the other modes the length in the field stays.
    void followWhole()
    {
        if (mode() == 0) setItemInt(&dialog_, kIdReferLength, dataLengthOf(w_, itemInt(&dialog_, kIdReferObject)));
    }

    void command(int id)
    {
        if (filling_) return;
        if (id == kIdReferList) {
            // Row n is object n, so the row itself is the number to show; -1 means that no row is
            // current.
            const int row = listOf(dialog_, kIdReferList)->currentRow();
            if (row < 0) return;
            filling_ = true;
            setItemInt(&dialog_, kIdReferObject, row);
            filling_ = false;
            return followWhole();
        }
        if (id >= kIdReferModeFirst && id <= kIdReferModeLast) {
            enableStart();
            return followWhole();
        }
        if (id == kIdCancel) return dialog_.reject();
        if (id == kIdOk) return accept();
    }
    void changed(int) {}
    void accept()
    {
        // A negative number counts as no object, and that is accepted only after a yes.
        const int object = std::max(itemInt(&dialog_, kIdReferObject), 0);
        if (object == 0 && !confirmed(messages_, kMsgNoObject)) return;
        // The number form has no mode, length or start controls, so it finishes before they are
        // read.
        if (number_) {
            *number_ = static_cast<std::uint16_t>(std::min(object, 0xFFFF));
            return dialog_.accept();
        }
        const int length = std::clamp(itemInt(&dialog_, kIdReferLength), 0, kMostLength);
        if (length == 0 && !confirmed(messages_, kMsgNoData)) return;
        // Start positions count from 1, so 0 becomes 1 and the stored value lies between 1 and
        // 600. This holds in each mode, also when the start field is disabled.
        int start = std::clamp(itemInt(&dialog_, kIdReferStart), 0, kMostLength);
        if (start == 0) start = 1;
        ObjectEditRec& e = s_.edit;
        // Limited before the cast, which would otherwise wrap: 65537 would be stored as object 1.
        e.referObject = static_cast<std::uint16_t>(std::min(object, 0xFFFF));
        e.referMode = static_cast<std::uint8_t>(mode());
        e.referLength = static_cast<std::uint16_t>(length);
        e.referStart = static_cast<std::uint16_t>(start);
        dialog_.accept();
    }

    QDialog dialog_;
    const Workspace& w_;
    EditSession& s_;
    labelformat::FormatMessages& messages_;
    std::uint16_t* number_;
    bool filling_ = false;
};

// ---- combine ----------------------------------------------------------------

// The combine dialogs' forms: five items with the as-it-stands bits in the
// entry flags and a length check, or 24 with separators in item bytes.
struct CombineForm {
    // The layout is held by reference, and CombineDialog in turn holds the form by reference, so
    // both need static storage. A firstSeparator other than 0 marks the 24-item form and selects
    // acceptWide; a firstIdentifier other than 0 turns on the identifier fields and drops the
    // length check.
    const DialogTemplate& layout;
    std::size_t count;
    int firstNumber, firstAsItStands, firstSeparator, list;
    int firstIdentifier = 0;  // the GS1-128 form: an identifier field per item
};

// The five-item list with an application identifier per item.
const DialogTemplate& combineWithIdentifiersTemplate()
{
    // Extends a copy of the plain five-item rows. The new fields stand at 18 + 16 * i, that is 18,
    // 34, 50, 66 and 82, level with the number fields, so a move of those rows must be repeated
    // here.
    static const std::vector<ControlRow> rows = [] {
        std::vector<ControlRow> r(std::begin(kCombineRows), std::end(kCombineRows));
        r.push_back({0, Control::Label, "AI", {210, 6, 30, 10}});
        for (int i = 0; i < 5; ++i)
            r.push_back({kIdCombineIdentifierFirst + i, Control::Edit, "", {210, 18 + 16 * i, 30, 12}});
        return r;
    }();
    static const DialogTemplate t{"DIALOG_COMBINE1", "連結データ", {250, 134}, rows};
    return t;
}

// The identifiers of a GS1-128 text: each ended by a caret.
std::vector<std::string> identifiersOf(const std::string& text)
{
    // Empty identifiers keep their place: "01^^21^" gives "01", "" and "21". A last part without
    // its caret is still taken.
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t caret = text.find('^', at);
        out.push_back(text.substr(at, caret == std::string::npos ? std::string::npos : caret - at));
        if (caret == std::string::npos) break;
        at = caret + 1;
    }
    // The constructor indexes the result by item, so it must have five entries: a short list is
    // filled up with empty ones, and parts after the fifth are dropped.
    out.resize(5);
    return out;
}

const DialogTemplate& combine24Template()
{
    // The items are 13 units apart. The last one starts at 6 + 13 * 23 = 305 and ends at 317,
    // inside the dialog's height of 340.
    static const std::vector<ControlRow> rows = [] {
        std::vector<ControlRow> r{{kIdCombine24List, Control::Rows, "", {6, 6, 130, 300}}};
        for (int i = 0; i < 24; ++i) {
            const int y = 6 + 13 * i;
            r.push_back({kIdCombine24First + i, Control::Number, "", {142, y, 30, 12}});
            r.push_back({kIdCombine24SeparatorFirst + i, Control::DropList, "", {176, y, 60, 12}});
            r.push_back({kIdCombine24AsItStandsFirst + i, Control::Check, "そのまま", {240, y, 50, 12}});
        }
        return r;
    }();
    static const DialogTemplate t{"DIALOG_COMBINE2", "連結データ", {296, 340}, rows};
    return t;
}

class CombineDialog {
public:
    // lastField_ starts at the first number field, so a list pick made before any typing goes to
    // the first item.
    CombineDialog(QWidget* owner, const Workspace& w, EditSession& s, labelformat::FormatMessages& messages,
                  const DescribeSettings& listed, const CombineForm& form)
        : dialog_(owner), w_(w), s_(s), messages_(messages), form_(form), lastField_(form.firstNumber)
    {
        buildDialog(
            dialog_, form_.layout, [this](int id) { command(id); }, [this](int id) { changed(id); });
        // Keeps command and changed quiet while the controls are filled, so that the list and the
        // number fields do not overwrite each other.
        filling_ = true;
        fillObjectList(listOf(dialog_, form_.list), w_, listed);
        const ObjectEditRec& e = s_.edit;
        for (std::size_t i = 0; i < form_.count; ++i) {
            const int at = static_cast<int>(i);
            const bool wide = form_.firstSeparator != 0;
            setItemInt(&dialog_, form_.firstNumber + at, wide ? e.combine24[i] : e.combine[i]);
            // The wide form keeps the mark in the item's own byte, the five-item form in bit i of
            // the entry flags: the fourth item, i = 3, is 0x08.
            ui::checkItem(&dialog_, form_.firstAsItStands + at,
                          wide ? (e.combine24Items[i] & kItemAsItStands) : (e.flags & (1u << i)));
            if (form_.firstIdentifier)
                ui::setItemText(&dialog_, form_.firstIdentifier + at,
                                platform::text::utf8(identifiersOf(s_.kindText)[i]));
            if (!wide) continue;
            auto* box = qobject_cast<QComboBox*>(ui::dialogItem(&dialog_, form_.firstSeparator + at));
            for (const char* text : kSeparatorTexts) box->addItem(QString::fromUtf8(text));
            // The list index is the separator code itself, so the order of kSeparatorTexts must
            // match the stored codes. A code past the last text would show as the last one.
            box->setCurrentIndex(std::min<int>(e.combine24Items[i] & kItemSeparatorMask, box->count() - 1));
        }
        filling_ = false;
    }
    QDialog& dialog() { return dialog_; }

private:
    bool isNumber(int id) const
    {
        return id >= form_.firstNumber && id < form_.firstNumber + static_cast<int>(form_.count);
    }
    void command(int id)
    {
        if (filling_) return;
        if (id == form_.list) {
            const int row = listOf(dialog_, form_.list)->currentRow();
            if (row < 0) return;
            filling_ = true;
            // The picked row goes into the number field that was changed last: after typing in the
            // third field, picking row 5 puts object 5 there. The guard around it stops changed
            // from answering this write.
            setItemInt(&dialog_, lastField_, row);
            filling_ = false;
            return;
        }
        if (id == kIdCancel) return dialog_.reject();
        if (id == kIdOk) return form_.firstSeparator ? acceptWide() : accept();
    }
    // A number typed into a field moves the list to that object.
    void changed(int id)
    {
        if (filling_ || !isNumber(id)) return;
        lastField_ = id;
        const int object = itemInt(&dialog_, id);
        filling_ = true;
        // Row 0 is the none row, so the object count itself is still a valid row. A larger number
        // stays in the field and the selection does not move.
        if (object >= 0 && static_cast<std::size_t>(object) <= w_.doc.count())
            listOf(dialog_, form_.list)->setCurrentRow(object);
        filling_ = false;
    }
    std::uint16_t number(std::size_t i)
    {
        // Limits the value to what 16 bits hold, not to the objects that exist; dataLengthOf gives
        // 0 for a number without an object.
        return static_cast<std::uint16_t>(
            std::clamp(itemInt(&dialog_, form_.firstNumber + static_cast<int>(i)), 0, 0xFFFF));
    }
    bool asItStands(std::size_t i)
    {
        return ui::itemChecked(&dialog_, form_.firstAsItStands + static_cast<int>(i)).value_or(false);
    }
    void accept()
    {
        std::array<std::uint16_t, 5> numbers{};
        // Adds up the lengths of the chosen objects before anything is stored, so a refusal leaves
        // the record unchanged and the dialog open. Three objects of 600 make 1800 and pass; a
        // fourth of length 1 makes 1801 and is refused.
        unsigned total = 0;
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            numbers[i] = number(i);
            total += dataLengthOf(w_, numbers[i]);
        }
        // The GS1-128 form has no length check.
        if (total > kMostCombined && !form_.firstIdentifier) {
            messages_.error(kMsgCombinedTooLong);
            return;
        }
        ObjectEditRec& e = s_.edit;
        e.combine = numbers;
        // Bit i stands for item i, so marks on the first and third items give 0x05. The five low
        // bits of the flags are replaced as a whole, which also clears marks that were taken away,
        // and the other bits stay.
        std::uint16_t bits = 0;
        for (std::size_t i = 0; i < numbers.size(); ++i)
            if (asItStands(i)) bits |= static_cast<std::uint16_t>(1u << i);
        e.flags = static_cast<std::uint16_t>((e.flags & ~0x1Fu) | bits);
        // Each identifier is cut to four bytes and gets its caret even when it is empty, so that
        // identifiersOf finds it at the same item again: "01" and "21" in the first and third
        // fields give "01^^21^^^".
        if (form_.firstIdentifier) {
            std::string text;
            for (std::size_t i = 0; i < numbers.size(); ++i)
                text += cutCp932(platform::text::cp932(
                                     ui::itemText(&dialog_, form_.firstIdentifier + static_cast<int>(i)).value_or("")),
                                 kIdentifierChars) +
                        '^';
            s_.kindText = text;
        }
        dialog_.accept();
    }
    // The 24-item list has no length check.
    void acceptWide()
    {
        ObjectEditRec& e = s_.edit;
        for (std::size_t i = 0; i < e.combine24.size(); ++i) {
            e.combine24[i] = number(i);
            const int separator = ui::comboSelection(&dialog_, form_.firstSeparator + static_cast<int>(i)).value_or(0);
            // A negative selection must become 0 before the mask, since -1 has all bits set and
            // would store the highest code the mask allows.
            e.combine24Items[i] = static_cast<std::uint8_t>((std::max(separator, 0) & kItemSeparatorMask) |
                                                            (asItStands(i) ? kItemAsItStands : 0));
        }
        dialog_.accept();
    }

    QDialog dialog_;
    const Workspace& w_;
    EditSession& s_;
    labelformat::FormatMessages& messages_;
    const CombineForm& form_;
    int lastField_;
    bool filling_ = false;
};

// The 0 for the first separator id is what makes CombineDialog treat this as the narrow form and
// finish in accept.
const CombineForm kFiveItems{kCombineTemplate, 5, kIdCombineFirst, kIdCombineAsItStandsFirst, 0, kIdCombineList};

}  // namespace

bool runInputDialog(QWidget* owner, DialogRunner& runner, const Workspace& w, EditSession& s,
                    labelformat::FormatMessages& messages, const ColumnList& columns, bool withSerial)
{
    InputDialog d(owner, w, s, messages, columns, withSerial);
    return runner.exec(d.dialog()) == QDialog::Accepted;
}

bool runScaleInputDialog(QWidget* owner, DialogRunner& runner, const Workspace& w, EditSession& s,
                         labelformat::FormatMessages& messages, const ColumnList& columns)
{
    // The flags mean no serial port, not the period's form, and the scale rules.
    InputDialog d(owner, w, s, messages, columns, false, false, true);
    return runner.exec(d.dialog()) == QDialog::Accepted;
}

bool runPeriodInputDialog(QWidget* owner, DialogRunner& runner, const Workspace& w, EditSession& s,
                          labelformat::FormatMessages& messages, const ColumnList& columns)
{
    // Without the serial port, a stored mode 4 is shown as mode 0 here.
    InputDialog d(owner, w, s, messages, columns, false, true);
    return runner.exec(d.dialog()) == QDialog::Accepted;
}

bool runReferNumberDialog(QWidget* owner, DialogRunner& runner, const Workspace& w, EditSession& s,
                          labelformat::FormatMessages& messages, std::uint16_t& object, const DescribeSettings& listed)
{
    // The caller's number is read when the dialog is built and written only on OK.
    ReferDialog d(owner, w, s, messages, listed, &object);
    return runner.exec(d.dialog()) == QDialog::Accepted;
}

bool runFixNumberDialog(QWidget* owner, DialogRunner& runner, labelformat::FormatMessages& messages,
                        const NumberLimits& limits, std::string& text)
{
    QDialog dialog(owner);
    buildDialog(dialog, kFixNumberTemplate, [&](int id) {
        if (id == kIdCancel) return dialog.reject();
        if (id != kIdOk) return;
        std::string typed = platform::text::cp932(ui::itemText(&dialog, kIdFixText).value_or(""));
        // The limits are checked on the full typed text, before it is cut, so cut-off digits
        // cannot turn a refused number into an accepted one.
        if (!numberAccepted(messages, limits, typed)) return;
        // setMaxLength below counts characters while this cut counts CP932 bytes, so both are
        // needed: with a limit of 4, three kanji fit the field but take six bytes. A mostLength of
        // 0 means no limit.
        if (limits.mostLength > 0) typed = cutCp932(typed, static_cast<std::size_t>(limits.mostLength));
        if (typed.empty() && !confirmed(messages, kMsgEmptyText)) return;
        // The caller's text changes only here, after all checks, so Cancel leaves it as it was.
        text = typed;
        dialog.accept();
    });
    if (auto* field = qobject_cast<QLineEdit*>(ui::dialogItem(&dialog, kIdFixText)); field && limits.mostLength > 0)
        field->setMaxLength(limits.mostLength);
    ui::setItemText(&dialog, kIdFixText, platform::text::utf8(text));
    return runner.exec(dialog) == QDialog::Accepted;
}

bool runReferDialog(QWidget* owner, DialogRunner& runner, const Workspace& w, EditSession& s,
                    labelformat::FormatMessages& messages, const DescribeSettings& listed)
{
    ReferDialog d(owner, w, s, messages, listed);
    return runner.exec(d.dialog()) == QDialog::Accepted;
}

bool runCombineDialog(QWidget* owner, DialogRunner& runner, const Workspace& w, EditSession& s,
                      labelformat::FormatMessages& messages, const DescribeSettings& listed)
{
    CombineDialog d(owner, w, s, messages, listed, kFiveItems);
    return runner.exec(d.dialog()) == QDialog::Accepted;
}

bool runCombineWithIdentifiersDialog(QWidget* owner, DialogRunner& runner, const Workspace& w, EditSession& s,
                                     labelformat::FormatMessages& messages, const DescribeSettings& listed)
{
    // Static because the dialog keeps a reference to the form. The last id switches on the
    // identifier fields, which are read from and written to the session's kindText.
    static const CombineForm form{combineWithIdentifiersTemplate(), 5, kIdCombineFirst,
                                  kIdCombineAsItStandsFirst,        0, kIdCombineList,
                                  kIdCombineIdentifierFirst};
    CombineDialog d(owner, w, s, messages, listed, form);
    return runner.exec(d.dialog()) == QDialog::Accepted;
}

bool runCombine24Dialog(QWidget* owner, DialogRunner& runner, const Workspace& w, EditSession& s,
                        labelformat::FormatMessages& messages, const DescribeSettings& listed)
{
    // The separator id other than 0 makes the dialog use combine24 and combine24Items in place of
    // the five-item fields and the entry flags.
    static const CombineForm form{combine24Template(),        24,
                                  kIdCombine24First,          kIdCombine24AsItStandsFirst,
                                  kIdCombine24SeparatorFirst, kIdCombine24List};
    CombineDialog d(owner, w, s, messages, listed, form);
    return runner.exec(d.dialog()) == QDialog::Accepted;
}

}  // namespace designer::app
