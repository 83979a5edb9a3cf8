// Production order lines: numbering, storing, changing and the recipe
// weight that the batch figures divide by.
#include "warehouse/production/produce.h"

#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "wmscore/stockrows/stock_rows.h"
#include "warehouse/values/text.h"

#include <cmath>
#include <cstdio>

namespace production {
namespace {

constexpr const char* kTable = "t_product";
// Numbered orders of one day: D followed by 0001 to 9999.
constexpr int kLastDailyNumber = 9999;

// Relies on the text starting with "YYYY-MM-DD": the first ten characters without their dashes
// give the eight digits that numbered orders begin with.
std::string dayDigits(const std::string& now)
{
    std::string d;
    for (char c : now.substr(0, 10))
        if (c != '-') d += c;
    return d;
}

}  // namespace

Cls_produce::Cls_produce() : RecordBase("Cls_produce") {}

double Cls_produce::recipeWeight(const std::string& product) const
{
    // The count makes the query answer with one row even for a product without recipe lines, so an
    // empty answer can only mean a failed read and is raised instead of passing for weight 0. A
    // material missing from t_item has no unit and is added as it stands. Two of a '02' material
    // and 500 of another give 2000 + 500 = 2500.
    const std::string sql =
        "SELECT count(*), coalesce(sum(CASE WHEN i.unit_code = '02' THEN r.num * 1000 ELSE r.num END), 0) "
        "FROM t_relation r LEFT JOIN t_item i ON i.code = r.sub_cd AND i.type = r.sub_tp "
        "WHERE r.parent_cd = ? AND (r.mode_flg = '0' OR r.mode_flg = '' OR r.mode_flg IS NULL)";
    const std::string row = firstRow(sql, {product});
    if (row.empty()) throw records::RecordFault("レシピの重量を読めません: " + product);
    return values::ToDoubleOrZero(frame::NthField(row, 2, "\t"));
}

double Cls_produce::GetBatchWeight()
{
    double f = 0;
    try {
        f = recipeWeight(Item_Code);
    } catch (const records::RecordFault&) {
        return 1;  // the failed query is logged by RunSql
    }
    const double kg = f / 1000;
    // The 1 keeps the result usable as a divisor. A recipe of 2500 g gives 2.5, while a sum of 0
    // or less gives the same 1 as a failed read, so a caller cannot tell these apart.
    return kg > 0 ? kg : 1;
}

bool Cls_produce::IsOrderNoExist()
{
    return guardedAs<bool>("IsOrderNoExist", false, [&] {
        // Any line: the order screen stores its lines from 0, the import
        // from 1.
        if (anyRow("SELECT 1 FROM t_product WHERE orderno = ?", {OrderNo}) == 1) return true;
        // Without setMixingLines this source is passed over, and only t_product and the history
        // decide.
        if (mixing_ && mixing_->HasOrder(OrderNo)) return true;
        return anyRow("SELECT 1 FROM t_history WHERE orderno = ?", {OrderNo}) == 1;
    });
}

std::string Cls_produce::OfferOrderNo(const std::string& date, int kind, std::int32_t group,
                                      const std::function<void()>& waiting)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", group);
    // The date is cut by position, and one shorter than eight characters makes substr throw. The
    // group is padded but not cut, so 7 becomes 007 and 1000 keeps four digits. Kind 1 and group 7
    // give YYYYMMDD1007.
    const std::string base = date.substr(0, 4) + date.substr(5, 2) + date.substr(8, 2) + std::to_string(kind) + digits;
    OrderNo = base;
    // IsOrderNoExist looks up the member OrderNo, so each candidate must be stored there before
    // the next test. After YYYYMMDD1007 comes YYYYMMDD10071. The offer reserves nothing; AddNew
    // looks in t_product again under its lock.
    for (int counter = 1; IsOrderNoExist(); ++counter) {
        OrderNo = base + std::to_string(counter);
        waiting();
    }
    return OrderNo;
}

// Must run inside AddNew's transaction after the day's lock is taken, or two writers could read
// the same highest number.
std::string Cls_produce::numberedOrder() const
{
    const std::string day = dayDigits(frame::NowText());
    const std::string highest =
        firstField("SELECT max(orderno) FROM t_product WHERE orderno BETWEEN ? AND ?", {day + "0000", day + "9999"});
    // The zero padding lets the text maximum stand for the highest number. A highest number ending
    // in 0012 gives 0013, a day without orders starts at 0001, and after 9999 the empty result
    // makes AddNew fail.
    const int counter = highest.size() >= 4 ? values::ToLongOrZero(highest.substr(highest.size() - 4)) + 1 : 1;
    if (counter > kLastDailyNumber) return {};
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d", counter);
    return day + digits;
}

