/*
 * Turns the properties of one goods-in or goods-out order line into bound SQL statements and
 * reports each result as a small code. The statements are written once with tokens such as {lines}
 * and {partner}, and sideSql puts in the names of the side the object was built with. Most writes
 * run through guardedAs, whose second argument is the answer after a trapped fault. Methods that
 * must respect a terminal's work hold the planned rows first and test the status afterwards,
 * inside one transaction. AddNew_B also changes RealNum, so the stock booking after it depends on
 * that order of calls.
 */
#include "warehouse/goodslines/goods_line.h"

#include "wmscore/stockrows/stock_rows.h"

#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/users/person.h"
#include "warehouse/values/text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace goodslines {
namespace {

using frame::DialectSql;
using frame::SqlParams;

// One row per article master, searched in three directions: by master for its table and key, by
// warehouse kind, and by table name. A new master needs its row here, or masterTable and masterKey
// fall back to the parts master for it.
struct MasterName {
    Master master;
    const char* table;
    const char* kind;  // t_stock.flag1 of warehouses holding it
    const char* key;   // the second key, beside code
};
constexpr std::array<MasterName, 3> kMasters{{
    {Master::Item, "t_item", "0", "type"},
    {Master::SemiGoods, "t_semigoods", "1", "symbol"},
    {Master::Goods, "t_goods", "2", "symbol"},
}};

// Unknown and empty kinds count as parts, so a look-up that finds no warehouse still gives a
// usable master. For example "1" gives SemiGoods, while "0", "" and "21" all give Item.
Master masterOfKind(std::string_view kind)
{
    for (const MasterName& m : kMasters)
        if (kind == m.kind && m.master != Master::Item) return m.master;
    return Master::Item;
}

// Appended to the SET part of an update mode, so that text must not carry a WHERE of its own. The
// typeflag test keeps urgent rows of the same line number out of the update.
const char* const kLineKey = " WHERE orderno = ? AND indexno = ? AND typeflag = '0'";

// The values of a line write in their bound forms.
struct LineValues {
    std::string partner;
    frame::SqlValue denote, real, realDate;
    std::string user;
};

// One update mode: what it sets, from which properties, on which rows.
struct UpdateMode {
    // Ends after its last assignment; updateLine adds the key and the values that belong to it.
    DialectSql set;
    // Must return its values in the order of the markers in set, since they are bound by position
    // alone.
    SqlParams (*values)(const GoodsLine& g, const LineValues& v);
    // Narrows the update to the row whose lot is LotNo; without it every planned row of the line
    // is written.
    bool lotRowOnly;
    // Has changeStockLot called before the line's own update.
    bool stockLotFirst;
};

// A text that is no date surfaces as std::invalid_argument, which is turned into a RecordFault
// here so that callers meet the same kind of fault as for other bad values.
frame::SqlValue bound(const std::string& date)
{
    try {
        return frame::SqlValue::timestamp(frame::BoundDateTime(date));
    } catch (const std::invalid_argument& e) {
        throw records::RecordFault(e.what());
    }
}

// The index is the mode number passed to Update, so entries may be added at the end but not
// reordered. Modes 0 and 2 differ in that 2 leaves denotenum alone and changes the stock lot
// first. Modes 1 and 4 write a fixed status, while 3 takes it from the Status property.
const std::array<UpdateMode, 5> kUpdateModes{{
    {frame::same(
         "UPDATE {lines} SET {partner} = ?, period = ?, item_code = ?, item_type = ?, stock_no = ?, cell_no = ?, "
         "mix_no = ?, denotenum = ?, reason_code = ?, memo1 = ?, memo2 = ?, memo3 = ?, memo4 = ?, status = ?, "
         "procflag = ?, lotno = ?"),
     [](const GoodsLine& g, const LineValues& v) -> SqlParams {
         return {v.partner,     g.Period, g.Item_Code, g.Item_Type, g.StockNo, g.CellNo, g.MixNo,    v.denote,
                 g.Reason_Code, g.memo1,  g.Memo2,     g.Memo3,     g.Memo4,   g.Status, g.ProcFlag, g.LotNo};
     },
     false, false},
    {frame::same("UPDATE {lines} SET status = '2', realnum = ?, realdate = ?, operateid = ?"),
     [](const GoodsLine&, const LineValues& v) -> SqlParams {
         return {v.real, v.realDate, v.user};
     },
     false, false},
    {frame::same(
         "UPDATE {lines} SET {partner} = ?, period = ?, item_code = ?, item_type = ?, stock_no = ?, cell_no = ?, "
         "mix_no = ?, reason_code = ?, lotno = ?, memo1 = ?, memo2 = ?, memo3 = ?, memo4 = ?, status = ?, procflag = "
         "?"),
     [](const GoodsLine& g, const LineValues& v) -> SqlParams {
         return {v.partner, g.Period, g.Item_Code, g.Item_Type, g.StockNo, g.CellNo, g.MixNo,   g.Reason_Code,
                 g.LotNo,   g.memo1,  g.Memo2,     g.Memo3,     g.Memo4,   g.Status, g.ProcFlag};
     },
     false, true},
    // A lot's result goes on its own planned row: a line of several lots
    // keeps each lot's quantity, as the grid reads them back one by one.
    {frame::same("UPDATE {lines} SET status = ?, realnum = ?, realdate = ?, operateid = ?"),
     [](const GoodsLine& g, const LineValues& v) -> SqlParams {
         return {g.Status, v.real, v.realDate, v.user};
     },
     true, false},
    {frame::same("UPDATE {lines} SET status = '0', realdate = ?, operateid = ?"),
     [](const GoodsLine&, const LineValues& v) -> SqlParams {
         return {v.realDate, v.user};
     },
     true, false},
}};

// The columns an edit of one stored row sets, in their bound forms; which
// of the optional ones a row owns, the caller says.
enum class RowPart { Always, Quantity, Period, MixNo };
// Holds the values that are computed once per edit instead of being read straight from a property.
struct RowBound {
    std::string partner;
    frame::SqlValue denote;
};
// Keeps an assignment next to the function that yields its value, so leaving a column out drops
// its marker and its value together and the positions cannot drift apart.
struct RowColumn {
    DialectSql set;
    RowPart part;
    frame::SqlValue (*value)(const GoodsLine& g, const RowBound& b);
};
// UpdateRow walks this list in order. The optional parts decide whether denotenum, period and
// mix_no are touched; a list that shows blanks for them would otherwise overwrite what the row has
// stored.
const RowColumn kRowColumns[] = {
    {frame::same("{partner} = ?"), RowPart::Always,
     [](const GoodsLine&, const RowBound& b) -> frame::SqlValue { return b.partner; }},
    {frame::same("item_code = ?"), RowPart::Always,
     [](const GoodsLine& g, const RowBound&) -> frame::SqlValue { return g.Item_Code; }},
    {frame::same("item_type = ?"), RowPart::Always,
     [](const GoodsLine& g, const RowBound&) -> frame::SqlValue { return g.Item_Type; }},
    {frame::same("stock_no = ?"), RowPart::Always,
     [](const GoodsLine& g, const RowBound&) -> frame::SqlValue { return g.StockNo; }},
    {frame::same("cell_no = ?"), RowPart::Always,
     [](const GoodsLine& g, const RowBound&) -> frame::SqlValue { return g.CellNo; }},
    {frame::same("reason_code = ?"), RowPart::Always,
     [](const GoodsLine& g, const RowBound&) -> frame::SqlValue { return g.Reason_Code; }},
    {frame::same("memo1 = ?"), RowPart::Always,
     [](const GoodsLine& g, const RowBound&) -> frame::SqlValue { return g.memo1; }},
    {frame::same("memo2 = ?"), RowPart::Always,
     [](const GoodsLine& g, const RowBound&) -> frame::SqlValue { return g.Memo2; }},
    {frame::same("memo3 = ?"), RowPart::Always,
     [](const GoodsLine& g, const RowBound&) -> frame::SqlValue { return g.Memo3; }},
    {frame::same("memo4 = ?"), RowPart::Always,
     [](const GoodsLine& g, const RowBound&) -> frame::SqlValue { return g.Memo4; }},
    {frame::same("status = ?"), RowPart::Always,
     [](const GoodsLine& g, const RowBound&) -> frame::SqlValue { return g.Status; }},
    {frame::same("procflag = ?"), RowPart::Always,
     [](const GoodsLine& g, const RowBound&) -> frame::SqlValue { return g.ProcFlag; }},
    {frame::same("lotno = ?"), RowPart::Always,
     [](const GoodsLine& g, const RowBound&) -> frame::SqlValue { return g.LotNo; }},
    {frame::same("denotenum = ?"), RowPart::Quantity,
     [](const GoodsLine&, const RowBound& b) -> frame::SqlValue { return b.denote; }},
    {frame::same("period = ?"), RowPart::Period,
     [](const GoodsLine& g, const RowBound&) -> frame::SqlValue { return g.Period; }},
    {frame::same("mix_no = ?"), RowPart::MixNo,
     [](const GoodsLine& g, const RowBound&) -> frame::SqlValue { return g.MixNo; }},
};
// A row is written only while its line has the status it was read with, so
// that a line a terminal took meanwhile is left to the terminal.
const DialectSql kStoredRowKey = frame::same(
    " WHERE orderno = ? AND indexno = ? AND typeflag = '0' AND lotno = ? AND COALESCE(NULLIF(status, ''), '0') = ?");
// Works for the line as a whole: a single planned row at another status makes NOT EXISTS false for
// each row, so nothing is deleted. The order and line are bound twice, first for the delete and
// then for the sub-select, with the expected status last.
const DialectSql kDeleteOpenLine = frame::same(
    "DELETE FROM {lines} WHERE orderno = ? AND indexno = ? AND typeflag = '0' AND NOT EXISTS "
    "(SELECT 1 FROM {lines} b WHERE b.orderno = ? AND b.indexno = ? AND b.typeflag = '0' "
    "AND COALESCE(NULLIF(b.status, ''), '0') <> ?)");

// A delete that tests the line's status in a sub-select decides, on
// PostgreSQL, on the snapshot its statement began with: a row a terminal
// took while the delete waited for it would still read as open and go. The
// planned rows are held first, so that the delete after it begins once
// every change to them is committed and reads what it wrote. On SQLite the
// scope's write claim holds the whole database from its start.
const DialectSql kHoldOrderRows = frame::same("SELECT 1 FROM {lines} WHERE orderno = ? AND typeflag = '0' FOR UPDATE");
const DialectSql kHoldLineRows =
    frame::same("SELECT 1 FROM {lines} WHERE orderno = ? AND indexno = ? AND typeflag = '0' FOR UPDATE");
// The line's planned rows, and those a terminal or a confirmation took.
const DialectSql kLineRowsTaken = frame::same(
    "SELECT count(*), coalesce(sum(CASE WHEN COALESCE(NULLIF(status, ''), '0') IN ('0', '2', ?) THEN 0 ELSE 1 END), "
    "0) FROM {lines} WHERE orderno = ? AND indexno = ? AND typeflag = '0'");

// Mirrors the COALESCE(NULLIF(status, ''), '0') of the statements, so that NULL, blank and "0"
// compare as equal. The line kind constant is used here only for its text "0"; giving it another
// value would break that match.
std::string statusOrOpen(const std::string& status)
{
    return status.empty() ? std::string(kPlannedLine) : status;
}

// Takes no account of the status, unlike kDeleteOpenLine, so rows a terminal has begun go as well.
const DialectSql kDeleteLine = frame::same("DELETE FROM {lines} WHERE orderno = ? AND indexno = ? AND typeflag = '0'");
const DialectSql kSetStatus =
    frame::same("UPDATE {lines} SET status = ? WHERE orderno = ? AND indexno = ? AND typeflag = '0'");
const DialectSql kHighestLine = frame::same("SELECT max(indexno) FROM {lines} WHERE orderno = ?");

// A lot row is found again by its whole set; on the server the row is held
// until the caller's scope ends, so that the difference booked after it is
// the one this write made.
const DialectSql kLotQuantity = frame::forUpdate(
    "SELECT realnum FROM {lots} WHERE stock_no = ? AND cell_no = ? AND item_code = ? AND item_type = ? AND lotno = ? "
    "AND orderno = ? AND indexno = ? AND subindex = ?");
// Adds a difference instead of setting a total; the two SET values come first, then the eight of
// lotKey.
const DialectSql kLotAdd = frame::same(
    "UPDATE {lots} SET realnum = realnum + ?, realdate = ? WHERE stock_no = ? AND cell_no = ? AND item_code = ? "
    "AND item_type = ? AND lotno = ? AND orderno = ? AND indexno = ? AND subindex = ?");
// The marker after typeflag's place is the line kind, planned or urgent; status is the fixed '3'
// and procflag the fixed '1'. The 23 bound values in AddNew_B follow this column order.
const DialectSql kLotInsert = frame::same(
    "INSERT INTO {lots} (orderno, groupno, indexno, orderdate, {partner}, lotno, period, item_code, item_type, "
    "stock_no, cell_no, mix_no, denotenum, reason_code, memo1, memo2, memo3, memo4, status, typeflag, realdate, "
    "realnum, subindex, operateid, procflag) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '3', ?, ?, "
    "?, ?, ?, '1')");

// The warehouse of the order's first line (by line number, then warehouse).
const DialectSql kOrderKind = frame::same(
    "SELECT s.flag1 FROM t_stock s LEFT JOIN {lines} a ON s.stockno = a.stock_no WHERE a.orderno = ? "
    "ORDER BY a.indexno, s.stockno LIMIT 1");
// The lowest warehouse number among the order's lines of the kind decides. The left join keeps a
// line whose warehouse is not in t_stock, and such a line gives an empty setting.
const DialectSql kCallOut = frame::same(
    "SELECT s.callout FROM {lines} a LEFT JOIN t_stock s ON s.stockno = a.stock_no WHERE a.orderno = ? "
    "AND a.typeflag = ? ORDER BY a.stock_no LIMIT 1");

// The search goes on behind the inserted value, so a value that contains the token itself cannot
// make the loop run for ever.
void replaceAll(std::string& text, std::string_view token, std::string_view value)
{
    for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size()))
        text.replace(at, token.size(), value);
}

