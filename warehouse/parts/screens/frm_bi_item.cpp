#include "warehouse/parts/screens/frm_bi_item.h"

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

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QToolTip>
#include <QValidator>
#include <array>
#include <optional>
#include <tuple>

namespace parts::screens {
namespace {

namespace ui = platform::ui;
using kit::ControlKind;
using kit::EditMode;
using platform::vb::Trim;

constexpr int kDialogWidth = 13800, kDialogHeight = 8400;
constexpr int kRowTop = 1800, kRowHeight = 420, kColumnWidth = 4500, kLabelWidth = 1800;
constexpr const char* kFlagItems[] = {"0：しない", "1：する"};

enum class Kind { Text, List, Cell };
enum class Keys { None, Code, Digits, Decimal };
// When a field is open: always, only for a new part, by the location rule,
// unless [SYSTEM] TRACK is "0".
enum class Open { Always, Key, Location, Track };
constexpr int kNoList = -1, kFlagList = -2;
constexpr int kPartsWarehouses = 10;  // the InitCBData list of the parts warehouses

// A part code holds letters and digits only, as the code filter lets
// through; a key it drops is said beside the box, not in a message box,
// which would take the keys typed after it and lose them from the code.
constexpr const char* kRefusedMark = "特殊な記号が含まれています。";
void sayRefusedKey(QLineEdit& box, const char* text)
{
    QToolTip::showText(box.mapToGlobal(QPoint(0, box.height())), kit::qs(text), &box);
}

struct ItemField {
    const char* name;
    const char* caption;
    Kind kind;
    int limit;  // characters, and CP932 bytes of a text
    Keys keys;
    bool marked;     // a red "*" beside the caption
    int column;      // of the list row: the text, or a list's code
    int nameColumn;  // a list: where its name (a flag: its mark) goes back
    Open open;
    std::string Cls_Item::*property;
    int list = kNoList;  // the InitCBData list, or the two flag items
    // A text: what a new part's box starts with and an empty row's box
    // takes; a flag: its first choice.
    const char* start = "";
    const char* unit = nullptr;
    bool right = false;
};

// The 28 fields in tab order: row by row across the dialog's columns.
// clang-format off
constexpr std::array<ItemField, 28> kFields = {{
    {"edt_Code", "部品コード：", Kind::Text, 32, Keys::Code, true, kCode, -1, Open::Key, &Cls_Item::Code},
    {"edt_Type", "部品型式：", Kind::Text, 32, Keys::None, false, kType, -1, Open::Key, &Cls_Item::itemtype},
    {"edt_QM740", "QM-740部品コード：", Kind::Text, 16, Keys::None, true, kQm740, -1, Open::Key, &Cls_Item::QM740},
    {"edt_Name", "部品名称：", Kind::Text, 50, Keys::None, false, kName, -1, Open::Always, &Cls_Item::Name},
    {"edt_Period", "有効期限：", Kind::Text, 4, Keys::Code, true, kPeriod, -1, Open::Always, &Cls_Item::Period, kNoList, "0", nullptr, true},
    {"cmb_Stock", "倉庫：", Kind::List, 0, Keys::None, false, kStockNo, -1, Open::Location, &Cls_Item::StockNo, kPartsWarehouses},
    {"cmb_CheckFlag", "棚卸区分：", Kind::List, 0, Keys::None, true, kCheckCode, kCheckShown, Open::Always, &Cls_Item::CheckFlag, kFlagList, "1"},
    {"cmb_Cell", "棚番：", Kind::Cell, 6, Keys::None, false, kCellNo, -1, Open::Location, &Cls_Item::CellNo},
    {"cmb_TrackFlag", "追跡区分：", Kind::List, 0, Keys::None, true, kTrackCode, kTrackShown, Open::Track, &Cls_Item::TrackFlag, kFlagList},
    {"cmb_Class", "所属分類：", Kind::List, 0, Keys::None, false, kClassCode, kClassName, Open::Always, &Cls_Item::Class_Code, values::kClassList},
    {"edt_ScaleNo", "秤番号：", Kind::Text, 1, Keys::Digits, true, kScale, -1, Open::Always, &Cls_Item::Scaleno, kNoList, "0", nullptr, true},
    {"cmb_Dept", "所属部門：", Kind::List, 0, Keys::None, false, kDeptCode, kDeptName, Open::Always, &Cls_Item::Dept_Code, values::kDeptList},
    {"edt_Weight", "単位重量：", Kind::Text, 8, Keys::Decimal, true, kWeight, -1, Open::Always, &Cls_Item::Weight, kNoList, "0", nullptr, true},
    {"edt_Length", "長さ：", Kind::Text, 9, Keys::Decimal, false, kLength, -1, Open::Always, &Cls_Item::Length, kNoList, "", "mm", true},
    {"edt_Tare", "風袋量：", Kind::Text, 8, Keys::Decimal, true, kTare, -1, Open::Always, &Cls_Item::Tare, kNoList, "0", nullptr, true},
    {"edt_Width", "幅：", Kind::Text, 9, Keys::Decimal, false, kWidth, -1, Open::Always, &Cls_Item::Width, kNoList, "", "mm", true},
    {"edt_Price", "単価：", Kind::Text, 8, Keys::Decimal, true, kPrice, -1, Open::Always, &Cls_Item::Price, kNoList, "0", "円", true},
    {"edt_Height", "高さ：", Kind::Text, 9, Keys::Decimal, false, kHeight, -1, Open::Always, &Cls_Item::Height, kNoList, "", "mm", true},
    {"edt_Memo1", "部品備考1：", Kind::Text, 32, Keys::None, false, kMemo1, -1, Open::Always, &Cls_Item::memo1},
    {"Cmb_Case_Unit", "ケース単位：", Kind::List, 0, Keys::None, false, kCaseUnitCode, kCaseUnitName, Open::Always, &Cls_Item::CaseUnit_Code, values::kUnitList},
    {"edt_Memo2", "部品備考2：", Kind::Text, 16, Keys::None, false, kMemo2, -1, Open::Always, &Cls_Item::Memo2},
    {"cmb_Unit", "単位：", Kind::List, 0, Keys::None, false, kUnitCode, kUnitName, Open::Always, &Cls_Item::Unit_Code, values::kUnitList},
    {"edt_Memo3", "部品備考3：", Kind::Text, 16, Keys::None, false, kMemo3, -1, Open::Always, &Cls_Item::Memo3},
    {"cmb_Supply", "仕入先：", Kind::List, 0, Keys::None, false, kSupplyCode, kSupplyName, Open::Always, &Cls_Item::Supply_Code, values::kSupplyList},
    {"edt_Memo4", "部品備考4：", Kind::Text, 16, Keys::None, false, kMemo4, -1, Open::Always, &Cls_Item::Memo4},
    {"edt_Content", "ケース入数：", Kind::Text, 6, Keys::Decimal, false, kContent, -1, Open::Always, &Cls_Item::Content, kNoList, "", nullptr, true},
    {"edt_Memo5", "部品備考5：", Kind::Text, 16, Keys::None, false, kMemo5, -1, Open::Always, &Cls_Item::Memo5},
    {"edt_baseLine", "基準在庫数：", Kind::Text, 6, Keys::Digits, false, kBaseline, -1, Open::Always, &Cls_Item::baseLine, kNoList, "", nullptr, true},
}};

// The fields by their place in kFields.
enum Field : std::size_t { fCode, fType, fQm740, fName, fPeriod, fStock, fCheckFlag, fCell, fTrackFlag, fClass,
    fScaleNo, fDept, fWeight, fLength, fTare, fWidth, fPrice, fHeight, fMemo1, fCaseUnit, fMemo2, fUnit, fMemo3,
    fSupply, fMemo4, fContent, fMemo5, fBaseLine, kFieldCount };
// clang-format on
static_assert(kFieldCount == kFields.size());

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
struct Frm_BI_Item::Controls {
    explicit Controls(const kit::ControlMap& m);
    template <Field f>
    QLineEdit& box() const
    {
        static_assert(kFields[f].kind == Kind::Text);
        return *boxes[f];
    }
    template <Field f>
    QComboBox& combo() const
    {
        static_assert(kFields[f].kind != Kind::Text);
        return *combos[f];
    }
    QLineEdit& box(const ItemField& f) const { return *boxes.at(index(f)); }
    QComboBox& combo(const ItemField& f) const { return *combos.at(index(f)); }
    static std::size_t index(const ItemField& f) { return static_cast<std::size_t>(&f - kFields.data()); }
    // The field's input: its box or its combo box; null for none.
    QWidget* input(std::string Cls_Item::*property) const;

