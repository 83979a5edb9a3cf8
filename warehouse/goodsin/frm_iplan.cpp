// The instruction screen's window: its controls, the grid's columns, the
// order box, loading an order and the warehouse filter.
#include "warehouse/goodsin/frm_iplan.h"

#include "iplan_tables.h"
#include "warehouse/goodsin/input.h"
#include "warehouse/kit/controls.h"
#include "warehouse/kit/faces.h"
#include "warehouse/kit/grid_columns.h"
#include "warehouse/kit/line_checks.h"
#include "warehouse/kit/screen_text.h"

#include <QPushButton>

namespace goodsin {

using kit::ControlKind;

namespace {

using kit::StartState;
constexpr kit::ControlFont kGothic{.face = kit::face::kGothic, .points = 9.75};

// clang-format off
const kit::ControlSpec kControls[] = {
    {.kind = ControlKind::Panel, .name = "BtnContainer", .rect = {0, 0, 15000, 540}, .anchor = kit::kBarAnchor},
    {.kind = ControlKind::Label, .name = "SSPanel1", .caption = "入庫指示伝票", .rect = {60, 60, 1800, 420}, .parent = "BtnContainer"},
    {.kind = ControlKind::Button, .name = "SCmd_Confirm", .caption = "保存(F1)", .rect = {1900, 60, 1300, 420}, .parent = "BtnContainer", .key = 1, .start = StartState::Disabled},
    {.kind = ControlKind::Button, .name = "SCmd_Del", .caption = "行削除(F3)", .rect = {3250, 60, 1300, 420}, .parent = "BtnContainer", .key = 3, .start = StartState::Disabled},
    {.kind = ControlKind::Button, .name = "SCmd_Print", .caption = "入庫指示ﾘｽﾄ印刷(F4)", .rect = {4600, 60, 2000, 420}, .parent = "BtnContainer", .key = 4, .start = StartState::Disabled},
    {.kind = ControlKind::Button, .name = "SCmd_Prt", .caption = "ﾗﾍﾞﾙ発行(F5)", .rect = {6650, 60, 1400, 420}, .parent = "BtnContainer", .key = 5, .start = StartState::Disabled},
    {.kind = ControlKind::Button, .name = "SCmd_DelOrd", .caption = "伝票削除(F6)", .rect = {8100, 60, 1400, 420}, .parent = "BtnContainer", .key = 6, .start = StartState::Disabled},
    {.kind = ControlKind::Button, .name = "Scmd_IPlanPrt", .caption = "伝票一覧表印刷(F8)", .rect = {9550, 60, 2000, 420}, .parent = "BtnContainer", .key = 8},
    {.kind = ControlKind::Button, .name = "SCmd_Exit", .caption = "終了(F12)", .rect = {11600, 60, 1300, 420}, .parent = "BtnContainer", .key = 12},
    {.kind = ControlKind::Panel, .name = "ItemCon", .rect = {0, 540, 15000, 675}, .anchor = kit::kBarAnchor},
    {.kind = ControlKind::Label, .name = "Label4", .caption = "伝票番号：", .rect = {60, 180, 1100, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
    {.kind = ControlKind::EditCombo, .name = "cmb_DJ", .rect = {1200, 150, 2200, 330}, .font = kGothic, .limit = 16, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label19", .caption = "対象：", .rect = {3500, 180, 700, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
    {.kind = ControlKind::ListCombo, .name = "cmbPlanType", .rect = {4250, 150, 1300, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Lbl_ZsDate", .caption = "入庫予定日：", .rect = {5650, 180, 1300, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
    {.kind = ControlKind::DateBox, .name = "DTP_ZsDate", .rect = {7000, 150, 1800, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label1", .caption = "倉庫：", .rect = {8900, 180, 700, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
    {.kind = ControlKind::ListCombo, .name = "cmb_Stock", .rect = {9650, 150, 2400, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Button, .name = "Cmd_Search", .caption = "検索", .rect = {12150, 120, 900, 390}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Lbl_Status", .rect = {13150, 150, 1500, 330}, .parent = "ItemCon", .align = Qt::AlignCenter},
    {.kind = ControlKind::Grid, .name = "vsFG", .rect = {0, 1215, 15000, 8000}},
};
// clang-format on

// The instruction list and the item labels' hand-off stand for a loaded
// order, the summary always.
const kit::Handler<Frm_IPlan> kHandlers[] = {
    {"SCmd_Confirm", &Frm_IPlan::SCmd_Confirm_Click}, {"SCmd_Del", &Frm_IPlan::SCmd_Del_Click},
    {"SCmd_DelOrd", &Frm_IPlan::SCmd_DelOrd_Click},   {"SCmd_Exit", &Frm_IPlan::SCmd_Exit_Click},
    {"Cmd_Search", &Frm_IPlan::Cmd_Search_Click},     {"SCmd_Print", &Frm_IPlan::SCmd_Print_Click},
    {"Scmd_IPlanPrt", &Frm_IPlan::Scmd_IPlanPrt_Click}, {"SCmd_Prt", &Frm_IPlan::SCmd_Prt_Click},
};

// Both buttons follow the loaded order: loadLines turns them on or off by whether the grid holds
// lines.
constexpr const char* kOrderButtons[] = {"SCmd_Print", "SCmd_Prt"};
constexpr kit::OrderScreen::OrderControls kOrderControls = kit::InstructionControls(kOrderButtons);

}  // namespace

// input_ is made in the initialiser list, after the base class, so it exists before the body hands
// out callbacks that use it. The body then goes from the controls to the grid, the editors and the
// button handlers, and fills the order box after those.
Frm_IPlan::Frm_IPlan(const kit::ScreenContext& context, QWidget* parent)
    : kit::OrderScreen(kFormName, "入庫指示作成", context, iplan::kGridSpec, kOrderControls,
                       kit::InstructionTexts(iplan::kSaveFailed), parent),
      input_(std::make_unique<Cls_Input>())
{
    // This has to come first, because the grid, the boxes and the buttons used below are looked up
    // among the controls it makes, by the names in kControls.
    buildControls(kControls);
    // The base class drives the editing and calls back here with a grid row and column. Text cells
    // and choice cells each have a check and a take step, so a value can be judged before it is
    // put into the line. The callbacks hold this and must not outlive the window.
    bindLines({
        .fill = [this](int row, int col) { return BeginCellEdit(row, col); },
        .checkText = [this](int row, int col, const std::string& text) { return CheckTextCell(row, col, text); },
        .checkChoice = [this](int row, int col, const std::string& text) { return CheckComboCell(row, col, text); },
        .takeText = [this](int row, int col, const kit::TextCheck& check) { takeTextCell(row, col, check); },
        .takeChoice = [this](int row, int col, const std::string& text) { takeComboCell(row, col, text); },
        .next = [this](int row, int col) { return nextCell(row, col); },
        .newStatusCol = kNewStatus,
    });
    kit::BuildOrderGrid<Cls_Input>(*grid(), iplan::kColumns, context, kNo, kExpand);

    buildLineEditors("cmb_Stock", [this](const std::string& typed) { return partCodes(typed); });
    // The position k in the box sets two things that must stay in step: the table for newly typed
    // lines and the number given to input_. Choosing the second entry gives k = 1, so TargetTable
    // becomes kTargetTables[1] and TargetNo becomes "1".
    buildKindChoice("cmbPlanType", [this](std::size_t k) {
        TargetTable = kTargetTables[k];
        input_->TargetNo = std::to_string(k);
    });
    bindHandlers<Frm_IPlan>(kHandlers);
    // The two pointers are kept so that loadLines can switch the buttons without a lookup by name.
    // They must be set before an order is loaded.
    printButton_ = &controls().get<QPushButton>("SCmd_Print");
    labelButton_ = &controls().get<QPushButton>("SCmd_Prt");

    InitOrderCombo();
    kit::FormLayout(*this);
}

// Defaulted here, where input.h makes Cls_Input a complete type that the unique_ptr can delete.
Frm_IPlan::~Frm_IPlan() = default;

int Frm_IPlan::listOrders()
{
    return input_->GetDj(0);
}

// The number is left in input_ afterwards, so a later call that goes by OrderNo must set its own
// first.
std::string Frm_IPlan::storedOrderDate(const std::string& orderNo)
{
    input_->OrderNo = orderNo;
    return input_->GetOrdDate();
}

// The check and the delete are one statement: a line that a terminal
// takes meanwhile, or a failed check, keeps the whole order.
bool Frm_IPlan::removeOrder(const std::string& orderNo)
{
    input_->OrderNo = orderNo;
    // The outcome of the delete is not taken from this call; the order is read again below to see
    // what is left.
    input_->DeleteOrd();
    // A warehouse still set from an earlier search could hide remaining lines and make the order
    // look deleted.
    input_->SeachStockNo.clear();
    // Only a result of 0 counts as removed. If the delete was refused and the lines are still
    // listed, the answer is false.
    return input_->GetDatList(false, 0) == 0;
}

// Gives the column where Enter goes next. From kPeriod the search starts at kMemo1, whatever
// columns lie between; from another column it starts at the one to its right. The grid's current
// row is used, so it must still be the row being edited.
int Frm_IPlan::enterRule(int col)
{
    return nextShownMemo(col == kPeriod ? kMemo1 : col + 1, true, grid()->row());
}

void Frm_IPlan::loadLines(const std::string& orderNo)
{
    // input_ carries the search terms, so the order number and the emptied warehouse filter have
    // to be in place before GetDatList runs. The whole order is loaded, whichever warehouse was
    // searched for last.
    input_->OrderNo = orderNo;
    input_->SeachStockNo.clear();
    // The listed columns tell the shared loader where this grid keeps its number, quantity,
    // period, status and lot. The callback then adds the progress wording, which is worked out
    // from the loaded value in kProcLoaded and so needs that cell to be filled.
    appendStoredRows(input_->GetDatList(false, 0), {kNo, kQty, kPeriod, kNewStatus, kLot}, [this](int r) {
        grid()->setCell(r, kProcWord, kit::ProcWord(grid()->textMatrix(r, kProcLoaded)));
    });
    // The list and the item labels stand for an order with stored lines.
    printButton_->setEnabled(grid()->rows() > 1);
    // The heading is row 0 and counts in rows(), so 1 means that no line was loaded, while an
    // order with three lines gives 4.
    labelButton_->setEnabled(grid()->rows() > 1);
}

}  // namespace goodsin
