/*
 * Edits a function object: a text, numeric or check character function chosen by radio button, its
 * options and the number of its source object. The constructor fills the controls from the
 * session's working record and entry; clicks reach ownCommand, and enable() switches the controls
 * to suit the chosen group and function. On OK, accept() composes copies of the record and the
 * entry, asks about missing values and stores both together at the end. The group is kept in the
 * entry's flags, the function code in the record.
 */
#include "function_dialog.h"

#include "source_controls.h"

#include "designer/function_object.h"
#include "designer/text_object.h"
#include "platform/ui/dialog_items.h"

#include <QComboBox>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace designer::app {

namespace {

namespace ui = platform::ui;

constexpr std::uint16_t kMsgNoLength = 50016, kMsgNoObject = 50017;
constexpr int kYes = 6;
constexpr int kHelpFunction = 316;

constexpr ControlRow kFunctionRows[] = {
    {kIdFnGroupText, Control::Radio, "文字列関数", {6, 6, 70, 12}, 1},
    {kIdFnTextList, Control::DropList, "", {12, 20, 130, 12}},
    {0, Control::Label, "桁数", {12, 38, 30, 10}},
    {kIdFnLength, Control::Number, "0", {44, 36, 30, 12}},
    {kIdFnCapitals, Control::Check, "英大文字", {80, 36, 50, 12}},
    {kIdFnSmall, Control::Check, "英小文字", {132, 36, 50, 12}},
    {kIdFnDigits, Control::Check, "数字", {184, 36, 40, 12}},
    {kIdFnGroupNumeric, Control::Radio, "数値関数", {6, 56, 70, 12}, 1},
    {kIdFnNumericList, Control::DropList, "", {12, 70, 130, 12}},
    {kIdFnRoundFirst, Control::Radio, "四捨五入", {12, 86, 50, 12}, 2},
    {kIdFnRoundFirst + 1, Control::Radio, "切り捨て", {64, 86, 50, 12}, 2},
    {kIdFnRoundLast, Control::Radio, "切り上げ", {116, 86, 50, 12}, 2},
    {0, Control::Label, "整数桁", {12, 104, 30, 10}},
    {kIdFnIntDigits, Control::Number, "0", {44, 102, 24, 12}},
    {0, Control::Label, "小数桁", {80, 104, 30, 10}},
    {kIdFnDecimals, Control::Number, "0", {112, 102, 24, 12}},
    {kIdFnGroupCheck, Control::Radio, "チェックキャラクタ", {6, 122, 90, 12}, 1},
    {kIdFnCheckList, Control::DropList, "", {12, 136, 130, 12}},
    {0, Control::Label, "元のオブジェクト", {6, 158, 60, 10}},
    {kIdFnSource, Control::Number, "0", {70, 156, 30, 12}},
    {kIdFnSourcePick, Control::Button, "...", {104, 156, 16, 12}},
};
constexpr DialogTemplate kFunctionTemplate{"DIALOG_FUNCTION", "関数", {230, 190}, kFunctionRows};

// Each group: its radio button and its list.
struct GroupRow {
    FunctionGroup group;
    int radio, list;
};
// Indexed by the enum's value in radioOf and listOf, so the rows must stand in the order of
// FunctionGroup. The radio ids must also stay consecutive for the range given to checkRadio.
constexpr std::array<GroupRow, 3> kGroups{{{FunctionGroup::Text, kIdFnGroupText, kIdFnTextList},
                                           {FunctionGroup::Numeric, kIdFnGroupNumeric, kIdFnNumericList},
                                           {FunctionGroup::Check, kIdFnGroupCheck, kIdFnCheckList}}};
// The controls each group owns besides its list.
constexpr int kTextControls[] = {kIdFnLength, kIdFnCapitals, kIdFnSmall, kIdFnDigits};
constexpr int kNumericControls[] = {kIdFnRoundFirst, kIdFnRoundFirst + 1, kIdFnRoundLast, kIdFnIntDigits,
                                    kIdFnDecimals};
constexpr CheckBit kClasses[] = {{kIdFnCapitals, kFnCapitals}, {kIdFnSmall, kFnSmall}, {kIdFnDigits, kFnDigits}};

class FunctionDialog : public ObjectDialog {
public:
    FunctionDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                   labelformat::FormatMessages& messages)
        : ObjectDialog(owner, runner, sub, w, s, messages)
    {
        helpContext_ = kHelpFunction;
        buildDialog(dialog_, kFunctionTemplate, [this](int id) { command(id); });
        const std::string& rec = s_.working;
        // Read as unsigned, since a plain char above 127 may be negative and would then pass the
        // test against the list's count below.
        const auto code = static_cast<std::uint8_t>(rec[kFnCode]);
        for (const GroupRow& g : kGroups) {
            // A function's position in its list is its code, so the captions have to be added in
            // the order functionsOf gives them.
            auto* list = qobject_cast<QComboBox*>(ui::dialogItem(&dialog_, g.list));
            for (const FunctionRow& f : functionsOf(g.group)) list->addItem(QString::fromUtf8(f.caption));
            // Every list shows the stored code where it has it.
            list->setCurrentIndex(code < list->count() ? code : -1);
        }
        const FunctionGroup group = functionGroup(s_.edit.flags);
        ui::checkRadio(&dialog_, kIdFnGroupText, kIdFnGroupCheck, radioOf(group));
        for (const CheckBit& c : kClasses) ui::checkItem(&dialog_, c.id, s_.edit.flags & c.bit);
        // Only the text group keeps a length in the entry; accept() stores 0 for the others, whose
        // field stays at the template's 0.
        if (group == FunctionGroup::Text) setItemInt(&dialog_, kIdFnLength, s_.edit.dataLength);
        // A stored rounding above 2 shows as the last radio: 7 becomes kIdFnRoundFirst + 2.
        ui::checkRadio(&dialog_, kIdFnRoundFirst, kIdFnRoundLast,
                       kIdFnRoundFirst + std::min<int>(static_cast<std::uint8_t>(rec[kFnRounding]), 2));
        setItemInt(&dialog_, kIdFnIntDigits, static_cast<std::uint8_t>(rec[kFnIntDigits]));
        setItemInt(&dialog_, kIdFnDecimals, static_cast<std::uint8_t>(rec[kFnDecimals]));
        limitItemLength(&dialog_, kIdFnDecimals, 1);
        setItemInt(&dialog_, kIdFnSource, textU16(rec, kFnSource));
        enable();
    }

private:
    static int radioOf(FunctionGroup g) { return kGroups[static_cast<std::size_t>(g)].radio; }
    bool checked(int id) { return ui::itemChecked(&dialog_, id).value_or(false); }
    FunctionGroup group()
    {
        for (const GroupRow& g : kGroups)
            if (checked(g.radio)) return g.group;
        return FunctionGroup::Text;
    }
    int listOf(FunctionGroup g) { return kGroups[static_cast<std::size_t>(g)].list; }
    // Gives -1 for a list without a selection; accept() relies on this to keep the stored code.
    int code(FunctionGroup g) { return ui::comboSelection(&dialog_, listOf(g)).value_or(-1); }