    QComboBox &stock2, &cell2;
    QCheckBox &chkStock, &chkStock2;
    QLabel& lblCell2;
    QPushButton& confirm;
    // Per field of kFields: its box (a text) or its combo box (a list).
    std::array<QLineEdit*, kFields.size()> boxes{};
    std::array<QComboBox*, kFields.size()> combos{};
    std::array<QLabel*, kItemPictureSlots> image{};
    std::array<QLineEdit*, kItemPictureSlots> imageName{};
};

Frm_BI_Item::Controls::Controls(const kit::ControlMap& m)
    : stock2(m.get<QComboBox>("Cmb_Stock2")), cell2(m.get<QComboBox>("Cmb_Cell2")),
      chkStock(m.get<QCheckBox>("Chk_Stock")), chkStock2(m.get<QCheckBox>("Chk_Stock2")),
      lblCell2(m.get<QLabel>("lbl_cell2")), confirm(m.get<QPushButton>("SCmd_Confirm"))
{
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        if (kFields[i].kind == Kind::Text)
            boxes[i] = &m.get<QLineEdit>(kFields[i].name);
        else
            combos[i] = &m.get<QComboBox>(kFields[i].name);
    }
    for (int i = 0; i < kItemPictureSlots; ++i) {
        const std::string n = "(" + std::to_string(i) + ")";
        image.at(i) = &m.get<QLabel>("Item_Image" + n);
        imageName.at(i) = &m.get<QLineEdit>("edt_ImageName" + n);
    }
}

QWidget* Frm_BI_Item::Controls::input(std::string Cls_Item::*property) const
{
    for (std::size_t i = 0; i < kFields.size(); ++i)
        if (property && kFields[i].property == property) return boxes[i] ? static_cast<QWidget*>(boxes[i]) : combos[i];
    return nullptr;
}

Frm_BI_Item::Frm_BI_Item(Frm_ItemGrid& list, EditMode mode)
    : FieldWalkDialog(list, list.vsFG(), mode, {"Frm_BI_Item", kItemDialogCaption, kDialogWidth, kDialogHeight}),
      list_(list)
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
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        const ItemField& f = kFields[i];
        const int left = 120 + static_cast<int>(i % 3) * kColumnWidth;
        const int top = kRowTop + static_cast<int>(i / 3) * kRowHeight;
        addCaption(f.name, f.caption, {left + 120, top + 30, kLabelWidth, 300}, f.marked, "lblMark_",
                   {left, top + 30, 120, 300});
        const kit::TwipsRect box = {left + 120 + kLabelWidth, top, kColumnWidth - kLabelWidth - 600, 330};
        constexpr ControlKind kKinds[] = {ControlKind::TextBox, ControlKind::ListCombo, ControlKind::EditCombo};
        rows_.push_back({.kind = kKinds[static_cast<int>(f.kind)],
                         .name = f.name,
                         .rect = box,
                         .limit = f.kind == Kind::Text ? f.limit : 0,
                         .align = f.right ? Qt::AlignRight | Qt::AlignVCenter : Qt::Alignment{}});
        if (f.unit)
            rows_.push_back({.kind = ControlKind::Label,
                             .name = keep(std::string("lblUnit_") + f.name),
                             .caption = f.unit,
                             .rect = {box.left + box.width + 60, top + 30, 420, 300}});
    }
    // The default pair's check box and the standby pair hold values the
    // change check and the save read; nobody sees them.
    for (const auto& [kind, name, caption, width] : {std::tuple{ControlKind::CheckBox, "Chk_Stock", "", 1200},
                                                     {ControlKind::CheckBox, "Chk_Stock2", "", 1200},
                                                     {ControlKind::ListCombo, "Cmb_Stock2", "", 1200},
                                                     {ControlKind::EditCombo, "Cmb_Cell2", "", 1200},
                                                     {ControlKind::Label, "lbl_cell2", "棚番：", 600}})
        rows_.push_back({.kind = kind,
                         .name = name,
                         .caption = caption,
                         .rect = {0, 0, width, width == 600 ? 300 : 330},
                         .start = kit::StartState::Hidden});
    for (int i = 0; i < kItemPictureSlots; ++i) {
        const int left = kDialogWidth - 2 * 1800 + i * 1800;
        const std::string n = "(" + std::to_string(i) + ")";
        rows_.push_back({.kind = ControlKind::Label, .name = keep("Item_Image" + n), .rect = {left, 60, 1560, 1500}});
        rows_.push_back({.kind = ControlKind::TextBox,
                         .name = keep("edt_ImageName" + n),
                         .rect = {left, 1500, 1560, 270},
                         .limit = 32,
                         .align = Qt::AlignCenter,
                         .start = kit::StartState::Disabled});
    }
    buildRows();
    ui_ = std::make_unique<Controls>(controls_);

    for (const ItemField& f : kFields) {
        if (f.kind == Kind::Text) {
            QLineEdit& box = c().box(f);
            // Texts are held to their column's CP932 bytes; the numbers'
            // filters let only single-byte keys through.
            if (f.keys == Keys::None) box.setValidator(new kit::ByteLimit(static_cast<std::size_t>(f.limit), &box));
            // The filters drop keys; a second point or a pasted text is
            // caught when the part is saved.
            if (f.keys == Keys::Code)
                kit::AttachKeyFilter(box, [&box](int ch) {
                    const int kept = kit::CodeKeyFilter(ch, false);
                    if (kept == 0) sayRefusedKey(box, kRefusedMark);
                    return kept;
                });
            if (f.keys != Keys::None && f.keys != Keys::Code) numberKeys(box, f.keys == Keys::Decimal, false);
            connect(&box, &QLineEdit::textChanged, this, [this] { SetConfirmState(); });
            continue;
        }
        QComboBox& combo = c().combo(f);
        if (f.kind == Kind::Cell) {
            combo.lineEdit()->setMaxLength(f.limit);
            combo.installEventFilter(this);
        }
        connect(&combo, &QComboBox::currentIndexChanged, this, [this, &f] {
            if (&f == &kFields[fStock]) warehouseChanged();
            SetConfirmState();
        });
    }
    c().cell2.lineEdit()->setMaxLength(6);
    c().box<fQm740>().installEventFilter(this);
    for (QLabel* image : c().image) image->installEventFilter(this);
    for (const auto& [check, stock, cellBox] : {std::tuple{&c().chkStock, &c().combo<fStock>(), &c().combo<fCell>()},
                                                {&c().chkStock2, &c().stock2, &c().cell2}})
        connect(check, &QCheckBox::clicked, this, [this, stock, cellBox](bool ticked) {
            stock->setEnabled(ticked);
            cellBox->setEnabled(ticked);
            SetConfirmState();
        });
}

