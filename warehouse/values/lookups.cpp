/*
 * Runs fixed SELECT statements over the connection held in frame::program(), which must be open
 * before a look-up is called. The code lists come from one constant table that is searched by list
 * kind or by combo index. QueryCodeList sends a list's rows to the query result file, while the
 * single-value look-ups read into a local string and keep only its first field. CurrentGoodsKind
 * is shared state that chooses the table behind the goods class list.
 */
#include "warehouse/values/lookups.h"

#include "warehouse/frame/database.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"

#include <array>

namespace values {

// Read at each QueryCodeList call: 1 lists t_goods_class, any other value t_semigoods_class.
// CodeListOfKind ignores it.
int CurrentGoodsKind = 1;

namespace {

// Fills both dialects of a DialectSql with one literal, for statements that read alike in both
// databases.
#define SAME(text)    \
    frame::DialectSql \
    {                 \
        text, text    \
    }
// QueryCodeList's kinds and Cls_Item.InitCBData's indexes name rows of this
// one table; kNone where a row serves only one of them.
const std::array<CodeListStatement, 12> kCodeLists = {{
    {kClassList, 0, SAME("SELECT code,name FROM t_class ORDER BY code ASC"), false},
    {kDeptList, 1, SAME("SELECT code,name FROM t_dept ORDER BY code ASC"), false},
    {kUnitList, 2, SAME("SELECT code,name FROM t_unit ORDER BY code ASC"), false},
    {kSupplyList, 3, SAME("SELECT code,name FROM t_supply ORDER BY code ASC"), false},
    {kStockList, 4, SAME("SELECT stockno,name FROM t_stock ORDER BY stockno ASC"), false},
    // Every part's default cell in the warehouse, repeated cells included.
    {kNone, 5, SAME("SELECT cellno FROM t_item WHERE stock_no = ? ORDER BY cellno"), true},
    // Text is joined with || in both databases ('+' adds numbers there).
    {kSupplyAndDestList, 6,
     SAME("SELECT code,name FROM t_supply UNION SELECT '~' || code,name FROM t_dest ORDER BY code"), false},
    {kReasonList, 7, SAME("SELECT code,name FROM t_reason ORDER BY code"), false},
    {kGoodsClassList, kNone, SAME("SELECT code,name FROM t_goods_class ORDER BY code ASC"), false},
    {-kGoodsClassList, kNone, SAME("SELECT code,name FROM t_semigoods_class ORDER BY code ASC"), false},
    // Stocktaking reasons: codes compared as text.
    {kNone, 9, SAME("SELECT code,name FROM t_reason WHERE code >= '3000' ORDER BY code"), false},
    {kNone, 10, SAME("SELECT stockno,name FROM t_stock WHERE flag1 = '0' ORDER BY stockno ASC"), false},
}};
#undef SAME

// Points into the constant table, so the result stays valid; null for a kind without a row.
const frame::DialectSql* codeListSql(int kind)
{
    // The negated kind is the key of the semi-goods row and stands in no other row.
    if (kind == kGoodsClassList && CurrentGoodsKind != 1) kind = -kGoodsClassList;
    const CodeListStatement* c = CodeListOfKind(kind);
    return c ? &c->sql : nullptr;
}

// The code is bound once per table, so callers pass it three times; one row is enough to prove
// that it exists.
const frame::DialectSql kItemCode = frame::same(
    "SELECT code FROM t_item WHERE code = ? UNION SELECT code FROM t_goods WHERE code = ?"
    " UNION SELECT code FROM t_semigoods WHERE code = ? LIMIT 1");

// Fields end at a tab and rows at a newline, so " 01 \n02\n" gives "01". An empty or all-blank
// field gives an empty text.
std::string firstField(const std::string& rows)
{
    const std::string f = rows.substr(0, rows.find_first_of("\t\n"));
    const std::size_t b = f.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : f.substr(b, f.find_last_not_of(' ') - b + 1);
}

}  // namespace

// kNone has to be refused here: several rows carry it as their kind, and the first of them would
// match.
const CodeListStatement* CodeListOfKind(int kind)
{
    for (const CodeListStatement& c : kCodeLists)
        if (kind != kNone && c.listKind == kind) return &c;
    return nullptr;
}

// The goods class rows hold kNone as their index and cannot be reached this way.
const CodeListStatement* CodeListOfComboIndex(int index)
{
    for (const CodeListStatement& c : kCodeLists)
        if (index != kNone && c.comboIndex == index) return &c;
    return nullptr;
}

// Returns 0 after reporting an unknown kind; otherwise RunSql's result, negative when the
// statement failed.
std::int32_t QueryCodeList(int kind)
{
    const frame::DialectSql* sql = codeListSql(kind);
    if (!sql) {
        frame::ReportFailure(5, "QueryCodeList", "コード一覧の種類が正しくありません: " + std::to_string(kind), true);
        return 0;
    }
    const auto& p = frame::program();
    // A failed list stays -1, so that a screen can tell it from a master
    // without rows (the box and the log line are RunSql's).
    return frame::RunSql(p.DbConnection, frame::sqlText(*sql), {}, p.paths.queryResultFile, frame::kResultFile);
}

bool CodeInItemMasters(const std::string& code)
{
    return frame::SqlHasRows(frame::program().DbConnection, frame::sqlText(kItemCode), {code, code, code});
}

// A text that is itself a code wins over a unit of that name. Among units sharing a name the
// lowest code is taken. No match and a failed query both give an empty text.
std::string UnitCodeOf(const std::string& text)
{
    const std::int32_t db = frame::program().DbConnection;
    if (frame::SqlHasRows(db, "SELECT code FROM t_unit WHERE code = ?", {text})) return text;
    std::string rows;
    if (frame::RunSql(db, "SELECT code FROM t_unit WHERE name = ? ORDER BY code", {text}, rows, frame::kPlainBuffer) <=
        0)
        return {};
    return firstField(rows);
}

std::string WarehouseKindOf(const std::string& stockNo)
{
    std::string rows;
    if (frame::RunSql(frame::program().DbConnection, "SELECT flag1 FROM t_stock WHERE stockno = ?", {stockNo}, rows,
                      frame::kPlainBuffer) <= 0)
        return {};
    return firstField(rows);
}

// False also when the warehouse is unknown or the query fails.
bool IsFreeLocationWarehouse(const std::string& stockNo)
{
    std::string rows;
    return frame::RunSql(frame::program().DbConnection, "SELECT cellflag FROM t_stock WHERE stockno = ?", {stockNo},
                         rows, frame::kPlainBuffer) > 0 &&
           firstField(rows) == "1";
}

}  // namespace values
