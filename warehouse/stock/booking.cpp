// Bookings of single stock rows for the stock import and the stock
// screens' corrections. A look-up and the write it decides run as one
// transaction, the row locked in between, so that a booking another
// program commits meanwhile is not overwritten unseen.
#include "warehouse/stock/total.h"

#include "platform/vb.h"
#include "stock_sql.h"
#include "warehouse/frame/program.h"
#include "wmscore/stockrows/stock_rows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace stock {
namespace {

using detail::same;

const frame::DialectSql kRowKeys = same(
    "SELECT stock_no,cellno,mixno FROM t_detail WHERE stock_no = ? AND cellno = ? "
    "AND item_code = ? AND item_type = ? AND lotno = ? ORDER BY mixno");
const frame::DialectSql kLockedRow = frame::forUpdate(
    "SELECT stock_no,cellno,mixno FROM t_detail WHERE stock_no = ? AND cellno = ? AND item_code = ? "
    "AND item_type = ? AND lotno = ?");
// The row's quantity as the program writes quantities (N: three decimals,
// no trailing zeros), so that it compares with the one the caller read.
const frame::DialectSql kLockedQuantity = frame::forUpdate(
    "SELECT N(realnum) FROM t_detail WHERE stock_no = ? AND cellno = ? AND item_code = ? AND item_type = ? "
    "AND lotno = ?");
const frame::DialectSql kPartCount = same("SELECT count(*) FROM t_item WHERE code = ?");
const frame::DialectSql kOverwrite = frame::same(
    "UPDATE t_detail SET realnum = ?,firstindate = ?,updatedate = ?,period = ? "
    "WHERE stock_no = ? AND cellno = ? AND lotno = ? AND item_code = ? AND item_type = ?");
const frame::DialectSql kInsertRow = frame::same(
    "INSERT INTO t_detail (stock_no,cellno,mixno,firstindate,updatedate,item_code,item_type,lotno,realnum,period) "
    "VALUES (?,?,?,?,?,?,?,?,?,?)");
// The import's overwrite; the type joins only when given. The cell always
// takes part: an empty one is the row without a cell that the import's
// look-up found, never the lot in every cell of the warehouse.
const frame::DialectSql kImportOverwrite = frame::same(
    "UPDATE t_detail SET realnum = ?,updatedate = ?,memo1 = ?,memo2 = ?,memo3 = ?,memo4 = ?,firstindate = ?,"
    "period = ? WHERE stock_no = ? AND cellno = ? AND item_code = ? AND lotno = ?");
const frame::DialectSql kImportedRow = frame::same(
    "INSERT INTO t_detail (stock_no,cellno,mixno,item_code,item_type,lotno,realnum,updatedate,memo1,memo2,memo3,"
    "memo4,firstindate,period) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
const frame::DialectSql kSetQuantity = frame::same(
    "UPDATE t_detail SET realnum = ?,updatedate = ? "
    "WHERE stock_no = ? AND cellno = ? AND item_code = ? AND item_type = ? AND lotno = ?");
const frame::DialectSql kNewRow = frame::same(
    "INSERT INTO t_detail (stock_no,cellno,item_code,item_type,lotno,realnum,updatedate,period) "
    "VALUES (?,?,?,?,?,?,?,?)");

// Codes of InsertItem.
constexpr std::int32_t kBooked = 1;
constexpr std::int32_t kNotAShelf = -1;
constexpr std::int32_t kOutsideTheShelf = -2;
constexpr std::int32_t kWriteFailed = -3;

frame::SqlValue dateOrNow(const std::string& date)
{
    return frame::SqlValue::timestamp(date.empty() ? frame::NowText() : date);
}

// The stock import books the parts' decimals ([SYSTEM] NUMPRECISION), an
// exact half to the even neighbour (with none 2.5 gives 2, 3.5 gives 4); an
// empty quantity is 0, a text that is no number a fault.
std::string importedQuantity(const std::string& text)
{
    const std::string t = platform::vb::Trim(text);
    const int decimals = std::clamp<int>(frame::program().settings.numPrecision(), 0, 3);
    if (t.empty()) return "0";
    if (decimals == 0) return std::to_string(platform::vb::CLng(t));
    const double scale = std::pow(10.0, decimals);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, std::nearbyint(platform::vb::CDbl(t) * scale) / scale);
    return buf;
}

// Why a warehouse takes no new row at the cell, by its shelf row: a code
// of InsertItem, or kBooked when it takes it.
std::int32_t shelfRefusal(const std::string& shelf, const std::string& cell)
{
    const auto field = [&](int n) { return frame::NthField(shelf, n, "\t"); };
    const std::string type = field(5);
    if (type != "2" && type != "9") return kNotAShelf;
    if (type == "9" && !detail::onFlatShelf(cell, field(1), field(2), field(3), field(4))) return kOutsideTheShelf;
    return kBooked;
}

}  // namespace