void Frm_BI_Item::fillCombos()
{
    filling_ = true;
    for (const ItemField& f : kFields) {
        if (f.kind != Kind::List) continue;
        QComboBox& combo = c().combo(f);
        if (f.list == kFlagList) {
            for (const char* item : kFlagItems) combo.addItem(kit::qs(item));
        } else if (f.list == kPartsWarehouses) {
            kit::FillComboFromResult(combo, item_.InitCBData(f.list), true, false, 0);
            auto& standby = c().stock2;
            for (int i = 0; i < combo.count(); ++i) standby.addItem(combo.itemText(i));
            if (standby.count() > 0) standby.setCurrentIndex(0);
            continue;
        } else {
            kit::FillComboFromResult(combo, item_.InitCBData(f.list), true, false, 0);
            combo.insertItem(0, QString());
        }
        combo.setCurrentIndex(0);
    }
    kit::FindComboItem(c().combo<fCheckFlag>(), "1", true);
    // TRACK is "0" or "1"; anything else leaves the flag at "0".
    kit::FindComboItem(c().combo<fTrackFlag>(), trackSetting() == "1" ? "1" : "0", true);
    filling_ = false;
    ComboReady = true;
}

// The row's values into the fields; the location is loadLocation's.
void Frm_BI_Item::fillFromRow(bool keepCode)
{
    filling_ = true;
    for (const ItemField& f : kFields) {
        if (f.open == Open::Location) continue;
        const std::string value = rowText(f.column);
        if (f.kind == Kind::Text) {
            if (keepCode && f.column == kCode) continue;
            // An empty row's box takes the field's start.
            showText(c().box(f), f.limit, value.empty() ? f.start : value);
        } else if (f.list != kFlagList || !value.empty()) {
            // A stored code no longer in its list shows the blank item.
            kit::FindComboItem(c().combo(f), value, true);
        }
    }
    if (Trim(text(c().box<fQm740>())).empty()) c().box<fQm740>().setText(kit::qs(NextDeviceNo(item_)));
    filling_ = false;
}