// Puts plain text into the statement, which is why only the constants of a GoodsSide may come in
// this way; values from outside belong in parameters.
std::string sideText(const frame::DialectSql& statement, const GoodsSide& side)
{
    std::string text = frame::sqlText(statement);
    replaceAll(text, "{lines}", side.lines);
    replaceAll(text, "{lots}", side.lots);
    // The closing brace is part of the token, so {partner} does not match inside {partners} and
    // the order of these two calls does not matter.
    replaceAll(text, "{partner}", side.partner);
    replaceAll(text, "{partners}", side.partners);
    return text;
}

// Reads the whole field or refuses it: "12.5" gives 12.5, while "", "12x" and " 12" raise a fault.
// Taking such a field as 0 would make AddNew_B add the full quantity a second time.
double quantityOf(const std::string& field)
{
    double value = 0;
    // from_chars ignores the locale, so the decimal point is read the same on every machine.
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (field.empty() || ec != std::errc() || end != field.data() + field.size())
        throw records::RecordFault("数量ではありません: [" + field + "]");
    return value;
}

}  // namespace

const char* masterTable(Master master)
{
    for (const MasterName& m : kMasters)
        if (m.master == master) return m.table;
    return "t_item";
}

const char* masterKey(Master master)
{
    for (const MasterName& m : kMasters)
        if (m.master == master) return m.key;
    return "type";
}

