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

// The dialog's controls, bound once when it is built: a name its table
// lacks fails there.
struct Frm_BI_Item::Controls {
    explicit Controls(const kit::ControlMap& m);
    QLineEdit& box(const ItemField& f) const { return *fieldBoxes.at(index(f)); }
    QComboBox& combo(const ItemField& f) const { return *fieldCombos.at(index(f)); }
    static std::size_t index(const ItemField& f) { return static_cast<std::size_t>(&f - kFields.data()); }

    QLineEdit &code, &type, &qm740, &name, &period, &scaleNo, &weight, &length, &tare, &width, &price, &height,
        &content, &baseLine, &memo1, &memo2, &memo3, &memo4, &memo5;
    QComboBox &stock, &cell, &checkFlag, &trackFlag, &klass, &dept, &caseUnit, &unit, &supply, &stock2, &cell2;
    QCheckBox &chkStock, &chkStock2;
    QLabel& lblCell2;
    QPushButton &before, &next, &confirm;
    // Per field of kFields: its box (a text) or its combo box (a list).
    std::array<QLineEdit*, kFields.size()> fieldBoxes{};
    std::array<QComboBox*, kFields.size()> fieldCombos{};
    std::array<QLabel*, kItemPictureSlots> image{};
    std::array<QLineEdit*, kItemPictureSlots> imageName{};
};

Frm_BI_Item::Controls::Controls(const kit::ControlMap& m)
    : code(m.get<QLineEdit>("edt_Code")), type(m.get<QLineEdit>("edt_Type")), qm740(m.get<QLineEdit>("edt_QM740")),
      name(m.get<QLineEdit>("edt_Name")), period(m.get<QLineEdit>("edt_Period")),
      scaleNo(m.get<QLineEdit>("edt_ScaleNo")), weight(m.get<QLineEdit>("edt_Weight")),
      length(m.get<QLineEdit>("edt_Length")), tare(m.get<QLineEdit>("edt_Tare")), width(m.get<QLineEdit>("edt_Width")),
      price(m.get<QLineEdit>("edt_Price")), height(m.get<QLineEdit>("edt_Height")),
      content(m.get<QLineEdit>("edt_Content")), baseLine(m.get<QLineEdit>("edt_baseLine")),
      memo1(m.get<QLineEdit>("edt_Memo1")), memo2(m.get<QLineEdit>("edt_Memo2")), memo3(m.get<QLineEdit>("edt_Memo3")),
      memo4(m.get<QLineEdit>("edt_Memo4")), memo5(m.get<QLineEdit>("edt_Memo5")), stock(m.get<QComboBox>("cmb_Stock")),
      cell(m.get<QComboBox>("cmb_Cell")), checkFlag(m.get<QComboBox>("cmb_CheckFlag")),
      trackFlag(m.get<QComboBox>("cmb_TrackFlag")), klass(m.get<QComboBox>("cmb_Class")),
      dept(m.get<QComboBox>("cmb_Dept")), caseUnit(m.get<QComboBox>("Cmb_Case_Unit")),
      unit(m.get<QComboBox>("cmb_Unit")), supply(m.get<QComboBox>("cmb_Supply")),
      stock2(m.get<QComboBox>("Cmb_Stock2")), cell2(m.get<QComboBox>("Cmb_Cell2")),
      chkStock(m.get<QCheckBox>("Chk_Stock")), chkStock2(m.get<QCheckBox>("Chk_Stock2")),
      lblCell2(m.get<QLabel>("lbl_cell2")), before(m.get<QPushButton>("SCmd_Before")),
      next(m.get<QPushButton>("SCmd_Next")), confirm(m.get<QPushButton>("SCmd_Confirm"))
{
    for (const ItemField& f : kFields) {
        if (f.kind == Kind::Text)
            fieldBoxes[index(f)] = &m.get<QLineEdit>(f.name);
        else
            fieldCombos[index(f)] = &m.get<QComboBox>(f.name);
    }
    for (int i = 0; i < kItemPictureSlots; ++i) {
        const std::string n = "(" + std::to_string(i) + ")";
        image.at(i) = &m.get<QLabel>("Item_Image" + n);
        imageName.at(i) = &m.get<QLineEdit>("edt_ImageName" + n);
    }
}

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

