/*
 * Works out which cells a goods-in row may still be offered, in two steps: the grid's other rows
 * yield a comma-separated string of occupied cells, and that string is subtracted from the result
 * rows of a cell look-up. NarrowCellList runs the look-up first, because the held cells depend on
 * the rules it returns, which go to the caller's heldBy. SetItemOfLine must have filled the record
 * by then, as only the typed text is passed along.
 */
#include "cells_held.h"

#include "platform/vb.h"
#include "warehouse/goodsin/input.h"
#include "warehouse/kit/result_rows.h"
#include "warehouse/kit/widget_text.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStringList>

#include <algorithm>
#include <set>

namespace goodsin {

std::string CellsHeldOnScreen(const platform::ui::FlexGrid& g, int row, bool typing, int mix,
                              const HeldCellColumns& c, const std::function<int(int)>& headOf)
{
    if (mix != 0 && mix != 2) return {};
    const int head = headOf(row);
    const std::string stock = g.textMatrix(row, c.stock), lot = g.textMatrix(row, c.lot);
    std::string held;
    for (int i = 1; i < g.rows(); ++i) {
        if (i == row || g.textMatrix(i, c.stock) != stock || g.textMatrix(i, c.cell).empty()) continue;
        const int other = headOf(i);
        bool takes;
        if (typing) {
            takes = mix == 0 || other != head;
        } else {
            // Compared as text, so an empty status sorts before "3" and its row still counts.
            if (g.textMatrix(i, c.status) >= "3" || other == head) continue;
            const bool sameItem = g.textMatrix(other, c.code) == g.textMatrix(head, c.code) &&
                                  g.textMatrix(other, c.type) == g.textMatrix(head, c.type);
            // With the same item in lots L1 and L2, the cell is held under mix 0 but stays free
            // under mix 2.
            takes = !sameItem || (mix == 0 && g.textMatrix(i, c.lot) != lot);
        }
        if (takes) held += (held.empty() ? "" : ",") + g.textMatrix(i, c.cell);
    }
    return held;
}

void SetItemOfLine(Cls_Input& in, const platform::ui::FlexGrid& g, int row, int head, const HeldCellColumns& c)
{
    in.Item_Code = g.textMatrix(head, c.code);
    in.Item_Type = g.textMatrix(head, c.type);
    in.StockNo = g.textMatrix(row, c.stock);
    in.LotNo = g.textMatrix(row, c.lot);
}

int FillCellsLeavingOut(QComboBox& list, int count, const std::string& held)
{
    std::set<std::string> out;
    // For "A1,B2" from goes 0, 3, 6; without a further comma, min stops at the end, and an empty
    // string holds nothing.
    for (std::size_t from = 0; from < held.size();) {
        const std::size_t comma = std::min(held.find(',', from), held.size());
        out.insert(held.substr(from, comma - from));
        from = comma + 1;
    }
    QStringList cells;
    for (const kit::ResultRow row : kit::ResultRows(count)) {
        const std::string cell = platform::vb::Trim(row.field(1));
        if (!out.contains(cell)) cells << kit::qs(cell);
    }
    list.clear();
    list.addItems(cells);
    return static_cast<int>(cells.size());
}

std::optional<LocationRules> NarrowCellList(QComboBox& list, const QString& typed, Cls_Input& record,
                                            std::string& lastText,
                                            const std::function<std::string(const std::optional<LocationRules>&)>& heldBy)
{
    const std::string text = typed.toStdString();
    const LocationChoice cells = record.GetCellnoEx(text, "");
    const int n = cells.count > 0 ? FillCellsLeavingOut(list, cells.count, heldBy(cells.rules)) : 0;
    // Also reached when every cell found is held; the typed text is then wiped too.
    if (n <= 0) {
        lastText.clear();
        list.clear();
        list.setEditText({});
        return cells.rules;
    }
    lastText = text;
    // Filling an empty combo box selects its first item, so the selection is dropped before the
    // typed text is put back. The list must be editable, or lineEdit() is null.
    list.setCurrentIndex(-1);
    list.setEditText(typed);
    list.lineEdit()->end(false);
    return cells.rules;
}

}  // namespace goodsin