// As with {partner}, the closing brace keeps {master} from matching the start of {masterkey}.
std::string masterSql(const frame::DialectSql& statement, Master master)
{
    std::string text = frame::sqlText(statement);
    replaceAll(text, "{master}", masterTable(master));
    replaceAll(text, "{masterkey}", masterKey(master));
    return text;
}

// Unlike masterOfKind there is no fallback: the name must match a table exactly, since it comes
// from a caller that ought to know it.
Master masterNamed(std::string_view name)
{
    for (const MasterName& m : kMasters)
        if (name == m.table) return m.master;
    throw records::RecordFault("テーブル名が正しくありません: " + std::string(name));
}

GoodsLine::GoodsLine(std::string place, const GoodsSide& side) : records::RecordBase(std::move(place)), side_(side) {}

std::string GoodsLine::sideSql(const frame::DialectSql& statement) const
{
    return sideText(statement, side_);
}

// The backslash has to be escaped too, or a typed one would change the meaning of the character
// after it. For example "5%_a" becomes "5\%\_a". The statement must name the backslash in its
// ESCAPE clause.
std::string GoodsLine::likeEscaped(const std::string& text)
{
    std::string pattern;
    for (char c : text) {
        if (c == '%' || c == '_' || c == '\\') pattern += '\\';
        pattern += c;
    }
    return pattern;
}

