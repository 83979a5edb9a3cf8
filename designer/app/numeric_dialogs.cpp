/*
 * Runs the property dialogs of the numeric label objects: a counter, a computed value, an
 * increment or decrement, a total, and the print or unit number. Each run function builds its
 * dialog on an edit session, and the constructor fills the controls from the session's record and
 * entry flags. ownCommand handles the ids a dialog adds and passes the rest to the shared base.
 * Each accept copies the record and the flags, applies the controls to the copies and calls commit
 * last, so a refused check leaves the session as it was and the dialog open.
 */
#include "numeric_dialogs.h"

#include "source_controls.h"

#include "designer/numeric_objects.h"
#include "designer/text_object.h"
#include "platform/text.h"
#include "platform/ui/dialog_items.h"

#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cctype>
#include <functional>
#include <limits>

namespace designer::app {

namespace {

namespace ui = platform::ui;

constexpr std::uint16_t kMsgNoObject = 50017;
// objectAccepted takes only this answer as consent; any other result of the confirm keeps the
// dialog open.
constexpr int kYes = 6;

// Print check box, alignment and the font and position buttons.
constexpr ControlRow kSharedRows[] = {
    {kIdNumPrinted, Control::Check, "印刷する", {6, 6, 60, 12}},
    {0, Control::Group, "配置", {6, 22, 100, 78}},
    {kIdNumAlignFirst, Control::Radio, "なし (0で埋める)", {12, 32, 90, 12}, 1},
    {kIdNumAlignFirst + 1, Control::Radio, "左寄せ", {12, 44, 80, 12}, 1},
    {kIdNumAlignFirst + 2, Control::Radio, "中央", {12, 56, 80, 12}, 1},
    {kIdNumAlignFirst + 3, Control::Radio, "右寄せ", {12, 68, 80, 12}, 1},
    {kIdNumAlignLast, Control::Radio, "均等割付", {12, 80, 80, 12}, 1},
    {kIdNumFont, Control::Button, "フォント...", {6, 104, 50, 12}},
    {kIdNumPosition, Control::Button, "位置...", {60, 104, 50, 12}},
};
constexpr ControlRow kLengthRows[] = {
    {0, Control::Label, "桁数", {112, 8, 40, 10}},
    {kIdNumLength, Control::Number, "0", {156, 6, 30, 12}},
};

// The ids must stay consecutive and in this order: the constructor checks kIdCounterFirst plus the
// stored choice, and accept stores the index of the checked radio. Choice 3 is thus フォーマット 2.
constexpr ControlRow kCounterRows[] = {
    {0, Control::Group, "カウンタ", {112, 22, 110, 96}},
    {kIdCounterFirst, Control::Radio, "グローバル 1", {118, 32, 100, 12}, 2},
    {kIdCounterFirst + 1, Control::Radio, "グローバル 2", {118, 44, 100, 12}, 2},
    {kIdCounterFirst + 2, Control::Radio, "フォーマット 1", {118, 56, 100, 12}, 2},
    {kIdCounterFirst + 3, Control::Radio, "フォーマット 2", {118, 68, 100, 12}, 2},
    {kIdCounterFirst + 4, Control::Radio, "データベース 1", {118, 80, 100, 12}, 2},
    {kIdCounterFirst + 5, Control::Radio, "データベース 2", {118, 92, 100, 12}, 2},
    {kIdCounterLast, Control::Radio, "データベース 3", {118, 104, 100, 12}, 2},
};

// Rounding and the digits, the computed value's and the total's.
constexpr ControlRow kDigitsRows[] = {
    {0, Control::Group, "丸め", {112, 22, 110, 48}},
    {kIdNumRoundFirst, Control::Radio, "四捨五入", {118, 32, 100, 12}, 3},
    {kIdNumRoundFirst + 1, Control::Radio, "切り捨て", {118, 44, 100, 12}, 3},
    {kIdNumRoundLast, Control::Radio, "切り上げ", {118, 56, 100, 12}, 3},
    {0, Control::Label, "整数桁", {112, 76, 40, 10}},
    {kIdNumIntDigits, Control::Number, "6", {156, 74, 24, 12}},
    {0, Control::Label, "小数桁", {112, 90, 40, 10}},
    {kIdNumDecimals, Control::Number, "0", {156, 88, 24, 12}},
};

// Both ways of calculating have their controls here at once; enableMode greys out those of the
// mode not chosen. The six operator radios follow the stored operator value, from 0 for + to 5 for
// べき乗.
constexpr ControlRow kComputeRows[] = {
    {kIdCalcTwoOperands, Control::Radio, "2項計算", {6, 124, 60, 12}, 4},
    {kIdCalcExpressionMode, Control::Radio, "計算式", {70, 124, 60, 12}, 4},
    {kIdCalcOperand1, Control::Edit, "", {6, 140, 60, 12}},
    {kIdCalcObject1, Control::Check, "オブジェクト", {70, 140, 60, 12}},
    {kIdCalcPick1, Control::Button, "...", {132, 140, 14, 12}},
    {0, Control::Group, "演算子", {150, 124, 72, 88}},
    {kIdCalcOperatorFirst, Control::Radio, "+", {156, 134, 60, 12}, 5},
    {kIdCalcOperatorFirst + 1, Control::Radio, "-", {156, 146, 60, 12}, 5},
    {kIdCalcOperatorFirst + 2, Control::Radio, "×", {156, 158, 60, 12}, 5},
    {kIdCalcOperatorFirst + 3, Control::Radio, "÷", {156, 170, 60, 12}, 5},
    {kIdCalcOperatorFirst + 4, Control::Radio, "余り", {156, 182, 60, 12}, 5},
    {kIdCalcOperatorLast, Control::Radio, "べき乗", {156, 194, 60, 12}, 5},
    {kIdCalcOperand2, Control::Edit, "", {6, 156, 60, 12}},
    {kIdCalcObject2, Control::Check, "オブジェクト", {70, 156, 60, 12}},
    {kIdCalcPick2, Control::Button, "...", {132, 156, 14, 12}},
    {kIdCalcEmptyZero, Control::Check, "空のデータを0とする", {6, 172, 140, 12}},
    {0, Control::Label, "計算式", {6, 190, 40, 10}},
    {kIdCalcExpression, Control::Edit, "", {6, 200, 140, 12}},
};

constexpr ControlRow kIncDecRows[] = {
    {kIdIncUp, Control::Radio, "増加", {112, 22, 50, 12}, 2},
    {kIdIncDown, Control::Radio, "減少", {166, 22, 50, 12}, 2},
    {0, Control::Label, "開始値", {112, 40, 40, 10}},
    {kIdIncStart, Control::Edit, "0", {112, 50, 60, 12}},
    {kIdIncStartObject, Control::Check, "オブジェクト", {112, 64, 60, 12}},
    {kIdIncStartPick, Control::Button, "...", {176, 50, 14, 12}},
    {0, Control::Label, "増減値", {112, 80, 40, 10}},
    {kIdIncStep, Control::Edit, "0", {112, 90, 60, 12}},
    {kIdIncStepObject, Control::Check, "オブジェクト", {112, 104, 60, 12}},
    {kIdIncStepPick, Control::Button, "...", {176, 90, 14, 12}},
};

// The note starts empty; the constructor of TotalDialog gives it its text and shows it only when
// the format does not sum totals.
constexpr ControlRow kTotalRows[] = {
    {0, Control::Label, "集計オブジェクト", {112, 8, 60, 10}},
    {kIdTotalObject, Control::Number, "0", {174, 6, 24, 12}},
    {kIdTotalPick, Control::Button, "...", {200, 6, 14, 12}},
    {kIdTotalNote, Control::Label, "", {6, 120, 216, 20}},
};
// The print-method bit by which the engine adds up totals; a new format
// has it clear, and its totals then print empty.
constexpr std::uint32_t kMethodTotalsSummed = 0x1;
constexpr const char* kTotalNotSummed =
    "このフォーマットの発行方法では合計を集計しません。印刷すると合計は空になります。";

// The linked object has no number field among these rows, so NumberDialog keeps the chosen number
// in object_.
constexpr ControlRow kNumberRows[] = {
    {kIdNumOption, Control::Check, "単位で数える", {112, 22, 110, 12}},
    {kIdNumLinked, Control::Check, "オブジェクトから取る", {112, 40, 90, 12}},
    {kIdNumLinkPick, Control::Button, "...", {204, 40, 14, 12}},
};

// The rows and the template are built on the first call and live as long as the program, so the
// returned reference stays valid for every dialog opened later. The rows come first because the
// template is made from them; the other template functions work the same way.
const DialogTemplate& counterTemplate()
{
    static const std::vector<ControlRow> rows = joinedRows(joinedRows(kSharedRows, kLengthRows), kCounterRows);
    static const DialogTemplate t{"DIALOG_COUNTER", "カウンタ", {228, 140}, rows};
    return t;
}
const DialogTemplate& computeTemplate()
{
    static const std::vector<ControlRow> rows = joinedRows(joinedRows(kSharedRows, kDigitsRows), kComputeRows);
    static const DialogTemplate t{"DIALOG_COMPUTE", "計算値", {228, 240}, rows};
    return t;
}
const DialogTemplate& incDecTemplate()
{
    static const std::vector<ControlRow> rows = joinedRows(joinedRows(kSharedRows, kLengthRows), kIncDecRows);
    static const DialogTemplate t{"DIALOG_INCDEC", "増減", {228, 140}, rows};
    return t;
}
const DialogTemplate& totalTemplate()
{
    static const std::vector<ControlRow> rows = joinedRows(joinedRows(kSharedRows, kDigitsRows), kTotalRows);
    static const DialogTemplate t{"DIALOG_TOTAL", "合計", {228, 162}, rows};
    return t;
}
// Both templates are built from one set of rows on the first call, whichever is asked for; they
// differ only in name and title.
const DialogTemplate& numberTemplate(bool unit)
{
    static const std::vector<ControlRow> rows = joinedRows(joinedRows(kSharedRows, kLengthRows), kNumberRows);
    static const DialogTemplate print{"DIALOG_PRINTNO", "発行番号", {228, 140}, rows};
    static const DialogTemplate units{"DIALOG_UNITNO", "単位番号", {228, 140}, rows};
    return unit ? units : print;
}

std::string numberText(double v)
{
    return QString::number(v, 'g', 15).toStdString();
}

// The dialog frame the five share: it shows the printed mark, the
// alignment and the number of characters, and composes the record on a
// copy that becomes the session's only when OK passes every check.
class NumericDialog : public ObjectDialog {
public:
    // Sets the length field and the digits fields for every kind, though each template joins only
    // one of the two sets. The dialog has to be built here, before the derived constructors fill
    // the controls they add.
    NumericDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                  labelformat::FormatMessages& messages, const DialogTemplate& t, int help)
        : ObjectDialog(owner, runner, sub, w, s, messages)
    {
        positionId_ = kIdNumPosition;
        helpContext_ = help;
        buildDialog(dialog_, t, [this](int id) { command(id); });
        ui::checkItem(&dialog_, kIdNumPrinted, s_.edit.flags & kEntryPrinted);
        // A value above 4 is shown as the last radio, so one is checked whatever the record holds;
        // 2 gives kIdNumAlignFirst + 2, which is 中央.
        const int align = std::min<int>((textU32(s_.working, kTextFlags) & kTextAlignMask) >> kTextAlignShift, 4);
        ui::checkRadio(&dialog_, kIdNumAlignFirst, kIdNumAlignLast, kIdNumAlignFirst + align);
        setItemInt(&dialog_, kIdNumLength, textU16(s_.working, kTextLength));
        // Going through an unsigned byte keeps a stored 0xFF at 255, which the limit turns into 2.
        // As a signed char it would be -1 and select the id before the first radio.
        const int rounding = std::min<int>(static_cast<std::uint8_t>(s_.working[kNumRounding]), 2);
        ui::checkRadio(&dialog_, kIdNumRoundFirst, kIdNumRoundLast, kIdNumRoundFirst + rounding);
        setItemInt(&dialog_, kIdNumIntDigits, static_cast<std::uint8_t>(s_.working[kNumIntDigits]));
        setItemInt(&dialog_, kIdNumDecimals, static_cast<std::uint8_t>(s_.working[kNumDecimals]));
        // One character is enough because takeDigits reads just the first, so the decimals run
        // from 0 to 9.
        limitItemLength(&dialog_, kIdNumDecimals, 1);
    }

protected:
    // Derived classes handle their own ids first and call this for the rest, which keeps the font
    // button working in them. The font dialog gets the session, not a copy; accept starts from the
    // session's record, so what the font dialog leaves there is carried into the result.
    void ownCommand(int id) override
    {
        if (id == kIdNumFont) openFontKeepingOnCancel(sub_, &dialog_, s_);
    }
    // The printed mark and the alignment into the copies.
    void takeShared(std::string& rec, ObjectEditRec& e)
    {
        const bool printed = ui::itemChecked(&dialog_, kIdNumPrinted).value_or(false);
        e.flags = static_cast<std::uint16_t>((e.flags & ~kEntryPrinted) | (printed ? kEntryPrinted : 0));
        const auto align = static_cast<std::uint32_t>(checkedIndex(&dialog_, kIdNumAlignFirst, kIdNumAlignLast));
        // Only the alignment bits are replaced, because the operator of a computed value and the
        // decrement bit lie in the same word.
        setTextU32(rec, kTextFlags, (textU32(rec, kTextFlags) & ~kTextAlignMask) | (align << kTextAlignShift));
    }
    // The number of characters; 0 only when the user confirms it.
    bool takeLength(std::string& rec)
    {
        // The limit comes before the narrowing to 16 bits: 70000 becomes 65535, where a bare cast
        // would wrap to 4464.
        const int length = std::clamp(itemInt(&dialog_, kIdNumLength), 0, 0xFFFF);
        if (!dataLengthAccepted(static_cast<std::uint16_t>(length))) return false;
        setTextU16(rec, kTextLength, static_cast<std::uint16_t>(length));
        return true;
    }
    // Rounding and digits; both digit counts 0 only when confirmed.
    bool takeDigits(std::string& rec)
    {
        // The record has one byte for this count, so an entry of 300 is stored as 255.
        const int intDigits = std::clamp(itemInt(&dialog_, kIdNumIntDigits), 0, 255);
        const std::string typed = ui::itemText(&dialog_, kIdNumDecimals).value_or("");
        // Empty text or a first character that is no digit counts as 0. The cast to unsigned char
        // is needed because isdigit is undefined for negative values, which non-ASCII bytes are
        // where char is signed.
        const int decimals = !typed.empty() && std::isdigit(static_cast<unsigned char>(typed[0])) ? typed[0] - '0' : 0;
        setTextU8(rec, kNumRounding,
                  static_cast<std::uint8_t>(checkedIndex(&dialog_, kIdNumRoundFirst, kIdNumRoundLast)));
        setTextU8(rec, kNumIntDigits, static_cast<std::uint8_t>(intDigits));
        setTextU8(rec, kNumDecimals, static_cast<std::uint8_t>(decimals));
        // The digits are already in rec when the question comes; on a refusal the caller returns
        // without commit and the copy is dropped.
        return dataLengthAccepted(DigitsLengthFnUW(intDigits, decimals));
    }
    // An object number 0 where an object is expected only when confirmed.
    bool objectAccepted(int object) { return object != 0 || messages_.confirm(kMsgNoObject, {}, 0) == kYes; }
    // The result fits the 16 bits the record has for an object number. A negative entry becomes 0,
    // the number objectAccepted asks about.
    int objectIn(int id) { return std::clamp(itemInt(&dialog_, id), 0, 0xFFFF); }
    // The object-selection dialog on the number in field; its OK writes
    // the chosen number back and checks the box.
    void pickObject(int field, int box)
    {
        // The chooser starts from the number now in the field and works on a local, so a cancel
        // leaves the field alone. A box of 0 means that the field has no check box, as for the
        // total's object.
        auto object = static_cast<std::uint16_t>(objectIn(field));
        if (!sub_.referNumber(&dialog_, s_, object)) return;
        setItemInt(&dialog_, field, object);
        if (box) ui::checkItem(&dialog_, box, true);
    }
    // The one step of accept that writes to the session. It must follow the last check, since it
    // also accepts the dialog.
    void commit(std::string rec, const ObjectEditRec& e)
    {
        s_.working = std::move(rec);
        s_.edit = e;
        dialog_.accept();
    }
    // A control that gives no state counts as unchecked.
    bool checked(int id) { return ui::itemChecked(&dialog_, id).value_or(false); }

