// The stocktaking class, its writes and the daily close.
#include "warehouse/stocktaking/check.h"

#include "check_sql.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "wmscore/stockrows/stock_rows.h"
#include "warehouse/users/person.h"

#include <cmath>
#include <cstdio>

namespace stocktaking {
namespace {

using frame::SqlValue;

// Lines of one number and line, while they still have the status they were
// loaded with.
constexpr const char* kLoadedLine = " WHERE orderno = ? AND indexno = ? AND coalesce(status, '0') = ?";

// Thirteen values are bound: the ten that AddNew puts first in both inserts, then orderdate,
// realnum and operateid. procflag '1' and status '0' are fixed in the text, so the object's Status
// has no effect on a new instruction.
const frame::DialectSql kAddInstruction = frame::same(
    "INSERT INTO t_check (orderno, indexno, lotno, period, item_code, item_type, stock_no, cell_no, mix_no, "
    "reason_code, orderdate, realnum, procflag, operateid, status) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '1', ?, "
    "'0')");
const frame::DialectSql kAddConfirmed = frame::same(
    "INSERT INTO t_check (orderno, indexno, lotno, period, item_code, item_type, stock_no, cell_no, mix_no, "
    "reason_code, realnum, realdate, status, oldnum, procflag) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '1')");
// A line loaded with status '0' leaves here with '3', so a second run that still holds '0' matches
// no row. The six values set come before the three of the WHERE, and addressed() relies on that
// order.
const std::string kConfirmLine =
    std::string(
        "UPDATE t_check SET realnum = ?, realdate = ?, stock_no = ?, cell_no = ?, mix_no = ?, status = '3', "
        "oldnum = ?") +
    kLoadedLine;
const std::string kEditInstruction =
    std::string(
        "UPDATE t_check SET period = ?, item_code = ?, item_type = ?, stock_no = ?, cell_no = ?, mix_no = ?, "
        "reason_code = ?") +
    kLoadedLine;
// The WHERE names number and line but no lot, so all lots stored under that line in the loaded
// status go together; the edit above reaches them the same way.
const std::string kDeleteLine = std::string("DELETE FROM t_check") + kLoadedLine;
const frame::DialectSql kLineLot =
    frame::same("SELECT 1 FROM t_check WHERE orderno = ? AND indexno = ? AND coalesce(lotno, '') = ? LIMIT 1");

// These five columns pick out a stock row. The values are bound in this order, after those of a
// SET; lotno is compared without coalesce, so a NULL lot matches nothing.
constexpr const char* kStockRow =
    " WHERE stock_no = ? AND cellno = ? AND item_code = ? AND item_type = ? AND lotno = ?";
const std::string kFindStockRow = std::string("SELECT 1 FROM t_detail") + kStockRow;
const frame::DialectSql kAddStockRow = frame::same(
    "INSERT INTO t_detail (stock_no, cellno, item_code, item_type, lotno, period, realnum, updatedate) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
const std::string kSetStockRow = std::string("UPDATE t_detail SET realnum = ?, updatedate = ?") + kStockRow;
// Neither warehouse, cell nor lot is asked for: the item's stock rows go in all of them, whatever
// StockNo, CellNo and LotNo hold.
const frame::DialectSql kDeleteItemRows = frame::same("DELETE FROM t_detail WHERE item_code = ? AND item_type = ?");

// The close takes the table's rows whole: on the server nobody may write
// lines between the copy and the delete; the file database's write claim
// already keeps other writers out.
const frame::DialectSql kHoldLines = frame::serverOnly("LOCK TABLE t_check IN EXCLUSIVE MODE");
const frame::DialectSql kEmptyLines = frame::same("DELETE FROM t_check");

// The copy into the work history: each line numbered after the stocktaking
// history its number already has. The edition's columns differ only in the
// subindex, the type flag and the four further memos.
struct HistoryEdition {
    const char* subindex;
    const char* typeflag;
    // Starts with a comma when filled, and needs as many names as memoValues has values; otherwise
    // the INSERT's column and value counts differ.
    const char* memoColumns;
    const char* memoValues;
};
constexpr HistoryEdition kStandardHistory{
    .subindex = "1",
    .typeflag = "CASE WHEN substr(c.orderno, 1, 2) IN ('HT', 'DC') THEN '2' ELSE '0' END",
    .memoColumns = "",
    .memoValues = ""};
constexpr HistoryEdition kYqHistory{
    .subindex = "0", .typeflag = "''", .memoColumns = ", memo5, memo6, memo7, memo8", .memoValues = ", '', '', '', ''"};

std::string historyCopy(const HistoryEdition& e)
{
    return std::string(
               "INSERT INTO t_history (orderno, indexno, subindex, datadate, item_code, item_type, stock_no, "
               "cell_no, mix_no, lotno, denotenum, realnum, orderdate, realdate, sup_dest_code, reason_code, "
               "period, groupno, memo1, memo2, memo3, memo4") +
           e.memoColumns +
           ", procflag, status, typeflag, sag_ku, operateid, goods_code, goods_lotno, workflg) "
           "SELECT c.orderno, c.indexno + coalesce(h.top, 0), " +
           e.subindex + ", " + Cls_Check::CheckDateText("?") +
           ", c.item_code, c.item_type, c.stock_no, c.cell_no, c.mix_no, c.lotno, 0, c.realnum, NULL, c.realdate, "
           "'', c.reason_code, c.period, '', '', '', '', ''" +
           e.memoValues + ", c.procflag, c.status, " + e.typeflag +
           ", '3', c.operateid, '', '', '0' FROM t_check c LEFT JOIN (SELECT orderno, max(indexno) AS top "
           "FROM t_history WHERE sag_ku = '3' AND orderno IN (SELECT orderno FROM t_check) GROUP BY orderno) h "
           "ON h.orderno = c.orderno";
}

// Quantities are kept to the columns' three decimals on both databases.
SqlValue quantityValue(double v)
{
    char text[64];
    // 2.5 prints as 2.500 and 12 as 12.000; the zeros and a bare point are then cut. std::round
    // sends halves away from zero.
    std::snprintf(text, sizeof text, "%.3f", std::round(v * 1000) / 1000);
    std::string t = text;
    t.erase(t.find_last_not_of('0') + 1);
    if (t.back() == '.') t.pop_back();
    // -0.0001 rounds to negative zero and would otherwise be stored as "-0".
    if (t == "-0") t = "0";
    return SqlValue::decimal(t);
}

SqlValue whenValue(const std::string& text)
{
    return SqlValue::timestamp(frame::BoundDateTime(text));
}

}  // namespace

Cls_Check::Cls_Check() : records::RecordBase("Cls_Check") {}

// Returns SQL text, not a date: the expression may be a column or a placeholder, as in
// historyCopy, where "?" is passed in and bound later.
std::string Cls_Check::CheckDateText(const std::string& expression)
{
    return frame::forms().dateText(expression);
}

std::string Cls_Check::CheckYmdText(const std::string& expression)
{
    return frame::forms().dateKey(expression);
}

std::string Cls_Check::CheckSameDay(const std::string& a, const std::string& b)
{
    return frame::forms().sameDay(a, b);
}

// Inserts the object's fields as an instruction or, with confirmation, as a line already counted.
// Both ways return 1 when the insert went through and kFailed when a field does not fit its column
// or the database refuses.
std::int32_t Cls_Check::AddNew(bool confirmation)
{
    return guarded("AddNew", [&]() -> std::int32_t {
        if (confirmation && Status.empty()) Status = kConfirmed;
        if (!fits("AddNew", "t_check",
                  {{"orderno", OrderNo},
                   {"lotno", LotNo},
                   {"period", Period},
                   {"item_code", Item_Code},
                   {"item_type", Item_Type},
                   {"stock_no", StockNo},
                   {"cell_no", CellNo},
                   {"mix_no", MixNo},
                   {"reason_code", Reason_Code},
                   {"orderdate", OrderDate},
                   {"status", Status}}))
            return records::kFailed;
        // The order is that of the first ten columns in both inserts; a change here has to be made
        // in both statements.
        frame::SqlParams p{
            OrderNo,    SqlValue::integer(IIndex), LotNo, Period, Item_Code, Item_Type, StockNo, CellNo, MixNo,
            Reason_Code};
        if (confirmation) {
            p.insert(p.end(), {quantityValue(RealNum), whenValue(RealDate), Status, quantityValue(OldNum)});
            return execute(frame::sqlText(kAddConfirmed), p) ? 1 : records::kFailed;
        }
        const std::string& user = users::loginUser().id;
        if (!fits("AddNew", "t_check", {{"operateid", user}})) return records::kFailed;
        p.insert(p.end(), {OrderDate, quantityValue(RealNum), user});
        return execute(frame::sqlText(kAddInstruction), p) ? 1 : records::kFailed;
    });
}

// Runs a statement that ends in kLoadedLine, whose three values are appended here. Answers 1 when
// rows changed, 0 when no line still had the loaded status, and kFailed after a database failure,
// the one case that shows a box.
std::int32_t Cls_Check::addressed(const char* operation, const std::string& sql, frame::SqlParams params,
                                  const char* failureBox)
{
    // loadedStatus is bound, not Status, so changing Status on the object does not alter which
    // line is matched.
    params.insert(params.end(), {OrderNo, SqlValue::integer(IIndex), loadedStatus});
    const std::int32_t rows = changed(sql, params);
    if (rows < 0) {
        frame::ErrorBox(failureBox);
        return records::kFailed;
    }
    if (rows == 0)
        frame::LogLine(frame::kLogError, std::string("【Cls_Check.") + operation + "】" + OrderNo + "-" +
                                             std::to_string(IIndex) + " は状態が変わったため変更しません");
    return rows > 0 ? 1 : 0;
}

std::int32_t Cls_Check::Update(bool confirmation)
{
    return guarded("Update", [&]() -> std::int32_t {
        if (!fits("Update", "t_check",
                  {{"period", Period},
                   {"item_code", Item_Code},
                   {"item_type", Item_Type},
                   {"stock_no", StockNo},
                   {"cell_no", CellNo},
                   {"mix_no", MixNo},
                   {"reason_code", Reason_Code}}))
            return records::kFailed;
        if (confirmation)
            return addressed(
                "Update", kConfirmLine,
                {quantityValue(RealNum), whenValue(RealDate), StockNo, CellNo, MixNo, quantityValue(OldNum)},
                records::kUpdateFailedBox);
        return addressed("Update", kEditInstruction,
                         {Period, Item_Code, Item_Type, StockNo, CellNo, MixNo, Reason_Code},
                         records::kUpdateFailedBox);
    });
}

std::int32_t Cls_Check::Delete()
{
    return guarded("Delete", [&] { return addressed("Delete", kDeleteLine, {}, records::kDeleteFailedBox); });
}

// Answers 1 when the lot is still free on this line. Only an exact 0 from anyRow passes, so a
// found row and a failed query both end in kFailed.
std::int32_t Cls_Check::ChkIndex()
{
    return guarded("ChkIndex", [&]() -> std::int32_t {
        const std::int32_t found = anyRow(frame::sqlText(kLineLot), {OrderNo, SqlValue::integer(IIndex), LotNo});
        return found == 0 ? 1 : records::kFailed;
    });
}

std::int32_t Cls_Check::DetailAdd()
{
    return guarded("DetailAdd", [&]() -> std::int32_t {
        if (!fits("DetailAdd", "t_detail",
                  {{"stock_no", StockNo},
                   {"cellno", CellNo},
                   {"item_code", Item_Code},
                   {"item_type", Item_Type},
                   {"lotno", LotNo},
                   {"period", Period}}))
            return records::kFailed;
        // A query that failed is treated like a row that exists: no insert is tried unless the
        // answer is exactly 0.
        if (anyRow(kFindStockRow, {StockNo, CellNo, Item_Code, Item_Type, LotNo}) != 0) return records::kFailed;
        return execute(frame::sqlText(kAddStockRow), {StockNo, CellNo, Item_Code, Item_Type, LotNo, Period,
                                                      quantityValue(RealNum), SqlValue::timestamp(frame::NowText())})
                   ? 1
                   : records::kFailed;
    });
}

std::int32_t Cls_Check::DetailUpd()
{
    return guarded("DetailUpd", [&]() -> std::int32_t {
        return execute(kSetStockRow, {quantityValue(RealNum), SqlValue::timestamp(frame::NowText()), StockNo, CellNo,
                                      Item_Code, Item_Type, LotNo})
                   ? 1
                   : records::kFailed;
    });
}

std::int32_t Cls_Check::DetailDel()
{
    return guarded("DetailDel", [&]() -> std::int32_t {
        return execute(frame::sqlText(kDeleteItemRows), {Item_Code, Item_Type}) ? 1 : records::kFailed;
    });
}

std::int32_t Cls_Check::TotalUpd()
{
    // Cleared first, so that a failed run does not leave the count of an earlier one for
    // ConfirmLine to read.
    stockRowsReplaced_ = 0;
    return guarded("TotalUpd", [&]() -> std::int32_t {
        const stockrows::Statement count = stockrows::countRow({StockNo, CellNo, Item_Code, Item_Type, LotNo},
                                                               *quantityValue(RealNum).value, frame::NowText());
        const std::int32_t rows = changed(count.text, count.params);
        if (rows < 0) return records::kFailed;
        // Zero rows is a success here; ConfirmLine tells the two apart through this member.
        stockRowsReplaced_ = rows;
        return 1;
    });
}

ConfirmResult Cls_Check::ConfirmLine()
{
    // Run again whole when the terminals' bookings of the same stock row
    // made the database refuse it.
    return frame::RetryConflicts(connection_, [&] {
        frame::TransactionScope scope(connection_, frame::Claim::Write);
        // The line goes first because its status check decides whether the stock row may be
        // touched at all.
        const std::int32_t line = Update(true);
        if (line == 0) return ConfirmResult::Taken;  // the scope rolls back: nothing was written
        if (line < 0 || TotalUpd() < 0 || !scope.Commit()) return ConfirmResult::Failed;
        // The commit has already happened: with NoStockRow the line stays confirmed although no
        // stock row took the count.
        return stockRowsReplaced_ > 0 ? ConfirmResult::Confirmed : ConfirmResult::NoStockRow;
    });
}

std::int32_t Cls_Check::BackToHistory()
{
    return guarded("BackToHistory", [&]() -> std::int32_t {
        const bool yq = frame::program().EditionKey == "YQ";
        // One time is bound for the whole copy. The result is the number of lines copied, which
        // the close compares with the number deleted.
        return changed(historyCopy(yq ? kYqHistory : kStandardHistory), {SqlValue::timestamp(frame::NowText())});
    });
}

std::int32_t Cls_Check::DeleteDataForReport()
{
    return guarded("DeleteDataForReport", [&] { return changed(frame::sqlText(kEmptyLines), {}); });
}

std::int32_t Cls_Check::BackToHistoryAndEmpty()
{
    return guarded("BackToHistoryAndEmpty", [&]() -> std::int32_t {
        frame::TransactionScope scope(connection_, frame::Claim::Write);
        const char* hold = frame::sqlText(kHoldLines);
        if (*hold && !execute(hold, {})) return records::kFailed;
        const std::int32_t copied = BackToHistory();
        if (copied < 0) return records::kFailed;
        const std::int32_t deleted = DeleteDataForReport();
        // Both counts must agree: 12 copied and 13 deleted would mean a line lost without history,
        // so the function returns before Commit and the scope undoes both steps. An empty table
        // gives 0 and 0 and commits.
        if (deleted != copied || !scope.Commit()) return records::kFailed;
        return copied;
    });
}

}  // namespace stocktaking