std::int32_t Cls_produce::nextIndexNo() const
{
    const double highest =
        values::ToDoubleOrZero(firstField("SELECT max(indexno) FROM t_product WHERE orderno = ?", {OrderNo}));
    // The last line number given out is 32767. An order without lines reads as 0 and starts at 1.
    if (highest + 1 > INT16_MAX) throw records::RecordFault("行番号が 32767 を超えます: " + OrderNo);
    return static_cast<std::int32_t>(std::floor(highest)) + 1;
}

std::int32_t Cls_produce::AddNew(bool numbering, bool)
{
    return guarded("AddNew", [&]() -> std::int32_t {
        // The number is taken and the line inserted under one lock, so
        // that two imports never number the same order.
        frame::TransactionScope scope(connection_, frame::Claim::Write);
        const std::string day = dayDigits(frame::NowText());
        // A numbered order is locked by its day, since its number is not known yet, any other by
        // its own number. The lock has to come before the look-ups below, because their answers
        // must still hold when the line is inserted.
        if (const auto lock = stockrows::lockOrder(frame::dialect(), kTable, numbering ? day : OrderNo))
            if (!execute(lock->text, lock->params)) return records::kFailed;
        // Any answer but a clear 0 counts as taken, and the product check below wants a clear 1,
        // so a look-up that gives neither stops the insert in both cases.
        if (!OrderNo.empty() && anyRow("SELECT 1 FROM t_product WHERE orderno = ?", {OrderNo}) != 0)
            return records::kFailed;
        if (anyRow("SELECT 1 FROM " + table() + " WHERE code = ?", {Item_Code}) != 1) return -2;
        if (Status.empty()) Status = "0";
        if (numbering) {
            if (OrderNo.empty()) {
                const std::string number = numberedOrder();
                if (number.empty()) {
                    frame::LogLine(frame::kLogError, "【Cls_produce::AddNew】本日の生産指示番号が 9999 を超えました。");
                    return records::kFailed;
                }
                OrderNo = number;
            }
            IIndex = std::to_string(nextIndexNo());
        }
        if (!writable("AddNew", kTable,
                      {{"orderno", OrderNo},
                       {"product_code", Item_Code},
                       {"memo1", memo1},
                       {"memo2", Memo2},
                       {"memo3", Memo3},
                       {"status", Status},
                       {"lotno", LotNo},
                       {"operateid", UserId}}))
            return records::kFailed;
        const frame::SqlValue date = frame::SqlValue::timestamp(frame::BoundDateTime(OrderDate));
        // The numbered insert does not name lotno and operateid, so these columns get the table's
        // defaults and LotNo and UserId are not stored.
        const bool ok = numbering
                            ? execute(
                                  "INSERT INTO t_product (orderno, product_code, orderdate, denotenum, memo1, memo2, "
                                  "memo3, status, indexno, batchweight) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                                  {OrderNo, Item_Code, date, decimalValue(RealNum), memo1, Memo2, Memo3, Status,
                                   frame::SqlValue::integer(IIndex), decimalValue(Ebatchnum)})
                            : execute(
                                  "INSERT INTO t_product (orderno, product_code, orderdate, denotenum, memo1, memo2, "
                                  "memo3, status, indexno, lotno, operateid, batchweight) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                                  {OrderNo, Item_Code, date, decimalValue(RealNum), memo1, Memo2, Memo3, Status,
                                   frame::SqlValue::integer(IIndex), LotNo, UserId, decimalValue(Ebatchnum)});
        // The line counts as inserted only once the commit has succeeded too.
        return ok && scope.Commit() ? 1 : records::kFailed;
    });
}