void Frm_BI_Item::loadLocation(bool onNewRow)
{
    item_.Code = text(c().box<fCode>());
    item_.itemtype = text(c().box<fType>());
    const auto [stored, standbyStock, standbyCell] = LocationsOf(item_);
    auto& stock = c().combo<fStock>();
    auto& cellBox = c().combo<fCell>();
    auto& stock2 = c().stock2;
    auto& cell2 = c().cell2;
    stock2.setEnabled(false);
    cell2.setEnabled(false);
    stock.setEnabled(!stored.empty());
    cellBox.setEnabled(!stored.empty());
    c().chkStock.setChecked(!stored.empty());
    if (onNewRow) {
        cellBox.clear();
        if (!stock.currentText().isEmpty()) {
            item_.StockNo = code(c().combo<fStock>());
            const std::string first = item_.GetFirstRow();
            cellBox.setEditText(kit::qs(first));
            cell2.setEditText(kit::qs(first));
        }
    } else {
        const std::string w = rowText(kStockNo), storedCell = rowText(kCellNo);
        ComboReady = false;
        if (!w.empty()) kit::FindComboItem(stock, w, true);
        ComboReady = true;
        cellBox.setEditText(kit::qs(storedCell));
        if (!standbyStock.empty()) kit::FindComboItem(stock2, standbyStock, true);
        cell2.setEditText(kit::qs(standbyCell));
        if (cell2.currentText().isEmpty() && !code(stock2).empty()) {
            item_.StockNo = code(stock2);
            cell2.setEditText(kit::qs(item_.GetFirstRow()));
        }
    }
    OldStockNo2 = code(c().stock2);
    OldCellNo2 = cell2.currentText().toStdString();
    OldChkStock2 = c().chkStock2.isChecked();
    OldChkStock = c().chkStock.isChecked();
    LockStoredLocation(text(c().box<fCode>()), text(c().box<fType>()));
}

