// Cells for stock purposes: creating a part's cell, the usage flags, and
// small questions about cells and warehouses.
#include "warehouse/stock/total.h"

#include "stock_sql.h"

#include <cstdlib>
#include <string_view>

namespace stock {
namespace {

using detail::same;

// A slot is in use unless its usage says free, a missing usage included.
const frame::DialectSql kSlotInUse =
    same("SELECT 1 FROM t_total WHERE stock_no = ? AND cellno = ? AND mixno = ? AND coalesce(usage,'') <> '0'");
const frame::DialectSql kFirstSlot = same("SELECT 1 FROM t_total WHERE stock_no = ? AND cellno = ? AND mixno = '1'");
const frame::DialectSql kNewCell =
    same("INSERT INTO t_total (stock_no,cellno,mixno,item_code,item_type,usage) VALUES (?,?,'1','','','0')");
const frame::DialectSql kPartsAtCell =
    same("SELECT count(*) FROM t_item WHERE cellno = ? AND stock_no = ? AND code = ?");
// The cell's quantity of the item in the program's form (N: three decimals,
// no trailing zeros); no row when the cell holds none of it.
constexpr const char* kCellStock =
    "SELECT N(sum(realnum)) FROM t_detail WHERE cellno = ? AND stock_no = ? AND item_code = ? AND item_type = ? "
    "HAVING count(*) > 0";
const frame::DialectSql kFirstStock = same("SELECT stockno FROM t_stock ORDER BY stockno LIMIT 1");
const frame::DialectSql kSetUsage = same("UPDATE t_total SET usage = ? WHERE stock_no = ? AND cellno = ?");
// Every slot of a cell that a part has as its default location or that
// holds a stock row, of any quantity.
const frame::DialectSql kAllFree = same("UPDATE t_total SET usage = '0'");
const frame::DialectSql kUsedCells = same(
    "UPDATE t_total SET usage = '1' WHERE EXISTS (SELECT 1 FROM t_item i WHERE i.stock_no = t_total.stock_no "
    "AND i.cellno = t_total.cellno) OR EXISTS (SELECT 1 FROM t_detail d WHERE d.stock_no = t_total.stock_no "
    "AND d.cellno = t_total.cellno)");

}  // namespace

std::string Cls_Total::CreateCell(std::string& stktp)
{
    return guardedAs("CreateCell", std::string(), [&]() -> std::string {
        frame::TransactionScope tx(connection_, frame::Claim::Write);
        if (stktp == "9") {
            const std::string shelf = firstRow(frame::sqlText(detail::kShelf), {Stock_No});
            const auto field = [&](int n) { return frame::NthField(shelf, n, "\t"); };
            if (!detail::onFlatShelf(CellNo, field(1), field(2), field(3), field(4))) return tx.ok() ? "*" : "";
        }
        if (anyRow(frame::sqlText(kSlotInUse), {Stock_No, CellNo, MixNo}) != 0) return {};
        // A free first slot is the cell the caller asks for: nothing to add.
        if (anyRow(frame::sqlText(kFirstSlot), {Stock_No, CellNo}) == 0)
            execute(frame::sqlText(kNewCell), {Stock_No, CellNo});
        return tx.Commit() ? "1" : "";
    });
}

std::int32_t Cls_Total::IsCellOK(std::int32_t mixflg)
{
    return guardedAs("IsCellOK", 0, [&]() -> std::int32_t {
        if (mixflg != 0 && mixflg != 2) return 0;
        return static_cast<std::int32_t>(
            std::strtol(firstField(frame::sqlText(kPartsAtCell), {CellNo, Stock_No, MatCode}).c_str(), nullptr, 10));
    });
}

std::string Cls_Total::GetRealnumByCell()
{
    return guardedText("GetRealnumByCell", [&] {
        return firstField(frame::forms().expand(kCellStock), {CellNo, Stock_No, MatCode, MatType});
    });
}

std::string Cls_Total::GetFirstStockNo()
{
    return guardedText("GetFirstStockNo", [&] { return firstField(frame::sqlText(kFirstStock), {}); });
}

std::string Cls_Total::SetTotalCellUsedFlag(std::string& stockNo, std::string& cellNo, std::string& flag)
{
    return guardedText("SetTotalCellUsedFlag", [&] {
        execute(frame::sqlText(kSetUsage), {flag, stockNo, cellNo});
        return std::string();
    });
}

namespace {

// Runs head + "cellno IN (...)" over the cells of one warehouse, a hundred
// a statement, each statement also bounded by its first and last cell, so
// that the server reads only those cells of the warehouse even by a plan
// made before it knew the table's size. run(sql, params, cells in it)
// answers whether to go on; false when one answered not.
template <class Run>
bool forCellRuns(std::string_view head, const frame::SqlParams& lead, const std::vector<std::string>& cells, Run run)
{
    const std::string text = std::string(head) + "cellno IN (";
    const frame::RowStatements form{
        .head = text, .row = "?", .tail = ") AND cellno >= ? AND cellno <= ?", .perStatement = 100};
    return frame::RunRowStatements(
        form, cells.size(), lead, [&](std::size_t i, frame::SqlParams& p) { p.push_back(cells[i]); },
        [&](const std::string& sql, frame::SqlParams p) {
            const std::size_t count = p.size() - lead.size();
            const frame::SqlValue first = p[lead.size()], last = p.back();
            p.push_back(first);
            p.push_back(last);
            return run(sql, p, count);
        });
}

}  // namespace

bool Cls_Total::SetCellsUsedFlag(const std::string& stockNo, const std::vector<std::string>& cells,
                                 const std::string& flag)
{
    return guardedAs("SetTotalCellUsedFlag", false, [&] {
        // Every cell has a row at least: fewer rows changed than cells is
        // a failure.
        return forCellRuns("UPDATE t_total SET usage = ? WHERE stock_no = ? AND ", {flag, stockNo}, cells,
                           [&](const std::string& sql, const frame::SqlParams& p, std::size_t count) {
                               return changed(sql, p) >= static_cast<std::int32_t>(count);
                           });
    });
}

std::optional<bool> Cls_Total::AnyStockInCells(const std::string& stockNo, const std::vector<std::string>& cells)
{
    return guardedAs<std::optional<bool>>("AnyStockInCells", std::nullopt, [&]() -> std::optional<bool> {
        bool any = false, failed = false;
        forCellRuns("SELECT count(*) FROM t_detail WHERE stock_no = ? AND ", {stockNo}, cells,
                    [&](const std::string& sql, const frame::SqlParams& p, std::size_t) {
                        // A count always gives its row: none is a failed look-up.
                        const std::string count = firstField(sql, p);
                        failed = count.empty();
                        any = !failed && std::atoi(count.c_str()) > 0;
                        return !failed && !any;
                    });
        if (failed) return std::nullopt;
        return any;
    });
}

void Cls_Total::InitTotalCellUsedFlag()
{
    guardedAs("InitTotalCellUsedFlag", 0, [&] {
        // As one, so that no other program sees every cell free in between.
        frame::TransactionScope tx(connection_);
        execute(frame::sqlText(kAllFree), {});
        execute(frame::sqlText(kUsedCells), {});
        tx.Commit();
        return 0;
    });
}

}  // namespace stock
