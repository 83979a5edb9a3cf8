/*
 * Shows the two dialogs that edit a comparison and writes the outcome into the edit session. A run
 * function starts runObjectDialog; the dialog decodes the session's working record once and gives
 * its comparison to CompareDialog, which builds and fills the controls. From then on compare_
 * stays as decoded while the controls hold the user's input. OK reads the controls into a local
 * record, asks about object numbers of 0 and writes to the session after the last question is
 * accepted, so a refusal leaves the dialog open with nothing written.
 */
#include "jump_dialogs.h"

#include "source_controls.h"

#include "common/yvlib.h"
#include "designer/jump_objects.h"
#include "platform/text.h"
#include "platform/ui/dialog_items.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace designer::app {

namespace {

namespace ui = platform::ui;

// The question put when an object number is 0. An answer other than kYes stops the OK.
constexpr std::uint16_t kMsgNoObject = 50017;
constexpr int kYes = 6;
constexpr int kHelpItemJump = 325, kHelpCondRefer = 833;

// The comparison every template shares: its form, its code and the two
// operand rows, placed below top.
constexpr ControlRow kCompareRows[] = {
    {0, Control::Group, "比較方法", {6, 30, 70, 40}},
    {kIdCmpNumeric, Control::Radio, "数値", {12, 40, 60, 12}, 2},
    {kIdCmpText, Control::Radio, "文字列", {12, 52, 60, 12}, 2},
    {0, Control::Group, "比較", {82, 30, 152, 40}},
    {kIdCmpCodeFirst, Control::Radio, "＝ 等しい", {88, 40, 46, 12}, 3},
    {kIdCmpCodeFirst + 1, Control::Radio, "≠ 異なる", {88, 52, 46, 12}, 3},
    {kIdCmpCodeFirst + 2, Control::Radio, "≦ 以下", {136, 40, 46, 12}, 3},
    {kIdCmpCodeFirst + 3, Control::Radio, "≧ 以上", {136, 52, 46, 12}, 3},
    {kIdCmpCodeFirst + 4, Control::Radio, "＜ 未満", {184, 40, 46, 12}, 3},
    {kIdCmpCodeLast, Control::Radio, "＞ 超える", {184, 52, 46, 12}, 3},
    {0, Control::Label, "比較値 1", {6, 78, 40, 10}},
    {kIdCmpOperand1, Control::Edit, "", {50, 76, 110, 12}},
    {kIdCmpObject1, Control::Check, "オブジェクト", {164, 76, 52, 12}},
    {kIdCmpPick1, Control::Button, "...", {218, 76, 16, 12}},
    {0, Control::Label, "比較値 2", {6, 94, 40, 10}},
    {kIdCmpOperand2, Control::Edit, "", {50, 92, 110, 12}},
    {kIdCmpObject2, Control::Check, "オブジェクト", {164, 92, 52, 12}},
    {kIdCmpPick2, Control::Button, "...", {218, 92, 16, 12}},
};

// These rows are laid out around kCompareRows, which takes the heights from 30 to 104: the radios
// end at 20 and the target row starts at 112. Their radio group is 1 because the shared rows
// already use 2 and 3, and the joined template must keep the three choices apart.
constexpr ControlRow kItemJumpRows[] = {
    {kIdJumpUnconditional, Control::Radio, "無条件", {6, 8, 60, 12}, 1},
    {kIdJumpConditional, Control::Radio, "条件付き", {70, 8, 60, 12}, 1},
    {0, Control::Label, "ジャンプ先オブジェクト", {6, 114, 90, 10}},
    {kIdJumpTarget, Control::Number, "0", {100, 112, 30, 12}},
    {kIdJumpTargetPick, Control::Button, "...", {134, 112, 16, 12}},
};

// There is no mode choice here, so the space above the comparison stays empty and the rows begin
// below it at 112.
constexpr ControlRow kCondReferRows[] = {
    {0, Control::Label, "真のとき: オブジェクト A", {6, 114, 96, 10}},
    {kIdCondA, Control::Number, "0", {104, 112, 30, 12}},
    {kIdCondAPick, Control::Button, "...", {138, 112, 16, 12}},
    {0, Control::Label, "偽のとき: オブジェクト B", {6, 130, 96, 10}},
    {kIdCondB, Control::Number, "0", {104, 128, 30, 12}},
    {kIdCondBPick, Control::Button, "...", {138, 128, 16, 12}},
    {0, Control::Label, "データ長", {160, 114, 40, 10}},
    {kIdCondLength, Control::Edit, "0", {200, 112, 30, 12}},
};

const DialogTemplate& itemJumpTemplate()
{
    // Joined on the first call and kept. The rows are static like the template and declared before
    // it, so what the template is built from lasts as long as the template.
    static const std::vector<ControlRow> rows = joinedRows(kItemJumpRows, kCompareRows);
    static const DialogTemplate t{"DIALOG_ITEMJUMP", "項目ジャンプ", {240, 150}, rows};
    return t;
}
const DialogTemplate& condReferTemplate()
{
    static const std::vector<ControlRow> rows = joinedRows(kCondReferRows, kCompareRows);
    static const DialogTemplate t{"DIALOG_CONDREFER", "条件参照", {240, 166}, rows};
    return t;
}

// The data length of object number n (1-based); 0 for no object.
std::uint16_t lengthOf(const labelformat::FormatDocument& doc, int n)
{
    // The test against 1 comes before the cast, as a negative n would otherwise turn into a huge
    // index. With 5 objects, n = 5 reads entry 4 and n = 6 gives 0.
    return n >= 1 && static_cast<std::size_t>(n) <= doc.count() ? doc.entries()[static_cast<std::size_t>(n - 1)].dataLength
                                                                 : 0;
}

// An operand's field, box and chooser.
struct OperandRow {
    int field, box, pick;
};
// Indexed like the record's operands and shownNumber_: row 0 is the first operand in all three.
constexpr std::array<OperandRow, 2> kOperandRows{{{kIdCmpOperand1, kIdCmpObject1, kIdCmpPick1},
                                                  {kIdCmpOperand2, kIdCmpObject2, kIdCmpPick2}}};

// What both dialogs share: the comparison shown from the record's copy
// and read back into a copy that becomes the session's only on OK.
class CompareDialog : public ObjectDialog {
public:
    // The order matters: the controls must exist before they are filled, and the numeric/text
    // radios and the object boxes must be set before showOperand, which reads them back to decide
    // what the field shows.
    CompareDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                  labelformat::FormatMessages& messages, const DialogTemplate& t, int help, const CompareRec& shown)
        : ObjectDialog(owner, runner, sub, w, s, messages), compare_(shown)
    {
        helpContext_ = help;
        buildDialog(dialog_, t, [this](int id) { command(id); });
        ui::checkRadio(&dialog_, kIdCmpNumeric, kIdCmpText, shown.numeric ? kIdCmpNumeric : kIdCmpText);
        // Codes count from 1 and the radios from kIdCmpCodeFirst, hence the - 1: code 3 checks
        // 22005 + 3 - 1 = 22007, the third radio.
        ui::checkRadio(&dialog_, kIdCmpCodeFirst, kIdCmpCodeLast, kIdCmpCodeFirst + shownCompareCode(shown.code) - 1);
        for (std::size_t i = 0; i < kOperandRows.size(); ++i) {
            limitItemLength(&dialog_, kOperandRows[i].field, static_cast<int>(kCompareTextMost));
            ui::checkItem(&dialog_, kOperandRows[i].box, shown.operands[i].object);
            showOperand(i);
        }
    }

protected:
    // A control without a checked state counts as unchecked.
    bool checked(int id) { return ui::itemChecked(&dialog_, id).value_or(false); }
    // Clamped so that the later cast to 16 bits cannot wrap: 70000 becomes 65535 instead of 4464.
    int objectIn(int id) { return std::clamp(itemInt(&dialog_, id), 0, 0xFFFF); }
    // A number other than 0 passes without a question; 0 passes once the user confirms it.
    bool objectAccepted(int object) { return object != 0 || messages_.confirm(kMsgNoObject, {}, 0) == kYes; }
    bool numericMode() { return checked(kIdCmpNumeric); }