// A part with stock rows keeps its location.
void Frm_BI_Item::stockTest()
{
    item_.Code = text(c().box<fCode>());
    item_.itemtype = text(c().box<fType>());
    if (item_.IsItemNew() > 0) {
        c().combo<fStock>().setEnabled(false);
        c().combo<fCell>().setEnabled(false);
    }
}

void Frm_BI_Item::LockStoredLocation(const std::string& partCode, const std::string& type)
{
    auto& check = c().chkStock;
    if (partCode.empty()) {
        c().combo<fStock>().setEnabled(true);
        c().combo<fCell>().setEnabled(true);
        check.setChecked(true);
        return;
    }
    item_.Code = partCode;
    item_.itemtype = type;
    if (item_.ChkCell(1) > 0) {
        c().combo<fStock>().setEnabled(false);
        c().combo<fCell>().setEnabled(false);
        check.setEnabled(false);
    } else {
        check.setEnabled(true);
    }
    if (item_.ChkCell(2) > 0)
        for (QWidget* w : std::initializer_list<QWidget*>{&c().stock2, &c().cell2, &c().chkStock2, &c().lblCell2})
            w->setEnabled(false);
}

void Frm_BI_Item::EnableKeyFields(bool enabled)
{
    for (const ItemField& f : kFields)
        if (f.open == Open::Key) c().box(f).setEnabled(enabled);
    if (atoCheck() == 1 && mode_ == EditMode::Add) {
        auto& box = c().box<fCode>();
        box.setText(kit::qs(std::to_string(item_.atoChck())));
        box.setEnabled(false);
    }
    if (trackSetting() == "0") c().combo<fTrackFlag>().setEnabled(false);
}