frame::SqlValue GoodsLine::when(const std::string& text)
{
    return bound(text);
}

// The order is that of the WHERE markers in kLotQuantity and kLotAdd; a change to one of the three
// has to be made in all of them.
frame::SqlParams GoodsLine::lotKey() const
{
    return {StockNo, CellNo, Item_Code, Item_Type, LotNo, OrderNo, line(), lot()};
}

// Makes the lot row hold RealNum and leaves in RealNum what stock has yet to be given. With 30
// recorded and 50 entered, 20 is added, the row holds 50 and RealNum becomes 20. With 50 recorded
// and 30 entered, the difference is -20. For a new lot RealNum stays whole. Set RealNum afresh
// before calling again, as the reduced value would otherwise count as the lot's new total.
std::int32_t GoodsLine::AddNew_B(bool urgent)
{
    return guardedAs<std::int32_t>("AddNew_B", 0, [&]() -> std::int32_t {
        // Answers the same 0 as a trapped fault, so a caller that needs to tell them apart must
        // look at RealNum beforehand.
        if (RealNum == 0) return 0;
        // RealDate is read only where the side keeps the receipt's date, so on the other side an
        // unusable RealDate does not stop the write.
        const frame::SqlValue realDate =
            side_.lotStampedNow ? frame::SqlValue::timestamp(frame::NowText()) : when(RealDate);
        std::string rows;
        // A positive row count means the lot is recorded already. The read also locks the row on
        // the server, so it must stay ahead of the update that relies on the quantity read.
        if (frame::RunSql(connection_, sideSql(kLotQuantity), lotKey(), rows, frame::kPlainBuffer) > 0) {
            const double recorded = quantityOf(frame::NthField(rows, 1, "\t"));
            const double missing = RealNum - recorded;
            SqlParams p{num(missing), realDate};
            for (auto& k : lotKey()) p.push_back(k);
            if (!execute(sideSql(kLotAdd), p)) return refusedAdd();
            // Changed only after the update went through, so a refusal leaves the entered quantity
            // in place. An unchanged lot gives 0 here and still answers 1, with its date stamped
            // anew.
            RealNum = missing;
            return 1;
        }
        const SqlParams p{OrderNo,
                          GroupNo,
                          line(),
                          when(OrderDate),
                          partnerCode(),
                          LotNo,
                          Period,
                          Item_Code,
                          Item_Type,
                          StockNo,
                          CellNo,
                          MixNo,
                          num(DenoteNum),
                          Reason_Code,
                          memo1,
                          Memo2,
                          Memo3,
                          Memo4,
                          urgent ? kUrgentLine : kPlannedLine,
                          realDate,
                          num(RealNum),
                          lot(),
                          users::loginUser().id};
        return execute(sideSql(kLotInsert), p) ? 1 : refusedAdd();
    });
}

