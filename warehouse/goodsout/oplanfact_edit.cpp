// The urgent goods-out result screen's cell editing: which cells of which
// rows open, what each editor offers, the checks of a chosen or typed value
// and where Enter goes on. Every look-up takes the row's own item, lot and
// place first. Nothing here writes to the database.
#include "cell_lists.h"
#include "oplanfact_tables.h"
#include "platform/ui/screen.h"
#include "platform/ui/type_ahead_combo.h"
#include "platform/vb.h"
#include "warehouse/frame/database.h"
#include "warehouse/kit/combo.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/line_checks.h"
#include "warehouse/kit/messages.h"
#include "warehouse/kit/result_rows.h"
#include "warehouse/kit/widget_text.h"
#include "warehouse/values/code_table.h"
#include "warehouse/values/dates.h"
#include "warehouse/values/text.h"

#include <QComboBox>
#include <QLineEdit>

#include <utility>
#include <variant>

namespace goodsout {

namespace ui = platform::ui;
using namespace oplanfact;
using kit::EditorKind;
using kit::TextCheck;
using platform::vb::Trim;

namespace {

using kit::FieldOf;
using kit::qs;

// The lists of the list editors' columns.
constexpr std::pair<int, CellList> kLists[] = {
    {kType, CellList::Type},         {kLot, CellList::Lot},         {kDestName, CellList::Destination},
    {kReasonName, CellList::Reason}, {kStock, CellList::Warehouse}, {kCell, CellList::Cell},
};

// The columns a lot row opens: its quantity, lot and place.
bool LotRowColumn(int col)
{
    // Expiry is left out on purpose: a lot row's expiry is written by the look-ups in
    // CheckComboCell when its lot, warehouse or cell changes, so it is not typed there.
    return col == kReal || col == kLot || col == kStock || col == kCell;
}

// The text comes in by value, so normalizing it changes a copy. The callers rely on this: the grid
// shows the normalized date while the lot entry keeps the field as the look-up gave it.
std::string dateShown(std::string text)
{
    values::NormalizeDateText(text, false);
    return text;
}

// An answer holding anything but text gives an empty field, so a look-up without a usable result
// blanks the cell and lot it was meant to fill instead of leaving the previous ones standing.
std::string cellOf(const Cls_Output::Answer& answer, int field)
{
    return std::holds_alternative<std::string>(answer) ? FieldOf(std::get<std::string>(answer), field) : std::string();
}

}  // namespace

void Frm_OPlanFact::bindEditors()
{
    // The commit hook stays empty because CheckComboCell and CheckTextCell write an accepted value
    // to the grid, and to the lot entry where there is one, while they check it. A check is
    // therefore not free of side effects and must not be called just to test a value.
    editors_ = std::make_unique<kit::CellEditors>(
        *grid(), kit::CellEditors::Hooks{
                     .fill = [this](int row, int col) { return OpenCellEditor(row, col); },
                     .check = [this](const kit::CellEdit& e) { return checkEdit(e); },
                     .commit = {},
                     .next = [this](int row, int col) { return nextEditCell(row, col); },
                     .ended = [this](const kit::CellEdit&) { updateRowButtons(); },
                 });
    editors_->make<ui::TypeAheadCombo>(EditorKind::CodeList, "cmb_List", kit::ChangeRule::Typed);
    editors_->make<QComboBox>(EditorKind::List, "cmb_List1", kit::ChangeRule::Typed);
    editors_->make<QLineEdit>(EditorKind::Text, "edt_List", kit::ChangeRule::Typed);
    connect(grid(), &ui::FlexGrid::keyDown, this, [this](int key, Qt::KeyboardModifiers) {
        // No test of row or column is needed here: the fill hook runs OpenCellEditor, which
        // answers None for a cell that CellOpens refuses.
        if (key == Qt::Key_Space) editors_->open(grid()->row(), grid()->col());
    });
    connect(grid(), &ui::FlexGrid::dblClick, this, [this] {
        // Row 0 is the header, and columns 0 and 1 are the row number and the expand mark, so a
        // double click opens an editor from the code column on.
        if (grid()->row() > 0 && grid()->col() > 1) editors_->open(grid()->row(), grid()->col());
    });
}

// Only the lines typed here are edited (a finished line's quantity stays as
// it was confirmed); the new-entry row opens its code only; a lot-managed
// line takes its quantity, lot, place and expiry from its lot rows.
bool Frm_OPlanFact::CellOpens(int row, int col) const
{
    const ui::FlexGrid& g = *grid();
    if (row < 1 || row >= g.rows() || g.rowHidden(row)) return false;
    const int line = FindLineRow(row);
    // The state is read from the owning line, not from the clicked row, so lot rows open and close
    // together with their line.
    if (line < 1 || kit::RowState(g, line) != kit::GridRowState::New) return false;
    if (lines_->EditorOf(col) == EditorKind::None) return false;
    // This has to come before the lot test: the new-entry row has no item yet, and the columns
    // that depend on one must stay shut until takeItem has run.
    if (lines_->IsNewEntryRow(row)) return col == kCode;
    if (!IsFreeLocationRow(line)) return true;
    if (row == line) return col != kStock && col != kCell && col != kLot && col != kPeriod && col != kReal;
    return LotRowColumn(col);
}

EditorKind Frm_OPlanFact::OpenCellEditor(int row, int col)
{
    // Leaving before the record is touched keeps output_ as it was when the cell does not open.
    if (!CellOpens(row, col)) return EditorKind::None;
    ui::WaitCursor wait;
    ui::FlexGrid& g = *grid();
    const int line = FindLineRow(row);
    Cls_Output& o = *output_;
    o.OrderNo = LoadedOrderNo();
    o.IIndex = static_cast<std::int16_t>(values::ToLongOrZero(g.textMatrix(line, kLine)));
    // Item code and type come from the line, lot and place from the row itself, which may be one
    // of the line's lot rows. The record is shared by all the look-ups, so each of these fields is
    // set anew; a value left from another cell would steer the list to the wrong stock.
    o.Item_Code = g.textMatrix(line, kCode);
    o.Item_Type = g.textMatrix(line, kType);
    o.LotNo = Trim(g.textMatrix(row, kLot));
    o.StockNo = Trim(g.textMatrix(row, kStock));
    o.CellNo = Trim(g.textMatrix(row, kCell));
    const std::string cell = g.textMatrix(row, col);
    const EditorKind kind = lines_->EditorOf(col);
    if (kind == EditorKind::Text) {
        QLineEdit& edit = editors_->text();
        int limit = col == kReal ? kQuantityLength : kExpiryLength;
        // The index needs the four memo columns to stay side by side in the column order: memo 1
        // gives index 0 and 32 characters, memo 3 gives index 2 and 16. The edition's longer memo
        // 4 limit must be set after this, or it would be overwritten.
        if (col >= kMemo1 && col <= kMemo4) limit = kMemoLengths[col - kMemo1];
        if (col == kMemo4 && context().editionKey == "YQ") limit = kLongMemoLength;
        edit.setMaxLength(limit);
        edit.setText(qs(col == kReal ? values::FormatQtyText(cell.empty() ? "0" : cell, 1, values::kPartsQty) : cell));
        edit.selectAll();
        return kind;
    }
    QComboBox& list = editors_->list(kind);
    if (col == kCode) {
        list.clear();
        if (o.GetItemCode("", cell, false) > 0)
            for (const kit::ResultRow item : kit::ResultRows()) list.addItem(qs(item.field(1)));
        // Adding the first item to an empty combo box makes it current and puts it in the edit
        // line, so the cell's own text is put back after the list is filled.
        list.setEditText(qs(cell));
        list.lineEdit()->selectAll();
        return kind;
    }
    // A lot-managed line's warehouse follows its lot: none is offered
    // before the lot is there.
    if (col == kStock && IsFreeLocationRow(line) && o.LotNo.empty()) return EditorKind::None;
    for (const auto& [listCol, which] : kLists)
        if (listCol == col) FillCellList(list, o, which);
    if (kind == EditorKind::CodeList) {
        // The code columns of destination and reason are hidden, so the editor joins code and
        // name: code "D1" with name "East" shows as "D1", the separator, "East". A lot has no such
        // code and shows alone, as does a name whose code is empty.
        const std::string code = col == kDestName ? g.textMatrix(row, kDestCode)
                                 : col == kReasonName ? g.textMatrix(row, kReasonCode)
                                                      : std::string();
        list.setEditText(qs(code.empty() ? cell : code + std::string(values::kComboColon) + cell));
        list.lineEdit()->selectAll();
        return kind;
    }
    kit::ChooseComboItem(list, cell, 0);
    return kind;
}

TextCheck Frm_OPlanFact::checkEdit(const kit::CellEdit& edit)
{
    if (edit.kind == EditorKind::Text) return CheckTextCell(edit.row, edit.col, edit.text);
    return CheckComboCell(edit.row, edit.col, edit.text);
}

// The lot entry a lot row shows; none for a line row.
LotEntry* Frm_OPlanFact::entryOf(int row)
{
    return LotTable.shownAt(*grid(), row, kExpand);
}

// The item's name, lot flag and, for a line without lots, its default
// place and first lot there; the new-entry row becomes a line.
void Frm_OPlanFact::takeItem(int row)
{
    ui::FlexGrid& g = *grid();
    Cls_Output& o = *output_;
    // The look-ups below read the record, not the grid, so code and type must be in the row before
    // this method is called and are copied over first.
    o.Item_Code = g.textMatrix(row, kCode);
    o.Item_Type = g.textMatrix(row, kType);
    g.setTextMatrix(row, kName, values::ComboName(o.GetItemName()));
    g.setTextMatrix(row, kTrack, o.GetTrackFlag());
    if (!IsFreeLocationRow(row)) {
        const std::string place = o.GetStockData();
        g.setTextMatrix(row, kStock, FieldOf(place, 1));
        g.setTextMatrix(row, kCell, FieldOf(place, 2));
        g.setTextMatrix(row, kMix, FieldOf(place, 3));
        o.StockNo = g.textMatrix(row, kStock);
        o.LotNo = Trim(g.textMatrix(row, kLot));
        // The search needs the default warehouse set just above. Its cell replaces the one taken
        // from the default place, and if it finds nothing usable, both cell and lot end up blank.
        const Cls_Output::Answer first = o.GetDoubleCellno(true, true);
        g.setTextMatrix(row, kCell, cellOf(first, 1));
        g.setTextMatrix(row, kLot, cellOf(first, 2));
    }
    kit::ShowWarehouseKind(g, row, kStock, kKind);
    if (lines_->IsNewEntryRow(row)) lineStarted(row);
    markLine(row);
}

// A lot-managed line shows "+" and, until its lots are ticked, nothing
// taken; a line without lots has no mark.
void Frm_OPlanFact::markLine(int row)
{
    ui::FlexGrid& g = *grid();
    if (IsFreeLocationRow(row)) {
        // The quantity is reset just when the line turns lot-managed. A line that already has its
        // mark, open or closed, keeps the total of its lots.
        if (g.textMatrix(row, kExpand).empty()) {
            g.setTextMatrix(row, kExpand, kit::kClosedMark);
            g.setTextMatrix(row, kReal, values::FormatQtyText("0", 1, values::kPartsQty));
        }
        g.setTextMatrix(row, kStatus, "0");
        g.setTextMatrix(row, kLot, "");
    } else {
        // Clearing the mark also means that a later change back to a lot-managed item or warehouse
        // starts again from quantity 0.
        g.setTextMatrix(row, kExpand, "");
        g.setTextMatrix(row, kStatus, "");
    }
    updateDeleteButton();
}

TextCheck Frm_OPlanFact::CheckComboCell(int row, int col, const std::string& text)
{
    ui::FlexGrid& g = *grid();
    Cls_Output& o = *output_;
    const int line = FindLineRow(row);
    const bool lineRow = line == row;
    switch (col) {
        case kCode:
            if (!ListHolds(editors_->list(EditorKind::CodeList), text)) {
                if (lines_->IsNewEntryRow(row)) {
                    // Emptying the cell without a message or a reopened editor lets the user leave
                    // the new-entry row without starting a line. On an existing line the same text
                    // is refused with a message.
                    g.setTextMatrix(row, kCode, "");
                    return {.refused = true, .reopen = false};
                }
                return {.refused = true, .message = kit::kNoSuchPart};
            }
            // The part's only or first type, so that the look-ups and the
            // line go by code and type.
            g.setTextMatrix(row, kCode, Trim(text));
            o.Item_Code = Trim(text);
            // GetItemType works on the code set on the record just before. For a target table
            // other than the first the type is left blank, and takeItem then looks the item up
            // with that blank type.
            g.setTextMatrix(row, kType,
                            TargetTable == kTargetTables[0] ? kit::FirstResultField(o.GetItemType(), 1) : "");
            takeItem(row);
            return {.value = Trim(text)};
        case kType:
            o.Item_Code = g.textMatrix(row, kCode);
            o.Item_Type = text;
            // The answer carries a number in its code part and the name behind it. A number of 0
            // or less refuses the type before the grid is changed, so the row keeps its old type.
            if (values::ToDoubleOrZero(values::ComboCode(o.GetItemName())) <= 0) return {.refused = true, .reopen = false};
            g.setTextMatrix(row, kType, text);
            takeItem(row);
            return {.value = text};
        case kLot: {
            // A typed lot is taken as it is; where it lies and its expiry
            // come from the first stock row that holds it.
            g.setTextMatrix(row, kLot, text);
            o.Item_Code = g.textMatrix(line, kCode);
            o.Item_Type = g.textMatrix(line, kType);
            o.LotNo = Trim(text);
            const std::string first = o.GetPeriodData(false, false);
            g.setTextMatrix(row, kPeriod, dateShown(FieldOf(first, 1)));
            g.setTextMatrix(row, kStock, FieldOf(first, 2));
            g.setTextMatrix(row, kCell, FieldOf(first, 3));
            if (LotEntry* e = entryOf(row)) {
                e->Lot = text;
                e->Expiry = FieldOf(first, 1);
                e->Warehouse = FieldOf(first, 2);
                e->Cell = FieldOf(first, 3);
            }
            kit::ShowWarehouseKind(g, row, kStock, kKind);
            return {.value = text};
        }
        case kDestName:
        case kReasonName:
            // This relies on each code column standing directly before its name column; a column
            // put between them would receive the code instead.
            kit::SetCodeAndName(g, row, col - 1, col, kit::ListedEntry(editors_->list(EditorKind::CodeList), text));
            return {.value = g.textMatrix(row, col)};
        case kStock: {
            const std::string stock = values::ComboCode(text);
            o.Item_Code = g.textMatrix(line, kCode);
            o.Item_Type = g.textMatrix(line, kType);
            o.StockNo = stock;
            o.LotNo = Trim(g.textMatrix(row, kLot));
            const Cls_Output::Answer first = o.GetDoubleCellno(true, true);
            g.setTextMatrix(row, kStock, stock);
            g.setTextMatrix(row, kCell, cellOf(first, 1));
            g.setTextMatrix(row, kLot, cellOf(first, 2));
            if (LotEntry* e = entryOf(row)) {
                // The warehouse search may have brought another lot than the one the row had. Lot
                // and cell found must be on the record before the expiry is asked for, or it would
                // be that of the old lot.
                o.LotNo = cellOf(first, 2);
                o.CellNo = g.textMatrix(row, kCell);
                const std::string expiry = FieldOf(o.GetPeriodData(true, true), 1);
                e->Warehouse = stock;
                e->Cell = g.textMatrix(row, kCell);
                e->Lot = g.textMatrix(row, kLot);
                e->Mix = g.textMatrix(row, kMix);
                e->Expiry = expiry;
                g.setTextMatrix(row, kPeriod, dateShown(expiry));
            }
            kit::ShowWarehouseKind(g, row, kStock, kKind);
            // A free-location warehouse makes the line lot-managed.
            if (lineRow) markLine(row);
            return {.value = stock};
        }
        case kCell: {
            g.setTextMatrix(row, kCell, text);
            // A line row has no lot entry, so the new cell is all it takes; the mix number and
            // expiry are looked up for lot rows.
            if (lineRow) return {.value = text};
            o.Item_Code = g.textMatrix(line, kCode);
            o.Item_Type = g.textMatrix(line, kType);
            o.StockNo = g.textMatrix(row, kStock);
            o.CellNo = text;
            o.LotNo = Trim(g.textMatrix(row, kLot));
            g.setTextMatrix(row, kMix, o.GetMixNobyStockCell());
            if (LotEntry* e = entryOf(row)) {
                e->Cell = text;
                e->Mix = g.textMatrix(row, kMix);
                e->Expiry = FieldOf(o.GetPeriodData(true, true), 1);
                g.setTextMatrix(row, kPeriod, dateShown(e->Expiry));
            }
            return {.value = text};
        }
        default:
            return {.value = text};
    }
}

TextCheck Frm_OPlanFact::CheckTextCell(int row, int col, const std::string& text)
{
    ui::FlexGrid& g = *grid();
    if (col == kReal) {
        const TextCheck check = kit::CheckQuantity(text);
        if (check.refused) return check;
        // A blank quantity counts as 0. Formatting first and reading the number back gives the
        // cell, the lot entry and the cell data the same rounded value.
        const double q = values::ToDoubleOrZero(values::FormatQtyText(Trim(text).empty() ? "0" : Trim(text), 1,
                                                                      values::kPartsQty));
        g.setTextMatrix(row, kReal, kit::PlainNumberText(q));
        if (LotEntry* e = entryOf(row)) {
            // The lot counts once it holds a quantity.
            e->Qty = q;
            e->Chosen = q > 0;
            g.setCellData(row, kReal, kit::PlainNumberText(q));
            g.setCellCheck(row, kExpand, e->Chosen ? ui::CellCheck::Checked : ui::CellCheck::Unchecked);
            // The total is shown after the entry has its new quantity and tick. Typing 5 ticks the
            // lot; typing 0 or nothing unticks it, and the line is refreshed in both cases.
            showLineTotal(FindLineRow(row));
        }
        return {.value = g.textMatrix(row, kReal)};
    }
    if (col == kPeriod) {
        const TextCheck check = kit::CheckExpiry(text);
        // The checked value is written, not the typed text; a refused expiry leaves the cell as it
        // was.
        if (!check.refused) g.setTextMatrix(row, kPeriod, check.value);
        return check;
    }
    // The columns left are the memos. They are taken as typed, since the editor has already
    // limited their length.
    g.setTextMatrix(row, col, text);
    return {.value = text};
}

// Enter in an editor goes on to the next cell to fill: a lot-managed
// line skips what its lots give; the last cell of a row goes on to the
// next row's code, or on a lot row to its quantity.
std::optional<kit::GridCell> Frm_OPlanFact::nextEditCell(int row, int col) const
{
    // A lot-managed line goes code, destination, reason, memos 1 to 4. A line without lots goes
    // code, quantity, lot, destination, warehouse, cell, reason, expiry, memos. A lot row ends at
    // its cell.
    const bool lotManaged = IsFreeLocationRow(FindLineRow(row));
    const bool lineRow = FindLineRow(row) == row;
    int next = col;
    bool nextRow = false;
    switch (col) {
        case kCode: next = lotManaged ? kDestName : kReal; break;
        case kReal: next = kLot; break;
        case kLot: next = kDestName; break;
        case kDestName: next = lineRow && lotManaged ? kReasonName : kStock; break;
        case kStock: next = kCell; break;
        // On a lot row nextRow overrides the column chosen here, because the target column is then
        // picked from the kind of row below.
        case kCell: next = kReasonName; nextRow = !lineRow; break;
        case kReasonName: next = lotManaged ? kMemo1 : kPeriod; break;
        case kPeriod: next = kMemo1; break;
        case kMemo1: next = kMemo2; break;
        case kMemo2: next = kMemo3; break;
        case kMemo3: next = kMemo4; break;
        case kMemo4: nextRow = true; break;
        default: return std::nullopt;
    }
    if (!nextRow) return kit::GridCell{.row = row, .col = next};
    // On the last row there is nothing below, so the walk stays on it: with 5 rows, row 3 goes to
    // 4 and row 4 stays at 4.
    const int below = row + 1 < grid()->rows() ? row + 1 : row;
    return kit::GridCell{.row = below, .col = FindLineRow(below) == below ? kCode : kReal};
}

}  // namespace goodsout
