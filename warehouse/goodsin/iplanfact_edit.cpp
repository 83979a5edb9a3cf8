// The urgent result screen's cell editing: which cells of which rows open,
// the lists of the list editors (items, names, types, suppliers, reasons,
// warehouses, cells less those other rows take), a line started by
// choosing an item on the new-entry row, the checks of what is typed, and
// where Enter goes on. Nothing here writes to the database.
#include "cells_held.h"
#include "iplanfact_tables.h"
#include "platform/ui/screen.h"
#include "platform/ui/type_ahead_combo.h"
#include "platform/vb.h"
#include "warehouse/frame/database.h"
#include "warehouse/kit/combo.h"
#include "warehouse/kit/goods_kinds.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/line_checks.h"
#include "warehouse/kit/messages.h"
#include "warehouse/kit/result_rows.h"
#include "warehouse/kit/widget_text.h"
#include "warehouse/stores/stock.h"
#include "warehouse/values/captions.h"
#include "warehouse/values/code_table.h"
#include "warehouse/values/text.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <iterator>

namespace goodsin {

namespace ui = platform::ui;
using namespace iplanfact;
using kit::EditorKind;
using kit::TextCheck;
using platform::vb::Trim;

namespace {

// The value part of a "count：value" answer.
std::string valuePart(const std::string& answer)
{
    return Trim(values::ComboName(answer));
}

std::string quantityText(const std::string& value)
{
    return values::FormatQtyText(value.empty() ? "0" : value, 1, values::kPartsQty);
}

std::string fieldOf(const std::string& text, int n)
{
    return frame::NthField(text, n, "\t");
}

constexpr HeldCellColumns kHeldCellColumns{
    .stock = kStock, .cell = kCell, .lot = kLot, .code = kCode, .type = kType, .status = kStatus};

// The text editor's limit by column.
int textLimit(int col)
{
    if (col >= kMemo1 && col <= kMemo4) return kMemoLengths[col - kMemo1];
    return col == kReal ? kQuantityLength : col == kPeriod ? kExpiryLength : kLotLength;
}

}  // namespace

void Frm_IPlanFact::bindEditors()
{
    editors_ = std::make_unique<kit::CellEditors>(
        *grid(), kit::CellEditors::Hooks{
                     .fill = [this](int row, int col) { return OpenCellEditor(row, col); },
                     .check = [this](const kit::CellEdit& e) { return checkEdit(e); },
                     .commit = {},
                     .next = [this](int row, int col) { return nextEditCell(row, col); },
                     .ended = [this](const kit::CellEdit&) { updateRowButtons(); },
                 });
    editors_->make<ui::TypeAheadCombo>(EditorKind::CodeList, "cmb_List", kit::ChangeRule::Typed);
    auto& list = editors_->make<QComboBox>(EditorKind::List, "cmb_List1", kit::ChangeRule::Typed);
    list.setEditable(true);
    list.setInsertPolicy(QComboBox::NoInsert);
    list.setCompleter(nullptr);
    editors_->make<QLineEdit>(EditorKind::Text, "edt_List", kit::ChangeRule::Typed);
    connect(list.lineEdit(), &QLineEdit::textEdited, this, [this](const QString& typed) { narrowCellList(typed); });
    connect(grid(), &ui::FlexGrid::keyDown, this, [this](int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Space) editors_->open(grid()->row(), grid()->col());
    });
    connect(grid(), &ui::FlexGrid::dblClick, this, [this] {
        if (grid()->row() > 0 && grid()->col() > 0) editors_->open(grid()->row(), grid()->col());
    });
}

// Enter goes on along the walk of the row's kind; from the last cell of a
// row to the next row's quantity (a lot row) or code (a line row).
std::optional<kit::GridCell> Frm_IPlanFact::nextEditCell(int row, int col) const
{
    const auto step = std::find_if(std::begin(kEnterWalk), std::end(kEnterWalk),
                                   [col](const EnterStep& s) { return s.from == col; });
    if (step == std::end(kEnterWalk) || !typedLine(row)) return std::nullopt;
    const int line = GetGroupHeadRow(row);
    const int next = row != line ? step->lotRow : IsLotManagedRow(line) ? step->lotLine : step->plainLine;
    if (next != kNextRow) return kit::GridCell{.row = row, .col = next};
    const int below = row + 1 < grid()->rows() ? row + 1 : row;
    return kit::GridCell{.row = below, .col = isLineRow(below) ? kCode : kReal};
}