    // The field shows the object number while its box is checked, else
    // the constant in the form the comparison reads it.
    void showOperand(std::size_t i)
    {
        // The value comes from compare_, not from the field, so switching a box or the mode brings
        // back the record's value in place of what was typed.
        const CompareOperand& o = compare_.operands[i];
        const int field = kOperandRows[i].field;
        // Forgotten first, so that an object number or a text in the field is not later taken for
        // an untouched numeric constant.
        shownNumber_[i].reset();
        if (checked(kOperandRows[i].box))
            setItemInt(&dialog_, field, o.number);
        else if (numericMode()) {
            SetDlgItemDoubleFnV(&dialog_, static_cast<std::uint16_t>(field), numericOperand(o));
            // Read back from the control rather than formatted a second time, so takeCompare
            // compares like with like.
            shownNumber_[i] = ui::itemText(&dialog_, field).value_or("");
            return;
        } else
            ui::setItemText(&dialog_, field, platform::text::utf8(o.text.substr(0, kCompareTextMost)));
    }
    // The object-selection dialog on the number in field; OK writes the
    // chosen number back. Gives the chosen number, or -1.
    int pick(int field)
    {
        // The chooser starts from the number now in the field and hands its choice back in the
        // same variable. The result is an int so that -1 for a cancel differs from every 16-bit
        // number, 0 and 65535 included.
        auto object = static_cast<std::uint16_t>(objectIn(field));
        if (!sub_.referNumber(&dialog_, s_, object)) return -1;
        setItemInt(&dialog_, field, object);
        return object;
    }
    // The comparison controls' commands; false for any other id.
    bool compareCommand(int id)
    {
        for (std::size_t i = 0; i < kOperandRows.size(); ++i) {
            // The box has already changed when this runs, so the field is refilled for its new
            // state.
            if (id == kOperandRows[i].box) return showOperand(i), true;
            if (id == kOperandRows[i].pick) {
                // Choosing an object turns the operand into an object operand. Calling showOperand
                // here would put the record's number over the one just chosen.
                if (pick(kOperandRows[i].field) >= 0) ui::checkItem(&dialog_, kOperandRows[i].box, true);
                return true;
            }
        }
        if (id == kIdCmpNumeric || id == kIdCmpText) {
            // Only constants look different in the two modes; a row whose box is checked keeps its
            // object number.
            for (std::size_t i = 0; i < kOperandRows.size(); ++i)
                if (!checked(kOperandRows[i].box)) showOperand(i);
            return true;
        }
        return false;
    }
    // The comparison read from the controls; false when an object number
    // of 0 is not confirmed (asked only where askForObjects).
    bool takeCompare(CompareRec& c, bool askForObjects)
    {
        // The caller passes a copy of compare_, and this must stay so: an untouched numeric
        // constant is taken from the operand already in c, not from the field. After a false
        // return c may be half filled and must be dropped.
        c.numeric = numericMode();
        // checkedIndex counts from 0 and the codes from 1, so the fourth radio gives code 4.
        c.code = checkedIndex(&dialog_, kIdCmpCodeFirst, kIdCmpCodeLast) + 1;
        for (std::size_t i = 0; i < kOperandRows.size(); ++i) {
            CompareOperand& o = c.operands[i];
            const OperandRow& row = kOperandRows[i];
            o.object = checked(row.box);
            if (o.object) {
                const int object = objectIn(row.field);
                // The question comes before the number is stored. With askForObjects false a 0 is
                // stored without asking.
                if (askForObjects && !objectAccepted(object)) return false;
                o.number = static_cast<std::uint16_t>(object);
                // An object operand carries no constant text, so the old one does not linger in
                // the record.
                o.text.clear();
            } else if (c.numeric) {
                // A number shown and left as it was keeps every bit of the
                // stored constant, beyond the digits shown.
                const bool asShown = shownNumber_[i] == ui::itemText(&dialog_, row.field).value_or("");
                // If the field shows 0.333 for a stored 1/3, an OK without editing keeps 1/3,
                // while typing 0.334 stores 0.334. When shownNumber_ is empty the comparison is
                // false and the field is read.
                setNumericOperand(o, asShown ? numericOperand(o)
                                             : GetDlgItemDoubleFnDB(&dialog_, static_cast<std::uint16_t>(row.field)));
            } else {
                // Cut after the conversion because the limit counts CP932 bytes, where a
                // full-width character takes two.
                setTextOperand(o, cutCp932(platform::text::cp932(ui::itemText(&dialog_, row.field).value_or("")),
                                           kCompareTextMost));
            }
        }
        return true;
    }
    void enableCompare(bool on)
    {
        // Relies on the ids from kIdCmpNumeric to kIdCmpPick2 being consecutive and belonging to
        // the comparison. An unrelated id placed in that range would be switched along with them.
        for (int id = kIdCmpNumeric; id <= kIdCmpPick2; ++id) ui::enableItem(&dialog_, id, on);
    }

