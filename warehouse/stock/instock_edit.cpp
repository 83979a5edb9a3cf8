// Corrections typed into the stock inquiry's grid: the quantity and lot
// text box and the cell and lot list laid over a cell, their checks, the
// marks of a changed row, and where Enter goes next.
#include "instock_columns.h"
#include "platform/ui/screen.h"
#include "platform/vb.h"
#include "warehouse/frame/messages.h"
#include "warehouse/goodsin/input.h"
#include "warehouse/kit/cell_editors.h"
#include "warehouse/kit/combo.h"
#include "warehouse/kit/controls.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/line_checks.h"
#include "warehouse/stock/frm_instock.h"
#include "warehouse/stock/total.h"
#include "warehouse/values/text.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace stock {
namespace {

namespace ui = platform::ui;
using kit::EditorKind;

constexpr int kQuantityChars = 8;
constexpr int kLotChars = 16;
constexpr int kRedRow = 5;

std::string qtyText(const std::string& typed)
{
    return values::FormatQtyText(typed, 1, values::kPartsQty);
}

// A row showing either mark is a part with stock whose lots open below it. Lot rows carry an empty
// expand text, as buildLotRow writes it, so the scan in takeLeftText can stop at the next marked
// row.
bool isExpandMark(const std::string& mark)
{
    return mark == "+" || mark == "-";
}

}  // namespace

// Opens an editor on the current cell. Marked item rows are turned away, so outside the zero-stock
// mode a part's quantity changes only through its lot rows.
void Frm_InStock::openByUser()
{
    const ui::FlexGrid& g = vsFG();
    const int row = g.row();
    if (generalUser() || row < 1 || isExpandMark(g.textMatrix(row, kExpand))) return;
    const int col = g.col();
    if (zeroStockMode()) {
        if (col == kQty || col == kCell || col == kLot) StartCellEdit(row, col);
    } else if (col == kQty) {
        TBShow(row);
    }
}

void Frm_InStock::makeEditors()
{
    kit::CellEditors& editors = bindEditors({
        .fill = [this](int row, int col) { return fillEditor(row, col); },
        .check = [this](const kit::CellEdit& e) { return checkEdit(e); },
        .commit = [this](const kit::CellEdit& e, const kit::TextCheck&) { commitEdit(e); },
        .next = [this](int row, int col) { return nextEdit(row, col); },
        .ended =
            [this](const kit::CellEdit& e) {
                // commitEdit returns early for a list, so the save button is brought up to date
                // here instead. An edit ended by Escape leaves it as it was.
                if (e.kind == EditorKind::List && e.how != ui::EditEnd::Escape) saveEnable();
            },
        .focusGridOnLeave = false,
    });
    // Leaving the text box takes what it holds, typed or not.
    editors.add(EditorKind::Text, c_.number, kit::ChangeRule::TypedAwayFromCell, true);
    editors.add(EditorKind::List, c_.list, kit::ChangeRule::Chosen);
}

void Frm_InStock::TBShow(int row)
{
    // saveEnable, takeLeftText and onListTyped work on EditRow and EditCol rather than on the
    // grid's current cell, so both are set before the box opens.
    EditRow = row;
    EditCol = kQty;
    c_.number.setMaxLength(kQuantityChars);
    placeTextEditor(row, kQty);
    editors().show(EditorKind::Text, row, kQty);
}

// The result depends on the column alone: 0 also comes back when fillEditor opened nothing, for
// example on the cell column of a part with stock.
int Frm_InStock::StartCellEdit(int row, int col)
{
    editors().open(row, col);
    return col == kQty || col == kCell || col == kLot ? 0 : -1;
}

