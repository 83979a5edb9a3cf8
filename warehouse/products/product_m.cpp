// Products of t_goods and t_semigoods: the list, the combo lists, the
// insert with its defaults, the rewrite, the delete with the pictures and
// the default cells a warehouse offers.
#include "warehouse/products/products.h"

#include "warehouse/frame/messages.h"
#include "warehouse/goodslines/goods_line.h"
#include "warehouse/values/lookups.h"

#include <array>

namespace products {
namespace {

using frame::SqlParams;
using frame::SqlValue;

constexpr const char* kPlace = "Cls_ProductM";

// The LIKE escaping the goods lines use, so that a typed '%' or '_' is
// matched as itself.
struct Like : goodslines::GoodsLine {
    using goodslines::GoodsLine::likeEscaped;
};

// Puts the table name in for each {t}, as a bound parameter cannot stand for a table: with
// t_goods, "{t}_class" becomes t_goods_class. The search starts from the front after a
// replacement, so the name itself must not contain {t}, or the loop would not end.
std::string withTable(std::string text, const std::string& table)
{
    for (std::size_t at; (at = text.find("{t}")) != std::string::npos;) text.replace(at, 3, table);
    return text;
}

// Cuts spaces at both ends and no other blanks. A text of nothing but spaces comes back empty,
// which is how AddNew recognises a stock number that was not really given.
std::string trimmed(const std::string& s)
{
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// The combo lists by number; {t} is the product table.
constexpr std::array<const char*, 6> kComboLists = {
    "SELECT code, name FROM {t}_class ORDER BY code",
    "SELECT code, name FROM t_unit ORDER BY code",
    "SELECT stockno, name FROM t_stock ORDER BY stockno",
    "SELECT stockno, name FROM t_stock WHERE flag1 = '1' ORDER BY stockno",
    "SELECT stockno, name FROM t_stock WHERE flag1 = '2' ORDER BY stockno",
    "SELECT cellno FROM {t} WHERE stock_no = ? ORDER BY cellno",
};

}  // namespace

Cls_ProductM::Cls_ProductM() : records::RecordBase(kPlace) {}

// The name that goes into the statements is the one masterTable returns, not TableName as it was
// set. The item master is refused by a throw, so this is called inside a guarded body, as the
// methods below do.
std::string Cls_ProductM::table() const
{
    const goodslines::Master master = goodslines::masterNamed(TableName);
    if (master == goodslines::Master::Item)
        throw records::RecordFault("製品のテーブル名が正しくありません: " + TableName);
    return goodslines::masterTable(master);
}

// The argument is not used: the row is found through the member Code, which has to be set first.
std::string Cls_ProductM::GetStandbyStockAndCellNo(const std::string&)
{
    return guardedText("GetStandbyStockAndCellNo", [&] {
        return firstRow(withTable("SELECT stock_no, cellno, 1 FROM {t} WHERE code = ?", table()), {Code});
    });
}

// GetStockInfo leaves its listing in resultFile_, and the first field of the first line is taken
// from there. The listing is ordered by cellno, so that is the lowest cell on offer. With a result
// of zero or less the file may still hold another listing, so it is not read and the answer is
// empty.
std::string Cls_ProductM::GetFirstRow()
{
    return guardedText("GetFirstRow", [&] {
        if (GetStockInfo() <= 0) return std::string();
        const auto lines = frame::QueryResultLines(resultFile_);
        return lines.empty() ? std::string() : frame::NthField(lines.front(), 1, "\t");
    });
}

std::int32_t Cls_ProductM::GetDatList()
{
    return guardedAs<std::int32_t>("GetDatList", 0, [&] {
        records::Filters f;
        f.add(BgnCode, "a.code >= ?");
        f.add(EndCode, "a.code <= ?");
        if (!PartName.empty()) {
            f.sql += " AND a.name LIKE ? ESCAPE '\\'";
            // The outer '%' are added after the escaping and so stay wildcards: the typed text may
            // stand anywhere in the name. The value is pushed together with its condition, since
            // placeholders and values are matched by position.
            f.params.push_back("%" + Like::likeEscaped(PartName) + "%");
        }
        f.add(ClassCode, "b.code = ?");
        // WHERE 1 = 1 gives the conditions that begin with AND something to continue. The left
        // joins keep a product in the list even when its class or unit has no row.
        const std::string sql = withTable(
            "SELECT a.code, a.symbol, a.name, b.name AS class_name, a.std_value, a.tare, c.name AS unit_name, "
            "a.memo1, a.class_code, a.unit_code, a.scale_mode, a.stock_no, a.cellno FROM {t} a "
            "LEFT JOIN {t}_class b ON b.code = a.class_code LEFT JOIN t_unit c ON c.code = a.unit_code WHERE 1 = 1" +
                f.sql + " ORDER BY a.code, a.symbol",
            table());
        return toResultFile(sql, f.params);
    });
}

std::int32_t Cls_ProductM::InitCBData(std::int16_t list)
{
    return guardedAs<std::int32_t>("InitCBData", 0, [&] {
        if (list < 0 || static_cast<std::size_t>(list) >= kComboLists.size())
            throw records::RecordFault("コード一覧の番号が正しくありません: " + std::to_string(list));
        const std::string sql = withTable(kComboLists[static_cast<std::size_t>(list)], table());
        // List 5, the cells used by products in one stock, is the one text with a placeholder;
        // lists 0 to 4 must be run without a value.
        return toResultFile(sql, list == 5 ? SqlParams{StockNo} : SqlParams{});
    });
}

// Returns 1 when the row is in. With bthmode no box is shown, -2 means a failure and -3 a code
// already taken; without it a failure or a code found in this table shows a box and gives -1. A
// code found by CodeInItemMasters gives -3 in both modes, so callers should test for less than 1.
std::int32_t Cls_ProductM::AddNew(bool bthmode)
{
    return guardedAs<std::int32_t>("AddNew", 0, [&]() -> std::int32_t {
        const std::string t = table();
        const auto failed = [&] {
            if (bthmode) return -2;
            frame::ErrorBox(records::kAddFailedBox);
            return -1;
        };
        const std::int32_t own = anyRow(withTable("SELECT code FROM {t} WHERE code = ?", t), {Code});
        if (own < 0) return failed();
        if (own > 0) {
            if (bthmode) return -3;
            frame::ErrorBox(records::kExistsBox);
            return -1;
        }
        // The defaults are written into the members themselves, so the caller finds them there
        // afterwards. They are filled before fits runs, so that the values really stored are the
        // ones checked.
        if (Scale_Mode.empty()) Scale_Mode = "0";
        if (values::CodeInItemMasters(Code)) return -3;
        // A blank stock number becomes the lowest stock whose flag1 is '2' for t_goods and '1' for
        // the other table.
        if (trimmed(StockNo).empty())
            StockNo = firstField("SELECT stockno FROM t_stock WHERE flag1 = ? ORDER BY stockno",
                                 {t == "t_goods" ? "2" : "1"});
        if (UnitCode.empty()) UnitCode = "02";
        // A one-digit unit gets its leading zero: "3" is stored as "03", while longer codes stay
        // as they are.
        if (UnitCode.size() == 1) UnitCode = "0" + UnitCode;
        if (!fits("AddNew", t,
                  {{"code", Code},
                   {"class_code", Clscode},
                   {"name", Name},
                   {"symbol", symbol},
                   {"memo1", memo1},
                   {"unit_code", UnitCode},
                   {"scale_mode", Scale_Mode},
                   {"stock_no", StockNo},
                   {"cellno", CellNo}}))
            return failed();
        const bool inserted =
            execute(withTable("INSERT INTO {t} (code, class_code, name, symbol, memo1, std_value, tare, unit_code, "
                              "scale_mode, stock_no, cellno) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                              t),
                    {Code, Clscode, Name, symbol, memo1, decimalValue(Std_Value), decimalValue(Tare_Value), UnitCode,
                     Scale_Mode, StockNo, CellNo});
        return inserted ? 1 : failed();
    });
}

// Rewrites the row found by Code, so the code itself cannot be changed here. Unlike AddNew it
// fills no defaults: an empty unit or stock is written as it stands. When fits refuses a value,
// the statement is not run.
std::int32_t Cls_ProductM::Update()
{
    return guardedAs<std::int32_t>("Update", 0, [&]() -> std::int32_t {
        const std::string t = table();
        const bool ok = fits("Update", t,
                             {{"name", Name},
                              {"symbol", symbol},
                              {"class_code", Clscode},
                              {"memo1", memo1},
                              {"unit_code", UnitCode},
                              {"scale_mode", Scale_Mode},
                              {"stock_no", StockNo},
                              {"cellno", CellNo}}) &&
                        execute(withTable("UPDATE {t} SET name = ?, symbol = ?, class_code = ?, memo1 = ?, "
                                          "std_value = ?, tare = ?, unit_code = ?, scale_mode = ?, stock_no = ?, "
                                          "cellno = ? WHERE code = ?",
                                          t),
                                {Name, symbol, Clscode, memo1, decimalValue(Std_Value), decimalValue(Tare_Value),
                                 UnitCode, Scale_Mode, StockNo, CellNo, Code});
        if (ok) return 1;
        frame::ErrorBox(records::kUpdateFailedBox);
        return -1;
    });
}

std::int32_t Cls_ProductM::Delete()
{
    return guardedAs<std::int32_t>("Delete", 0, [&]() -> std::int32_t {
        const std::string t = table();
        // A product without its pictures, or pictures of a product still
        // there, would be half a delete: both stand or neither does.
        frame::TransactionScope scope(connection_);
        execute(withTable("DELETE FROM {t} WHERE code = ?", t), {Code});
        // Pictures are matched by code and model, so symbol must hold the model they are stored
        // under; those under another type stay.
        execute("DELETE FROM t_item_image WHERE code = ? AND type = ?", {Code, symbol});
        if (scope.Commit()) return 1;
        frame::ErrorBox(records::kDeleteFailedBox);
        return -1;
    });
}

// Swaps a stored row for the imported one by delete and insert. Returns 1 when done, -3 when the
// code belongs to another master and -2 on other failures; no box is shown, so an import can run
// on.
std::int32_t Cls_ProductM::ReplaceImported()
{
    return guardedAs<std::int32_t>("ReplaceImported", 0, [&]() -> std::int32_t {
        const std::string t = table();
        const std::string other = t == "t_goods" ? "t_semigoods" : "t_goods";
        // The product's own table is left out, as a row there is the one to be replaced. For
        // t_goods the code is looked up in t_item and t_semigoods.
        const std::int32_t taken =
            anyRow(withTable("SELECT code FROM t_item WHERE code = ? UNION ALL SELECT code FROM {t} WHERE code = ?", other),
                   {Code, Code});
        if (taken != 0) return taken < 0 ? -2 : -3;
        frame::TransactionScope scope(connection_);
        execute(withTable("DELETE FROM {t} WHERE code = ?", t), {Code});
        execute("DELETE FROM t_item_image WHERE code = ? AND type = ?", {Code, symbol});
        // AddNew runs inside this transaction and so no longer meets the deleted row in its own
        // check for the code. If it does not return 1, the method leaves before Commit and the old
        // row is not lost.
        const std::int32_t added = scope.ok() ? AddNew(true) : -2;
        if (added != 1) return added;
        return scope.Commit() ? 1 : -2;
    });
}

std::int32_t Cls_ProductM::DelCheck()
{
    return guardedAs<std::int32_t>("DelCheck", 0, [&]() -> std::int32_t {
        // Called for its throw alone: a wrong TableName ends the check before anything is asked.
        table();
        // In use: a recipe line naming it (under a dummy code too), stock
        // kept of it, an instruction line or a production order for it.
        const std::string sql = "SELECT 1 FROM t_relation WHERE " + RealCodeExpr("parent_cd") + " = ? OR " +
                                RealCodeExpr("sub_cd") +
                                " = ? UNION ALL SELECT 1 FROM t_detail WHERE item_code = ? "
                                "UNION ALL SELECT 1 FROM t_input WHERE item_code = ? "
                                "UNION ALL SELECT 1 FROM t_output WHERE item_code = ? "
                                "UNION ALL SELECT 1 FROM t_product WHERE product_code = ?";
        // Zero rows is the one answer that allows the delete. A failed query is negative and gives
        // -1 like a code in use, so an error never reads as permission.
        const std::int32_t used = anyRow(sql, {Code, Code, Code, Code, Code, Code});
        return used == 0 ? 1 : -1;
    });
}

std::int32_t Cls_ProductM::GetStockInfo()
{
    return guardedAs<std::int32_t>("GetStockInfo", 0, [&]() -> std::int32_t {
        const std::string t = table();
        const std::string flags = firstRow("SELECT cellflag, mixflag FROM t_stock WHERE stockno = ?", {StockNo});
        if (flags.empty()) return 0;
        const std::int16_t cellflag = wholeNumber(frame::NthField(flags, 1, "\t"));
        const std::int16_t mixflag = wholeNumber(frame::NthField(flags, 2, "\t"));
        // This return and the one for an unknown stock come before any listing, so resultFile_ is
        // left as it was; read it after a positive result.
        if (cellflag == 1) return 0;
        if (mixflag == 1)
            return toResultFile("SELECT DISTINCT cellno FROM t_total WHERE stock_no = ? ORDER BY cellno", {StockNo});
        // Offers cells that hold no item and are not yet the default cell of a product in this
        // table. The null test in the inner query is needed: a single null in a NOT IN list keeps
        // the condition from being true, and no cell would be offered.
        return toResultFile(
            withTable("SELECT DISTINCT cellno FROM t_total WHERE stock_no = ? AND (item_code IS NULL OR "
                      "item_code = '') AND cellno NOT IN (SELECT cellno FROM {t} WHERE stock_no = ? AND cellno "
                      "IS NOT NULL AND cellno <> '') ORDER BY cellno",
                      t),
            {StockNo, StockNo});
    });
}

}  // namespace products
