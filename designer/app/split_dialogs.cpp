/*
 * Runs three modal dialogs: the editor of a split cell object, the serial port settings and the
 * choice of separator and quote. The editor decodes the session's working record into a copy,
 * changes that copy and encodes it back only when OK passes its checks; its input sub-dialog is
 * handed the session itself. Its own commands first store the fields into the cell they show, then
 * change the copy and refresh the controls, so that typed values are not lost. The other two
 * unpack the caller's 16-bit words into radio buttons and pack them again only on OK.
 */
#include "split_dialogs.h"

#include "common/yvlib.h"
#include "designer/settings.h"
#include "designer/split_cell.h"
#include "designer/text_object.h"
#include "platform/text.h"
#include "platform/ui/dialog_items.h"
#include "source_controls.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>

#include <algorithm>
#include <string>
#include <vector>

namespace designer::app {

namespace {

namespace ui = platform::ui;

constexpr int kPortHelp = 832, kDelimiterHelp = 814;

// The choices' captions by field, as many as the field offers at most.
constexpr const char* kPortCaptions[kPortFields][4] = {
    {"COM1", "COM2", "COM3", "COM4"}, {"4800", "9600", "19200", "38400"}, {"8", "7", nullptr, nullptr},
    {"1", "1.5", "2", nullptr},       {"なし", "奇数", "偶数", nullptr},
};
constexpr const char* kPortGroups[kPortFields] = {"ポート", "速度", "データ", "ストップ", "パリティ"};

// Lays out one boxed column per field, 52 units apart, so field 2 starts at x 110 - 2 = 108 and is
// radio group 3. The layout decides how many choices a field offers. runComConfigDialog finds the
// buttons again by the same id formula, so the two must change together.
std::vector<ControlRow> portRows(PortLayout layout)
{
    std::vector<ControlRow> rows;
    const auto fields = portFields(layout);
    for (std::size_t f = 0; f < kPortFields; ++f) {
        const int x = 6 + 52 * static_cast<int>(f), group = 1 + static_cast<int>(f);
        rows.push_back({0, Control::Group, kPortGroups[f], {x, 4, 50, 64}});
        for (int c = 0; c < fields[f].choices; ++c)
            rows.push_back({kIdPortFirst + kPortFieldStride * static_cast<int>(f) + c,
                            Control::Radio,
                            kPortCaptions[f][c],
                            {x + 4, 14 + 12 * c, 44, 12},
                            group});
    }
    return rows;
}

// A radio button's distance from the first id of its group is the choice number held in the high
// byte of the separator or quote word. Reordering or inserting choices would therefore change the
// meaning of stored words. The edit fields belong to separator choices 5 and 6 and to quote choice
// 4.
constexpr ControlRow kDelimiterRows[] = {
    {0, Control::Group, "区切り", {6, 4, 110, 110}},
    {kIdSplitSeparatorFirst, Control::Radio, "タブ", {12, 14, 90, 12}, 1},
    {kIdSplitSeparatorFirst + 1, Control::Radio, "カンマ", {12, 26, 90, 12}, 1},
    {kIdSplitSeparatorFirst + 2, Control::Radio, "セミコロン", {12, 38, 90, 12}, 1},
    {kIdSplitSeparatorFirst + 3, Control::Radio, "空白", {12, 50, 90, 12}, 1},
    {kIdSplitSeparatorFirst + 4, Control::Radio, "改行", {12, 62, 90, 12}, 1},
    {kIdSplitSeparatorFirst + 5, Control::Radio, "文字", {12, 74, 50, 12}, 1},
    {kIdSplitSeparatorChar, Control::Edit, "", {66, 74, 20, 12}},
    {kIdSplitSeparatorFirst + 6, Control::Radio, "16進", {12, 88, 50, 12}, 1},
    {kIdSplitSeparatorHex, Control::Edit, "", {66, 88, 20, 12}},
    {0, Control::Group, "引用符", {122, 4, 110, 86}},
    {kIdSplitQuoteFirst, Control::Radio, "\"", {128, 14, 90, 12}, 2},
    {kIdSplitQuoteFirst + 1, Control::Radio, "'", {128, 26, 90, 12}, 2},
    {kIdSplitQuoteFirst + 2, Control::Radio, "空白", {128, 38, 90, 12}, 2},
    {kIdSplitQuoteFirst + 3, Control::Radio, "なし", {128, 50, 90, 12}, 2},
    {kIdSplitQuoteFirst + 4, Control::Radio, "文字", {128, 62, 50, 12}, 2},
    {kIdSplitQuoteChar, Control::Edit, "", {182, 62, 20, 12}},
};
constexpr DialogTemplate kDelimiterTemplate{"DIALOG_SPLIT_DELIMITER", "区切り文字", {238, 140}, kDelimiterRows};

// Three independent radio groups: 1 is fixed or separated, 2 the form of the cell's identifier, 3
// the form of the record's identifier.
constexpr ControlRow kSplitRows[] = {
    {kIdSplitCells, Control::Rows, "", {6, 6, 110, 110}},
    {kIdSplitAdd, Control::Button, "追加", {6, 120, 26, 12}},
    {kIdSplitDelete, Control::Button, "削除", {34, 120, 26, 12}},
    {kIdSplitUp, Control::Button, "上へ", {62, 120, 26, 12}},
    {kIdSplitDown, Control::Button, "下へ", {90, 120, 26, 12}},
    {0, Control::Label, "名前", {122, 8, 30, 10}},
    {kIdSplitName, Control::Edit, "", {154, 6, 110, 12}},
    {kIdSplitFixed, Control::Radio, "固定長", {122, 22, 50, 12}, 1},
    {kIdSplitLength, Control::Number, "", {174, 22, 30, 12}},
    {kIdSplitSeparated, Control::Radio, "区切り", {122, 36, 50, 12}, 1},
    {kIdSplitDelimiter, Control::Button, "区切り...", {174, 36, 50, 12}},
    {kIdSplitSeparatorText, Control::Label, "", {122, 50, 70, 10}},
    {kIdSplitQuoteText, Control::Label, "", {196, 50, 70, 10}},
    {kIdSplitCellId, Control::Check, "識別", {122, 64, 40, 12}},
    {kIdSplitCellIdText, Control::Radio, "文字", {164, 64, 40, 12}, 2},
    {kIdSplitCellIdCode, Control::Radio, "コード", {206, 64, 40, 12}, 2},
    {kIdSplitCellIdTextField, Control::Edit, "", {122, 78, 70, 12}},
    {kIdSplitCellIdCodeField, Control::Edit, "", {196, 78, 70, 12}},
    {kIdSplitCellOption, Control::Check, "識別オプション", {122, 92, 80, 12}},
    {0, Control::Label, "出力先", {122, 108, 30, 10}},
    {kIdSplitTarget, Control::Number, "", {154, 106, 30, 12}},
    {kIdSplitTargetPick, Control::Button, "...", {186, 106, 14, 12}},
    {kIdSplitInput, Control::Button, "入力...", {6, 138, 50, 12}},
    {kIdSplitInputLength, Control::Label, "0", {60, 140, 30, 10}},
    {kIdSplitPort, Control::Button, "ポート...", {96, 138, 50, 12}},
    {kIdSplitRecordId, Control::Check, "レコード識別", {6, 156, 60, 12}},
    {kIdSplitRecordIdText, Control::Radio, "文字", {70, 156, 40, 12}, 3},
    {kIdSplitRecordIdCode, Control::Radio, "コード", {112, 156, 40, 12}, 3},
    {kIdSplitRecordIdTextField, Control::Edit, "", {6, 170, 70, 12}},
    {kIdSplitRecordIdCodeField, Control::Edit, "", {80, 170, 70, 12}},
    {0, Control::Label, "番号", {156, 172, 20, 10}},
    {kIdSplitRecordNumber, Control::Number, "0", {178, 170, 30, 12}},
};
constexpr DialogTemplate kSplitTemplate{"DIALOG_SPLIT", "分割セル", {270, 210}, kSplitRows};

constexpr std::uint16_t kMsgZeroCode = 40833, kMsgModeNotTaken = 40206, kMsgEmptyIds = 40834, kMsgZeroLengths = 50053;
constexpr std::uint16_t kSeparatorTexts = 4580, kQuoteTexts = 4590;
// Twenty code digits make ten bytes, the same limit as for an identifier given as text.
constexpr int kYes = 6, kSplitHelp = 327, kIdCodeDigits = 20;
constexpr std::uint16_t kInputModeBits = 0xF;

// Code text into bytes (two digits a byte) and back.
std::string codeBytes(const std::string& digits)
{
    char out[kIdCodeDigits / 2 + 2] = {};
    AsciiAndBcdExFnSW(digits.c_str(), out, static_cast<int>(std::min<std::size_t>(digits.size(), kIdCodeDigits)), 1, 0);
    // The length comes from the digit count, not from a terminator, so zero bytes survive and
    // takeId can find them. An odd count is rounded up: three digits give two bytes.
    return std::string(out, (std::min<std::size_t>(digits.size(), kIdCodeDigits) + 1) / 2);
}
std::string codeText(const std::string& bytes)
{
    // Room for 20 digits, with the zero fill ending the text, so bytes may be at most ten long.
    char out[kIdCodeDigits + 2] = {};
    AsciiAndBcdExFnSW(bytes.c_str(), out, static_cast<int>(bytes.size() * 2), 0, 0);
    return out;
}

// o_ is the object being edited, and shown_ is the index of the cell whose values stand in the
// fields. While a selection changes, shown_ still names the old cell and current() already the new
// one. Pointers from cell() and cellAt() lead into o_.cells, so they must not be used after a cell
// is added, deleted or moved.
class SplitDialog : public ObjectDialog {
public:
    SplitDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                labelformat::FormatMessages& messages)
        : ObjectDialog(owner, runner, sub, w, s, messages),
          o_(decodeSplitCell(s.working)),
          otherSerial_(OtherSerialSplitFnBL(w.doc, s.row, s.isNew))
    {
        helpContext_ = kSplitHelp;
        positionId_ = -1;
        buildDialog(dialog_, kSplitTemplate, [this](int id) { command(id); });
        limitItemLength(&dialog_, kIdSplitCellIdTextField, 10);
        limitItemLength(&dialog_, kIdSplitCellIdCodeField, kIdCodeDigits);
        limitItemLength(&dialog_, kIdSplitRecordIdTextField, 10);
        limitItemLength(&dialog_, kIdSplitRecordIdCodeField, kIdCodeDigits);
        limitItemLength(&dialog_, kIdSplitName, 31);
        rows()->setCurrentRow(-1);
        // The order matters: leaveFields stores the fields into the cell being left, and only then
        // does selected() fill them from the new one. Reversed, the typed values would be
        // overwritten before they were stored.
        QObject::connect(rows(), &QListWidget::currentRowChanged, &dialog_, [this](int) {
            leaveFields();
            selected();
        });
        const bool recordId = o_.flags & kSplitRecordId, codes = o_.flags & kSplitRecordIdCodes;
        ui::checkItem(&dialog_, kIdSplitRecordId, recordId);
        ui::checkRadio(&dialog_, kIdSplitRecordIdText, kIdSplitRecordIdCode,
                       codes ? kIdSplitRecordIdCode : kIdSplitRecordIdText);
        ui::setItemText(&dialog_, codes ? kIdSplitRecordIdCodeField : kIdSplitRecordIdTextField,
                        codes ? codeText(o_.recordId) : o_.recordId);
        setItemInt(&dialog_, kIdSplitRecordNumber, o_.recordNumber);
        // Reads the boxes set just above, so it has to come after them. fillRows(-1) then starts
        // the dialog with no cell selected and the cell controls disabled.
        enableRecordId();
        showInput();
        fillRows(-1);
    }

private:
    QListWidget* rows() { return qobject_cast<QListWidget*>(ui::dialogItem(&dialog_, kIdSplitCells)); }
    int current() { return rows()->currentRow(); }
    // Null for any index outside the list, including the -1 that stands for no selection.
    SplitCell* cellAt(int i)
    {
        return i >= 0 && static_cast<std::size_t>(i) < o_.cells.size() ? &o_.cells[static_cast<std::size_t>(i)]
                                                                       : nullptr;
    }
    SplitCell* cell() { return cellAt(current()); }
    bool checked(int id) { return ui::itemChecked(&dialog_, id).value_or(false); }
    int mode() const { return s_.edit.inputMode & kInputModeBits; }

