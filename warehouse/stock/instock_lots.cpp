// The stock inquiry's lot rows: the lots of an item fetched once per
// search into the lot records, and a lot row built from its record; the
// kit's lot rows show them below the item row and take them away again.
#include "instock_columns.h"
#include "platform/vb.h"
#include "stock_sql.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/program.h"
#include "warehouse/kit/combo.h"
#include "warehouse/kit/controls.h"
#include "warehouse/kit/grid.h"
#include "warehouse/kit/messages.h"
#include "warehouse/kit/result_rows.h"
#include "warehouse/stock/frm_instock.h"
#include "warehouse/stock/total.h"
#include "warehouse/values/text.h"

#include <QLineEdit>

#include <algorithm>
#include <map>
#include <set>

namespace stock {
namespace {

namespace ui = platform::ui;

// The warehouse chosen in the filter, or empty for all of them.
std::string chosenWarehouse(const Frm_InStock& screen)
{
    return kit::FilterCode(screen.controls().get<QLineEdit>("SupCode_txt").text().trimmed().toStdString());
}

}  // namespace

int Frm_InStock::GroupHeadRow(int row) const
{
    return lotRows_->GroupHeadRow(row);
}

bool Frm_InStock::IsGroupHead(int row) const
{
    return lotRows_->IsGroupHead(row);
}

void Frm_InStock::Cmd_Expand_Click()
{
    const int head = GroupHeadRow(vsFG().row());
    if (head < 1) return;
    vsFG().setRow(head);
    ToggleItemRow(head, true, false, false);
}

void Frm_InStock::ToggleItemRow(int row, bool forced, bool all, bool allState)
{
    const ui::FlexGrid& g = vsFG();
    if (row < 1 || row >= g.rows() || !(forced || g.mouseCol() == kExpand)) return;
    closeEditors();
    lotRows_->toggle(row, all ? std::optional<bool>(allState) : std::nullopt);
}

void Frm_InStock::EnsureLotRecords(int row)
{
    const std::string group = vsFG().textMatrix(row, kGroup);
    if (LotRecords.holds(group) || fetchedEmpty_.count(group)) return;
    FetchLotRecords(row);
}

void Frm_InStock::FetchLotRecords(int row)
{
    Cls_Total& t = *total_;
    t.MatCode = vsFG().textMatrix(row, kCode);
    t.MatType = vsFG().textMatrix(row, kType);
    t.Stock_No = chosenWarehouse(*this);
    LoadLotRecords(t.GetLotAndCellData(true), row);
}

void Frm_InStock::LoadLotRecords(int count, int row)
{
    if (count <= 0) return;
    const std::string group = std::to_string(values::ToLongOrZero(vsFG().textMatrix(row, kGroup)));
    for (const kit::ResultRow line : kit::ResultRows(count)) appendLotRecord(line.line(), group);
}

void Frm_InStock::appendLotRecord(const std::string& line, const std::string& group)
{
    // A quantity the look-up gives that is no number counts as 0.
    LotRecord r;
    kit::ResultToRecord<LotRecord>(kit::ResultRow(line), instock::kLotFields, r);
    r.GroupIndex = group;
    LotRecords.add(std::move(r));
}

// Opening a whole page asks once per few hundred items instead of once per
// item: each look-up costs a statement and a result file, which is most of
// the time an item takes to open. The records come out as the items'
// fetches one by one would have left them, page order and query order; an
// item whose statement failed is left to its own fetch.
void Frm_InStock::prefetchPageLots()
{
    struct Item {
        std::string code, type, group;  // code and type as the grid holds them
    };
    const ui::FlexGrid& g = vsFG();
    std::vector<Item> items;
    const std::set<std::string> loaded = LotRecords.serials();
    for (int r = 1; r < g.rows(); ++r)
        if (g.textMatrix(r, kExpand) == "+" && !loaded.count(g.textMatrix(r, kGroup)))
            items.push_back({g.textMatrix(r, kCode), g.textMatrix(r, kType), g.textMatrix(r, kGroup)});
    Cls_Total& t = *total_;
    t.Stock_No = chosenWarehouse(*this);
    constexpr std::size_t kItemsPerStatement = 200;
    for (std::size_t first = 0; first < items.size(); first += kItemsPerStatement) {
        const std::size_t end = std::min(items.size(), first + kItemsPerStatement);
        std::vector<std::string> codes;
        for (std::size_t i = first; i < end; ++i) codes.push_back(items[i].code);
        std::sort(codes.begin(), codes.end());
        codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
        if (t.lotRowsOfItems(codes) < 0) continue;
        std::map<std::pair<std::string, std::string>, std::vector<std::string>> byItem;
        for (const kit::ResultRow line : kit::ResultRows())
            byItem[{line.field(12), line.field(13)}].push_back(line.line());
        for (std::size_t i = first; i < end; ++i) {
            // The result's fields come trimmed.
            const auto lines = byItem.find({platform::vb::Trim(items[i].code), platform::vb::Trim(items[i].type)});
            if (lines == byItem.end()) {
                fetchedEmpty_.insert(items[i].group);
                continue;
            }
            const std::string group = std::to_string(values::ToLongOrZero(items[i].group));
            for (const std::string& line : lines->second) appendLotRecord(line, group);
        }
    }
}

void Frm_InStock::buildLotRow(int at, std::size_t record, int head)
{
    ui::FlexGrid& g = vsFG();
    const LotRecord& r = LotRecords[record];
    g.setTextMatrix(at, kExpand, "");
    g.setCellData(at, kExpand, std::to_string(record));
    kit::RecordToRow<LotRecord>(r, g, at, instock::kColumns);
    // The lot's quantity as read stands in its record.
    g.setCellData(at, kQty, "");
    for (int c = 1; c < g.cols(); ++c) g.setCellForeColor(at, c, g.cellForeColor(head, c));
    if (values::ToDoubleOrZero(g.textMatrix(at, kQty)) == 0) kit::ColorGridRowByStatus(g, at, 3);
    if (r.DeleteMark) kit::ColorGridRowByStatus(g, at, 7);
}

void Frm_InStock::cmd_AllExpand_Click()
{
    closeEditors();
    lotRows_->toggleAll(this, ExpandAllState, [this] { prefetchPageLots(); });
    fetchedEmpty_.clear();
    vsFG().setFocus();
}

}  // namespace stock