    // A value that is an object number while its box is checked, else a
    // constant: its field, box and chooser, and where the record keeps it.
    struct ObjectOrConstant {
        // The record has separate places for the number and the constant, so one survives while
        // the other is in use; the source bit tells which of them counts.
        int field, box, pick;
        std::size_t object, constant;
        std::uint8_t bit;  // its source bit at byte 71
    };
    void showValue(const ObjectOrConstant& v, const std::string& constant)
    {
        // The object number is read from the session's record, not from the text in the field, so
        // switching the box brings back the stored value.
        if (checked(v.box))
            setItemInt(&dialog_, v.field, textU16(s_.working, v.object));
        else
            ui::setItemText(&dialog_, v.field, constant);
    }
    // The box shows the field's other form, the chooser picks an object;
    // false for any other id.
    bool valueCommand(int id, const ObjectOrConstant& v, const std::function<void()>& show)
    {
        // The comma runs the call and then yields true, which tells ownCommand that the id is
        // dealt with.
        if (id == v.box) return show(), true;
        if (id == v.pick) return pickObject(v.field, v.box), true;
        return false;
    }
    // The value into rec: the object number (0 only when the user
    // confirms it, where askForObject) with its constant left as it was,
    // or the constant written by writeConstant.
    bool takeValue(std::string& rec, const ObjectOrConstant& v, bool askForObject,
                   const std::function<void(std::string&)>& writeConstant)
    {
        // Read from rec and not from the session: both values share this byte, and the call for
        // the second must keep the bit the first has just set.
        auto sources = static_cast<std::uint8_t>(rec[kCalcSources]);
        if (checked(v.box)) {
            const int object = objectIn(v.field);
            if (askForObject && !objectAccepted(object)) return false;
            setTextU16(rec, v.object, static_cast<std::uint16_t>(object));
            sources |= v.bit;
        } else {
            // The object number in the record is left as it was; the cleared bit marks the
            // constant as the source.
            writeConstant(rec);
            sources &= static_cast<std::uint8_t>(~v.bit);
        }
        setTextU8(rec, kCalcSources, sources);
        return true;
    }
};

// The choice of counter lies in the entry's flags, not in the record, so accept replaces only its
// bits there and keeps the others.
class CounterDialog : public NumericDialog {
public:
    CounterDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                  labelformat::FormatMessages& messages)
        : NumericDialog(owner, runner, sub, w, s, messages, counterTemplate(), 307)
    {
        // Seven radios stand for the choices 0 to 6; a larger stored value shows the last one.
        ui::checkRadio(&dialog_, kIdCounterFirst, kIdCounterLast,
                       kIdCounterFirst + std::min(s_.edit.flags & kCounterChoiceMask, 6));
    }

private:
    void accept() override
    {
        std::string rec = s_.working;
        ObjectEditRec e = s_.edit;
        takeShared(rec, e);
        const auto choice = static_cast<std::uint16_t>(checkedIndex(&dialog_, kIdCounterFirst, kIdCounterLast));
        e.flags = static_cast<std::uint16_t>((e.flags & ~kCounterChoiceMask) | choice);
        // The length comes last because it may ask the user; on a refusal both copies are dropped,
        // the new choice with them.
        if (!takeLength(rec)) return;
        commit(std::move(rec), e);
    }
};

