// The urgent goods-out result screen's window: its controls, the grid's
// columns, the order box over the urgent orders, the kind box, loading an
// order with its lots, and the lot rows shown, taken away and ticked.
#include "warehouse/goodsout/frm_oplanfact.h"

#include "oplanfact_tables.h"
#include "platform/vb.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/messages.h"
#include "warehouse/kit/controls.h"
#include "warehouse/kit/faces.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/result_rows.h"
#include "warehouse/stores/stock.h"
#include "warehouse/values/dates.h"
#include "warehouse/values/text.h"

#include <QComboBox>
#include <QPushButton>

#include <algorithm>
#include <map>

namespace goodsout {

namespace ui = platform::ui;
using namespace oplanfact;
using kit::ControlKind;
using kit::StartState;

namespace {

constexpr kit::ControlFont kGothic{.face = kit::face::kGothic, .points = 9.75};
// The two bars are anchored to the right edge only and keep their height; the grid is anchored to
// the right and the bottom, so it alone takes up a change in the window's height.
constexpr kit::Anchor kWide{.right = true};
constexpr kit::Anchor kRest{.right = true, .down = true};

// clang-format off
const kit::ControlSpec kControls[] = {
    {.kind = ControlKind::Panel, .name = "BtnContainer", .rect = {0, 0, 15240, 540}, .anchor = kWide},
    {.kind = ControlKind::Label, .name = "SSPanel1", .caption = "緊急出庫実績登録", .rect = {60, 60, 1900, 420}, .parent = "BtnContainer"},
    {.kind = ControlKind::Button, .name = "SCmd_Confirm", .caption = "確定(F1)", .rect = {2000, 60, 1200, 420}, .parent = "BtnContainer", .key = 1, .start = StartState::Disabled},
    {.kind = ControlKind::Button, .name = "SCmd_Del", .caption = "行削除(F3)", .rect = {3250, 60, 1300, 420}, .parent = "BtnContainer", .key = 3, .start = StartState::Disabled},
    {.kind = ControlKind::Button, .name = "SCmd_Print", .caption = "出庫実績ﾘｽﾄ印刷(F4)", .rect = {4600, 60, 2000, 420}, .parent = "BtnContainer", .key = 4},
    {.kind = ControlKind::Button, .name = "SCmd_Exit", .caption = "終了(F12)", .rect = {12350, 60, 1200, 420}, .parent = "BtnContainer", .key = 12},
    {.kind = ControlKind::Panel, .name = "ItemCon", .rect = {0, 540, 15240, 675}, .anchor = kWide},
    {.kind = ControlKind::Label, .name = "Label4", .caption = "伝票番号：", .rect = {60, 180, 1100, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
    {.kind = ControlKind::EditCombo, .name = "cmb_DJ", .rect = {1200, 150, 2200, 330}, .font = kGothic, .limit = 16, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label8", .caption = "対象：", .rect = {3500, 180, 700, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
    {.kind = ControlKind::ListCombo, .name = "cmbPlanType", .rect = {4250, 150, 1500, 330}, .font = kGothic, .parent = "ItemCon"},
    {.kind = ControlKind::Button, .name = "Cmd_AddRow", .caption = "添加(F2)", .rect = {6000, 120, 1100, 390}, .parent = "ItemCon", .key = 2, .start = StartState::Disabled},
    {.kind = ControlKind::Button, .name = "Cmd_Expand", .caption = "展開(F7)", .rect = {7150, 120, 1100, 390}, .parent = "ItemCon", .key = 7, .start = StartState::Disabled},
    {.kind = ControlKind::Button, .name = "cmd_AllExpand", .caption = "全て展開(F9)", .rect = {8300, 120, 1400, 390}, .parent = "ItemCon", .key = 9, .start = StartState::Disabled},
    {.kind = ControlKind::Grid, .name = "vsFG", .rect = {0, 1215, 15285, 4830}, .anchor = kRest},
};
// clang-format on

const kit::Handler<Frm_OPlanFact> kHandlers[] = {
    {"SCmd_Print", &Frm_OPlanFact::SCmd_Print_Click}, {"SCmd_Confirm", &Frm_OPlanFact::SCmd_Confirm_Click},
    {"Cmd_AddRow", &Frm_OPlanFact::Cmd_AddRow_Click}, {"SCmd_Del", &Frm_OPlanFact::SCmd_Del_Click},
    {"Cmd_Expand", &Frm_OPlanFact::Cmd_Expand_Click}, {"cmd_AllExpand", &Frm_OPlanFact::cmd_AllExpand_Click},
    {"SCmd_Exit", &Frm_OPlanFact::SCmd_Exit_Click},
};

// The position in this list is the kind: planTypeChosen uses the box's index both for
// kTargetTables and as TargetNo. The order must therefore stay that of kTargetTables; the digit
// before the colon is only shown, not read back here.
constexpr const char* kPlanTypes[] = {"0:部品", "1:半製品", "2:製品"};

std::string quantityText(double quantity)
{
    return values::FormatQty(quantity, 1, values::kPartsQty);
}

// The text goes through the same parts format as the grid's quantities before it becomes a number,
// so the lot table adds up the amounts that are shown.
double quantityOf(const std::string& text)
{
    return values::ToDoubleOrZero(values::FormatQtyText(text, 1, values::kPartsQty));
}

// Takes its text by value because NormalizeDateText rewrites its argument; the lot entry or cell
// text handed in stays as it was.
std::string dateShown(std::string text)
{
    values::NormalizeDateText(text, false);
    return text;
}

}  // namespace

Frm_OPlanFact::Frm_OPlanFact(const kit::ScreenContext& context, QWidget* parent)
    : kit::UrgentResultScreen(kFormName, "緊急出庫実績登録", context, parent), output_(std::make_unique<Cls_Output>())
{
    // This comes first: the controls gathered below and the grid that buildGrid and the lot rows
    // work on are made here.
    buildUrgentScreen({.controls = kControls,
                       .grid = kGridSpec,
                       .gridName = "vsFG",
                       .orderBox = "cmb_DJ",
                       .confirm = "SCmd_Confirm",
                       .deleteRows = "SCmd_Del",
                       .numberCol = kNo});
    ui_.emplace(Controls{.planType = controls().get<QComboBox>("cmbPlanType"),
                         .addRow = controls().get<QPushButton>("Cmd_AddRow"),
                         .expand = controls().get<QPushButton>("Cmd_Expand"),
                         .allExpand = controls().get<QPushButton>("cmd_AllExpand"),
                         .print = controls().get<QPushButton>("SCmd_Print")});
    ui_->print.setToolTip(QString::fromUtf8(kResultListElsewhere));
    for (const char* item : kPlanTypes) ui_->planType.addItem(QString::fromUtf8(item));
    // QComboBox::activated comes only from the user's own choice, not from setCurrentIndex. The
    // first kind is therefore set by the direct call to planTypeChosen below; without it no target
    // table would be chosen until the box is used.
    connect(&ui_->planType, &QComboBox::activated, this, [this](int index) { planTypeChosen(index); });
    ui_->planType.setCurrentIndex(0);
    planTypeChosen(0);
    buildGrid();
    // The lot rows hold no data of their own. The three functions tell them which entries of
    // LotTable belong under a line, how one entry fills a grid row, and what to do when a row
    // goes.
    lotRows_ = std::make_unique<kit::LotRows>(
        *grid(), kit::LotRows::Columns{.mark = kExpand, .group = kLine},
        [this](int line) { return lotsToShow(line); },
        [this](int at, std::size_t lot, int line) { buildLotRow(at, lot, line); },
        [this](int row, int) {
            // The entry outlives its row, so a closed line keeps its ticks and quantities. A
            // GridRow of 0 means that the entry is not in the grid, and toggleTick then changes
            // the entry without touching a cell.
            if (LotEntry* entry = LotTable.shownAt(*grid(), row, kExpand)) entry->GridRow = 0;
        });
    bindEditors();
    connect(grid(), &ui::FlexGrid::cellClicked, this, [this](int row, int col) { gridClicked(row, col); });
    connect(grid(), &ui::FlexGrid::rowColChange, this, [this] { updateRowButtons(); });
    bindUrgentHandlers<Frm_OPlanFact>(kHandlers);
    finishUrgentScreen();
}

Frm_OPlanFact::~Frm_OPlanFact() = default;

void Frm_OPlanFact::SCmd_Print_Click()
{
    // Nothing is printed from this screen; the button gives the same notice as its tooltip.
    frame::InfoBox(kResultListElsewhere);
}

void Frm_OPlanFact::buildGrid()
{
    kit::BuildResultGrid(*grid(), kColumns, context(), kNo, kReal, 0xFFFFFF, kExpand);
    grid()->setFrozenCols(2);
}

// The kind of goods the item codes are searched in.
void Frm_OPlanFact::planTypeChosen(int index)
{
    // A combo box reports -1 when nothing is chosen; the last kind then stays in force.
    // TargetTable and TargetNo are set together so that both name the same kind.
    if (index < 0 || index >= static_cast<int>(kTargetTables.size())) return;
    TargetTable = kTargetTables[static_cast<std::size_t>(index)];
    output_->TargetNo = std::to_string(index);
}

void Frm_OPlanFact::refillOrderList()
{
    order_->refill(output_->GetDj(true));
}

// A lot row has a check box in the expand column and a line row has none, so the walk goes up
// until a row without one. With a line in row 4 and its lots in rows 5 and 6, row 6 leads over 5
// to 4, and row 4 gives itself. The header row, a row outside the grid, or a walk that reaches the
// header gives -1.
int Frm_OPlanFact::FindLineRow(int row) const
{
    const ui::FlexGrid& g = *grid();
    if (row < 1 || row >= g.rows()) return -1;
    while (row >= 1 && g.cellCheck(row, kExpand) != ui::CellCheck::None) --row;
    return row >= 1 ? row : -1;
}

int Frm_OPlanFact::lineRowOf(int row) const
{
    return FindLineRow(row);
}

// Row 1 has no line above it, so it counts as a line by its place alone. A later row is a line
// when the walk in FindLineRow stops at once; a row past the end gives -1 there and so is none.
bool Frm_OPlanFact::isLineRow(int row) const
{
    return row == 1 || (row > 1 && FindLineRow(row) == row);
}

bool Frm_OPlanFact::IsFreeLocationRow(int row) const
{
    const ui::FlexGrid& g = *grid();
    if (row < 1 || row >= g.rows()) return false;
    // The row's own lot mark settles it, and the warehouse is asked only without one. Lot rows get
    // no mark from buildLotRow, so for them the answer rests on their warehouse; a row with no
    // warehouse is not free.
    if (g.textMatrix(row, kTrack) == "1") return true;
    stores::Cls_Stock stock;
    stock.StockNo = g.textMatrix(row, kStock);
    // IsFreeLocation answers in the Basic manner, where -1 is true.
    return !stock.StockNo.empty() && stock.IsFreeLocation() == -1;
}

// A line typed on this screen and not confirmed yet: its lots may be
// ticked and added to.
bool Frm_OPlanFact::unsavedLine(int row) const
{
    const int line = FindLineRow(row);
    // The status is compared as text, so an empty one does not count as unsaved. toggleTick relies
    // on this test to leave stored lines alone.
    return line >= 1 && grid()->textMatrix(line, kStatus) == "0";
}

// The row buttons serve a row of a lot-managed line.
void Frm_OPlanFact::updateRowButtons()
{
    const int row = grid()->row();
    const int line = FindLineRow(row);
    // The line's mark is looked at as well as the current row's, because a lot row carries none
    // itself. The entry row for a new line is left out, as it has no lots yet.
    const bool lotManaged = line >= 1 && !lines_->IsNewEntryRow(line) &&
                            (IsFreeLocationRow(row) || grid()->textMatrix(line, kTrack) == "1");
    // Without editors nothing is being typed. While a text editor is open the three buttons stay
    // off, so no row is added or folded around the cell being typed in.
    const bool editing = editors_ && editors_->isOpen(kit::EditorKind::Text);
    for (QPushButton* b : {&ui_->addRow, &ui_->expand, &ui_->allExpand}) b->setEnabled(lotManaged && !editing);
    updateDeleteButton();
}

// The urgent lines come whole from the list (lot-managed ones as one
// line, closed), then the lots of the order's lot-managed lines.
void Frm_OPlanFact::fillOrder(const std::string& number)
{
    ui::FlexGrid& g = *grid();
    output_->OrderNo = number;
    // Both belong to the order shown before. Line numbers repeat from order to order, so entries
    // left over would turn up under the new order's lines.
    LotTable.clear();
    fetched_.clear();
    const kit::ResultRows rows(output_->GetDatList(false, true));
    g.setRows(static_cast<int>(rows.size()) + 1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        // Field c of the list goes straight into column c, so the list's field order and the
        // grid's column order must match. Column 0 is not filled from the list.
        for (int c = 1; c < kCols; ++c) g.setCell(r, c, rows[i].field(c));
        g.setTextMatrix(r, kReal, values::FormatQtyText(g.textMatrix(r, kReal), 1, values::kPartsQty));
        g.setTextMatrix(r, kPeriod, dateShown(g.textMatrix(r, kPeriod)));
        kit::SetRowState(g, r, kit::GridRowState::Unchanged);
        if (const kit::StatusLook* look = lines_->FindStatus(g.textMatrix(r, kStatus)))
            kit::ColorGridRowByStatus(g, r, look->colour);
    }
    output_->OrderNo = number;
    // The lots only go into the table here; a line gets its lot rows when it is opened, through
    // lotsToShow and buildLotRow.
    loadLotTable(output_->GetUnionLotData(true));
}

// The list's lots: line, lot, detail flag, quantity, order, expiry,
// warehouse, cell, slot.
void Frm_OPlanFact::loadLotTable(std::int32_t count)
{
    // Only a detail flag of "1" leaves a lot unticked; an empty or other flag ticks it. Field 5,
    // the order, is not kept.
    for (const kit::ResultRow row : kit::ResultRows(count))
        LotTable.add({.Lot = row.field(2),
                      .Chosen = row.field(3) != "1",
                      .LineNo = row.field(1),
                      .Qty = quantityOf(row.field(4)),
                      .Expiry = row.field(6),
                      .Warehouse = row.field(7),
                      .Cell = row.field(8),
                      .Mix = row.field(9)});
}

// An open line keeps the lots it has in the table, with what was done to
// them here; a finished one is read again from its issued lots.
std::vector<std::size_t> Frm_OPlanFact::lotsToShow(int line)
{
    const ui::FlexGrid& g = *grid();
    const std::string lineNo = g.textMatrix(line, kLine);
    std::vector<std::size_t> held = LotTable.of(lineNo);
    std::erase_if(held, [this](std::size_t i) { return LotTable[i].Deleted; });
    // With a status below 3 and lots in the table, the line shows those. A line of status 1 with
    // two lots opens without a look-up, while one of status 3, or one with no lots left, goes on
    // to the steps below.
    if (!held.empty() && values::ToDoubleOrZero(g.textMatrix(line, kStatus)) < 3) return held;
    // fetchIssuedLots has just put this line's lots into the table, so they are used as they are,
    // even if there are none. The mark is good for one opening; the next one reads the lots again.
    if (fetched_.erase(lineNo) > 0) return held;
    // The old entries are cut loose by line number "0" instead of being erased. Shown rows of
    // other lines hold indexes into the table, which an erased entry would shift.
    for (const std::size_t i : held) LotTable[i].LineNo = "0";
    output_->OrderNo = LoadedOrderNo();
    output_->IIndex = static_cast<std::int16_t>(values::ToLongOrZero(lineNo));
    output_->Item_Code = g.textMatrix(line, kCode);
    output_->Item_Type = g.textMatrix(line, kType);
    output_->StockNo = g.textMatrix(line, kStock);
    output_->CellNo = g.textMatrix(line, kCell);
    for (const kit::ResultRow row : kit::ResultRows(output_->GetLotDIf(true, false))) takeIssuedLot(row);
    return LotTable.of(lineNo);
}

// An issued lot as both look-ups list it: line, lot, cell, quantity,
// status, warehouse.
void Frm_OPlanFact::takeIssuedLot(const kit::ResultRow& row)
{
    // Both look-ups must agree on these first six fields. The status in field 5 is not kept, and
    // expiry and slot are not given, so they stay unset in the entry.
    LotTable.appendNumbered<&LotEntry::Serial>({.Lot = row.field(2),
                                                .Chosen = true,
                                                .LineNo = row.field(1),
                                                .Qty = quantityOf(row.field(4)),
                                                .Warehouse = row.field(6),
                                                .Cell = row.field(3)});
}

// Before every line is opened: the issued lots of the finished closed
// lines in one look-up rather than one a line, each line given the lots
// of its own item.
void Frm_OPlanFact::fetchIssuedLots()
{
    const ui::FlexGrid& g = *grid();
    fetched_.clear();
    std::map<std::string, int> closed;
    for (int r = 1; r < g.rows() - 1; ++r)
        if (isLineRow(r) && g.textMatrix(r, kExpand) == kit::kClosedMark &&
            values::ToDoubleOrZero(g.textMatrix(r, kStatus)) >= 3)
            closed[g.textMatrix(r, kLine)] = r;
    if (closed.empty()) return;
    output_->OrderNo = LoadedOrderNo();
    const kit::ResultRows rows(output_->GetIssuedLotsOfOrder(true));
    for (const auto& [lineNo, r] : closed) {
        // Entries from an earlier opening are cut loose first, or the line would show its lots
        // twice.
        for (const std::size_t i : LotTable.of(lineNo)) LotTable[i].LineNo = "0";
        // The line is marked even if no lot comes back for it, so that lotsToShow takes the empty
        // result and does not ask again.
        fetched_.insert(lineNo);
    }
    for (const kit::ResultRow row : rows) {
        const auto line = closed.find(row.field(1));
        // A lot is taken only if its line is among those collected and both item code and type are
        // the line's own.
        if (line == closed.end() || row.field(7) != g.textMatrix(line->second, kCode) ||
            row.field(8) != g.textMatrix(line->second, kType))
            continue;
        takeIssuedLot(row);
    }
}

void Frm_OPlanFact::buildLotRow(int at, std::size_t lot, int line)
{
    ui::FlexGrid& g = *grid();
    LotEntry& e = LotTable[lot];
    g.setTextMatrix(at, kLot, e.Lot);
    g.setTextMatrix(at, kLine, e.LineNo);
    g.setCell(at, kReal, quantityText(e.Qty));
    // The cell shows the formatted quantity, while its data keeps the plain number.
    g.setCellData(at, kReal, kit::PlainNumberText(e.Qty));
    // The box is more than the tick: its being there, checked or not, is what marks the row as a
    // lot row for FindLineRow and gridClicked.
    g.setCellCheck(at, kExpand, e.Chosen ? ui::CellCheck::Checked : ui::CellCheck::Unchecked);
    // The table index kept here leads from the row back to its entry, and GridRow below leads from
    // the entry to its row. Both must be kept up whenever rows move.
    g.setCellData(at, kExpand, std::to_string(lot));
    g.setCell(at, kStock, e.Warehouse);
    g.setCell(at, kCell, e.Cell);
    g.setCell(at, kMix, e.Mix);
    g.setTextMatrix(at, kPeriod, dateShown(e.Expiry));
    e.GridRow = at;
    // Lots of a stored line are grey, as toggleTick will not change them. Under an unsaved line,
    // an entry numbered by appendNumbered, added by hand or looked up on opening, looks like a new
    // row.
    if (g.textMatrix(line, kStatus) != "0") {
        for (int c = 0; c < kCols; ++c) g.setCellForeColor(at, c, kGrey);
    } else if (e.Serial > 0) {
        g.setTextMatrix(at, kStatus, "0");
        kit::ColorGridRowByStatus(g, at, kNewRowColour);
    }
}

// A click on the expand column opens or closes a line's lots, or turns a
// lot's tick.
void Frm_OPlanFact::gridClicked(int row, int col)
{
    if (row < 1 || col != kExpand) return;
    // The check box is tested first: a row with one is a lot and is ticked, and only rows without
    // one can open or close.
    if (grid()->cellCheck(row, kExpand) != ui::CellCheck::None) {
        toggleTick(row);
        return;
    }
    if (isLineRow(row) && IsFreeLocationRow(row)) lotRows_->toggle(row);
}

// Only the lots of a line typed here are ticked; the line's quantity is
// what its ticked lots hold. Every entry of the lot under the line turns
// with it.
void Frm_OPlanFact::toggleTick(int row)
{
    ui::FlexGrid& g = *grid();
    if (!unsavedLine(row)) return;
    const bool chosen = g.cellCheck(row, kExpand) != ui::CellCheck::Checked;
    const std::string lineNo = g.textMatrix(row, kLine), lot = g.textMatrix(row, kLot);
    // One lot may lie in several cells and so have several entries. All turn together; those with
    // GridRow 0 change in the table only, and deleted ones are left out.
    for (const std::size_t i : LotTable.of(lineNo)) {
        LotEntry& e = LotTable[i];
        if (e.Deleted || e.Lot != lot) continue;
        e.Chosen = chosen;
        if (e.GridRow > 0)
            g.setCellCheck(e.GridRow, kExpand, chosen ? ui::CellCheck::Checked : ui::CellCheck::Unchecked);
    }
    showLineTotal(FindLineRow(row));
}

void Frm_OPlanFact::showLineTotal(int line)
{
    if (line < 1) return;
    double sum = 0;
    // With 5 and 3 ticked, 2 unticked and 4 deleted, the line's quantity becomes 8. With nothing
    // ticked it becomes 0.
    for (const std::size_t i : LotTable.of(grid()->textMatrix(line, kLine)))
        if (!LotTable[i].Deleted && LotTable[i].Chosen) sum += LotTable[i].Qty;
    grid()->setTextMatrix(line, kReal, kit::PlainNumberText(sum));
}

void Frm_OPlanFact::Cmd_Expand_Click()
{
    toggleCurrentLine(*lotRows_, [this](int line) { return IsFreeLocationRow(line); });
}

void Frm_OPlanFact::cmd_AllExpand_Click()
{
    // The fetch is handed over as a step to run before the lines open, so that lotsToShow finds
    // the finished lines' lots already in the table.
    toggleAllLines(*lotRows_, ExpandAll, [this] { fetchIssuedLots(); });
    // Marks that no opening used up are dropped; otherwise a line opened later by itself would
    // show these lots instead of reading them again.
    fetched_.clear();
}

// A new lot row at the end of the current new line's lots, in the part's
// default place, unticked with nothing taken: it counts once its quantity
// is typed or its box is ticked.
void Frm_OPlanFact::Cmd_AddRow_Click()
{
    ui::FlexGrid& g = *grid();
    int line = 0;
    // insertLotRow also sets line to the row of the line it added to. A negative result means that
    // no row was added, and the table must then stay as it is.
    const int at = insertLotRow(*lotRows_, [this](int l) { return IsFreeLocationRow(l); }, line);
    if (at < 0) return;
    // GetStockData looks up the place by the item held in output_, so code and type are set before
    // the call. The answer is one tab-separated text of warehouse, cell and slot.
    output_->Item_Code = g.textMatrix(line, kCode);
    output_->Item_Type = g.textMatrix(line, kType);
    const std::string place = output_->GetStockData();
    const std::size_t lot = LotTable.appendNumbered<&LotEntry::Serial>({.LineNo = g.textMatrix(line, kLine),
                                                                       .Warehouse = frame::NthField(place, 1, "\t"),
                                                                       .Cell = frame::NthField(place, 2, "\t"),
                                                                       .Mix = frame::NthField(place, 3, "\t")});
    buildLotRow(at, lot, line);
    // The model does not count the header row: grid row 5 is model row 4. The cursor lands on the
    // quantity, which is to be typed next.
    g.setCurrentIndex(g.gridModel().index(at - 1, kReal));
}

// The lot rows of a line taken away go with it, their lots no longer
// taken; a lot row taken away alone leaves its line.
void Frm_OPlanFact::rowsDeleted(const std::vector<int>& rows)
{
    ui::FlexGrid& g = *grid();
    removeLotRows(rows, {.aloneGoes = {},
                         .taken =
                             [this, &g](int row, int line) {
                                 if (LotEntry* e = LotTable.shownAt(g, row, kExpand)) {
                                     e->GridRow = 0;
                                     // Only a lot of an unsaved line is marked as deleted;
                                     // lotsToShow and showLineTotal then pass over it. The entry
                                     // itself stays, which keeps the other indexes valid.
                                     if (line >= 1 && g.textMatrix(line, kStatus) == "0") e->Deleted = true;
                                 }
                             },
                         .lineLeft = [this](int line) { showLineTotal(line); }});
    // Rows below a deleted one have moved up, so each GridRow is found anew: with row 5 gone, the
    // lot of row 7 is now in row 6. All are cleared first, as a closed line's entries have no row
    // to correct them; without this a tick could land on another row. The table counts from 1.
    for (std::size_t i = 1; i <= LotTable.upper(); ++i) LotTable[i].GridRow = 0;
    for (int r = 1; r < g.rows(); ++r)
        if (LotEntry* e = LotTable.shownAt(g, r, kExpand)) e->GridRow = r;
}

}  // namespace goodsout