// A line typed on this screen and not confirmed yet: the new-entry row
// and the lines started on it, with their lot rows.
bool Frm_IPlanFact::typedLine(int row) const
{
    return row >= 1 && row < grid()->rows() && kit::RowState(*grid(), row) == kit::GridRowState::New;
}

// Stored lines are not edited here (a finished line's quantity included:
// no confirm would write it); the new-entry row opens its code and name
// only; a lot-managed line leaves its quantity, lot, place and expiry to
// its lot rows, which open only those.
bool Frm_IPlanFact::cellOpens(int row, int col) const
{
    if (!typedLine(row) || grid()->rowHidden(row) || lines_->EditorOf(col) == EditorKind::None) return false;
    if (lines_->IsNewEntryRow(row)) return col == kCode || col == kName;
    const int line = GetGroupHeadRow(row);
    if (line < 1 || !IsLotManagedRow(line)) return row == line;
    const bool lotColumn = std::find(std::begin(kLotRowCols), std::end(kLotRowCols), col) != std::end(kLotRowCols);
    return row == line ? !lotColumn : lotColumn;
}

// The item of the row's line and the row's own warehouse and lot.
void Frm_IPlanFact::setItemOfLine(int row)
{
    SetItemOfLine(*input_, *grid(), row, GetGroupHeadRow(row), kHeldCellColumns);
}

EditorKind Frm_IPlanFact::OpenCellEditor(int row, int col)
{
    if (!cellOpens(row, col)) return EditorKind::None;
    ui::WaitCursor wait;
    const ui::FlexGrid& g = *grid();
    const EditorKind kind = lines_->EditorOf(col);
    if (kind == EditorKind::Text) {
        QLineEdit& edit = editors_->text();
        edit.setMaxLength(textLimit(col));
        edit.setText(kit::qs(g.textMatrix(row, col)));
        edit.selectAll();
        if (col == kReal || col == kLot)
            for (QPushButton* b : {&ui_->addRow, &ui_->expand}) b->setEnabled(false);
        return kind;
    }
    QComboBox& list = editors_->list(kind);
    list.clear();
    switch (col) {
        case kCode:
            if (input_->GetItemCode("", "", TargetTable, false) > 0)
                for (const kit::ResultRow line : kit::ResultRows())
                    list.addItem(kit::qs(line.field(1) + std::string(values::kComboColon) + line.field(2)));
            list.setEditText(kit::qs(g.textMatrix(row, kCode)));
            return kind;
        case kName:
            // Each name keeps its code.
            if (input_->GetItemName2("", g.textMatrix(row, kCode), TargetTable) > 0)
                for (const kit::ResultRow line : kit::ResultRows())
                    list.addItem(kit::qs(line.field(1)), kit::qs(line.field(2)));
            list.setEditText(kit::qs(g.textMatrix(row, kName)));
            return kind;
        case kType:
            input_->Item_Code = g.textMatrix(row, kCode);
            if (!input_->Item_Code.empty()) {
                kit::FillComboFromResult(list, input_->GetItemType(), false, false, 0);
                kit::FindComboItem(list, g.textMatrix(row, kType), true);
            }
            return kind;
        case kSupName:
        case kReasonName: {
            const bool supplier = col == kSupName;
            kit::FillComboFromResult(list, supplier ? input_->GetSupply() : input_->GetReasonData(), true, false, 0);
            const std::string code = g.textMatrix(row, col - 1), name = g.textMatrix(row, col);
            list.setEditText(kit::qs(code.empty() ? name : code + std::string(values::kComboColon) + name));
            list.lineEdit()->selectAll();
            return kind;
        }
        case kStock: {
            const int line = GetGroupHeadRow(row);
            input_->Item_Code = g.textMatrix(line, kCode);
            input_->Item_Type = g.textMatrix(line, kType);
            input_->StockNo = g.textMatrix(line, kStock);
            const int n = input_->GetDoubleStockNo(false, TargetTable).count;
            kit::FillComboFromResult(list, n, false, false, 0);
            if (n >= 1) kit::FindComboItem(list, g.textMatrix(row, kStock), true);
            return kind;
        }
        case kCell: {
            // The cells by the rules the query itself went by, less those
            // other rows of the warehouse take.
            setItemOfLine(row);
            const LocationChoice cells = input_->GetCellnoEx(g.textMatrix(row, kCell).substr(0, 2), "");
            const int mix = cells.rules ? cells.rules->mixflag : -1;
            const int n = cells.count > 0 ? FillCellsLeavingOut(list, cells.count, cellsHeldOnScreen(row, false, mix))
                                          : 0;
            if (n > 0) kit::FindComboItem(list, g.textMatrix(row, kCell), true);
            LastCellText = g.textMatrix(row, kCell);
            return kind;
        }
        default:
            return EditorKind::None;
    }
}

