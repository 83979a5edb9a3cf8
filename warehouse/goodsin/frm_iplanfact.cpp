// The urgent result screen's window: its controls, the grid's columns, the
// order box over the urgent orders, the target kind and loading an order.
#include "warehouse/goodsin/frm_iplanfact.h"

#include "input_labels.h"
#include "iplanfact_tables.h"
#include "warehouse/frame/messages.h"
#include "warehouse/kit/controls.h"
#include "warehouse/kit/faces.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/result_rows.h"
#include "warehouse/stores/stock.h"
#include "warehouse/values/captions.h"
#include "warehouse/values/dates.h"
#include "warehouse/values/text.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace goodsin {

namespace ui = platform::ui;
using namespace iplanfact;
using kit::ControlKind;
using kit::StartState;

namespace {

constexpr kit::ControlFont kGothic{.face = kit::face::kGothic, .points = 9.75};
// The two panels are anchored to the right only, so they keep their height; the grid uses kRest
// and is anchored downwards as well.
constexpr kit::Anchor kWide{.right = true};
constexpr kit::Anchor kRest{.right = true, .down = true};

// clang-format off
const kit::ControlSpec kControls[] = {
    {.kind = ControlKind::Panel, .name = "BtnContainer", .rect = {0, 0, 15240, 540}, .anchor = kWide},
    {.kind = ControlKind::Label, .name = "SSPanel1", .caption = "緊急入庫実績登録", .rect = {60, 60, 1900, 420}, .parent = "BtnContainer"},
    {.kind = ControlKind::Button, .name = "SCmd_Confirm", .caption = "確定(F1)", .rect = {2000, 60, 1200, 420}, .parent = "BtnContainer", .key = 1, .start = StartState::Disabled},
    {.kind = ControlKind::Button, .name = "SCmd_Del", .caption = "行削除(F3)", .rect = {3250, 60, 1300, 420}, .parent = "BtnContainer", .key = 3, .start = StartState::Disabled},
    {.kind = ControlKind::Button, .name = "SCmd_Prt", .caption = "ﾗﾍﾞﾙ一括発行(F5)", .rect = {4600, 60, 1700, 420}, .parent = "BtnContainer", .key = 5},
    {.kind = ControlKind::Button, .name = "SCmd_RePrt", .caption = "ﾗﾍﾞﾙ個別発行(F6)", .rect = {6350, 60, 1700, 420}, .parent = "BtnContainer", .key = 6},
    {.kind = ControlKind::Button, .name = "SCmd_Print", .caption = "印刷(F4)", .rect = {8100, 60, 1200, 420}, .parent = "BtnContainer", .start = StartState::Hidden},
    {.kind = ControlKind::Button, .name = "SCmd_Exit", .caption = "終了(F12)", .rect = {12350, 60, 1200, 420}, .parent = "BtnContainer", .key = 12},
    {.kind = ControlKind::Panel, .name = "ItemCon", .rect = {0, 540, 15240, 675}, .anchor = kWide},
    {.kind = ControlKind::Label, .name = "Label4", .caption = "伝票番号：", .rect = {60, 180, 1100, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
    {.kind = ControlKind::EditCombo, .name = "cmb_DJ", .rect = {1200, 150, 2200, 330}, .font = kGothic, .limit = 16, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label19", .caption = "対象：", .rect = {3500, 180, 700, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
    {.kind = ControlKind::ListCombo, .name = "cmbPlanType", .rect = {4250, 150, 1500, 330}, .font = kGothic, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label1", .caption = "原料名称：", .rect = {5850, 180, 1300, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
    {.kind = ControlKind::TextBox, .name = "MatName_txt", .rect = {7200, 150, 2200, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Button, .name = "SearchBTN", .caption = "検索(F4)", .rect = {9500, 120, 1000, 390}, .parent = "ItemCon", .key = 4},
    {.kind = ControlKind::Button, .name = "Cmd_AddRow", .caption = "添加(F2)", .rect = {10600, 120, 1100, 390}, .parent = "ItemCon", .key = 2, .start = StartState::Disabled},
    {.kind = ControlKind::Button, .name = "Cmd_Expand", .caption = "展開(F7)", .rect = {11750, 120, 1100, 390}, .parent = "ItemCon", .key = 7, .start = StartState::Disabled},
    {.kind = ControlKind::Button, .name = "cmd_AllExpand", .caption = "全て展開(F9)", .rect = {12900, 120, 1400, 390}, .parent = "ItemCon", .key = 9},
    {.kind = ControlKind::Grid, .name = "vsFG", .rect = {0, 1215, 15285, 4830}, .anchor = kRest},
};
// clang-format on

const kit::Handler<Frm_IPlanFact> kHandlers[] = {
    {"SCmd_Confirm", &Frm_IPlanFact::SCmd_Confirm_Click}, {"SearchBTN", &Frm_IPlanFact::SearchBTN_Click},
    {"SCmd_Del", &Frm_IPlanFact::SCmd_Del_Click},         {"SCmd_Prt", &Frm_IPlanFact::SCmd_Prt_Click},
    {"SCmd_RePrt", &Frm_IPlanFact::SCmd_RePrt_Click},     {"SCmd_Exit", &Frm_IPlanFact::SCmd_Exit_Click},
    {"Cmd_AddRow", &Frm_IPlanFact::Cmd_AddRow_Click},     {"Cmd_Expand", &Frm_IPlanFact::Cmd_Expand_Click},
    {"cmd_AllExpand", &Frm_IPlanFact::cmd_AllExpand_Click},
};

// The line number that asks for the labels of every line.
constexpr std::int32_t kAllLines = -2;

// The position in this list is what counts, not the digit in the text: planTypeChosen uses it as
// the index into kit::kTargetTables and as TargetNo. The entries must therefore keep the order of
// that table, and the digits should agree with it.
constexpr const char* kPlanTypes[] = {"0:部品", "1:半製品", "2:製品"};

}  // namespace

// The steps build on each other: the controls come first, then the references to them, the grid's
// columns, the lot rows that work on that grid, and last the editors, signals and handlers.
Frm_IPlanFact::Frm_IPlanFact(const kit::ScreenContext& context, QWidget* parent)
    : kit::UrgentResultScreen(kFormName, "緊急入庫実績登録", context, parent), input_(std::make_unique<Cls_Input>())
{
    // The names given here must match entries in kControls, since the shared screen finds its
    // grid, order box and buttons by them.
    buildUrgentScreen({.controls = kControls,
                       .grid = kGridSpec,
                       .gridName = "vsFG",
                       .orderBox = "cmb_DJ",
                       .confirm = "SCmd_Confirm",
                       .deleteRows = "SCmd_Del",
                       .numberCol = kNo});
    // ui_ holds references to the widgets, so it can be filled only after buildUrgentScreen has
    // made them, and nothing may use it before this point.
    ui_.emplace(Controls{.planType = controls().get<QComboBox>("cmbPlanType"),
                         .nameFilter = controls().get<QLineEdit>("MatName_txt"),
                         .addRow = controls().get<QPushButton>("Cmd_AddRow"),
                         .expand = controls().get<QPushButton>("Cmd_Expand"),
                         .allExpand = controls().get<QPushButton>("cmd_AllExpand")});
    // Replaces the caption from kControls with the configured word for an item, so the label
    // agrees with the message in SCmd_RePrt_Click.
    controls().get<QLabel>("Label1").setText(QString::fromStdString(values::MemoWord("ITEMNAME") + "名称："));
    for (const char* item : kPlanTypes) ui_->planType.addItem(QString::fromUtf8(item));
    connect(&ui_->planType, &QComboBox::activated, this, [this](int index) { planTypeChosen(index); });
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex. The next
    // line therefore calls planTypeChosen itself; without it TargetTable and TargetNo would not be
    // set until someone used the box.
    ui_->planType.setCurrentIndex(0);
    planTypeChosen(0);
    buildGrid();
    // Lot rows are shown beneath their line and tied to it by the number in kLine, with the open
    // or closed mark in kExpand. The callbacks ready a line's lots, build one lot row and release
    // a row.
    lotRows_ = std::make_unique<kit::LotRows>(
        *grid(), kit::LotRows::Columns{.mark = kExpand, .group = kLine},
        [this](int line) { return PrepareLotRows(line); },
        [this](int at, std::size_t lot, int line) { buildLotRow(at, lot, line); },
        [this](int row, int) {
            // Row 0 is the heading, so a GridRow of 0 says that the lot has no row in the grid. A
            // row without a lot entry is passed over.
            if (LotEntry* entry = entryOf(row)) entry->GridRow = 0;
        });
    bindEditors();
    connect(grid(), &ui::FlexGrid::cellClicked, this, [this](int row, int col) { gridClicked(row, col); });
    // Which row buttons apply depends on the current row, so they are worked out again at each
    // move.
    connect(grid(), &ui::FlexGrid::rowColChange, this, [this] { updateRowButtons(); });
    bindUrgentHandlers<Frm_IPlanFact>(kHandlers);
    finishUrgentScreen();
}

Frm_IPlanFact::~Frm_IPlanFact() = default;

void Frm_IPlanFact::buildGrid()
{
    kit::BuildResultGrid(*grid(), kColumns, context(), kNo, kReal, 0xFFFFFF, kExpand);
    grid()->setFrozenCols(2);
}

// The kind of goods new lines are typed for; the grid stays as it is.
void Frm_IPlanFact::planTypeChosen(int index)
{
    // An index outside the table, such as Qt's -1 for no selection, leaves the previous kind in
    // force.
    if (index < 0 || index >= static_cast<int>(kit::kTargetTables.size())) return;
    TargetTable = kit::kTargetTables[static_cast<std::size_t>(index)];
    input_->TargetNo = std::to_string(index);
}

void Frm_IPlanFact::refillOrderList()
{
    // The argument 1 asks for the urgent orders; the instruction screen passes 0 for its own list.
    order_->refill(input_->GetDj(1));
}

void Frm_IPlanFact::SearchBTN_Click()
{
    // Loading is left to the order box, so the button has no loading path of its own to keep in
    // step.
    order_->enter();
}

// The labels are those of the order in the box, loaded or only typed.
void Frm_IPlanFact::SCmd_Prt_Click()
{
    PrintInputLabels(*input_, order_->box().currentText().toStdString(), kAllLines, true);
}

// A lot row names its line; the new-entry row names the number it
// carries, which has no stored lots.
void Frm_IPlanFact::SCmd_RePrt_Click()
{
    const ui::FlexGrid& g = *grid();
    // Row 0 is the heading and a negative row means no current one, so neither names a line to
    // print.
    if (g.row() <= 0) {
        frame::ErrorBox(values::MemoWord("ITEMNAME") + "を選択してください。", "");
        return;
    }
    PrintInputLabels(*input_, order_->box().currentText().toStdString(),
                     static_cast<std::int32_t>(values::ToLongOrZero(g.textMatrix(g.row(), kLine))), true);
}

// The urgent lines come whole from the list, read into memory before any
// event can run; columns 1 to 25 are its fields 1 to 25. Then the lots of
// the order's lot-managed lines, closed.
void Frm_IPlanFact::fillOrder(const std::string& number)
{
    ui::FlexGrid& g = *grid();
    // Both search terms must be in input_ before GetDatList. The name filter is read from its box
    // at this moment, so a changed filter takes effect at the next load.
    input_->OrderNo = number;
    input_->PartNameFilter = ui_->nameFilter.text().toStdString();
    // Lots of the order shown before must go, or they could be matched to lines of the new one.
    LotTable.clear();
    const kit::ResultRows rows(input_->GetDatList(false, -1));
    // One row more than the records, for the heading: two records give three rows, and record 0
    // goes into row 1.
    g.setRows(static_cast<int>(rows.size()) + 1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        for (int c = 1; c < kCols; ++c) g.setCell(r, c, rows[i].field(c));
        // The quantity and the period are rewritten in their display form after the raw fields are
        // in, since the loop above would overwrite them.
        g.setTextMatrix(r, kReal, values::FormatQtyText(g.textMatrix(r, kReal), 1, values::kPartsQty));
        std::string period = g.textMatrix(r, kPeriod);
        values::NormalizeDateText(period, false);
        g.setTextMatrix(r, kPeriod, period);
        // Marked after the cells are filled, so a freshly loaded row starts out as having no
        // edits.
        kit::SetRowState(g, r, kit::GridRowState::Unchanged);
        // A status without an entry gives null, and the row then keeps the colour it has.
        if (const kit::StatusLook* look = lines_->FindStatus(g.textMatrix(r, kStatus)))
            kit::ColorGridRowByStatus(g, r, look->colour);
        // Copies the quantity as already formatted, so the cell's data and its text start out
        // equal. Lines without lots get no such copy.
        if (IsLotManagedRow(r)) g.setCellData(r, kReal, g.textMatrix(r, kReal));
    }
    input_->OrderNo = number;
    // The lots are read after the lines are in the grid and go into LotTable only; no lot rows are
    // added here.
    loadLotTable(input_->GetLotData(1));
}

// A line counts as lot-managed if its own flag says so or if its warehouse does. The heading and
// rows past the end give false, so callers may pass a row without checking it.
bool Frm_IPlanFact::IsLotManagedRow(int row) const
{
    const ui::FlexGrid& g = *grid();
    if (row < 1 || row >= g.rows()) return false;
    // The flag in the grid is tested first, which spares the warehouse query for such lines. For
    // the others fillOrder may run that query once per row.
    if (g.textMatrix(row, kTrack) == "1") return true;
    stores::Cls_Stock stock;
    stock.StockNo = g.textMatrix(row, kStock);
    // An empty warehouse code ends the test before the query. Otherwise only exactly -1 counts as
    // yes, so another result makes the line one without lots.
    return !stock.StockNo.empty() && stock.IsFreeLocation() == -1;
}

}  // namespace goodsin
