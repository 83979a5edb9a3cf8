// Received instruction lines into t_input and t_output, mixing demands into
// t_output and t_lack, and the look-ups the imports complete a line with.
// A line's writes run in one transaction, joining the importer's when it
// holds one (the next line index read under the order's lock), so that a
// line is never left written by half.
#include "warehouse/exchange/get_data.h"

#include "received_sql.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/goodslines/goods_line.h"

#include "platform/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

namespace exchange {
namespace {

using frame::SqlParams;
using frame::SqlValue;

constexpr const char* kPlace = "Cls_GetData";

using received::Column;
using received::trimmed;

// How an edition finds the line a received one stands for, and what it
// writes. The standard edition addresses a line by order, index and lot;
// "YQ" by order and item, and only while nobody has started the line.
struct Edition {
    const char* match;
    bool eightMemos;
    bool overwritesItem;  // the overwrite sets item code and type (they are YQ's key)
};
constexpr Edition kStandard{"orderno = ? AND indexno = ? AND lotno = ?", false, true};
constexpr Edition kYQ{"orderno = ? AND item_code = ? AND item_type = ? AND status = '0'", true, false};

const Edition& edition()
{
    return frame::program().EditionKey == "YQ" ? kYQ : kStandard;
}

const goodslines::GoodsSide& sideOf(bool goodsOut)
{
    return goodsOut ? goodslines::kGoodsOutSide : goodslines::kGoodsInSide;
}

using received::insertSql;
using received::updateSql;

// A received date as the program binds it; nullopt (after a log line) for a
// text that is no date, which the database would refuse.
std::optional<SqlValue> receivedDate(const std::string& text, const char* operation)
{
    try {
        return SqlValue::timestamp(frame::BoundDateTime(text));
    } catch (const std::invalid_argument& e) {
        frame::LogLine(frame::kLogError, std::string("【") + kPlace + "." + operation + "】" + e.what() +
                                             " 受信データの日付を確認してください。");
        return std::nullopt;
    }
}

SqlValue quantity(const std::string& text)
{
    return SqlValue::decimal(trimmed(text));
}

// Whether every text of the row fits its column, asked of fits one by one.
template <class Fits>
bool textsFit(const std::vector<Column>& row, Fits fits)
{
    for (const Column& c : row)
        if (c.value.kind == SqlValue::Kind::Text && c.value.value && !fits(c.name, *c.value.value)) return false;
    return true;
}

constexpr const char* kDemandLines = "orderno = ? AND item_code = ? AND item_type = ?";

// The columns of a new received line, the edition's remarks included.
std::vector<Column> newLineRow(const Cls_GetData& r, bool goodsOut, const SqlValue& orderDate)
{
    const goodslines::GoodsSide& side = sideOf(goodsOut);
    std::vector<Column> row = received::lineColumns(r, {side.partner, goodsOut ? r.Dest_Code : r.Supply_Code},
                                                    orderDate, {"denotenum", quantity(r.Number)});
    if (edition().eightMemos)
        row.insert(row.end(), {{"memo5", r.Memo5}, {"memo6", r.Memo6}, {"memo7", r.Memo7}, {"memo8", r.Memo8}});
    // A new line is unprocessed whatever default a table made long ago
    // holds: a line without status is one that no screen lists.
    row.insert(row.end(), {{"typeflag", "0"}, {"procflag", r.ProcFlag}, {"status", "0"}});
    return row;
}

// Rows a statement of held lines inserts at most: well inside both
// databases' limits on a statement's values.
constexpr std::size_t kHeldRowsPerStatement = 100;

}  // namespace

Cls_GetData::Cls_GetData() : records::RecordBase(kPlace) {}

std::string Cls_GetData::GetStockType()
{
    return guardedText("GetStockType",
                       [&] { return firstField("SELECT type FROM t_stock WHERE stockno = ?", {Stock_No}); });
}

std::string Cls_GetData::GetStockFlag()
{
    return guardedAs<std::string>("GetStockFlag", "0", [&]() -> std::string {
        std::string rows;
        if (frame::RunSql(connection_, "SELECT flag1 FROM t_stock WHERE stockno = ?", {Stock_No}, rows,
                          frame::kPlainBuffer) < 1)
            return "0";
        return frame::NthField(rows, 1, "\t");
    });
}

std::int32_t Cls_GetData::AddNew(const std::string& inputmode, bool IOFlag)
{
    return guardedAs<std::int32_t>("AddNew", 0, [&] {
        if (trimmed(OrderNo).empty()) return records::kFailed;
        frame::TransactionScope scope(connection_, frame::Claim::Write);
        const std::int32_t written = writeLine(inputmode, IOFlag);
        // A refusal wrote nothing: the caller's transaction stands.
        const bool committed = scope.Commit();
        return written == 1 && !committed ? records::kFailed : written;
    });
}

std::int32_t Cls_GetData::writeLine(const std::string& inputmode, bool goodsOut)
{
    const goodslines::GoodsSide& side = sideOf(goodsOut);
    const Edition& e = edition();
    const std::string table = side.lines;
    const std::string& partner = goodsOut ? Dest_Code : Supply_Code;
    const std::optional<SqlValue> orderDate = receivedDate(OrderDate, "AddNew");
    if (!orderDate) return records::kFailed;

    // The order is held from the look-up to the write, as by every writer
    // that adds lines to it. In append mode the importer holds it already:
    // it read the line's index as the order's next one under the lock, in
    // the transaction this write joins.
    if (inputmode == "1" && !goodslines::GoodsLine::LockOrder(connection_, side, OrderNo)) return records::kFailed;
    const SqlParams match = e.eightMemos ? SqlParams{OrderNo, Item_Code, Item_Type}
                                         : SqlParams{OrderNo, SqlValue::integer(trimmed(Index)), LotNo};
    const std::string where = std::string(" WHERE ") + e.match;
    std::vector<Column> memos = {{"memo1", memo1}, {"memo2", Memo2}, {"memo3", Memo3}, {"memo4", Memo4}};
    const std::vector<Column> moreMemos = {{"memo5", Memo5}, {"memo6", Memo6}, {"memo7", Memo7}, {"memo8", Memo8}};
    if (e.eightMemos) memos.insert(memos.end(), moreMemos.begin(), moreMemos.end());

    // The line is inserted unless the look-up finds it, in one statement.
    const std::vector<Column> row = newLineRow(*this, goodsOut, *orderDate);
    if (!textsFit(row, [&](const char* c, const std::string& v) { return fits("AddNew", table, {{c, v}}); }))
        return records::kFailed;
    SqlParams params;
    std::string sql = insertSql(table, row, params, "SELECT 1 FROM " + table + where);
    params.insert(params.end(), match.begin(), match.end());
    const std::int32_t inserted = changed(sql, params);
    if (inserted < 0) return records::kFailed;
    if (inserted > 0) {
        // The case quantity comes with the goods-out line, never without it
        // (the transaction holds both).
        const bool content = !goodsOut || trimmed(Content).empty() ||
                             execute("UPDATE t_item SET content = ? WHERE code = ? AND type = ?",
                                     {quantity(Content), Item_Code, Item_Type});
        return content ? 1 : records::kFailed;
    }

    if (inputmode != "1") return records::kFailed;
    std::vector<Column> sets = {
        {"groupno", GroupNo}, {"orderdate", *orderDate}, {side.partner, partner}, {"period", Period}};
    if (e.overwritesItem) sets.insert(sets.end(), {{"item_code", Item_Code}, {"item_type", Item_Type}});
    sets.insert(sets.end(), {{"stock_no", Stock_No},
                             {"cell_no", Cell_No},
                             {"mix_no", Mix_No},
                             {"denotenum", quantity(Number)},
                             {"reason_code", Reason_Code}});
    sets.insert(sets.end(), memos.begin(), memos.end());
    sets.push_back({"procflag", ProcFlag});
    params.clear();
    sql = updateSql(table, sets, params) + where;
    params.insert(params.end(), match.begin(), match.end());
    return execute(sql, params) ? 1 : records::kFailed;
}

bool Cls_GetData::HoldLine(bool IOFlag)
{
    if (edition().eightMemos || (IOFlag && !trimmed(Content).empty()) || trimmed(OrderNo).empty()) return false;
    if (!held_.rows.empty() && held_.goodsOut != IOFlag) return false;
    std::optional<SqlValue> orderDate;
    try {
        orderDate = SqlValue::timestamp(frame::BoundDateTime(OrderDate));
    } catch (const std::invalid_argument&) {
        return false;
    }
    const std::string table = sideOf(IOFlag).lines;
    const std::vector<Column> row = newLineRow(*this, IOFlag, *orderDate);
    // A text too wide is not held but left to the direct write, which
    // refuses it with its message: checked quietly here, so that the line
    // is reported once.
    if (!textsFit(row, [&](const char* c, const std::string& v) {
            return platform::text::byteWidth(v) <= records::ColumnBytes(table, c);
        }))
        return false;
    if (held_.rows.empty()) {
        held_.goodsOut = IOFlag;
        held_.columns.clear();
        for (const Column& c : row) held_.columns.push_back(c.name);
    }
    std::vector<SqlValue>& values = held_.rows.emplace_back();
    for (const Column& c : row) values.push_back(c.value);
    return true;
}

bool Cls_GetData::WriteHeldLines()
{
    HeldLines lines = std::move(held_);
    held_ = {};
    return guardedAs<bool>("WriteHeldLines", false, [&] {
        frame::TransactionScope scope(connection_, frame::Claim::Write);
        return insertRows(sideOf(lines.goodsOut).lines, lines) && scope.Commit();
    });
}

bool Cls_GetData::insertRows(const std::string& table, const HeldRows& held) const
{
    const std::vector<const char*>& columns = held.columns;
    const std::vector<SqlParams>& rows = held.rows;
    if (rows.empty()) return true;
    std::string head = "INSERT INTO " + table + " (";
    std::string marks;
    for (const char* c : columns) {
        head += marks.empty() ? "" : ", ";
        head += c;
        marks += marks.empty() ? "(?" : ", ?";
    }
    head += ") VALUES ";
    marks += ")";
    return writeRows({.head = head, .row = marks, .perStatement = kHeldRowsPerStatement}, rows);
}

void Cls_GetData::DropHeldLines()
{
    held_ = {};
}

std::int16_t Cls_GetData::GetMaxNo(bool IOFlag)
{
    return guardedAs<std::int16_t>("GetMaxNo", 0, [&]() -> std::int16_t {
        const std::string sql = std::string("SELECT orderno FROM ") + sideOf(IOFlag).lines + " WHERE orderno = ?";
        return anyRow(sql, {OrderNo}) > 0 ? -1 : 1;
    });
}

std::string Cls_GetData::GetSupply()
{
    return guardedText("GetSupply", [&] {
        return firstField("SELECT supply_code FROM t_item WHERE code = ? AND type = ?", {Item_Code, Item_Type});
    });
}

std::string Cls_GetData::GetStock(std::int16_t DataType)
{
    return guardedText("GetStock", [&] {
        // A fixed-location warehouse gives the item's own cell; any other a
        // cell where the item lies. The rows are capped so that an item
        // lying in many cells still fits the answer (callers take the first).
        const std::string key = DataType == 0 ? "type" : "symbol";
        const std::string sql =
            "SELECT a.stock_no, CASE WHEN c.cellflag = '0' THEN a.cellno ELSE b.cellno END AS cellno FROM " +
            std::string(DataType == 0 ? "t_item" : "t_goods") +
            " a LEFT JOIN t_detail b ON b.item_code = a.code AND b.item_type = a." + key +
            " LEFT JOIN t_stock c ON c.stockno = a.stock_no WHERE a.code = ? AND a." + key + " = ? LIMIT 500";
        std::string rows;
        if (frame::RunSql(connection_, sql, {Item_Code, Item_Type}, rows, frame::kPlainBuffer) < 1)
            return std::string();
        return trimmed(rows);
    });
}

std::int32_t Cls_GetData::GetMixNo(std::int16_t)
{
    return guardedAs<std::int32_t>("GetMixNo", 0, [&]() -> std::int32_t {
        // A warehouse without a mix limit cannot take a mixed cell.
        const std::string maxmix = firstField("SELECT maxmix FROM t_stock WHERE stockno = ?", {Stock_No});
        int limit = 0;
        const auto [end, error] = std::from_chars(maxmix.data(), maxmix.data() + maxmix.size(), limit);
        if (maxmix.empty() || error != std::errc() || end != maxmix.data() + maxmix.size() || limit < INT16_MIN ||
            limit > INT16_MAX)
            throw records::RecordFault("倉庫「" + Stock_No + "」の混載数が正しくありません: [" + maxmix + "]");
        if (anyRow("SELECT code FROM t_item WHERE stock_no = ? AND cellno = ? AND code = ? AND type = ?",
                   {Stock_No, Cell_No, Item_Code, Item_Type}) > 0)
            return 1;
        const std::string placed =
            firstField("SELECT count(*) FROM t_item WHERE stock_no = ? AND cellno = ?", {Stock_No, Cell_No});
        return placed.empty() ? 1 : std::stoi(placed) + 1;
    });
}

bool Cls_GetData::ChkItem(std::int16_t DataType)
{
    return guardedAs<bool>("ChkItem", false, [&] {
        const char* sql = DataType == 0 ? "SELECT code FROM t_item WHERE code = ? AND type = ?"
                                        : "SELECT code FROM t_goods WHERE code = ? AND symbol = ?";
        return anyRow(sql, {Item_Code, Item_Type}) > 0;
    });
}

void Cls_GetData::addCode(const char* operation, const char* table, const std::string& code)
{
    guardedAs<bool>(operation, false, [&] {
        if (!fits(operation, table, {{"code", code}})) return false;
        if (anyRow(std::string("SELECT code FROM ") + table + " WHERE code = ?", {code}) > 0) return true;
        return execute(std::string("INSERT INTO ") + table + " (code) VALUES (?)", {code});
    });
}

void Cls_GetData::AddToDest()
{
    addCode("AddToDest", goodslines::kGoodsOutSide.partners, Dest_Code);
}

void Cls_GetData::AddToSupply()
{
    addCode("AddToSupply", goodslines::kGoodsInSide.partners, Supply_Code);
}

void Cls_GetData::DeletePlanByOrderno(bool inout)
{
    guardedAs<bool>("DeletePlanByOrderno", false, [&] {
        return execute(std::string("DELETE FROM ") + sideOf(!inout).lines + " WHERE orderno = ?", {OrderNo});
    });
}

std::int32_t Cls_GetData::DeleteOpenPlanByOrderno(bool inout)
{
    return guardedAs<std::int32_t>("DeleteOpenPlanByOrderno", records::kFailed, [&]() -> std::int32_t {
        const goodslines::GoodsSide& side = sideOf(!inout);
        frame::TransactionScope scope(connection_, frame::Claim::Write);
        if (!goodslines::GoodsLine::LockOrder(connection_, side, OrderNo)) return records::kFailed;
        if (!execute(std::string("DELETE FROM ") + side.lines + " WHERE orderno = ? AND status = '0'", {OrderNo}))
            return records::kFailed;
        const std::string kept =
            firstField(std::string("SELECT count(*) FROM ") + side.lines + " WHERE orderno = ?", {OrderNo});
        if (!scope.Commit()) return records::kFailed;
        return kept.empty() ? 0 : std::stoi(kept);
    });
}

std::int16_t Cls_GetData::CombiWrite(std::int16_t)
{
    return guardedAs<std::int16_t>("CombiWrite", -1, [&]() -> std::int16_t {
        frame::TransactionScope scope(connection_, frame::Claim::Write);
        if (!goodslines::GoodsLine::LockOrder(connection_, goodslines::kGoodsOutSide, OrderNo)) return -1;
        // The order's lines of the material, into the result file as the
        // import's log reads them.
        const std::int32_t found =
            toResultFile(std::string("SELECT * FROM t_output WHERE ") + kDemandLines, {OrderNo, Item_Code, Item_Type});
        if (found < 0) return -1;
        bool written = true;
        if (found > 0) {
            // The demand adds to the line and to every t_lack row of it: the
            // order line's own row and its grants alike.
            for (const char* table : {"t_output", "t_lack"})
                written = written && execute(std::string("UPDATE ") + table +
                                                 " SET denotenum = coalesce(denotenum, 0) + ? WHERE " + kDemandLines,
                                             {quantity(Number), OrderNo, Item_Code, Item_Type});
        } else {
            written = insertDemandLine();
        }
        return written && scope.Commit() ? 0 : -1;
    });
}

struct Cls_GetData::DemandRows {
    std::vector<Column> line, order;
};

std::optional<Cls_GetData::DemandRows> Cls_GetData::demandRows(std::int64_t index, bool quiet) const
{
    const std::optional<SqlValue> orderDate = [&]() -> std::optional<SqlValue> {
        if (!quiet) return receivedDate(OrderDate, "CombiWrite");
        try {
            return SqlValue::timestamp(frame::BoundDateTime(OrderDate));
        } catch (const std::invalid_argument&) {
            return std::nullopt;
        }
    }();
    if (!orderDate) return std::nullopt;
    // The demand line carries no result yet: quantity 0 and no date, as the
    // columns' types take "nothing".
    DemandRows rows{.line = {{"orderno", OrderNo},
                             {"groupno", ""},
                             {"indexno", SqlValue::integer(index)},
                             {"orderdate", *orderDate},
                             {"dest_code", ""},
                             {"lotno", ""},
                             {"period", ""},
                             {"item_code", Item_Code},
                             {"item_type", Item_Type},
                             {"stock_no", Stock_No},
                             {"cell_no", Cell_No},
                             {"mix_no", Mix_No},
                             {"denotenum", quantity(Number)},
                             {"reason_code", ""},
                             {"memo1", ""},
                             {"memo2", ""},
                             {"memo3", ""},
                             {"memo4", ""},
                             {"realnum", SqlValue::integer(0)},
                             {"realdate", SqlValue::timestamp(std::nullopt)},
                             {"procflag", ProcFlag},
                             {"status", "0"},
                             {"typeflag", "0"},
                             {"operateid", ""}},
                    // subindexno 0 is the order line's own row of t_lack;
                    // the column has no default to fall back on.
                    .order = {{"orderno", OrderNo},
                              {"indexno", SqlValue::integer(index)},
                              {"subindexno", SqlValue::integer(0)},
                              {"orderdate", *orderDate},
                              {"item_code", Item_Code},
                              {"item_type", Item_Type},
                              {"stock_no", Stock_No},
                              {"cell_no", Cell_No},
                              {"denotenum", quantity(Number)},
                              {"status", "0"}}};
    const bool fit = textsFit(rows.line, [&](const char* c, const std::string& v) {
        return quiet ? platform::text::byteWidth(v) <= records::ColumnBytes("t_output", c)
                     : fits("CombiWrite", "t_output", {{c, v}});
    });
    return fit ? std::optional(std::move(rows)) : std::nullopt;
}

bool Cls_GetData::insertDemandLine()
{
    std::string rows;
    if (frame::RunSql(connection_, "SELECT max(indexno) FROM t_output WHERE orderno = ?", {OrderNo}, rows,
                      frame::kPlainBuffer) < 0)
        return false;
    const std::string highest = frame::NthField(rows, 1, "\t");
    const std::int64_t index = highest.empty() ? 1 : static_cast<std::int64_t>(std::floor(std::stod(highest))) + 1;
    const std::optional<DemandRows> demand = demandRows(index, false);
    if (!demand) return false;
    SqlParams line, order;
    const std::string lineSql = insertSql("t_output", demand->line, line);
    const std::string orderSql = insertSql("t_lack", demand->order, order);
    return execute(lineSql, line) && execute(orderSql, order);
}

std::optional<Cls_GetData::DemandLines> Cls_GetData::ReadDemandLines(const std::string& orderNo)
{
    return guardedAs<std::optional<DemandLines>>("ReadDemandLines", std::nullopt, [&]() -> std::optional<DemandLines> {
        // A row a material: an order fed by a whole run holds many lines of
        // few materials.
        if (toResultFile("SELECT item_code, item_type, max(indexno) FROM t_output WHERE orderno = ? GROUP BY "
                         "item_code, item_type",
                         {orderNo}) < 0)
            return std::nullopt;
        DemandLines known;
        for (const std::string& row : frame::QueryResultLines(resultFile_)) {
            known.materials.insert(DemandKey(frame::NthField(row, 1, "\t"), frame::NthField(row, 2, "\t")));
            const std::string index = trimmed(frame::NthField(row, 3, "\t"));
            if (index.empty()) continue;
            const std::int64_t n = static_cast<std::int64_t>(std::floor(std::stod(index)));
            known.highest = known.highest ? std::max(*known.highest, n) : n;
        }
        return known;
    });
}

std::string Cls_GetData::DemandKey(const std::string& itemCode, const std::string& itemType)
{
    // Spaces at either end are dropped, so that a line the database might
    // take as the same material is never read as another one.
    return trimmed(itemCode) + '\t' + trimmed(itemType);
}

bool Cls_GetData::HoldDemandLine(std::int64_t index)
{
    std::optional<DemandRows> demand = demandRows(index, true);
    if (!demand) return false;
    for (auto [rows, held] :
         {std::pair{&demand->line, &heldDemand_.lines}, std::pair{&demand->order, &heldDemand_.orders}}) {
        if (held->columns.empty())
            for (const Column& c : *rows) held->columns.push_back(c.name);
        std::vector<SqlValue>& values = held->rows.emplace_back();
        for (const Column& c : *rows) values.push_back(c.value);
    }
    return true;
}

bool Cls_GetData::CanHoldDemandLine() const
{
    return demandRows(0, true).has_value();
}

bool Cls_GetData::WriteHeldDemand()
{
    HeldDemand demand = std::move(heldDemand_);
    heldDemand_ = {};
    return guardedAs<bool>("WriteHeldDemand", false, [&] {
        frame::TransactionScope scope(connection_, frame::Claim::Write);
        return insertRows("t_output", demand.lines) && insertRows("t_lack", demand.orders) && scope.Commit();
    });
}

void Cls_GetData::DropHeldDemand()
{
    heldDemand_ = {};
}

}  // namespace exchange