std::int32_t GoodsLine::updateLine(std::int16_t mode)
{
    // The negative test must come first, because the cast would turn a negative mode into a huge
    // index.
    if (mode < 0 || static_cast<std::size_t>(mode) >= kUpdateModes.size()) return records::kFailed;
    const UpdateMode& m = kUpdateModes[static_cast<std::size_t>(mode)];
    // All values are bound before anything is written, so a bad date faults before the stock lot
    // is changed. RealDate is converted for every mode, so it has to be blank or a valid date even
    // in modes that do not store it.
    SqlParams p = m.values(*this, {partnerCode(), num(DenoteNum), num(RealNum), when(RealDate), users::loginUser().id});
    if (m.stockLotFirst) changeStockLot();
    std::string sql = sideSql(m.set) + kLineKey;
    // Values follow the markers: those of the mode, then order and line, then the lot where the
    // mode asks for it.
    p.push_back(OrderNo);
    p.push_back(line());
    if (m.lotRowOnly) {
        sql += " AND lotno = ?";
        p.push_back(LotNo);
    }
    return execute(sql, p) ? 1 : records::kFailed;
}

std::int32_t GoodsLine::Update(std::int16_t Statuss)
{
    return guardedAs<std::int32_t>("Update", 0, [&] {
        const std::int32_t rc = updateLine(Statuss);
        // Reached only for a refusal or an unknown mode; a fault leaves through guardedAs with 0
        // and shows no box from here.
        if (rc < 0) frame::ErrorBox(records::kUpdateFailedBox, "");
        return rc;
    });
}

