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

// An administrator's level is the number 0; an empty or unknown level is
// no administrator.
bool Administrator(const std::string& level)
{
    const std::string t = platform::vb::Trim(level);
    return !t.empty() && platform::vb::IsNumeric(t) && platform::vb::Val(t) == 0;
}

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
    const int head = LineFirstRow(row);
    output_->Item_Code = g.textMatrix(head, kCode);
    output_->Item_Type = g.textMatrix(head, kType);
    output_->StockNo = g.textMatrix(row, kStock);
    output_->CellNo = g.textMatrix(row, kCell);
    output_->IIndex = static_cast<std::int16_t>(values::ToLongOrZero(g.textMatrix(head, kLine)));
    output_->OrderNo = LoadedOrderNo();
}

EditorKind Frm_OFact::OpenCellEditor(int row, int col)
{
    const ui::FlexGrid& g = *grid();
    const std::string s = g.textMatrix(row, kStatus);
    const bool open = s == "0" || s.empty();
    if (col == kReal && !(open || (s == "3" && Administrator(context().userLevel)))) return EditorKind::None;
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
            kit::FillComboFromResult(box, output_->GetLotData(true, false), false, false, 0);
            box.setEditText(kit::qs(g.textMatrix(row, col)));
            return EditorKind::CodeList;
        }
        case kStock:
        case kCell: {
            QComboBox& box = editors_->list(EditorKind::List);
            setLineItem(row);
            const int head = LineFirstRow(row);
            output_->LotNo = g.textMatrix(col == kCell || IsLotListed(head) ? row : head, kLot);
            const std::int32_t count =
                CountOf(col == kStock ? output_->GetDoubleStockNo(false, true) : output_->GetDoubleCellno(false, true));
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
    LastEditedRow = edit.row;
    MarkLineChanged(edit.row);
    switch (edit.col) {
        case kReal: {
            TextCheck check = CheckResultQty(edit.row, edit.text);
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

TextCheck Frm_OFact::CheckResultQty(int row, const std::string& t)
{
    ui::FlexGrid& g = *grid();
    const bool blank = platform::vb::Trim(t).empty();
    if (!blank) {
        if (const char* refusal = kit::QuantityRefusal(t)) return {.refused = true, .message = refusal};
        if (values::ToDoubleOrZero(t) < 0) return {.refused = true};
    }
    const std::string f = blank ? std::string() : values::FormatQtyText(t, 1, values::kPartsQty);
    if (IsLineRow(row)) {
        g.setTextMatrix(row, kReal, blank ? "0" : f);
        return {};
    }
    if (platform::vb::Trim(t) == g.cellData(row, kReal)) return {};
    const std::size_t i = LotEntries_.indexOf(g.cellData(row, kExpand));
    if (i < 1) return {.refused = true};
    LotEntry& e = LotEntries_[i];
    const double v = values::ToDoubleOrZero(f);
    const int head = LineFirstRow(row);
    const std::string total = g.textMatrix(head, kReal);
    g.setTextMatrix(head, kReal,
                    platform::vb::IsNumeric(total)
                        ? values::FormatQty(values::ToDoubleOrZero(total) + v - e.RealNum, 1, values::kPartsQty)
                        : values::FormatQty(v, 1, values::kPartsQty));
    g.setTextMatrix(row, kReal, f);
    g.setCellData(row, kReal, f);
    e.RealNum = v;
    e.Selected = v > 0;
    g.setCellCheck(row, kExpand, e.Selected ? ui::CellCheck::Checked : ui::CellCheck::Unchecked);
    return {};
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
        for (const std::size_t i : LotEntries_.of(line))
            if (!LotEntries_[i].Deleted && LotEntries_[i].LotNo == wanted &&
                static_cast<int>(LotEntries_[i].GridRow) != row)
                return {.refused = true, .message = values::UserFieldCaption(kit::kLotExists), .reopen = false};
    g.setCellData(row, kLot, t);
    const std::size_t i = LotEntries_.indexOf(g.cellData(row, kExpand));
    if (i < 1) return {.refused = true, .reopen = false};
    LotEntry& e = LotEntries_[i];
    g.setTextMatrix(row, kLot, t);
    e.LotNo = t;
    setLineItem(row);
    output_->LotNo = t;
    const std::string found = output_->GetPeriodData(false, false);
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
        g.setTextMatrix(row, kCell, FirstOf(output_->GetDoubleCellno(true, true)));
    } else {
        const std::size_t i = LotEntries_.indexOf(g.cellData(row, kExpand));
        if (i < 1) return {.refused = true, .reopen = false};
        LotEntry& e = LotEntries_[i];
        g.setTextMatrix(row, kStock, code);
        setLineItem(row);
        output_->LotNo = g.textMatrix(row, kLot);
        g.setTextMatrix(row, kCell, FirstOf(output_->GetDoubleCellno(true, true)));
        e.StockNo = code;
        e.CellNo = g.textMatrix(row, kCell);
        output_->CellNo = e.CellNo;
        takeExpiry(row, &e, kit::FieldOf(output_->GetPeriodData(true, true), 1));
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
    g.setTextMatrix(row, kMix, output_->GetMixNobyStockCell());
    const std::size_t i = LotEntries_.indexOf(g.cellData(row, kExpand));
    if (i < 1) return {.refused = true, .reopen = false};
    LotEntry& e = LotEntries_[i];
    e.CellNo = t;
    e.MixNo = g.textMatrix(row, kMix);
    output_->LotNo = g.textMatrix(row, kLot);
    takeExpiry(row, &e, kit::FieldOf(output_->GetPeriodData(true, true), 1));
    return {};
}

// 6 goes to 10 on a line row and to 7 on a lot row, 7 to 10, 10 to 12, and
// 12 to the quantity of the next row that may be edited.
std::optional<kit::GridCell> Frm_OFact::NextEditCell(int row, int col)
{
    ui::FlexGrid& g = *grid();
    const kit::EditorStep* step = lines_->Step(col);
    if (!step) return std::nullopt;
    if (!step->nextRow) return kit::GridCell{row, IsLineRow(row) ? step->nextOnHead : step->nextOnFurther};
    const auto skipped = [&](int r) {
        const std::string s = g.textMatrix(r, kStatus);
        return (s != "0" && s != "2") || (IsLineRow(r) && IsLotListed(r));
    };
    int r = row + 1;
    while (r < g.rows() && skipped(r)) ++r;
    if (r >= g.rows()) {
        g.setRow(g.rows() - 1);
        g.setFocus();
        return std::nullopt;
    }
    return kit::GridCell{r, step->nextOnHead};
}

void Frm_OFact::editEnded(const kit::CellEdit& edit)
{
    if (edit.how == ui::EditEnd::Escape && edit.kind == EditorKind::Text && LotListingValue(edit.row) == "1")
        setRowButtons(true, true, !IsLineRow(edit.row));
}

}  // namespace goodsout
