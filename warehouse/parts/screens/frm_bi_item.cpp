#include "warehouse/parts/screens/frm_bi_item.h"

#include "item_location.h"
#include "item_picture_slots.h"

#include "platform/ui/flex_grid.h"
#include "platform/ui/message.h"
#include "platform/ui/screen.h"
#include "platform/vb.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/kit/combo.h"
#include "warehouse/kit/input.h"
#include "warehouse/kit/messages.h"
#include "warehouse/kit/screen_text.h"
#include "warehouse/kit/widget_text.h"
#include "warehouse/parts/screens/frm_itemgrid.h"
#include "warehouse/parts/screens/item_columns.h"
#include "warehouse/values/code_table.h"
#include "warehouse/values/lookups.h"
#include "warehouse/values/text.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <optional>

namespace parts::screens {
namespace {

namespace ui = platform::ui;
using kit::EditMode;
using platform::vb::Trim;

constexpr int kDialogWidth = 13800, kDialogHeight = 8400;
constexpr const char* kFlagItems[] = {"0：しない", "1：する"};
// Three columns of captions and boxes, row by row in tab order.
const kit::FieldLayout kLayout = {.lefts = {240, 4740, 9240},
                                  .top = 1800,
                                  .rowHeight = 420,
                                  .labelWidth = 1800,
                                  .boxGap = 1800,
                                  .boxWidth = 2100,
                                  .textByLimit = false,
                                  .markPrefix = "lblMark_"};

// When a field other than the key is open: always, by the location rule,
// unless [SYSTEM] TRACK is "0".
enum class Open { Always, Location, Track };
constexpr int kNoList = -1, kFlagList = -2;
constexpr int kPartsWarehouses = 10;  // the InitCBData list of the parts warehouses

// A text is held to its column's CP932 bytes; a code takes letters and
// digits, a number's filter single-byte keys only.
struct ItemField {
    kit::FieldRow field;
    std::string Cls_Item::*property;
    Open open = Open::Always;
    int nameColumn = -1;  // a list: where its name (a flag: its mark) goes back
    int list = kNoList;   // the InitCBData list, or the two flag items
    // A text: what a new part's box starts with and an empty row's box
    // takes; a flag: its first choice.
    const char* start = "";
};

using FK = kit::FieldKeys;
constexpr kit::FieldControl kList = kit::FieldControl::List;

// The 28 fields in tab order: row by row across the dialog's columns.
// clang-format off
constexpr std::array<ItemField, 28> kFields = {{
    {.field = {.name = "edt_Code", .caption = "部品コード：", .limit = 32, .keys = FK::Code, .required = true, .key = true, .column = kCode}, .property = &Cls_Item::Code},
    {.field = {.name = "edt_Type", .caption = "部品型式：", .limit = 32, .keys = FK::Bytes, .key = true, .column = kType}, .property = &Cls_Item::itemtype},
    {.field = {.name = "edt_QM740", .caption = "QM-740部品コード：", .limit = 16, .keys = FK::Bytes, .required = true, .key = true, .column = kQm740}, .property = &Cls_Item::QM740},
    {.field = {.name = "edt_Name", .caption = "部品名称：", .limit = 50, .keys = FK::Bytes, .column = kName}, .property = &Cls_Item::Name},
    {.field = {.name = "edt_Period", .caption = "有効期限：", .limit = 4, .keys = FK::Code, .required = true, .column = kPeriod, .right = true}, .property = &Cls_Item::Period, .start = "0"},
    {.field = {.name = "cmb_Stock", .caption = "倉庫：", .kind = kList, .column = kStockNo}, .property = &Cls_Item::StockNo, .open = Open::Location, .list = kPartsWarehouses},
    {.field = {.name = "cmb_CheckFlag", .caption = "棚卸区分：", .kind = kList, .required = true, .column = kCheckCode}, .property = &Cls_Item::CheckFlag, .nameColumn = kCheckShown, .list = kFlagList, .start = "1"},
    {.field = {.name = "cmb_Cell", .caption = "棚番：", .kind = kit::FieldControl::EditList, .limit = 6, .column = kCellNo}, .property = &Cls_Item::CellNo, .open = Open::Location},
    {.field = {.name = "cmb_TrackFlag", .caption = "追跡区分：", .kind = kList, .required = true, .column = kTrackCode}, .property = &Cls_Item::TrackFlag, .open = Open::Track, .nameColumn = kTrackShown, .list = kFlagList},
    {.field = {.name = "cmb_Class", .caption = "所属分類：", .kind = kList, .column = kClassCode}, .property = &Cls_Item::Class_Code, .nameColumn = kClassName, .list = values::kClassList},
    {.field = {.name = "edt_ScaleNo", .caption = "秤番号：", .limit = 1, .keys = FK::Digits, .required = true, .column = kScale, .right = true}, .property = &Cls_Item::Scaleno, .start = "0"},
    {.field = {.name = "cmb_Dept", .caption = "所属部門：", .kind = kList, .column = kDeptCode}, .property = &Cls_Item::Dept_Code, .nameColumn = kDeptName, .list = values::kDeptList},
    {.field = {.name = "edt_Weight", .caption = "単位重量：", .limit = 8, .keys = FK::Decimal, .required = true, .column = kWeight, .right = true}, .property = &Cls_Item::Weight, .start = "0"},
    {.field = {.name = "edt_Length", .caption = "長さ：", .limit = 9, .keys = FK::Decimal, .column = kLength, .right = true, .unit = "mm"}, .property = &Cls_Item::Length},
    {.field = {.name = "edt_Tare", .caption = "風袋量：", .limit = 8, .keys = FK::Decimal, .required = true, .column = kTare, .right = true}, .property = &Cls_Item::Tare, .start = "0"},
    {.field = {.name = "edt_Width", .caption = "幅：", .limit = 9, .keys = FK::Decimal, .column = kWidth, .right = true, .unit = "mm"}, .property = &Cls_Item::Width},
    {.field = {.name = "edt_Price", .caption = "単価：", .limit = 8, .keys = FK::Decimal, .required = true, .column = kPrice, .right = true, .unit = "円"}, .property = &Cls_Item::Price, .start = "0"},
    {.field = {.name = "edt_Height", .caption = "高さ：", .limit = 9, .keys = FK::Decimal, .column = kHeight, .right = true, .unit = "mm"}, .property = &Cls_Item::Height},
    {.field = {.name = "edt_Memo1", .caption = "部品備考1：", .limit = 32, .keys = FK::Bytes, .column = kMemo1}, .property = &Cls_Item::memo1},
    {.field = {.name = "Cmb_Case_Unit", .caption = "ケース単位：", .kind = kList, .column = kCaseUnitCode}, .property = &Cls_Item::CaseUnit_Code, .nameColumn = kCaseUnitName, .list = values::kUnitList},
    {.field = {.name = "edt_Memo2", .caption = "部品備考2：", .limit = 16, .keys = FK::Bytes, .column = kMemo2}, .property = &Cls_Item::Memo2},
    {.field = {.name = "cmb_Unit", .caption = "単位：", .kind = kList, .column = kUnitCode}, .property = &Cls_Item::Unit_Code, .nameColumn = kUnitName, .list = values::kUnitList},
    {.field = {.name = "edt_Memo3", .caption = "部品備考3：", .limit = 16, .keys = FK::Bytes, .column = kMemo3}, .property = &Cls_Item::Memo3},
    {.field = {.name = "cmb_Supply", .caption = "仕入先：", .kind = kList, .column = kSupplyCode}, .property = &Cls_Item::Supply_Code, .nameColumn = kSupplyName, .list = values::kSupplyList},
    {.field = {.name = "edt_Memo4", .caption = "部品備考4：", .limit = 16, .keys = FK::Bytes, .column = kMemo4}, .property = &Cls_Item::Memo4},
    {.field = {.name = "edt_Content", .caption = "ケース入数：", .limit = 6, .keys = FK::Decimal, .column = kContent, .right = true}, .property = &Cls_Item::Content},
    {.field = {.name = "edt_Memo5", .caption = "部品備考5：", .limit = 16, .keys = FK::Bytes, .column = kMemo5}, .property = &Cls_Item::Memo5},
    {.field = {.name = "edt_baseLine", .caption = "基準在庫数：", .limit = 6, .keys = FK::Digits, .column = kBaseline, .right = true}, .property = &Cls_Item::baseLine},
}};

// The fields by their place in kFields.
enum Field : std::size_t { fCode, fType, fQm740, fName, fPeriod, fStock, fCheckFlag, fCell, fTrackFlag, fClass,
    fScaleNo, fDept, fWeight, fLength, fTare, fWidth, fPrice, fHeight, fMemo1, fCaseUnit, fMemo2, fUnit, fMemo3,
    fSupply, fMemo4, fContent, fMemo5, fBaseLine, kFieldCount };
// clang-format on
static_assert(kFieldCount == 28);

std::size_t at(const ItemField& f)
{
    return static_cast<std::size_t>(&f - kFields.data());
}

bool isText(const ItemField& f)
{
    return f.field.kind == kit::FieldControl::Text;
}

int atoCheck()
{
    return static_cast<int>(platform::vb::Val(frame::program().settings.text("SYSTEM", "ATOCHECK")));
}

std::string trackSetting()
{
    return Trim(frame::program().settings.text("SYSTEM", "TRACK"));
}

}  // namespace

// The dialog's controls, bound once when it is built: a name its table
// lacks, or a field of another kind than its row, fails there.
struct Frm_BI_Item::Controls : kit::TableFields<kFields> {
    Controls(const kit::ControlMap& m, const FieldWalkDialog& d);