// A value made either from two operands and an operator or from a typed expression. OK stores the
// inputs of both modes, so the set not in use is still there when the mode is switched back.
class ComputeDialog : public NumericDialog {
public:
    ComputeDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                  labelformat::FormatMessages& messages)
        : NumericDialog(owner, runner, sub, w, s, messages, computeTemplate(), 308)
    {
        const std::string& rec = s_.working;
        const auto sources = static_cast<std::uint8_t>(rec[kCalcSources]);
        // The boxes are set before showOperand, which reads them to decide between the object
        // number and the constant.
        ui::checkItem(&dialog_, kIdCalcObject1, sources & kFirstIsObject);
        ui::checkItem(&dialog_, kIdCalcObject2, sources & kSecondIsObject);
        showOperand(kOperand1);
        showOperand(kOperand2);
        // The operator shares the flags word with the alignment. It is limited to 5, the last
        // radio; a stored 3 checks ÷.
        const int op = std::min<int>((textU32(rec, kTextFlags) & kCalcOperatorMask) >> kCalcOperatorShift, 5);
        ui::checkRadio(&dialog_, kIdCalcOperatorFirst, kIdCalcOperatorLast, kIdCalcOperatorFirst + op);
        ui::checkItem(&dialog_, kIdCalcEmptyZero, rec[kCalcEmptyZero] != 0);
        // The record keeps the expression in code page 932 while the controls take UTF-8; accept
        // converts it back.
        ui::setItemText(&dialog_, kIdCalcExpression, platform::text::utf8(calcExpression(rec)));
        const bool expression = rec[kCalcExprMode] != 0;
        ui::checkRadio(&dialog_, kIdCalcTwoOperands, kIdCalcExpressionMode,
                       expression ? kIdCalcExpressionMode : kIdCalcTwoOperands);
        enableMode(expression);
    }