    // Rebuilds the list from o_ and selects a row. Signals are blocked because clearing the list
    // would otherwise run leaveFields, which would write the old fields into whatever cell now has
    // the index shown_. As no signal arrives, selected() is called directly.
    void fillRows(int select)
    {
        const QSignalBlocker block(rows());
        rows()->clear();
        for (const SplitCell& c : o_.cells) rows()->addItem(QString::fromStdString(platform::text::utf8(c.name)));
        rows()->setCurrentRow(select);
        selected();
    }
    void showInput()
    {
        setItemInt(&dialog_, kIdSplitInputLength, s_.edit.inputLength);
        // The port settings open only for input mode 4, and only if no other serial split was
        // found when the dialog opened.
        ui::enableItem(&dialog_, kIdSplitPort, mode() == 4 && !otherSerial_);
    }
    void enableRecordId()
    {
        const bool on = checked(kIdSplitRecordId), codes = checked(kIdSplitRecordIdCode);
        ui::enableItem(&dialog_, kIdSplitRecordIdText, on);
        ui::enableItem(&dialog_, kIdSplitRecordIdCode, on);
        ui::enableItem(&dialog_, kIdSplitRecordIdTextField, on && !codes);
        ui::enableItem(&dialog_, kIdSplitRecordIdCodeField, on && codes);
        ui::enableItem(&dialog_, kIdSplitRecordNumber, on);
    }
    // The word's high byte is the choice, added to the first text number, and its low byte is a
    // character. With separator 0x053B, text 4585 is followed by a blank and ";". A choice above
    // the highest one falls back to the first text, and a zero character is shown as a blank.
    // Separator choice 6 gets its character appended just as choice 5 does.
    std::string describe(std::uint16_t word, std::uint16_t first, int most, int formatted)
    {
        const int choice = word >> 8;
        std::string text = messages_.text(static_cast<std::uint16_t>(first + (choice > most ? 0 : choice)));
        if (choice == formatted || (formatted == 5 && choice == 6)) {
            const char c = static_cast<char>(word & 0xFF);
            text += std::string(" ") + (c ? c : ' ');
        }
        return platform::text::utf8(text);
    }
    // A selection shows its cell; the cell controls follow it.
    void selected()
    {
        // Updated even when nothing is selected: shown_ is then -1, so leaveFields ignores the
        // leftover texts in the disabled cell fields.
        shown_ = current();
        SplitCell* c = cell();
        constexpr int kCellIds[] = {
            kIdSplitDelete,          kIdSplitUp,         kIdSplitDown,       kIdSplitName,
            kIdSplitFixed,           kIdSplitSeparated,  kIdSplitLength,     kIdSplitDelimiter,
            kIdSplitCellId,          kIdSplitCellIdText, kIdSplitCellIdCode, kIdSplitCellIdTextField,
            kIdSplitCellIdCodeField, kIdSplitCellOption, kIdSplitTarget,     kIdSplitTargetPick};
        for (int id : kCellIds) ui::enableItem(&dialog_, id, c != nullptr);
        // Depends on the number of cells and not on the selection, so it is set before the return
        // for no cell.
        ui::enableItem(&dialog_, kIdSplitAdd, o_.cells.size() < kSplitMostCells);
        if (!c) return;
        ui::enableItem(&dialog_, kIdSplitUp, current() > 0);
        // With three cells and row 2 selected, 2 + 1 is not below 3, so the last cell cannot go
        // down.
        ui::enableItem(&dialog_, kIdSplitDown, static_cast<std::size_t>(current()) + 1 < o_.cells.size());
        ui::setItemText(&dialog_, kIdSplitName, platform::text::utf8(c->name));
        const bool fixed = c->flags & kCellFixed;
        ui::checkRadio(&dialog_, kIdSplitFixed, kIdSplitSeparated, fixed ? kIdSplitFixed : kIdSplitSeparated);
        ui::setItemText(&dialog_, kIdSplitLength, fixed ? std::to_string(c->fixedLength) : "");
        ui::enableItem(&dialog_, kIdSplitLength, fixed);
        ui::enableItem(&dialog_, kIdSplitDelimiter, !fixed);
        ui::setItemText(&dialog_, kIdSplitSeparatorText, describe(c->separator, kSeparatorTexts, 6, 5));
        ui::setItemText(&dialog_, kIdSplitQuoteText, describe(c->quote, kQuoteTexts, 4, 4));
        const bool id = c->flags & kCellId, text = c->flags & kCellIdText;
        ui::checkItem(&dialog_, kIdSplitCellId, id);
        ui::checkRadio(&dialog_, kIdSplitCellIdText, kIdSplitCellIdCode,
                       text ? kIdSplitCellIdText : kIdSplitCellIdCode);
        ui::setItemText(&dialog_, kIdSplitCellIdTextField, text ? c->id : "");
        ui::setItemText(&dialog_, kIdSplitCellIdCodeField, text ? "" : codeText(c->id));
        // Of the two forms only the cell's own is offered.
        ui::enableItem(&dialog_, kIdSplitCellIdText, id && text);
        ui::enableItem(&dialog_, kIdSplitCellIdCode, id && !text);
        ui::enableItem(&dialog_, kIdSplitCellIdTextField, id && text);
        ui::enableItem(&dialog_, kIdSplitCellIdCodeField, id && !text);
        // The flag has the opposite sense of the box: kCellOptionOff set means not ticked. Without
        // identification the box is shown empty and disabled.
        ui::checkItem(&dialog_, kIdSplitCellOption, id && !(c->flags & kCellOptionOff));
        ui::enableItem(&dialog_, kIdSplitCellOption, id);
        setItemInt(&dialog_, kIdSplitTarget, c->target);
    }
    // What the fields hold goes into the cell when another control is used.
    bool leaveFields()
    {
        // Uses shown_ and not current(), because during a row change the list already points at
        // the next cell while the fields still hold this one's values.
        SplitCell* c = cellAt(shown_);
        if (c) {
            const std::string name = platform::text::cp932(ui::itemText(&dialog_, kIdSplitName).value_or(""));
            if (name != c->name) {
                // A nonzero result is the number of the message refusing the name. The field then
                // goes back to the cell's present name and the remaining fields are still stored,
                // so a refused name alone does not stop the command.
                if (const std::uint16_t refusal = renameCell(o_, shown_, name)) {
                    messages_.error(refusal);
                    ui::setItemText(&dialog_, kIdSplitName, platform::text::utf8(c->name));
                } else {
                    rows()->item(shown_)->setText(QString::fromStdString(platform::text::utf8(c->name)));
                }
            }
            // Clamped to 16 bits before the cast, so 70000 becomes 65535 instead of wrapping to
            // 4464.
            if (c->flags & kCellFixed)
                c->fixedLength = static_cast<std::uint16_t>(std::clamp(itemInt(&dialog_, kIdSplitLength), 0, 0xFFFF));
            c->target = static_cast<std::uint16_t>(std::clamp(itemInt(&dialog_, kIdSplitTarget), 0, 0xFFFF));
            // The cell's flag, not the radio button, says which field to read. When the user has
            // just clicked the other form, the flag still names the old one, whose field holds the
            // identifier. By now the name, length and target are stored even if the identifier is
            // refused.
            if ((c->flags & kCellId) &&
                !takeId(c->id, c->flags & kCellIdText, kIdSplitCellIdTextField, kIdSplitCellIdCodeField))
                return false;
        }
        // Here the form comes from the radio buttons, since o_.flags is not brought up to date
        // until accept.
        if (checked(kIdSplitRecordId) &&
            !takeId(o_.recordId, !checked(kIdSplitRecordIdCode), kIdSplitRecordIdTextField, kIdSplitRecordIdCodeField))
            return false;
        return true;
    }
    // An identifier from its text or code field; a code with a zero byte
    // is refused (40833) with the focus back in the field.
    bool takeId(std::string& id, bool text, int textField, int codeField)
    {
        if (text) {
            id = platform::text::cp932(ui::itemText(&dialog_, textField).value_or("")).substr(0, 10);
            return true;
        }
        const std::string digits = ui::itemText(&dialog_, codeField).value_or("");
        // An empty code is accepted here and clears the identifier; OK is refused later if the
        // check lists empty identifiers.
        if (digits.empty()) return id.clear(), true;
        const std::string bytes = codeBytes(digits);
        // For example, the code "4100" ends in a zero byte. The identifier is assigned only after
        // this test, so a refused code leaves the earlier value in place.
        if (bytes.find('\0') != std::string::npos) {
            messages_.error(kMsgZeroCode);
            ui::dialogItem(&dialog_, codeField)->setFocus();
            return false;
        }
        id = bytes;
        return true;
    }
    // Works in two stages. The first switch handles commands on the cell list, the input and the
    // record, and returns from each. The second needs a selected cell, changes it and ends in
    // selected(), which brings the controls into line with the new flags.
    void ownCommand(int id) override
    {
        // A refused identifier code stops the command before anything else changes. Otherwise the
        // command works on the values just typed.
        if (!leaveFields()) return;
        SplitCell* c = cell();
        switch (id) {
            case kIdSplitAdd:
                // Adding can move the cells in memory, which makes c invalid, so this case returns
                // and fillRows looks the cell up afresh. The new cell is the last one and becomes
                // the selected one.
                if (addCell(o_)) fillRows(static_cast<int>(o_.cells.size()) - 1);
                return;
            case kIdSplitDelete:
                if (const std::uint16_t m = deleteCell(o_, current())) return messages_.error(m);
                // After a deletion the first cell is selected, or none if the list is now empty.
                return fillRows(o_.cells.empty() ? -1 : 0);
            case kIdSplitUp:
            case kIdSplitDown: {
                const int by = id == kIdSplitUp ? -1 : 1, at = current();
                if (const std::uint16_t m = moveCell(o_, at, by)) return messages_.error(m);
                // The selection follows the moved cell: row 2 moved up ends at row 1.
                return fillRows(std::clamp(at + by, 0, static_cast<int>(o_.cells.size()) - 1));
            }
            case kIdSplitInput:
                // This sub-dialog gets the session, not o_, so the length and the mode are read
                // again afterwards; the mode also decides whether the port button is open.
                sub_.splitInput(&dialog_, s_);
                return showInput();
            case kIdSplitPort:
                runComConfigDialog(&dialog_, runner_, o_.portWord, PortLayout::SplitCell);
                return;
            case kIdSplitRecordId:
                if (!checked(kIdSplitRecordId)) {
                    o_.recordId.clear();
                    setItemInt(&dialog_, kIdSplitRecordNumber, 0);
                    ui::setItemText(&dialog_, kIdSplitRecordIdTextField, "");
                    ui::setItemText(&dialog_, kIdSplitRecordIdCodeField, "");
                }
                return enableRecordId();
            case kIdSplitRecordIdText:
            case kIdSplitRecordIdCode:
                // Empties the field of the form not chosen, so only one of the two fields holds a
                // record identifier.
                ui::setItemText(&dialog_,
                                id == kIdSplitRecordIdText ? kIdSplitRecordIdCodeField : kIdSplitRecordIdTextField, "");
                return enableRecordId();
            default:
                break;
        }
        if (!c) return;
        switch (id) {
            case kIdSplitFixed:
                c->flags |= kCellFixed;
                break;
            case kIdSplitSeparated:
                c->flags &= ~kCellFixed;
                // A separated cell keeps no length, so a cell made fixed again starts from 0.
                c->fixedLength = 0;
                break;
            case kIdSplitDelimiter:
                // The words are passed by reference into the cell and change only on OK. The
                // result can be ignored because selected() redraws both texts either way.
                runSplitDelimiterDialog(&dialog_, runner_, c->separator, c->quote);
                break;
            case kIdSplitCellId:
                if (checked(kIdSplitCellId)) {
                    c->flags |= kCellId;
                } else {
                    // The option flag goes together with the identifier, so identification
                    // switched on again starts empty with its option ticked.
                    c->flags &= ~(kCellId | kCellOptionOff);
                    c->id.clear();
                }
                break;
            case kIdSplitCellIdText:
                // The identifier's bytes stay as they are and are only shown differently: the code
                // "4142" becomes the text "AB".
                c->flags |= kCellIdText;
                break;
            case kIdSplitCellIdCode:
                c->flags &= ~kCellIdText;
                break;
            case kIdSplitCellOption:
                c->flags = checked(kIdSplitCellOption) ? c->flags & ~kCellOptionOff : c->flags | kCellOptionOff;
                break;
            case kIdSplitTargetPick: {
                // A copy is passed, so Cancel leaves the cell's target alone. An object that
                // targetRefusal turns down resets the target to 0 after the message.
                std::uint16_t object = c->target;
                if (!sub_.referNumber(&dialog_, s_, object)) return;
                const std::uint16_t refusal = targetRefusal(w_.doc, mode(), object);
                if (refusal) messages_.error(refusal);
                c->target = refusal ? 0 : object;
                break;
            }
            default:
                // Other controls, such as the edit fields, need no redraw: leaveFields has already
                // stored what they hold.
                return;
        }
        selected();
        // Switched on again, a cell's identification offers both forms.
        if (id == kIdSplitCellId && (c->flags & kCellId)) {
            // Has to follow selected(), which has just disabled the form the cell does not use.
            // The next call of selected() closes this choice again.
            ui::enableItem(&dialog_, kIdSplitCellIdText, true);
            ui::enableItem(&dialog_, kIdSplitCellIdCode, true);
        }
    }
    void accept() override
    {
        if (!leaveFields()) return;
        o_.recordNumber = static_cast<std::uint16_t>(std::clamp(itemInt(&dialog_, kIdSplitRecordNumber), 0, 0xFFFF));
        // Built anew from the boxes, so the code flag is never set without the record identifier
        // flag, even if the code button is still chosen.
        o_.flags = (checked(kIdSplitRecordId) ? kSplitRecordId : 0) |
                   (checked(kIdSplitRecordId) && checked(kIdSplitRecordIdCode) ? kSplitRecordIdCodes : 0);
        const SplitCheck check = CheckSplitCellFnST(o_, w_.doc, mode());
        // Cells with zero length only raise a question, and any answer but yes returns to the
        // dialog. The two checks after it refuse OK outright.
        if (!check.zeroLengths.empty() && messages_.confirm(kMsgZeroLengths, check.zeroLengths, 0) != kYes) return;
        if (!check.targetsValid) return messages_.error(kMsgModeNotTaken);
        if (!check.emptyIds.empty()) return messages_.error(kMsgEmptyIds, check.emptyIds);
        // Reached only when all checks have passed; until then the session's working record is not
        // written here.
        s_.working = encodeSplitCell(o_);
        dialog_.accept();
    }

