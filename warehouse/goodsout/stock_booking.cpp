// The goods-out record's stock side: the shipped quantity of a lot taken out
// of its stock row of t_detail (found by warehouse, cell, item, type and
// lot), and the checks of a lot before an urgent result issues it. Each
// booking is one relative statement on the stock row's unique key, so that
// the terminal server booking the same row at the same time loses nothing.
#include "warehouse/goodsout/output.h"

#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "wmscore/stockrows/stock_rows.h"
#include "warehouse/values/text.h"

#include <charconv>

namespace goodsout {
namespace {

using frame::DialectSql;

// On the server the row is held until the scope ends, so that the choice
// between delete and update is made on the quantity that is there.
const DialectSql kStockQuantity = frame::forUpdate(
    "SELECT realnum FROM t_detail WHERE stock_no = ? AND cellno = ? AND item_code = ? AND item_type = ? "
    "AND lotno = ?");
const DialectSql kTakeStock = frame::same(
    "UPDATE t_detail SET updatedate = ?, realnum = coalesce(realnum, 0) - ? WHERE stock_no = ? AND cellno = ? "
    "AND item_code = ? AND item_type = ? AND lotno = ?");
const DialectSql kStockRow = frame::same(
    "SELECT stock_no, cellno, item_code, item_type, lotno, realnum FROM t_detail WHERE stock_no = ? AND cellno = ? "
    "AND item_code = ? AND item_type = ? AND lotno = ?");
// Expiries are eight-digit texts, so the text order is the day order.
const DialectSql kExpired = frame::same(
    "SELECT lotno FROM t_detail WHERE stock_no = ? AND cellno = ? AND item_code = ? AND item_type = ? AND lotno = ? "
    "AND period IS NOT NULL AND period <> '' AND period < ?");

// What the lot's stock row holds and what the lot already recorded for the
// line, in one statement.
const DialectSql kHeldAndRecorded = frame::same(
    "SELECT coalesce((SELECT sum(realnum) FROM t_detail WHERE stock_no = ? AND cellno = ? AND item_code = ? "
    "AND item_type = ? AND lotno = ?), 0) + coalesce((SELECT sum(realnum) FROM t_output_detail WHERE stock_no = ? "
    "AND cell_no = ? AND item_code = ? AND item_type = ? AND lotno = ? AND orderno = ? AND indexno = ? AND "
    "subindex = ?), 0)");
// Whether the lot's stock row is there, whether it is past its expiry, and
// what it holds together with what the lot already recorded for the line:
// one row whatever the stock holds.
const DialectSql kIssueState = frame::same(
    "SELECT count(d.lotno), count(CASE WHEN d.period IS NOT NULL AND d.period <> '' AND d.period < ? THEN 1 END), "
    "coalesce(sum(d.realnum), 0) + coalesce((SELECT sum(o.realnum) FROM t_output_detail o WHERE o.stock_no = ? "
    "AND o.cell_no = ? AND o.item_code = ? AND o.item_type = ? AND o.lotno = ? AND o.orderno = ? AND o.indexno = ? "
    "AND o.subindex = ?), 0) FROM t_detail d WHERE d.stock_no = ? AND d.cellno = ? AND d.item_code = ? "
    "AND d.item_type = ? AND d.lotno = ?");
const DialectSql kOrderDests =
    frame::same("SELECT DISTINCT dest_code FROM t_output WHERE orderno = ? ORDER BY dest_code");

// The program clock's day as "yyyymmdd".
std::string today()
{
    std::string day;
    for (char c : frame::NowText().substr(0, 10))
        if (c != '-') day += c;
    return day;
}

}  // namespace

std::string Cls_Output::unbookedIssue() const
{
    return "【Cls_Output.TotalUpd】在庫データがないため在庫を減らしていません: 倉庫[" + StockNo + "] 棚[" + CellNo +
           "] 品目[" + Item_Code + "] 種別[" + Item_Type + "] ロット[" + LotNo + "] 数量[" + numberText(RealNum) + "]";
}

frame::SqlParams Cls_Output::stockKey() const
{
    return {StockNo, CellNo, Item_Code, Item_Type, LotNo};
}

stockrows::StockKey Cls_Output::rowKey() const
{
    return {StockNo, CellNo, Item_Code, Item_Type, LotNo};
}

std::int32_t Cls_Output::TotalUpd()
{
    return guardedAs<std::int32_t>("TotalUpd", 0, [&] {
        if (RealNum == 0) return 1;
        const stockrows::Statement issue =
            stockrows::issueFromRow(rowKey(), *num(RealNum).value, when(RealDate).value, frame::NowText());
        // A refused update leaves the scope without commit, which fails the
        // caller's scope, lot row and line included.
        frame::TransactionScope scope(connection_);
        const std::int32_t booked = changed(issue.text, issue.params);
        if (booked < 0) return records::kFailed;
        // A lot without a stock row where it was picked (stock kept
        // elsewhere, or never received through the system) is shipped all
        // the same; the log keeps the quantity that no stock row gave.
        if (booked == 0) frame::LogLine(frame::kLogWarning, unbookedIssue());
        return scope.Commit() ? 1 : records::kFailed;
    });
}

std::int32_t Cls_Output::ConfirmLot()
{
    return guardedAs<std::int32_t>("ConfirmLot", records::kFailed, [&] {
        if (RealNum == 0) return 0;
        frame::TransactionScope scope(connection_);
        // A part that failed without a statement failing (a trapped fault)
        // must not commit the rest: the scope ends without Commit.
        if (AddNew_B(false) != 1 || Update(2) != 1 || TotalUpd() != 1) return records::kFailed;
        return scope.Commit() ? 1 : records::kFailed;
    });
}

std::int32_t Cls_Output::ShipCases()
{
    return guardedAs<std::int32_t>("ShipCases", records::kFailed, [&] {
        frame::TransactionScope scope(connection_);
        if (Update(2) != 1 || TotalUpd() != 1) return records::kFailed;
        return scope.Commit() ? 1 : records::kFailed;
    });
}

std::int32_t Cls_Output::DetailDel()
{
    return guardedAs<std::int32_t>("DetailDel", 0, [&] {
        frame::TransactionScope scope(connection_);
        const std::string text = firstField(frame::sqlText(kStockQuantity), stockKey());
        double onHand = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), onHand);
        if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return 0;
        bool done = false;
        if (RealNum >= onHand) {
            const stockrows::Statement gone = stockrows::deleteRow(rowKey());
            done = execute(gone.text, gone.params);
        } else {
            frame::SqlParams p{frame::SqlValue::timestamp(frame::NowText()), num(RealNum)};
            for (auto& k : stockKey()) p.push_back(k);
            done = execute(frame::sqlText(kTakeStock), p);
        }
        return done && scope.Commit() ? 1 : records::kFailed;
    });
}

