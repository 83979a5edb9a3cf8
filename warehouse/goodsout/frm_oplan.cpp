// The goods-out instruction screen's window: its controls, the grid's
// columns, the order box, loading an order and the warehouse filter.
#include "warehouse/goodsout/frm_oplan.h"

#include "oplan_tables.h"
#include "platform/ui/type_ahead_combo.h"
#include "warehouse/frame/program.h"
#include "warehouse/goodsout/output.h"
#include "warehouse/kit/combo.h"
#include "warehouse/kit/controls.h"
#include "warehouse/kit/date_picker.h"
#include "warehouse/kit/faces.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/grid_columns.h"
#include "warehouse/kit/line_checks.h"
#include "warehouse/kit/lot_rows.h"
#include "warehouse/kit/result_rows.h"
#include "warehouse/kit/screen_text.h"
#include "warehouse/values/dates.h"
#include "warehouse/values/text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace goodsout {

namespace ui = platform::ui;
using kit::ControlKind;
using kit::GridRowState;

namespace {

using kit::StartState;
constexpr kit::ControlFont kGothic{.face = kit::face::kGothic, .points = 9.75};

// clang-format off
const kit::ControlSpec kControls[] = {
    {.kind = ControlKind::Panel, .name = "BtnContainer", .rect = {0, 0, 15200, 540}, .anchor = kit::kBarAnchor},
    {.kind = ControlKind::Label, .name = "SSPanel1", .caption = "出庫指示伝票", .rect = {360, 90, 2115, 375}, .parent = "BtnContainer"},
    {.kind = ControlKind::Button, .name = "SCmd_Confirm", .caption = "保存(F1)", .rect = {3660, 150, 855, 315}, .parent = "BtnContainer", .key = 1, .start = StartState::Disabled},
    {.kind = ControlKind::Button, .name = "SCmd_Del", .caption = "行削除(F3)", .rect = {4560, 150, 1065, 315}, .parent = "BtnContainer", .key = 3, .start = StartState::Disabled},
    {.kind = ControlKind::Button, .name = "SCmd_Print", .caption = "出庫指示ﾘｽﾄ印刷(F4)", .rect = {5670, 150, 1845, 315}, .parent = "BtnContainer", .key = 4, .start = StartState::Disabled},
    {.kind = ControlKind::Button, .name = "SCmd_DelOrd", .caption = "伝票削除(F6)", .rect = {7560, 150, 1215, 315}, .parent = "BtnContainer", .key = 6, .start = StartState::Disabled},
    {.kind = ControlKind::Button, .name = "Scmd_OPlanPrt", .caption = "伝票一覧表印刷(F8)", .rect = {8805, 150, 1755, 315}, .parent = "BtnContainer", .key = 8},
    {.kind = ControlKind::Button, .name = "SCmd_DpLblPrt", .caption = "伝票ﾗﾍﾞﾙ発行", .rect = {10590, 150, 1215, 315}, .parent = "BtnContainer"},
    {.kind = ControlKind::Button, .name = "SCmd_LblPrt", .caption = "ｹｰｽﾗﾍﾞﾙ発行", .rect = {11850, 150, 1215, 315}, .parent = "BtnContainer", .start = StartState::Disabled},
    {.kind = ControlKind::Button, .name = "SCmd_CaseReprint", .caption = "ｹｰｽ再発行", .rect = {13110, 150, 945, 315}, .parent = "BtnContainer", .start = StartState::Disabled},
    {.kind = ControlKind::Button, .name = "SCmd_Exit", .caption = "終了(F12)", .rect = {14085, 150, 1065, 315}, .parent = "BtnContainer", .key = 12},
    {.kind = ControlKind::Panel, .name = "ItemCon", .rect = {0, 540, 15200, 675}, .anchor = kit::kBarAnchor},
    {.kind = ControlKind::Label, .name = "Label4", .caption = "伝票番号：", .rect = {240, 247, 950, 300}, .parent = "ItemCon"},
    {.kind = ControlKind::EditCombo, .name = "cmb_DJ", .rect = {1200, 187, 2000, 330}, .font = kGothic, .limit = 16, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label8", .caption = "対象：", .rect = {3240, 247, 705, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
    {.kind = ControlKind::ListCombo, .name = "cmbPlanType", .rect = {3960, 187, 1875, 330}, .font = kGothic, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Lbl_ZsDate", .caption = "出庫予定日：", .rect = {6030, 240, 1100, 300}, .parent = "ItemCon"},
    {.kind = ControlKind::DateBox, .name = "DTP_ZsDate", .rect = {7170, 180, 1635, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label2", .caption = "倉庫：", .rect = {9120, 240, 600, 300}, .parent = "ItemCon"},
    {.kind = ControlKind::ListCombo, .name = "cmb_Stock", .rect = {9750, 180, 1605, 330}, .font = kGothic, .parent = "ItemCon"},
    {.kind = ControlKind::Button, .name = "Cmd_Search", .caption = "検索", .rect = {11520, 180, 885, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Button, .name = "Cmd_AddRow", .caption = "添加(F2)", .rect = {10920, 540, 885, 330}, .parent = "ItemCon", .key = 2, .start = StartState::Hidden},
    {.kind = ControlKind::Button, .name = "Cmd_Expand", .caption = "展開(F7)", .rect = {12000, 540, 885, 330}, .parent = "ItemCon", .key = 7, .start = StartState::Hidden},
    {.kind = ControlKind::Button, .name = "cmd_AllExpand", .caption = "全て展開(F9)", .rect = {13080, 540, 1365, 330}, .parent = "ItemCon", .key = 9, .start = StartState::Hidden},
    {.kind = ControlKind::Label, .name = "Lbl_Status", .rect = {12500, 210, 1500, 330}, .parent = "ItemCon", .align = Qt::AlignCenter},
    {.kind = ControlKind::Grid, .name = "vsFG", .rect = {-30, 1200, 15200, 8000}},
};
// clang-format on

// The instruction list stands for a loaded order with lines, the summary,
// the slip and the case labels always, the reprint for the order in the
// order box.
const kit::Handler<Frm_OPlan> kHandlers[] = {
    {"SCmd_Confirm", &Frm_OPlan::SCmd_Confirm_Click},   {"SCmd_Del", &Frm_OPlan::SCmd_Del_Click},
    {"SCmd_DelOrd", &Frm_OPlan::SCmd_DelOrd_Click},     {"SCmd_Exit", &Frm_OPlan::SCmd_Exit_Click},
    {"Cmd_Search", &Frm_OPlan::Cmd_Search_Click},       {"Cmd_AddRow", &Frm_OPlan::Cmd_AddRow_Click},
    {"Cmd_Expand", &Frm_OPlan::Cmd_Expand_Click},       {"cmd_AllExpand", &Frm_OPlan::cmd_AllExpand_Click},
    {"SCmd_Print", &Frm_OPlan::SCmd_Print_Click},       {"Scmd_OPlanPrt", &Frm_OPlan::Scmd_OPlanPrt_Click},
    {"SCmd_DpLblPrt", &Frm_OPlan::SCmd_DpLblPrt_Click}, {"SCmd_LblPrt", &Frm_OPlan::SCmd_LblPrt_Click},
    {"SCmd_CaseReprint", &Frm_OPlan::SCmd_CaseReprint_Click},
};

constexpr const char* kOrderButtons[] = {"SCmd_Print"};
constexpr kit::OrderScreen::OrderControls kOrderControls = kit::InstructionControls(kOrderButtons);

}  // namespace

Frm_OPlan::Frm_OPlan(const kit::ScreenContext& context, QWidget* parent)
    : kit::OrderScreen(kFormName, "出庫指示作成", context, oplan::kGridSpec, kOrderControls,
                       kit::InstructionTexts(oplan::kSaveFailed), parent),
      output_(std::make_unique<Cls_Output>())
{
    const kit::ControlMap& controls = buildControls(kControls);
    bindLines({
        .fill = [this](int row, int col) { return BeginCellEdit(row, col); },
        .checkText = [this](int row, int col, const std::string& text) { return CheckTextCell(row, col, text); },
        .checkChoice = [this](int row, int col, const std::string& text) { return CheckComboCell(row, col, text); },
        .takeText =
            [this](int row, int col, const kit::TextCheck& check) {
                if (!lines().IsNewEntryRow(row)) grid()->setTextMatrix(row, col, check.value);
            },
        .takeChoice = [this](int row, int col, const std::string& text) { takeComboCell(row, col, text); },
        .next = [this](int row, int col) { return nextCell(row, col); },
        .newStatusCol = kNewStatus,
    });
    buildGrid();

    buildLineEditors("cmb_Stock", [this](const std::string& typed) { return itemCodes(typed); });
    buildKindChoice("cmbPlanType", [this](std::size_t k) {
        TargetTable = oplan::kTargetTables[k];
        output_->TargetNo = std::to_string(k);
    });
    bindHandlers<Frm_OPlan>(kHandlers);
    printButton_ = &controls.get<QPushButton>("SCmd_Print");
    // The GUPX edition prints detail labels where others print case labels,
    // and reprints none.
    if (context.editionKey == "GUPX") {
        controls.get<QPushButton>("SCmd_LblPrt").setText("明細ﾗﾍﾞﾙ発行");
        controls.get<QPushButton>("SCmd_CaseReprint").hide();
    } else {
        controls.get<QPushButton>("SCmd_CaseReprint").setEnabled(true);
    }
    controls.get<QPushButton>("SCmd_LblPrt").setEnabled(true);

    InitOrderCombo();
    kit::FormLayout(*this);
}

Frm_OPlan::~Frm_OPlan() = default;

void Frm_OPlan::buildGrid()
{
    ui::FlexGrid& g = *grid();
    kit::BuildOrderGrid<Cls_Output>(g, oplan::kColumns, context(), kNo, kExpand);
    folds_ =
        std::make_unique<kit::FoldedLines>(g, kit::FoldedLines::Columns{.mark = kExpand, .group = kLine, .qty = kQty},
                                           [](double qty) { return values::FormatQty(qty, 1, values::kPartsQty); });
}

int Frm_OPlan::listOrders()
{
    return output_->GetDj(false);
}

std::string Frm_OPlan::storedOrderDate(const std::string& orderNo)
{
    output_->OrderNo = orderNo;
    return output_->GetOrdDate();
}

// The check and the delete are one statement: a line that a terminal
// takes meanwhile keeps the whole order, its allocations included.
bool Frm_OPlan::removeOrder(const std::string& orderNo)
{
    output_->OrderNo = orderNo;
    return output_->DeleteUntouchedOrd();
}

int Frm_OPlan::enterRule(int col)
{
    return nextShownMemo(col + 1, true, grid()->row());
}

void Frm_OPlan::loadLines(const std::string& orderNo)
{
    folds_->clear();
    output_->OrderNo = orderNo;
    output_->SeachStockNo.clear();
    appendStoredRows(output_->GetDatList(false, false), {kNo, kQty, kPeriod, kNewStatus, kLot}, [this](int r) {
        if (const std::string word = kit::ProcWord(grid()->textMatrix(r, kProcLoaded)); !word.empty())
            grid()->setCell(r, kProcWord, word);
    });
    // The list stands for an order with stored lines.
    printButton_->setEnabled(grid()->rows() > 1);
    foldLoadedLines();
}

// A loaded line shows its head row alone, a lot-tracked line of several
// rows folded to the line's total; further rows carry no mark.
void Frm_OPlan::foldLoadedLines()
{
    ui::FlexGrid& g = *grid();
    g.setRedraw(false);
    // From the bottom up, so that folding moves no line still to come.
    for (int r = g.rows() - 1; r >= 1; --r) {
        if (!lines().IsGroupHeadRow(r)) {
            // Folded away before the order's rows get their words.
            g.setTextMatrix(r, kExpand, "");
            lines().ShowStatus(r);
        } else if (g.textMatrix(r, kTrack) == "1" && r + 1 < g.rows() &&
                   g.textMatrix(r + 1, kLine) == g.textMatrix(r, kLine)) {
            g.setTextMatrix(r, kExpand, kit::kOpenMark);
            folds_->rows().toggle(r, false);
        }
    }
    g.setRedraw(true);
}

// A lot row under the current lot-tracked open line, below its last row:
// the item's default place, quantity 0 and its lot still to choose. It is
// stored with the line once it holds a quantity.
void Frm_OPlan::Cmd_AddRow_Click()
{
    ui::FlexGrid& g = *grid();
    const int row = g.row();
    const int head = lines().GetGroupHeadRow(row);
    if (head < 1 || g.col() < kCode || lines().IsNewEntryRow(row)) return;
    if (kit::StatusNumber(g.textMatrix(head, kStatus)) != 0 || g.textMatrix(head, kTrack) != "1") return;
    editors().closeAll();
    if (g.textMatrix(head, kExpand) == kit::kClosedMark) folds_->rows().toggle(head, true);
    const int at = lines().GroupRows(head).back() + 1;
    g.addItem("", at);
    for (const int col : {kLine, kTrack}) g.setTextMatrix(at, col, g.textMatrix(head, col));
    for (const int col : {kStatus, kNewStatus, kQty}) g.setTextMatrix(at, col, "0");
    lookUpRow(head);
    const std::string place = output_->GetStockData();
    g.setTextMatrix(at, kStock, kit::ResultRow(place).field(1));
    g.setTextMatrix(at, kCell, kit::ResultRow(place).field(2));
    g.setTextMatrix(at, kMix, kit::ResultRow(place).field(3));
    kit::SetCodeAndName(g, at, kProc, kProcWord, kit::kProcItems[1]);
    g.setTextMatrix(at, kProcLoaded, "1");
    kit::SetRowState(g, at, GridRowState::New);
    lines().ShowStatus(at);
    markLineChanged(at);
}

void Frm_OPlan::Cmd_Expand_Click()
{
    ui::FlexGrid& g = *grid();
    const int head = lines().GetGroupHeadRow(g.row());
    if (head < 1 || g.textMatrix(head, kTrack) != "1") return;
    editors().closeAll();
    g.setRow(head);
    folds_->rows().toggle(head);
}

void Frm_OPlan::cmd_AllExpand_Click()
{
    editors().closeAll();
    folds_->rows().toggleAll(this, ExpandAll);
    grid()->setFocus();
}

// A folded line's rows back in the grid, so that each is written with its
// own lot and quantity, however the line was shown.
void Frm_OPlan::beforeSave()
{
    folds_->unfoldAll();
}

// Every row filtered by its own warehouse, those of folded lines too: the
// rows are shown for the filter and folded again as they were read.
void Frm_OPlan::filterByWarehouse(const QComboBox& stockBox, int stockCol)
{
    if (kit::SelectedComboCode(stockBox).empty()) return;
    folds_->unfoldAll();
    kit::OrderScreen::filterByWarehouse(stockBox, stockCol);
    foldLoadedLines();
}

}  // namespace goodsout