Frm_BI_Item::Frm_BI_Item(Frm_ItemGrid& list, EditMode mode) : RecordWalkDialog(list, list.vsFG(), mode), list_(list)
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
    fillCombos();

    ui::FlexGrid& g = list_.vsFG();
    // Next on the last stored part goes on to a new one.
    nextButton().setEnabled(mode_ == EditMode::Modify || current() < g.rows() - 1);
    beforeButton().setEnabled(mode_ == EditMode::Add ? g.rows() > 2 : current() > 1);
    fillFromRow(false);
    loadLocation(mode_ == EditMode::Add);
    c().confirm.setEnabled(false);
    EnableKeyFields(Trim(text(c().code)).empty());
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
    return c().before;
}

QPushButton& Frm_BI_Item::nextButton() const
{
    return c().next;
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
                             .rect = {left, top + 30, 120, 300},
                             .style = "color: red"});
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
    ui_ = std::make_unique<Controls>(controls_);
    bindWalk(c().before, c().next, c().confirm);
    bindCommands(
        controls_, [this] { SCmd_Before_Click(); }, [this] { SCmd_Next_Click(); }, [this] { SCmd_Confirm_Click(); });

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
            if (f.keys != Keys::None && f.keys != Keys::Code) {
                const bool point = f.keys == Keys::Decimal;
                kit::AttachKeyFilter(box, [point](int ch) { return kit::NumericKeyFilter(ch, point, true, "", ""); });
            }
            connect(&box, &QLineEdit::textChanged, this, [this] { SetConfirmState(); });
            continue;
        }
        QComboBox& combo = c().combo(f);
        if (f.kind == Kind::Cell) {
            combo.lineEdit()->setMaxLength(f.limit);
            combo.installEventFilter(this);
        }
        connect(&combo, &QComboBox::currentIndexChanged, this, [this, &f] {
            if (&f == &fieldOf("cmb_Stock")) warehouseChanged();
            SetConfirmState();
        });
    }
    c().cell2.lineEdit()->setMaxLength(6);
    c().qm740.installEventFilter(this);
    for (QLabel* image : c().image) image->installEventFilter(this);
    for (const auto& [check, stock, cellBox] :
         {std::tuple{&c().chkStock, &c().stock, &c().cell}, {&c().chkStock2, &c().stock2, &c().cell2}})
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
    kit::FindComboItem(c().checkFlag, "1", true);
    // TRACK is "0" or "1"; anything else leaves the flag at "0".
    kit::FindComboItem(c().trackFlag, trackSetting() == "1" ? "1" : "0", true);
    filling_ = false;
    ComboReady = true;
}

std::string Frm_BI_Item::cell(int column) const
{
    return Trim(list_.vsFG().textMatrix(current(), column));
}

// The length limit holds the user's typing; a longer text the program puts
// in (a number with the plant's decimals) stays whole, as the list shows it.
void Frm_BI_Item::showText(QLineEdit& box, int limit, const std::string& value)
{
    const QString shown = kit::qs(value);
    box.setMaxLength(std::max<int>(limit, static_cast<int>(shown.size())));
    box.setText(shown);
}

std::string Frm_BI_Item::text(const QLineEdit& box)
{
    return box.text().toStdString();
}

std::string Frm_BI_Item::code(const QComboBox& combo)
{
    return values::ComboCode(combo.currentText().toStdString());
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
            showText(c().box(f), f.limit, value);
        } else if (f.list != kFlagList || !value.empty()) {
            // A stored code no longer in its list shows the blank item.
            kit::FindComboItem(c().combo(f), value, true);
        }
    }
    if (Trim(text(c().qm740)).empty()) c().qm740.setText(kit::qs(NextDeviceNo()));
    for (const char* name : kZeroWhenEmpty)
        if (QLineEdit& zeroed = c().box(fieldOf(name)); zeroed.text().isEmpty()) zeroed.setText("0");
    filling_ = false;
}