std::int32_t GoodsLine::Delete()
{
    return guardedAs<std::int32_t>("Delete", 0, [&] {
        if (execute(sideSql(kDeleteLine), {OrderNo, line()})) return 1;
        frame::ErrorBox(records::kDeleteFailedBox, "");
        return records::kFailed;
    });
}

// Builds the update from the columns the row owns, then finds the row by what was read earlier,
// not by the current properties. With quantity, period and mixNo all false, only the 13 columns
// marked Always are set.
std::int32_t GoodsLine::UpdateRow(const StoredRow& row)
{
    return guardedAs<std::int32_t>("UpdateRow", records::kFailed, [&] {
        if (!textsWritable("UpdateRow")) return records::kFailed;
        const auto owned = [&](RowPart part) {
            return part == RowPart::Always || (part == RowPart::Quantity && row.quantity) ||
                   (part == RowPart::Period && row.period) || (part == RowPart::MixNo && row.mixNo);
        };
        const RowBound values{partnerCode(), num(DenoteNum)};
        std::string sql = "UPDATE {lines} SET ";
        SqlParams p;
        for (const RowColumn& c : kRowColumns) {
            if (!owned(c.part)) continue;
            // The values gathered so far tell whether an assignment came before, so the commas
            // stay right whichever optional columns are skipped.
            if (!p.empty()) sql += ", ";
            sql += frame::sqlText(c.set);
            p.push_back(c.value(*this, values));
        }
        sql += frame::sqlText(kStoredRowKey);
        // The old lot number identifies the row, because LotNo may hold the new one that this same
        // statement writes.
        p.insert(p.end(), {OrderNo, line(), row.lotNo, statusOrOpen(row.status)});
        // The assembled text serves both dialects, and the pointers into sql remain valid because
        // sql is not changed until the call is over.
        const std::int32_t n = changed(sideSql(DialectSql{sql.c_str(), sql.c_str()}), p);
        if (n < 0) {
            frame::ErrorBox(records::kUpdateFailedBox, "");
            return records::kFailed;
        }
        // No row changed is an ordinary answer and not an error: the row was taken, or has gone,
        // since it was read.
        return n > 0 ? 1 : 0;
    });
}