std::string Frm_IPlanFact::cellsHeldOnScreen(int row, bool typing, int mixflag) const
{
    return CellsHeldOnScreen(*grid(), row, typing, mixflag, kHeldCellColumns,
                             [this](int r) { return GetGroupHeadRow(r); });
}

// The cell list narrowed to the cells that begin with what is typed.
void Frm_IPlanFact::narrowCellList(const QString& typed)
{
    if (!editors_->isOpen(EditorKind::List)) return;
    const ui::CellEditorHost& host = editors_->host(EditorKind::List);
    if (host.col() != kCell || typed.toStdString() == LastCellText) return;
    setItemOfLine(host.row());
    NarrowCellList(editors_->list(EditorKind::List), typed, *input_, LastCellText,
                   [&](const std::optional<LocationRules>& rules) {
                       return cellsHeldOnScreen(host.row(), true, rules ? rules->mixflag : -1);
                   });
}

TextCheck Frm_IPlanFact::checkEdit(const kit::CellEdit& edit)
{
    if (edit.kind == EditorKind::Text) return CheckTextCell(edit.row, edit.col, edit.text);
    return CheckComboCell(edit.row, edit.col, edit.text);
}

TextCheck Frm_IPlanFact::CheckComboCell(int row, int col, const std::string& text)
{
    ui::FlexGrid& g = *grid();
    QComboBox& list = editors_->list(lines_->EditorOf(col));
    switch (col) {
        case kCode:
            return takePart(row, kit::ListedEntry(list, text));
        case kName: {
            // A name stands for the code it was listed with.
            const int at = list.findText(kit::qs(Trim(text)), Qt::MatchExactly);
            return takePart(row, at < 0 ? std::string() : list.itemData(at).toString().toStdString());
        }
        case kType: {
            input_->Item_Code = g.textMatrix(row, kCode);
            input_->Item_Type = Trim(text);
            const std::string named = input_->GetItemName(kit::kTargetTables[0]);
            if (values::ToDoubleOrZero(values::ComboCode(named)) <= 0) return {.refused = true, .reopen = false};
            g.setTextMatrix(row, kType, input_->Item_Type);
            takeItemCode(row, input_->Item_Code);
            return {.value = input_->Item_Type};
        }
        case kSupName:
        case kReasonName:
            kit::SetCodeAndName(g, row, col - 1, col, kit::ListedEntry(list, text));
            return {.value = g.textMatrix(row, col)};
        case kStock:
            return takeWarehouse(row, values::ComboCode(Trim(text)));
        case kCell:
            return takeCell(row, Trim(text));
        default:
            return {.value = text};
    }
}

// A code not on the list empties the new-entry row silently and is
// refused elsewhere with its box; a part without a type is refused alike.
TextCheck Frm_IPlanFact::takePart(int row, const std::string& item)
{
    ui::FlexGrid& g = *grid();
    const bool entry = lines_->IsNewEntryRow(row);
    if (item.empty()) {
        if (entry) {
            g.setTextMatrix(row, kCode, "");
            g.setTextMatrix(row, kName, "");
            return {.refused = true, .reopen = false};
        }
        return {.refused = true, .message = kit::kNoSuchPart};
    }
    input_->Item_Code = values::ComboCode(item);
    if (TargetTable == kit::kTargetTables[0]) {
        const std::int32_t count = input_->GetItemType();
        // The type the line holds when the part has it, else the first.
        const kit::ResultRows types(count);
        if (count <= 0 || types.empty()) return {.refused = true, .message = kit::kNoSuchPart};
        const std::string held = g.textMatrix(row, kType);
        input_->Item_Type = types[0].field(1);
        for (std::size_t i = 0; i < types.size(); ++i)
            if (!held.empty() && types[i].field(1).starts_with(held)) input_->Item_Type = types[i].field(1);
    } else {
        input_->Item_Type.clear();
    }
    takeItemCode(row, input_->Item_Code);
    return {.value = g.textMatrix(row, kCode)};
}