    SplitCellObject o_;
    // Determined once in the constructor and not updated while the dialog is open.
    bool otherSerial_;
    int shown_ = -1;  // the cell the fields show
};

}  // namespace

DialogResult runSplitDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                            labelformat::FormatMessages& messages)
{
    // The runner appears twice: first for runObjectDialog itself, then among the arguments of the
    // SplitDialog constructor.
    return runObjectDialog<SplitDialog>(runner, owner, runner, sub, w, s, messages);
}

// Shows the port word as one radio group per field and returns true after OK; on Cancel the word
// is unchanged. With portAndSpeedOnly the last three fields are locked, and OK stores their first
// choices, 8 data bits, 1 stop bit and no parity, whatever the word held before.
bool runComConfigDialog(QWidget* owner, DialogRunner& runner, std::uint16_t& word, PortLayout layout,
                        bool portAndSpeedOnly)
{
    // Port and speed are the first two fields; the others then stay at
    // their first choice.
    constexpr std::size_t kPortAndSpeed = 2;
    // A named vector, so the rows live as long as the template built from them.
    const std::vector<ControlRow> rows = portRows(layout);
    const DialogTemplate t{"DIALOG_COM_CONFIG", "シリアルポート", {270, 96}, rows};
    const auto fields = portFields(layout);
    QDialog dialog(owner);
    buildDialog(dialog, t, [&](int id) {
        if (id == kIdHelp) return runner.showHelp(readSystemSettings().helpFile, kPortHelp);
        if (id == kIdCancel) return dialog.reject();
        if (id != kIdOk) return;
        std::array<int, kPortFields> choices{};
        for (std::size_t f = 0; f < kPortFields; ++f) {
            const int first = kIdPortFirst + kPortFieldStride * static_cast<int>(f);
            // checkedIndex gives the position within the field's own id range, which is the choice
            // number that portWord expects and portChoices returns below.
            choices[f] = portAndSpeedOnly && f >= kPortAndSpeed ? 0
                                                                : checkedIndex(&dialog, first, first + fields[f].choices - 1);
        }
        word = portWord(choices, layout);
        dialog.accept();
    });
    const std::array<int, kPortFields> shown = portChoices(word, layout);
    for (std::size_t f = 0; f < kPortFields; ++f) {
        const int first = kIdPortFirst + kPortFieldStride * static_cast<int>(f);
        const bool open = !portAndSpeedOnly || f < kPortAndSpeed;
        ui::checkRadio(&dialog, first, first + fields[f].choices - 1, first + (open ? shown[f] : 0));
        for (int id = first; id < first + fields[f].choices; ++id) ui::enableItem(&dialog, id, open);
    }
    return runner.exec(dialog) == QDialog::Accepted;
}

