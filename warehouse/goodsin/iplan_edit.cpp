// The instruction screen's cell editing: which cells open, what each
// editor offers, the checks of a typed value and the walk Enter takes.
#include "iplan_tables.h"
#include "platform/ui/type_ahead_combo.h"
#include "platform/vb.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/goodsin/input.h"
#include "warehouse/kit/combo.h"
#include "warehouse/kit/controls.h"
#include "warehouse/kit/line_checks.h"
#include "warehouse/kit/messages.h"
#include "warehouse/kit/result_rows.h"
#include "warehouse/kit/screen_text.h"
#include "warehouse/kit/widget_text.h"
#include "warehouse/stores/stock.h"
#include "warehouse/values/captions.h"
#include "warehouse/values/dates.h"
#include "warehouse/values/text.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <charconv>

namespace goodsin {

namespace ui = platform::ui;
using kit::EditorKind;
using kit::GridRowState;

using kit::FieldOf;
using kit::qs;

bool Frm_IPlan::CellOpens(int row, int col) const
{
    const ui::FlexGrid& g = *grid();
    if (row < 1 || row >= g.rows() || g.rowHidden(row)) return false;
    if (col == kStatusWord) return statusChangeable(row);
    if (kit::StatusNumber(platform::vb::Trim(g.textMatrix(row, kStatus))) != 0) return false;
    if (lines().IsNewEntryRow(row)) return col == kCode;
    if (lines().EditorOf(col) == EditorKind::None) return false;
    if (!lines().IsGroupHeadRow(row))
        return col == kQty || col == kLot || col == kStock || col == kCell || col == kPeriod || col == kProcWord;
    const bool tracked = g.textMatrix(row, kTrack) == "1";
    if (tracked) return col != kCell && col != kProcWord;
    return col != kLot;
}

// The parts from the typed code on, as "code：name".
std::optional<QStringList> Frm_IPlan::partCodes(const std::string& typed)
{
    const std::string stock = kit::SelectedComboCode(stockBox());
    if (input_->GetItemCode(stock, typed, TargetTable, true) <= 0) return std::nullopt;
    QStringList items;
    for (const kit::ResultRow line : kit::ResultRows())
        items << qs(line.field(1) + std::string(values::kComboColon) + line.field(2));
    return items;
}

EditorKind Frm_IPlan::BeginCellEdit(int row, int col)
{
    if (!CellOpens(row, col)) return EditorKind::None;
    ui::FlexGrid& g = *grid();
    const std::string cell = g.textMatrix(row, col);
    input_->Item_Code = g.textMatrix(row, kCode);
    input_->Item_Type = g.textMatrix(row, kType);
    input_->StockNo = g.textMatrix(row, kStock);
    const EditorKind kind = lines().EditorOf(col);
    if (kind != EditorKind::List) {
        fillCommonEditor(kind, row, col, col == kQty ? 20 : col == kPeriod ? 10 : 0);
        return kind;
    }
    QComboBox& list = editors().list(kind);
    list.clear();
    switch (col) {
        case kType:
            kit::FillComboFromResult(list, input_->GetItemType(), false, false, 0);
            break;
        case kSupName:
            kit::FillComboBlankFirst(list, input_->GetSupply());
            break;
        case kReasonName: {
            const std::int32_t reasons = input_->GetReasonData();
            kit::FillComboBlankFirst(list, reasons);
            // Under the reasons the list says which ones it holds, or which
            // to register when it holds none.
            kit::AddComboNote(list, goodslines::ReasonListNote(goodslines::kGoodsInSide, reasons));
            break;
        }
        case kStock:
            kit::FillComboFromResult(list, input_->GetDoubleStockNo(false, TargetTable).count, false, false, 0);
            break;
        case kCell: {
            const LocationChoice cells = input_->GetCellnoEx("", "");
            kit::FillComboFromResult(list, cells.count, false, false, 0);
            if (cells.rules && cells.rules->mixflag == 0) dropCellsOfOtherRows(row);
            break;
        }
        case kProcWord:
            // A row without warehouse or on a flat shelf keeps its flag:
            // the cell after it opens instead.
            if (platform::vb::Trim(g.textMatrix(row, kStock)).empty() || flatShelf(row)) {
                if (const std::optional<kit::GridCell> next = nextCell(row, col)) editors().openAt(*next);
                return EditorKind::None;
            }
            for (const char* item : kit::kProcItems) list.addItem(item);
            break;
        default:
            return EditorKind::None;
    }
    const std::string shown = col == kSupName      ? g.textMatrix(row, kSupCode)
                              : col == kReasonName ? g.textMatrix(row, kReasonCode)
                              : col == kProcWord   ? g.textMatrix(row, kProc)
                                                   : cell;
    kit::ChooseComboItem(list, shown, -1);
    return kind;
}

// A code that is not on the list empties the entry row, and elsewhere is
// refused with its box.
kit::TextCheck Frm_IPlan::CheckComboCell(int row, int col, const std::string& text) const
{
    if (col != kCode) return {.value = text};
    if (!kit::ListedEntry(codeList(), text).empty()) return {.value = values::ComboCode(text)};
    if (lines().IsNewEntryRow(row)) return {.refused = true, .reopen = false};
    return {.refused = true, .message = kit::kNoSuchPart};
}

void Frm_IPlan::takeComboCell(int row, int col, const std::string& text)
{
    ui::FlexGrid& g = *grid();
    switch (col) {
        case kCode:
            takeItemCode(row, values::ComboCode(text));
            break;
        case kType:
            g.setTextMatrix(row, kType, text);
            break;
        case kSupName:
        case kReasonName: {
            QComboBox& list = editors().list(EditorKind::List);
            const int found = text.empty() ? -1 : kit::FindComboItem(list, text, false);
            kit::SetCodeAndName(g, row, col - 1, col, found >= 0 ? list.itemText(found).toStdString() : std::string());
            break;
        }
        case kStock: {
            g.setTextMatrix(row, kStock, values::ComboCode(text));
            stores::Cls_Stock stock;
            stock.StockNo = platform::vb::Trim(g.textMatrix(row, kStock));
            // Goods count as lot-tracked exactly in a free-location warehouse.
            if (TargetTable != "t_item") g.setTextMatrix(row, kTrack, stock.GetCellFlag());
            kit::ShowWarehouseKind(g, row, kStock, kKind);
            break;
        }
        case kCell:
            g.setTextMatrix(row, kCell, text);
            if (!lines().IsGroupHeadRow(row)) {
                // A further row is written as its own row, so its slot
                // follows the cell it now lies in.
                const int head = lines().GetGroupHeadRow(row);
                input_->StockNo = g.textMatrix(row, kStock);
                input_->CellNo = text;
                input_->Item_Code = g.textMatrix(head, kCode);
                input_->Item_Type = g.textMatrix(head, kType);
                g.setTextMatrix(row, kMix, input_->GetMixNobyStockCell());
            }
            break;
        case kProcWord:
            kit::SetCodeAndName(g, row, kProc, kProcWord, text);
            break;
        default:
            break;
    }
}

void Frm_IPlan::takeItemCode(int row, const std::string& code)
{
    ui::FlexGrid& g = *grid();
    const bool entryRow = lines().IsNewEntryRow(row);
    g.setTextMatrix(row, kCode, code);
    input_->Item_Code = code;
    // The part's type: the only or first one of the code, so that the
    // look-ups below and the saved line go by code and type.
    input_->Item_Type.clear();
    if (TargetTable == "t_item") input_->Item_Type = kit::FirstResultField(input_->GetItemType(), 1);
    g.setTextMatrix(row, kType, input_->Item_Type);
    g.setTextMatrix(row, kName, values::ComboName(input_->GetItemName(TargetTable)));
    if (TargetTable == "t_item") {
        const std::string supplier = input_->GetSupplyData();
        g.setTextMatrix(row, kSupCode, FieldOf(supplier, 1));
        g.setTextMatrix(row, kSupName, FieldOf(supplier, 2));
    }
    g.setTextMatrix(row, kTrack, input_->GetTrackFlag());
    std::string location = input_->GetStockData();
    g.setTextMatrix(row, kStock, FieldOf(location, 1));
    g.setTextMatrix(row, kCell, FieldOf(location, 2));
    input_->StockNo = FieldOf(location, 1);
    input_->OrderNo = LoadedOrderNo();
    kit::CellToRecord(g, row, iplan::kColumns[kLine], *input_);
    const LocationChoice proposal = input_->GetDoubleCellno(true, true, "");
    if (proposal.rules && proposal.rules->cellflag == 1 && !proposal.text.empty()) {
        location = proposal.text;
        g.setTextMatrix(row, kCell, FieldOf(location, 1));
    }
    if (g.textMatrix(row, kTrack) != "1") {
        g.setTextMatrix(row, kMix, FieldOf(location, 3));
        g.setTextMatrix(row, kProc, "1");
        g.setTextMatrix(row, kProcWord, "する");
        g.setTextMatrix(row, kProcLoaded, "1");
    }
    const int kind = std::max(0, kindBox().currentIndex());
    g.setTextMatrix(row, kKind, platform::vb::Trim(g.textMatrix(row, kStock)).empty() ? "" : kKindWords[kind]);
    startTypedLine(row, entryRow, kNewStatus, kNo);
    const bool tracked = g.textMatrix(lines().GetGroupHeadRow(row), kTrack) == "1";
    g.setTextMatrix(row, kExpand, tracked ? "+" : "");
    // The line keeps its own quantity: never the sum of its received lots,
    // which each carry the whole line's quantity.
    if (platform::vb::Trim(g.textMatrix(row, kQty)).empty()) g.setTextMatrix(row, kQty, "0");
}

kit::TextCheck Frm_IPlan::CheckTextCell(int row, int col, const std::string& text)
{
    const ui::FlexGrid& g = *grid();
    // The entry row takes no typed value; elsewhere a checked value is
    // refused with its message, or taken where the row shows its own
    // value. The sum and the blank that a line of several lots shows are
    // the line's, and no row could keep a value typed there.
    if (lines().IsNewEntryRow(row)) return {.value = g.textMatrix(row, col)};
    const auto own = [&](kit::TextCheck c) {
        if (!c.refused && !lines().ShowsOwnQuantity(row)) c.refused = true;
        return c;
    };
    switch (col) {
        case kQty:
            return own(kit::CheckQuantity(text));
        case kPeriod:
            return own(kit::CheckExpiry(text));
        case kLot: {
            const std::string typed = platform::vb::Trim(text);
            if (!typed.empty() && typed != g.cellData(row, kLot)) {
                input_->OrderNo = LoadedOrderNo();
                kit::CellToRecord(g, row, iplan::kColumns[kLine], *input_);
                const int n = input_->GetLotD(false, 0);
                for (const kit::ResultRow lot : kit::ResultRows(n))
                    if (lot.field(2) == typed)
                        return {.refused = true, .message = values::UserFieldCaption(kit::kLotExists)};
            }
            return {.value = text};
        }
        case kMemo1:
        case kMemo2:
        case kMemo3:
        case kMemo4:
            return {.value = text};
        default:
            return {.value = g.textMatrix(row, col)};
    }
}

void Frm_IPlan::takeTextCell(int row, int col, const kit::TextCheck& check)
{
    ui::FlexGrid& g = *grid();
    if (lines().IsNewEntryRow(row)) return;
    // A lot typed as it was last taken stays as the cell shows it.
    if (col == kLot && platform::vb::Trim(check.value) == g.cellData(row, kLot)) return;
    g.setTextMatrix(row, col, check.value);
    if (col == kLot) g.setCellData(row, kLot, check.value);
}

// Where one part goes to a cell, no two rows of the screen may be given
// the same cell of a warehouse, deleted rows included.
void Frm_IPlan::dropCellsOfOtherRows(int row)
{
    const ui::FlexGrid& g = *grid();
    const std::string stock = platform::vb::Trim(g.textMatrix(row, kStock));
    for (int r = 1; r < g.rows(); ++r) {
        if (r == row || platform::vb::Trim(g.textMatrix(r, kStock)) != stock) continue;
        QComboBox& list = editors().list(EditorKind::List);
        const int held = list.findText(qs(g.textMatrix(r, kCell)), Qt::MatchExactly);
        if (held >= 0) list.removeItem(held);
    }
}

std::string Frm_IPlan::stockType(const std::string& stockNo) const
{
    input_->StockNo = stockNo;
    return input_->GetStockType();
}

std::optional<kit::GridCell> Frm_IPlan::nextCell(int row, int col) const
{
    const kit::EditorStep* step = lines().Step(col);
    // The status editor stays on its cell.
    if (!step || step->editor == EditorKind::Status) return std::nullopt;
    const bool head = lines().IsGroupHeadRow(row);
    int next = head ? step->nextOnHead : step->nextOnFurther;
    if (next == kit::kScreenRule)
        next = col == kMemo4 ? (flatShelf(row) ? kCode : kProcWord)
                             : nextShownMemo(col == kPeriod ? kMemo1 : col + 1, false, grid()->row());
    // The code after a memo is the next line's, as after the flag.
    if (step->nextRow || (next == kCode && col != kCode)) return nextOpenRow(row, kQty);
    return kit::GridCell{row, next};
}

}  // namespace goodsin