    // Goes from the broad rule to the narrow one, and the order matters: the class boxes are in
    // kTextControls too, so on.classes must be applied after that loop, and the numeric controls
    // are enabled as a set before decimals and rounding are switched off again.
    void enable()
    {
        const FunctionGroup g = group();
        const FunctionEnabling on = functionEnabling(g, code(g));
        ui::enableItem(&dialog_, kIdFnTextList, on.textGroup);
        ui::enableItem(&dialog_, kIdFnNumericList, on.numericGroup);
        ui::enableItem(&dialog_, kIdFnCheckList, on.checkGroup);
        for (int id : kTextControls) ui::enableItem(&dialog_, id, on.textGroup);
        for (const CheckBit& c : kClasses) ui::enableItem(&dialog_, c.id, on.classes);
        for (int id : kNumericControls) ui::enableItem(&dialog_, id, on.numericGroup);
        // The decimals are also set to 0 here, so that a digit typed for an earlier function does
        // not stay on show.
        if (on.numericGroup && !on.decimalsAndRounding) {
            setItemInt(&dialog_, kIdFnDecimals, 0);
            for (int id : {int{kIdFnDecimals}, int{kIdFnRoundFirst}, kIdFnRoundFirst + 1, int{kIdFnRoundLast}})
                ui::enableItem(&dialog_, id, false);
        }
        ui::enableItem(&dialog_, kIdFnSource, on.source);
        ui::enableItem(&dialog_, kIdFnSourcePick, on.source);
    }
    void ownCommand(int id) override
    {
        for (const GroupRow& g : kGroups)
            if (id == g.radio) {
                // Another group starts its digits afresh.
                setItemInt(&dialog_, kIdFnIntDigits, g.group == FunctionGroup::Check ? 1 : 0);
                setItemInt(&dialog_, kIdFnDecimals, 0);
                return enable();
            }
        if (id == kIdFnTextList || id == kIdFnNumericList || id == kIdFnCheckList) return enable();
        // Counts on the box having changed before its command arrives. With only digits checked,
        // unchecking it leaves none, so it is checked again.
        for (const CheckBit& c : kClasses)
            if (id == c.id) {
                // One class at least stays checked.
                if (std::none_of(std::begin(kClasses), std::end(kClasses), [&](const CheckBit& b) { return checked(b.id); }))
                    ui::checkItem(&dialog_, c.id, true);
                return;
            }
        if (id == kIdFnSourcePick) {
            // Clamped before narrowing, so 70000 becomes 65535 instead of wrapping to 4464.
            auto object = static_cast<std::uint16_t>(std::clamp(itemInt(&dialog_, kIdFnSource), 0, 0xFFFF));
            if (!sub_.referNumber(&dialog_, s_, object)) return;
            setItemInt(&dialog_, kIdFnSource, object);
            // Object numbers count from 1, so object 3 is entries()[2]; the test keeps 0 and
            // numbers past the end away from the index. The picked object's length is proposed as
            // this one's, and accept() reads it only for the text group.
            if (object >= 1 && object <= w_.doc.count())
                setItemInt(&dialog_, kIdFnLength, w_.doc.entries()[object - 1u].dataLength);
        }
    }
    bool confirmed(std::uint16_t message) { return messages_.confirm(message, {}, 0) == kYes; }
    // Works on copies, so a question not answered with Yes returns with the session untouched and
    // the dialog still open. The case of the chosen group writes that group's fields; the others
    // keep their stored values, except the length, which becomes 0 outside the text group.
    void accept() override
    {
        std::string rec = s_.working;
        ObjectEditRec e = s_.edit;
        const FunctionGroup g = group();
        const int chosen = code(g);
        // The code is taken only when the list has a selection.
        if (chosen >= 0) rec[kFnCode] = static_cast<char>(chosen);
        std::uint16_t length = 0;
        switch (g) {
            case FunctionGroup::Numeric: {
                rec[kFnRounding] = static_cast<char>(checkedIndex(&dialog_, kIdFnRoundFirst, kIdFnRoundLast));
                const int digits = std::clamp(itemInt(&dialog_, kIdFnIntDigits), 0, 255);
                const std::string typed = ui::itemText(&dialog_, kIdFnDecimals).value_or("");
                // The radix functions take no decimals: their field is off at 0.
                const bool withDecimals = functionEnabling(g, rec[kFnCode]).decimalsAndRounding;
                // Only the first character counts: "3" gives '3' - '0' = 3, while an empty field
                // or a sign gives 0.
                const int decimals = withDecimals && !typed.empty() && std::isdigit(static_cast<unsigned char>(typed[0]))
                                         ? typed[0] - '0'
                                         : 0;
                // The disabled radios may still hold a choice, so the rounding read above is
                // replaced by 0.
                if (!withDecimals) rec[kFnRounding] = 0;
                // Asked only when both counts are 0; no integer digits with 2 decimals passes
                // without a question.
                if (digits == 0 && decimals == 0 && !confirmed(kMsgNoLength)) return;
                rec[kFnIntDigits] = static_cast<char>(digits);
                rec[kFnDecimals] = static_cast<char>(decimals);
                break;
            }
            case FunctionGroup::Check:
                rec[kFnIntDigits] = 1;
                break;
            case FunctionGroup::Text:
                length = static_cast<std::uint16_t>(std::clamp(itemInt(&dialog_, kIdFnLength), 0, 0xFFFF));
                e.flags = static_cast<std::uint16_t>(withCheckedBits(&dialog_, e.flags, kClasses));
                if (length == 0 && !confirmed(kMsgNoLength)) return;
                break;
        }
        const int source = std::clamp(itemInt(&dialog_, kIdFnSource), 0, 0xFFFF);
        // Codes are counted per group, so the group has to be tested as well: the same number in
        // another list is another function. Random text is the one function that may go without a
        // source object unasked.
        const bool random = g == FunctionGroup::Text && static_cast<std::uint8_t>(rec[kFnCode]) == kFnRandomText;
        if (source == 0 && !random && !confirmed(kMsgNoObject)) return;
        setTextU16(rec, kFnSource, static_cast<std::uint16_t>(source));
        // The enum's value is itself the bit pattern under kFnGroupMask, so the old group is
        // cleared before the new one goes in.
        e.flags = static_cast<std::uint16_t>((e.flags & ~kFnGroupMask) | static_cast<std::uint16_t>(g));
        e.dataLength = length;
        s_.working = std::move(rec);
        s_.edit = e;
        dialog_.accept();
    }
};

}  // namespace

DialogResult runFunctionDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w,
                               EditSession& s, labelformat::FormatMessages& messages)
{
    return runObjectDialog<FunctionDialog>(runner, owner, runner, sub, w, s, messages);
}

}  // namespace designer::app
