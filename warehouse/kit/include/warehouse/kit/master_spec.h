// The row a master list screen is made of: its record as a port, the
// list's columns, the edit dialog's fields and the few rules a member
// screen adds. The list and its edit dialog both read it; neither needs
// the other's header for it.
#pragma once

#include "platform/ui/flex_grid.h"
#include "warehouse/kit/record_walk_dialog.h"
#include "warehouse/values/messages.h"

#include <QDialog>
#include <QPushButton>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

class CodeNameDialog;
class MasterListScreen;

// The record a master screen lists, saves and deletes through, whatever
// its class: the class's operations and its properties by name.
class MasterRecordPort {
public:
    virtual ~MasterRecordPort() = default;
    virtual std::int32_t list() = 0;    // rows into the query result file, or -1
    virtual std::int32_t add() = 0;     // 1 added; below 1 refused (the class may have said why)
    virtual std::int32_t update() = 0;  // 1 ran; -1 failed
    virtual std::int32_t remove() = 0;  // 1 ran; 0 or -1 refused or failed
    // Negative when the code may not be deleted (in use, or the logged-in
    // user); asked only by screens whose spec checks.
    virtual std::int32_t useCheck() = 0;
    // Rows the last update or remove changed.
    virtual std::int32_t rowsChanged() const = 0;
    // Set by an add that found the key (only some classes set it).
    virtual bool itemExist() const = 0;
    virtual void clearItemExist() = 0;
    virtual std::string get(std::string_view property) const = 0;
    virtual void set(std::string_view property, const std::string& value) = 0;
    // The most CP932 bytes the property's column takes (0: no limit known).
    virtual std::size_t bytes(std::string_view property) const = 0;
};

// One list column after the running number: header (after the [MEMOSET]
// word of wordKey, when given), cell alignment, the blanks that widen the
// header, the code list it shows its codes through, hidden.
struct MasterListColumn {
    const char* header = "";
    platform::ui::CellAlign align = platform::ui::CellAlign::Left;
    int blanks = 0;
    const char* wordKey = nullptr;
    const char* codes = nullptr;  // "0：しない,1：する"
    bool hidden = false;
    // A code list that holds the plant's words, made when the list loads
    // (instead of codes).
    std::string (*codesOf)() = nullptr;
    // A number column: its decimals when the list loads ("#,0.000"); null:
    // the text as it comes.
    int (*decimalsOf)() = nullptr;
};

// A filter of a list that lists only when asked (Cmd_Search): a box, or a
// code list whose first item (dashes) means none; its value goes into the
// record's property before each listing.
enum class FilterKind { Text, CodeList };
struct MasterFilterField {
    FilterKind kind = FilterKind::Text;
    const char* box = "";
    const char* labelName = "";
    const char* label = "";  // before the box
    const char* property = "";
    int left = 0;  // twips in the filter bar; the label stands before it
    int labelWidth = 1200;
    int width = 1200;
    int limit = 0;
    // A code list's "code：name" rows into the query result file: the count.
    std::function<std::int32_t()> items = {};
};

// A grid column whose trimmed text the delete walk gives the record.
struct MasterDeleteKey {
    const char* property = "";
    int column = 1;
};

enum class FieldKind {
    Text,      // a one-line box
    Password,  // a box showing "*"; untouched, the stored password is kept
    FlagList,  // a drop-down of an empty item and items (code and word)
    Choice,    // two option buttons, box and box2, for the two items
};
enum class KeyFilter { None, Code, Numeric };
// NumberWarned: digits asked for; anything else is warned about and
// saved all the same.
enum class CodeCheck { None, Number, SingleByte, NumberWarned };

// One field of the edit dialog.
struct MasterField {
    FieldKind kind = FieldKind::Text;
    const char* box = "";
    const char* label = "";
    const char* property = "";  // of the record
    int column = 0;             // the grid column it shows (a flag: its code)
    int textColumn = -1;        // a flag or choice: the column showing its word
    KeyFilter filter = KeyFilter::None;
    CodeCheck onLeave = CodeCheck::None;
    CodeCheck onSave = CodeCheck::None;
    const char* onSaveMessage = nullptr;  // null: the check's own text
    bool trim = false;                    // saved without blanks at either end
    bool required = false;
    bool key = false;             // the record's key: open only on a new row
    const char* items = nullptr;  // a flag or choice: "0：しない,1：する"
    const char* box2 = nullptr;   // a choice: the second option button
};

struct MasterDialogSpec {
    const char* form = "";
    const char* caption = "";
    int widthTwips = 6045;
    int heightTwips = 2685;
    std::vector<MasterField> fields = {};  // the key first
};

// A dialog of a screen's own, with the two step commands the list sets
// before it shows the dialog (both required).
struct MasterEditor {
    std::unique_ptr<QDialog> dialog;
    QPushButton* before = nullptr;
    QPushButton* next = nullptr;
};

// What a member screen adds to the skeleton.
struct MasterRules {
    // After the dialog's fields were filled from a row (a field locked for
    // some codes).
    std::function<void(CodeNameDialog&)> filled = {};
    // After the checks passed, before the record takes the fields.
    std::function<void(CodeNameDialog&)> saving = {};
    // The message for a save the record refused: the code typed, the
    // record's result and whether it was an add; empty for none (the class
    // has spoken).
    std::function<std::string(const std::string& code, std::int32_t result, EditMode)> refused = {};
    // An edit dialog of the screen's own over the list's current row, on
    // the same protocol (SCmd_Before, SCmd_Next, SCmd_Confirm, SCmd_Cancel
    // over the grid's rows), for a record too wide for the field table.
    std::function<MasterEditor(MasterListScreen&, EditMode)> editor = {};
    // Asked before anything is deleted: false refuses the delete (the rule
    // has said why).
    std::function<bool(const MasterListScreen&)> mayDelete = {};
};

struct MasterSpec {
    const char* form = "";
    const char* caption = "";
    const char* menuKey = "";  // the main window's menu entry
    double fontPoints = 9;
    std::function<std::unique_ptr<MasterRecordPort>()> record = {};
    std::vector<MasterListColumn> columns = {};  // grid columns 1 onward
    bool deleteCheck = false;
    // A row the check refuses is warned about at once with this text
    // instead of being counted with the rows in use.
    const char* refusedRowWarning = nullptr;
    const char* formatKey = nullptr;  // [Format] key; null: no Print
    std::vector<int> printColumns = {};
    const char* headRecord = nullptr;  // the one field of the head record
    bool fieldsEndWithComma = false;
    MasterDialogSpec dialog = {};
    MasterRules rules = {};
    // Filters of a list read on Cmd_Search only (none: read when shown).
    std::vector<MasterFilterField> filter = {};
    // What the delete walk sets from a row (none: the dialog's key field
    // from column 1).
    std::vector<MasterDeleteKey> deleteKeys = {};
};

// The texts of the family.
inline constexpr const char* kMasterChanged = "データが変更されています。保存しますか？";
using values::kRequired;
inline constexpr const char* kNothingToPrint = "印刷対象データがありません！";
using values::kRecordGone;
// "他の部分に使われているので、" + count + "削除できません。"
std::string InUseMessage(int count);

}  // namespace kit
