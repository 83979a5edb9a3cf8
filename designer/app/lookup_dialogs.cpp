/*
 * Shows the table lookup dialog and the history and return value dialog, and writes their records
 * into the edit session. Each dialog fills its controls from the session's working record, reacts
 * to its buttons in ownCommand and collects the result in accept. There the input goes into local
 * copies, doubtful values are confirmed one after another, and the session receives the result
 * after the last answer. Texts are CP932 in the records and UTF-8 in the controls, so they are
 * converted on the way in and out.
 */
#include "lookup_dialogs.h"

#include "source_controls.h"

#include "column_dialog.h"
#include "common/yvlib.h"
#include "designer/lookup_object.h"
#include "designer/history_object.h"
#include "designer/structure_objects.h"
#include "designer/text_object.h"
#include "platform/text.h"
#include "platform/ui/dialog_items.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>
#include <string>

namespace designer::app {

namespace {

namespace ui = platform::ui;
namespace lf = labelformat;

// The first four are questions for the user; kTextTableFilter is the catalogue text that filters
// the choice of a table file.
constexpr std::uint16_t kMsgBlank = 50015, kMsgNoLength = 50016, kMsgNoObject = 50017, kMsgKeyGaps = 50035,
                        kTextTableFilter = 38005;
constexpr int kYes = 6;
constexpr int kHelpLookup = 313, kHelpHistory = 314;

constexpr ControlRow kHistoryRows[] = {
    {0, Control::Label, "オブジェクト", {6, 8, 50, 10}},
    {kIdHistObject, Control::Number, "0", {60, 6, 30, 12}},
    {kIdHistPick, Control::Button, "...", {94, 6, 16, 12}},
    {0, Control::Label, "名前", {6, 26, 50, 10}},
    {kIdHistName, Control::Edit, "", {60, 24, 120, 12}},
    {kIdHistHistory, Control::Radio, "履歴", {6, 44, 60, 12}, 1},
    {kIdHistReturn, Control::Radio, "戻り値", {70, 44, 60, 12}, 1},
};
constexpr DialogTemplate kHistoryTemplate{"DIALOG_HISTORY", "履歴・戻り値", {190, 84}, kHistoryRows};

bool confirmed(lf::FormatMessages& messages, std::uint16_t number)
{
    // An answer other than kYes counts as a refusal.
    return messages.confirm(number, {}, 0) == kYes;
}

// The entry of object number n (1-based), when the table has it.
const lf::FmtObjectEntry* entryOf(const lf::FormatDocument& doc, int n)
{
    // The test against 1 comes before the cast, since a negative n would become a huge index. The
    // pointer leads into the document's own table; for 0 or a number past the end it is null,
    // which callers must check.
    return n >= 1 && static_cast<std::size_t>(n) <= doc.count() ? &doc.entries()[static_cast<std::size_t>(n - 1)]
                                                                 : nullptr;
}

// The order of the radios carries meaning: the character types match the order in charTypeShown,
// and the placements match the values 0 to 4 stored in the record's flags. The five key rows use
// ids that rise by one per row, and the loops over kLookKeyRows depend on that.
constexpr ControlRow kLookupRows[] = {
    {kIdLookPrinted, Control::Check, "印刷する", {6, 6, 60, 12}},
    {0, Control::Group, "文字種", {6, 22, 80, 50}},
    {kIdLookCharFirst, Control::Radio, "英数字", {12, 32, 70, 12}, 1},
    {kIdLookCharFirst + 1, Control::Radio, "全角文字", {12, 44, 70, 12}, 1},
    {kIdLookCharLast, Control::Radio, "数字", {12, 56, 70, 12}, 1},
    {0, Control::Group, "配置", {92, 22, 80, 74}},
    {kIdLookAlignFirst, Control::Radio, "指定位置", {98, 32, 70, 12}, 2},
    {kIdLookAlignFirst + 1, Control::Radio, "左寄せ", {98, 44, 70, 12}, 2},
    {kIdLookAlignFirst + 2, Control::Radio, "中央", {98, 56, 70, 12}, 2},
    {kIdLookAlignFirst + 3, Control::Radio, "右寄せ", {98, 68, 70, 12}, 2},
    {kIdLookAlignLast, Control::Radio, "均等割付", {98, 80, 70, 12}, 2},
    {kIdLookStretch, Control::Check, "枠に合わせて伸ばす", {178, 22, 90, 12}},
    {kIdLookOption, Control::Check, "検索オプション", {178, 36, 90, 12}},
    {0, Control::Label, "文字数", {178, 52, 40, 10}},
    {kIdLookLength, Control::Number, "0", {222, 50, 30, 12}},
    {kIdLookNumberFormat, Control::Check, "数値書式", {178, 66, 50, 12}},
    {0, Control::Label, "小数桁", {178, 82, 40, 10}},
    {kIdLookDecimals, Control::Number, "", {222, 80, 20, 12}},
    {0, Control::Label, "テーブルファイル", {6, 104, 60, 10}},
    {kIdLookFile, Control::Edit, "", {70, 102, 180, 12}},
    {kIdLookBrowse, Control::Button, "...", {254, 102, 16, 12}},
    {0, Control::Label, "データ名", {6, 120, 60, 10}},
    {kIdLookDataName, Control::Edit, "", {70, 118, 120, 12}},
    {kIdLookDataNamePick, Control::Button, "...", {194, 118, 16, 12}},
    {0, Control::Label, "キーオブジェクト", {6, 136, 70, 10}},
    {0, Control::Label, "キー項目名", {100, 136, 70, 10}},
    {kIdLookKeyObjectFirst, Control::Number, "0", {6, 148, 30, 12}},
    {kIdLookKeyPickFirst, Control::Button, "...", {40, 148, 16, 12}},
    {kIdLookKeyColumnFirst, Control::Edit, "", {100, 148, 120, 12}},
    {kIdLookKeyColumnPickFirst, Control::Button, "...", {224, 148, 16, 12}},
    {kIdLookKeyObjectFirst + 1, Control::Number, "0", {6, 164, 30, 12}},
    {kIdLookKeyPickFirst + 1, Control::Button, "...", {40, 164, 16, 12}},
    {kIdLookKeyColumnFirst + 1, Control::Edit, "", {100, 164, 120, 12}},
    {kIdLookKeyColumnPickFirst + 1, Control::Button, "...", {224, 164, 16, 12}},
    {kIdLookKeyObjectFirst + 2, Control::Number, "0", {6, 180, 30, 12}},
    {kIdLookKeyPickFirst + 2, Control::Button, "...", {40, 180, 16, 12}},
    {kIdLookKeyColumnFirst + 2, Control::Edit, "", {100, 180, 120, 12}},
    {kIdLookKeyColumnPickFirst + 2, Control::Button, "...", {224, 180, 16, 12}},
    {kIdLookKeyObjectFirst + 3, Control::Number, "0", {6, 196, 30, 12}},
    {kIdLookKeyPickFirst + 3, Control::Button, "...", {40, 196, 16, 12}},
    {kIdLookKeyColumnFirst + 3, Control::Edit, "", {100, 196, 120, 12}},
    {kIdLookKeyColumnPickFirst + 3, Control::Button, "...", {224, 196, 16, 12}},
    {kIdLookKeyObjectFirst + 4, Control::Number, "0", {6, 212, 30, 12}},
    {kIdLookKeyPickFirst + 4, Control::Button, "...", {40, 212, 16, 12}},
    {kIdLookKeyColumnFirst + 4, Control::Edit, "", {100, 212, 120, 12}},
    {kIdLookKeyColumnPickFirst + 4, Control::Button, "...", {224, 212, 16, 12}},
    {kIdLookFont, Control::Button, "フォント...", {6, 230, 50, 12}},
    {kIdLookPosition, Control::Button, "位置...", {60, 230, 50, 12}},
};
constexpr DialogTemplate kLookupTemplate{"DIALOG_CALLOUT", "テーブル参照", {276, 266}, kLookupRows};

std::string catalogueText(std::uint16_t number)
{
    // Zeroed first, so the buffer is a terminated, empty text if nothing is written to it.
    char text[512] = {};
    LoadStringFnI(number, text, sizeof text);
    return platform::text::utf8(text);
}

// Edits a lookup object: how its value is printed, the table file and column it comes from, and
// the key rows, each pairing an object with a column.
class LookupDialog : public ObjectDialog {
public:
    LookupDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                 labelformat::FormatMessages& messages)
        : ObjectDialog(owner, runner, sub, w, s, messages)
    {
        // The position button is made known to the base class through its id; ownCommand has no
        // branch for it.
        positionId_ = kIdLookPosition;
        helpContext_ = kHelpLookup;
        buildDialog(dialog_, kLookupTemplate, [this](int id) { command(id); });
        const std::string& rec = s_.working;
        const std::uint32_t flags = textU32(rec, kTextFlags);
        ui::checkItem(&dialog_, kIdLookPrinted, s_.edit.flags & kEntryPrinted);
        showCharType();
        // The stored field may hold more than the five placements, so it is capped: a value of 6
        // checks the last radio.
        const int align = std::min<int>((flags & kTextAlignMask) >> kTextAlignShift, 4);
        ui::checkRadio(&dialog_, kIdLookAlignFirst, kIdLookAlignLast, kIdLookAlignFirst + align);
        ui::checkItem(&dialog_, kIdLookStretch, flags & kLookStretch);
        ui::checkItem(&dialog_, kIdLookOption, flags & kLookOption);
        setItemInt(&dialog_, kIdLookLength, textU16(rec, kTextLength));
        ui::checkItem(&dialog_, kIdLookNumberFormat, flags & kLookNumberFormat);
        // Read as an unsigned byte, so that a value above 127 does not show as negative.
        setItemInt(&dialog_, kIdLookDecimals, static_cast<std::uint8_t>(rec[kLookDecimals]));
        // One digit, in line with the range 0 to 9 applied on OK.
        limitItemLength(&dialog_, kIdLookDecimals, 1);
        limitItemLength(&dialog_, kIdLookFile, static_cast<int>(kLookPathMost));
        limitItemLength(&dialog_, kIdLookDataName, static_cast<int>(kLookDataNameMost));
        const LookupRec look = decodeLookup(rec);
        setText(kIdLookFile, look.path);
        setText(kIdLookDataName, look.dataName);
        for (int i = 0; i < static_cast<int>(kLookKeyRows); ++i) {
            limitItemLength(&dialog_, kIdLookKeyColumnFirst + i, static_cast<int>(kLookKeyNameMost));
            setItemInt(&dialog_, kIdLookKeyObjectFirst + i, look.keys[static_cast<std::size_t>(i)].object);
            setText(kIdLookKeyColumnFirst + i, look.keys[static_cast<std::size_t>(i)].column);
        }
        // Comes last, because it reads the type radio and, for a type other than numeric, clears
        // the box and the field filled above.
        enableNumberFormat();
    }

private:
    bool checked(int id) { return ui::itemChecked(&dialog_, id).value_or(false); }
    // The fields hold CP932 texts shown as UTF-8.
    std::string text(int id) { return platform::text::cp932(ui::itemText(&dialog_, id).value_or("")); }
    // Takes CP932 and converts it. A text that is already UTF-8 must go to ui::setItemText
    // directly.
    void setText(int id, const std::string& cp932) { ui::setItemText(&dialog_, id, platform::text::utf8(cp932)); }
    void showCharType()
    {
        // The positions 0, 1 and 2 are the inverse of kTypes in charTypeShown; change both
        // together with the radio rows. A type that is neither numeric nor double-byte shows as
        // the first radio.
        const int type = (s_.edit.flags & kCharTypeMask) == kCharNumeric      ? 2
                         : (s_.edit.flags & kCharTypeMask) == kCharDoubleByte ? 1
                                                                              : 0;
        ui::checkRadio(&dialog_, kIdLookCharFirst, kIdLookCharLast, kIdLookCharFirst + type);
    }
    std::uint16_t charTypeShown()
    {
        static constexpr std::uint16_t kTypes[] = {0, kCharDoubleByte, kCharNumeric};
        return kTypes[checkedIndex(&dialog_, kIdLookCharFirst, kIdLookCharLast)];
    }
    // The number format goes with the numeric type: leaving it clears the
    // box and empties its field.
    void enableNumberFormat()
    {
        // The last type radio is the numeric one. Going back to it enables the controls again but
        // does not bring back values cleared earlier.
        const bool numeric = checked(kIdLookCharLast);
        if (!numeric) {
            ui::checkItem(&dialog_, kIdLookNumberFormat, false);
            ui::setItemText(&dialog_, kIdLookDecimals, "");
        }
        ui::enableItem(&dialog_, kIdLookNumberFormat, numeric);
        ui::enableItem(&dialog_, kIdLookDecimals, numeric);
    }
    void setCharType(std::uint16_t type)
    {
        // The flags are set first because showCharType reads them, and enableNumberFormat runs
        // last because it reads the radio that showCharType checks.
        s_.edit.flags = static_cast<std::uint16_t>((s_.edit.flags & ~kCharTypeMask) | type);
        showCharType();
        enableNumberFormat();
    }
    // The table file, asked for when none is named yet; empty when the
    // user cancels.
    std::string tableFile()
    {
        std::string path = text(kIdLookFile);
        if (!IsEmptyStrFnB(path.c_str(), -1)) return path;
        // The chosen path comes as UTF-8 and is converted, so both ways out of this method return
        // CP932. The field is not filled here; column does that once a column is chosen.
        path = platform::text::cp932(runner_.askOpenFile(&dialog_, catalogueText(kTextTableFilter)));
        return path;
    }
    // The column list on the table file; the chosen column, or nothing.
    std::optional<ColumnChoice> column(int nameField)
    {
        const std::string path = tableFile();
        if (path.empty()) return std::nullopt;
        ColumnChoice choice;
        // The name now in the field is passed along. If the user cancels, neither the file field
        // nor the name field has been touched.
        if (!runTableColumnDialog(&dialog_, runner_, messages_, path, text(nameField), choice)) return std::nullopt;
        setText(kIdLookFile, path);
        setText(nameField, choice.name);
        return choice;
    }
    void ownCommand(int id) override
    {
        if (id >= kIdLookCharFirst && id <= kIdLookCharLast) return enableNumberFormat();
        if (id == kIdLookBrowse) {
            // Already UTF-8, so it bypasses setText, which would convert it a second time. A
            // cancelled choice is empty and leaves the field alone.
            const std::string chosen = runner_.askOpenFile(&dialog_, catalogueText(kTextTableFilter));
            if (!chosen.empty()) ui::setItemText(&dialog_, kIdLookFile, chosen);
            return;
        }
        if (id == kIdLookDataNamePick) {
            if (const auto choice = column(kIdLookDataName)) {
                // The data column decides the length and the character type as well as the name;
                // the key columns below fill their name alone.
                setItemInt(&dialog_, kIdLookLength, choice->width);
                setCharType(choice->charType);
            }
            return;
        }
        if (id == kIdLookFont) {
            // The font dialog works on the session itself, so the record is kept here and put back
            // when the user cancels.
            const std::string before = s_.working;
            if (!sub_.font(&dialog_, s_)) {
                s_.working = before;
                return;
            }
            // The type follows the font's character set.
            setCharType(charsetIsDoubleByte(static_cast<std::uint8_t>(s_.working[kTextCharset])) ? kCharDoubleByte
                                                                                                 : 0);
            return;
        }
        // A button's offset from its first id is its row: kIdLookKeyPickFirst + 2 works on
        // kIdLookKeyObjectFirst + 2, the third key.
        for (int i = 0; i < static_cast<int>(kLookKeyRows); ++i) {
            if (id == kIdLookKeyPickFirst + i) {
                auto object = static_cast<std::uint16_t>(std::clamp(itemInt(&dialog_, kIdLookKeyObjectFirst + i), 0, 0xFFFF));
                if (sub_.referNumber(&dialog_, s_, object)) setItemInt(&dialog_, kIdLookKeyObjectFirst + i, object);
                return;
            }
            // column has already filled the field, so the returned choice is not needed.
            if (id == kIdLookKeyColumnPickFirst + i) return void(column(kIdLookKeyColumnFirst + i));
        }
    }
    // The key rows as the user left them; with gaps, compacted once the
    // user agrees. False when the user declines.
    bool takeKeys(LookupKeys& keys)
    {
        // All rows are read before the gap test, since a gap shows only against the rows below it.
        // Object numbers are clamped to 16 bits, so 70000 gives 65535 and does not wrap.
        for (std::size_t i = 0; i < kLookKeyRows; ++i) {
            const int row = static_cast<int>(i);
            keys[i].object = static_cast<std::uint16_t>(std::clamp(itemInt(&dialog_, kIdLookKeyObjectFirst + row), 0, 0xFFFF));
            keys[i].column = cutCp932(text(kIdLookKeyColumnFirst + row), kLookKeyNameMost);
        }
        // With keys in the first and third rows only, the user is asked, and agreeing moves the
        // third up to the second.
        if (keyRowsHaveGaps(keys) && !confirmed(messages_, kMsgKeyGaps)) return false;
        keys = compactedKeyRows(keys);
        // Tested after compaction, so the question concerns the first key as it will be stored.
        // Declining here also keeps the dialog open.
        return keys[0].object != 0 || confirmed(messages_, kMsgNoObject);
    }
    void accept() override
    {
        // Local copies, so that declining a question leaves the session's record and entry as they
        // were.
        std::string rec = s_.working;
        ObjectEditRec e = s_.edit;
        const bool printed = checked(kIdLookPrinted);
        e.flags = static_cast<std::uint16_t>((e.flags & ~kEntryPrinted) | (printed ? kEntryPrinted : 0));
        LookupRec look;
        if (!takeKeys(look.keys)) return;
        // The three bits set from boxes are cleared first and the rest of the word is kept, so
        // options without a control here survive.
        std::uint32_t flags = textU32(rec, kTextFlags) & ~(kLookStretch | kLookOption | kLookNumberFormat);
        if (checked(kIdLookStretch)) flags |= kLookStretch;
        if (checked(kIdLookOption)) flags |= kLookOption;
        // Read before the number format, whose integer digits are worked out from this length and
        // the decimals.
        const int length = std::clamp(itemInt(&dialog_, kIdLookLength), 0, 0xFFFF);
        if (checked(kIdLookNumberFormat)) {
            flags |= kLookNumberFormat;
            const int decimals = std::clamp(itemInt(&dialog_, kIdLookDecimals), 0, 9);
            rec[kLookDecimals] = static_cast<char>(decimals);
            rec[kLookIntDigits] = static_cast<char>(lookupIntDigits(length, decimals));
        }
        e.flags = static_cast<std::uint16_t>((e.flags & ~kCharTypeMask) | charTypeShown());
        const auto align = static_cast<std::uint32_t>(checkedIndex(&dialog_, kIdLookAlignFirst, kIdLookAlignLast));
        // The old placement is cleared before the new one is put in; otherwise the bits would mix,
        // as 1 and 2 would give 3.
        flags = (flags & ~kTextAlignMask) | (align << kTextAlignShift);
        setTextU32(rec, kTextFlags, flags);
        // The limits count CP932 bytes, so the texts are cut after conversion, whatever the fields
        // let through.
        look.path = cutCp932(text(kIdLookFile), kLookPathMost);
        look.dataName = cutCp932(text(kIdLookDataName), kLookDataNameMost);
        // One question covers both texts, whether the file, the data name or both are blank.
        if ((IsEmptyStrFnB(look.path.c_str(), -1) || IsEmptyStrFnB(look.dataName.c_str(), -1)) &&
            !confirmed(messages_, kMsgBlank))
            return;
        if (length == 0 && !confirmed(messages_, kMsgNoLength)) return;
        // The length is kept twice, in the record and in the entry's dataLength, and both are
        // written from the same clamped value.
        setTextU16(rec, kTextLength, static_cast<std::uint16_t>(length));
        // The flags, digits and length must be in rec by now, as the lookup is encoded on top of
        // it.
        s_.working = encodeLookup(rec, look);
        e.dataLength = static_cast<std::uint16_t>(length);
        s_.edit = e;
        dialog_.accept();
    }
};

// Edits a history or return value object: the object it refers to, its name and which of the two
// kinds it is.
class HistoryDialog : public ObjectDialog {
public:
    HistoryDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                  labelformat::FormatMessages& messages)
        : ObjectDialog(owner, runner, sub, w, s, messages)
    {
        helpContext_ = kHelpHistory;
        buildDialog(dialog_, kHistoryTemplate, [this](int id) { command(id); });
        setItemInt(&dialog_, kIdHistObject, textU16(s_.working, kHistObject));
        limitItemLength(&dialog_, kIdHistName, static_cast<int>(kHistNameMost));
        ui::setItemText(&dialog_, kIdHistName, platform::text::utf8(historyName(s_.working)));
        // The kind comes from the session, not from the record; a kind other than return data
        // shows as history.
        ui::checkRadio(&dialog_, kIdHistHistory, kIdHistReturn,
                       s_.kind == lf::kKindReturnData ? kIdHistReturn : kIdHistHistory);
    }

private:
    int objectIn() { return std::clamp(itemInt(&dialog_, kIdHistObject), 0, 0xFFFF); }
    void ownCommand(int id) override
    {
        if (id != kIdHistPick) return;
        // The chooser starts from the number in the field, clamped to 16 bits. A cancel leaves the
        // number and the name as they are.
        auto object = static_cast<std::uint16_t>(objectIn());
        if (!sub_.referNumber(&dialog_, s_, object)) return;
        setItemInt(&dialog_, kIdHistObject, object);
        // An input object names the value by its prompt.
        if (const lf::FmtObjectEntry* e = entryOf(w_.doc, object); e && e->source() == lf::kSourceInput)
            ui::setItemText(&dialog_, kIdHistName,
                            platform::text::utf8(inputPrompt(*e, w_.doc.record(object - 1u).bytes())));
    }
    void accept() override
    {
        // The number is confirmed before the name, and declining either question returns to the
        // open dialog with nothing stored.
        const int object = objectIn();
        if (object == 0 && !confirmed(messages_, kMsgNoObject)) return;
        const std::string name =
            cutCp932(platform::text::cp932(ui::itemText(&dialog_, kIdHistName).value_or("")), kHistNameMost);
        if (IsEmptyStrFnB(name.c_str(), -1) && !confirmed(messages_, kMsgBlank)) return;
        const bool returnData = ui::itemChecked(&dialog_, kIdHistReturn).value_or(false);
        // Starts empty: the record is built anew from the number and the name, and nothing is
        // carried over from the old one.
        std::string rec;
        setHistory(rec, static_cast<std::uint16_t>(object), name);
        const lf::FmtObjectEntry* e = entryOf(w_.doc, object);
        // The entry is given the flags and data length of the object referred to. Without such an
        // object, for instance after a confirmed 0, both are passed as 0.
        setHistoryEntry(s_.edit, returnData, e ? e->flags : 0, e ? e->dataLength : 0);
        s_.working = std::move(rec);
        dialog_.accept();
    }
};

}  // namespace

DialogResult runLookupDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w, EditSession& s,
                             labelformat::FormatMessages& messages)
{
    // runner appears twice because runObjectDialog takes it first for itself and passes the
    // remaining arguments to the dialog's constructor.
    return runObjectDialog<LookupDialog>(runner, owner, runner, sub, w, s, messages);
}

DialogResult runHistoryDialog(QWidget* owner, DialogRunner& runner, SubDialogs& sub, const Workspace& w,
                              EditSession& s, labelformat::FormatMessages& messages)
{
    return runObjectDialog<HistoryDialog>(runner, owner, runner, sub, w, s, messages);
}

}  // namespace designer::app
