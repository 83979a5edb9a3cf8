// The goods-out instruction screen's cell editing: which cells open, what
// each editor offers, the checks of a typed or chosen value and the walk
// Enter takes.
#include "cell_lists.h"
#include "oplan_tables.h"
#include "platform/ui/type_ahead_combo.h"
#include "platform/vb.h"
#include "warehouse/goodsout/output.h"
#include "warehouse/kit/combo.h"
#include "warehouse/kit/line_checks.h"
#include "warehouse/kit/lot_rows.h"
#include "warehouse/kit/messages.h"
#include "warehouse/kit/result_rows.h"
#include "warehouse/kit/screen_text.h"
#include "warehouse/kit/widget_text.h"
#include "warehouse/stores/stock.h"
#include "warehouse/values/captions.h"
#include "warehouse/values/code_table.h"
#include "warehouse/values/dates.h"
#include "warehouse/values/text.h"

#include <QComboBox>
#include <QLineEdit>
#include <utility>
#include <variant>

namespace goodsout {

namespace ui = platform::ui;
using kit::EditorKind;
using kit::GridRowState;
using platform::vb::Trim;

namespace oplan {

int TextLimit(int col, const std::string& edition)
{
    switch (col) {
        case kQty:
            return 8;
        case kPeriod:
            return 10;
        case kMemo1:
            return 32;
        case kMemo4:
            return edition == "YQ" ? 680 : 16;
        case kGroup:
        case kMemo2:
        case kMemo3:
            return 16;
        default:
            return 0;
    }
}

}  // namespace oplan

namespace {

using kit::FieldOf;
using kit::qs;

// The columns a further row of a lot-tracked line opens: its own lot and
// where it lies.
bool LotRowColumn(int col)
{
    return col == kQty || col == kLot || col == kStock || col == kCell || col == kProcWord;
}

}  // namespace

// Every look-up of a row starts from the row itself: the item of its line,
// its own lot and place, the loaded order and line number. Nothing an
// earlier look-up left on the shared object counts.
void Frm_OPlan::lookUpRow(int row)
{
    const ui::FlexGrid& g = *grid();
    const int head = std::max(1, lines().GetGroupHeadRow(row));
    Cls_Output& o = *output_;
    o.OrderNo = LoadedOrderNo();
    o.Item_Code = g.textMatrix(head, kCode);
    o.Item_Type = g.textMatrix(head, kType);
    o.LotNo = Trim(g.textMatrix(row, kLot));
    o.StockNo = Trim(g.textMatrix(row, kStock));
    o.CellNo = Trim(g.textMatrix(row, kCell));
    o.IIndex = static_cast<std::int16_t>(values::ToLongOrZero(g.textMatrix(head, kLine)));
}

bool Frm_OPlan::CellOpens(int row, int col) const
{
    const ui::FlexGrid& g = *grid();
    if (row < 1 || row >= g.rows() || g.rowHidden(row)) return false;
    const int head = lines().GetGroupHeadRow(row);
    const std::string status = Trim(g.textMatrix(row, kStatus));
    if (col == kStatusWord) return statusChangeable(row);
    if (kit::StatusNumber(g.textMatrix(head, kStatus)) != 0 || kit::StatusNumber(status) != 0) return false;
    if (lines().IsNewEntryRow(row)) return col == kCode;
    if (lines().EditorOf(col) == EditorKind::None) return false;
    if (g.textMatrix(head, kStatus).empty()) return col == kCode;
    // A folded line shows its total, which is no row's own quantity.
    if (col == kQty && folds_->folded(head)) return false;
    if (g.textMatrix(head, kTrack) == "1")
        return row == head ? !(LotRowColumn(col) && col != kQty) && col != kPeriod : LotRowColumn(col);
    return col != kLot;
}

// The codes from the typed one on.
std::optional<QStringList> Frm_OPlan::itemCodes(const std::string& typed)
{
    const std::string stock = stockBox().currentText().toStdString();
    if (output_->GetItemCode(stock, typed, true) <= 0) return std::nullopt;
    QStringList items;
    for (const kit::ResultRow line : kit::ResultRows()) items << qs(line.field(1));
    return items;
}

EditorKind Frm_OPlan::BeginCellEdit(int row, int col)
{
    if (!CellOpens(row, col)) return EditorKind::None;
    ui::FlexGrid& g = *grid();
    const std::string cell = g.textMatrix(row, col);
    lookUpRow(row);
    const EditorKind kind = lines().EditorOf(col);
    // A code list on another column than the item code is filled here as
    // a list is.
    const bool ownList = kind == EditorKind::List || (kind == EditorKind::CodeList && col != kCode);
    if (!ownList) {
        fillCommonEditor(kind, row, col, oplan::TextLimit(col, context().editionKey));
        return kind;
    }
    // A lot-tracked row takes its warehouse only once it has a lot; a row
    // without warehouse, or on a flat shelf, keeps its terminal flag: the
    // cell after it opens instead.
    if (col == kStock && g.textMatrix(lines().GetGroupHeadRow(row), kTrack) == "1" && output_->LotNo.empty())
        return EditorKind::None;
    if (col == kProcWord && (output_->StockNo.empty() || flatShelf(row))) {
        if (const std::optional<kit::GridCell> next = nextCell(row, col)) editors().openAt(*next);
        return EditorKind::None;
    }
    QComboBox& list = editors().list(kind);
    list.clear();
    fillList(list, col);
    if (kind == EditorKind::CodeList) {
        const std::string code = col == kDestName ? g.textMatrix(row, kDestCode) : g.textMatrix(row, kReasonCode);
        codeList().setEditText(qs(col == kLot    ? cell
                                  : code.empty() ? cell
                                                 : code + std::string(values::kComboColon) + cell));
        codeList().lineEdit()->selectAll();
        return kind;
    }
    const std::string shown = col == kProcWord ? g.textMatrix(row, kProc) : cell;
    kit::ChooseComboItem(list, shown, 0);
    return kind;
}

// What a list editor offers for a column; the record was set from the row.
void Frm_OPlan::fillList(QComboBox& list, int col)
{
    static constexpr std::pair<int, CellList> kLists[] = {
        {kType, CellList::Type},           {kLot, CellList::Lot},          {kDestName, CellList::Destination},
        {kReasonName, CellList::Reason},   {kStock, CellList::Warehouse},  {kCell, CellList::Cell},
    };
    for (const auto& [listCol, which] : kLists)
        if (listCol == col) FillCellList(list, *output_, which);
    if (col == kProcWord)
        for (const char* item : kit::kProcItems) list.addItem(item);
}

// An item code that is not on the list empties the entry row, and elsewhere
// is refused with its box; a type the master does not hold changes nothing.
kit::TextCheck Frm_OPlan::CheckComboCell(int row, int col, const std::string& text) const
{
    if (col == kType) {
        output_->Item_Code = grid()->textMatrix(row, kCode);
        output_->Item_Type = text;
        if (values::ToDoubleOrZero(values::ComboCode(output_->GetItemName())) > 0) return {.value = text};
        return {.refused = true, .reopen = false};
    }
    if (col != kCode) return {.value = text};
    if (ListHolds(codeList(), text)) return {.value = Trim(text)};
    if (lines().IsNewEntryRow(row)) return {.refused = true, .reopen = false};
    return {.refused = true, .message = kit::kNoSuchPart};
}

kit::TextCheck Frm_OPlan::CheckTextCell(int row, int col, const std::string& text) const
{
    // The entry row takes no typed value.
    if (lines().IsNewEntryRow(row)) return {.value = grid()->textMatrix(row, col)};
    switch (col) {
        case kQty:
            return kit::CheckQuantity(text);
        case kPeriod:
            return kit::CheckExpiry(text);
        default:
            return {.value = text};
    }
}

void Frm_OPlan::takeComboCell(int row, int col, const std::string& text)
{
    ui::FlexGrid& g = *grid();
    lookUpRow(row);
    Cls_Output& o = *output_;
    const bool head = lines().IsGroupHeadRow(row);
    switch (col) {
        case kCode:
            takeItemCode(row, values::ComboCode(text));
            break;
        case kType:
            g.setTextMatrix(row, kType, text);
            o.Item_Type = text;
            g.setTextMatrix(row, kName, values::ComboName(o.GetItemName()));
            g.setTextMatrix(row, kTrack, o.GetTrackFlag());
            if (g.textMatrix(row, kStatus).empty()) g.setTextMatrix(row, kStatus, "0");
            if (g.textMatrix(row, kTrack) != "1") {
                const std::string place = o.GetStockData();
                g.setTextMatrix(row, kStock, FieldOf(place, 1));
                g.setTextMatrix(row, kCell, FieldOf(place, 2));
                g.setTextMatrix(row, kMix, FieldOf(place, 3));
                kit::SetCodeAndName(g, row, kProc, kProcWord, kit::kProcItems[1]);
                g.setTextMatrix(row, kProcLoaded, "1");
            }
            break;
        case kLot: {
            // A typed lot is taken as it is; where it lies comes from the
            // first stock row that holds it.
            g.setTextMatrix(row, kLot, Trim(text));
            o.LotNo = Trim(text);
            const std::string first = o.GetPeriodData(false, false);
            std::string period = FieldOf(first, 1);
            values::NormalizeDateText(period, false);
            g.setTextMatrix(row, kPeriod, period);
            g.setTextMatrix(row, kStock, FieldOf(first, 2));
            g.setTextMatrix(row, kCell, FieldOf(first, 3));
            break;
        }
        case kDestName:
        case kReasonName: {
            kit::SetCodeAndName(g, row, col - 1, col, kit::ListedEntry(codeList(), text));
            break;
        }
        case kStock: {
            g.setTextMatrix(row, kStock, values::ComboCode(text));
            o.StockNo = values::ComboCode(text);
            const Cls_Output::Answer cell = o.GetDoubleCellno(true, false);
            g.setTextMatrix(row, kCell,
                            std::holds_alternative<std::string>(cell) ? FieldOf(std::get<std::string>(cell), 1) : "");
            o.CellNo = g.textMatrix(row, kCell);
            std::string period = FieldOf(o.GetPeriodData(true, true), 1);
            if (!head) {
                values::NormalizeDateText(period, false);
                kit::SetCodeAndName(g, row, kProc, kProcWord, kit::kProcItems[1]);
                g.setTextMatrix(row, kProcLoaded, "1");
            }
            g.setTextMatrix(row, kPeriod, period);
            kit::ShowWarehouseKind(g, row, kStock, kKind);
            break;
        }
        case kCell:
            g.setTextMatrix(row, kCell, text);
            if (!head) {
                o.CellNo = text;
                g.setTextMatrix(row, kMix, o.GetMixNobyStockCell());
                std::string period = FieldOf(o.GetPeriodData(true, true), 1);
                values::NormalizeDateText(period, false);
                g.setTextMatrix(row, kPeriod, period);
            }
            break;
        case kProcWord:
            kit::SetCodeAndName(g, row, kProc, kProcWord, text);
            break;
        default:
            break;
    }
}

void Frm_OPlan::takeItemCode(int row, const std::string& code)
{
    ui::FlexGrid& g = *grid();
    Cls_Output& o = *output_;
    const bool entryRow = lines().IsNewEntryRow(row);
    g.setTextMatrix(row, kCode, code);
    o.Item_Code = code;
    o.Item_Type.clear();
    o.LotNo.clear();
    // The part's type: the only or first one of the code, so that the
    // look-ups below and the saved line go by code and type.
    if (TargetTable == "t_item") o.Item_Type = kit::FirstResultField(o.GetItemType(), 1);
    g.setTextMatrix(row, kType, o.Item_Type);
    g.setTextMatrix(row, kName, values::ComboName(o.GetItemName()));
    g.setTextMatrix(row, kTrack, o.GetTrackFlag());
    const std::string place = o.GetStockData();
    g.setTextMatrix(row, kStock, FieldOf(place, 1));
    g.setTextMatrix(row, kMix, FieldOf(place, 3));
    o.StockNo = FieldOf(place, 1);
    stores::Cls_Stock stock;
    stock.StockNo = o.StockNo;
    // A fixed-location warehouse gives the item's own cell, and the line
    // goes to the terminals.
    if (!o.StockNo.empty() && stock.IsFreeLocation() == 0) {
        const Cls_Output::Answer cell = o.GetDoubleCellno(true, false);
        o.CellNo = std::holds_alternative<std::string>(cell) ? std::get<std::string>(cell) : std::string();
        g.setTextMatrix(row, kCell, o.CellNo);
        kit::SetCodeAndName(g, row, kProc, kProcWord, kit::kProcItems[1]);
        g.setTextMatrix(row, kProcLoaded, "1");
    }
    kit::ShowWarehouseKind(g, row, kStock, kKind);
    startTypedLine(row, entryRow, kNewStatus, kNo);
    if (g.textMatrix(row, kTrack) == "1" && g.textMatrix(row, kExpand).empty()) g.setTextMatrix(row, kExpand, "+");
    if (g.textMatrix(row, kTrack) == "0") g.setTextMatrix(row, kExpand, "");
    if (Trim(g.textMatrix(row, kQty)).empty()) g.setTextMatrix(row, kQty, "0");
}

std::string Frm_OPlan::stockType(const std::string& stockNo) const
{
    output_->StockNo = stockNo;
    return output_->GetStockType();
}

std::optional<kit::GridCell> Frm_OPlan::nextCell(int row, int col) const
{
    const kit::EditorStep* step = lines().Step(col);
    // The status editor stays on its cell.
    if (!step || step->editor == EditorKind::Status) return std::nullopt;
    const ui::FlexGrid& g = *grid();
    const bool head = lines().IsGroupHeadRow(row);
    const bool tracked = g.textMatrix(lines().GetGroupHeadRow(row), kTrack) == "1";
    int next = head ? step->nextOnHead : step->nextOnFurther;
    bool nextRow = step->nextRow;
    if (next == kit::kScreenRule) {
        switch (col) {
            case kDestName:
                next = tracked ? kReasonName : kStock;
                break;
            case kReasonName:
                next = tracked ? kGroup : kPeriod;
                break;
            case kCell:  // a further row: its lot is done
                nextRow = true;
                break;
            case kMemo4:
                next = flatShelf(row) ? kCode : kProcWord;
                nextRow = next == kCode;
                break;
            default:
                next = nextShownMemo(col + 1, false, row);
                break;
        }
    }
    if (nextRow) return nextOpenRow(row, kQty);
    return kit::GridCell{row, next};
}

}  // namespace goodsout
