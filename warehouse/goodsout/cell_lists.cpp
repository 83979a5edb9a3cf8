/*
 * Fills a combo box with the choices for one cell of a goods-out line, by running the matching
 * look-up of the record and loading its result into the list. ListHolds then checks a typed text
 * against what was loaded.
 */
#include "cell_lists.h"

#include "platform/vb.h"
#include "warehouse/goodsout/output.h"
#include "warehouse/kit/combo.h"

#include <QComboBox>
#include <variant>

namespace goodsout {

namespace {

std::int32_t countOf(const Cls_Output::Answer& a)
{
    // An answer that holds something other than a count is taken as no rows.
    return std::holds_alternative<std::int32_t>(a) ? std::get<std::int32_t>(a) : 0;
}

}  // namespace

void FillCellList(QComboBox& list, Cls_Output& o, CellList which)
{
    list.clear();
    switch (which) {
        case CellList::Type:
            // Without an item code the look-up is not run and the list stays cleared.
            if (!o.Item_Code.empty()) kit::FillComboFromResult(list, o.GetItemType(), false, false, 0);
            break;
        case CellList::Lot:
            kit::FillComboFromResult(list, o.GetLotData(true, false), false, false, 0);
            break;
        case CellList::Destination:
            kit::FillComboBlankFirst(list, o.GetSupply());
            break;
        case CellList::Reason: {
            // Kept, since both the fill and the note need the count.
            const std::int32_t reasons = o.GetReasonData();
            kit::FillComboBlankFirst(list, reasons);
            // Under the reasons the list says which ones it holds, or which
            // to register when it holds none.
            kit::AddComboNote(list, goodslines::ReasonListNote(goodslines::kGoodsOutSide, reasons));
            break;
        }
        case CellList::Warehouse:
            kit::FillComboFromResult(list, countOf(o.GetDoubleStockNo(false, true)), false, false, 0);
            break;
        case CellList::Cell:
            kit::FillComboFromResult(list, countOf(o.GetDoubleCellno(false, true)), false, false, 0);
            break;
    }
}

bool ListHolds(const QComboBox& list, const std::string& text)
{
    const std::string code = platform::vb::Trim(text);
    // Blank input is never held, even where a list has a blank first entry.
    if (code.empty()) return false;
    for (int i = 0; i < list.count(); ++i)
        if (list.itemText(i).toStdString() == code) return true;
    // Only the typed text was trimmed; items are compared as they stand.
    return false;
}

}  // namespace goodsout