// Outside the server dialect no statement is sent and the answer is true, so there the protection
// rests wholly on the scope the caller opened with Claim::Write.
bool GoodsLine::holdPlannedRows(bool oneLine) const
{
    if (frame::dialect() != dbbridge::odbc::Dialect::Server) return true;
    if (oneLine) return execute(sideSql(kHoldLineRows), {OrderNo, line()});
    return execute(sideSql(kHoldOrderRows), {OrderNo});
}

// Locks first and counts second, so that the count sees what a terminal committed while the lock
// was awaited. Rows at '0', '2' or loaded are acceptable: with loaded "0", rows at '0', '2' and
// '1' give the counts 3 and 1, so the answer is 0.
std::int32_t GoodsLine::HoldSavedLine(const std::string& loaded)
{
    return guardedAs<std::int32_t>("HoldSavedLine", records::kFailed, [&] {
        if (!holdPlannedRows(true)) return records::kFailed;
        // loaded is bound first because its marker stands in the select list, ahead of the WHERE
        // clause.
        const std::string counts = firstRow(sideSql(kLineRowsTaken), {loaded, OrderNo, line()});
        // An aggregate query yields one row even for a line that is gone, so an empty answer can
        // only mean that the query failed.
        if (counts.empty()) return records::kFailed;
        const bool rows = frame::NthField(counts, 1, "\t") != "0";
        const bool taken = frame::NthField(counts, 2, "\t") != "0";
        return rows && !taken ? 1 : 0;
    });
}

std::int32_t GoodsLine::DeleteOpenLine(const std::string& status)
{
    return guardedAs<std::int32_t>("DeleteOpenLine", records::kFailed, [&] {
        frame::TransactionScope scope(connection_, frame::Claim::Write);
        // The delete is sent only once the hold has succeeded; a refused hold takes the same path
        // as a refused delete.
        std::int32_t n = holdPlannedRows(true) ? changed(sideSql(kDeleteOpenLine),
                                                         {OrderNo, line(), OrderNo, line(), statusOrOpen(status)})
                                               : records::kFailed;
        // A failed commit undoes the delete, so its row count must not reach the caller as
        // success.
        if (!scope.Commit()) n = records::kFailed;
        if (n < 0) {
            frame::ErrorBox(records::kDeleteFailedBox, "");
            return records::kFailed;
        }
        return n > 0 ? 1 : 0;
    });
}

std::int16_t GoodsLine::SetStatus(const std::string& NewStatus, const std::string&)
{
    return guardedAs<std::int16_t>("SetStatus", 0, [&]() -> std::int16_t {
        return execute(sideSql(kSetStatus), {NewStatus, OrderNo, line()}) ? 1 : -1;
    });
}

std::int16_t GoodsLine::GetMaxIndex()
{
    return guardedAs<std::int16_t>("GetMaxIndex", 0, [&]() -> std::int16_t {
        // Joins the caller's scope, so that the lock lasts until its insert
        // is committed; without one it guards this read alone.
        frame::TransactionScope scope(connection_, frame::Claim::Write);
        // Must come before the highest number is read, or two writers could read the same one. The
        // answer 0 is never a line number and tells the caller to stop.
        if (!LockOrder(connection_, side_, OrderNo)) return 0;
        const double highest = std::floor(values::ToDoubleOrZero(firstField(sideSql(kHighestLine), {OrderNo})));
        // Tested before the narrowing cast: 32766 still gives 32767, while 32767 raises the fault
        // instead of wrapping to a negative number.
        if (highest + 1 > INT16_MAX) throw records::RecordFault("行番号が 32767 を超えます: " + OrderNo);
        if (!scope.Commit()) return 0;
        return static_cast<std::int16_t>(highest + 1);
    });
}

bool GoodsLine::LockOrder(std::int32_t connection, const GoodsSide& side, const std::string& orderNo)
{
    // Two writers adding lines to one order (the office, an import, the
    // terminal server) must not both read the same highest line: the order
    // is locked before it is read, and stays locked until the inserting
    // transaction ends. SQLite has only the database's write lock, which
    // the inserting scope claims (Claim::Write) before it reads.
    const auto lock = stockrows::lockOrder(frame::dialect(), side.lines, orderNo);
    // No lock statement for this dialect counts as held, so the caller's scope must already have
    // claimed the write lock.
    if (!lock) return true;
    return frame::RunSql(connection, lock->text, lock->params, frame::kExecuteOnly,
                         frame::kFixedResult) == 0;
}