// The first cell the line's part is proposed in its warehouse, with the
// lot the line already holds there; asked for the edited row's own line.
void Frm_IPlanFact::proposeCell(int row)
{
    ui::FlexGrid& g = *grid();
    input_->Item_Code = g.textMatrix(row, kCode);
    input_->Item_Type = g.textMatrix(row, kType);
    input_->StockNo = g.textMatrix(row, kStock);
    input_->OrderNo = LoadedOrderNo();
    input_->IIndex = static_cast<std::int16_t>(values::ToLongOrZero(g.textMatrix(row, kLine)));
    const LocationChoice proposal = input_->GetDoubleCellno(true, true, "");
    if (proposal.text.empty()) return;
    g.setTextMatrix(row, kCell, fieldOf(proposal.text, 1));
    g.setTextMatrix(row, kLot, fieldOf(proposal.text, 2));
}

// The line takes the part: its type, name, weight, case quantity, lot
// flag, place and supplier, status "0"; on the new-entry row it becomes a
// line and a fresh new-entry row follows. Semi-finished and finished goods
// go to the first warehouse of their kind, none when there is none.
void Frm_IPlanFact::takeItemCode(int row, const std::string& code)
{
    ui::FlexGrid& g = *grid();
    g.setTextMatrix(row, kCode, code);
    g.setTextMatrix(row, kType, input_->Item_Type);
    g.setTextMatrix(row, kName, valuePart(input_->GetItemName(TargetTable)));
    if (TargetTable == kit::kTargetTables[0]) {
        g.setTextMatrix(row, kTrack, valuePart(input_->GetTrackFlag()));
        g.setTextMatrix(row, kContent, quantityText(valuePart(input_->GetItemContent())));
        g.setTextMatrix(row, kWeight, quantityText(valuePart(input_->GetItemWeight())));
        if (!IsLotManagedRow(row)) {
            const std::string place = input_->GetStockData();
            g.setTextMatrix(row, kStock, fieldOf(place, 1));
            g.setTextMatrix(row, kCell, fieldOf(place, 2));
            g.setTextMatrix(row, kMix, fieldOf(place, 3));
            proposeCell(row);
        }
    } else {
        g.setTextMatrix(row, kContent, quantityText("0"));
        g.setTextMatrix(row, kWeight, quantityText("0"));
        stores::Cls_Stock stock;
        const std::string first =
            stock.GetFirstStockByFlag(static_cast<std::int16_t>(std::max(0, ui_->planType.currentIndex())), false, "");
        g.setTextMatrix(row, kStock, first);
        stock.StockNo = first;
        g.setTextMatrix(row, kTrack, first.empty() ? "0" : Trim(stock.GetCellFlag()));
        if (!first.empty() && !IsLotManagedRow(row)) proposeCell(row);
    }
    kit::ShowWarehouseKind(g, row, kStock, kKind);
    const std::string supplier = input_->GetSupplyData();
    g.setTextMatrix(row, kSupCode, fieldOf(supplier, 1));
    g.setTextMatrix(row, kSupName, fieldOf(supplier, 2));
    g.setTextMatrix(row, kStatus, "0");
    lineStarted(row);
    markLine(row);
}

// A lot-managed line row shows "+" (unless its lots are shown) and holds
// what its lots hold; a plain line has no mark.
void Frm_IPlanFact::markLine(int row)
{
    ui::FlexGrid& g = *grid();
    if (!isLineRow(row)) return;
    if (IsLotManagedRow(row)) {
        g.setTextMatrix(row, kLot, "");
        g.setTextMatrix(row, kCell, "");
        g.setTextMatrix(row, kPeriod, "");
        if (g.textMatrix(row, kExpand) != kit::kOpenMark) {
            g.setTextMatrix(row, kExpand, kit::kClosedMark);
            g.setTextMatrix(row, kReal, quantityText("0"));
        }
    } else if (g.textMatrix(row, kExpand) == kit::kClosedMark) {
        g.setTextMatrix(row, kExpand, "");
    }
    updateRowButtons();
}

