// The mixing instruction screen: its controls, the grid's columns, loading
// an order's lines with their looks, the two in-cell editors and the save
// of the marked lines.
#include "warehouse/production/screens/frm_hplan.h"

#include "hplan_tables.h"
#include "platform/vb.h"
#include "warehouse/frame/messages.h"
#include "warehouse/kit/combo.h"
#include "warehouse/kit/controls.h"
#include "warehouse/kit/date_picker.h"
#include "warehouse/kit/faces.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/grid_columns.h"
#include "warehouse/kit/result_rows.h"
#include "warehouse/kit/screen_text.h"
#include "warehouse/kit/widget_text.h"
#include "warehouse/production/combination.h"
#include "warehouse/values/text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <limits>

namespace production {

namespace ui = platform::ui;
using kit::ControlKind;
using kit::EditorKind;
using kit::GridRowState;

namespace {

using kit::StartState;
constexpr kit::ControlFont kGothic{.face = kit::face::kGothic, .points = 9.75};

// clang-format off
const kit::ControlSpec kControls[] = {
    {.kind = ControlKind::Panel, .name = "BtnContainer", .rect = {0, 0, 15200, 540}, .anchor = kit::kBarAnchor},
    {.kind = ControlKind::Label, .name = "SSPanel1", .caption = "配合指示伝票", .rect = {360, 90, 2115, 375}, .parent = "BtnContainer"},
    {.kind = ControlKind::Button, .name = "SCmd_Confirm", .caption = "保存(F1)", .rect = {3660, 150, 855, 315}, .parent = "BtnContainer", .key = 1, .start = StartState::Disabled},
    {.kind = ControlKind::Button, .name = "SCmd_Del", .caption = "行削除(F3)", .rect = {4560, 150, 1065, 315}, .parent = "BtnContainer", .key = 3, .start = StartState::Disabled},
    {.kind = ControlKind::Button, .name = "SCmd_DelOrd", .caption = "伝票削除(F6)", .rect = {5670, 150, 1215, 315}, .parent = "BtnContainer", .key = 6, .start = StartState::Disabled},
    {.kind = ControlKind::Button, .name = "SCmd_Print", .caption = "配合指示書印刷(F4)", .rect = {6930, 150, 1845, 315}, .parent = "BtnContainer", .key = 4, .start = StartState::Disabled},
    {.kind = ControlKind::Button, .name = "SCmd_DpLblPrt", .caption = "伝票ﾗﾍﾞﾙ一括発行(F10)", .rect = {8820, 150, 2000, 315}, .parent = "BtnContainer", .key = 10},
    {.kind = ControlKind::Button, .name = "SCmd_reprint", .caption = "伝票ﾗﾍﾞﾙ個別発行(F11)", .rect = {10860, 150, 2000, 315}, .parent = "BtnContainer", .key = 11},
    {.kind = ControlKind::Button, .name = "SCmd_Exit", .caption = "終了(F12)", .rect = {14085, 150, 1065, 315}, .parent = "BtnContainer", .key = 12},
    {.kind = ControlKind::Panel, .name = "ItemCon", .rect = {0, 540, 15200, 675}, .anchor = kit::kBarAnchor},
    {.kind = ControlKind::Label, .name = "Label4", .caption = "伝票番号：", .rect = {240, 247, 950, 300}, .parent = "ItemCon"},
    {.kind = ControlKind::EditCombo, .name = "cmb_DJ", .rect = {1200, 187, 2000, 330}, .font = kGothic, .limit = 16, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Lbl_ZsDate", .caption = "配合予定日：", .rect = {3400, 240, 1100, 300}, .parent = "ItemCon"},
    {.kind = ControlKind::DateBox, .name = "DTP_ZsDate", .rect = {4540, 180, 1635, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Button, .name = "Cmd_Search", .caption = "検索", .rect = {6400, 180, 885, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Lbl_Status", .rect = {7500, 210, 1500, 330}, .parent = "ItemCon", .align = Qt::AlignCenter},
    {.kind = ControlKind::Grid, .name = "vsFG", .rect = {-30, 1200, 15200, 8000}},
};
// clang-format on

const kit::Handler<Frm_HPlan> kHandlers[] = {
    {"SCmd_Confirm", &Frm_HPlan::SCmd_Confirm_Click}, {"SCmd_Del", &Frm_HPlan::SCmd_Del_Click},
    {"SCmd_DelOrd", &Frm_HPlan::SCmd_DelOrd_Click},   {"SCmd_Exit", &Frm_HPlan::SCmd_Exit_Click},
    {"Cmd_Search", &Frm_HPlan::Cmd_Search_Click},     {"SCmd_DpLblPrt", &Frm_HPlan::SCmd_DpLblPrt_Click},
    {"SCmd_reprint", &Frm_HPlan::SCmd_reprint_Click}, {"SCmd_Print", &Frm_HPlan::SCmd_Print_Click},
};

constexpr const char* kOrderButtons[] = {"SCmd_Print"};
constexpr kit::OrderScreen::OrderControls kOrderControls{.grid = "vsFG",
                                                         .orderBox = "cmb_DJ",
                                                         .save = "SCmd_Confirm",
                                                         .deleteLines = "SCmd_Del",
                                                         .deleteOrder = "SCmd_DelOrd",
                                                         .statusLabel = "Lbl_Status",
                                                         .orderDate = "DTP_ZsDate",
                                                         .orderButtons = kOrderButtons,
                                                         .search = "Cmd_Search"};

// A line the weighing side took keeps its edit while the others are saved.
kit::OrderScreen::OrderTexts takenTexts()
{
    kit::OrderScreen::OrderTexts texts = kit::InstructionTexts(hplan::kSaveFailed);
    texts.lineTaken = hplan::kTakenKept;
    return texts;
}

}  // namespace

Frm_HPlan::Frm_HPlan(const kit::ScreenContext& context, QWidget* parent)
    : kit::OrderScreen(kFormName, "配合指示作成", context, hplan::kGridSpec, kOrderControls,
                       takenTexts(), parent),
      mix_(std::make_unique<Cls_Combination>())
{
    buildControls(kControls);
    bindOrder({
        .fill = [this](int row, int col) { return BeginCellEdit(row, col); },
        .check = [this](const kit::CellEdit& e) { return checkEdit(e); },
        .commit = [this](const kit::CellEdit& e, const kit::TextCheck& check) { commitEdit(e, check); },
        .next = [](int row, int col) -> std::optional<kit::GridCell> {
            if (col == kHTarget) return kit::GridCell{row, col};
            return std::nullopt;
        },
    });
    ui::FlexGrid& g = *grid();
    kit::BuildOrderGrid<Cls_Combination>(g, hplan::kColumns, context, kHNo, kHNo);
    g.setSelectionForeColumn(kHBatch);
    editors().make<QLineEdit>(EditorKind::Text, "edt_List", kit::ChangeRule::Typed);
    editors().make<QComboBox>(EditorKind::Status, "cmb_Status", kit::ChangeRule::Chosen);
    orderDate().setChecked(true);
    orderDate().tick()->hide();
    controls().get<QLabel>("Lbl_Status").setStyleSheet("color: red; font-weight: bold; font-size: 11.25pt;");
    bindHandlers<Frm_HPlan>(kHandlers);

    InitOrderCombo();
    kit::FormLayout(*this);
}

Frm_HPlan::~Frm_HPlan() = default;

int Frm_HPlan::listOrders()
{
    mix_->SearchDate = orderDate().date().toString("yyyy-MM-dd").toStdString();
    return mix_->GetDj("0");
}

std::string Frm_HPlan::storedOrderDate(const std::string& orderNo)
{
    mix_->OrderNo = orderNo;
    return mix_->GetOrdDate();
}

// The order goes only while none of its lines has left the open status;
// the check and the delete are one whole, since the weighing side may take
// a line up to the very delete.
bool Frm_HPlan::removeOrder(const std::string& orderNo)
{
    mix_->OrderNo = orderNo;
    return mix_->DeleteUnstartedOrd() == 1;
}

// Each line a row of its own, its quantities as the goods show them, its
// date as yyyy/mm/dd, its word and colours by status and work flag; the
// status it was read with kept in the data of its status cell, which the
// save writes on.
void Frm_HPlan::loadLines(const std::string& orderNo)
{
    ui::FlexGrid& g = *grid();
    mix_->OrderNo = orderNo;
    for (const kit::ResultRow row : kit::ResultRows(mix_->GetDatList(true))) {
        g.addItem("\t" + row.line());
        const int r = g.rows() - 1;
        g.setCell(r, kHNo, std::to_string(r));
        for (const int col : {kHTarget, kHActual}) g.setCell(r, col, hplan::ListedQuantity(g.textMatrix(r, col)));
        g.setCell(r, kHDate, g.textMatrix(r, kHDate).substr(0, 10));
        const std::string status = g.textMatrix(r, kHStatus);
        g.setCellData(r, kHStatus, status);
        if (const hplan::StatusLook* look = hplan::LookOf(status, g.textMatrix(r, kHWorkFlag))) {
            g.setCell(r, kHStatusWord, look->word);
            kit::ColorGridRowByStatus(g, r, look->colour);
        }
        kit::SetRowState(g, r, GridRowState::Unchanged);
    }
    // The sheets print only an order that has lines.
    controls().get<QPushButton>("SCmd_Print").setEnabled(g.rows() > 1);
}

kit::EditorKind Frm_HPlan::BeginCellEdit(int row, int col)
{
    ui::FlexGrid& g = *grid();
    const std::string status = g.textMatrix(row, kHStatus);
    const EditorKind kind = hplan::CellEditor(col, status, lines().IsNewEntryRow(row));
    if (kind == EditorKind::Text) {
        QLineEdit& text = editors().text();
        text.setMaxLength(hplan::kQuantityLength);
        text.setText(kit::qs(hplan::EditedQuantity(g.textMatrix(row, col))));
        text.selectAll();
    } else if (kind == EditorKind::Status) {
        QComboBox& choice = editors().list(EditorKind::Status);
        choice.clear();
        for (const char* item : hplan::StatusChoices(status)) choice.addItem(kit::qs(item));
        const std::string shown = platform::vb::Trim(g.textMatrix(row, kHStatusWord));
        if (shown.empty())
            choice.setCurrentIndex(-1);
        else if (kit::FindComboItem(choice, shown, true) < 0)
            choice.setCurrentIndex(0);
    }
    return kind;
}

// A typed quantity marks its line before it is judged, so that a refused
// one still leaves the save on.
kit::TextCheck Frm_HPlan::checkEdit(const kit::CellEdit& edit)
{
    return settleEditCheck(edit, [&] { return hplan::CheckQuantity(edit.text); });
}

// The status choice writes only a status the user chose, and marks its
// line; a choice left as it opened writes nothing.
void Frm_HPlan::commitEdit(const kit::CellEdit& edit, const kit::TextCheck& check)
{
    ui::FlexGrid& g = *grid();
    if (edit.kind == EditorKind::Text) {
        g.setTextMatrix(edit.row, kHTarget, check.value);
        return;
    }
    const QComboBox& choice = editors().list(EditorKind::Status);
    if (edit.kind != EditorKind::Status || !edit.changed || choice.currentIndex() < 0) return;
    markLineChanged(edit.row);
    kit::SetCodeAndName(g, edit.row, kHStatus, kHStatusWord, choice.currentText().toStdString());
}

// The chosen open lines are marked for the save to delete; started ones
// stay, and the user is told so.
void Frm_HPlan::SCmd_Del_Click()
{
    const ui::FlexGrid& g = *grid();
    bool started = false;
    for (const int r : g.selectedRows())
        started = started || (!lines().IsNewEntryRow(r) && kit::StatusNumber(g.textMatrix(r, kHStatus)) != 0);
    deleteLines();
    if (started) frame::WarningBox(hplan::kStartedKept);
}

void Frm_HPlan::Cmd_Search_Click()
{
    QPushButton& search = controls().get<QPushButton>("Cmd_Search");
    const kit::OffWhileRunning running(search);
    grid()->setFocus();
    if (!settleUnsaved()) return;
    if (!order().box().currentText().isEmpty()) LoadOrder(order().typed());
    grid()->setFocus();
}

// A marked line: its quantity (and its status, when it was changed) written
// while it keeps the status it was read with, or the open line deleted.
std::int32_t Frm_HPlan::writeLine(int head, GridRowState state)
{
    const ui::FlexGrid& g = *grid();
    Cls_Combination& c = *mix_;
    c.OrderNo = LoadedOrderNo();
    const std::optional<double> line = kit::columns::CellNumber(g.textMatrix(head, kHLine));
    if (!line || *line < 1 || *line > std::numeric_limits<std::int16_t>::max()) return -1;
    c.IIndex = static_cast<std::int16_t>(*line);
    c.LoadedStatus = g.cellData(head, kHStatus);
    if (c.LoadedStatus.empty()) c.LoadedStatus = "0";
    switch (state) {
        case GridRowState::Changed: {
            const std::optional<double> target = kit::columns::CellNumber(g.textMatrix(head, kHTarget));
            if (!target) return -1;
            c.DenoteNum = *target;
            const std::string status = platform::vb::Trim(g.textMatrix(head, kHStatus));
            c.Status = status == c.LoadedStatus ? std::string() : status;
            return keepIfTaken(head, state, c.Update());
        }
        case GridRowState::Deleted:
            c.LoadedStatus = "0";
            return keepIfTaken(head, state, c.Delete());
        default:
            return 1;
    }
}

std::int32_t Frm_HPlan::keepIfTaken(int head, GridRowState state, std::int32_t written)
{
    if (written != 0) return written;
    const ui::FlexGrid& g = *grid();
    TakenLine line{.cells = {}, .loadedStatus = g.cellData(head, kHStatus), .state = state};
    for (int col = 0; col < kHPlanCols; ++col) line.cells.push_back(g.textMatrix(head, col));
    taken_.push_back(std::move(line));
    return 0;
}

// After a save that left taken lines out, each of them shows again as the
// user left it, with its mark, so that nothing typed is lost unseen.
void Frm_HPlan::afterReload()
{
    ui::FlexGrid& g = *grid();
    for (const TakenLine& line : taken_) {
        for (int r = 1; r < lines().NewEntryRow(); ++r) {
            if (g.textMatrix(r, kHLine) != line.cells[kHLine]) continue;
            for (int col = 1; col < kHPlanCols; ++col) g.setCell(r, col, line.cells[col]);
            g.setCellData(r, kHStatus, line.loadedStatus);
            if (const hplan::StatusLook* look = hplan::LookOf(line.cells[kHStatus], line.cells[kHWorkFlag]))
                kit::ColorGridRowByStatus(g, r, look->colour);
            markLineChanged(r);
            if (line.state == GridRowState::Deleted) {
                kit::SetRowState(g, r, GridRowState::Deleted);
                g.setRowHidden(r, true);
            }
            break;
        }
    }
    if (!taken_.empty()) lines().NumberShownLines();
    taken_.clear();
}

kit::OrderScreen::LinesSaved Frm_HPlan::writeInOneWhole(const std::vector<LineWrite>& writes)
{
    const Cls_Combination::LinesWritten saved = mix_->SaveLinesPastTaken(writes);
    // Nothing stands after a failure, taken lines included.
    if (saved.result != 0) taken_.clear();
    return {saved.result, saved.stoppedAt};
}

}  // namespace production
