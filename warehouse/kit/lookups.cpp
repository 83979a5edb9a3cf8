/*
 * Reads code lists and looks codes up in the master tables. A list kind is turned into its
 * statement through a fixed table, and QueryCodeList leaves the rows in the program's query result
 * file for the caller to read. CurrentGoodsKind is shared state: it decides which class table a
 * goods class list comes from.
 */
#include "warehouse/kit/lookups.h"

#include "warehouse/frame/database.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"

#include <array>

namespace kit {

// Any value other than 1 makes kGoodsClassList read t_semigoods_class instead of t_goods_class.
int CurrentGoodsKind = 1;

namespace {

struct CodeList {
    int kind;
    frame::DialectSql sql;
};

#define SAME(text)    \
    frame::DialectSql \
    {                 \
        text, text    \
    }
// The negative kind is the key of the semigoods variant, which codeListSql puts in by itself. In
// the joined list the "~" in front tells a destination from a supplier with the same code: "12"
// and "~12".
const std::array<CodeList, 9> kCodeLists = {{
    {kClassList, SAME("SELECT code,name FROM t_class ORDER BY code ASC")},
    {kDeptList, SAME("SELECT code,name FROM t_dept ORDER BY code ASC")},
    {kUnitList, SAME("SELECT code,name FROM t_unit ORDER BY code ASC")},
    {kSupplyList, SAME("SELECT code,name FROM t_supply ORDER BY code ASC")},
    {kStockList, SAME("SELECT stockno,name FROM t_stock ORDER BY stockno ASC")},
    // Text is joined with || in both databases ('+' adds numbers there).
    {kSupplyAndDestList,
     SAME("SELECT code,name FROM t_supply UNION SELECT '~' || code,name FROM t_dest ORDER BY code")},
    {kReasonList, SAME("SELECT code,name FROM t_reason ORDER BY code")},
    {kGoodsClassList, SAME("SELECT code,name FROM t_goods_class ORDER BY code ASC")},
    {-kGoodsClassList, SAME("SELECT code,name FROM t_semigoods_class ORDER BY code ASC")},
}};
#undef SAME

const frame::DialectSql* codeListSql(int kind)
{
    if (kind == kGoodsClassList && CurrentGoodsKind != 1) kind = -kGoodsClassList;
    // The pointer leads into the constant table, so it stays valid; an unknown kind gives null.
    for (const CodeList& c : kCodeLists)
        if (c.kind == kind) return &c.sql;
    return nullptr;
}

const frame::DialectSql kItemCode{
    "SELECT code FROM t_item WHERE code = ? UNION SELECT code FROM t_goods WHERE code = ?"
    " UNION SELECT code FROM t_semigoods WHERE code = ? LIMIT 1",
    "SELECT code FROM t_item WHERE code = ? UNION SELECT code FROM t_goods WHERE code = ?"
    " UNION SELECT code FROM t_semigoods WHERE code = ? LIMIT 1"};

std::string firstField(const std::string& rows)
{
    // Cuts at the first tab or line end, then trims blanks: " A1 \tBox" gives "A1". A field of
    // blanks only gives an empty string.
    const std::string f = rows.substr(0, rows.find_first_of("\t\n"));
    const std::size_t b = f.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : f.substr(b, f.find_last_not_of(' ') - b + 1);
}

}  // namespace

std::int32_t QueryCodeList(int kind)
{
    const frame::DialectSql* sql = codeListSql(kind);
    if (!sql) {
        frame::ReportFailure(5, "QueryCodeList", "コード一覧の種類が正しくありません: " + std::to_string(kind), true);
        // An unknown kind counts as a list without rows, after the failure has been reported.
        return 0;
    }
    const auto& p = frame::program();
    // A failed list stays -1, so that a screen can tell it from a master
    // without rows (the box and the log line are RunSql's).
    return frame::RunSql(p.DbConnection, sql->text(), {}, p.paths.queryResultFile, frame::kResultFile);
}

bool CodeInItemMasters(const std::string& code)
{
    // The code is passed three times because the statement has one placeholder for each of the
    // three tables.
    return frame::SqlHasRows(frame::program().DbConnection, kItemCode.text(), {code, code, code});
}

std::string UnitCodeOf(const std::string& text)
{
    const std::int32_t db = frame::program().DbConnection;
    // The text may be a code or a name, and a code wins. If several units share the name, the
    // lowest code in the database's order is taken; no match or a failed query gives an empty
    // string.
    if (frame::SqlHasRows(db, "SELECT code FROM t_unit WHERE code = ?", {text})) return text;
    std::string rows;
    if (frame::RunSql(db, "SELECT code FROM t_unit WHERE name = ? ORDER BY code", {text}, rows, frame::kPlainBuffer) <=
        0)
        return {};
    return firstField(rows);
}

}  // namespace kit