namespace detail {

// A flat shelf's cell: bank (characters 1-2), level (3-4), bay (5) and mix
// slot (the last), each from 1 up to the shelf's maximum, compared as text
// as the cell numbers were generated.
bool onFlatShelf(const std::string& cell, const std::string& maxbank, const std::string& maxbay,
                 const std::string& maxlevel, const std::string& maxmix)
{
    const auto part = [&](std::size_t pos, std::size_t len) {
        return pos < cell.size() ? cell.substr(pos, len) : std::string();
    };
    const auto digits = [](const std::string& n, int width) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%0*ld", width, std::strtol(n.c_str(), nullptr, 10));
        return std::string(buf);
    };
    const auto within = [](const std::string& v, const char* low, const std::string& high) {
        return v >= low && v <= high;
    };
    return within(part(0, 2), "01", digits(maxbank, 2)) && within(part(2, 2), "01", digits(maxlevel, 2)) &&
           within(part(4, 1), "1", digits(maxbay, 1)) &&
           within(cell.empty() ? "" : cell.substr(cell.size() - 1), "1", digits(maxmix, 1));
}

}  // namespace detail

std::int32_t Cls_Total::ChkItemInMaster()
{
    return guardedAs("ChkItemInMaster", 0, [&]() -> std::int32_t {
        records::Filters f;
        f.params = {MatCode};
        f.add(MatType, "type = ?");
        std::string rows;
        if (frame::RunSql(connection_, frame::sqlText(kPartCount) + f.sql, f.params, rows, frame::kPlainBuffer) < 0)
            return records::kFailed;
        return static_cast<std::int32_t>(std::strtol(rows.c_str(), nullptr, 10));
    });
}

std::int32_t Cls_Total::ChkItemInTotal(std::string& CurStockNo, std::string& CurCellNo)
{
    return guardedAs("ChkItemInTotal", 0, [&] {
        const std::int32_t n = toResultFile(frame::sqlText(kRowKeys), {Stock_No, CellNo, MatCode, MatType, LotNo});
        const std::vector<std::string> lines =
            n > 0 ? frame::QueryResultLines(resultFile_) : std::vector<std::string>{};
        CurStockNo = lines.empty() ? std::string() : frame::NthField(lines[0], 1, "\t");
        CurCellNo = lines.empty() ? std::string() : frame::NthField(lines[0], 2, "\t");
        return n;
    });
}

std::int32_t Cls_Total::CheckIfMatch()
{
    return guardedAs("CheckIfMatch", 0, [&] {
        return toResultFile(frame::sqlText(kRowKeys), {Stock_No, CellNo, MatCode, MatType, LotNo});
    });
}

bool Cls_Total::rowTextsWritable(const char* operation) const
{
    return writable(operation, "t_detail",
                    {{"stock_no", Stock_No},
                     {"cellno", CellNo},
                     {"item_code", MatCode},
                     {"item_type", MatType},
                     {"lotno", LotNo},
                     {"period", Period}});
}

std::int32_t Cls_Total::InsertItem()
{
    return guardedAs("InsertItem", 0, [&] {
        if (!rowTextsWritable("InsertItem") || !writable("InsertItem", "t_detail", {{"mixno", MixNo}}))
            return kWriteFailed;
        const std::string quantity = detail::quantityOrFault(RealNum);
        const frame::SqlValue now = frame::SqlValue::timestamp(frame::NowText());
        frame::TransactionScope tx(connection_, frame::Claim::Write);
        const std::int32_t found =
            toResultFile(frame::sqlText(kLockedRow), {Stock_No, CellNo, MatCode, MatType, LotNo});
        if (!tx.ok() || found < 0) return kWriteFailed;
        if (found > 0) {
            execute(frame::sqlText(kOverwrite),
                    {quantity, dateOrNow(FirstInDate), now, Period, Stock_No, CellNo, LotNo, MatCode, MatType});
        } else {
            const std::string shelf = firstRow(frame::sqlText(detail::kShelf), {Stock_No});
            if (const std::int32_t refusal = shelfRefusal(shelf, CellNo); refusal != kBooked)
                return refusal == kNotAShelf && !tx.ok() ? kWriteFailed : refusal;
            execute(frame::sqlText(kInsertRow),
                    {Stock_No, CellNo, MixNo, dateOrNow(FirstInDate), now, MatCode, MatType, LotNo, quantity, Period});
        }
        return tx.Commit() ? kBooked : kWriteFailed;
    });
}

std::string Cls_Total::ShelfOf(const std::string& stockNo)
{
    return guardedText("ShelfOf", [&] { return firstRow(frame::sqlText(detail::kShelf), {stockNo}); });
}