// A line row's warehouse brings its first cell; a lot row's is its lot's,
// with the lot's first cell there. For goods the warehouse's location mode
// is the line's lot flag.
TextCheck Frm_IPlanFact::takeWarehouse(int row, const std::string& stockNo)
{
    ui::FlexGrid& g = *grid();
    LotEntry* entry = entryOf(row);
    if (!isLineRow(row) && !entry) return {.refused = true, .reopen = false};
    const int line = GetGroupHeadRow(row);
    g.setTextMatrix(row, kStock, stockNo);
    input_->Item_Code = g.textMatrix(line, kCode);
    input_->Item_Type = g.textMatrix(line, kType);
    input_->StockNo = stockNo;
    input_->OrderNo = LoadedOrderNo();
    input_->IIndex = static_cast<std::int16_t>(values::ToLongOrZero(g.textMatrix(line, kLine)));
    g.setTextMatrix(row, kCell, fieldOf(input_->GetDoubleCellno(true, false, "").text, 1));
    if (entry) {
        entry->StockNo = stockNo;
        entry->CellNo = g.textMatrix(row, kCell);
        entry->MixNo = g.textMatrix(row, kMix);
    }
    if (TargetTable != kit::kTargetTables[0] && row == line) {
        stores::Cls_Stock stock;
        stock.StockNo = stockNo;
        g.setTextMatrix(row, kTrack, Trim(stock.GetCellFlag()));
    }
    kit::ShowWarehouseKind(g, row, kStock, kKind);
    markLine(row);
    return {.value = stockNo};
}

// A line row takes its cell as typed; a lot row only a listed one, and
// the slot that cell holds for the part.
TextCheck Frm_IPlanFact::takeCell(int row, const std::string& cell)
{
    ui::FlexGrid& g = *grid();
    if (isLineRow(row)) {
        g.setTextMatrix(row, kCell, cell);
        return {.value = cell};
    }
    LotEntry* entry = entryOf(row);
    QComboBox& list = editors_->list(EditorKind::List);
    const int at = cell.empty() ? -1 : kit::ComboPrefixIndex(list, cell);
    if (at < 0 || !entry) {
        g.setTextMatrix(row, kCell, "");
        return {.refused = true};
    }
    const std::string chosen = list.itemText(at).toStdString();
    g.setTextMatrix(row, kCell, chosen);
    setItemOfLine(row);
    input_->CellNo = chosen;
    g.setTextMatrix(row, kMix, input_->GetMixNobyStockCell());
    entry->CellNo = chosen;
    entry->MixNo = g.textMatrix(row, kMix);
    return {.value = chosen};
}

// On a lot row the lot's entry takes what its cells take: its quantity
// (and with it its tick and the line's total), its lot and its expiry.
TextCheck Frm_IPlanFact::CheckTextCell(int row, int col, const std::string& text)
{
    ui::FlexGrid& g = *grid();
    LotEntry* entry = entryOf(row);
    if (col == kReal) {
        TextCheck check = kit::CheckQuantity(text);
        if (check.refused) return check;
        g.setTextMatrix(row, kReal, quantityText(Trim(text)));
        if (entry) {
            entry->RealNum = values::ToDoubleOrZero(g.textMatrix(row, kReal));
            entry->Taken = entry->RealNum > 0;
            g.setCellCheck(row, kExpand, entry->Taken ? ui::CellCheck::Checked : ui::CellCheck::Unchecked);
            showLineTotal(GetGroupHeadRow(row));
        }
        return {.value = g.textMatrix(row, kReal)};
    }
    if (col == kPeriod) {
        const TextCheck check = kit::CheckExpiry(text);
        if (check.refused) return check;
        g.setTextMatrix(row, kPeriod, check.value);
        if (entry) entry->Period = check.value;
        return check;
    }
    if (!values::IsSingleByte(text)) return {.refused = true, .message = kit::kSingleByteOnly};
    if (col == kLot && entry) {
        // A lot is on its line once: another live lot of the line holding
        // it refuses it.
        const std::string wanted = Trim(text);
        for (const std::size_t i : LotTable.of(entry->IndexNo)) {
            const LotEntry& other = LotTable[i];
            if (&other != entry && !other.Deleted && !wanted.empty() && other.LotNo == wanted)
                return {.refused = true, .message = values::UserFieldCaption(kit::kLotExists)};
        }
        entry->LotNo = wanted;
        g.setCellData(row, kLot, wanted);
        g.setTextMatrix(row, kLot, wanted);
        return {.value = wanted};
    }
    g.setTextMatrix(row, col, text);
    return {.value = text};
}

}  // namespace goodsin
