// Received results into t_input and t_output: the matching line completed
// and saved, or a new result line; one transaction a record.
#include "warehouse/exchange/fact_get.h"

#include "warehouse/frame/database.h"
#include "received_sql.h"
#include "warehouse/frame/messages.h"
#include "warehouse/goodslines/goods_line.h"
#include "warehouse/users/person.h"

#include <optional>
#include <stdexcept>
#include <vector>

namespace exchange {
namespace {

using frame::SqlParams;
using frame::SqlValue;

// Names this class in the record base and in the log line that apply writes for an unreadable
// order date.
constexpr const char* kPlace = "Cls_FactGet";

using received::Column;
using received::trimmed;

// The part's default cell (its t_item row) and the cell rows the bookings
// change.
constexpr const char* kDefaultCell = "SELECT code FROM t_item WHERE stock_no = ? AND cellno = ? AND code = ? AND type = ?";
// Its four marks stand in the same order as those of kDefaultCell, so one parameter list serves
// both statements.
constexpr const char* kCellRows = " WHERE stock_no = ? AND cellno = ? AND item_code = ? AND item_type = ?";

// Today at midnight: the first ten characters of the current time text are kept as the date, so
// bookings and results carry a day and no time.
std::string todayText()
{
    return frame::NowText().substr(0, 10) + " 00:00:00";
}

}  // namespace

Cls_FactGet::Cls_FactGet() : records::RecordBase(kPlace) {}

// The look-ups run on a second record that has its own copy of the line fields. The copy is made
// anew at each call, so fields changed since the last look-up are seen; nothing is copied back.
Cls_GetData& Cls_FactGet::lookups()
{
    static_cast<ReceivedLineFields&>(lookups_) = *this;
    return lookups_;
}

std::string Cls_FactGet::GetStockType()
{
    return lookups().GetStockType();
}

std::string Cls_FactGet::GetSupply()
{
    return lookups().GetSupply();
}

std::string Cls_FactGet::GetStock()
{
    // 0 looks the item up in t_item by code and type; any other value would ask t_goods by symbol.
    return lookups().GetStock(0);
}

std::int32_t Cls_FactGet::GetMixNo()
{
    return lookups().GetMixNo(0);
}

bool Cls_FactGet::ChkItem()
{
    return lookups().ChkItem(0);
}

// Answers -1 when the order already has lines on the side IOFlag names (true is goods-out) and 1
// when none is found; it is not a next number.
std::int16_t Cls_FactGet::GetMaxNo(bool IOFlag)
{
    return lookups().GetMaxNo(IOFlag);
}

// Shared by both total bookings. The marks in sets must match the values bound below: quantity,
// quantity, day, and for goods-in a second day for firstindate.
std::int32_t Cls_FactGet::book(const char* operation, const std::string& sets, bool goodsIn)
{
    return guardedAs<std::int32_t>(operation, 0, [&]() -> std::int32_t {
        const SqlParams cell = {Stock_No, Cell_No, Item_Code, Item_Type};
        // Only the item's default cell is booked here; for any other cell t_total stays untouched
        // and the call fails.
        if (anyRow(kDefaultCell, cell) <= 0) return records::kFailed;
        const SqlValue quantity = SqlValue::decimal(trimmed(RealNum));
        const SqlValue today = SqlValue::timestamp(todayText());
        SqlParams params = goodsIn ? SqlParams{quantity, quantity, today, today} : SqlParams{quantity, quantity, today};
        // The cell values go last because the WHERE marks follow those of the SET list.
        params.insert(params.end(), cell.begin(), cell.end());
        return execute("UPDATE t_total SET " + sets + kCellRows, params) ? 1 : records::kFailed;
    });
}

std::int32_t Cls_FactGet::ITotalUpd()
{
    // The first goods-in date is the cell's own: set once, by the first
    // booking into it.
    return book("ITotalUpd",
                "realnum = coalesce(realnum, 0) + ?, innum = coalesce(innum, 0) + ?, lastindate = ?, "
                "firstindate = coalesce(firstindate, ?)",
                true);
}

// With RealNum 5, a cell at realnum 20 and outnum 100 goes to 15 and 105; a null total counts as
// 0.
std::int32_t Cls_FactGet::OTotalUpd()
{
    return book("OTotalUpd",
                "realnum = coalesce(realnum, 0) - ?, outnum = coalesce(outnum, 0) + ?, lastoutdate = ?", false);
}

// Unlike the bookings it asks for no default cell, and it removes the lot's rows whatever quantity
// they hold.
std::int32_t Cls_FactGet::DetailDel()
{
    return guardedAs<std::int32_t>("DetailDel", 0, [&] {
        return execute(std::string("DELETE FROM t_detail") + kCellRows + " AND lotno = ?",
                       {Stock_No, Cell_No, Item_Code, Item_Type, LotNo})
                   ? 1
                   : records::kFailed;
    });
}

std::int32_t Cls_FactGet::AddNew(bool IOFlag)
{
    return guardedAs<std::int32_t>("AddNew", 0, [&] {
        if (trimmed(OrderNo).empty()) return records::kFailed;
        // Opened before apply, so that the order's lock, the look-up and the write share one
        // transaction.
        frame::TransactionScope scope(connection_, frame::Claim::Write);
        const std::int32_t written = apply(IOFlag);
        // A refused or failed line returns before Commit is asked.
        if (written != 1) return written;
        return scope.Commit() ? 1 : records::kFailed;
    });
}

std::int32_t Cls_FactGet::apply(bool goodsOut)
{
    const goodslines::GoodsSide& side = goodsOut ? goodslines::kGoodsOutSide : goodslines::kGoodsInSide;
    const std::string table = side.lines;
    const std::string& partner = goodsOut ? Dest_Code : Supply_Code;
    // Held from the look-up to the write: otherwise two receivers could both find no line and both
    // insert one.
    if (!goodslines::GoodsLine::LockOrder(connection_, side, OrderNo)) return records::kFailed;
    const SqlValue index = SqlValue::integer(trimmed(Index));
    const SqlValue quantity = SqlValue::decimal(trimmed(RealNum));
    const SqlValue today = SqlValue::timestamp(todayText());
    const std::string& operatorId = users::loginUser().id;
    const std::string match = " WHERE orderno = ? AND indexno = ? AND lotno = ? AND typeflag = ?";
    // typeflag belongs to the key, so the same order, index and lot under another typeflag is a
    // different line.
    const SqlParams key = {OrderNo, index, LotNo, TypeFlag};

    // One look-up: the lines of the key, those of them at the record's
    // place, and their highest status. One that fails finds no line, as one
    // that finds none.
    SqlParams lookUpParams = {Stock_No, Cell_No};
    // Place first, then key: the CASE marks come before the WHERE marks in the statement.
    lookUpParams.insert(lookUpParams.end(), key.begin(), key.end());
    const std::string found = firstRow(
        "SELECT count(*), sum(CASE WHEN stock_no = ? AND cell_no = ? THEN 1 ELSE 0 END), max(status) FROM " + table +
            match,
        lookUpParams);
    const std::string lines = frame::NthField(found, 1, "\t");
    const std::string here = frame::NthField(found, 2, "\t");
    const std::string status = frame::NthField(found, 3, "\t");
    if (!lines.empty() && lines != "0") {
        // The line is completed where it stands, and only while its stock
        // is not booked: a finished line taken again would be confirmed and
        // booked twice.
        if (here.empty() || here == "0") return records::kFailed;
        // The highest status decides for all lines of the key. A line at "2" passes, so a result
        // received again before booking replaces the earlier one.
        if (status >= "3") return records::kFailed;
        // realnum is set, not added to: receiving 5 twice leaves 5. The optional columns below
        // join only when filled, so a blank field keeps what the line already holds.
        std::vector<Column> sets = {{"realnum", quantity}, {"realdate", today}, {"status", "2"}};
        for (const Column& c : std::vector<Column>{{side.partner, partner},
                                                   {"reason_code", Reason_Code},
                                                   {"period", Period},
                                                   {"memo1", memo1},
                                                   {"memo2", Memo2},
                                                   {"memo3", Memo3},
                                                   {"memo4", Memo4}})
            if (c.value.value && !trimmed(*c.value.value).empty()) sets.push_back(c);
        sets.push_back({"operateid", operatorId});
        SqlParams params;
        const std::string sql = received::updateSql(table, sets, params);
        params.insert(params.end(), key.begin(), key.end());
        return execute(sql + match, params) ? 1 : records::kFailed;
    }
    // Read only for a new line; an unreadable order date does not stop an existing line from being
    // completed, as that update leaves orderdate alone.
    std::optional<std::string> orderDate;
    try {
        orderDate = frame::BoundDateTime(OrderDate);
    } catch (const std::invalid_argument& e) {
        frame::LogLine(frame::kLogError, std::string("【") + kPlace + ".AddNew】" + e.what() +
                                             " 受信データの日付を確認してください。");
        return records::kFailed;
    }
    // The quantity goes in as realnum, where a received instruction passes denotenum.
    std::vector<Column> row =
        received::lineColumns(*this, {side.partner, partner}, SqlValue::timestamp(orderDate), {"realnum", quantity});
    // A new line starts at the same status "2" as a completed one, and under the record's own
    // typeflag, so the next receive finds it by the key above.
    row.insert(row.end(),
               {{"typeflag", TypeFlag}, {"status", "2"}, {"procflag", ProcFlag}, {"operateid", operatorId}, {"realdate", today}});
    SqlParams params;
    return execute(received::insertSql(table, row, params), params) ? 1 : records::kFailed;
}

}  // namespace exchange