    // The comparison as decoded, the source for showOperand and the starting copy for OK. The
    // controls are not written back into it.
    CompareRec compare_;
    // The number each constant field shows from the record, while it does.
    std::array<std::optional<std::string>, 2> shownNumber_;
};

// Adds the choice between an unconditional and a conditional jump, and the target object.
class ItemJumpDialog : public CompareDialog {
public:
    // Delegates so that the record is decoded once, before the base class needs its comparison.
    // The decoded record is a temporary that ends with the construction, so what is needed later
    // has to be copied.
    ItemJumpDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                   labelformat::FormatMessages& messages)
        : ItemJumpDialog(owner, runner, sub, w, s, messages, decodeItemJump(s.working))
    {
    }

private:
    ItemJumpDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                   labelformat::FormatMessages& messages, const ItemJumpRec& shown)
        : CompareDialog(owner, runner, sub, w, s, messages, itemJumpTemplate(), kHelpItemJump, shown.compare)
    {
        ui::checkRadio(&dialog_, kIdJumpUnconditional, kIdJumpConditional,
                       shown.unconditional ? kIdJumpUnconditional : kIdJumpConditional);
        // A stored target above the limit is shown as the limit, matching the cut made on OK.
        setItemInt(&dialog_, kIdJumpTarget, std::min(shown.target, kMostJumpTarget));
        // An unconditional jump greys the comparison but still shows it, and OK still stores it.
        enableCompare(!shown.unconditional);
    }

    void ownCommand(int id) override
    {
        if (id == kIdJumpUnconditional || id == kIdJumpConditional) return enableCompare(!unconditional());
        if (id == kIdJumpTargetPick) return void(pick(kIdJumpTarget));
        // Ids that are not the comparison's need no action, so the result is ignored.
        compareCommand(id);
    }
    bool unconditional() { return checked(kIdJumpUnconditional); }
    void accept() override
    {
        ItemJumpRec r;
        r.unconditional = unconditional();
        r.compare = compare_;
        // The comparison of an unconditional jump is read without questions.
        if (!takeCompare(r.compare, !r.unconditional)) return;
        // The chooser and the field allow up to 65535, so the lower jump limit is applied here.
        const int target = std::min(objectIn(kIdJumpTarget), int{kMostJumpTarget});
        // Asked for both modes, since the target matters with or without a condition.
        if (!objectAccepted(target)) return;
        r.target = static_cast<std::uint16_t>(target);
        s_.working = encodeItemJump(r);
        dialog_.accept();
    }
};