Master GoodsLine::GetTargetTable() const
{
    // A set TargetNo decides without a query and is compared whole, while only the first character
    // of the warehouse's flag1 counts below. So a flag1 of "21" means Goods, but a TargetNo of
    // "21" means Item.
    if (!TargetNo.empty()) return masterOfKind(TargetNo);
    const std::string kind = firstField(sideSql(kOrderKind), {OrderNo});
    return masterOfKind(kind.substr(0, 1));
}

std::string GoodsLine::callOrder(bool urgent) const
{
    const std::string setting = firstField(sideSql(kCallOut), {OrderNo, urgent ? kUrgentLine : kPlannedLine});
    // Both sides share one two-character setting: "31" gives "3" for goods-in and "1" for
    // goods-out. The length test also keeps the substr below within range when nothing was found.
    if (setting.size() != 2) return "0";
    return setting.substr(static_cast<std::size_t>(side_.callOutPlace), 1);
}

std::vector<std::int16_t> GoodsLine::listedLines() const
{
    std::vector<std::int16_t> lines;
    std::size_t from = 0;
    // The <= lets the last entry be handled when it is empty, so "" and the end of "3," go to
    // wholeNumber as well instead of being skipped. For "3,5" the loop takes 3, then 5, and ends
    // with from at 4.
    while (from <= IIndexArray.size()) {
        std::size_t to = IIndexArray.find(',', from);
        if (to == std::string::npos) to = IIndexArray.size();
        lines.push_back(wholeNumber(std::string_view(IIndexArray).substr(from, to - from)));
        from = to + 1;
    }
    return lines;
}

// Appends to p, so the returned text must stand in the statement after the markers of the values
// already there. For "3,5" it is " IN (?, ?)". listedLines gives at least one entry or faults, so
// the brackets are not left empty.
std::string GoodsLine::listedLinesIn(frame::SqlParams& p) const
{
    std::string markers;
    for (std::int16_t n : listedLines()) {
        markers += markers.empty() ? "?" : ", ?";
        p.push_back(frame::SqlValue::integer(n));
    }
    return " IN (" + markers + ")";
}

std::int32_t GoodsLine::partList() const
{
    return toResultFile("SELECT code, type, name FROM t_item ORDER BY code, type");
}

// Leaves out deleted parts, which partList and partTrackFlag do not.
std::int32_t GoodsLine::partTypes() const
{
    return toResultFile("SELECT DISTINCT type FROM t_item WHERE code = ? AND deleteflag = '0' ORDER BY type",
                        {Item_Code});
}

std::string GoodsLine::partTrackFlag() const
{
    return firstField("SELECT trackflag FROM t_item WHERE code = ? AND type = ?", {Item_Code, Item_Type});
}

// The digit goes into the text directly, which is fine for a constant of the side; goods-in
// searches for codes LIKE '1%'.
std::string ReasonsQuery(const GoodsSide& side)
{
    return std::string("SELECT code, name FROM t_reason WHERE code LIKE '") + side.reasonDigit + "%' ORDER BY code";
}

// Takes the count of the reason query: negative gives no note, zero asks the user to register
// reasons, and more says which codes the list is limited to.
std::string ReasonListNote(const GoodsSide& side, int reasons)
{
    if (reasons < 0) return {};  // the failed query was reported
    const std::string digit(1, side.reasonDigit);
    if (reasons > 0) return std::string("（") + side.work + "の作業理由：コードが" + digit + "で始まる理由だけです）";
    return std::string("（") + side.work + "の作業理由がありません。作業理由マスタにコードが" + digit +
           "で始まる理由を登録してください）";
}

}  // namespace goodslines