bool Cls_Output::LotNoExistInDetail()
{
    return guardedAs<bool>("LotNoExistInDetail", false,
                           [&] { return toResultFile(frame::sqlText(kStockRow), stockKey()) > 0; });
}

bool Cls_Output::IsPeriodOutdate()
{
    return guardedAs<bool>("IsPeriodOutdate", false, [&] {
        frame::SqlParams p = stockKey();
        p.push_back(today());
        return anyRow(frame::sqlText(kExpired), p) > 0;
    });
}

std::optional<double> Cls_Output::StockShortage()
{
    return guardedAs<std::optional<double>>("StockShortage", std::nullopt, [&]() -> std::optional<double> {
        frame::SqlParams key = stockKey();
        for (auto& k : stockKey()) key.push_back(k);
        key.insert(key.end(), {OrderNo, line(), lot()});
        std::string sum;
        if (frame::RunSql(connection_, frame::sqlText(kHeldAndRecorded), key, sum, frame::kPlainBuffer) < 0)
            return std::nullopt;
        // At the quantity decimals, so that a sum of stored values never
        // leaves a fraction that is no quantity.
        const double available = values::ToDoubleOrZero(frame::NthField(sum, 1, "\t"));
        const double lacking = values::RoundQty(RealNum - available, values::kPartsQty);
        return lacking > 0 ? lacking : 0.0;
    });
}

std::optional<Cls_Output::LotIssueState> Cls_Output::LotIssueCheck()
{
    return guardedAs<std::optional<LotIssueState>>("LotIssueCheck", std::nullopt,
                                                   [&]() -> std::optional<LotIssueState> {
        frame::SqlParams p{today()};
        for (auto& k : stockKey()) p.push_back(k);
        p.insert(p.end(), {OrderNo, line(), lot()});
        for (auto& k : stockKey()) p.push_back(k);
        std::string row;
        if (frame::RunSql(connection_, frame::sqlText(kIssueState), p, row, frame::kPlainBuffer) < 0)
            return std::nullopt;
        LotIssueState state;
        state.inStock = values::ToDoubleOrZero(frame::NthField(row, 1, "\t")) > 0;
        state.expired = values::ToDoubleOrZero(frame::NthField(row, 2, "\t")) > 0;
        // As StockShortage reckons it, at the quantity decimals.
        const double available = values::ToDoubleOrZero(frame::NthField(row, 3, "\t"));
        const double lacking = values::RoundQty(RealNum - available, values::kPartsQty);
        state.lacking = lacking > 0 ? lacking : 0.0;
        return state;
    });
}

std::int32_t Cls_Output::GetOrderDestCodes()
{
    return guardedAs<std::int32_t>("GetOrderDestCodes", records::kFailed,
                                   [&] { return toResultFile(frame::sqlText(kOrderDests), {OrderNo}); });
}

}  // namespace goodsout
