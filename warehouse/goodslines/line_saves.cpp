// The planned lines of an order written as one whole from their values:
// what an instruction screen's save or an import hands the line class.
#include "warehouse/goodslines/goods_line.h"

namespace goodslines {

namespace {

// A new row starts open.
const std::string kOpenStatus = "0";

}  // namespace

// The mark, the loaded status and the rows are not filled from the properties; they keep their
// defaults until the caller sets them.
PlannedLine GoodsLine::plannedLine() const
{
    return PlannedLine{.line = IIndex,
                       .itemCode = Item_Code,
                       .itemType = Item_Type,
                       .partner = partnerCode(),
                       .reasonCode = Reason_Code,
                       .memo1 = memo1,
                       .memo2 = Memo2,
                       .memo3 = Memo3,
                       .memo4 = Memo4,
                       .groupNo = GroupNo,
                       .orderDate = OrderDate};
}

PlannedRow GoodsLine::plannedRow() const
{
    return PlannedRow{.lotNo = LotNo,
                      .stockNo = StockNo,
                      .cellNo = CellNo,
                      .mixNo = MixNo,
                      .period = Period,
                      .procFlag = ProcFlag,
                      .denote = DenoteNum,
                      .status = Status};
}

// A row's values into the properties, then its insert or its edit.
std::int32_t GoodsLine::writePlannedRow(const PlannedRow& row, bool first)
{
    takeRowValues(row);
    if (row.added) {
        // A later new row without a quantity above zero is passed over and counts as written,
        // while the first goes in even at zero: quantities 0, 0, 5 insert the first and the third
        // row.
        if (!first && DenoteNum <= 0) return 1;
        Status = kOpenStatus;
        return AddNew(false);
    }
    Status = row.status;
    return UpdateRow({row.loadedLot, row.loadedStatus, row.ownQuantity, row.ownPeriod, row.ownMix});
}

// For a new or changed line the answer is 1 once every row went through; the first other result
// ends the loop and goes back unchanged, with the earlier rows already written.
std::int32_t GoodsLine::writePlannedLine(const PlannedLine& line)
{
    takeLineValues(line);
    switch (line.mark) {
        case PlannedLine::Mark::New:
            // One number is drawn for the whole line and shared by its rows; zero or less stops
            // before any insert.
            IIndex = GetMaxIndex();
            if (IIndex <= 0) return records::kFailed;
            for (std::size_t r = 0; r < line.rows.size(); ++r) {
                // The line is const, so a copy carries the flag that sends the row to the insert,
                // whatever the caller had set.
                PlannedRow row = line.rows[r];
                row.added = true;
                if (const std::int32_t done = writePlannedRow(row, r == 0); done != 1) return done;
            }
            return 1;
        case PlannedLine::Mark::Changed:
            for (std::size_t r = 0; r < line.rows.size(); ++r)
                if (const std::int32_t done = writePlannedRow(line.rows[r], r == 0); done != 1) return done;
            return 1;
        case PlannedLine::Mark::Deleted:
            return deletePlannedLine(line.loadedStatus);
    }
    return records::kFailed;
}

records::RecordBase::LinesSaved GoodsLine::SaveLines(const std::string& orderNo, const std::vector<PlannedLine>& lines)
{
    std::vector<LineWrite> writes;
    writes.reserve(lines.size());
    // The writes hold references to the order number and the lines, so they must run while the
    // caller's values still live. Each sets OrderNo itself rather than relying on the write before
    // it.
    for (const PlannedLine& line : lines)
        writes.push_back([this, &orderNo, &line] {
            OrderNo = orderNo;
            return writePlannedLine(line);
        });
    return SaveLines(writes);
}

}  // namespace goodslines
