// The goods-out result screen's cell editing: who may open which cell, the
// check of a typed result quantity, the lot, warehouse and cell choices and
// what an accepted value changes (the cell, the lot's entry, the line
// total), and where Enter goes. Nothing here writes to the database.
#include "ofact_tables.h"
#include "platform/ui/screen.h"
#include "platform/ui/type_ahead_combo.h"
#include "platform/vb.h"
#include "warehouse/kit/combo.h"
#include "warehouse/kit/faces.h"
#include "warehouse/kit/goods_kinds.h"
#include "warehouse/kit/line_checks.h"
#include "warehouse/kit/messages.h"
#include "warehouse/kit/result_rows.h"
#include "warehouse/kit/widget_text.h"
#include "warehouse/values/captions.h"
#include "warehouse/values/dates.h"
#include "warehouse/values/text.h"

#include <QComboBox>
#include <QLineEdit>

namespace goodsout {

namespace ui = platform::ui;
using namespace ofact;
using kit::EditorKind;
using kit::TextCheck;

namespace {

std::string FirstOf(const Cls_Output::Answer& answer)
{
    const auto* text = std::get_if<std::string>(&answer);
    return text ? kit::FieldOf(*text, 1) : std::string();
}

std::int32_t CountOf(const Cls_Output::Answer& answer)
{
    const auto* count = std::get_if<std::int32_t>(&answer);
    return count ? *count : 0;
}

}  // namespace

void Frm_OFact::bindEditors()
{
    makeEditors();
    editors_->make<QLineEdit>(EditorKind::Text, "edt_List", kit::ChangeRule::Typed);
    // The lot list completes a typed number from its items.
    auto& lots = editors_->make<ui::TypeAheadCombo>(EditorKind::CodeList, "cmb_List", kit::ChangeRule::Typed);
    auto& places = editors_->make<QComboBox>(EditorKind::List, "cmb_List1", kit::ChangeRule::Chosen);
    for (QComboBox* box : {static_cast<QComboBox*>(&lots), &places})
        box->setFont(QFont(kit::qs(kit::face::kGothic), 9));
}

// The item of the row's line, the row's own warehouse and cell.
void Frm_OFact::setLineItem(int row)
{
    const ui::FlexGrid& g = *grid();
    const int head = lineHead(row);
    record_->Item_Code = g.textMatrix(head, kCode);
    record_->Item_Type = g.textMatrix(head, kType);
    record_->StockNo = g.textMatrix(row, kStock);
    record_->CellNo = g.textMatrix(row, kCell);
    record_->IIndex = static_cast<std::int16_t>(values::ToLongOrZero(g.textMatrix(head, kLine)));
    record_->OrderNo = LoadedOrderNo();
}

EditorKind Frm_OFact::OpenCellEditor(int row, int col)
{
    const ui::FlexGrid& g = *grid();
    const std::string s = g.textMatrix(row, kStatus);
    const bool open = s == "0" || s.empty();
    if (col == kReal && !(open || (s == "3" && kit::AdministratorLevel(context().userLevel)))) return EditorKind::None;
    if (col != kReal && !open) return EditorKind::None;
    ui::WaitCursor wait;
    switch (col) {
        case kReal: {
            setRowButtons(false, false, false);
            QLineEdit& text = editors_->text();
            text.setMaxLength(kQuantityLength);
            text.setText(kit::qs(g.textMatrix(row, col)));
            return EditorKind::Text;
        }
        case kLot: {
            setRowButtons(false, false, false);
            QComboBox& box = editors_->list(EditorKind::CodeList);
            setLineItem(row);
            kit::FillComboFromResult(box, record_->GetLotData(true, false), false, false, 0);
            box.setEditText(kit::qs(g.textMatrix(row, col)));
            return EditorKind::CodeList;
        }
        case kStock:
        case kCell: {
            QComboBox& box = editors_->list(EditorKind::List);
            setLineItem(row);
            const int head = lineHead(row);
            record_->LotNo = g.textMatrix(col == kCell || lotLine(head) ? row : head, kLot);
            const std::int32_t count =
                CountOf(col == kStock ? record_->GetDoubleStockNo(false, true) : record_->GetDoubleCellno(false, true));
            kit::FillComboFromResult(box, count, false, false, 0);
            if (box.count() > 0) kit::FindComboItem(box, g.textMatrix(row, col), true);
            return EditorKind::List;
        }
        default:
            return EditorKind::None;
    }
}

// A changed cell marks its line before its value is checked, so that a
// refused value still leaves the line marked.
TextCheck Frm_OFact::checkEdit(const kit::CellEdit& edit)
{
    MarkLineChanged(edit.row);
    switch (edit.col) {
        case kReal: {
            TextCheck check = takeQuantity(edit.row, edit.text, [&](const std::string&, const std::string& typed) {
                return typed == grid()->cellData(edit.row, kReal);
            });
            if (check.refused) check.editorText = grid()->textMatrix(edit.row, edit.col);
            return check;
        }
        case kLot:
            return ApplyLotChoice(edit.row, edit.text);
        case kStock:
            return ApplyWarehouseChoice(edit.row, edit.text);
        case kCell:
            return ApplyCellChoice(edit.row, edit.text);
        default:
            return {};
    }
}

// The expiry of a chosen stock row, kept raw and shown as a date.
void Frm_OFact::takeExpiry(int row, LotEntry* entry, const std::string& period)
{
    ui::FlexGrid& g = *grid();
    std::string shown = period;
    values::NormalizeDateText(shown, false);
    g.setCellData(row, kPeriod, period);
    g.setTextMatrix(row, kPeriod, shown);
    if (entry) entry->Period = period;
}

// Two live lots of one line never share a number; another line's lot and
// a deleted one are free. The stock row the lot lies in comes with it.
TextCheck Frm_OFact::ApplyLotChoice(int row, const std::string& t)
{
    ui::FlexGrid& g = *grid();
    const std::string wanted = platform::vb::Trim(t);
    const std::string line = g.textMatrix(row, kLine);
    if (!wanted.empty())
        for (const std::size_t i : lots_.of(line))
            if (!lots_[i].Deleted && lots_[i].LotNo == wanted &&
                static_cast<int>(lots_[i].GridRow) != row)
                return {.refused = true, .message = values::UserFieldCaption(kit::kLotExists), .reopen = false};
    g.setCellData(row, kLot, t);
    const std::size_t i = lots_.indexOf(g.cellData(row, kExpand));
    if (i < 1) return {.refused = true, .reopen = false};
    LotEntry& e = lots_[i];
    g.setTextMatrix(row, kLot, t);
    e.LotNo = t;
    setLineItem(row);
    record_->LotNo = t;
    const std::string found = record_->GetPeriodData(false, false);
    takeExpiry(row, &e, kit::FieldOf(found, 1));
    g.setTextMatrix(row, kStock, kit::FieldOf(found, 2));
    g.setTextMatrix(row, kCell, kit::FieldOf(found, 3));
    e.StockNo = kit::FieldOf(found, 2);
    e.CellNo = kit::FieldOf(found, 3);
    const bool flat = kit::FieldOf(found, 4) == "9";
    e.ProcFlag = std::string(flat ? "0" : "1");
    g.setTextMatrix(row, kProc, e.ProcFlag);
    return {};
}

TextCheck Frm_OFact::ApplyWarehouseChoice(int row, const std::string& t)
{
    ui::FlexGrid& g = *grid();
    const std::string code = values::ComboCode(t);
    if (IsLineRow(row)) {
        g.setTextMatrix(row, kStock, code);
        setLineItem(row);
        g.setTextMatrix(row, kCell, FirstOf(record_->GetDoubleCellno(true, true)));
    } else {
        const std::size_t i = lots_.indexOf(g.cellData(row, kExpand));
        if (i < 1) return {.refused = true, .reopen = false};
        LotEntry& e = lots_[i];
        g.setTextMatrix(row, kStock, code);
        setLineItem(row);
        record_->LotNo = g.textMatrix(row, kLot);
        g.setTextMatrix(row, kCell, FirstOf(record_->GetDoubleCellno(true, true)));
        e.StockNo = code;
        e.CellNo = g.textMatrix(row, kCell);
        record_->CellNo = e.CellNo;
        takeExpiry(row, &e, kit::FieldOf(record_->GetPeriodData(true, true), 1));
        g.setTextMatrix(row, kProc, "1");
    }
    kit::ShowWarehouseKind(g, row, kStock, kKind);
    return {};
}

TextCheck Frm_OFact::ApplyCellChoice(int row, const std::string& t)
{
    ui::FlexGrid& g = *grid();
    g.setTextMatrix(row, kCell, t);
    if (IsLineRow(row)) return {};
    setLineItem(row);
    g.setTextMatrix(row, kMix, record_->GetMixNobyStockCell());
    const std::size_t i = lots_.indexOf(g.cellData(row, kExpand));
    if (i < 1) return {.refused = true, .reopen = false};
    LotEntry& e = lots_[i];
    e.CellNo = t;
    e.MixNo = g.textMatrix(row, kMix);
    record_->LotNo = g.textMatrix(row, kLot);
    takeExpiry(row, &e, kit::FieldOf(record_->GetPeriodData(true, true), 1));
    return {};
}

// 6 goes to 10 on a line row and to 7 on a lot row, 7 to 10, 10 to 12, and
// 12 to the quantity of the next row that may be edited.
std::optional<kit::GridCell> Frm_OFact::NextEditCell(int row, int col)
{
    return nextEditCell(row, col, [](const std::string& s) { return s != "0" && s != "2"; });
}

void Frm_OFact::editEnded(const kit::CellEdit& edit)
{
    if (edit.how == ui::EditEnd::Escape && edit.kind == EditorKind::Text && lotFlag(edit.row) == "1")
        setRowButtons(true, true, !IsLineRow(edit.row));
}

}  // namespace goodsout
