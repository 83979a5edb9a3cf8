#include "warehouse/parts/screens/frm_bi_item.h"

#include "platform/text.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message.h"
#include "platform/ui/screen.h"
#include "platform/vb.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/kit/combo.h"
#include "warehouse/kit/faces.h"
#include "warehouse/kit/input.h"
#include "warehouse/kit/messages.h"
#include "warehouse/kit/screen_text.h"
#include "warehouse/kit/widget_text.h"
#include "warehouse/parts/screens/frm_itemgrid.h"
#include "warehouse/parts/screens/item_columns.h"
#include "warehouse/stores/stock.h"
#include "warehouse/values/captions.h"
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
    const char* start = "";
    const char* unit = nullptr;
    bool right = false;
};

// The 28 fields in tab order: row by row across the dialog's columns.
// clang-format off
const std::array<ItemField, 28> kFields = {{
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
// clang-format on

// The boxes that take "0" when they come empty from a row.
constexpr std::array<const char*, 5> kZeroWhenEmpty = {"edt_Period", "edt_Price", "edt_Weight", "edt_Tare",
                                                       "edt_ScaleNo"};

const ItemField& fieldOf(std::string_view name)
{
    for (const ItemField& f : kFields)
        if (name == f.name) return f;
    throw std::logic_error("Frm_BI_Item has no field " + std::string(name));
}

bool numeric(const std::string& text)
{
    return platform::vb::IsNumeric(text);
}

std::string numberText(double value)
{
    return platform::vb::Format(value, "");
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

std::string AddRefusedMessage(const Cls_Item& item, Cls_Item::AddRefusal why)
{
    using R = Cls_Item::AddRefusal;
    const std::string part = "部品（コード「" + item.Code + "」型式「" + item.itemtype + "」）";
    switch (why) {
        case R::PartExists:
            return part + "が既に存在しています。";
        case R::UnknownWarehouse:
            return part + "の倉庫「" + item.StockNo + "」が登録されていません。倉庫を選び直してください。";
        case R::CodeUsedElsewhere:
            return kCodeInMasters;
        case R::NotANumber:
            return part + "の数値項目に数値でない値があります。入力を確かめてください。";
        case R::TooWide:
            return part + "の入力が項目の長さを超えています。短くしてください。";
        case R::None:
        case R::Failed:
            break;
    }
    return part + "を登録できませんでした。ログを確かめてから、もう一度保存してください。";
}

Frm_BI_Item::Frm_BI_Item(Frm_ItemGrid& list, EditMode mode) : ListEditDialog(&list), list_(list), mode_(mode)
{
    setObjectName("Frm_BI_Item");
    setWindowTitle(kit::qs(kItemDialogCaption));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QFont font(kit::qs(kit::face::kGothic));
    font.setPointSizeF(9);
    setFont(font);
    setFixedSize(ui::pixelsFromTwips(kDialogWidth), ui::pixelsFromTwips(kDialogHeight));
    ui::WaitCursor wait;
    buildControls();
    new ui::FocusHighlight(this);
    // Enter moves on to the next field (the preview's own rule).
    new ui::KeyPreview(this, [this](int key, Qt::KeyboardModifiers) {
        const int number = ui::functionKeyNumber(key);
        for (const auto& [name, fkey] : {std::pair{"SCmd_Before", 1}, {"SCmd_Next", 2}, {"SCmd_Confirm", 5}}) {
            if (number != fkey) continue;
            auto& button = control<QPushButton>(name);
            if (button.isEnabled()) button.click();
            return true;
        }
        return false;
    });
    fillCombos();

    ui::FlexGrid& g = list_.vsFG();
    // Next on the last stored part goes on to a new one.
    nextButton().setEnabled(mode_ == EditMode::Modify || current() < g.rows() - 1);
    beforeButton().setEnabled(mode_ == EditMode::Add ? g.rows() > 2 : current() > 1);
    fillFromRow(false);
    loadLocation(mode_ == EditMode::Add);
    control<QPushButton>("SCmd_Confirm").setEnabled(false);
    EnableKeyFields(Trim(text("edt_Code")).empty());
    stockTest();
    kit::FormLayout(*this);
    loadPictures();
    kit::SwitchTimer(false);
}

Frm_BI_Item::~Frm_BI_Item()
{
    if (!closing()) kit::SwitchTimer(true);
}

QPushButton& Frm_BI_Item::beforeButton() const
{
    return control<QPushButton>("SCmd_Before");
}

QPushButton& Frm_BI_Item::nextButton() const
{
    return control<QPushButton>("SCmd_Next");
}

void Frm_BI_Item::buildControls()
{
    const auto keep = [this](std::string s) { return texts_.emplace_back(std::move(s)).c_str(); };
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        const ItemField& f = kFields[i];
        const int left = 120 + static_cast<int>(i % 3) * kColumnWidth;
        const int top = kRowTop + static_cast<int>(i / 3) * kRowHeight;
        if (f.marked)
            rows_.push_back({.kind = ControlKind::Label,
                             .name = keep(std::string("lblMark_") + f.name),
                             .caption = "*",
                             .rect = {left, top + 30, 120, 300}});
        rows_.push_back({.kind = ControlKind::Label,
                         .name = keep(std::string("lbl_") + f.name),
                         .caption = f.caption,
                         .rect = {left + 120, top + 30, kLabelWidth, 300},
                         .align = Qt::AlignRight | Qt::AlignVCenter});
        const kit::TwipsRect box = {left + 120 + kLabelWidth, top, kColumnWidth - kLabelWidth - 600, 330};
        const ControlKind kind = f.kind == Kind::Text   ? ControlKind::TextBox
                                 : f.kind == Kind::List ? ControlKind::ListCombo
                                                        : ControlKind::EditCombo;
        rows_.push_back({.kind = kind,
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
    for (const auto& [kind, name] : {std::pair{ControlKind::CheckBox, "Chk_Stock"},
                                     {ControlKind::CheckBox, "Chk_Stock2"},
                                     {ControlKind::ListCombo, "Cmb_Stock2"},
                                     {ControlKind::EditCombo, "Cmb_Cell2"}})
        rows_.push_back({.kind = kind, .name = name, .rect = {0, 0, 1200, 330}, .start = kit::StartState::Hidden});
    rows_.push_back({.kind = ControlKind::Label,
                     .name = "lbl_cell2",
                     .caption = "棚番：",
                     .rect = {0, 0, 600, 300},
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
    addCommandRows(rows_, texts_, kDialogWidth, kDialogHeight);
    controls_ = kit::BuildControls(*this, rows_);
    bindCommands(
        controls_, [this] { SCmd_Before_Click(); }, [this] { SCmd_Next_Click(); }, [this] { SCmd_Confirm_Click(); });
    for (const kit::ControlSpec& r : rows_)
        if (std::string_view(r.name).starts_with("lblMark_")) control<QLabel>(r.name).setStyleSheet("color: red");

    for (const ItemField& f : kFields) {
        if (f.kind == Kind::Text) {
            auto& box = control<QLineEdit>(f.name);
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
            if (f.keys != Keys::None && f.keys != Keys::Code) {
                const bool point = f.keys == Keys::Decimal;
                kit::AttachKeyFilter(box, [point](int ch) { return kit::NumericKeyFilter(ch, point, true, "", ""); });
            }
            connect(&box, &QLineEdit::textChanged, this, [this] { SetConfirmState(); });
            continue;
        }
        auto& combo = control<QComboBox>(f.name);
        if (f.kind == Kind::Cell) {
            combo.lineEdit()->setMaxLength(f.limit);
            combo.installEventFilter(this);
        }
        connect(&combo, &QComboBox::currentIndexChanged, this, [this, &f] {
            if (&f == &fieldOf("cmb_Stock")) warehouseChanged();
            SetConfirmState();
        });
    }
    control<QComboBox>("Cmb_Cell2").lineEdit()->setMaxLength(6);
    control<QLineEdit>("edt_QM740").installEventFilter(this);
    for (int i = 0; i < kItemPictureSlots; ++i)
        control<QLabel>("Item_Image(" + std::to_string(i) + ")").installEventFilter(this);
    for (const char* check : {"Chk_Stock", "Chk_Stock2"})
        connect(&control<QCheckBox>(check), &QCheckBox::clicked, this, [this, check](bool ticked) {
            const bool first = std::string_view(check) == "Chk_Stock";
            control<QComboBox>(first ? "cmb_Stock" : "Cmb_Stock2").setEnabled(ticked);
            control<QComboBox>(first ? "cmb_Cell" : "Cmb_Cell2").setEnabled(ticked);
            SetConfirmState();
        });
}

void Frm_BI_Item::fillCombos()
{
    filling_ = true;
    for (const ItemField& f : kFields) {
        if (f.kind != Kind::List) continue;
        auto& combo = control<QComboBox>(f.name);
        if (f.list == kFlagList) {
            for (const char* item : kFlagItems) combo.addItem(kit::qs(item));
        } else if (f.list == kPartsWarehouses) {
            kit::FillComboFromResult(combo, item_.InitCBData(f.list), true, false, 0);
            auto& standby = control<QComboBox>("Cmb_Stock2");
            for (int i = 0; i < combo.count(); ++i) standby.addItem(combo.itemText(i));
            if (standby.count() > 0) standby.setCurrentIndex(0);
            continue;
        } else {
            kit::FillComboFromResult(combo, item_.InitCBData(f.list), true, false, 0);
            combo.insertItem(0, QString());
        }
        combo.setCurrentIndex(0);
    }
    kit::FindComboItem(control<QComboBox>("cmb_CheckFlag"), "1", true);
    // TRACK is "0" or "1"; anything else leaves the flag at "0".
    kit::FindComboItem(control<QComboBox>("cmb_TrackFlag"), trackSetting() == "1" ? "1" : "0", true);
    filling_ = false;
    ComboReady = true;
}

int Frm_BI_Item::current() const
{
    return list_.vsFG().row();
}

std::string Frm_BI_Item::cell(int column) const
{
    return Trim(list_.vsFG().textMatrix(current(), column));
}

// The length limit holds the user's typing; a longer text the program puts
// in (a number with the plant's decimals) stays whole, as the list shows it.
void Frm_BI_Item::showText(const char* name, int limit, const std::string& value)
{
    auto& box = control<QLineEdit>(name);
    const QString shown = kit::qs(value);
    box.setMaxLength(std::max<int>(limit, static_cast<int>(shown.size())));
    box.setText(shown);
}

std::string Frm_BI_Item::text(const char* box) const
{
    return control<QLineEdit>(box).text().toStdString();
}

std::string Frm_BI_Item::code(const char* combo) const
{
    return values::ComboCode(control<QComboBox>(combo).currentText().toStdString());
}

// The row's values into the fields; the location is loadLocation's.
void Frm_BI_Item::fillFromRow(bool keepCode)
{
    filling_ = true;
    for (const ItemField& f : kFields) {
        if (f.open == Open::Location) continue;
        const std::string value = cell(f.column);
        if (f.kind == Kind::Text) {
            if (keepCode && f.column == kCode) continue;
            showText(f.name, f.limit, value);
        } else if (f.list != kFlagList || !value.empty()) {
            // A stored code no longer in its list shows the blank item.
            kit::FindComboItem(control<QComboBox>(f.name), value, true);
        }
    }
    if (Trim(text("edt_QM740")).empty()) control<QLineEdit>("edt_QM740").setText(kit::qs(NextDeviceNo()));
    for (const char* box : kZeroWhenEmpty)
        if (text(box).empty()) control<QLineEdit>(box).setText("0");
    filling_ = false;
}

void Frm_BI_Item::loadLocation(bool onNewRow)
{
    item_.Code = text("edt_Code");
    item_.itemtype = text("edt_Type");
    const std::string standby = item_.GetStandbyStockAndCellNo(2);
    const std::string standbyStock = frame::NthField(standby, 1, "\t"), standbyCell = frame::NthField(standby, 2, "\t");
    const std::string stored = frame::NthField(item_.GetStandbyStockAndCellNo(1), 1, "\t");
    auto& stock = control<QComboBox>("cmb_Stock");
    auto& cellBox = control<QComboBox>("cmb_Cell");
    auto& stock2 = control<QComboBox>("Cmb_Stock2");
    auto& cell2 = control<QComboBox>("Cmb_Cell2");
    stock2.setEnabled(false);
    cell2.setEnabled(false);
    stock.setEnabled(!stored.empty());
    cellBox.setEnabled(!stored.empty());
    control<QCheckBox>("Chk_Stock").setChecked(!stored.empty());
    if (onNewRow) {
        cellBox.clear();
        if (!stock.currentText().isEmpty()) {
            item_.StockNo = code("cmb_Stock");
            const std::string first = item_.GetFirstRow();
            cellBox.setEditText(kit::qs(first));
            cell2.setEditText(kit::qs(first));
        }
    } else {
        const std::string w = cell(kStockNo), c = cell(kCellNo);
        ComboReady = false;
        if (!w.empty()) kit::FindComboItem(stock, w, true);
        ComboReady = true;
        cellBox.setEditText(kit::qs(c));
        if (!standbyStock.empty()) kit::FindComboItem(stock2, standbyStock, true);
        cell2.setEditText(kit::qs(standbyCell));
        if (cell2.currentText().isEmpty() && !code("Cmb_Stock2").empty()) {
            item_.StockNo = code("Cmb_Stock2");
            cell2.setEditText(kit::qs(item_.GetFirstRow()));
        }
    }
    OldStockNo2 = code("Cmb_Stock2");
    OldCellNo2 = cell2.currentText().toStdString();
    OldChkStock2 = control<QCheckBox>("Chk_Stock2").isChecked();
    OldChkStock = control<QCheckBox>("Chk_Stock").isChecked();
    LockStoredLocation(text("edt_Code"), text("edt_Type"));
}

// A part with stock rows keeps its location.
void Frm_BI_Item::stockTest()
{
    item_.Code = text("edt_Code");
    item_.itemtype = text("edt_Type");
    if (item_.IsItemNew() > 0) {
        control<QComboBox>("cmb_Stock").setEnabled(false);
        control<QComboBox>("cmb_Cell").setEnabled(false);
    }
}

void Frm_BI_Item::LockStoredLocation(const std::string& partCode, const std::string& type)
{
    auto& check = control<QCheckBox>("Chk_Stock");
    if (partCode.empty()) {
        control<QComboBox>("cmb_Stock").setEnabled(true);
        control<QComboBox>("cmb_Cell").setEnabled(true);
        check.setChecked(true);
        return;
    }
    item_.Code = partCode;
    item_.itemtype = type;
    if (item_.ChkCell(1) > 0) {
        control<QComboBox>("cmb_Stock").setEnabled(false);
        control<QComboBox>("cmb_Cell").setEnabled(false);
        check.setEnabled(false);
    } else {
        check.setEnabled(true);
    }
    if (item_.ChkCell(2) > 0)
        for (const char* name : {"Cmb_Stock2", "Cmb_Cell2", "Chk_Stock2", "lbl_cell2"})
            controls_.find(name)->setEnabled(false);
}

std::string Frm_BI_Item::NextDeviceNo()
{
    return platform::vb::Format(static_cast<double>(item_.GetMaxQM740No()), "0000");
}

std::string Frm_BI_Item::FlagMark(const std::string& flag)
{
    if (flag == "0") return "×";
    if (flag == "1") return "●";
    return "";
}

void Frm_BI_Item::EnableKeyFields(bool enabled)
{
    for (const ItemField& f : kFields)
        if (f.open == Open::Key) control<QLineEdit>(f.name).setEnabled(enabled);
    if (atoCheck() == 1 && mode_ == EditMode::Add) {
        auto& box = control<QLineEdit>("edt_Code");
        box.setText(kit::qs(std::to_string(item_.atoChck())));
        box.setEnabled(false);
    }
    if (trackSetting() == "0") control<QComboBox>("cmb_TrackFlag").setEnabled(false);
}

void Frm_BI_Item::warehouseChanged()
{
    if (!ComboReady || filling_) return;
    auto& cellBox = control<QComboBox>("cmb_Cell");
    cellBox.clear();
    if (control<QComboBox>("cmb_Stock").currentText().isEmpty()) return;
    item_.StockNo = code("cmb_Stock");
    const bool ownWarehouse = mode_ == EditMode::Modify && item_.StockNo == cell(kStockNo);
    cellBox.setEditText(kit::qs(ownWarehouse ? cell(kCellNo) : item_.GetFirstRow()));
}

// The candidate cells, asked afresh each time the list opens.
void Frm_BI_Item::fillCellList()
{
    auto& cellBox = control<QComboBox>("cmb_Cell");
    const std::string typed = cellBox.currentText().toStdString();
    const QSignalBlocker quiet(cellBox);
    cellBox.clear();
    if (control<QComboBox>("cmb_Stock").currentText().isEmpty()) return;
    ui::WaitCursor wait;
    item_.StockNo = code("cmb_Stock");
    if (mode_ != EditMode::Add) {
        item_.Code = text("edt_Code");
        item_.itemtype = text("edt_Type");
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
    const std::string partCode = text("edt_Code");
    if (!Trim(partCode).empty()) store.LoadItemPictures(partCode, text("edt_Type"), pictures_);
    loadedPictures_ = pictures_;
    for (int i = 0; i < kItemPictureSlots; ++i) choosePicture(i, pictures_[i]);
}

void Frm_BI_Item::choosePicture(int slot, const ItemPicture& picture)
{
    pictures_.at(slot) = picture;
    const std::string n = "(" + std::to_string(slot) + ")";
    control<QLabel>("Item_Image" + n).setPixmap(picture.hasPicture() ? QPixmap::fromImage(picture.image) : QPixmap());
    const QSignalBlocker quiet(control<QLineEdit>("edt_ImageName" + n));
    control<QLineEdit>("edt_ImageName" + n).setText(kit::qs(picture.name));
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
    if (text("edt_Code") != cell(kCode) || text("edt_Type") != cell(kType)) return true;
    if (mode_ != EditMode::Modify) return false;
    const bool located = control<QCheckBox>("Chk_Stock").isChecked();
    for (const ItemField& f : kFields) {
        if (f.column == kCode || f.column == kType) continue;
        if (f.open == Open::Location && !located) continue;
        const std::string shown = f.kind == Kind::Text ? text(f.name) : code(f.name);
        if (shown != cell(f.column)) return true;
    }
    if (control<QCheckBox>("Chk_Stock2").isChecked() != OldChkStock2 || code("Cmb_Stock2") != OldStockNo2 ||
        control<QComboBox>("Cmb_Cell2").currentText().toStdString() != OldCellNo2)
        return true;
    if (located != OldChkStock) return true;
    for (int i = 0; i < kItemPictureSlots; ++i)
        if (!(pictures_[i] == loadedPictures_[i])) return true;
    return false;
}

void Frm_BI_Item::SetConfirmState()
{
    if (filling_ || controls_.rows().empty()) return;
    control<QPushButton>("SCmd_Confirm").setEnabled(IsDataChanged());
}

bool Frm_BI_Item::refuse(const char* field, const std::string& message, bool onlyIfEnabled)
{
    frame::ErrorBox(message);
    if (QWidget* w = field ? controls_.find(field) : nullptr; w && (!onlyIfEnabled || w->isEnabled())) w->setFocus();
    CheckFailed_ = true;
    return false;
}

// The checks in their order; the first that fails says why and where.
bool Frm_BI_Item::checkFields()
{
    const std::string partCode = text("edt_Code");
    if (Trim(partCode).empty()) return refuse("edt_Code", kit::kRequired, true);
    if (!values::IsSingleByte(partCode)) return refuse("edt_Code", kit::kDigitsOnly);
    const std::string device = Trim(text("edt_QM740"));
    if (device.empty()) return refuse("edt_QM740", kit::kRequired, true);
    item_.QM740 = device;
    const bool deviceTested = mode_ == EditMode::Add || device != cell(kQm740);
    if (deviceTested && item_.ChkQm740() < 0) return refuse("edt_QM740", values::UserFieldCaption(kDeviceNoUsed));
    if (code("cmb_CheckFlag").empty()) return refuse("cmb_CheckFlag", kit::kRequired);
    if (code("cmb_TrackFlag").empty()) return refuse("cmb_TrackFlag", kit::kRequired, true);
    for (const char* box : {"edt_Period", "edt_Price", "edt_Weight", "edt_Tare"}) {
        if (text(box).empty()) return refuse(box, kit::kRequired);
        if (!numeric(text(box))) return refuse(box, kit::kDigitsOnly);
    }
    const std::string scale = text("edt_ScaleNo");
    if (scale.empty()) return refuse("edt_ScaleNo", kit::kRequired);
    if (!numeric(scale)) return refuse("edt_ScaleNo", kit::kDigitsOnly);
    if (const double v = platform::vb::Val(scale); v < 0 || v > 9) return refuse("edt_ScaleNo", kScaleRange);
    for (const char* box : {"edt_Length", "edt_Height", "edt_Width", "edt_baseLine"})
        if (!text(box).empty() && !numeric(text(box))) return refuse(box, kit::kDigitsOnly);
    if (text("edt_Name").find("\r\n") != std::string::npos) return refuse("edt_Name", kNoLineBreaks);
    if (!checkLocation()) return false;
    try {
        if (values::ToLongOrZero(text("edt_Content")) > 32767) return refuse("edt_Content", kContentTooLarge);
    } catch (const platform::vb::VbError&) {
        return refuse("edt_Content", kNotAWholeNumber);
    }
    return true;
}

bool Frm_BI_Item::checkLocation()
{
    const bool located = control<QCheckBox>("Chk_Stock").isChecked();
    const std::string warehouse = code("cmb_Stock");
    const std::string cellText = control<QComboBox>("cmb_Cell").currentText().toStdString();
    if (located && Trim(warehouse).empty()) return refuse("cmb_Stock", kit::kRequired);
    item_.StockNo = warehouse;
    if (located) {
        stores::Cls_Stock stock;
        stock.StockNo = warehouse;
        if (stock.IsFreeLocation() != -1 && Trim(cellText).empty()) return refuse("cmb_Cell", kit::kRequired);
    }
    if (control<QCheckBox>("Chk_Stock2").isChecked() && !located) return refuse(nullptr, kit::kRequired);
    item_.CellNo = cellText;
    item_.Code = text("edt_Code");
    item_.itemtype = Trim(text("edt_Type"));
    const bool tested = mode_ == EditMode::Modify ? cellText != cell(kCellNo) : located;
    if (tested && item_.CheckCellNo() != 1) return refuse("cmb_Cell", kCellUnusable);
    return true;
}

void Frm_BI_Item::copyToRecord()
{
    for (const ItemField& f : kFields) {
        std::string value = f.kind == Kind::Text ? text(f.name) : code(f.name);
        if (f.kind == Kind::Cell) value = Trim(control<QComboBox>(f.name).currentText().toStdString());
        item_.*f.property = value;
    }
    for (std::string* trimmed : {&item_.itemtype, &item_.Name, &item_.QM740}) *trimmed = Trim(*trimmed);
    // The quantities take the plant's decimals, and the boxes show them so.
    const std::string content = text("edt_Content");
    item_.Content = values::FormatQtyText(content.empty() ? "0" : content, 1, values::kPartsQty);
    item_.Weight = values::FormatQtyText(text("edt_Weight"), 1, values::kPartsQty);
    filling_ = true;
    if (!content.empty()) showText("edt_Content", fieldOf("edt_Content").limit, item_.Content);
    showText("edt_Weight", fieldOf("edt_Weight").limit, item_.Weight);
    filling_ = false;
    for (std::string* number : {&item_.baseLine, &item_.Length, &item_.Height, &item_.Width})
        *number = numberText(values::BlankOrDouble(*number));
}

bool Frm_BI_Item::save()
{
    if (mode_ == EditMode::Add) {
        if (values::CodeInItemMasters(text("edt_Code"))) {
            frame::ErrorBox(kCodeInMasters);
            return false;
        }
        item_.MixNo = item_.GetMixNo(true);
        if (item_.AddNew(true, control<QCheckBox>("Chk_Stock").isChecked()) < 1) {
            frame::ErrorBox(AddRefusedMessage(item_, item_.lastAddRefusal()));
            return false;
        }
        return true;
    }
    // A failed statement the database layer has reported; a part deleted
    // meanwhile is said here.
    if (item_.updateAsGiven() < 1) {
        if (item_.IsItemExist() == 0) frame::ErrorBox(kit::kRecordGone);
        return false;
    }
    item_.MixNo = item_.GetMixNo(false);
    return true;
}

Frm_BI_Item::SaveOutcome Frm_BI_Item::SCmd_Confirm_Click()
{
    if (!checkFields()) return SaveOutcome::FieldRefused;
    copyToRecord();
    if (!save()) return SaveOutcome::RecordRefused;
    list_.renumber();
    writeRow();
    const bool located = control<QCheckBox>("Chk_Stock").isChecked();
    OldStockNo2 = item_.StockNo;
    OldCellNo2 = item_.CellNo;
    OldChkStock2 = control<QCheckBox>("Chk_Stock2").isChecked();
    OldChkStock = located;
    ItemPictures store;
    for (int i = 0; i < kItemPictureSlots; ++i) {
        if (pictures_[i] == loadedPictures_[i]) continue;
        if (store.StoreItemPictureName(item_.Code, item_.itemtype, i, pictures_[i]) == 1)
            loadedPictures_[i] = pictures_[i];
    }
    if (!nextButton().isEnabled()) clearForNext();
    if (current() > 2) beforeButton().setEnabled(true);
    list_.setRowCommands();
    control<QPushButton>("SCmd_Confirm").setEnabled(false);
    EnableKeyFields(mode_ == EditMode::Add);
    return SaveOutcome::Saved;
}

void Frm_BI_Item::writeRow()
{
    ui::FlexGrid& g = list_.vsFG();
    const int r = current();
    const bool located = control<QCheckBox>("Chk_Stock").isChecked();
    for (const ItemField& f : kFields) {
        std::string value = item_.*f.property;
        if (f.open == Open::Location && !located) value.clear();
        if (f.column == kQm740) value = text("edt_QM740");
        g.setTextMatrix(r, f.column, value);
        if (f.nameColumn < 0) continue;
        const std::string item = control<QComboBox>(f.name).currentText().toStdString();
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
    for (const char* box : {"edt_Code", "edt_Type", "edt_Name", "edt_Content", "edt_baseLine", "edt_Length",
                            "edt_Height", "edt_Width", "edt_Memo1", "edt_Memo2", "edt_Memo3", "edt_Memo4", "edt_Memo5"})
        control<QLineEdit>(box).clear();
    for (const char* box : {"edt_Price", "edt_Weight", "edt_Tare", "edt_ScaleNo"}) control<QLineEdit>(box).setText("0");
    ComboReady = false;
    for (const char* combo : {"cmb_Class", "cmb_Dept", "cmb_Unit", "Cmb_Case_Unit", "cmb_Supply", "cmb_Stock"})
        if (control<QComboBox>(combo).count() > 0) control<QComboBox>(combo).setCurrentIndex(0);
    ComboReady = true;
    item_.Code.clear();
    item_.itemtype.clear();
    for (const auto& [stock, cellName] : {std::pair{"cmb_Stock", "cmb_Cell"}, {"Cmb_Stock2", "Cmb_Cell2"}}) {
        auto& box = control<QComboBox>(cellName);
        box.clear();
        item_.StockNo = code(stock);
        if (!item_.StockNo.empty()) {
            const std::int32_t n = item_.GetStockInfo(false, false);
            if (n > 0) kit::FillComboFromResult(box, n, false, false, 0);
        }
    }
    control<QCheckBox>("Chk_Stock2").setChecked(false);
    control<QComboBox>("Cmb_Stock2").setEnabled(false);
    control<QComboBox>("Cmb_Cell2").setEnabled(false);
    control<QLineEdit>("edt_QM740").setText(kit::qs(NextDeviceNo()));
    filling_ = false;
    if (control<QLineEdit>("edt_Code").isEnabled()) control<QLineEdit>("edt_Code").setFocus();
    loadPictures();
}

// Before a move. Yes saves; a save refused for any reason keeps the row
// and the input, so that a move never drops what was typed.
bool Frm_BI_Item::settleChanges()
{
    if (!control<QPushButton>("SCmd_Confirm").isEnabled()) return true;
    const ui::Button answer = frame::ConfirmBox3(kit::kMasterChanged);
    if (answer == ui::Button::Cancel) return false;
    if (answer == ui::Button::No) return true;
    const bool saved = SCmd_Confirm_Click() == SaveOutcome::Saved;
    CheckFailed_ = false;
    return saved;
}

void Frm_BI_Item::SCmd_Before_Click()
{
    if (current() <= 1 || !settleChanges()) return;
    ui::FlexGrid& g = list_.vsFG();
    EnableKeyFields(false);
    const int from = current();
    g.setRow(from - 1);
    if (!nextButton().isEnabled()) {
        g.removeItem(from);
        nextButton().setEnabled(true);
        mode_ = EditMode::Modify;
    }
    fillFromRow(false);
    loadLocation(false);
    if (current() == 1) beforeButton().setEnabled(false);
    SetConfirmState();
    kit::HighlightText(control<QLineEdit>("edt_Name"));
    control<QLineEdit>("edt_Name").setFocus();
    stockTest();
    loadPictures();
}

void Frm_BI_Item::SCmd_Next_Click()
{
    if (!nextButton().isEnabled() || !settleChanges()) return;
    ui::FlexGrid& g = list_.vsFG();
    const bool appending = current() == g.rows() - 1;
    if (appending) {
        mode_ = EditMode::Add;
        g.setRows(g.rows() + 1);
        nextButton().setEnabled(false);
    } else {
        mode_ = EditMode::Modify;
    }
    g.setRow(current() + 1);
    fillFromRow(appending && atoCheck() == 1);
    EnableKeyFields(appending);
    loadLocation(appending);
    beforeButton().setEnabled(true);
    auto& name = control<QLineEdit>("edt_Name");
    auto& codeBox = control<QLineEdit>("edt_Code");
    if (Trim(text("edt_Code")).empty() && atoCheck() == 0 && codeBox.isEnabled()) {
        codeBox.setFocus();
    } else if (name.isEnabled()) {
        name.setFocus();
        kit::HighlightText(name);
    }
    stockTest();
    loadPictures();
    SetConfirmState();
}

void Frm_BI_Item::SCmd_Cancel_Click()
{
    ui::FlexGrid& g = list_.vsFG();
    endAsCancel(g, nextButton().isEnabled() ? 0 : current());
}

bool Frm_BI_Item::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == controls_.find("cmb_Cell") && event->type() == QEvent::MouseButtonPress) fillCellList();
    for (int i = 0; i < kItemPictureSlots; ++i)
        if (watched == controls_.find("Item_Image(" + std::to_string(i) + ")") &&
            event->type() == QEvent::MouseButtonRelease) {
            ChooseItemPicture(i);
            return true;
        }
    if (watched == controls_.find("edt_QM740") && event->type() == QEvent::FocusOut && !closing() && !leaving_) {
        const auto why = static_cast<QFocusEvent*>(event)->reason();
        if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason && !numeric(text("edt_QM740"))) {
            leaving_ = true;
            frame::ErrorBox(kit::kDigitsOnly);
            control<QLineEdit>("edt_QM740").setFocus();
            leaving_ = false;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace parts::screens