private:
    using Operand = ObjectOrConstant;
    static constexpr Operand kOperand1{kIdCalcOperand1, kIdCalcObject1, kIdCalcPick1,
                                       kCalcObject1,    kCalcConst1,    kFirstIsObject};
    static constexpr Operand kOperand2{kIdCalcOperand2, kIdCalcObject2, kIdCalcPick2,
                                       kCalcObject2,    kCalcConst2,    kSecondIsObject};

    // The field shows the object number while its box is checked, else the
    // constant.
    void showOperand(const Operand& o) { showValue(o, numberText(calcConstant(s_.working, o.constant))); }
    // Runs at construction and on either mode radio, so the inputs of one mode only are open at a
    // time. The box for empty data is not touched and stays usable in both.
    void enableMode(bool expression)
    {
        for (int id : {kIdCalcOperand1, kIdCalcObject1, kIdCalcPick1, kIdCalcOperand2, kIdCalcObject2, kIdCalcPick2})
            ui::enableItem(&dialog_, id, !expression);
        for (int id = kIdCalcOperatorFirst; id <= kIdCalcOperatorLast; ++id) ui::enableItem(&dialog_, id, !expression);
        ui::enableItem(&dialog_, kIdCalcExpression, expression);
    }
    bool expressionMode() { return checked(kIdCalcExpressionMode); }

    void ownCommand(int id) override
    {
        if (id == kIdCalcTwoOperands || id == kIdCalcExpressionMode) return enableMode(expressionMode());
        for (const Operand& o : {kOperand1, kOperand2})
            if (valueCommand(id, o, [&] { showOperand(o); })) return;
        NumericDialog::ownCommand(id);
    }
    // An operand into the copy; false when a missing object is not confirmed.
    bool takeOperand(std::string& rec, const Operand& o)
    {
        // In expression mode the operands are greyed out, so an object number 0 is stored without
        // a question.
        return takeValue(rec, o, !expressionMode(), [&](std::string& r) {
            const QString typed = QString::fromStdString(ui::itemText(&dialog_, o.field).value_or(""));
            setCalcConstant(r, o.constant, typed.toDouble());
        });
    }
    void accept() override
    {
        std::string rec = s_.working;
        ObjectEditRec e = s_.edit;
        // Both operands go into the same copy, so a refusal at the second drops the first as well.
        if (!takeOperand(rec, kOperand1) || !takeOperand(rec, kOperand2)) return;
        // The conversion comes before the cut because the limit is applied to the code page 932
        // text, where a kanji takes two bytes. The check further down sees the cut text, just as
        // it is stored.
        const std::string expression = cutCp932(
            platform::text::cp932(ui::itemText(&dialog_, kIdCalcExpression).value_or("")), kCalcExpressionMost);
        setCalcExpression(rec, expression);
        takeShared(rec, e);
        const bool mode = expressionMode();
        // This byte and kCalcExprMode both get the mode; the constructor reads only kCalcExprMode.
        setTextU8(rec, kCalcExprStored, mode ? 1 : 0);
        const auto op = static_cast<std::uint32_t>(checkedIndex(&dialog_, kIdCalcOperatorFirst, kIdCalcOperatorLast));
        setTextU32(rec, kTextFlags, (textU32(rec, kTextFlags) & ~kCalcOperatorMask) | (op << kCalcOperatorShift));
        if (!takeDigits(rec)) return;
        setTextU8(rec, kCalcEmptyZero, checked(kIdCalcEmptyZero) ? 1 : 0);
        setTextU8(rec, kCalcExprMode, mode ? 1 : 0);
        // Only an expression in use is checked; in two-operand mode the text is stored unchecked.
        // A message other than 0 returns before commit, so the user can correct the expression in
        // the open dialog.
        if (mode) {
            const ExpressionCheck check = CheckExpressionFnST(expression, w_.doc.count());
            if (check.message != 0) return messages_.error(check.message, check.extra);
        }
        commit(std::move(rec), e);
    }
};