// Each word holds its choice in the high byte and a character in the low byte. Both are read to
// fill the dialog and written only on OK, so the caller may pass a cell's members directly.
bool runSplitDelimiterDialog(QWidget* owner, DialogRunner& runner, std::uint16_t& separator, std::uint16_t& quote)
{
    QDialog dialog(owner);
    buildDialog(dialog, kDelimiterTemplate, [&](int id) {
        if (id == kIdHelp) return runner.showHelp(readSystemSettings().helpFile, kDelimiterHelp);
        if (id == kIdCancel) return dialog.reject();
        if (id != kIdOk) return;
        const int s = checkedIndex(&dialog, kIdSplitSeparatorFirst, kIdSplitSeparatorFirst + 6);
        const int q = checkedIndex(&dialog, kIdSplitQuoteFirst, kIdSplitQuoteFirst + 4);
        // Only choice 6 takes its text from the hexadecimal field; the other choices pass on the
        // character field.
        const std::string typed =
            ui::itemText(&dialog, s == 6 ? kIdSplitSeparatorHex : kIdSplitSeparatorChar).value_or("");
        separator = separatorWord(s, typed);
        quote = quoteWord(q, ui::itemText(&dialog, kIdSplitQuoteChar).value_or(""));
        dialog.accept();
    });
    limitItemLength(&dialog, kIdSplitSeparatorChar, 1);
    limitItemLength(&dialog, kIdSplitSeparatorHex, 2);
    limitItemLength(&dialog, kIdSplitQuoteChar, 1);
    // Limits an unknown choice to the last button, so one of each group is ticked: 0x0900 gives 9,
    // shown as 6.
    const int s = std::min(separator >> 8, 6), q = std::min(quote >> 8, 4);
    ui::checkRadio(&dialog, kIdSplitSeparatorFirst, kIdSplitSeparatorFirst + 6, kIdSplitSeparatorFirst + s);
    ui::checkRadio(&dialog, kIdSplitQuoteFirst, kIdSplitQuoteFirst + 4, kIdSplitQuoteFirst + q);
    const char sc = static_cast<char>(separator & 0xFF), qc = static_cast<char>(quote & 0xFF);
    if (s == 5) ui::setItemText(&dialog, kIdSplitSeparatorChar, std::string(1, sc ? sc : ' '));
    // The low byte appears as upper-case hexadecimal without a leading zero: 0x060A fills the
    // field with "A" and 0x061F with "1F".
    if (s == 6)
        ui::setItemText(&dialog, kIdSplitSeparatorHex, QString::number(separator & 0xFF, 16).toUpper().toStdString());
    if (q == 4) ui::setItemText(&dialog, kIdSplitQuoteChar, std::string(1, qc ? qc : ' '));
    return runner.exec(dialog) == QDialog::Accepted;
}

}  // namespace designer::app