std::int32_t Cls_produce::Update(std::int16_t mode)
{
    return guarded("Update", [&]() -> std::int32_t {
        if (!writable("Update", kTable,
                      {{"product_code", Item_Code},
                       {"lotno", LotNo},
                       {"memo1", memo1},
                       {"memo2", Memo2},
                       {"memo3", Memo3},
                       {"operateid", UserId},
                       {"status", Status}}))
            return records::kFailed;
        const frame::SqlValue line = frame::SqlValue::integer(IIndex);
        // Mode 1 leaves the other columns as stored, so it can be used when only the key and
        // Status are set. Any other mode writes all the members listed, and each must hold the
        // line's current value first.
        const bool ok = mode == 1 ? execute("UPDATE t_product SET status = ? WHERE orderno = ? AND indexno = ?",
                                            {Status, OrderNo, line})
                                  : execute(
                                        "UPDATE t_product SET product_code = ?, denotenum = ?, lotno = ?, memo1 = ?, "
                                        "memo2 = ?, memo3 = ?, operateid = ?, status = ?, batchweight = ? "
                                        "WHERE orderno = ? AND indexno = ?",
                                        {Item_Code, decimalValue(RealNum), LotNo, memo1, Memo2, Memo3, UserId, Status,
                                         decimalValue(Ebatchnum), OrderNo, line});
        if (ok) return 1;
        frame::ErrorBox(records::kUpdateFailedBox);
        return records::kFailed;
    });
}

std::int32_t Cls_produce::Delete()
{
    return guarded("Delete", [&]() -> std::int32_t {
        // The key is order number and line number together, so the order's other lines stay and
        // keep their numbers.
        if (execute("DELETE FROM t_product WHERE orderno = ? AND indexno = ?",
                    {OrderNo, frame::SqlValue::integer(IIndex)}))
            return 1;
        frame::ErrorBox(records::kDeleteFailedBox);
        return records::kFailed;
    });
}

std::int32_t Cls_produce::SaveLine(const OrderLine& shown, bool fresh)
{
    OrderNo = shown.orderNo;
    OrderDate = shown.date;
    RealNum = values::ToDoubleOrZero(shown.quantity);
    memo1 = shown.memo1;
    Memo2 = shown.memo2;
    Memo3 = shown.memo3;
    LotNo = shown.lot;
    Item_Code = shown.code;
    UserId = shown.userId;
    // Ebatchnum carries the batch weight in kg, not a count: AddNew and Update write it to
    // batchweight.
    Ebatchnum = values::ToDoubleOrZero(shown.weight);
    if (fresh) {
        IIndex = "1";
        Status = "0";
        return AddNew(false, false);
    }
    IIndex = shown.line;
    Status = shown.status.empty() ? "0" : shown.status;
    return Update(0);
}

LineExport Cls_produce::ExportLine(const OrderLine& shown, const std::string& date)
{
    OrderNo = shown.orderNo;
    // OrderDate gets the screen's date, while Export below is given the line's own date to find
    // the open lines by.
    OrderDate = date;
    // Here RealNum is the exact batch count, whereas SaveLine puts the quantity in it. An
    // Update(0) on this object straight afterwards would store the count as the line's quantity.
    RealNum = values::ToDoubleOrZero(shown.exact);
    const double batches = values::ToDoubleOrZero(shown.batches);
    // The range is tested on the shown count and before the status, so a processed line showing
    // 100 is reported as out of range. Whether there is a batch is decided by the exact count:
    // 0.04 shown as 0 is still expanded.
    if (batches >= 100 || batches < 0) return LineExport::BatchesOutOfRange;
    if (RealNum <= 0 || shown.status == "1") return LineExport::NotExpanded;
    memo1 = shown.memo1;
    Memo2 = shown.memo2;
    Memo3 = shown.memo3;
    IIndex = shown.line;
    UserId = shown.userId;
    // Export writes the line's status with its work, in one transaction.
    return Export(OrderNo, shown.date) > 0 ? LineExport::Expanded : LineExport::Refused;
}

std::int32_t Cls_produce::GetLotD()
{
    return guarded("GetLotD", [&] {
        // The product table is joined strictly, so a line whose code is not in TableName drops out
        // of the list. A missing class or unit only leaves its name empty.
        return toResultFile(
            "SELECT '', '', p.product_code, c.name, g.symbol, g.name, p.lotno, " +
                frame::forms().dateText("p.orderdate") +
                ", p.denotenum, g.std_value, u.name, p.memo1, p.memo2, p.memo3, p.status, '0', '', p.indexno "
                "FROM t_product p JOIN " +
                table() +
                " g ON g.code = p.product_code LEFT JOIN t_goods_class c ON c.code = g.class_code "
                "LEFT JOIN t_unit u ON u.code = g.unit_code WHERE p.orderno = ? ORDER BY p.indexno",
            {OrderNo});
    });
}

}  // namespace production
