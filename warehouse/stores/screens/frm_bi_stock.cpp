/*
 * Lets a user add a warehouse or edit an existing one, taking its values from a row of the list
 * screen's grid and putting them back there after a save. One constexpr table, kFields, drives the
 * controls, the fill, the change test, the copy into the record and the write-back, so a new field
 * mostly needs a new table row and its enum entry. Confirm follows from comparing the controls
 * with the grid row, and filling_ silences that comparison while code sets the controls. A save
 * checks the fields, copies them to stock_, stores the record and only then touches the grid. In
 * Add mode the chosen warehouse type also presets and locks the rack dimensions.
 */
#include "warehouse/stores/screens/frm_bi_stock.h"

#include "call_order_options.h"

#include "platform/ui/flex_grid.h"
#include "platform/ui/message.h"
#include "platform/ui/screen.h"
#include "platform/vb.h"
#include "warehouse/frame/messages.h"
#include "warehouse/kit/combo.h"
#include "warehouse/kit/grid_screen.h"
#include "warehouse/kit/input.h"
#include "warehouse/kit/messages.h"
#include "warehouse/kit/screen_text.h"
#include "warehouse/kit/widget_text.h"
#include "warehouse/stores/cell_generation.h"
#include "warehouse/stores/stock_entry.h"
#include "warehouse/values/code_table.h"
#include "warehouse/values/text.h"
#include "warehouse/values/warehouse_codes.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>
#include <array>
#include <memory>

