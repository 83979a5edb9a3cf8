// The count entry screen's window: its controls, the grid's columns, the
// number box, the warehouse filter, loading a number's lines and the
// search.
#include "warehouse/stocktaking/frm_checkfact1.h"

#include "frm_checkfact1_tables.h"
#include "platform/ui/screen.h"
#include "warehouse/kit/combo.h"
#include "warehouse/kit/controls.h"
#include "warehouse/kit/date_picker.h"
#include "warehouse/kit/faces.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/result_rows.h"
#include "warehouse/kit/screen_text.h"
#include "warehouse/kit/widget_text.h"
#include "warehouse/stocktaking/check.h"
#include "warehouse/stores/stock.h"
#include "warehouse/values/code_table.h"
#include "warehouse/values/dates.h"
#include "warehouse/values/text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace stocktaking {

namespace ui = platform::ui;
using namespace checkfact;
using kit::ControlKind;
using kit::StartState;

namespace {

constexpr kit::ControlFont kGothic{.face = kit::face::kGothic, .points = 9.75};
constexpr kit::Anchor kRest{.right = true, .down = true};

// The lot commands (add, expand, expand all, delete a lot row) stay off:
// lots are counted line by line here, since a line is one lot of one place.
// clang-format off
const kit::ControlSpec kControls[] = {
    {.kind = ControlKind::Panel, .name = "BtnContainer", .rect = {0, 0, 15240, 540}, .anchor = kit::kBarAnchor},
    {.kind = ControlKind::Button, .name = "SCmd_Confirm", .caption = "確定(F1)", .rect = {60, 60, 1200, 420}, .parent = "BtnContainer", .key = 1, .start = StartState::Disabled},
    {.kind = ControlKind::Button, .name = "SCmd_Del", .caption = "行削除", .rect = {1310, 60, 1200, 420}, .parent = "BtnContainer", .start = StartState::Disabled},
    // The print button has no action and stays hidden; the exit button
    // takes its place so that the bar shows no gap.
    {.kind = ControlKind::Button, .name = "SCmd_Print", .caption = "印刷", .rect = {2560, 60, 1200, 420}, .parent = "BtnContainer", .start = StartState::Hidden},
    {.kind = ControlKind::Button, .name = "SCmd_Exit", .caption = "終了(F12)", .rect = {2560, 60, 1200, 420}, .parent = "BtnContainer", .key = 12},
    {.kind = ControlKind::Panel, .name = "ItemCon", .rect = {0, 540, 15240, 675}, .anchor = kit::kBarAnchor},
    {.kind = ControlKind::Label, .name = "Label4", .caption = "棚卸番号：", .rect = {60, 180, 1100, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
    {.kind = ControlKind::EditCombo, .name = "cmb_DJ", .rect = {1200, 150, 2200, 330}, .font = kGothic, .limit = 16, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Lbl_ZsDate", .caption = "棚卸年月：", .rect = {3500, 180, 1300, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
    {.kind = ControlKind::DateBox, .name = "DTP_ZsDate", .rect = {4850, 150, 1700, 330}, .parent = "ItemCon", .start = StartState::Disabled},
    {.kind = ControlKind::Label, .name = "Label2", .caption = "倉庫：", .rect = {6600, 180, 700, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
    {.kind = ControlKind::ListCombo, .name = "cmb_Stock", .rect = {7350, 150, 2200, 330}, .font = kGothic, .parent = "ItemCon"},
    {.kind = ControlKind::Button, .name = "Cmd_Search", .caption = "検索", .rect = {9650, 120, 800, 390}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Lbl_Status", .rect = {10550, 180, 1500, 300}, .parent = "ItemCon"},
    {.kind = ControlKind::Button, .name = "Cmd_AddRow", .caption = "添加(F2)", .rect = {12100, 120, 1000, 390}, .parent = "ItemCon", .start = StartState::Hidden},
    {.kind = ControlKind::Button, .name = "Cmd_Expand", .caption = "展開(F7)", .rect = {13150, 120, 1000, 390}, .parent = "ItemCon", .start = StartState::Hidden},
    {.kind = ControlKind::Button, .name = "cmd_AllExpand", .caption = "全て展開(F9)", .rect = {14200, 120, 1000, 390}, .parent = "ItemCon", .start = StartState::Hidden},
    {.kind = ControlKind::Grid, .name = "vsFG", .rect = {0, 1215, 15285, 4830}, .anchor = kRest},
};
// clang-format on

const kit::Handler<Frm_CheckFact1> kHandlers[] = {
    {"Cmd_Search", &Frm_CheckFact1::Cmd_Search_Click},
    {"SCmd_Confirm", &Frm_CheckFact1::SCmd_Confirm_Click},
    {"SCmd_Exit", &Frm_CheckFact1::SCmd_Exit_Click},
};

constexpr const char* kWorking = "【作業中】";

// Book stock and count with the parts' decimals; an empty book stock (no
// stock row) and an empty count stay empty.
std::string quantityText(const std::string& field)
{
    return field.empty() ? field : values::FormatQtyText(field, 1, values::kPartsQty);
}

// The stocktaking date as the lines hold it (yyyymmdd, or a date with
// separators and perhaps a time); invalid when there is none.
QDate stocktakingDate(const std::string& stored)
{
    std::string digits;
    for (const char c : stored)
        if (c >= '0' && c <= '9') digits += c;
    return digits.size() < 8 ? QDate() : QDate::fromString(kit::qs(digits.substr(0, 8)), "yyyyMMdd");
}

}  // namespace

Frm_CheckFact1::Frm_CheckFact1(const kit::ScreenContext& context, QWidget* parent)
    : kit::GridScreen(kFormName, "棚卸実績登録", context, parent),
      check_(std::make_unique<Cls_Check>()),
      c_(bind(buildControls(kControls)))
{
    check_->StockType = "0";
    check_->StockCellFlag.clear();
    ui::FlexGrid& g = c_.grid;
    setGrid(&g);
    lines_ = std::make_unique<kit::OrderGrid>(g, kGridSpec);
    order_ = new kit::OrderCombo(c_.orders, [this](const std::string& typed) { numberEntered(typed); });
    setUnsavedGuard(&c_.confirm, [this] { return SCmd_Confirm_Click(); });
    auto& date = c_.date;
    date.setChecked(true);
    date.tick()->hide();
    date.setEnabled(false);
    auto& status = c_.status;
    status.setStyleSheet("color: red; font-weight: bold;");
    buildGrid();
    bindEditor();
    bindHandlers<Frm_CheckFact1>(kHandlers);
    QComboBox& stock = c_.stock;
    connect(&stock, &QComboBox::currentIndexChanged, this, &Frm_CheckFact1::warehouseChosen);
    // Whatever the user types for a number, the warehouse filter starts
    // again from all warehouses (a number the screen puts back does not).
    connect(order_->box().lineEdit(), &QLineEdit::textEdited, this, [&stock] { stock.setCurrentIndex(0); });
    refillOrderList();
    kit::FormLayout(*this);
}

Frm_CheckFact1::~Frm_CheckFact1() = default;

Frm_CheckFact1::Controls Frm_CheckFact1::bind(const kit::ControlMap& controls)
{
    return {
        .grid = controls.get<ui::FlexGrid>("vsFG"),
        .orders = controls.get<QComboBox>("cmb_DJ"),
        .stock = controls.get<QComboBox>("cmb_Stock"),
        .date = controls.get<kit::DatePicker>("DTP_ZsDate"),
        .status = controls.get<QLabel>("Lbl_Status"),
        .search = controls.get<QPushButton>("Cmd_Search"),
        .confirm = controls.get<QPushButton>("SCmd_Confirm"),
    };
}

void Frm_CheckFact1::buildGrid()
{
    ui::FlexGrid& g = *grid();
    kit::ApplyUnstripedGridStyle(g);
    kit::BuildGridColumns<Cls_Check>(g, kColumns, context());
    g.setColWidth(kNo, kit::kNumberColumnTwips);
    g.setHeaderBackColor(kCount, kCountHeaderColour);
    g.setSelectionForeColumn(kExpand);
    g.setRows(1);
}

void Frm_CheckFact1::firstShown()
{
    kit::FillWarehouseFilter(c_.stock);
    kit::LoadGridWidths(*this, *grid());
    order_->setReady(true);
}

const std::string& Frm_CheckFact1::LoadedOrderNo() const
{
    return order_->loaded();
}

// The list holds every number t_check has now; the grid starts empty and
// nothing is chosen.
void Frm_CheckFact1::refillOrderList()
{
    grid()->setRows(1);
    QComboBox& box = order_->box();
    const bool ready = order_->ready();
    order_->setReady(false);
    kit::FillComboFromResult(box, check_->GetDj(), false, false, 0);
    box.setCurrentIndex(-1);
    box.setEditText({});
    order_->setReady(ready);
}

void Frm_CheckFact1::warehouseChosen(int index)
{
    QComboBox& stock = c_.stock;
    if (index <= 0) {
        check_->StockNo.clear();
        check_->StockType = "0";
        check_->StockCellFlag.clear();
        return;
    }
    stores::Cls_Stock warehouse;
    warehouse.StockNo = values::ComboCode(stock.itemText(index).toStdString());
    check_->StockNo = warehouse.StockNo;
    check_->StockType = warehouse.GetFlag1();
    check_->StockCellFlag = warehouse.GetCellFlag();
}

void Frm_CheckFact1::LoadLines(const std::string& orderNo)
{
    ui::FlexGrid& g = *grid();
    check_->OrderNo = orderNo;
    const kit::ResultRows rows(check_->GetDatList(true));
    editors_->closeAll();
    g.setRedraw(false);
    g.setRows(1);
    g.setRows(static_cast<int>(rows.size()) + 1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        g.setTextMatrix(r, kNo, std::to_string(r));
        for (int c = 1; c < kCols; ++c) {
            const std::string field = rows[i].field(c);
            g.setTextMatrix(r, c, c == kBook || c == kCount ? quantityText(field) : field);
        }
        kit::SetRowState(g, r, kit::GridRowState::Unchanged);
        std::string period = g.textMatrix(r, kPeriod);
        values::NormalizeDateText(period, false);
        g.setTextMatrix(r, kPeriod, period);
        if (const kit::StatusLook* look = lines_->FindStatus(g.textMatrix(r, kStatus)); look && look->colour)
            kit::ColorGridRowByStatus(g, r, look->colour);
    }
    g.setRedraw(true);
    c_.confirm.setEnabled(false);
    c_.status.setText(g.rows() > 1 ? kit::qs(kWorking) : QString());
    if (g.rows() > 1)
        g.setCurrentIndex(g.gridModel().index(0, kCode));
    else
        g.setCurrentIndex({});
    order_->setLoaded(orderNo);
}

bool Frm_CheckFact1::enterKey(QWidget* focus)
{
    if (focus == grid()) {
        lines_->EnterOnGrid([](int col) { return col; });
        return true;
    }
    if (order_->owns(focus)) {
        order_->enter();
        return true;
    }
    if (focus == &c_.stock) {
        c_.search.setFocus();
        return true;
    }
    return false;
}

// Enter or a choice in the number box: unconfirmed counts are asked about
// first. After Yes the counts of the loaded number are confirmed and the
// number that was typed is loaded, as the Enter asked.
void Frm_CheckFact1::numberEntered(const std::string& typed)
{
    const kit::OrderCombo::Unsaved settled = order_->settleUnsaved(
        c_.confirm.isEnabled(), [this] { return SCmd_Confirm_Click(); }, *grid());
    if (settled == kit::OrderCombo::Unsaved::Stay) return;
    if (settled == kit::OrderCombo::Unsaved::Dropped) {
        LoadLines(typed);
        return;
    }
    check_->OrderNo = typed;
    const auto read = [this](const std::string& number) { LoadLines(number); };
    if (order_->readDated(typed, stocktakingDate(check_->GetOrdDate()), c_.date, read)) grid()->setFocus();
    c_.stock.setCurrentIndex(0);
}

void Frm_CheckFact1::Cmd_Search_Click()
{
    QPushButton& search = c_.search;
    {
        const kit::OffWhileRunning running(search);
        if (!settleUnsaved()) return;
        QComboBox& stock = c_.stock;
        if (stock.currentIndex() > 0) check_->SeachStockNo = values::ComboCode(stock.currentText().toStdString());
        const std::string number = order_->typed();
        if (!number.empty()) LoadLines(number);
        check_->SeachStockNo.clear();
    }
    grid()->setFocus();
}

}  // namespace stocktaking