EditorKind Frm_InStock::fillEditor(int row, int col)
{
    EditRow = row;
    EditCol = col;
    ui::WaitCursor wait;
    ui::FlexGrid& g = vsFG();
    auto* list = &c_.list;
    // Decides how the lot is edited: a part with stock chooses among its existing lots in the
    // list, while one without stock gets the text box to type a new lot.
    const bool hasStockRow = !g.textMatrix(row, kExpand).empty();
    if (col == kQty || (col == kLot && !hasStockRow)) {
        c_.number.setMaxLength(col == kQty ? kQuantityChars : kLotChars);
        placeTextEditor(row, col);
        return EditorKind::Text;
    }
    if (col == kCell) {
        // With stock, the cell is not chosen by hand: commitChoice fills it in from the lot
        // picked.
        if (hasStockRow) return EditorKind::None;
        // The first two characters of the present cell narrow the look-up, so "A1-05" searches
        // with "A1". An empty cell searches with an empty prefix.
        const int found = lookUpCells(row, g.textMatrix(row, kCell).substr(0, 2), false);
        if (found < 1) {
            // The message is built from the location and mixing rules that lookUpCells has just
            // stored, so it has to come after that call.
            frame::ErrorBox(kit::NoCellText(g.textMatrix(row, kStockNo), lastCellFlag_, lastMixFlag_));
            g.setTextMatrix(row, kCell, "");
            return EditorKind::None;
        }
        kit::FindComboItem(*list, instock::rightTrimmed(g.textMatrix(row, kCell)), true);
        ui::doEvents();
        return EditorKind::List;
    }
    if (col == kLot) {
        QSignalBlocker quiet(list);
        list->clear();
        Cls_Total& t = *total_;
        const int head = GroupHeadRow(row);
        t.MatCode = g.textMatrix(head, kCode);
        t.MatType = g.textMatrix(head, kType);
        t.Stock_No = g.textMatrix(row, kStockNo);
        // The stock object's fields keep their values between calls, so a cell left by an earlier
        // operation is emptied before the lots are looked up.
        t.CellNo.clear();
        const int lots = t.GetLotData(true);
        if (lots >= 1) kit::FillComboFromResult(*list, lots, false, false, 0);
        kit::FindComboItem(*list, g.textMatrix(row, kLot), true);
        ui::doEvents();
        return EditorKind::List;
    }
    return EditorKind::None;
}

// Refills the list with the cells offered for a row and returns their count, leaving the list
// empty on 0. The item comes from the group's head row, the warehouse and lot from the row itself.
int Frm_InStock::lookUpCells(int row, const std::string& prefix, bool typing)
{
    ui::FlexGrid& g = vsFG();
    const int head = GroupHeadRow(row);
    goodsin::Cls_Input& in = *input_;
    in.Item_Code = g.textMatrix(head, kCode);
    in.Item_Type = g.textMatrix(head, kType);
    in.StockNo = g.textMatrix(row, kStockNo);
    in.LotNo = g.textMatrix(row, kLot);
    // Cells the grid already gives to other rows, by the mixing rule that
    // the look-up before this one left.
    std::string excluded;
    for (int i = 1; i < g.rows(); ++i) {
        if (i == row || g.textMatrix(i, kStockNo) != in.StockNo || g.textMatrix(i, kCell).empty()) continue;
        const int otherHead = GroupHeadRow(i);
        const bool otherItem =
            g.textMatrix(otherHead, kCode) != in.Item_Code || g.textMatrix(otherHead, kType) != in.Item_Type;
        bool exclude = false;
        // With flag 0 a cell is shared only by the same item and lot, and by nobody while typing.
        // If another row holds lot L2 of this item in cell C1 and this row has lot L1, C1 is left
        // out under flag 0 but still offered under flag 2. Flags other than 0 and 2 exclude
        // nothing.
        if (lastMixFlag_ == 0) exclude = typing || otherItem || g.textMatrix(i, kLot) != in.LotNo;
        if (lastMixFlag_ == 2) exclude = typing ? otherHead != head : otherItem;
        if (!exclude) continue;
        if (!excluded.empty()) excluded += ",";
        excluded += g.textMatrix(i, kCell);
    }
    const goodsin::LocationChoice choice = in.GetCellnoEx(prefix, excluded);
    // The rules read now steer the exclusions of the next call. When the look-up gives none, the
    // earlier flags stay in force.
    if (choice.rules) {
        lastCellFlag_ = choice.rules->cellflag;
        lastMixFlag_ = choice.rules->mixflag;
    }
    auto* list = &c_.list;
    QSignalBlocker quiet(list);
    list->clear();
    if (choice.count < 1) return 0;
    kit::FillComboFromResult(*list, choice.count, false, false, 0);
    return choice.count;
}

void Frm_InStock::placeTextEditor(int row, int col)
{
    showCellText(c_.number, row, col);
}

