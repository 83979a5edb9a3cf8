// The result entry screen's window: its controls, the grid's columns, the
// order box, loading an order with its planned lots, and the search.
#include "warehouse/goodsin/frm_ifact.h"

#include "ifact_tables.h"
#include "platform/vb.h"
#include "warehouse/kit/controls.h"
#include "warehouse/kit/faces.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/result_rows.h"
#include "warehouse/values/dates.h"
#include "warehouse/values/text.h"

#include <QComboBox>
#include <QPushButton>

namespace goodsin {

namespace ui = platform::ui;
using namespace ifact;
using kit::ControlKind;
using kit::StartState;

namespace {

constexpr kit::ControlFont kGothic{.face = kit::face::kGothic, .points = 9.75};
constexpr kit::Anchor kRest{.right = true, .down = true};

// clang-format off
const kit::ControlSpec kControls[] = {
    {.kind = ControlKind::Panel, .name = "BtnContainer", .rect = {0, 0, 15240, 540}, .anchor = kit::kBarAnchor},
    {.kind = ControlKind::Label, .name = "SSPanel1", .caption = "入庫実績伝票", .rect = {60, 60, 1700, 420}, .parent = "BtnContainer"},
    {.kind = ControlKind::Button, .name = "SCmd_Confirm", .caption = "保存(F1)", .rect = {1800, 60, 1200, 420}, .parent = "BtnContainer", .key = 1, .start = StartState::Disabled},
    {.kind = ControlKind::Button, .name = "SCmd_Save", .caption = "確定(F2)", .rect = {3050, 60, 1200, 420}, .parent = "BtnContainer", .key = 2, .start = StartState::Disabled},
    {.kind = ControlKind::Button, .name = "SCmd_Del", .caption = "行削除(F3)", .rect = {4300, 60, 1300, 420}, .parent = "BtnContainer", .key = 3, .start = StartState::Disabled},
    {.kind = ControlKind::Button, .name = "SCmd_Print", .caption = "入庫実績ﾘｽﾄ印刷(F4)", .rect = {5650, 60, 2000, 420}, .parent = "BtnContainer", .key = 4},
    {.kind = ControlKind::Button, .name = "SCmd_Copy", .caption = "指示ｺﾋﾟｰ(F6)", .rect = {7700, 60, 1400, 420}, .parent = "BtnContainer", .key = 6},
    {.kind = ControlKind::Button, .name = "SCmd_RePrt", .caption = "ﾗﾍﾞﾙ個別発行(F8)", .rect = {9150, 60, 1700, 420}, .parent = "BtnContainer"},
    {.kind = ControlKind::Button, .name = "cmd_AllExpand", .caption = "全て展開(F9)", .rect = {10900, 60, 1400, 420}, .parent = "BtnContainer", .key = 9},
    {.kind = ControlKind::Button, .name = "SCmd_Exit", .caption = "終了(F12)", .rect = {12350, 60, 1200, 420}, .parent = "BtnContainer", .key = 12},
    {.kind = ControlKind::Panel, .name = "ItemCon", .rect = {0, 540, 15240, 675}, .anchor = kit::kBarAnchor},
    {.kind = ControlKind::Label, .name = "Label4", .caption = "伝票番号：", .rect = {60, 180, 1100, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
    {.kind = ControlKind::EditCombo, .name = "cmb_DJ", .rect = {1200, 150, 2200, 330}, .font = kGothic, .limit = 16, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Lbl_ZsDate", .caption = "入庫指示日：", .rect = {3500, 180, 1300, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
    {.kind = ControlKind::DateBox, .name = "DTP_ZsDate", .rect = {4850, 150, 1700, 330}, .parent = "ItemCon", .start = StartState::Disabled},
    {.kind = ControlKind::Label, .name = "Label1", .caption = "入庫実際日：", .rect = {6600, 180, 1300, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
    {.kind = ControlKind::DateBox, .name = "DTP_SjDate", .rect = {7950, 150, 1700, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label2", .caption = "倉庫：", .rect = {9700, 180, 700, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
    {.kind = ControlKind::ListCombo, .name = "cmb_Stock", .rect = {10450, 150, 2200, 330}, .font = kGothic, .parent = "ItemCon"},
    {.kind = ControlKind::Button, .name = "Cmd_Search", .caption = "検索", .rect = {12750, 120, 800, 390}, .parent = "ItemCon"},
    {.kind = ControlKind::Button, .name = "Cmd_AddRow", .caption = "添加(F5)", .rect = {13600, 120, 1000, 390}, .parent = "ItemCon", .key = 5, .start = StartState::Disabled},
    {.kind = ControlKind::Button, .name = "Cmd_Expand", .caption = "展開(F7)", .rect = {14650, 120, 1000, 390}, .parent = "ItemCon", .key = 7, .start = StartState::Disabled},
    {.kind = ControlKind::Grid, .name = "vsFG", .rect = {0, 1215, 15285, 4830}, .anchor = kRest},
};
// clang-format on

// F8, though its button's caption names it, runs nothing: the label
// reprint works by click only.
const kit::Handler<Frm_IFact> kHandlers[] = {
    {"Cmd_Search", &Frm_IFact::Cmd_Search_Click},       {"Cmd_Expand", &Frm_IFact::Cmd_Expand_Click},
    {"cmd_AllExpand", &Frm_IFact::cmd_AllExpand_Click}, {"Cmd_AddRow", &Frm_IFact::Cmd_AddRow_Click},
    {"SCmd_Copy", &Frm_IFact::SCmd_Copy_Click},         {"SCmd_Del", &Frm_IFact::SCmd_Del_Click},
    {"SCmd_Confirm", &Frm_IFact::SCmd_Confirm_Click},   {"SCmd_Save", &Frm_IFact::SCmd_Save_Click},
    {"SCmd_Print", &Frm_IFact::SCmd_Print_Click},       {"SCmd_RePrt", &Frm_IFact::SCmd_RePrt_Click},
    {"SCmd_Exit", &Frm_IFact::SCmd_Exit_Click},
};

// Main rows are read from the list's fields 1 to 27 into columns 1 to 27.
void fillMainRow(ui::FlexGrid& g, int r, const kit::ResultRow& row)
{
    g.setCell(r, kNo, std::to_string(r));
    for (int c = 1; c < kCols; ++c) {
        const std::string field = row.field(c);
        g.setCell(r, c, c == kDenote || c == kReal ? QuantityText(field) : field);
    }
}

}  // namespace

namespace ifact {

std::string QuantityText(const std::string& field)
{
    if (field.empty() || !platform::vb::IsNumeric(field)) return field;
    const int decimals = values::QtyDecimals(values::kPartsQty);
    return platform::vb::Format(platform::vb::CDbl(field),
                                decimals > 0 ? "#,0." + std::string(static_cast<std::size_t>(decimals), '0') : "#,0");
}

}  // namespace ifact

Frm_IFact::Frm_IFact(const kit::ScreenContext& context, QWidget* parent)
    : kit::ResultScreen(kFormName, "入庫実績登録", context, parent), input_(std::make_unique<Cls_Input>())
{
    buildResultScreen({.controls = kControls,
                       .grid = kGridSpec,
                       .columns = columnsOf<ifact::Col>(),
                       .lots = [this](int head) { return liveLotsOf(head); },
                       .buildLot = [this](int at, std::size_t lot, int) { buildLotRow(at, lot); },
                       .enterToGrid = "DTP_SjDate"});
    ui_.emplace(Controls{.confirm = controls().get<QPushButton>("SCmd_Confirm"),
                         .save = controls().get<QPushButton>("SCmd_Save"),
                         .search = controls().get<QPushButton>("Cmd_Search"),
                         .print = controls().get<QPushButton>("SCmd_Print"),
                         .stock = controls().get<QComboBox>("cmb_Stock")});
    buildGrid();
    bindEditors();
    bindGridEvents();
    grid()->installEventFilter(this);
    bindResultHandlers<Frm_IFact>(kHandlers);
    input_->TargetNo.clear();
    finishResultScreen();
}

Frm_IFact::~Frm_IFact() = default;

void Frm_IFact::buildGrid()
{
    kit::BuildResultGrid(*grid(), kColumns, context(), kNo, kReal, kRealHeaderColour, kExpand);
    grid()->setFrozenCols(2);
}

// The list shows every planned order as the database holds it now; the
// typed text stays.
void Frm_IFact::refillOrderList()
{
    order_->refill(input_->GetDj(0));
}

// Main rows come whole from the list, read into memory before any event
// can run; lines are collapsed and their planned lots wait in the table.
void Frm_IFact::LoadResultGrid(const std::string& orderNo)
{
    ui::FlexGrid& g = *grid();
    input_->OrderNo = orderNo;
    const kit::ResultRows rows(input_->GetDatList(true, 0));
    editors_->closeAll();
    LotTable_.clear();
    g.setRedraw(false);
    g.setRows(1);
    g.setRows(static_cast<int>(rows.size()) + 1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        fillMainRow(g, r, rows[i]);
        kit::SetRowState(g, r, kit::GridRowState::Unchanged);
        std::string period = g.textMatrix(r, kPeriod);
        values::NormalizeDateText(period, false);
        g.setTextMatrix(r, kPeriod, period);
        showStatus(r, true);
    }
    g.setRedraw(true);
    readPlannedLots(input_->GetLotD2(false, 0));
    if (g.rows() > 1)
        g.setCurrentIndex(g.gridModel().index(0, kCode));
    else
        g.setCurrentIndex({});
    order_->setLoaded(orderNo);
    ui_->confirm.setEnabled(false);
    ui_->save.setEnabled(true);
    updateRowButtons();
}

// The status word and colour; after a load an open line gets an
// unchecked box in column 0 and a saved one a checked box.
void Frm_IFact::showStatus(int r, bool loaded)
{
    ui::FlexGrid& g = *grid();
    const std::string code = g.textMatrix(r, kStatus);
    const kit::StatusLook* look = lines_->FindStatus(code);
    g.setTextMatrix(r, kStatusWord, look ? look->word : "");
    if (!loaded) {
        if (look) kit::ColorGridRowByStatus(g, r, look->colour);
        return;
    }
    if (code.empty() || code == "0") {
        g.setCellCheck(r, kNo, ui::CellCheck::Unchecked);
        return;
    }
    if (look) kit::ColorGridRowByStatus(g, r, look->colour);
    if (code == "2") g.setCellCheck(r, kNo, ui::CellCheck::Checked);
    g.setCellData(r, kReal, g.textMatrix(r, kReal));
}

// A lot below one counts as soon as it holds anything: 0.4 kg received is
// a result, not nothing.
void Frm_IFact::readPlannedLots(int count)
{
    for (const kit::ResultRow row : kit::ResultRows(count)) {
        LotEntry e;
        e.LotNo = row.field(2);
        const std::string status = row.field(4);
        if (status != "0") {
            e.RealNum = values::ToDoubleOrZero(row.field(3));
            e.Counted = e.RealNum > 0;
        }
        e.OldLotNo = e.LotNo;
        e.IndexNo = row.field(1);
        e.DenoteNum = values::ToDoubleOrZero(row.field(5));
        e.Status = static_cast<std::int16_t>(values::ToLongOrZero(status));
        e.Period = row.field(6);
        e.StockNo = row.field(7);
        e.CellNo = row.field(8);
        e.MixNo = row.field(9);
        e.ProcFlag = row.field(10) == "9" ? "0" : "1";
        LotTable_.append(std::move(e));
    }
}

std::string Frm_IFact::plannedDate(const std::string& number)
{
    input_->OrderNo = number;
    return input_->GetOrdDate();
}

void Frm_IFact::Cmd_Search_Click()
{
    kit::SearchResultOrder(*this, {.button = ui_->search,
                                   .stock = ui_->stock,
                                   .order = *order_,
                                   .filter = input_->SeachStockNo,
                                   .load = [this](const std::string& number) { LoadResultGrid(number); }});
    ExpandAllMode = true;
}

}  // namespace goodsin