void Frm_BI_Item::warehouseChanged()
{
    if (!ComboReady || filling_) return;
    auto& cellBox = c().combo<fCell>();
    cellBox.clear();
    if (c().combo<fStock>().currentText().isEmpty()) return;
    item_.StockNo = code(c().combo<fStock>());
    const bool ownWarehouse = mode_ == EditMode::Modify && item_.StockNo == rowText(kStockNo);
    cellBox.setEditText(kit::qs(ownWarehouse ? rowText(kCellNo) : item_.GetFirstRow()));
}

// The candidate cells, asked afresh each time the list opens.
void Frm_BI_Item::fillCellList()
{
    auto& cellBox = c().combo<fCell>();
    const std::string typed = cellBox.currentText().toStdString();
    const QSignalBlocker quiet(cellBox);
    cellBox.clear();
    if (c().combo<fStock>().currentText().isEmpty()) return;
    ui::WaitCursor wait;
    item_.StockNo = code(c().combo<fStock>());
    if (mode_ != EditMode::Add) {
        item_.Code = text(c().box<fCode>());
        item_.itemtype = text(c().box<fType>());
    }
    const std::int32_t n = item_.GetStockInfo(false, false);
    ComboReady = false;
    if (n > 0) kit::FillComboFromResult(cellBox, n, false, false, 0);
    ComboReady = true;
    if (cellBox.count() == 0) {
        SetConfirmState();
        return;
    }
    kit::FindComboItem(cellBox, typed, true);
}

void Frm_BI_Item::loadPictures()
{
    ItemPictures store;
    pictures_ = {};
    const std::string partCode = text(c().box<fCode>());
    if (!Trim(partCode).empty()) store.LoadItemPictures(partCode, text(c().box<fType>()), pictures_);
    loadedPictures_ = pictures_;
    for (int i = 0; i < kItemPictureSlots; ++i) choosePicture(i, pictures_[i]);
}

