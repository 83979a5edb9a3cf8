/*
 * Runs the screen on which a user lists moves of a part between cells and then carries out the
 * ticked ones. Choices flow downwards: the item loads the source warehouses and cells, the source
 * cell gives the quantity, and the target warehouse gives the target cells. The handlers share one
 * Cls_Total and set its key fields before a query, as an earlier handler may have left others
 * there. A move passes MayJoin on its way into the grid and is read back from its row for the run.
 * After a run the grid is emptied and the items are loaded again.
 */
#include "warehouse/stock/frm_cellmove.h"

#include "platform/ui/flex_grid.h"
#include "platform/ui/screen.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/messages.h"
#include "warehouse/kit/combo.h"
#include "warehouse/kit/controls.h"
#include "warehouse/kit/faces.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/grid_columns.h"
#include "warehouse/kit/messages.h"
#include "warehouse/kit/result_rows.h"
#include "warehouse/kit/screen_text.h"
#include "warehouse/kit/widget_text.h"
#include "warehouse/parts/item.h"
#include "warehouse/stock/cell_move.h"
#include "warehouse/stock/total.h"
#include "warehouse/stores/stock.h"

#include <vector>

namespace stock {
namespace {

using kit::ControlKind;
using kit::qs;
using kit::StartState;
namespace ui = platform::ui;

// The names are those of the buttons in kControls, so a button renamed there has to be renamed
// here too.
const kit::Handler<Frm_CellMove> kHandlers[] = {
    {"tuika", &Frm_CellMove::tuika_Click},
    {"cmd_delete", &Frm_CellMove::cmd_delete_Click},
    {"kimatta", &Frm_CellMove::kimatta_Click},
    {"SCmd_Exit", &Frm_CellMove::SCmd_Exit_Click},
};

// Asked both when another item is chosen and when the exit button is pressed while moves are
// listed.
constexpr const char* kDiscard = "追加したの棚移動指示を破棄します、よろしいですか？";
// The panels below are placed from this height: ItemCon starts at 600, ItemCon2 at 600 + 1200 =
// 1800 and the grid at 600 + 1800 = 2400.
constexpr int kBarHeight = 600;

// clang-format off
const kit::ControlSpec kControls[] = {
    {.kind = ControlKind::Panel, .name = "BtnContainer", .rect = {0, 0, 19200, kBarHeight}, .anchor = kit::kBarAnchor},
    {.kind = ControlKind::Label, .name = "SSPanel1", .caption = "棚移動", .rect = {60, 60, 2400, 480}, .font = {.face = kit::face::kGothic, .points = 12}, .parent = "BtnContainer"},
    {.kind = ControlKind::Button, .name = "kimatta", .caption = "移動(F6)", .rect = {2520, 60, 1200, 480}, .parent = "BtnContainer", .key = 6, .start = StartState::Disabled},
    {.kind = ControlKind::Button, .name = "cmd_delete", .caption = "削除(F3)", .rect = {3780, 60, 1200, 480}, .parent = "BtnContainer", .key = 3, .start = StartState::Disabled},
    {.kind = ControlKind::Button, .name = "SCmd_Exit", .caption = "終了(F12)", .rect = {5040, 60, 1200, 480}, .parent = "BtnContainer"},
    {.kind = ControlKind::Panel, .name = "ItemCon", .rect = {0, kBarHeight, 19200, 1200}, .anchor = kit::kBarAnchor},
    {.kind = ControlKind::Label, .name = "Label1", .caption = "部品コード：", .rect = {60, 90, 1500, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
    {.kind = ControlKind::TypeAhead, .name = "cmb_itemcode", .rect = {1620, 60, 3000, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label2", .caption = "部品名称：", .rect = {4740, 90, 1500, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
    {.kind = ControlKind::TextBox, .name = "txt_itemname", .rect = {6300, 60, 4200, 330}, .parent = "ItemCon", .start = StartState::ReadOnly},
    {.kind = ControlKind::Label, .name = "Label3", .caption = "移動元倉庫：", .rect = {60, 510, 1500, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
    {.kind = ControlKind::EditCombo, .name = "Cmb_stock_0", .rect = {1620, 480, 900, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::TextBox, .name = "txt_Stockno", .rect = {1620, 480, 900, 330}, .parent = "ItemCon", .start = StartState::Hidden},
    {.kind = ControlKind::TextBox, .name = "txt_StockName", .rect = {2580, 480, 2040, 330}, .parent = "ItemCon", .start = StartState::ReadOnly},
    {.kind = ControlKind::Label, .name = "Label4", .caption = "移動元棚番：", .rect = {4740, 510, 1500, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
    {.kind = ControlKind::EditCombo, .name = "cmb_CellnoSrc", .rect = {6300, 480, 1800, 330}, .parent = "ItemCon"},
    {.kind = ControlKind::Label, .name = "Label5", .caption = "現在在庫数：", .rect = {8160, 510, 1500, 300}, .parent = "ItemCon", .align = Qt::AlignRight},
    {.kind = ControlKind::TextBox, .name = "txt_realNum", .rect = {9720, 480, 1500, 330}, .parent = "ItemCon", .align = Qt::AlignRight, .start = StartState::ReadOnly},
    {.kind = ControlKind::Panel, .name = "ItemCon2", .rect = {0, kBarHeight + 1200, 19200, 600}, .anchor = kit::kBarAnchor},
    {.kind = ControlKind::Label, .name = "Label6", .caption = "移動先倉庫：", .rect = {60, 150, 1500, 300}, .parent = "ItemCon2", .align = Qt::AlignRight},
    {.kind = ControlKind::ListCombo, .name = "cmb_Stock", .rect = {1620, 120, 900, 330}, .parent = "ItemCon2"},
    {.kind = ControlKind::TextBox, .name = "txt_StockName2", .rect = {2580, 120, 2040, 330}, .parent = "ItemCon2", .start = StartState::ReadOnly},
    {.kind = ControlKind::TextBox, .name = "txt_Stockno1", .rect = {0, 0, 0, 0}, .parent = "ItemCon2", .start = StartState::Hidden},
    {.kind = ControlKind::Label, .name = "Label7", .caption = "移動先棚番：", .rect = {4740, 150, 1500, 300}, .parent = "ItemCon2", .align = Qt::AlignRight},
    {.kind = ControlKind::EditCombo, .name = "cmb_Cellno", .rect = {6300, 120, 1800, 330}, .parent = "ItemCon2"},
    {.kind = ControlKind::Button, .name = "tuika", .caption = "追加(F1)", .rect = {8280, 60, 1200, 450}, .parent = "ItemCon2", .key = 1},
    {.kind = ControlKind::Grid, .name = "vsFG", .rect = {0, kBarHeight + 1800, 19200, 6000}, .anchor = {.right = true, .down = true}},
};
// clang-format on

// The blanks after a header widen its column.
constexpr const char* kCodeTail = "              ";
constexpr const char* kNameTail = "名称                                               ";
// One table serves both directions: RecordToRow writes a move by it and RowRecord reads it back.
// The tick column has no property, so the tick is not part of a CellMove and is set and read
// separately.
constexpr kit::GridColumn<CellMove> kColumns[] = {
    {.id = kMoveTick, .header = "選択", .align = ui::CellAlign::Center},
    {.id = kMoveCode, .headerKey = "ITEMCODE", .headerTail = kCodeTail, .property = &CellMove::code},
    {.id = kMoveType, .headerKey = "ITEMTYPE", .headerTail = kCodeTail, .property = &CellMove::type},
    {.id = kMoveName, .headerKey = "ITEMNAME", .headerTail = kNameTail, .property = &CellMove::name},
    {.id = kMoveQty, .header = "在庫数  ", .align = ui::CellAlign::Right, .property = &CellMove::qty},
    {.id = kMoveFromStock, .header = "移動元倉庫", .property = &CellMove::fromStock},
    {.id = kMoveFromCell, .header = "移動元棚番", .property = &CellMove::fromCell},
    {.id = kMoveToStock, .header = "移動先倉庫", .property = &CellMove::toStock},
    {.id = kMoveToCell, .header = "移動先棚番", .property = &CellMove::toCell},
};
// Code elsewhere addresses cells by the column ids, so the table must stand in their order and be
// complete. A column added in only one place stops the build.
static_assert(kit::ColumnsInOrder(kColumns) && std::size(kColumns) == kCellMoveCols);

// Gives a copy that stays valid after the row is removed. Row 0 holds the headers, so moves start
// at row 1.
CellMove moveOf(const ui::FlexGrid& g, int row)
{
    return kit::RowRecord<CellMove>(g, row, kColumns);
}


// The move grid: its look and columns, one row selected at a time, only the tick
// taking input.
void buildGrid(ui::FlexGrid& g, const kit::ScreenContext& context)
{
    kit::ApplyUnstripedGridStyle(g, 0);
    kit::BuildGridColumns<CellMove>(g, kColumns, context);
    // The headers of the columns from the source warehouse on stand left.
    for (int c = kMoveFromStock + 1; c < kCellMoveCols; ++c) g.setHeaderAlignment(c, ui::CellAlign::Left);
    g.setColWidth(kMoveTick, kit::kNumberColumnTwips);
    g.setColTick(kMoveTick, true);
    g.setTickEditColumn(kMoveTick);
    g.setSelectionMode(QAbstractItemView::SingleSelection);
}

// Fills a list from the first column of the query result file; the first
// entry stays unselected until the caller handles it.
void fillFirstColumn(QComboBox& box, int rows)
{
    // With the signals blocked, filling does not start the box's handler. Callers therefore call
    // the handler themselves or select an entry afterwards.
    QSignalBlocker quiet(&box);
    kit::FillComboFromResult(box, rows, false, false, 0);
}

}  // namespace

Frm_CellMove::Frm_CellMove(const kit::ScreenContext& context, QWidget* parent)
    : kit::GridScreen(kFormName, "棚移動", context, parent), c_{{buildControls(kControls)}}
{
    setGrid(&controls().get<ui::FlexGrid>("vsFG"));
    kit::FormLayout(*this);
    buildGrid(*grid(), context);
    bindHandlers<Frm_CellMove>(kHandlers);
    connect(&c_.items, &QComboBox::currentIndexChanged, this, &Frm_CellMove::itemChosen);
    // Picking the entry the box stands on is a choice too; another entry
    // has been handled as the index changed.
    connect(&c_.items, &QComboBox::activated, this, [this](int index) {
        if (index == itemIndex_) itemChosen(index);
    });
    connect(&c_.sourceStocks, &QComboBox::currentIndexChanged, this, &Frm_CellMove::sourceStockChosen);
    connect(&c_.sourceCells, &QComboBox::currentIndexChanged, this, &Frm_CellMove::sourceCellChosen);
    connect(&c_.targetStocks, &QComboBox::currentIndexChanged, this, &Frm_CellMove::targetStockChosen);
    // F12 closes at once, without the question of the button.
    setFunctionKeys({{12, nullptr, [this] { close(); }}});
    // Comes after the connections, because selecting the first entry loads the screen through
    // itemChosen.
    fillItems();
    kit::LoadGridWidths(*this, *grid());
}

Frm_CellMove::~Frm_CellMove() = default;

// Puts the code and type of the entry shown into the shared total_, undoing the join made in
// fillItems. Stock_No and CellNo keep whatever the last user left, so a caller sets those its
// query needs.
Cls_Total& Frm_CellMove::itemTotal()
{
    const std::string entry = kit::WidgetText(&c_.items);
    total_->MatCode = values::ComboCode(entry);
    total_->MatType = frame::NthField(entry, 2, values::kComboColon);
    return *total_;
}

void Frm_CellMove::fillItems()
{
    // The entries go in at once: the drop-down measures its entries on
    // every insertion, which one at a time is quadratic in the items.
    QStringList entries;
    for (const kit::ResultRow row : kit::ResultRows(total_->GetItemCode())) {
        const std::string code = row.field(1), type = row.field(2);
        // A part without a type is listed by its code alone, with no separator after it.
        entries << qs(type.empty() ? code : code + std::string(values::kComboColon) + type);
    }
    {
        // Clearing and adding entries change the current index; unblocked, each change would reach
        // itemChosen with a half-built list.
        QSignalBlocker quiet(&c_.items);
        c_.items.clear();
        // The remembered index belonged to the old list and means nothing in the new one.
        itemIndex_ = -1;
        c_.items.addItems(entries);
        // Qt selects the first entry when an empty box gets its entries. Going back to -1 makes
        // the selection below a real change, which emits the signal.
        c_.items.setCurrentIndex(-1);
    }
    // Selecting the first entry loads its item.
    if (c_.items.count() > 0) c_.items.setCurrentIndex(0);
}

// Reloads everything that depends on the item, from the top down: source warehouses, source cells,
// quantity, target warehouses, target cells. Each step reads what the one before it has put on the
// screen, so the order matters.
void Frm_CellMove::itemChosen(int index)
{
    // -1 is the box without a selection: there is no item to load.
    if (index < 0) return;
    ui::FlexGrid& g = *grid();
    // More than one row means that moves are listed, as the header counts as a row.
    if (g.rows() > 1 && !frame::ConfirmBox(kDiscard)) {
        // The fields and the grid still belong to the earlier item: so does
        // the box again.
        QSignalBlocker quiet(&c_.items);
        c_.items.setCurrentIndex(itemIndex_);
        return;
    }
    // Taken over only once the change is accepted, so that a refusal still finds the earlier index
    // to go back to.
    itemIndex_ = index;
    Cls_Total& t = itemTotal();
    if (const std::optional<MoveSource> first = FirstMoveSource(t))
        for (const auto& [box, text] : {std::pair{&c_.itemName, first->name}, {&c_.sourceStock, first->stockNo},
                                        {&c_.sourceStockName, first->stockName}, {&c_.stockQty, first->qty}})
            box->setText(qs(text));
    fillFirstColumn(c_.sourceStocks, t.GetStockNoList());
    if (c_.sourceStocks.count() > 0) {
        // Going through -1 makes the selection of 0 a change even if the box stood on 0 already,
        // so sourceStockChosen runs.
        c_.sourceStocks.setCurrentIndex(-1);
        c_.sourceStocks.setCurrentIndex(0);
        kit::FindComboItem(c_.sourceStocks, kit::TrimmedText(&c_.sourceStock), true);
    }
    // The selections above may have run handlers that write to the same total_, so item and
    // warehouse are set again before the cells are read.
    itemTotal().Stock_No = kit::TrimmedText(&c_.sourceStock);
    fillFirstColumn(c_.sourceCells, t.GetLotAndCellData(false));
    // Called directly, since the fill kept the signal of the box back.
    sourceCellChosen();
    stock_->StockNo = t.Stock_No;
    // An empty number makes showStock take the selected warehouse as new; otherwise the same
    // warehouse as before would keep the target cells of the earlier item.
    c_.targetStock.clear();
    fillFirstColumn(c_.targetStocks, stock_->GetStockInfo(true));
    targetStockChosen();
    // Leaves only the header: the listed moves belonged to the earlier item and the user has
    // agreed to drop them.
    g.setRows(1);
    c_.targetStocks.setEnabled(true);
}

// Shows the warehouse selected in the list and returns its number, or nothing if that number is
// already shown. With "01" on the screen, choosing "01" again costs no look-up and no refill. A
// caller that needs the refill clears the number box first.
std::optional<std::string> Frm_CellMove::showStock(const QComboBox& list, QLineEdit& number, QLineEdit& name)
{
    const std::string chosen = values::ComboCode(kit::WidgetText(&list));
    if (chosen == kit::TrimmedText(&number)) return std::nullopt;
    number.setText(qs(chosen));
    name.setText(qs(stock_->GetStocknName(chosen)));
    return chosen;
}

void Frm_CellMove::sourceStockChosen()
{
    ui::WaitCursor wait;
    const std::optional<std::string> chosen = showStock(c_.sourceStocks, c_.sourceStock, c_.sourceStockName);
    if (!chosen) return;
    // itemTotal renews code and type, and this adds the warehouse; GetCellList is then called on
    // the same object.
    itemTotal().Stock_No = *chosen;
    fillFirstColumn(c_.sourceCells, total_->GetCellList());
    sourceCellChosen();
    // The target cells depend on the source as well, so they are loaded again even though the
    // target warehouse has not changed.
    c_.targetStock.clear();
    targetStockChosen();
}

// Shows the quantity of the item in the source cell. The box goes blank when the cell holds no
// stock row of it.
void Frm_CellMove::sourceCellChosen()
{
    Cls_Total& t = itemTotal();
    t.Stock_No = kit::TrimmedText(&c_.sourceStock);
    t.CellNo = kit::WidgetText(&c_.sourceCells);
    c_.stockQty.setText(qs(t.GetRealnumByCell()));
}

void Frm_CellMove::targetStockChosen()
{
    ui::WaitCursor wait;
    const std::optional<std::string> chosen = showStock(c_.targetStocks, c_.targetStock, c_.targetStockName);
    if (!chosen) return;
    // The cells offered depend on the target warehouse, the source cell and the item, so all of
    // them are set before GetDestCell is called.
    item_->StockNo = *chosen;
    item_->CellNo = kit::WidgetText(&c_.sourceCells);
    const Cls_Total& item = itemTotal();
    item_->Code = item.MatCode;
    item_->itemtype = item.MatType;
    // Compared with the source number on the screen, which therefore has to be up to date before
    // this handler runs.
    const bool otherStock = *chosen != kit::TrimmedText(&c_.sourceStock);
    fillFirstColumn(c_.targetCells, item_->GetDestCell(otherStock, false));
}

void Frm_CellMove::tuika_Click()
{
    // Only an entry of the list counts, not typed text that matches none.
    if (c_.items.currentIndex() < 0 || c_.items.currentText() != c_.items.itemText(c_.items.currentIndex())) return;
    ui::FlexGrid& g = *grid();
    const Cls_Total& item = itemTotal();
    // The quantity is the text on the screen at this moment. It is for the grid and the log line:
    // RunCellMove does not hand it to the total. The cell texts are kept untrimmed, and MayJoin
    // trims them for its own checks.
    const CellMove move{.code = item.MatCode,
                        .type = item.MatType,
                        .name = values::ComboName(kit::WidgetText(&c_.itemName)),
                        .qty = kit::WidgetText(&c_.stockQty),
                        .fromStock = kit::TrimmedText(&c_.sourceStock),
                        .fromCell = kit::WidgetText(&c_.sourceCells),
                        .toStock = values::ComboCode(kit::WidgetText(&c_.targetStocks)),
                        .toCell = kit::WidgetText(&c_.targetCells)};
    // A refusal leaves the grid as it is; where a reason has to be told, MayJoin has told it.
    if (MayJoin(move, kit::RowRecords<CellMove>(g, kColumns), *total_)) {
        // The row count before growing is the index of the new row: a header and two moves make 3
        // rows, and the third move goes into row 3.
        const int row = g.rows();
        g.setRows(row + 1);
        // New moves start ticked, so they take part in the run unless the user unticks them.
        g.setCellChecked(row, kMoveTick, true);
        kit::RecordToRow<CellMove>(move, g, row, kColumns);
        c_.move.setEnabled(true);
    }
    c_.remove.setEnabled(true);
    // Locked so that later rows go to the same target warehouse. Deleting and running look at this
    // one box, not at the target of each row.
    c_.targetStocks.setEnabled(false);
}

void Frm_CellMove::cmd_delete_Click()
{
    ui::FlexGrid& g = *grid();
    const int row = g.row();
    // Row 0 is the header, and a lower number means that no row is selected.
    if (row < 1) return;
    if (!frame::ConfirmBox(kit::kDeleteRows)) {
        g.setFocus();
        return;
    }
    // Read before anything is removed, as the loop below compares the other rows with it after the
    // chosen one may be gone.
    const CellMove chosen = moveOf(g, row);
    // A move into another warehouse takes the item's cells together.
    const bool together = kit::TrimmedText(&c_.targetStock) != chosen.fromStock;
    // Goes from the bottom up, because a removal shifts the rows below it. With rows 2 and 4 to
    // go, removing 4 first leaves row 2 where it was.
    for (int r = g.rows() - 1; r >= 1; --r)
        if (r == row || (together && SameItemAndStock(moveOf(g, r), chosen))) g.removeItem(r);
    // Only the header is left, so the target warehouse may be chosen freely again.
    if (g.rows() < 2) {
        c_.remove.setEnabled(false);
        c_.targetStocks.setEnabled(true);
    }
}

void Frm_CellMove::kimatta_Click()
{
    ui::FlexGrid& g = *grid();
    std::vector<std::string> listed, ticked;
    // All cells offered for the source, against which the ticked rows are checked.
    for (int i = 0; i < c_.sourceCells.count(); ++i) listed.push_back(c_.sourceCells.itemText(i).toStdString());
    for (int r = 1; r < g.rows(); ++r)
        if (g.cellChecked(r, kMoveTick)) ticked.push_back(g.textMatrix(r, kMoveFromCell));
    // Checked before the first move, so a refusal changes no stock and keeps the list for
    // correction. With source cells A1 and A2 and another target warehouse, ticking only A1 is
    // refused.
    if (!EveryCellGoes(kit::TrimmedText(&c_.targetStock) != kit::TrimmedText(&c_.sourceStock), listed, ticked)) {
        frame::ErrorBox("移動先の倉庫と移動元の倉庫は間違いますので、全部棚番の部品移動してください。");
        return;
    }
    // The destinations offered share the source warehouse's rules.
    CellMoveRun run(*total_, stock_.made() ? stock_->CellFlag : 0);
    {
        // The inner block ends the progress display before tell opens its message boxes.
        kit::ProgressRun progress(this);
        const int rows = g.rows() - 1;
        for (int r = 1; r <= rows; ++r) {
            // Unticked rows are passed over but still counted, so the progress reaches its end.
            if (g.cellChecked(r, kMoveTick)) run.run(moveOf(g, r));
            progress.step(r, rows);
        }
    }
    run.tell();
    // Drops the whole list, unticked and failed moves included. It has to come before fillItems,
    // whose selection of the first item would otherwise ask whether to discard the moves.
    g.setRows(1);
    c_.move.setEnabled(false);
    c_.remove.setEnabled(false);
    c_.targetStocks.setEnabled(true);
    // The moves have changed the stock, so items, cells and quantities are read anew.
    fillItems();
}

void Frm_CellMove::SCmd_Exit_Click()
{
    // An empty list closes without a question; a refusal keeps the screen and its moves.
    if (grid()->rows() > 1 && !frame::ConfirmBox(kDiscard)) return;
    close();
}

}  // namespace stock