void Frm_BI_Item::loadLocation(bool onNewRow)
{
    item_.Code = text(c().code);
    item_.itemtype = text(c().type);
    const std::string standby = item_.GetStandbyStockAndCellNo(2);
    const std::string standbyStock = frame::NthField(standby, 1, "\t"), standbyCell = frame::NthField(standby, 2, "\t");
    const std::string stored = frame::NthField(item_.GetStandbyStockAndCellNo(1), 1, "\t");
    auto& stock = c().stock;
    auto& cellBox = c().cell;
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
            item_.StockNo = code(c().stock);
            const std::string first = item_.GetFirstRow();
            cellBox.setEditText(kit::qs(first));
            cell2.setEditText(kit::qs(first));
        }
    } else {
        const std::string w = cell(kStockNo), storedCell = cell(kCellNo);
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
    LockStoredLocation(text(c().code), text(c().type));
}

// A part with stock rows keeps its location.
void Frm_BI_Item::stockTest()
{
    item_.Code = text(c().code);
    item_.itemtype = text(c().type);
    if (item_.IsItemNew() > 0) {
        c().stock.setEnabled(false);
        c().cell.setEnabled(false);
    }
}

void Frm_BI_Item::LockStoredLocation(const std::string& partCode, const std::string& type)
{
    auto& check = c().chkStock;
    if (partCode.empty()) {
        c().stock.setEnabled(true);
        c().cell.setEnabled(true);
        check.setChecked(true);
        return;
    }
    item_.Code = partCode;
    item_.itemtype = type;
    if (item_.ChkCell(1) > 0) {
        c().stock.setEnabled(false);
        c().cell.setEnabled(false);
        check.setEnabled(false);
    } else {
        check.setEnabled(true);
    }
    if (item_.ChkCell(2) > 0)
        for (QWidget* w : std::initializer_list<QWidget*>{&c().stock2, &c().cell2, &c().chkStock2, &c().lblCell2})
            w->setEnabled(false);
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
        if (f.open == Open::Key) c().box(f).setEnabled(enabled);
    if (atoCheck() == 1 && mode_ == EditMode::Add) {
        auto& box = c().code;
        box.setText(kit::qs(std::to_string(item_.atoChck())));
        box.setEnabled(false);
    }
    if (trackSetting() == "0") c().trackFlag.setEnabled(false);
}

void Frm_BI_Item::warehouseChanged()
{
    if (!ComboReady || filling_) return;
    auto& cellBox = c().cell;
    cellBox.clear();
    if (c().stock.currentText().isEmpty()) return;
    item_.StockNo = code(c().stock);
    const bool ownWarehouse = mode_ == EditMode::Modify && item_.StockNo == cell(kStockNo);
    cellBox.setEditText(kit::qs(ownWarehouse ? cell(kCellNo) : item_.GetFirstRow()));
}