namespace stores::screens {
namespace {

namespace ui = platform::ui;
namespace codes = values::warehouse;
using kit::ControlKind;
using kit::EditMode;
using platform::vb::Trim;

constexpr int kWidth = 9240, kHeight = 7680;
constexpr int kLeftColumn = 120, kRightColumn = 4680;
// Two columns of captions and boxes, each filled from the top.
const kit::FieldLayout kLayout = {.lefts = {kLeftColumn, kRightColumn},
                                  .top = 180,
                                  .rowHeight = 400,
                                  .labelWidth = 1860,
                                  .boxGap = 1920,
                                  .boxWidth = 2500,
                                  .textByLimit = true,
                                  .markPrefix = "lblRequired_"};

using stores::Leave;

// How a list's item is compared with the row for the change test.
enum class Compare { Code, Word, GoodsWord };

// The key fields are the structure, locked once the warehouse exists.
struct StockField {
    // The table describes the control itself here; field.column is the grid column that
    // fillFromRow reads and IsModified compares with.
    kit::FieldRow field;
    Leave leave = Leave::None;  // the test when the box is left
    bool blankToAdd = false;    // blank when the dialog opens to add
    // The record's number the box holds.
    std::int16_t Cls_Stock::*whole = nullptr;
    // A row sets at most one of whole and number. copyToRecord parses the box's text into that
    // member and writeRow prints the member back into the grid, so both directions follow from
    // this one entry.
    double Cls_Stock::*number = nullptr;
    // A list: its items (null: the kinds of goods of the plant), a blank
    // item first, the colon after an item's code, the row's column of its
    // word (written to, and the change test's column by word).
    const char* items = nullptr;
    // With a blank first item, index 0 means nothing chosen. Without it index 0 is a real item,
    // which is what clearFields then selects.
    bool blankFirst = false;
    // The colon also decides how listCode cuts an item: the full-width one splits at the colon,
    // the plain one takes a single character.
    const char* colon = ":";
    // Text rows keep -1, which is never used as a column. Every list row must set it, because
    // writeRow writes the word of each list there.
    int wordColumn = -1;
    // GoodsWord marks the one list that has no code column in the grid; fill, clear, change test
    // and write-back each treat it apart from the others.
    Compare compare = Compare::Code;
};

using FK = kit::FieldKeys;
constexpr kit::FieldControl kList = kit::FieldControl::List;

// The fields in tab order, the left column's then the right's; the start
// bank is kept but never shown.
// clang-format off
constexpr std::array<StockField, 19> kFields = {{
    {.field = {.name = "edt_No", .caption = "倉庫番号：", .limit = 2, .keys = FK::Integer, .required = true, .key = true, .column = 1, .side = 0}, .leave = Leave::Code},
    {.field = {.name = "edt_Name", .caption = "倉庫名称：", .limit = 20, .column = 2, .side = 0}},
    {.field = {.name = "cmb_Type", .caption = "倉庫種類：", .kind = kList, .required = true, .key = true, .column = 14, .side = 0}, .items = codes::kTypeItems, .blankFirst = true, .colon = "：", .wordColumn = 3},
    {.field = {.name = "cmb_GoodsType", .caption = "管理対象：", .kind = kList, .required = true, .key = true, .side = 0}, .wordColumn = 30, .compare = Compare::GoodsWord},
    {.field = {.name = "edt_MaxBank", .caption = "最大棚数：", .limit = 2, .keys = FK::Integer, .required = true, .key = true, .column = 5, .side = 0}, .leave = Leave::PadThenCheck, .blankToAdd = true, .whole = &Cls_Stock::MaxBank},
    {.field = {.name = "edt_MaxLevel", .caption = "最大段数：", .limit = 2, .keys = FK::Integer, .required = true, .key = true, .column = 7, .side = 0}, .leave = Leave::PadThenCheck, .blankToAdd = true, .whole = &Cls_Stock::MaxLevel},
    {.field = {.name = "edt_MaxBay", .caption = "最大列数：", .limit = 1, .keys = FK::Integer, .required = true, .key = true, .column = 6, .side = 0}, .leave = Leave::PadIfVertical, .blankToAdd = true, .whole = &Cls_Stock::MaxBay},
    {.field = {.name = "edt_MaxMix", .caption = "最大仕切数：", .limit = 1, .keys = FK::Integer, .required = true, .key = true, .column = 8, .side = 0}, .leave = Leave::Check, .blankToAdd = true, .whole = &Cls_Stock::Maxmix},
    {.field = {.name = "cmb_WeightUnit", .caption = "重量単位：", .kind = kList, .required = true, .key = true, .column = 15, .side = 0}, .items = codes::kWeightUnitItems, .blankFirst = true, .colon = "：", .wordColumn = 9},
    {.field = {.name = "cmb_FifoFlg", .caption = "出庫順：", .kind = kList, .required = true, .column = 28, .side = 1}, .items = codes::kPickingItems, .wordColumn = 25, .compare = Compare::Word},
    {.field = {.name = "cmb_MixFlg", .caption = "混載区分：", .kind = kList, .required = true, .key = true, .column = 29, .side = 1}, .items = codes::kMixingItems, .wordColumn = 26, .compare = Compare::Word},
    {.field = {.name = "cmb_TanaFlg", .caption = "ﾛｹｰｼｮﾝ区分：", .kind = kList, .required = true, .key = true, .column = 27, .side = 1}, .items = codes::kLocationItems, .wordColumn = 24, .compare = Compare::Word},
    {.field = {.name = "edt_Length", .caption = "セル長さ：", .limit = 8, .keys = FK::Decimal, .key = true, .column = 10, .side = 1}, .leave = Leave::Check, .blankToAdd = true, .number = &Cls_Stock::Length},
    {.field = {.name = "edt_Height", .caption = "セル高さ：", .limit = 8, .keys = FK::Decimal, .key = true, .column = 11, .side = 1}, .leave = Leave::Check, .blankToAdd = true, .number = &Cls_Stock::Height},
    {.field = {.name = "edt_Width", .caption = "セル幅：", .limit = 8, .keys = FK::Decimal, .key = true, .column = 12, .side = 1}, .leave = Leave::Check, .blankToAdd = true, .number = &Cls_Stock::Width},
    {.field = {.name = "edt_MaxWeight", .caption = "セル最大支え重量：", .limit = 8, .keys = FK::Decimal, .key = true, .column = 13, .side = 1}, .leave = Leave::Check, .blankToAdd = true, .number = &Cls_Stock::MaxWeight},
    {.field = {.name = "Cmb_InSet", .caption = "入庫作業方式：", .kind = kList, .column = 22, .side = 1}, .items = codes::kHandlingUnitItems, .blankFirst = true, .colon = "：", .wordColumn = 18, .compare = Compare::Word},
    {.field = {.name = "Cmb_OutSet", .caption = "出庫作業方式：", .kind = kList, .column = 23, .side = 1}, .items = codes::kHandlingUnitItems, .blankFirst = true, .colon = "：", .wordColumn = 19, .compare = Compare::Word},
    {.field = {.name = "edt_StartNo", .limit = 2, .keys = FK::Integer, .key = true, .column = 4}, .leave = Leave::PadThenCheck},
}};
// The fields by their place in kFields.
enum Field : std::size_t { fNo, fName, fType, fGoodsType, fMaxBank, fMaxLevel, fMaxBay, fMaxMix, fWeightUnit, fFifo,
    fMix, fTana, fLength, fHeight, fWidth, fMaxWeight, fInSet, fOutSet, fStartNo, kFieldCount };
// clang-format on
static_assert(kFieldCount == 19);

// Finds the index from the element's address, so f must be a reference into kFields itself. A loop
// that copied the rows would give a meaningless index.
std::size_t at(const StockField& f)
{
    return static_cast<std::size_t>(&f - kFields.data());
}

bool isText(const StockField& f)
{
    return f.field.kind == kit::FieldControl::Text;
}

// A null items pointer selects the goods kinds, which come from a function call and not from a
// constant in the table.
std::vector<std::string> itemsOf(const StockField& l)
{
    return kit::FieldWalkDialog::listItems(l.items ? l.items : codes::GoodsKindItems());
}

// A list item's code: before a full-width colon, else its first character.
std::string listCode(const StockField& l, const std::string& item)
{
    // The string_view makes this a comparison of text; comparing two const char pointers would
    // compare addresses. With the plain colon an item such as "2:word" gives "2", and an empty
    // item gives an empty code, since substr(0, 1) is valid on an empty string.
    return l.colon == std::string_view("：") ? kit::FieldWalkDialog::codeOf(item, l.colon) : item.substr(0, 1);
}

bool numeric(const std::string& text)
{
    return platform::vb::IsNumeric(text);
}

}  // namespace

// The dialog's controls, bound once when it is built: a name its table
// lacks, or a field of another kind than its row, fails there.
struct Frm_BI_Stock::Controls : kit::TableFields<kFields> {
    // Needs the widgets to exist already, as every reference is looked up by name here.
    Controls(const kit::ControlMap& m, const FieldWalkDialog& d);
    // The boxes of a failed dimension check, by its field.
    std::array<QLineEdit*, 5> dimensions() const
    {
        // The order is bank, bay, level, mix, weight, which differs from the order in Field.
        // checkFields indexes this array with the field number of a failed check, so the two must
        // stay in step; at() throws if the number is out of range.
        return {&box<fMaxBank>(), &box<fMaxBay>(), &box<fMaxLevel>(), &box<fMaxMix>(), &box<fMaxWeight>()};
    }