void Frm_BI_Item::choosePicture(int slot, const ItemPicture& picture)
{
    pictures_.at(slot) = picture;
    c().image[slot]->setPixmap(picture.hasPicture() ? QPixmap::fromImage(picture.image) : QPixmap());
    const QSignalBlocker quiet(c().imageName[slot]);
    c().imageName[slot]->setText(kit::qs(picture.name));
    SetConfirmState();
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
    const bool located = c().chkStock.isChecked();
    for (const ItemField& f : kFields) {
        if (f.column == kCode || f.column == kType) continue;
        if (f.open == Open::Location && !located) continue;
        const std::string shown = f.kind == Kind::Text ? text(c().box(f)) : code(c().combo(f));
        if (shown != rowText(f.column)) return true;
    }
    if (c().chkStock2.isChecked() != OldChkStock2 || code(c().stock2) != OldStockNo2 ||
        c().cell2.currentText().toStdString() != OldCellNo2)
        return true;
    if (located != OldChkStock) return true;
    for (int i = 0; i < kItemPictureSlots; ++i)
        if (!(pictures_[i] == loadedPictures_[i])) return true;
    return false;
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
    for (const ItemField& f : kFields)
        item_.*f.property = f.kind == Kind::Text   ? text(c().box(f))
                            : f.kind == Kind::List ? code(c().combo(f))
                                                   : c().combo(f).currentText().toStdString();
    const bool adding = mode_ == EditMode::Add;
    const auto refused = CheckItemEntry(item_, {.adding = adding,
                                                .located = c().chkStock.isChecked(),
                                                .standbyLocated = c().chkStock2.isChecked(),
                                                .storedDeviceNo = adding ? "" : rowText(kQm740),
                                                .storedCell = adding ? "" : rowText(kCellNo)});
    return !refused || refuse(c().input(refused->field), refused->message, refused->onlyIfEnabled);
}

// The quantities take the plant's decimals, and the boxes show them so.
void Frm_BI_Item::copyToRecord()
{
    const bool contentGiven = !item_.Content.empty();
    NormaliseItemEntry(item_);
    filling_ = true;
    if (contentGiven) showText(c().box<fContent>(), kFields[fContent].limit, item_.Content);
    showText(c().box<fWeight>(), kFields[fWeight].limit, item_.Weight);
    filling_ = false;
}

Frm_BI_Item::SaveOutcome Frm_BI_Item::write()
{
    if (!checkFields()) return SaveOutcome::FieldRefused;
    copyToRecord();
    if (!SaveItemEntry(item_, mode_ == EditMode::Add, c().chkStock.isChecked())) return SaveOutcome::RecordRefused;
    list_.renumber();
    writeRow();
    const bool located = c().chkStock.isChecked();
    OldStockNo2 = item_.StockNo;
    OldCellNo2 = item_.CellNo;
    OldChkStock2 = c().chkStock2.isChecked();
    OldChkStock = located;
    ItemPictures().StoreChangedPictures(item_.Code, item_.itemtype, pictures_, loadedPictures_);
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
    const bool located = c().chkStock.isChecked();
    for (const ItemField& f : kFields) {
        std::string value = item_.*f.property;
        if (f.open == Open::Location && !located) value.clear();
        if (f.column == kQm740) value = text(c().box<fQm740>());
        g.setTextMatrix(r, f.column, value);
        if (f.nameColumn < 0) continue;
        const std::string item = c().combo(f).currentText().toStdString();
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
    const Controls& u = c();
    ComboReady = false;
    for (const ItemField& f : kFields) {
        if (f.kind == Kind::Text && &f != &kFields[fPeriod]) u.box(f).setText(kit::qs(f.start));
        if (f.kind == Kind::List && f.list != kFlagList && u.combo(f).count() > 0) u.combo(f).setCurrentIndex(0);
    }
    ComboReady = true;
    item_.Code.clear();
    item_.itemtype.clear();
    for (const auto& [stock, cellBox] : {std::pair{&u.combo<fStock>(), &u.combo<fCell>()}, {&u.stock2, &u.cell2}}) {
        QComboBox& box = *cellBox;
        box.clear();
        item_.StockNo = code(*stock);
        if (!item_.StockNo.empty()) {
            const std::int32_t n = item_.GetStockInfo(false, false);
            if (n > 0) kit::FillComboFromResult(box, n, false, false, 0);
        }
    }
    c().chkStock2.setChecked(false);
    c().stock2.setEnabled(false);
    c().cell2.setEnabled(false);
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
    if (watched == &c().combo<fCell>() && event->type() == QEvent::MouseButtonPress) fillCellList();
    for (int i = 0; i < kItemPictureSlots; ++i)
        if (watched == c().image[i] &&
            event->type() == QEvent::MouseButtonRelease) {
            ChooseItemPicture(i);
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