// Edits a start, a step and a direction. The source byte and its bits are those of the computed
// value: the first bit belongs to the start, the second to the step.
class IncDecDialog : public NumericDialog {
public:
    IncDecDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                 labelformat::FormatMessages& messages)
        : NumericDialog(owner, runner, sub, w, s, messages, incDecTemplate(), 309)
    {
        const std::string& rec = s_.working;
        // A single bit of the flags word holds the direction; clear means up.
        ui::checkRadio(&dialog_, kIdIncUp, kIdIncDown,
                       (textU32(rec, kTextFlags) & kIncDecrement) ? kIdIncDown : kIdIncUp);
        const auto sources = static_cast<std::uint8_t>(rec[kCalcSources]);
        ui::checkItem(&dialog_, kIdIncStartObject, sources & kFirstIsObject);
        ui::checkItem(&dialog_, kIdIncStepObject, sources & kSecondIsObject);
        show(kStart);
        show(kStep);
    }

private:
    using Value = ObjectOrConstant;
    static constexpr Value kStart{kIdIncStart,     kIdIncStartObject, kIdIncStartPick,
                                  kIncStartObject, kIncStartConst,    kFirstIsObject};
    static constexpr Value kStep{kIdIncStep,     kIdIncStepObject, kIdIncStepPick,
                                 kIncStepObject, kIncStepConst,    kSecondIsObject};

    void show(const Value& v)
    {
        // The record keeps the constant as 32 unsigned bits; the cast gives the sign back, so
        // 0xFFFFFFFF shows as -1.
        showValue(v, std::to_string(static_cast<std::int32_t>(textU32(s_.working, v.constant))));
    }
    void ownCommand(int id) override
    {
        for (const Value& v : {kStart, kStep})
            if (valueCommand(id, v, [&] { show(v); })) return;
        NumericDialog::ownCommand(id);
    }
    // The start or the step: an object number or a signed constant.
    bool take(std::string& rec, const Value& v)
    {
        // No mode greys these fields out as in the computed value, so an object number 0 is asked
        // about each time.
        return takeValue(rec, v, true, [&](std::string& r) {
            bool ok = false;
            const qlonglong typed =
                QString::fromStdString(ui::itemText(&dialog_, v.field).value_or("")).trimmed().toLongLong(&ok);
            // Parsing in 64 bits lets a large entry be limited instead of lost: 3000000000 becomes
            // 2147483647. Text that is no whole number, such as 1.5, gives 0, and so does a number
            // beyond 64 bits, because ok is then false.
            const auto constant = static_cast<std::int32_t>(std::clamp<qlonglong>(
                ok ? typed : 0, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
            setTextU32(r, v.constant, static_cast<std::uint32_t>(constant));
        });
    }
    void accept() override
    {
        std::string rec = s_.working;
        ObjectEditRec e = s_.edit;
        if (!take(rec, kStart) || !take(rec, kStep)) return;
        takeShared(rec, e);
        const std::uint32_t down = checked(kIdIncDown) ? kIncDecrement : 0;
        // The word is read again from rec, since takeShared has just put the alignment into it;
        // only the direction bit changes here.
        setTextU32(rec, kTextFlags, (textU32(rec, kTextFlags) & ~kIncDecrement) | down);
        if (!takeLength(rec)) return;
        commit(std::move(rec), e);
    }
};

// The note about the print method only informs: accept does not look at the method, so a total can
// be stored in a format that does not sum.
class TotalDialog : public NumericDialog {
public:
    TotalDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                labelformat::FormatMessages& messages)
        : NumericDialog(owner, runner, sub, w, s, messages, totalTemplate(), 310)
    {
        setItemInt(&dialog_, kIdTotalObject, textU16(s_.working, kTotalObject));
        const bool summed = w.doc.header().printMethodFlags & kMethodTotalsSummed;
        if (auto* note = qobject_cast<QLabel*>(ui::dialogItem(&dialog_, kIdTotalNote))) note->setWordWrap(true);
        ui::setItemText(&dialog_, kIdTotalNote, summed ? "" : kTotalNotSummed);
        ui::showItem(&dialog_, kIdTotalNote, !summed);
    }

private:
    void ownCommand(int id) override
    {
        // The 0 stands for no check box, as a total has no constant to switch to.
        if (id == kIdTotalPick) return pickObject(kIdTotalObject, 0);
        NumericDialog::ownCommand(id);
    }
    void accept() override
    {
        std::string rec = s_.working;
        ObjectEditRec e = s_.edit;
        const int object = objectIn(kIdTotalObject);
        if (!objectAccepted(object)) return;
        setTextU16(rec, kTotalObject, static_cast<std::uint16_t>(object));
        takeShared(rec, e);
        if (!takeDigits(rec)) return;
        commit(std::move(rec), e);
    }
};