    // These are references to widgets the dialog holds, not owned objects, so they must not be
    // used after those widgets are gone.
    QLabel& panMsg;
    QProgressBar& pb;
    QPushButton& confirm;
    CallOrderOptions callOrders;
};

Frm_BI_Stock::Controls::Controls(const kit::ControlMap& m, const FieldWalkDialog& d)
    : TableFields(d),
      panMsg(m.get<QLabel>("Pan_Msg")),
      pb(m.get<QProgressBar>("pb")),
      confirm(m.get<QPushButton>("SCmd_Confirm"))
{
}

// The order matters: buildControls sets ui_, which c() and everything after it depend on, and the
// row is loaded before the buttons and the key fields are set from what was loaded.
Frm_BI_Stock::Frm_BI_Stock(kit::MasterListScreen& list, EditMode mode)
    : FieldWalkDialog(list, list.vsFG(), mode, {"Frm_BI_Stock", "【倉庫】登録・修正", kWidth, kHeight}), list_(list)
{
    buildControls();
    new ui::FocusHighlight(this);
    kit::FormLayout(*this);

    ui::FlexGrid& g = list_.vsFG();
    // Row 0 is the header, so the last data row is rows() - 1. With a header and four rows, rows()
    // is 5 and Next is on for rows 1 to 3 and off for row 4.
    nextButton().setEnabled(current() < g.rows() - 1);
    beforeButton().setEnabled(g.rows() > 1);
    fillFromRow();
    // fillFromRow may have switched Confirm on, because the type rule can change boxes in Add
    // mode. A dialog that has just opened starts with it off.
    c().confirm.setEnabled(false);
    // A blank number marks a row that is not stored yet, and only then may the structure be typed
    // in.
    SetStructureFieldsEnabled(Trim(c().box<fNo>().text().toStdString()).empty());
    kit::SwitchTimer(false);
}

// Defined here and not in the header because the unique_ptr to Controls needs the complete type to
// delete it.
Frm_BI_Stock::~Frm_BI_Stock() = default;

// Collects all rows first, turns them into widgets with buildRows, then binds them by name in
// Controls. A row added after buildRows would get no widget, and Controls would not find it.
void Frm_BI_Stock::buildControls()
{
    // addFields returns where the fields end, and each later group is placed downwards from there.
    int frameTop = addFields(kFields, kLayout) + 120;
    CallOrderOptions::addRows(rows_, texts_, frameTop, {kLeftColumn, kRightColumn});
    frameTop += 1200;
    // Label and bar share one line and start hidden; write shows them only while the cells of a
    // new warehouse are being made.
    rows_.push_back({.kind = ControlKind::Label,
                     .name = "Pan_Msg",
                     .caption = "棚データ生成中．．．",
                     .rect = {kLeftColumn, frameTop, 3000, 300},
                     .start = kit::StartState::Hidden});
    rows_.push_back({.kind = ControlKind::Progress,
                     .name = "pb",
                     .rect = {kLeftColumn + 3000, frameTop, 5600, 300},
                     .start = kit::StartState::Hidden});
    buildRows();
    ui_ = std::make_unique<Controls>(controls_, *this);

    // Adding the first item to an empty combo box selects it and emits a change signal. The flag
    // keeps that from being taken for a user's change.
    filling_ = true;
    for (const StockField& f : kFields) {
        // Every point passes; a second one is caught when the box is left.
        if (f.leave != Leave::None) fieldBox(at(f)).installEventFilter(this);
        if (f.field.kind != kList) continue;
        QComboBox& combo = fieldList(at(f));
        if (f.blankFirst) combo.addItem(QString());
        for (const std::string& item : itemsOf(f)) combo.addItem(kit::qs(item));
    }
    filling_ = false;
    // Bound after the lists are filled; from here a change of the call orders runs the same
    // Confirm test as a change of a field.
    ui_->callOrders.bind(controls_, *this, [this] { RefreshConfirmButton(); });
}

// The rule runs only for a type picked by the user in Add mode. In Modify mode the dimensions
// belong to an existing warehouse, and during a fill the boxes still to be set would be
// overwritten.
void Frm_BI_Stock::fieldChanged(std::size_t field)
{
    RefreshConfirmButton();
    if (field == fType && !filling_ && mode_ == EditMode::Add) applyTypeRule();
}

// The type list's items use the full-width colon, so "1：word" gives "1".
std::string Frm_BI_Stock::typeCode() const
{
    return codeOf(c().list<fType>().currentText().toStdString(), "：");
}

// Reads the grid row and not the database, so the controls and the later change test start from
// the same values.
void Frm_BI_Stock::fillFromRow()
{
    filling_ = true;
    for (const StockField& l : kFields) {
        if (isText(l)) {
            // In Add mode the dimensions and sizes start empty even if the row has text there; the
            // type rule then fills those it knows.
            const bool blank = l.blankToAdd && mode_ == EditMode::Add;
            fieldBox(at(l)).setText(blank ? QString() : kit::qs(rowText(l.field.column)));
            continue;
        }
        QComboBox& combo = fieldList(at(l));
        if (l.compare == Compare::GoodsWord) {
            // By its word; a row of another word keeps the list unchosen.
            const std::string word = rowText(l.wordColumn);
            const std::vector<std::string> items = itemsOf(l);
            combo.setCurrentIndex(-1);
            // An item here is a code character, a plain colon and the word, so substr(2) gives
            // "abc" from "1:abc". Each item must have at least two characters, since substr throws
            // when the start lies beyond the end.
            for (std::size_t i = 0; i < items.size(); ++i)
                if (items[i].substr(2) == word) combo.setCurrentIndex(static_cast<int>(i));
            continue;
        }
        showField(at(l), rowText(l.field.column));
    }
    // Columns 20 and 21 hold the codes of the two call orders; the words stand in 16 and 17.
    ShowCallOut(rowText(20), rowText(21));
    filling_ = false;
    if (mode_ == EditMode::Add) applyTypeRule();
    // Needed although applyTypeRule refreshes too: that is skipped in Modify mode and returns
    // early when the type has no rule.
    RefreshConfirmButton();
}

// Prepares the dialog for the next new warehouse. The goods kind is left as chosen, while every
// other list goes back to its first item.
void Frm_BI_Stock::clearFields()
{
    filling_ = true;
    for (const StockField& f : kFields)
        if (isText(f))
            fieldBox(at(f)).clear();
        else if (f.compare != Compare::GoodsWord)
            fieldList(at(f)).setCurrentIndex(0);
    ShowCallOut("1", "1");
    filling_ = false;
    applyTypeRule();
}

// Presets and locks the bank, bay, level and mix boxes for the chosen type. A type without a rule
// leaves all of them as they are, including locks set by an earlier type.
void Frm_BI_Stock::applyTypeRule()
{
    const TypeRule* rule = TypeRuleOf(typeCode());
    if (!rule) return;
    // The earlier state is put back at the end instead of plain false, so a call made during a
    // fill would not end that fill's silence too soon.
    const bool wasFilling = filling_;
    filling_ = true;
    const std::pair<QLineEdit*, const RackDimension*> dims[] = {{&c().box<fMaxBank>(), &rule->bank},
                                                                {&c().box<fMaxBay>(), &rule->bay},
                                                                {&c().box<fMaxLevel>(), &rule->level},
                                                                {&c().box<fMaxMix>(), &rule->mix}};
    for (const auto& [box, d] : dims) {
        // A null value means the rule has no preset, and the box is emptied so that a value of the
        // previous type does not stay behind.
        box->setText(d->value ? kit::qs(d->value) : QString());
        box->setEnabled(!d->locked);
    }
    c().box<fMaxBay>().setMaxLength(rule->bayDigits);
    auto& start = c().box<fStartNo>();
    start.setEnabled(!rule->startLocked);
    // Only a blank start number is filled in, so one that is already there survives a change of
    // type.
    if (rule->startWhenBlank && Trim(start.text().toStdString()).empty()) start.setText(kit::qs(rule->startWhenBlank));
    filling_ = wasFilling;
    RefreshConfirmButton();
}

bool Frm_BI_Stock::IsModified() const
{
    // The shown boxes by their text; the lists by their code or word.
    for (const StockField& l : kFields) {
        // The start bank has no caption and is not on view, so a value the type rule put there
        // does not count as a change by itself.
        if (isText(l) && l.field.caption && fieldValue(at(l)) != rowText(l.field.column)) return true;
        if (isText(l) || l.compare == Compare::GoodsWord) continue;
        const std::string item = fieldList(at(l)).currentText().toStdString();
        // A list is compared by its code or by its word, each with the matching grid column; the
        // word column is used where the table says Compare::Word.
        const bool byCode = l.compare == Compare::Code;
        if ((byCode ? codeOf(item, l.colon) : wordOf(item, l.colon)) != rowText(byCode ? l.field.column : l.wordColumn))
            return true;
    }
    // In Add mode the call orders and the goods kind do not count as input by themselves; only the
    // fields tested above can switch Confirm on.
    if (mode_ != EditMode::Modify) return false;
    const std::string callOut = BuildCallOut();
    // The code has two characters, one per direction. For "12", "1" is compared with column 20 and
    // "2" with column 21.
    if (callOut.substr(0, 1) != rowText(20) || callOut.substr(1, 1) != rowText(21)) return true;
    const std::string goods = c().list<fGoodsType>().currentText().toStdString();
    // Drops the code and the colon before comparing the word. The size test lets an unchosen list
    // compare as an empty word, where substr(2) would throw.
    return (goods.size() > 2 ? goods.substr(2) : std::string()) != rowText(30);
}

// Does nothing during a fill, when half the controls still show old values and would compare as
// changed. Whoever ends a fill has to call it again.
void Frm_BI_Stock::RefreshConfirmButton()
{
    if (filling_) return;
    c().confirm.setEnabled(IsModified());
}

// The fields concerned are those with .key in kFields; the others stay as they are.
void Frm_BI_Stock::SetStructureFieldsEnabled(bool enabled)
{
    openKeyFields(enabled);
}

std::string Frm_BI_Stock::BuildCallOut() const
{
    return c().callOrders.code();
}

void Frm_BI_Stock::ShowCallOut(const std::string& in, const std::string& out)
{
    c().callOrders.show(in, out);
}

// Stops at the first failed test, so the order here is the order in which the user is told.
// copyToRecord relies on these tests having passed.
bool Frm_BI_Stock::checkFields()
{
    // Gives an empty code both for a list without a choice (index -1) and for the blank first
    // item, so one test covers both.
    const auto chosen = [this](Field f) {
        const QComboBox& combo = fieldList(f);
        const std::string item = combo.currentText().toStdString();
        return combo.currentIndex() < 0 || item.empty() ? std::string() : listCode(kFields[f], item);
    };
    const Controls& u = c();
    QLineEdit& no = u.box<fNo>();
    if (Trim(text(no)).empty()) return refuse(&no, kit::kRequired);
    if (!numeric(text(no))) return refuse(&no, kit::kDigitsOnly, true, true);
    for (const Field list : {fType, fGoodsType, fTana, fFifo, fMix})
        if (chosen(list).empty()) return refuse(&fieldList(list), kit::kRequired);
    const std::string type = typeCode();
    // The order is bank, bay, level, mix, not the order of the boxes on the dialog.
    const DimensionTexts dims{fieldValue(fMaxBank), fieldValue(fMaxBay), fieldValue(fMaxLevel), fieldValue(fMaxMix)};
    const std::array<QLineEdit*, 5> dimensionBoxes = u.dimensions();
    if (const auto failed = CheckDimensions(type, dims))
        return refuse(dimensionBoxes.at(static_cast<std::size_t>(failed->field)), failed->message, true,
                      failed->box == CheckBox::Warning);
    if (chosen(fWeightUnit).empty()) return refuse(&u.list<fWeightUnit>(), kit::kRequired);
    // The sizes and the weight are optional: an empty box passes, and only text that is not a
    // number is refused.
    for (const Field size : {fLength, fHeight, fWidth, fMaxWeight})
        if (!fieldValue(size).empty() && !numeric(fieldValue(size))) return refuse(&fieldBox(size), kit::kDigitsOnly);
    // Only a new warehouse gets cells from its dimensions.
    if (c().box<fMaxWeight>().isEnabled())
        if (const auto failed = CheckCellCount(type, dims))
            return refuse(dimensionBoxes.at(static_cast<std::size_t>(failed->field)), failed->message);
    return true;
}

// Must run after checkFields, because it takes the first character of list items without testing
// for an empty one.
void Frm_BI_Stock::copyToRecord()
{
    const auto item = [](const QComboBox& combo) { return combo.currentText().toStdString(); };
    stock_.StockNo = fieldValue(fNo);
    stock_.Name = Trim(fieldValue(fName));
    stock_.StockType = typeCode();
    // Stores the position in the list, not the code in the item's text, so the goods kinds must
    // stay in the order of their stored values. No choice would count as 0.
    stock_.flag1 = std::to_string(std::max(0, c().list<fGoodsType>().currentIndex()));
    // These three flags are numbers made from the item's leading digit: '2' - '0' gives 2.
    for (const auto& [list, flag] : {std::pair{&c().list<fTana>(), &Cls_Stock::CellFlag},
                                     {&c().list<fFifo>(), &Cls_Stock::FIFOFlag},
                                     {&c().list<fMix>(), &Cls_Stock::MixFlag}})
        stock_.*flag = static_cast<std::int16_t>(item(*list)[0] - '0');
    stock_.StartNo = NumberOf(fieldValue(fStartNo));
    // Covers the dimensions, sizes and weight through the member pointers in the table; the start
    // number has none and is set on its own above.
    for (const StockField& f : kFields) {
        if (f.whole) stock_.*f.whole = WholeOf(fieldValue(at(f)));
        if (f.number) stock_.*f.number = NumberOf(fieldValue(at(f)));
    }
    stock_.WeightUnit = codeOf(item(c().list<fWeightUnit>()), "：");
    // Both handling lists may stay blank. The record then gets the code for not set and not an
    // empty string.
    const std::string in = codeOf(item(c().list<fInSet>()), "："), out = codeOf(item(c().list<fOutSet>()), "：");
    stock_.InMode = in.empty() ? codes::kHandlingUnitNotSet : in;
    stock_.OutMode = out.empty() ? codes::kHandlingUnitNotSet : out;
    stock_.CallOut = BuildCallOut();
}

// Runs check, copy, store and grid update in that order; a refusal at either of the first stages
// returns before the grid is changed, so the list shows only what was stored.
Frm_BI_Stock::SaveOutcome Frm_BI_Stock::write()
{
    if (!checkFields()) return SaveOutcome::FieldRefused;
    copyToRecord();
    std::int32_t rc = 0;
    if (mode_ == EditMode::Add) {
        c().panMsg.show();
        auto& bar = c().pb;
        bar.show();
        // The window's events run between the cells.
        runHeld([&] {
            kit::ProgressRun run(this);
            // Starting at -1 lets the first report through even when it is 0 percent.
            int shown = -1;
            rc = AddStockWithCells(stock_, [&](int percent) {
                // Many cells can share one percent: if 37 is reported ten times in a row, the bar
                // and the progress step move once.
                if (percent == shown) return;
                shown = percent;
                bar.setValue(percent);
                run.step(percent, 100);
            });
        });
        // Hidden before the result is looked at, so a failed run does not leave the bar on the
        // dialog.
        bar.hide();
        c().panMsg.hide();
    } else {
        rc = stock_.Update();
    }
    // The record has shown why; the input stays for correction.
    if (rc < 1) return SaveOutcome::RecordRefused;
    list_.renumber();
    // Must come before clearFields, because it takes the list words from the controls and not from
    // the record.
    writeRow();
    ui::FlexGrid& g = list_.vsFG();
    if (mode_ == EditMode::Add) {
        // The saved row is complete now, so an empty one is added and made current for the next
        // entry.
        g.setRows(g.rows() + 1);
        g.setRow(g.rows() - 1);
        clearFields();
        c().box<fNo>().setFocus();
    }
    beforeButton().setEnabled(current() > 1);
    list_.setRowCommands();
    // Comes last because clearFields and the type rule may have switched Confirm on again for the
    // new empty row.
    c().confirm.setEnabled(false);
    return SaveOutcome::Saved;
}

// Writes the stored values into the current grid row, so that a following change test compares
// with what was saved.
void Frm_BI_Stock::writeRow()
{
    ui::FlexGrid& g = list_.vsFG();
    const int r = current();
    const auto set = [&](int column, const std::string& text) { g.setCell(r, column, text); };
    set(1, stock_.StockNo);
    set(2, stock_.Name);
    set(4, std::to_string(static_cast<int>(stock_.StartNo)));
    // Prints the record's numbers and not the typed text, so the grid shows the values as they
    // were parsed.
    for (const StockField& f : kFields) {
        if (f.whole) set(f.field.column, std::to_string(stock_.*f.whole));
        if (f.number) set(f.field.column, NumberShown(stock_.*f.number));
    }
    set(16, codes::CallOrderWord(stock_.CallOut.substr(0, 1)));
    set(17, codes::CallOrderWord(stock_.CallOut.substr(1, 1)));
    set(20, stock_.CallOut.substr(0, 1));
    set(21, stock_.CallOut.substr(1, 1));
    // This loop also writes the two handling lists, but the four lines after it replace those
    // cells from the record. A blank choice then shows as the not-set code and word.
    for (const StockField& l : kFields) {
        if (isText(l)) continue;
        const std::string item = fieldList(at(l)).currentText().toStdString();
        if (l.compare == Compare::GoodsWord) {
            set(l.wordColumn, item.size() > 2 ? item.substr(2) : std::string());
            continue;
        }
        set(l.wordColumn, wordOf(item, l.colon));
        set(l.field.column, listCode(l, item));
    }
    set(18, codes::HandlingUnitWord(stock_.InMode));
    set(19, codes::HandlingUnitWord(stock_.OutMode));
    set(22, stock_.InMode);
    set(23, stock_.OutMode);
}

// Moving loads the record and leaves it at that: writing the list row's
// values back on every load would overwrite newer changes of other users.
// A new row's structure fields stay open whatever its type's rule locked.
void Frm_BI_Stock::fill(bool appending)
{
    fillFromRow();
    if (appending) SetStructureFieldsEnabled(true);
}

void Frm_BI_Stock::focusAfterMove()
{
    QLineEdit& name = c().box<fName>();
    // A blank number means a new row, where typing starts with the number. On an existing
    // warehouse that box is locked, so the name is the first one to edit.
    if (Trim(fieldValue(fNo)).empty()) {
        c().box<fNo>().setFocus();
    } else {
        kit::HighlightText(name);
        name.setFocus();
    }
    // Loading the row may have switched Confirm on, though the user has typed nothing yet.
    c().confirm.setEnabled(false);
}

void Frm_BI_Stock::saveRefusedOnMove()
{
    // In Add mode the focus is left where the refused check put it.
    if (mode_ == EditMode::Modify) c().box<fName>().setFocus();
}

// The test a box makes when it is left; false when it took the focus back.
bool Frm_BI_Stock::leaveCheck(QObject* watched)
{
    for (const StockField& b : kFields) {
        if (!isText(b)) continue;
        QLineEdit& box = fieldBox(at(b));
        if (watched != &box) continue;
        // The last argument tells whether the type is "1", which the bay box needs because its
        // padding depends on the type. The type is read at this moment, so a later change of type
        // does not pad the box again.
        const LeftBox left = LeaveBox(b.leave, box.text().toStdString(), typeCode() == "1");
        // The padded text is shown only when the test supplies one; otherwise the typed text
        // stays.
        if (left.shown) box.setText(kit::qs(*left.shown));
        if (left.stands) return true;
        frame::WarningBox(kit::kDigitsOnly);
        box.setFocus();
        return false;
    }
    // A watched object that is no text box of the table has nothing to test.
    return true;
}

bool Frm_BI_Stock::eventFilter(QObject* watched, QEvent* event)
{
    // The warning box and the setFocus in leaveCheck cause further focus events; leaving_ keeps
    // those from starting the test again. A closing dialog is not tested, so the user is not held
    // back by a half-typed number.
    if (event->type() == QEvent::FocusOut && !closing() && !leaving_) {
        leaving_ = true;
        leaveCheck(watched);
        leaving_ = false;
    }
    // The event is always passed on, whatever the test found, so the box can finish its own
    // handling of the lost focus.
    return QDialog::eventFilter(watched, event);
}

}  // namespace stores::screens
