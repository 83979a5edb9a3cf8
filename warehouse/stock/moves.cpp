// Moves of an item's stock between cells, and the bulk deletions of stock
// rows. Every operation that runs more than one statement runs them as one
// transaction: either all of it stands or nothing.
#include "warehouse/stock/total.h"

#include "stock_sql.h"
#include "warehouse/frame/program.h"

#include <algorithm>
#include <array>
#include <vector>

namespace stock {
namespace {

using detail::same;

// The source rows, locked against bookings until the move is done.
const frame::DialectSql kSourceLots = frame::forUpdate(
    "SELECT lotno FROM t_detail WHERE stock_no = ? AND cellno = ? AND item_code = ? AND item_type = ? "
    "ORDER BY lotno");
// A source lot the destination holds too joins the destination's row,
// which keeps its own expiry and dates; the source row then goes.
const frame::DialectSql kJoinSameLot{
    "UPDATE t_detail SET realnum = realnum + (SELECT s.realnum FROM t_detail s WHERE s.stock_no = ? AND "
    "s.cellno = ? AND s.item_code = ? AND s.item_type = ? AND s.lotno = ?),updatedate = ? "
    "WHERE stock_no = ? AND cellno = ? AND item_code = ? AND item_type = ? AND lotno = ?",
    "UPDATE t_detail SET realnum = round(realnum + (SELECT s.realnum FROM t_detail s WHERE s.stock_no = ? AND "
    "s.cellno = ? AND s.item_code = ? AND s.item_type = ? AND s.lotno = ?),3),updatedate = ? "
    "WHERE stock_no = ? AND cellno = ? AND item_code = ? AND item_type = ? AND lotno = ?"};
const frame::DialectSql kDeleteLot =
    same("DELETE FROM t_detail WHERE stock_no = ? AND cellno = ? AND item_code = ? AND item_type = ? AND lotno = ?");
// The other lots move as they are.
const frame::DialectSql kMoveRows = frame::same(
    "UPDATE t_detail SET stock_no = ?,cellno = ?,updatedate = ? "
    "WHERE stock_no = ? AND cellno = ? AND item_code = ? AND item_type = ?");

// What follows the stock: the part's default location and the open
// instruction lines; in a warehouse of fixed locations the cell too.
struct Follower {
    frame::DialectSql fixed, free;
};
const std::array<Follower, 4> kFollowers = {{
    {same("UPDATE t_item SET stock_no = ?,cellno = ? WHERE code = ? AND type = ?"),
     same("UPDATE t_item SET stock_no = ? WHERE code = ? AND type = ?")},
    {same("UPDATE t_output SET stock_no = ?,cell_no = ? WHERE item_code = ? AND item_type = ? AND status = '0'"),
     same("UPDATE t_output SET stock_no = ? WHERE item_code = ? AND item_type = ? AND status = '0'")},
    {same("UPDATE t_input SET stock_no = ?,cell_no = ? WHERE item_code = ? AND item_type = ? AND status = '0'"),
     same("UPDATE t_input SET stock_no = ? WHERE item_code = ? AND item_type = ? AND status = '0'")},
    {same("UPDATE t_check SET stock_no = ?,cell_no = ? WHERE item_code = ? AND item_type = ? AND status = '0'"),
     same("UPDATE t_check SET stock_no = ? WHERE item_code = ? AND item_type = ? AND status = '0'")},
}};

// A warehouse's parts that still hold stock somewhere keep their record,
// without the default location that no longer exists; the others go.
const std::array<frame::DialectSql, 3> kDeleteStock = {{
    same("UPDATE t_item SET stock_no = '',cellno = '' WHERE stock_no = ? AND EXISTS (SELECT 1 FROM t_detail d "
         "WHERE d.item_code = t_item.code AND d.item_type = t_item.type)"),
    same("DELETE FROM t_item WHERE stock_no = ?"),
    same("DELETE FROM t_total WHERE stock_no = ?"),
}};

const frame::DialectSql kClearDetail = same("DELETE FROM t_detail");
const frame::DialectSql kDeleteItem = same("DELETE FROM t_detail WHERE item_code = ? AND item_type = ?");
const frame::DialectSql kDeleteZero = same("DELETE FROM t_detail WHERE round(realnum,3) = 0");

constexpr const char* kNothingMoved = "0";

// The count rows of a plain result, one field each; a row of one empty
// field may come as no text at all.
std::vector<std::string> rowsOf(const std::string& rows, std::int32_t count)
{
    std::vector<std::string> out;
    std::size_t from = 0;
    while (static_cast<std::int32_t>(out.size()) < count) {
        std::size_t end = std::min(rows.find('\n', from), rows.size());
        std::string row = from < rows.size() ? rows.substr(from, end - from) : std::string();
        if (!row.empty() && row.back() == '\r') row.pop_back();
        out.push_back(std::move(row));
        from = end + 1;
    }
    return out;
}

// The move's date at midnight; without one, today.
frame::SqlValue moveDate(const std::string& date)
{
    const std::string day = date.empty() ? frame::NowText().substr(0, 10) : date.substr(0, 10);
    return frame::SqlValue::timestamp(day + " 00:00:00");
}

}  // namespace

std::string Cls_Total::UpdateItem()
{
    return guardedAs("UpdateItem", std::string("-1"), [&]() -> std::string {
        if (Stock_No == OldStock_No && CellNo == OldCellNo) return kNothingMoved;
        if (!writable("UpdateItem", "t_detail", {{"stock_no", Stock_No}, {"cellno", CellNo}})) return "-1";
        frame::TransactionScope tx(connection_, frame::Claim::Write);
        std::string lots;
        const std::int32_t sources =
            frame::RunSql(connection_, frame::sqlText(kSourceLots), {OldStock_No, OldCellNo, MatCode, MatType}, lots,
                          frame::kPlainBuffer);
        if (!tx.ok() || sources < 0) return "-1";
        // A terminal may have emptied the cell since the move was listed.
        if (sources == 0) return kNothingMoved;
        const frame::SqlValue date = moveDate(UpdateDate);
        for (const std::string& lot : rowsOf(lots, sources)) {
            const frame::SqlParams source{OldStock_No, OldCellNo, MatCode, MatType, lot};
            frame::SqlParams join = source;
            join.insert(join.end(), {date, Stock_No, CellNo, MatCode, MatType, lot});
            if (tx.ok() && changed(frame::sqlText(kJoinSameLot), join) > 0) execute(frame::sqlText(kDeleteLot), source);
        }
        // None may be left when every lot joined one of the destination.
        if (changed(frame::sqlText(kMoveRows), {Stock_No, CellNo, date, OldStock_No, OldCellNo, MatCode, MatType}) < 0)
            return "-1";
        const bool fixed = CellFlag == 0;
        for (const Follower& f : kFollowers) {
            frame::SqlParams p{Stock_No};
            if (fixed) p.push_back(CellNo);
            p.push_back(MatCode);
            p.push_back(MatType);
            execute(fixed ? frame::sqlText(f.fixed) : frame::sqlText(f.free), p);
        }
        return tx.Commit() ? std::string() : std::string("-1");
    });
}

std::int32_t Cls_Total::DeleteStock()
{
    return guardedAs("DeleteStock", records::kFailed, [&] {
        frame::TransactionScope tx(connection_);
        for (const frame::DialectSql& s : kDeleteStock) execute(frame::sqlText(s), {Stock_No});
        return tx.Commit() ? 0 : records::kFailed;
    });
}

std::int32_t Cls_Total::ClearDetailData()
{
    return guardedAs("ClearDetailData", 0,
                     [&] { return execute(frame::sqlText(kClearDetail), {}) ? 0 : records::kFailed; });
}

std::int32_t Cls_Total::DeleteItem()
{
    return guardedAs("DeleteItem", 0, [&] {
        return execute(frame::sqlText(kDeleteItem), {MatCode, MatType}) ? 0 : records::kFailed;
    });
}

std::int32_t Cls_Total::DeleteZeroRow(bool)
{
    return guardedAs("DeleteZeroRow", 0,
                     [&] { return execute(frame::sqlText(kDeleteZero), {}) ? 0 : records::kFailed; });
}

}  // namespace stock
