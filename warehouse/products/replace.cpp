// Goods version replacements (t_replace): the rows of an order, the range
// listing, the status changes, the goods that stand for a group and
// version now, and the one-unit stock moves of the goods taken out and put
// in, booked in one stock row and its cell row.
#include "warehouse/products/products.h"

#include "warehouse/frame/messages.h"
#include "warehouse/goodslines/goods_line.h"
#include "wmscore/stockrows/stock_rows.h"

#include <charconv>

namespace products {
namespace {

using frame::SqlParams;
using frame::SqlValue;

constexpr const char* kPlace = "Cls_Replace";
constexpr const char* kShortBox = "在庫が足りないため出庫できません。倉庫・棚・ロットを確認してください。";

// The LIKE escaping the goods lines use, so that a typed '%' or '_' is
// matched as itself.
struct Like : goodslines::GoodsLine {
    using goodslines::GoodsLine::likeEscaped;
};

// Joined to the SELECT, UPDATE and DELETE texts below. Its two placeholders come last in each
// statement, so the values of a SET list are pushed before those of key().
constexpr const char* kKey = " WHERE orderno = ? AND indexno = ?";

// The goods of the rows that count: the new goods of a replacement in
// effect, the old goods of one rolled back; the latest first.
constexpr const char* kLatest =
    "SELECT goods FROM (SELECT destgoods AS goods, orderno, indexno, group_no, ver_no FROM t_replace "
    "WHERE status = '3' UNION ALL SELECT srcgoods AS goods, orderno, indexno, group_no, ver_no FROM t_replace "
    "WHERE status = '4') r WHERE group_no = ? AND ver_no = ? ORDER BY orderno DESC, indexno DESC LIMIT 1";

// What the stock row holds, held on the server until the move commits.
const frame::DialectSql kOnHand = frame::forUpdate(
    "SELECT coalesce(realnum, 0) FROM t_detail WHERE stock_no = ? AND cellno = ? AND item_code = ? AND "
    "item_type = ? AND lotno = ?");
// The cell row that keeps the goods follows the stock row.
constexpr const char* kCellIn =
    "UPDATE t_total SET realnum = coalesce(realnum, 0) + ?, innum = coalesce(innum, 0) + ?, lastindate = ? "
    "WHERE stock_no = ? AND cellno = ? AND item_code = ? AND item_type = ?";
// Takes its values in the same order as kCellIn, so move fills one list for either: the amount
// twice, the time, then stock, cell, goods and type. The lot is no part of the cell row's address.
constexpr const char* kCellOut =
    "UPDATE t_total SET realnum = coalesce(realnum, 0) - ?, outnum = coalesce(outnum, 0) + ?, lastoutdate = ? "
    "WHERE stock_no = ? AND cellno = ? AND item_code = ? AND item_type = ?";

// Reads the whole text as an integer or throws. "12" gives 12, while an empty text, "12a" and a
// number too large for long long are refused, so a mistyped line number never addresses another
// row.
SqlValue wholeNumberValue(const std::string& text)
{
    long long n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // from_chars stops at the first character it can't use and still reports success, so "12a" is
    // caught only by comparing end with the end of the text.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        throw records::RecordFault("行番号が整数ではありません: [" + text + "]");
    return SqlValue::integer(n);
}

// Gives 0 for a text that is not wholly a number. move compares the result with 1, so an
// unreadable stock figure counts as nothing on hand.
double numberOf(const std::string& text)
{
    double n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    return ec == std::errc() && end == text.data() + text.size() ? n : 0;
}

}  // namespace

Cls_Replace::Cls_Replace() : records::RecordBase(kPlace) {}

// The values for kKey, in its order: orderno, then indexno. It throws when IndexNo is no integer,
// before the statement that needs it is run.
SqlParams Cls_Replace::key() const
{
    return {OrderNo, wholeNumberValue(IndexNo)};
}

std::int32_t Cls_Replace::GetDatList()
{
    return guardedAs<std::int32_t>("GetDatList", 0, [&] {
        // indexno is selected as well as sorted on, since a SELECT DISTINCT may order only by what
        // it selects. It also keeps two rows apart that agree in all but their index.
        return toResultFile(
            "SELECT DISTINCT group_no, ver_no, srcgoods, destgoods, status, indexno FROM t_replace "
            "WHERE orderno = ? ORDER BY indexno",
            {OrderNo});
    });
}

// Both bounds are compared with orderno and both are included. Rows with status '0', as AddNew
// stores for flag 0, and '2', as DoLess sets, are not listed.
std::int32_t Cls_Replace::GetDatList2(const std::string& DateTime, const std::string& DateTime2,
                                      const std::string& group, const std::string& version, const std::string& dest)
{
    return guardedAs<std::int32_t>("GetDatList2", 0, [&] {
        records::Filters f;
        // Adds one condition per filter that was filled in; an empty one adds nothing and so
        // matches all rows. "AB" is bound as "%AB%". The column name goes into the SQL text
        // itself, so it must stay a literal from the calls below.
        const auto contains = [&](const std::string& text, const char* column) {
            if (text.empty()) return;
            f.sql += std::string(" AND ") + column + " LIKE ? ESCAPE '\\'";
            f.params.push_back("%" + Like::likeEscaped(text) + "%");
        };
        contains(group, "group_no");
        contains(version, "ver_no");
        contains(dest, "destgoods");
        // The range values go first because their placeholders stand before the filters' in the
        // statement.
        SqlParams p{DateTime, DateTime2};
        p.insert(p.end(), f.params.begin(), f.params.end());
        return toResultFile(
            "SELECT orderno, group_no, ver_no, srcgoods, destgoods, status, indexno FROM t_replace "
            "WHERE orderno >= ? AND orderno <= ? AND status IN ('1', '3', '4')" +
                f.sql + " ORDER BY orderno, indexno",
            p);
    });
}

// Stores status '0' for flag 0 and '1' for any other flag. Returns 1, or kFailed after a box has
// told the user why.
std::int32_t Cls_Replace::AddNew(std::int16_t flag)
{
    return guardedAs<std::int32_t>("AddNew", 0, [&]() -> std::int32_t {
        // Read before the transaction opens, so a bad IndexNo throws without a write claim having
        // been taken.
        const SqlParams k = key();
        // The test and the insert see the same table: a second writer of
        // the same pair waits, then finds it.
        frame::TransactionScope scope(connection_, frame::Claim::Write);
        const std::int32_t found = anyRow(std::string("SELECT orderno FROM t_replace") + kKey, k);
        if (found > 0) {
            frame::ErrorBox(records::kExistsBox);
            return records::kFailed;
        }
        // Each step runs only if the one before it succeeded, and the commit comes last. A
        // negative found means the test itself failed; it skips the insert and ends in the
        // add-failed box instead of passing for "no such row".
        const bool ok =
            found == 0 &&
            writable("AddNew", "t_replace",
                     {{"orderno", OrderNo},
                      {"group_no", Group_no},
                      {"ver_no", ver_no},
                      {"srcgoods", SrcGoods},
                      {"destgoods", destgoods}}) &&
            execute(
                "INSERT INTO t_replace (orderno, indexno, group_no, ver_no, srcgoods, destgoods, status) VALUES "
                "(?, ?, ?, ?, ?, ?, ?)",
                {k[0], k[1], Group_no, ver_no, SrcGoods, destgoods, flag == 0 ? "0" : "1"}) &&
            scope.Commit();
        if (ok) return 1;
        frame::ErrorBox(records::kAddFailedBox);
        return records::kFailed;
    });
}

// Changes the group, version and goods of the addressed row. The status is left alone; it has its
// own methods.
std::int32_t Cls_Replace::Update()
{
    return guardedAs<std::int32_t>("Update", 0, [&]() -> std::int32_t {
        SqlParams p{Group_no, ver_no, SrcGoods, destgoods};
        for (auto& v : key()) p.push_back(v);
        const bool ok =
            writable("Update", "t_replace",
                     {{"group_no", Group_no}, {"ver_no", ver_no}, {"srcgoods", SrcGoods}, {"destgoods", destgoods}}) &&
            execute(std::string("UPDATE t_replace SET group_no = ?, ver_no = ?, srcgoods = ?, "
                                "destgoods = ?") +
                        kKey,
                    p);
        if (ok) return 1;
        frame::ErrorBox(records::kUpdateFailedBox);
        return records::kFailed;
    });
}

// Sets the status without touching stock, for DoLess and Built. The WHERE holds only the key, so
// the change does not depend on the status the row has now.
std::int32_t Cls_Replace::setStatus(const char* operation, const char* status)
{
    return guardedAs<std::int32_t>(operation, 0, [&]() -> std::int32_t {
        SqlParams p{status};
        for (auto& v : key()) p.push_back(v);
        if (execute(std::string("UPDATE t_replace SET status = ?") + kKey, p)) return 1;
        frame::ErrorBox(records::kUpdateFailedBox);
        return records::kFailed;
    });
}

// Status '2' takes the row out of GetDatList2 and out of the goods that GetLatestData considers.
std::int32_t Cls_Replace::DoLess()
{
    return setStatus("DoLess", "2");
}

// Status '1' puts the row into GetDatList2, but GetLatestData passes over it until DoOver or
// DoRoll sets '3' or '4'.
std::int32_t Cls_Replace::Built()
{
    return setStatus("Built", "1");
}

std::int32_t Cls_Replace::Delete()
{
    return guardedAs<std::int32_t>("Delete", 0, [&]() -> std::int32_t {
        if (execute(std::string("DELETE FROM t_replace") + kKey, key())) return 1;
        frame::ErrorBox(records::kDeleteFailedBox);
        return records::kFailed;
    });
}

// For a row replacing A by B, status '3' yields B and status '4' yields A. Among several rows of
// the group and version the highest orderno wins, then the highest indexno.
std::string Cls_Replace::GetLatestData()
{
    return guardedText("GetLatestData", [&] { return firstField(kLatest, {Group_no, ver_no}); });
}

// Returns an empty text on success and the message to show otherwise. The status change and both
// moves lie inside one scope, and each early return leaves it without its Commit.
std::string Cls_Replace::statusWithMove(const char* operation, const char* status, bool moveStock, bool forward)
{
    return guardedText(operation, [&]() -> std::string {
        SqlParams p{status};
        for (auto& v : key()) p.push_back(v);
        frame::TransactionScope scope(connection_, frame::Claim::Write);
        // changed is used here for its row count: negative is a failure, 0 means that no row has
        // this key.
        const std::int32_t rows = changed(std::string("UPDATE t_replace SET status = ?") + kKey, p);
        if (rows < 0) return records::kUpdateFailedBox;
        // A row that is not there moves nothing.
        if (moveStock && rows > 0) {
            // In effect: the old goods leave the row and the new ones come;
            // rolled back: the other way round. Either both or neither.
            const std::int32_t out = forward ? move(SrcGoods, SrcType, -1) : move(destgoods, DestType, -1);
            // Only a negative result stops the change. move answers 0 for empty goods, so a
            // replacement with no old goods still brings in the new ones.
            if (out < 0) return kShortBox;
            const std::int32_t in = forward ? move(destgoods, DestType, 1) : move(SrcGoods, SrcType, 1);
            if (in < 0) return records::kUpdateFailedBox;
        }
        return scope.Commit() ? std::string() : std::string(records::kUpdateFailedBox);
    });
}

// With moveStock false only the status changes. With it true, one unit of SrcGoods goes out and
// one of destgoods comes in.
std::string Cls_Replace::DoOver(bool moveStock)
{
    return statusWithMove("DoOver", "3", moveStock, true);
}

std::string Cls_Replace::DoRoll(bool moveStock)
{
    return statusWithMove("DoRoll", "4", moveStock, false);
}

// Answers a yes or no as text, "True" or empty, and not a version number. Rows of any status
// count.
std::string Cls_Replace::GetVerNo()
{
    return guardedText("GetVerNo", [&]() -> std::string {
        return anyRow("SELECT ver_no FROM t_replace WHERE group_no = ? AND destgoods = ?", {Group_no, destgoods}) > 0
                   ? "True"
                   : "";
    });
}

// Books exactly one unit; units gives only the direction, negative for out. Returns 1 when booked,
// 0 when there are no goods to move, and kFailed otherwise.
std::int32_t Cls_Replace::move(const std::string& goods, const std::string& type, int units)
{
    if (goods.empty()) return 0;
    const stockrows::StockKey row{StockNo, CellNo, goods, type, LotNo};
    const SqlParams rowKey{StockNo, CellNo, goods, type, LotNo};
    const std::string now = frame::NowText();
    const SqlValue one = SqlValue::decimal("1");
    const SqlParams cell{one, one, SqlValue::timestamp(now), StockNo, CellNo, goods, type};
    frame::TransactionScope scope(connection_, frame::Claim::Write);
    if (units < 0) {
        // Read inside the write scope, so that the figure still holds when the issue below uses
        // it. An empty result means there is no such stock row. With "0.5" on hand the move is
        // refused; with "1" it goes ahead and leaves 0.
        const std::string held = firstField(frame::sqlText(kOnHand), rowKey);
        if (held.empty() || numberOf(held) < 1) {
            frame::ErrorBox(kShortBox);
            return records::kFailed;
        }
        const stockrows::Statement issue = stockrows::issueFromRow(row, "1", now, now);
        // The stock row and its cell row must change together, so a failure of either returns
        // before the commit.
        if (!execute(issue.text, issue.params) || !execute(kCellOut, cell)) return records::kFailed;
    } else {
        const stockrows::Statement add = stockrows::addToRow(row, "1", now);
        if (!execute(add.text, add.params) || !execute(kCellIn, cell)) return records::kFailed;
    }
    return scope.Commit() ? 1 : records::kFailed;
}

std::int32_t Cls_Replace::OutputGoods()
{
    return guardedAs<std::int32_t>("OutputGoods", records::kFailed, [&] { return move(SrcGoods, SrcType, -1); });
}

std::int32_t Cls_Replace::InputGoods()
{
    return guardedAs<std::int32_t>("InputGoods", records::kFailed, [&] { return move(destgoods, DestType, 1); });
}

}  // namespace products