    QPushButton& confirm;
};

Frm_BI_Item::Controls::Controls(const kit::ControlMap& m, const FieldWalkDialog& d)
    : TableFields(d),

      confirm(m.get<QPushButton>("SCmd_Confirm"))
{
}

Frm_BI_Item::Frm_BI_Item(Frm_ItemGrid& list, EditMode mode)
    : FieldWalkDialog(list, list.vsFG(), mode, {"Frm_BI_Item", kItemDialogCaption, kDialogWidth, kDialogHeight}),
      list_(list),
      slots_(std::make_unique<ItemPictureSlots>()),
      location_(std::make_unique<ItemLocation>(item_))
{
    ui::WaitCursor wait;
    buildControls();
    new ui::FocusHighlight(this);
    fillCombos();

    ui::FlexGrid& g = list_.vsFG();
    // Next on the last stored part goes on to a new one.
    nextButton().setEnabled(mode_ == EditMode::Modify || current() < g.rows() - 1);
    beforeButton().setEnabled(mode_ == EditMode::Add ? g.rows() > 2 : current() > 1);
    fillFromRow(false);
    loadLocation(mode_ == EditMode::Add);
    c().confirm.setEnabled(false);
    EnableKeyFields(Trim(text(c().box<fCode>())).empty());
    stockTest();
    kit::FormLayout(*this);
    loadPictures();
    kit::SwitchTimer(false);
}

Frm_BI_Item::~Frm_BI_Item() = default;

void Frm_BI_Item::buildControls()
{
    addFields(kFields, kLayout);
    ItemLocation::addRows(rows_);
    ItemPictureSlots::addRows(rows_, texts_, kDialogWidth);
    buildRows();
    slots_->bind(controls_, *this);
    ui_ = std::make_unique<Controls>(controls_, *this);
    c().list<fCell>().installEventFilter(this);
    c().box<fQm740>().installEventFilter(this);
    location_->bind(controls_, c().list<fStock>(), c().list<fCell>(), *this, [this] { SetConfirmState(); });
}

void Frm_BI_Item::fieldChanged(std::size_t field)
{
    if (field == fStock) warehouseChanged();
    SetConfirmState();
}

void Frm_BI_Item::fillCombos()
{
    filling_ = true;
    for (const ItemField& f : kFields) {
        if (f.field.kind != kList) continue;
        QComboBox& combo = fieldList(at(f));
        if (f.list == kFlagList) {
            for (const char* item : kFlagItems) combo.addItem(kit::qs(item));
        } else if (f.list == kPartsWarehouses) {
            kit::FillComboFromResult(combo, item_.InitCBData(f.list), true, false, 0);
            location_->fillStandby();
            continue;
        } else {
            kit::FillComboFromResult(combo, item_.InitCBData(f.list), true, false, 0);
            combo.insertItem(0, QString());
        }
        combo.setCurrentIndex(0);
    }
    kit::FindComboItem(c().list<fCheckFlag>(), "1", true);
    // TRACK is "0" or "1"; anything else leaves the flag at "0".
    kit::FindComboItem(c().list<fTrackFlag>(), trackSetting() == "1" ? "1" : "0", true);
    filling_ = false;
    location_->ready = true;
}

// The row's values into the fields; the location is loadLocation's.
void Frm_BI_Item::fillFromRow(bool keepCode)
{
    filling_ = true;
    for (const ItemField& f : kFields) {
        if (f.open == Open::Location) continue;
        const std::string value = rowText(f.field.column);
        if (isText(f)) {
            if (keepCode && f.field.column == kCode) continue;
            // An empty row's box takes the field's start.
            showField(at(f), value.empty() ? f.start : value);
        } else if (f.list != kFlagList || !value.empty()) {
            // A stored code no longer in its list shows the blank item.
            showField(at(f), value);
        }
    }
    if (Trim(text(c().box<fQm740>())).empty()) c().box<fQm740>().setText(kit::qs(NextDeviceNo(item_)));
    filling_ = false;
}

void Frm_BI_Item::loadLocation(bool onNewRow)
{
    item_.Code = text(c().box<fCode>());
    item_.itemtype = text(c().box<fType>());
    location_->load(onNewRow, rowText(kStockNo), rowText(kCellNo));
    LockStoredLocation(text(c().box<fCode>()), text(c().box<fType>()));
}

void Frm_BI_Item::stockTest()
{
    item_.Code = text(c().box<fCode>());
    item_.itemtype = text(c().box<fType>());
    location_->stockTest();
}

void Frm_BI_Item::LockStoredLocation(const std::string& partCode, const std::string& type)
{
    location_->lock(partCode, type);
}

void Frm_BI_Item::EnableKeyFields(bool enabled)
{
    openKeyFields(enabled);
    if (atoCheck() == 1 && mode_ == EditMode::Add) {
        auto& box = c().box<fCode>();
        box.setText(kit::qs(std::to_string(item_.atoChck())));
        box.setEnabled(false);
    }
    if (trackSetting() == "0") c().list<fTrackFlag>().setEnabled(false);
}

void Frm_BI_Item::warehouseChanged()
{
    if (!location_->ready || filling_) return;
    location_->warehouseChanged(mode_ == EditMode::Modify, rowText(kStockNo), rowText(kCellNo));
}

// The candidate cells, asked afresh each time the list opens.
void Frm_BI_Item::fillCellList()
{
    if (!location_->fillCells(mode_ == EditMode::Add, text(c().box<fCode>()), text(c().box<fType>())))
        SetConfirmState();
}

void Frm_BI_Item::loadPictures()
{
    slots_->load(text(c().box<fCode>()), text(c().box<fType>()));
    SetConfirmState();
}

void Frm_BI_Item::choosePicture(int slot, const ItemPicture& picture)
{
    slots_->show(slot, picture);
    SetConfirmState();
}

const ItemPicture& Frm_BI_Item::picture(int slot) const
{
    return slots_->picture(slot);
}

void Frm_BI_Item::ChooseItemPicture(int slot)
{
    using namespace std::string_literals;
    const std::string path = kit::ChooseOpenFile(
        this, "", "BMP File (*.BMP)\0*.BMP\0PNG File (*.PNG)\0*.PNG\0JPG File (*.JPG)\0*.jpg\0"s, "Open Image");
    if (path.empty()) return;
    std::string error;
    const std::optional<ItemPicture> chosen = parts::ChooseItemPicture(path, error);
    if (!chosen) {
        frame::ErrorBox(kPictureRefused, error);
        return;
    }
    choosePicture(slot, *chosen);
}

bool Frm_BI_Item::IsDataChanged() const
{
    if (text(c().box<fCode>()) != rowText(kCode) || text(c().box<fType>()) != rowText(kType)) return true;
    if (mode_ != EditMode::Modify) return false;
    const bool located = location_->located();
    for (const ItemField& f : kFields) {
        if (f.field.column == kCode || f.field.column == kType) continue;
        if (f.open == Open::Location && !located) continue;
        const std::string shown = isText(f) ? fieldValue(at(f)) : code(fieldList(at(f)));
        if (shown != rowText(f.field.column)) return true;
    }
    return location_->changed() || slots_->changed();
}

void Frm_BI_Item::SetConfirmState()
{
    if (filling_ || controls_.rows().empty()) return;
    c().confirm.setEnabled(IsDataChanged());
}

// The fields as typed into the record, checked there in their order; the
// first that fails says why and where.
bool Frm_BI_Item::checkFields()
{
    for (const ItemField& f : kFields) item_.*f.property = fieldValue(at(f));
    const bool adding = mode_ == EditMode::Add;
    const auto refused = CheckItemEntry(item_, {.adding = adding,
                                                .located = location_->located(),
                                                .standbyLocated = location_->standbyLocated(),
                                                .storedDeviceNo = adding ? "" : rowText(kQm740),
                                                .storedCell = adding ? "" : rowText(kCellNo)});
    if (!refused) return true;
    const auto field = std::find_if(kFields.begin(), kFields.end(),
                                    [&](const ItemField& f) { return refused->field && f.property == refused->field; });
    QWidget* input = field == kFields.end() ? nullptr : &fieldControl(at(*field));
    return refuse(input, refused->message, refused->onlyIfEnabled);
}

// The quantities take the plant's decimals, and the boxes show them so.
void Frm_BI_Item::copyToRecord()
{
    const bool contentGiven = !item_.Content.empty();
    NormaliseItemEntry(item_);
    filling_ = true;
    if (contentGiven) showField(fContent, item_.Content);
    showField(fWeight, item_.Weight);
    filling_ = false;
}

Frm_BI_Item::SaveOutcome Frm_BI_Item::write()
{
    if (!checkFields()) return SaveOutcome::FieldRefused;
    copyToRecord();
    if (!SaveItemEntry(item_, mode_ == EditMode::Add, location_->located())) return SaveOutcome::RecordRefused;
    list_.renumber();
    writeRow();
    location_->saved();
    slots_->store(item_.Code, item_.itemtype);
    if (!nextButton().isEnabled()) clearForNext();
    if (current() > 2) beforeButton().setEnabled(true);
    list_.setRowCommands();
    c().confirm.setEnabled(false);
    EnableKeyFields(mode_ == EditMode::Add);
    return SaveOutcome::Saved;
}

void Frm_BI_Item::writeRow()
{
    ui::FlexGrid& g = list_.vsFG();
    const int r = current();
    const bool located = location_->located();
    for (const ItemField& f : kFields) {
        std::string value = item_.*f.property;
        if (f.open == Open::Location && !located) value.clear();
        if (f.field.column == kQm740) value = text(c().box<fQm740>());
        g.setTextMatrix(r, f.field.column, value);
        if (f.nameColumn < 0) continue;
        const std::string item = fieldList(at(f)).currentText().toStdString();
        g.setTextMatrix(r, f.nameColumn, f.list == kFlagList ? FlagMark(value) : values::ComboName(item));
    }
    g.setTextMatrix(r, kMixNo, located ? item_.MixNo : std::string());
}

// The fields emptied for the next part; the flags, the period and the
// default pair's box stay as they were.
void Frm_BI_Item::clearForNext()
{
    ui::FlexGrid& g = list_.vsFG();
    g.setRows(g.rows() + 1);
    g.setRow(current() + 1);
    filling_ = true;
    location_->ready = false;
    for (const ItemField& f : kFields) {
        if (isText(f) && &f != &kFields[fPeriod]) fieldBox(at(f)).setText(kit::qs(f.start));
        if (f.field.kind == kList && f.list != kFlagList && fieldList(at(f)).count() > 0)
            fieldList(at(f)).setCurrentIndex(0);
    }
    location_->ready = true;
    item_.Code.clear();
    item_.itemtype.clear();
    location_->clearForNext();
    c().box<fQm740>().setText(kit::qs(NextDeviceNo(item_)));
    filling_ = false;
    if (c().box<fCode>().isEnabled()) c().box<fCode>().setFocus();
    loadPictures();
}

// The row's fields, its location and pictures; a new row keeps the code
// the plant numbers automatically.
void Frm_BI_Item::fill(bool appending)
{
    fillFromRow(appending && atoCheck() == 1);
    loadLocation(appending);
    stockTest();
    loadPictures();
}

void Frm_BI_Item::focusAfterMove()
{
    QLineEdit& name = c().box<fName>();
    QLineEdit& codeBox = c().box<fCode>();
    if (Trim(text(codeBox)).empty() && atoCheck() == 0 && codeBox.isEnabled()) {
        codeBox.setFocus();
    } else if (name.isEnabled()) {
        name.setFocus();
        kit::HighlightText(name);
    }
    SetConfirmState();
}

bool Frm_BI_Item::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &c().list<fCell>() && event->type() == QEvent::MouseButtonPress) fillCellList();
    if (const int slot = slots_->clicked(watched, *event); slot >= 0) {
        ChooseItemPicture(slot);
        return true;
    }
    if (watched == &c().box<fQm740>() && event->type() == QEvent::FocusOut && !closing() && !leaving_) {
        const auto why = static_cast<QFocusEvent*>(event)->reason();
        if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason &&
            !platform::vb::IsNumeric(text(c().box<fQm740>()))) {
            leaving_ = true;
            frame::ErrorBox(kit::kDigitsOnly);
            c().box<fQm740>().setFocus();
            leaving_ = false;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace parts::screens
