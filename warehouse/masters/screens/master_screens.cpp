/*
 * Builds a fixed table of specs for the master screens and opens a screen from the row that
 * matches a form name. Each row joins a list layout and an entry dialog to a factory that wraps a
 * record class in a RecordPort. A dialog field's property name must be in that port's property
 * table, and its column number counts the row's list columns from 1, so the three have to be
 * changed together. The unit row adds rules that act on the open dialog, and the partner rows add
 * one that words a refused save. The table is built at the first request and then stays unchanged.
 */
#include "warehouse/masters/screens/master_screens.h"

#include "warehouse/kit/code_name_dialog.h"
#include "warehouse/kit/messages.h"
#include "warehouse/masters/masters.h"
#include "warehouse/masters/screens/record_port.h"
#include "warehouse/users/person.h"
#include "warehouse/values/captions.h"

#include <QLineEdit>
#include <stdexcept>
#include <string>
#include <vector>

namespace masters::screens {
namespace {

using kit::CodeCheck;
using kit::EditMode;
using kit::FieldKind;
using kit::KeyFilter;
using kit::MasterField;
using kit::MasterListColumn;
using kit::MasterSpec;
using platform::ui::CellAlign;

// The properties every master has, and those of the wider shapes.
template <class Record>
std::vector<typename RecordPort<Record>::Property> codeAndName()
{
    // The member pointers are taken from the shared base and convert to pointers into Record, so
    // this compiles only for record classes that have CodeNameFields as an accessible base.
    return {{"Code", &CodeNameFields::Code, "code"}, {"Name", &CodeNameFields::Name, "name"}};
}

// Supplies UseCheck as the port's check, so a record class passed here needs that method. The user
// record is checked through DelCheck and therefore builds its port directly.
template <class Record>
std::unique_ptr<kit::MasterRecordPort> masterPort(std::unique_ptr<Record> record,
                                                  std::vector<typename RecordPort<Record>::Property> properties)
{
    return std::make_unique<RecordPort<Record>>(std::move(record), std::move(properties),
                                                [](Record& r) { return r.UseCheck(); });
}

std::unique_ptr<kit::MasterRecordPort> unitRecord()
{
    return masterPort(std::make_unique<Cls_Unit>(), codeAndName<Cls_Unit>());
}

std::unique_ptr<kit::MasterRecordPort> classRecord()
{
    auto record = std::make_unique<Cls_Class>();
    // The class record serves several tables; these screens keep part classes.
    record->TableName = "t_class";
    // Both table names are set before the record is moved into the port, as the local pointer is
    // empty after that.
    record->CheckTableName = "t_item";
    return masterPort(std::move(record), codeAndName<Cls_Class>());
}

std::unique_ptr<kit::MasterRecordPort> deptRecord()
{
    return masterPort(std::make_unique<Cls_Dept>(), codeAndName<Cls_Dept>());
}

std::unique_ptr<kit::MasterRecordPort> reasonRecord()
{
    auto properties = codeAndName<Cls_Reason>();
    // These names are the ones the reason dialog's two flag fields give as their property. A
    // spelling that differs between the two places is not caught by the compiler; it ends in the
    // port's std::logic_error.
    properties.push_back({"SendFlag", &ReasonFields::SendFlag, "sendflag"});
    properties.push_back({"UpdateFlag", &ReasonFields::UpdateFlag, "updateflag"});
    return masterPort(std::make_unique<Cls_Reason>(), std::move(properties));
}

template <class Record>
std::unique_ptr<kit::MasterRecordPort> partnerRecord()
{
    auto properties = codeAndName<Record>();
    // The temporary list is itself the range of the loop, so it lives until the loop ends, and
    // push_back copies each entry out of it. PartnerFields must be a base of Record for the member
    // pointers to convert.
    for (const typename RecordPort<Record>::Property& p :
         std::vector<typename RecordPort<Record>::Property>{{"Person", &PartnerFields::Person, "person"},
                                                            {"PostNo", &PartnerFields::PostNo, "postno"},
                                                            {"Address", &PartnerFields::Address, "address"},
                                                            {"Tel", &PartnerFields::Tel, "tel"},
                                                            {"Fax", &PartnerFields::Fax, "fax"},
                                                            {"Email", &PartnerFields::Email, "email"},
                                                            {"Memo", &PartnerFields::Memo, "memo"}})
        properties.push_back(p);
    return masterPort(std::make_unique<Record>(), std::move(properties));
}

std::unique_ptr<kit::MasterRecordPort> personRecord()
{
    using P = users::Cls_Person;
    // The user master has its own property names, UserId and UserName, in place of Code and Name.
    // They map to the columns id and name, and PRI maps to userlevel, so the lookups by name never
    // see the column names.
    return std::make_unique<RecordPort<P>>(std::make_unique<P>(),
                                           std::vector<RecordPort<P>::Property>{{"UserId", &P::UserId, "id"},
                                                                                {"UserName", &P::UserName, "name"},
                                                                                {"Password", &P::Password, "password"},
                                                                                {"PRI", &P::PRI, "userlevel"}},
                                           [](P& p) {
                                               // Only the logged-in user is refused.
                                               p.GetUserId = users::loginUser().id;
                                               // The login id is copied in at each check, not when
                                               // the port is made, so DelCheck runs with the user
                                               // logged in at that moment.
                                               return p.DelCheck();
                                           });
}

// The unit codes with a fixed name: the name box is locked on them and the
// name is saved as fixed.
const char* fixedUnitName(const std::string& code)
{
    // The comparison is exact: "01" is fixed, while "1" and "011" are not. The result is a string
    // literal or null, so callers test the pointer and need not copy the text.
    if (code == "01") return "g";
    if (code == "02") return "Kg";
    return nullptr;
}

// A fixed code typed into a new entry shows its name at once in the locked
// name box, so that the name saved is the name seen; another code opens
// the box again, empty for a name of its own.
void lockFixedUnitName(kit::CodeNameDialog& d)
{
    QLineEdit& name = d.box("Name");
    if (const char* fixed = fixedUnitName(d.box("Code").text().toStdString())) {
        // Typing "0" and then "1" makes the code "01": the name becomes "g" and the box is locked.
        name.setText(fixed);
        name.setEnabled(false);
    } else if (!name.isEnabled()) {
        // A disabled box is the only sign that its text was a fixed name. Going on from "01" to
        // "012" finds it disabled, so "g" is cleared and the box opened. Going from "05" to "06"
        // finds it enabled and leaves the user's own name alone.
        name.clear();
        name.setEnabled(true);
    }
}

// Two hooks share the work: filled sets the lock when the dialog is filled and starts watching the
// code box, and saving puts the fixed name in whatever the box holds by then.
const kit::MasterRules kUnitRules{
    .filled =
        [](kit::CodeNameDialog& d) {
            QLineEdit& code = d.box("Code");
            // The rule runs after every fill; the code box is watched once.
            if (!code.property("fixedUnitWatch").toBool()) {
                // The mark is kept on the widget itself, so it lasts as long as the box does.
                // Without it each fill would add one more connection, and a single keystroke would
                // run the lock several times.
                code.setProperty("fixedUnitWatch", true);
                // textEdited reports only what the user types, not setText, so filling the box by
                // code does not trigger the lock. Passing the dialog as context ends the
                // connection when the dialog is destroyed, which keeps the captured reference from
                // being used afterwards.
                QObject::connect(&code, &QLineEdit::textEdited, &d, [&d] { lockFixedUnitName(d); });
            }
            // In Add mode the box is opened whatever the code, and typing decides from there. In
            // any other mode it depends on the code: "01" leaves the name locked, "05" leaves it
            // open.
            d.box("Name").setEnabled(d.mode() == EditMode::Add || !fixedUnitName(code.text().toStdString()));
        },
    .saving =
        [](kit::CodeNameDialog& d) {
            // Covers rows where nobody typed a code, so the lock never wrote the name: an existing
            // "01" stored under another name is saved as "g".
            if (const char* name = fixedUnitName(d.box("Code").text().toStdString())) d.box("Name").setText(name);
        },
};

// A supplier or destination the record refused: the word the plant calls
// it by and the code, with what went wrong.
kit::MasterRules partnerRules(const char* wordKey)
{
    // Only the pointer to the key is captured, so the key text must outlive the rules; both
    // callers pass literals. The word itself is looked up when a message is made.
    return {.refused = [wordKey](const std::string& code, std::int32_t result, EditMode mode) {
        const std::string head = "【" + values::MemoWord(wordKey) + "】コード：「" + code + "」";
        // Result 0 means opposite things by mode: when adding, the code is already there; when
        // modifying, it is gone. Any other result gets the general message that asks for another
        // save. Adding "S001" with result 0 gives the head with 「S001」 followed by が既に存在します。
        if (mode == EditMode::Add && result == 0) return head + "が既に存在します。";
        if (mode == EditMode::Modify && result == 0) return head + "が存在していません。";
        return head + "の保存中にエラーが発生しました。もう一度保存してください。";
    }};
}

// Entries are separated by commas, each a stored value, a full-width colon and its text. The list
// columns and the dialog fields take the same constant, so both offer the same values and words.
constexpr const char* kFlagItems = "0：しない,1：する";
constexpr const char* kLevelItems = "0：管理権限,1：一般権限";

// The code is the key and must be filled in. The checks on leaving the box and on saving are
// separate arguments because the masters differ: the unit code is checked as a number both times,
// the department code only on leaving.
MasterField codeField(const char* label, KeyFilter filter, CodeCheck onLeave, CodeCheck onSave)
{
    return {.box = "edt_Code",
            .label = label,
            .property = "Code",
            .column = 1,
            .filter = filter,
            .onLeave = onLeave,
            .onSave = onSave,
            .required = true,
            .key = true};
}

// Only the box name and label vary; the name is trimmed and required. The partner dialogs do not
// use this helper, since their name is not marked required.
MasterField nameField(const char* box, const char* label)
{
    return {.box = box, .label = label, .property = "Name", .column = 2, .trim = true, .required = true};
}

// The array reference fixes the size at nine: a longer list does not compile, and a shorter one is
// filled up with zeros. Each number belongs to the column at the same position, so in the supplier
// row the 34 goes to the address, the fifth column. The first two columns also carry the word key.
std::vector<MasterListColumn> partnerColumns(const char* wordKey, const int (&blanks)[9], CellAlign postNo)
{
    return {{"コード", CellAlign::Center, blanks[0], wordKey},
            {"名称", CellAlign::Left, blanks[1], wordKey},
            {"担当者名", CellAlign::Left, blanks[2]},
            {"郵便番号", postNo, blanks[3]},
            {"住所", CellAlign::Left, blanks[4]},
            {"電話番号", CellAlign::Left, blanks[5]},
            {"FAX番号", CellAlign::Left, blanks[6]},
            {"E-Mailアドレス", CellAlign::Left, blanks[7]},
            {"備考", CellAlign::Left, blanks[8]}};
}

std::vector<MasterField> partnerFields(const char* codeLabel, const char* nameLabel, CodeCheck codeOnSave)
{
    MasterField code = codeField(codeLabel, KeyFilter::Code, CodeCheck::SingleByte, codeOnSave);
    code.onSaveMessage = kit::kDigitsOnly;
    // Written out instead of calling nameField, which would mark the name as required.
    MasterField name{.box = "edt_Name", .label = nameLabel, .property = "Name", .column = 2, .trim = true};
    // The column numbers 1 to 9 follow the order of partnerColumns. Inserting or moving a column
    // there means renumbering these fields and the print list as well.
    return {code,
            name,
            {.box = "edt_Person", .label = "担当者：", .property = "Person", .column = 3, .trim = true},
            {.box = "edt_PostNo", .label = "郵便番号：", .property = "PostNo", .column = 4},
            {.box = "edt_Address", .label = "住所：", .property = "Address", .column = 5, .trim = true},
            {.box = "edt_Tel", .label = "電話番号：", .property = "Tel", .column = 6},
            {.box = "edt_Fax", .label = "FAX番号：", .property = "Fax", .column = 7},
            {.box = "edt_Email", .label = "E-MAIL：", .property = "Email", .column = 8},
            {.box = "edt_Memo", .label = "備考：", .property = "Memo", .column = 9}};
}

const std::vector<int> kPartnerPrint = {1, 2, 3, 4, 5, 6, 7, 8, 9};

// The order of the push_back calls is the order MasterSpecs hands out. A member left out of a row
// takes its default, and the designated names must keep the order in which the struct declares
// them. The record member gets the factory function and not its result, so building the table
// creates no record.
std::vector<MasterSpec> makeSpecs()
{
    std::vector<MasterSpec> specs;
    specs.push_back({
        .form = kUnitGrid,
        .caption = "【単位】管理",
        .menuKey = "(&A)単位マスタ管理",
        .record = unitRecord,
        .columns = {{"単位コード", CellAlign::Center, 2}, {"単位名称", CellAlign::Left, 30}},
        .deleteCheck = true,
        .dialog = {.form = "Frm_BI_Unit",
                   .caption = "【単位】登録・修正",
                   .widthTwips = 6060,
                   .heightTwips = 2685,
                   .fields = {codeField("単位コード：", KeyFilter::Numeric, CodeCheck::Number, CodeCheck::Number),
                              nameField("edt_UnitName", "単位名称：")}},
        .rules = kUnitRules,
    });
    // Unlike the unit and department rows, this one names a list format and the columns to print,
    // here both of its columns.
    specs.push_back({
        .form = kClassGrid,
        .caption = "【部品分類】管理",
        .menuKey = "(&B)部品分類マスタ管理",
        .fontPoints = 8.25,
        .record = classRecord,
        .columns = {{"部品分類コード", CellAlign::Center, 2}, {"部品分類名称", CellAlign::Left, 30}},
        .deleteCheck = true,
        .formatKey = "ClassList",
        .printColumns = {1, 2},
        .headRecord = "＊＊＊＊＊部品分類リスト＊＊＊＊＊",
        .dialog = {.form = "Frm_BI_Class",
                   .caption = "【部品分類】登録・修正",
                   .widthTwips = 6045,
                   .heightTwips = 2685,
                   .fields = {codeField("部品分類コード：", KeyFilter::Code, CodeCheck::Number, CodeCheck::Number),
                              nameField("edt_ClassName", "部品分類名称：")}},
    });
    specs.push_back({
        .form = kDeptGrid,
        .caption = "【部品部門】管理",
        .menuKey = "(&C)部品部門マスタ管理",
        .record = deptRecord,
        .columns = {{"部品部門コード", CellAlign::Center, 2}, {"部品部門名称", CellAlign::Left, 30}},
        .deleteCheck = true,
        .dialog = {.form = "Frm_BI_Dept",
                   .caption = "【部品部門】登録・修正",
                   .widthTwips = 6045,
                   .heightTwips = 2685,
                   .fields = {codeField("部品部門コード：", KeyFilter::Code, CodeCheck::SingleByte, CodeCheck::None),
                              nameField("edt_DeptName", "部品部門名称：")}},
    });
    // The same word key goes to the columns and to the rules, so both look up the same word for
    // the partner.
    specs.push_back({
        .form = kSupplyGrid,
        .caption = "【仕入先】管理",
        .menuKey = "(&D)仕入先マスタ管理",
        .record = partnerRecord<Cls_Supply>,
        .columns = partnerColumns("TXT_SUP", {0, 4, 4, 0, 34, 4, 4, 6, 17}, CellAlign::Center),
        .deleteCheck = true,
        .formatKey = "SupplyList",
        .printColumns = kPartnerPrint,
        .dialog = {.form = "Frm_BI_Supply",
                   .caption = "【仕入先】登録・修正",
                   .widthTwips = 6045,
                   .heightTwips = 5715,
                   .fields = partnerFields("仕入先コード：", "仕入先名称：", CodeCheck::SingleByte)},
        .rules = partnerRules("TXT_SUP"),
    });
    // Shares its columns, fields and rules with the supplier row through the helpers. Apart from
    // texts and widths it differs in two choices: the postal code is aligned left, and the code is
    // not checked again on saving.
    specs.push_back({
        .form = kDestGrid,
        .caption = "【出庫先】管理",
        .menuKey = "(&E)出庫先マスタ管理",
        .record = partnerRecord<Cls_Dest>,
        .columns = partnerColumns("TXT_DEST", {0, 12, 7, 6, 34, 6, 7, 20, 26}, CellAlign::Left),
        .deleteCheck = true,
        .formatKey = "DestinationList",
        .printColumns = kPartnerPrint,
        .dialog = {.form = "Frm_BI_Dest",
                   .caption = "【出庫先】登録・修正",
                   .widthTwips = 6045,
                   .heightTwips = 5715,
                   .fields = partnerFields("出庫先コード：", "出庫先名称：", CodeCheck::None)},
        .rules = partnerRules("TXT_DEST"),
    });
    // Each flag takes two columns. Columns 3 and 4 have the item texts; columns 5 and 6 repeat
    // their headings without items. The dialog field for SendFlag therefore names column 5 and
    // text column 3, the one for UpdateFlag 6 and 4. Printing uses columns 1 to 4 and leaves the
    // second pair out.
    specs.push_back({
        .form = kReasonGrid,
        .caption = "【作業理由】管理",
        .menuKey = "(&F)作業理由マスタ管理",
        .record = reasonRecord,
        .columns = {{"作業理由コード", CellAlign::Center, 0},
                    {"作業理由名称", CellAlign::Left, 19},
                    {"ホスト送信区分", CellAlign::Center, 0, nullptr, kFlagItems},
                    {"最終入出庫日更新区分", CellAlign::Center, 0, nullptr, kFlagItems},
                    {"ホスト送信区分", CellAlign::Center, 0, nullptr, nullptr, true},
                    {"最終入出庫日更新区分", CellAlign::Center, 0, nullptr, nullptr, true}},
        .deleteCheck = true,
        .formatKey = "ReasonList",
        .printColumns = {1, 2, 3, 4},
        .dialog = {.form = "Frm_BI_Reason",
                   .caption = "【作業理由】登録・修正",
                   .widthTwips = 6060,
                   .heightTwips = 3825,
                   .fields = {codeField("作業理由コード：", KeyFilter::Numeric, CodeCheck::SingleByte, CodeCheck::None),
                              nameField("edt_ReasonName", "作業理由名称："),
                              {.kind = FieldKind::FlagList,
                               .box = "cmb_SendFlag",
                               .label = "ホスト送信区分：",
                               .property = "SendFlag",
                               .column = 5,
                               .textColumn = 3,
                               .required = true,
                               .items = kFlagItems},
                              {.kind = FieldKind::FlagList,
                               .box = "cmb_UpdFlag",
                               .label = "最終入出庫日更新区分：",
                               .property = "UpdateFlag",
                               .column = 6,
                               .textColumn = 4,
                               .required = true,
                               .items = kFlagItems}}},
    });
    // The key field is written out because it is bound to UserId and codeField is tied to Code.
    // The refusal text about the current user belongs with the check in personRecord, which hands
    // DelCheck the login id.
    specs.push_back({
        .form = kUserGrid,
        .caption = "【担当者】管理",
        .menuKey = "(&C)担当者マスタ管理",
        .record = personRecord,
        .columns = {{"担当者ID", CellAlign::Left, 4},
                    {"担当者名", CellAlign::Left, 5},
                    {"パスワード", CellAlign::Left, 4},
                    {"権限", CellAlign::Center, 6, nullptr, kLevelItems}},
        .deleteCheck = true,
        .refusedRowWarning = "カレントユーザーを削除できません！",
        .formatKey = "UserList",
        .printColumns = {1, 2, 3, 4},
        .fieldsEndWithComma = true,
        .dialog =
            {.form = "Frm_BI_UserMng",
             .caption = "【担当者】登録・修正",
             .widthTwips = 6045,
             .heightTwips = 3300,
             .fields =
                 {{.box = "edt_UserID",
                   .label = "担当者ID：",
                   .property = "UserId",
                   .column = 1,
                   .required = true,
                   .key = true},
                  {.box = "edt_UserName", .label = "担当者名称：", .property = "UserName", .column = 2, .trim = true},
                  {.kind = FieldKind::Password,
                   .box = "edt_UserPSW",
                   .label = "パスワード：",
                   .property = "Password",
                   .column = 3,
                   .onLeave = CodeCheck::SingleByte,
                   // Also when F5 saves without leaving the box: the
                   // terminals take single-byte passwords only.
                   .onSave = CodeCheck::SingleByte,
                   .onSaveMessage = kit::kSingleByteOnly,
                   .trim = true},
                  {.kind = FieldKind::Choice,
                   .box = "Opt_UserMng",
                   .label = "アクセス権限：",
                   .property = "PRI",
                   .column = 4,
                   .items = kLevelItems,
                   .box2 = "Opt_Usually"}}},
    });
    return specs;
}

}  // namespace

std::span<const kit::MasterSpec> MasterSpecs()
{
    // Built once, at the first call, and not changed afterwards. The spans and row references
    // given out therefore stay valid until the static is destroyed at program exit.
    static const std::vector<MasterSpec> specs = makeSpecs();
    return specs;
}

const kit::MasterSpec& MasterSpecOf(std::string_view form)
{
    // Compares the text, not the pointer, so a form name from any source matches. The reference
    // returned points into the static table and outlives the span used for the loop.
    for (const MasterSpec& s : MasterSpecs())
        if (form == s.form) return s;
    throw std::logic_error("no master screen " + std::string(form));
}

kit::MasterListScreen* OpenMasterScreen(std::string_view form, const kit::ScreenContext& context)
{
    // The caller gets a bare pointer to a new screen, and nothing here keeps or deletes it. An
    // unknown form throws from the lookup, so no screen is made. The row passed in is part of the
    // static table, so it remains in place while the screen is open.
    return new kit::MasterListScreen(MasterSpecOf(form), context);
}

}  // namespace masters::screens
