// The goods-out result screen's window: its controls, the grid's columns,
// the order box, loading an order with its lots, and the search.
#include "warehouse/goodsout/frm_ofact.h"

#include "ofact_tables.h"
#include "platform/vb.h"
#include "warehouse/kit/controls.h"
#include "warehouse/kit/date_picker.h"
#include "warehouse/kit/faces.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/result_rows.h"
#include "warehouse/values/dates.h"
#include "warehouse/values/text.h"

#include <QComboBox>
#include <QDate>
#include <QPushButton>

namespace goodsout {

namespace ui = platform::ui;
using namespace ofact;
using kit::ControlKind;
using kit::StartState;

namespace {

constexpr kit::ControlFont kGothic{.face = kit::face::kGothic, .points = 9};
constexpr kit::Anchor kRest{.right = true, .down = true};

// clang-format off
const kit::ControlSpec kControls[] = {
    {.kind = ControlKind::Panel, .name = "BtnContainer", .rect = {0, 0, 15240, 540}, .anchor = kit::kBarAnchor},
    {.kind = ControlKind::Button, .name = "SCmd_Confirm", .caption = "保存(F1)", .rect = {60, 60, 1200, 420}, .parent = "BtnContainer", .key = 1, .start = StartState::Disabled},
    {.kind = ControlKind::Button, .name = "SCmd_Save", .caption = "確定(F2)", .rect = {1310, 60, 1200, 420}, .parent = "BtnContainer", .key = 2, .start = StartState::Disabled},
    {.kind = ControlKind::Button, .name = "SCmd_Del", .caption = "行削除(F3)", .rect = {2560, 60, 1300, 420}, .parent = "BtnContainer", .key = 3, .start = StartState::Disabled},
    {.kind = ControlKind::Button, .name = "SCmd_Print", .caption = "出庫実績ﾘｽﾄ印刷(F4)", .rect = {3910, 60, 2000, 420}, .parent = "BtnContainer", .key = 4},
    {.kind = ControlKind::Button, .name = "Scmd_Copy", .caption = "指示ｺﾋﾟｰ(F6)", .rect = {5960, 60, 1400, 420}, .parent = "BtnContainer", .key = 6},
    {.kind = ControlKind::Button, .name = "SCmd_ContainerLabel", .caption = "ｺﾝﾃﾅﾗﾍﾞﾙ発行", .rect = {7410, 60, 1500, 420}, .parent = "BtnContainer"},
    {.kind = ControlKind::Button, .name = "cmd_AllExpand", .caption = "全て展開(F9)", .rect = {8960, 60, 1400, 420}, .parent = "BtnContainer", .key = 9},
    {.kind = ControlKind::Button, .name = "SCmd_Exit", .caption = "終了(F12)", .rect = {10410, 60, 1200, 420}, .parent = "BtnContainer", .key = 12},
    {.kind = ControlKind::Panel, .name = "ItemCon", .rect = {0, 540, 15240, 675}, .anchor = kit::kBarAnchor},
    {.kind = ControlKind::Label, .name = "Label4", .caption = "伝票番号：", .rect = {60, 180, 1100, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
    {.kind = ControlKind::EditCombo, .name = "cmb_DJ", .rect = {1200, 150, 2200, 330}, .font = kGothic, .limit = 16, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Lbl_ZsDate", .caption = "出庫指示日：", .rect = {3500, 180, 1300, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
    {.kind = ControlKind::DateBox, .name = "DTP_ZsDate", .rect = {4850, 150, 1700, 330}, .parent = "ItemCon", .start = StartState::Disabled},
    {.kind = ControlKind::Label, .name = "Label1", .caption = "出庫実際日：", .rect = {6600, 180, 1300, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
    {.kind = ControlKind::DateBox, .name = "DTP_SjDate", .rect = {7950, 150, 1700, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label2", .caption = "倉庫：", .rect = {9700, 180, 700, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
    {.kind = ControlKind::ListCombo, .name = "cmb_Stock", .rect = {10450, 150, 2200, 330}, .font = kGothic, .parent = "ItemCon"},
    {.kind = ControlKind::Button, .name = "Cmd_Search", .caption = "検索", .rect = {12750, 120, 800, 390}, .parent = "ItemCon"},
    {.kind = ControlKind::Button, .name = "Cmd_AddRow", .caption = "添加(F5)", .rect = {13600, 120, 1000, 390}, .parent = "ItemCon", .key = 5, .start = StartState::Disabled},
    {.kind = ControlKind::Button, .name = "Cmd_Expand", .caption = "展開(F7)", .rect = {14650, 120, 1000, 390}, .parent = "ItemCon", .key = 7, .start = StartState::Disabled},
    {.kind = ControlKind::Grid, .name = "vsFG", .rect = {0, 1215, 15285, 4830}, .anchor = kRest},
};
// clang-format on

const kit::Handler<Frm_OFact> kHandlers[] = {
    {"Cmd_Search", &Frm_OFact::Cmd_Search_Click},       {"Cmd_Expand", &Frm_OFact::Cmd_Expand_Click},
    {"cmd_AllExpand", &Frm_OFact::cmd_AllExpand_Click}, {"Cmd_AddRow", &Frm_OFact::Cmd_AddRow_Click},
    {"Scmd_Copy", &Frm_OFact::Scmd_Copy_Click},         {"SCmd_Del", &Frm_OFact::SCmd_Del_Click},
    {"SCmd_Confirm", &Frm_OFact::SCmd_Confirm_Click},   {"SCmd_Save", &Frm_OFact::SCmd_Save_Click},
    {"SCmd_Print", &Frm_OFact::SCmd_Print_Click},       {"SCmd_ContainerLabel", &Frm_OFact::SCmd_ContainerLabel_Click},
    {"SCmd_Exit", &Frm_OFact::SCmd_Exit_Click},
};

// Line rows are read from the list's fields 1 to 27 into columns 1 to 27.
void fillLineRow(ui::FlexGrid& g, int r, const kit::ResultRow& row)
{
    g.setCell(r, kNo, std::to_string(r));
    for (int c = 1; c < kCols; ++c) {
        const std::string field = row.field(c);
        const bool quantity = (c == kDenote || c == kReal) && !field.empty() && platform::vb::IsNumeric(field);
        g.setCell(r, c, quantity ? values::FormatQty(platform::vb::CDbl(field), 1, values::kPartsQty) : field);
    }
}

}  // namespace

std::size_t LotEntries::append(LotEntry lot, bool issued)
{
    if (!issued) return appendNumbered<&LotEntry::SubIndex>(std::move(lot));
    lot.SubIndex = 0;
    add(std::move(lot));
    return upper();
}

Frm_OFact::Frm_OFact(const kit::ScreenContext& context, QWidget* parent)
    : kit::ResultScreen(kFormName, "出庫実績登録", context, parent), output_(std::make_unique<Cls_Output>())
{
    buildResultScreen({.controls = kControls,
                       .grid = kGridSpec,
                       .columns = columnsOf<ofact::Col>(),
                       .lots = [this](int head) { return liveLotsOf(head); },
                       .buildLot = [this](int at, std::size_t lot, int) { InsertLotRow(at, lot); },
                       .enterToGrid = "DTP_ZsDate",
                       .redrawAfterToggle = true});
    ui_.emplace(Controls{.confirm = controls().get<QPushButton>("SCmd_Confirm"),
                         .save = controls().get<QPushButton>("SCmd_Save"),
                         .search = controls().get<QPushButton>("Cmd_Search"),
                         .print = controls().get<QPushButton>("SCmd_Print"),
                         .stock = controls().get<QComboBox>("cmb_Stock"),
                         .plannedDate = controls().get<kit::DatePicker>("DTP_ZsDate")});
    buildGrid();
    bindEditors();
    bindGridEvents();
    bindResultHandlers<Frm_OFact>(kHandlers);
    output_->TargetNo.clear();
    finishResultScreen();
}

Frm_OFact::~Frm_OFact() = default;

void Frm_OFact::buildGrid()
{
    kit::BuildResultGrid(*grid(), kColumns, context(), kNo, kReal, kRealHeaderColour, kExpand);
}

// Every planned order as the database holds it now; the typed text stays.
void Frm_OFact::refillOrderList()
{
    output_->SearchDate = ui_->plannedDate.date().toString("yyyy-MM-dd").toStdString();
    order_->refill(output_->GetDj(false));
}

// Line rows come whole from the list, read into memory before any event
// can run; lines are collapsed and their lots wait in the table.
void Frm_OFact::FillOutResultGrid(const std::string& orderNo)
{
    ui::FlexGrid& g = *grid();
    g.setEnabled(false);
    freeLocations_.clear();
    output_->OrderNo = orderNo;
    const kit::ResultRows rows(output_->GetDatList(true, false));
    editors_->closeAll();
    LotEntries_.clear();
    g.setRedraw(false);
    g.setRows(1);
    g.setRows(static_cast<int>(rows.size()) + 1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        fillLineRow(g, r, rows[i]);
        kit::SetRowState(g, r, kit::GridRowState::Unchanged);
        std::string period = g.textMatrix(r, kPeriod);
        values::NormalizeDateText(period, false);
        g.setTextMatrix(r, kPeriod, period);
        showStatus(r, true);
    }
    g.setRedraw(true);
    LoadOrderLots(output_->GetLotD2(false, false));
    if (g.rows() > 1)
        g.setCurrentIndex(g.gridModel().index(0, kExpand));
    else
        g.setCurrentIndex({});
    order_->setLoaded(orderNo);
    ui_->confirm.setEnabled(false);
    ui_->save.setEnabled(true);
    g.setEnabled(true);
    updateRowButtons();
}

// The status word and colour; after a load an open line gets an unticked
// box in column 0 and a saved one a ticked box.
void Frm_OFact::showStatus(int r, bool loaded)
{
    ui::FlexGrid& g = *grid();
    const std::string code = g.textMatrix(r, kStatus);
    const kit::StatusLook* look = lines_->FindStatus(code);
    if (look) {
        g.setTextMatrix(r, kStatusWord, look->word);
        kit::ColorGridRowByStatus(g, r, look->colour);
    }
    if (!loaded) return;
    if (code == "0") g.setCellCheck(r, kNo, ui::CellCheck::Unchecked);
    if (code == "2") g.setCellCheck(r, kNo, ui::CellCheck::Checked);
    g.setCellData(r, kReal, g.textMatrix(r, kReal));
}

// A saved lot counts once its whole quantity is above 0 (0.4 rounds to
// nothing); any later one as soon as it holds anything.
void Frm_OFact::LoadOrderLots(int count)
{
    for (const kit::ResultRow row : kit::ResultRows(count)) {
        LotEntry e;
        e.IndexNo = row.field(1);
        e.LotNo = row.field(2);
        e.Status = row.field(4);
        e.DenoteNum = values::ToDoubleOrZero(values::FormatQtyText(row.field(5), 1, values::kPartsQty));
        e.Period = row.field(6);
        e.StockNo = row.field(7);
        e.CellNo = row.field(8);
        e.MixNo = row.field(9);
        const bool flat = row.field(10) == "9";
        e.ProcFlag = std::string(flat ? "0" : "1");
        if (e.Status != "0") e.RealNum = values::ToDoubleOrZero(row.field(3));
        if (e.Status == "2")
            e.Selected = platform::vb::CLng(e.RealNum) > 0;
        else if (e.Status != "0")
            e.Selected = e.RealNum > 0;
        LotEntries_.append(std::move(e));
    }
}

std::string Frm_OFact::plannedDate(const std::string& number)
{
    output_->OrderNo = number;
    return output_->GetOrdDate();
}

// The edits dropped leave the screen empty, whatever was typed.
void Frm_OFact::dropEdits(const std::string&)
{
    order_->box().setEditText({});
    FillOutResultGrid("");
}

// Enter on the grid moves on through the columns and keeps the cell
// beyond the new one in sight.
bool Frm_OFact::enterKey(QWidget* focus)
{
    const bool onGrid = focus == grid();
    if (!kit::ResultScreen::enterKey(focus)) return false;
    if (onGrid) grid()->keepCurrentCellOffTrailingEdges();
    return true;
}

void Frm_OFact::Cmd_Search_Click()
{
    kit::SearchResultOrder(*this, {.button = ui_->search,
                                   .stock = ui_->stock,
                                   .order = *order_,
                                   .filter = output_->SeachStockNo,
                                   .load = [this](const std::string& number) { FillOutResultGrid(number); }});
    ExpandAllNext = true;
}

}  // namespace goodsout