// Enter checks a changed quantity and keeps the box on a refusal, showing
// the cell again; leaving the box takes the value as typed, and a refusal
// there closes it.
kit::TextCheck Frm_InStock::checkEdit(const kit::CellEdit& edit)
{
    const bool leaving = edit.how == ui::EditEnd::FocusLost;
    if (!leaving && markGroupChanged(edit.row, kRedRow)) saveEnable();
    if (edit.kind == EditorKind::List) {
        auto* list = &c_.list;
        // On a head row the cell must be one of the list's entries. Anything else empties the
        // grid's cell and is refused without a message.
        if (edit.col == kCell && IsGroupHead(edit.row) && kit::FindComboItem(*list, edit.text, true) < 0) {
            vsFG().setTextMatrix(edit.row, kCell, "");
            return {.refused = true};
        }
        return {};
    }
    // Leaving takes any text that is not empty as a number to check.
    const bool none = leaving ? edit.text.empty() : platform::vb::Trim(edit.text).empty();
    // Blanks alone count as nothing entered on Enter, but on leaving they go on to the quantity
    // check. Lot texts pass unchecked either way.
    if (edit.col != kQty || none) return {};
    const char* refusal = kit::QuantityRefusal(edit.text);
    if (!refusal) return {};
    if (!leaving) placeTextEditor(edit.row, edit.col);
    return {.refused = true, .message = refusal, .reopen = !leaving};
}

void Frm_InStock::commitEdit(const kit::CellEdit& edit)
{
    if (edit.kind == EditorKind::List) {
        commitChoice(edit.row, edit.col);
        return;
    }
    const bool leaving = edit.how == ui::EditEnd::FocusLost;
    // Enter always goes to commitText, and so does leaving a lot that has text. Leaving an empty
    // box writes nothing, and leaving a quantity goes to takeLeftText, which returns false for an
    // unchanged value and so skips saveEnable.
    if (!leaving || edit.text.empty() || edit.col == kLot) {
        if (!leaving || !edit.text.empty()) commitText(edit.row, edit.col);
    } else if (!takeLeftText(edit.row)) {
        return;
    }
    saveEnable();
}

// Enter walks the quantities of the lot rows; in the zero-stock mode a
// row's quantity, cell (on a part without stock) and lot, then the next
// row's, round to the first.
std::optional<kit::GridCell> Frm_InStock::nextEdit(int row, int col)
{
    const ui::FlexGrid& g = vsFG();
    const int last = g.rows() - 1;
    if (zeroStockMode()) {
        if (col == kQty) return kit::GridCell{row, g.textMatrix(row, kExpand).empty() ? kCell : kLot};
        if (col == kCell) return kit::GridCell{row, kLot};
        return kit::GridCell{row >= last ? 1 : row + 1, kQty};
    }
    // From the last row the search starts again at row 2, because row 1 is a head row. When only
    // head rows follow, the editor stays on the row it is on.
    for (int r = row >= last ? 2 : row + 1; r <= last; ++r)
        if (!IsGroupHead(r)) return kit::GridCell{r, kQty};
    if (row < g.rows()) return kit::GridCell{row, kQty};
    // Reached only when the row given lies beyond the grid's end: the last row is selected and no
    // editor follows.
    vsFG().setRow(last);
    return std::nullopt;
}

void Frm_InStock::commitText(int row, int col)
{
    ui::FlexGrid& g = vsFG();
    const std::string typed = c_.number.text().toStdString();
    if (col == kLot) {
        if (qtyText(typed) != g.cellData(row, kLot)) g.setCell(row, kLot, typed);
        return;
    }
    if (col != kQty) return;
    if (IsGroupHead(row)) {
        g.setTextMatrix(row, kQty, platform::vb::Trim(typed).empty() ? std::string() : qtyText(typed));
        return;
    }
    // A lot row: the item row follows by the difference.
    const std::string formatted = qtyText(typed);
    // buildLotRow leaves the quantity's cell data empty, so the comparison is with the last value
    // entered here, not with the quantity first shown.
    if (formatted == g.cellData(row, kQty)) return;
    LotRecord* record = LotRecords.shownAt(g, row, kExpand);
    if (!record) return;
    const double value = values::ToDoubleOrZero(formatted);
    const int group = GroupHeadRow(row);
    const std::string itemQty = g.textMatrix(group, kQty);
    // The record must still hold the old quantity here: an item at 30 whose lot goes from 12 to 15
    // becomes 30 + 15 - 12 = 33. An item text that is no number is replaced by the lot's value
    // alone.
    const double itemValue =
        platform::vb::IsNumeric(itemQty) ? values::ToDoubleOrZero(itemQty) + value - record->Qty : value;
    g.setTextMatrix(group, kQty, instock::PlainNumberText(values::RoundQty(itemValue, values::kPartsQty)));
    const bool numeric = platform::vb::IsNumeric(typed);
    g.setTextMatrix(row, kQty, numeric ? instock::PlainNumberText(value) : std::string());
    record->Qty = value;
    g.setCellData(row, kQty, numeric ? formatted : std::string());
}