// Serves the print number and the unit number; the session's kind picks the template and the help
// context. Since only one object of the kind may hold the link, the constructor looks for another
// holder, passing the object's own row, or kMaxObjects for a new object.
class NumberDialog : public NumericDialog {
public:
    NumberDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                 labelformat::FormatMessages& messages)
        : NumericDialog(owner, runner, sub, w, s, messages, numberTemplate(s.kind == labelformat::kKindUnitNumber),
                        s.kind == labelformat::kKindUnitNumber ? 312 : 311),
          object_(textU16(s_.working, kLinkObject))
    {
        ui::checkItem(&dialog_, kIdNumOption, s_.edit.flags & kNumberOption);
        // One linked object of the kind per format: another holds the link.
        taken_ = OtherLinkedFnBL(w_.doc, s_.kind, s_.isNew ? labelformat::kMaxObjects : s_.row);
        // While another object holds the link, the box is shown clear even if this record's flag
        // is set, and OK then clears the flag.
        ui::checkItem(&dialog_, kIdNumLinked, !taken_ && s_.working[kLinkFlag] != 0);
        ui::enableItem(&dialog_, kIdNumLinked, !taken_);
        ui::enableItem(&dialog_, kIdNumLinkPick, !taken_);
    }

private:
    void ownCommand(int id) override
    {
        if (id == kIdNumLinkPick) {
            // The chooser works on a local, so object_ changes only on its OK, which also checks
            // the box.
            std::uint16_t object = object_;
            if (sub_.referNumber(&dialog_, s_, object)) {
                object_ = object;
                ui::checkItem(&dialog_, kIdNumLinked, true);
            }
            return;
        }
        NumericDialog::ownCommand(id);
    }
    void accept() override
    {
        std::string rec = s_.working;
        ObjectEditRec e = s_.edit;
        takeShared(rec, e);
        const bool option = checked(kIdNumOption);
        e.flags = static_cast<std::uint16_t>((e.flags & ~kNumberOption) | (option ? kNumberOption : 0));
        const bool linked = !taken_ && checked(kIdNumLinked);
        setTextU8(rec, kLinkFlag, linked ? 1 : 0);
        // Without a link the number is set to 0 along with the flag, so no old object number stays
        // in the record.
        setTextU16(rec, kLinkObject, linked ? object_ : 0);
        if (!takeLength(rec)) return;
        commit(std::move(rec), e);
    }

    // The object chosen for the link. Clearing the box does not lose it while the dialog is open,
    // so checking the box again links the same object.
    std::uint16_t object_;
    bool taken_ = false;
};

}  // namespace

// The first runner is for runObjectDialog itself; the arguments after it match the dialog's
// constructor, which takes the runner again. The other run functions are built alike.
DialogResult runCounterDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                              labelformat::FormatMessages& messages)
{
    return runObjectDialog<CounterDialog>(runner, owner, runner, sub, w, s, messages);
}

DialogResult runComputeDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                              labelformat::FormatMessages& messages)
{
    return runObjectDialog<ComputeDialog>(runner, owner, runner, sub, w, s, messages);
}

DialogResult runIncDecDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                             labelformat::FormatMessages& messages)
{
    return runObjectDialog<IncDecDialog>(runner, owner, runner, sub, w, s, messages);
}

DialogResult runTotalDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                            labelformat::FormatMessages& messages)
{
    return runObjectDialog<TotalDialog>(runner, owner, runner, sub, w, s, messages);
}

// The session's kind must be set before the call: kKindUnitNumber opens the unit number's dialog,
// any other kind the print number's.
DialogResult runNumberDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                             labelformat::FormatMessages& messages)
{
    return runObjectDialog<NumberDialog>(runner, owner, runner, sub, w, s, messages);
}

}  // namespace designer::app