// The candidate cells, asked afresh each time the list opens.
void Frm_BI_Item::fillCellList()
{
    auto& cellBox = c().cell;
    const std::string typed = cellBox.currentText().toStdString();
    const QSignalBlocker quiet(cellBox);
    cellBox.clear();
    if (c().stock.currentText().isEmpty()) return;
    ui::WaitCursor wait;
    item_.StockNo = code(c().stock);
    if (mode_ != EditMode::Add) {
        item_.Code = text(c().code);
        item_.itemtype = text(c().type);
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
    const std::string partCode = text(c().code);
    if (!Trim(partCode).empty()) store.LoadItemPictures(partCode, text(c().type), pictures_);
    loadedPictures_ = pictures_;
    for (int i = 0; i < kItemPictureSlots; ++i) choosePicture(i, pictures_[i]);
}

void Frm_BI_Item::choosePicture(int slot, const ItemPicture& picture)
{
    pictures_.at(slot) = picture;
    const std::string n = "(" + std::to_string(slot) + ")";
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
    if (text(c().code) != cell(kCode) || text(c().type) != cell(kType)) return true;
    if (mode_ != EditMode::Modify) return false;
    const bool located = c().chkStock.isChecked();
    for (const ItemField& f : kFields) {
        if (f.column == kCode || f.column == kType) continue;
        if (f.open == Open::Location && !located) continue;
        const std::string shown = f.kind == Kind::Text ? text(c().box(f)) : code(c().combo(f));
        if (shown != cell(f.column)) return true;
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

bool Frm_BI_Item::refuse(QWidget* field, const std::string& message, bool onlyIfEnabled)
{
    frame::ErrorBox(message);
    if (field && (!onlyIfEnabled || field->isEnabled())) field->setFocus();
    checkFailed_ = true;
    return false;
}

// The checks in their order; the first that fails says why and where.
bool Frm_BI_Item::checkFields()
{
    const std::string partCode = text(c().code);
    if (Trim(partCode).empty()) return refuse(&c().code, kit::kRequired, true);
    if (!values::IsSingleByte(partCode)) return refuse(&c().code, kit::kDigitsOnly);
    const std::string device = Trim(text(c().qm740));
    if (device.empty()) return refuse(&c().qm740, kit::kRequired, true);
    item_.QM740 = device;
    const bool deviceTested = mode_ == EditMode::Add || device != cell(kQm740);
    if (deviceTested && item_.ChkQm740() < 0) return refuse(&c().qm740, values::UserFieldCaption(kDeviceNoUsed));
    if (code(c().checkFlag).empty()) return refuse(&c().checkFlag, kit::kRequired);
    if (code(c().trackFlag).empty()) return refuse(&c().trackFlag, kit::kRequired, true);
    for (QLineEdit* box : {&c().period, &c().price, &c().weight, &c().tare}) {
        if (text(*box).empty()) return refuse(box, kit::kRequired);
        if (!numeric(text(*box))) return refuse(box, kit::kDigitsOnly);
    }
    const std::string scale = text(c().scaleNo);
    if (scale.empty()) return refuse(&c().scaleNo, kit::kRequired);
    if (!numeric(scale)) return refuse(&c().scaleNo, kit::kDigitsOnly);
    if (const double v = platform::vb::Val(scale); v < 0 || v > 9) return refuse(&c().scaleNo, kScaleRange);
    for (QLineEdit* box : {&c().length, &c().height, &c().width, &c().baseLine})
        if (!text(*box).empty() && !numeric(text(*box))) return refuse(box, kit::kDigitsOnly);
    if (text(c().name).find("\r\n") != std::string::npos) return refuse(&c().name, kNoLineBreaks);
    if (!checkLocation()) return false;
    try {
        if (values::ToLongOrZero(text(c().content)) > 32767) return refuse(&c().content, kContentTooLarge);
    } catch (const platform::vb::VbError&) {
        return refuse(&c().content, kNotAWholeNumber);
    }
    return true;
}

bool Frm_BI_Item::checkLocation()
{
    const bool located = c().chkStock.isChecked();
    const std::string warehouse = code(c().stock);
    const std::string cellText = c().cell.currentText().toStdString();
    if (located && Trim(warehouse).empty()) return refuse(&c().stock, kit::kRequired);
    item_.StockNo = warehouse;
    if (located) {
        stores::Cls_Stock stock;
        stock.StockNo = warehouse;
        if (stock.IsFreeLocation() != -1 && Trim(cellText).empty()) return refuse(&c().cell, kit::kRequired);
    }
    if (c().chkStock2.isChecked() && !located) return refuse(nullptr, kit::kRequired);
    item_.CellNo = cellText;
    item_.Code = text(c().code);
    item_.itemtype = Trim(text(c().type));
    const bool tested = mode_ == EditMode::Modify ? cellText != cell(kCellNo) : located;
    if (tested && item_.CheckCellNo() != 1) return refuse(&c().cell, kCellUnusable);
    return true;
}

void Frm_BI_Item::copyToRecord()
{
    for (const ItemField& f : kFields) {
        std::string value = f.kind == Kind::Text ? text(c().box(f)) : code(c().combo(f));
        if (f.kind == Kind::Cell) value = Trim(c().combo(f).currentText().toStdString());
        item_.*f.property = value;
    }
    for (std::string* trimmed : {&item_.itemtype, &item_.Name, &item_.QM740}) *trimmed = Trim(*trimmed);
    // The quantities take the plant's decimals, and the boxes show them so.
    const std::string content = text(c().content);
    item_.Content = values::FormatQtyText(content.empty() ? "0" : content, 1, values::kPartsQty);
    item_.Weight = values::FormatQtyText(text(c().weight), 1, values::kPartsQty);
    filling_ = true;
    if (!content.empty()) showText(c().content, fieldOf("edt_Content").limit, item_.Content);
    showText(c().weight, fieldOf("edt_Weight").limit, item_.Weight);
    filling_ = false;
    for (std::string* number : {&item_.baseLine, &item_.Length, &item_.Height, &item_.Width})
        *number = numberText(values::BlankOrDouble(*number));
}

bool Frm_BI_Item::save()
{
    if (mode_ == EditMode::Add) {
        if (values::CodeInItemMasters(text(c().code))) {
            frame::ErrorBox(kCodeInMasters);
            return false;
        }
        item_.MixNo = item_.GetMixNo(true);
        if (item_.AddNew(true, c().chkStock.isChecked()) < 1) {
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

Frm_BI_Item::SaveOutcome Frm_BI_Item::write()
{
    if (!checkFields()) return SaveOutcome::FieldRefused;
    copyToRecord();
    if (!save()) return SaveOutcome::RecordRefused;
    list_.renumber();
    writeRow();
    const bool located = c().chkStock.isChecked();
    OldStockNo2 = item_.StockNo;
    OldCellNo2 = item_.CellNo;
    OldChkStock2 = c().chkStock2.isChecked();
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
        if (f.column == kQm740) value = text(c().qm740);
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
    for (QLineEdit* box : {&u.code, &u.type, &u.name, &u.content, &u.baseLine, &u.length, &u.height, &u.width,
                           &u.memo1, &u.memo2, &u.memo3, &u.memo4, &u.memo5})
        box->clear();
    for (QLineEdit* box : {&u.price, &u.weight, &u.tare, &u.scaleNo}) box->setText("0");
    ComboReady = false;
    for (QComboBox* combo : {&u.klass, &u.dept, &u.unit, &u.caseUnit, &u.supply, &u.stock})
        if (combo->count() > 0) combo->setCurrentIndex(0);
    ComboReady = true;
    item_.Code.clear();
    item_.itemtype.clear();
    for (const auto& [stock, cellBox] : {std::pair{&u.stock, &u.cell}, {&u.stock2, &u.cell2}}) {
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
    c().qm740.setText(kit::qs(NextDeviceNo()));
    filling_ = false;
    if (c().code.isEnabled()) c().code.setFocus();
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
    QLineEdit& name = c().name;
    QLineEdit& codeBox = c().code;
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
    if (watched == &c().cell && event->type() == QEvent::MouseButtonPress) fillCellList();
    for (int i = 0; i < kItemPictureSlots; ++i)
        if (watched == c().image[i] &&
            event->type() == QEvent::MouseButtonRelease) {
            ChooseItemPicture(i);
            return true;
        }
    if (watched == &c().qm740 && event->type() == QEvent::FocusOut && !closing() && !leaving_) {
        const auto why = static_cast<QFocusEvent*>(event)->reason();
        if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason && !numeric(text(c().qm740))) {
            leaving_ = true;
            frame::ErrorBox(kit::kDigitsOnly);
            c().qm740.setFocus();
            leaving_ = false;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace parts::screens