// Adds the objects used for a true and a false result, and the data length that follows from them.
class CondReferDialog : public CompareDialog {
public:
    // Decoding needs the entry's flags as well as the record, and accept writes both back
    // together.
    CondReferDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                    labelformat::FormatMessages& messages)
        : CondReferDialog(owner, runner, sub, w, s, messages, decodeCondRefer(s.working, s.edit.flags))
    {
    }

private:
    CondReferDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                    labelformat::FormatMessages& messages, const CondReferRec& shown)
        : CompareDialog(owner, runner, sub, w, s, messages, condReferTemplate(), kHelpCondRefer, shown.compare),
          lengthA_(lengthOf(w.doc, shown.objectA)),
          lengthB_(lengthOf(w.doc, shown.objectB)),
          length_(s.edit.dataLength)
    {
        setItemInt(&dialog_, kIdCondA, shown.objectA);
        setItemInt(&dialog_, kIdCondB, shown.objectB);
        setItemInt(&dialog_, kIdCondLength, length_);
        // The length is shown for information; accept stores length_ and does not read this field.
        ui::enableItem(&dialog_, kIdCondLength, false);
    }

    // Choosing A or B takes its data length; the object's is the larger.
    void choose(int field, std::uint16_t& length)
    {
        // length refers to lengthA_ or lengthB_, and it has to be updated before the maximum is
        // taken. With 8 for A and 12 for B the object gets 12; a number outside the table counts
        // as 0.
        const int object = pick(field);
        if (object < 0) return;
        length = lengthOf(w_.doc, object);
        length_ = std::max(lengthA_, lengthB_);
        setItemInt(&dialog_, kIdCondLength, length_);
    }
    void ownCommand(int id) override
    {
        if (id == kIdCondAPick) return choose(kIdCondA, lengthA_);
        if (id == kIdCondBPick) return choose(kIdCondB, lengthB_);
        compareCommand(id);
    }
    void accept() override
    {
        CondReferRec r;
        r.compare = compare_;
        if (!takeCompare(r.compare, true)) return;
        const int a = objectIn(kIdCondA), b = objectIn(kIdCondB);
        // One question covers both objects, even when both are 0.
        if ((a == 0 || b == 0) && messages_.confirm(kMsgNoObject, {}, 0) != kYes) return;
        r.objectA = static_cast<std::uint16_t>(a);
        r.objectB = static_cast<std::uint16_t>(b);
        // The flags from encodeCondRefer start from 0 and replace the entry's old ones; they are
        // not merged.
        std::uint16_t flags = 0;
        s_.working = encodeCondRefer(r, flags);
        s_.edit.flags = flags;
        s_.edit.dataLength = length_;
        dialog_.accept();
    }

    std::uint16_t lengthA_, lengthB_, length_;
};

}  // namespace

DialogResult runItemJumpDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w,
                               EditSession& s, labelformat::FormatMessages& messages)
{
    // The first runner is for runObjectDialog itself; the arguments after it match the dialog's
    // constructor in order.
    return runObjectDialog<ItemJumpDialog>(runner, owner, runner, sub, w, s, messages);
}

DialogResult runCondReferDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w,
                                EditSession& s, labelformat::FormatMessages& messages)
{
    return runObjectDialog<CondReferDialog>(runner, owner, runner, sub, w, s, messages);
}

}  // namespace designer::app