// Takes the quantity left in the box into the grid and marks the row red. Returns false, with
// nothing touched, when the formatted text equals what the cell already shows.
bool Frm_InStock::takeLeftText(int row)
{
    ui::FlexGrid& g = vsFG();
    const std::string typed = c_.number.text().toStdString();
    if (qtyText(typed) == g.textMatrix(row, EditCol)) return false;
    g.setTextMatrix(row, EditCol, qtyText(typed));
    int red = row;
    if (!zeroStockMode()) {
        // The item row is the sum of its lot rows, each lot's record taking
        // its row's quantity.
        red = GroupHeadRow(row);
        double sum = 0;
        // The lot rows of one item end at the next marked or head row or at the end of the grid.
        // Blank quantities count as 0, so rows of 10, 5.5 and blank give 15.5.
        for (int r = red + 1; r < g.rows() && !isExpandMark(g.textMatrix(r, kExpand)) && !IsGroupHead(r); ++r) {
            const double q = values::ToDoubleOrZero(g.textMatrix(r, kQty));
            if (LotRecord* lot = LotRecords.shownAt(g, r, kExpand)) lot->Qty = q;
            sum += q;
        }
        g.setTextMatrix(red, kQty, instock::PlainNumberText(values::RoundQty(sum, values::kPartsQty)));
    }
    kit::ColorGridRowByStatus(g, red, kRedRow);
    return true;
}

// Turns the save button on when the edited row differs from its stored cell data. It turns the
// button off only for a grid without data rows, so undoing one change does not disable saving.
void Frm_InStock::saveEnable()
{
    ui::FlexGrid& g = vsFG();
    QPushButton* save = &saveButton();
    if (g.rows() < 2) {
        save->setEnabled(false);
        return;
    }
    const int row = EditRow;
    if (row < 1 || row >= g.rows()) return;
    // The amount is the item's: its quantity times its price, in decimals.
    pageTotal_.repriceRow(g, GroupHeadRow(row), {.qty = kQty, .price = kPrice, .amount = kAmount});
    showSum();
    for (int col : {kQty, kLot})
        if (g.textMatrix(row, col) != g.cellData(row, col)) {
            kit::ColorGridRowByStatus(g, row, kRedRow);
            save->setEnabled(true);
        }
}

void Frm_InStock::commitChoice(int row, int col)
{
    ui::FlexGrid& g = vsFG();
    auto* list = &c_.list;
    if (col == kCell) {
        if (IsGroupHead(row)) g.setTextMatrix(row, kCell, list->currentText().toStdString());
        return;
    }
    // A lot choice counts only on the head row of a part with stock. The cell then follows from
    // the stock look-up for that item, warehouse and lot, and is empty when none is found.
    if (col != kLot || g.textMatrix(row, kExpand).empty() || !IsGroupHead(row)) return;
    g.setTextMatrix(row, kLot, list->currentText().toStdString());
    Cls_Total& t = *total_;
    t.MatCode = g.textMatrix(row, kCode);
    t.MatType = g.textMatrix(row, kType);
    t.Stock_No = g.textMatrix(row, kStockNo);
    t.LotNo = g.textMatrix(row, kLot);
    g.setTextMatrix(row, kCell, t.GetCellData());
}

void Frm_InStock::onListTyped(const QString& text)
{
    // The same list also serves lots, so the column is checked too. A text equal to the last one
    // looked up is passed over, which spares a repeated search.
    if (!editors().isOpen(EditorKind::List) || EditCol != kCell || text.toStdString() == LastCellText) return;
    editors().setChanged(true);
    const std::string typed = text.toStdString();
    auto* list = &c_.list;
    if (lookUpCells(EditRow, typed, true) < 1) {
        // Forgetting the last text lets the same input be looked up again after a search that
        // found nothing.
        LastCellText.clear();
        return;
    }
    LastCellText = typed;
    // Refilling the list can change its edit text, so the typed text and the cursor at its end are
    // put back with signals blocked, otherwise this would count as new typing.
    QSignalBlocker quiet(list);
    list->setEditText(text);
    list->lineEdit()->setCursorPosition(static_cast<int>(text.size()));
}

// Deleting takes a lot row without stock, or in the zero-stock mode a row
// of stock.
void Frm_InStock::rowChange()
{
    const ui::FlexGrid& g = vsFG();
    const int row = g.row();
    // The header row never qualifies. Outside the zero-stock mode a blank quantity counts as 0, so
    // such a lot row can be deleted too.
    const bool deletable =
        row >= 1 && (zeroStockMode() ? !g.textMatrix(row, kExpand).empty()
                                     : !IsGroupHead(row) && values::ToDoubleOrZero(g.textMatrix(row, kQty)) == 0);
    c_.del.setEnabled(deletable);
}

}  // namespace stock