std::int32_t Cls_Total::InsertImportedRow(const std::string& shelf)
{
    return guardedAs("InsertItem", 0, [&] {
        if (!rowTextsWritable("InsertItem") || !writable("InsertItem", "t_detail", {{"mixno", MixNo}}))
            return kWriteFailed;
        if (const std::int32_t refusal = shelfRefusal(shelf, CellNo); refusal != kBooked) return refusal;
        const std::int32_t rows =
            changed(frame::sqlText(kImportedRow),
                    {Stock_No, CellNo, MixNo, MatCode, MatType, LotNo, importedQuantity(RealNum), dateOrNow(UpdateDate),
                     memo1, Memo2, Memo3, Memo4, dateOrNow(FirstInDate), Period});
        return rows == 1 ? kBooked : kWriteFailed;
    });
}

std::int32_t Cls_Total::UpdateTotalAndDetail()
{
    return guardedAs("UpdateTotalAndDetail", 0, [&] {
        records::Filters f;
        f.params = {importedQuantity(RealNum),
                    dateOrNow(UpdateDate),
                    memo1,
                    Memo2,
                    Memo3,
                    Memo4,
                    dateOrNow(FirstInDate),
                    Period,
                    Stock_No,
                    CellNo,
                    MatCode,
                    LotNo};
        f.add(MatType, "item_type = ?");
        // The import counts a line as taken only when a row took it: the
        // rows written, none when its look-up's row is gone meanwhile.
        return changed(frame::sqlText(kImportOverwrite) + f.sql, f.params);
    });
}

std::string Cls_Total::UpdDetail(std::int16_t& del)
{
    return book(del, nullptr);
}

std::string Cls_Total::UpdDetail(std::int16_t& del, const std::string& quantityBefore)
{
    return book(del, &quantityBefore);
}

std::string Cls_Total::book(std::int16_t del, const std::string* quantityBefore)
{
    return guardedAs("UpdDetail", std::string(), [&]() -> std::string {
        if (!rowTextsWritable("UpdDetail")) return "-1";
        const std::string quantity = detail::quantityOrFault(RealNum);
        const frame::SqlParams keys{Stock_No, CellNo, MatCode, MatType, LotNo};
        frame::TransactionScope tx(connection_, frame::Claim::Write);
        std::string current;
        const std::int32_t found = frame::RunSql(connection_, frame::forms().expand(frame::sqlText(kLockedQuantity)),
                                                 keys, current, frame::kPlainBuffer);
        if (!tx.ok() || found < 0) return "-1";
        if (quantityBefore && !detail::sameStoredQuantity(found > 0 ? current : "0", *quantityBefore)) return "-2";
        const frame::SqlValue now = frame::SqlValue::timestamp(frame::NowText());
        if (found > 0 && del && quantity == "0") {
            const stockrows::Statement gone = stockrows::deleteRow({Stock_No, CellNo, MatCode, MatType, LotNo});
            execute(gone.text, gone.params);
        } else if (found > 0) {
            execute(frame::sqlText(kSetQuantity), {quantity, now, Stock_No, CellNo, MatCode, MatType, LotNo});
        } else {
            execute(frame::sqlText(kNewRow), {Stock_No, CellNo, MatCode, MatType, LotNo, quantity, now, Period});
        }
        return tx.Commit() ? std::string() : std::string("-1");
    });
}

Cls_Total::LotsSaved Cls_Total::UpdItemLots(const std::vector<LotCorrection>& lots)
{
    // The whole save runs again when the terminals' bookings of the same
    // rows made the database refuse it.
    return frame::RetryConflicts(connection_, [&] {
        LotsSaved saved;
        frame::TransactionScope tx(connection_, frame::Claim::Write);
        for (; saved.stoppedAt < lots.size(); ++saved.stoppedAt) {
            const LotCorrection& lot = lots[saved.stoppedAt];
            ResetBookingFields();
            Stock_No = lot.stockNo;
            CellNo = lot.cellNo;
            LotNo = lot.lotNo;
            Period = lot.period;
            RealNum = lot.realNum;
            // UpdDetail answers a trapped fault (a quantity that is no
            // number) as it answers success; such a lot must stop the save.
            const bool number = guardedAs("UpdItemLots", false, [&] {
                static_cast<void>(detail::quantityOrFault(lot.realNum));
                return true;
            });
            std::int16_t del = lot.deleted ? -1 : 0;
            saved.result = number ? UpdDetail(del, lot.quantityRead) : "-1";
            if (saved.result.empty() && !tx.ok()) saved.result = "-1";
            if (!saved.result.empty()) return saved;  // the scope rolls back
        }
        if (!tx.Commit()) saved.result = "-1";
        return saved;
    });
}

void Cls_Total::ResetBookingFields()
{
    for (std::string* f : {&MixNo, &RealNum, &UpdateDate, &FirstInDate, &Period, &memo1, &Memo2, &Memo3, &Memo4})
        f->clear();
}

}  // namespace stock
