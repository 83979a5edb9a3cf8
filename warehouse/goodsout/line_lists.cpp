// The goods-out line and lot lists the screens load into their grids and
// lot tables. They read the result file by column position, so each layout
// is stated once, as a table, and the statement is built from it.
#include "warehouse/goodsout/output.h"

#include "warehouse/frame/program.h"
#include "warehouse/goodslines/line_list.h"

#include <array>
#include <span>

namespace goodsout {

// The value 1 makes GetLotD2 hand over to GetShipSortLines when ExistFlg is false; any other value
// leaves it on kExpandableRows. The two lists differ in layout: the third column is realnum in one
// and item_type in the other, so a reader must index by the mode that was set. It is one variable
// for the whole program, so a value left here also affects later calls on other Cls_Output
// objects.
std::int32_t DestLotListMode = 0;

namespace {

using goodslines::kGoodsList;
using goodslines::kItemList;
using goodslines::kSemiList;
using goodslines::ListColumn;
using goodslines::ListMaster;

// The names in braces, here and in the layouts below, are not SQL. They have to be replaced before
// the statement reaches the database.
constexpr const char* kKai = "CASE WHEN {x} THEN '+' ELSE '' END";
constexpr const char* kFlag = "b.trackflag";
// Stands as the second expression of the flag column, next to kFlag: the flag comes from alias f
// for goods and from alias b for parts. Both aliases must exist in the statement that the layout
// is put into.
constexpr const char* kGoodsFlag = "f.cellflag";
// A part's warehouse stays on a line shown as one when the part is not kept
// per lot; goods never show it there.
constexpr const char* kPartWarehouse = "CASE WHEN {plain} OR b.trackflag = '0' THEN a.stock_no ELSE '' END";
constexpr const char* kGoodsWarehouse = "CASE WHEN {plain} THEN a.stock_no ELSE '' END";

// Leaves the column empty on a line shown as one, where several rows with differing lots or cells
// may stand behind it. The argument must be a string literal, because the pieces are joined by
// literal concatenation.
#define WMS_ROW_ONLY(col) "CASE WHEN {plain} THEN " col " ELSE '' END"
// The realnum columns test this same choice of a.status or e.minstatus, so the quantity shown
// always agrees with the status shown beside it.
#define WMS_LINE_STATUS "CASE WHEN {plain} THEN a.status ELSE e.minstatus END"

// The instruction layout: every row with its own values.
constexpr ListColumn kInstructionLayout[] = {
    {"kai", kKai},
    {"item_code", "a.item_code"},
    {"item_type", "a.item_type"},
    {"name", "b.name"},
    {"denotenum", "N(a.denotenum)"},
    {"lotno", "a.lotno"},
    {"dest_code", "a.dest_code"},
    {"dest_name", "c.name"},
    {"stock_no", "a.stock_no"},
    {"stocktype", "'{kind}'"},
    {"cell_no", "a.cell_no"},
    {"reason_code", "a.reason_code"},
    {"reason_name", "d.name"},
    {"period", "a.period"},
    {"groupno", "a.groupno"},
    {"memo1", "a.memo1"},
    {"memo2", "a.memo2"},
    {"memo3", "a.memo3"},
    {"memo4", "a.memo4"},
    {"mix_no", "a.mix_no"},
    {"indexno", "a.indexno"},
    {"status", "a.status"},
    {"flag", kFlag, kGoodsFlag},
    {"procflag", "a.procflag"},
    {"procflag2", "a.procflag"},
    {"empty1", "''"},
    {"empty2", "''"},
    {"procflag3", "a.procflag"},
};

// The result-entry layout: a line shown as one carries its sums.
constexpr ListColumn kResultEntryLayout[] = {
    {"kai", kKai},
    {"item_code", "a.item_code"},
    {"item_type", "a.item_type"},
    {"name", "b.name"},
    {"denotenum", "CASE WHEN {plain} THEN N(a.denotenum) ELSE N(e.densum) END"},
    {"realnum",
     "CASE WHEN {plain} THEN (CASE WHEN a.status >= '2' THEN N(a.realnum) ELSE '' END) "
     "ELSE (CASE WHEN e.minstatus >= '2' THEN N(e.realdone) ELSE '' END) END"},
    {"lotno", WMS_ROW_ONLY("a.lotno")},
    {"dest_code", "a.dest_code"},
    {"dest_name", "c.name"},
    {"stock_no", kPartWarehouse, kGoodsWarehouse},
    {"stocktype", "'{kind}'"},
    {"cell_no", WMS_ROW_ONLY("a.cell_no")},
    {"reason_code", "a.reason_code"},
    {"reason_name", "d.name"},
    {"period", WMS_ROW_ONLY("a.period")},
    {"groupno", "a.groupno"},
    {"memo1", "a.memo1"},
    {"memo2", "a.memo2"},
    {"memo3", "a.memo3"},
    {"memo4", "a.memo4"},
    {"mix_no", WMS_ROW_ONLY("a.mix_no")},
    {"indexno", "a.indexno"},
    {"status", WMS_LINE_STATUS},
    {"flag", kFlag, kGoodsFlag},
    // The screen writes the line's status word here.
    {"empty1", "''"},
    {"procflag", WMS_ROW_ONLY("a.procflag")},
    {"orderdate", "D(a.orderdate)"},
};

// The urgent layout: what was shipped, or until a row is saved what was
// asked for.
constexpr ListColumn kUrgentLayout[] = {
    {"kai", kKai},
    {"item_code", "a.item_code"},
    {"item_type", "a.item_type"},
    {"name", "b.name"},
    {"realnum",
     "CASE WHEN {plain} THEN (CASE WHEN a.status >= '2' THEN N(a.realnum) ELSE N(a.denotenum) END) "
     "ELSE (CASE WHEN e.minstatus >= '2' THEN N(e.donesum) ELSE N(e.realsum) END) END"},
    {"lotno", WMS_ROW_ONLY("a.lotno")},
    {"dest_code", "a.dest_code"},
    {"dest_name", "c.name"},
    {"stock_no", kPartWarehouse, kGoodsWarehouse},
    {"stocktype", "'{kind}'"},
    {"cell_no", WMS_ROW_ONLY("a.cell_no")},
    {"reason_code", "a.reason_code"},
    {"reason_name", "d.name"},
    {"period", WMS_ROW_ONLY("a.period")},
    {"groupno", "a.groupno"},
    {"memo1", "a.memo1"},
    {"memo2", "a.memo2"},
    {"memo3", "a.memo3"},
    {"memo4", "a.memo4"},
    {"mix_no", WMS_ROW_ONLY("a.mix_no")},
    {"indexno", "a.indexno"},
    {"status", WMS_LINE_STATUS},
    {"flag", kFlag, kGoodsFlag},
};

#undef WMS_ROW_ONLY
#undef WMS_LINE_STATUS

// These checks compare the number of columns only. Adding or dropping a column without changing
// its constant stops the build, but swapping two columns still compiles and puts values where the
// screens expect others.
static_assert(std::size(kInstructionLayout) == Cls_Output::kInstructionListFields);
static_assert(std::size(kResultEntryLayout) == Cls_Output::kResultEntryListFields);
static_assert(std::size(kUrgentLayout) == Cls_Output::kUrgentListFields);

// Goods-out lists take parts, finished goods, semi-finished goods.
constexpr std::array<const ListMaster*, 3> kMasterOrder{&kItemList, &kGoodsList, &kSemiList};

// The urgent flag is tested first, so OpFlg makes a difference only for planned lines. The spans
// point at constant arrays and stay valid after the call.
std::span<const ListColumn> layoutOf(bool OpFlg, bool urgent)
{
    if (urgent) return kUrgentLayout;
    if (OpFlg) return kResultEntryLayout;
    return kInstructionLayout;
}

const char* kindOf(bool urgent)
{
    return urgent ? goodslines::kUrgentLine : goodslines::kPlannedLine;
}

// One row per destination of the order: the sums of what was asked for
// and what was shipped, the other columns empty.
std::string destinationRows()
{
    std::string sql = "SELECT '+' AS kai, a.dest_code, c.name AS dest_name";
    // Each filler is named after its own position: three columns come before it, this loop gives 4
    // to 12, denotenum is 13, empty14 follows, realnum is 15, and the second loop gives 16 to 27.
    // Changing one bound shifts the sums away from positions 13 and 15.
    for (int n = 4; n <= 12; ++n) sql += ", '' AS empty" + std::to_string(n);
    sql += ", N(sum(a.denotenum)) AS denotenum, '' AS empty14, N(sum(a.realnum)) AS realnum";
    for (int n = 16; n <= 27; ++n) sql += ", '' AS empty" + std::to_string(n);
    // The text stops inside the WHERE clause so that GetDatList1 can still add a warehouse
    // condition before the GROUP BY, which the sums need. The left join keeps a destination that
    // has no row in t_dest.
    return sql + " FROM t_output a LEFT JOIN t_dest c ON c.code = a.dest_code WHERE a.orderno = ?";
}

// The lot lists, each with its columns in the order its reader indexes.
// Where the screens leave the order to the database, the rows come in the
// line's order, so that both databases give them alike.
constexpr const char* kStockLotsNotOnLine =
    "FROM t_detail t WHERE t.item_code = ? AND t.item_type = ? AND t.stock_no = ? AND t.cellno = ? AND "
    "NOT EXISTS (SELECT 1 FROM t_output o WHERE o.orderno = ? AND o.indexno = ? AND "
    "o.lotno = t.lotno) ORDER BY t.lotno";
// Tests the part with EXISTS instead of a join, so a row of the list is never multiplied. It
// refers to alias a, which the statement around it must give to a table with item_code and
// item_type.
#define WMS_TRACKED \
    "EXISTS (SELECT 1 FROM t_item b WHERE b.code = a.item_code AND b.type = a.item_type AND b.trackflag = '1')"
// The outer parentheses are needed because AND binds tighter than OR: without them, the second
// EXISTS would let in rows of other orders and lines.
#define WMS_EXPANDABLE \
    "(" WMS_TRACKED " OR EXISTS (SELECT 1 FROM t_stock s WHERE s.stockno = a.stock_no AND s.cellflag = '1'))"
// Has no typeflag condition, so planned and urgent rows of the order number both come back. The
// stock type is fetched by a subquery and is null when t_stock has no such warehouse, while the
// row itself stays.
constexpr const char* kExpandableRows =
    "SELECT a.indexno, a.lotno, N(a.realnum) AS realnum, a.status, N(a.denotenum) AS denotenum, a.period, "
    "a.stock_no, a.cell_no, a.mix_no, (SELECT s.type FROM t_stock s WHERE s.stockno = a.stock_no) AS stock_type "
    "FROM t_output a WHERE a.orderno = ? AND " WMS_EXPANDABLE " ORDER BY a.indexno, a.lotno";
// An item without a row in t_item still appears, with an empty name instead of null.
constexpr const char* kSortRows =
    "SELECT a.indexno, a.item_code, a.item_type, coalesce(b.name, '') AS name, a.lotno, N(a.denotenum) AS denotenum, "
    "N(a.realnum) AS realnum, a.groupno, D(a.orderdate) AS orderdate, a.memo1, a.memo2, a.memo3, a.memo4, a.status, "
    "a.operateid, a.dest_code FROM t_output a LEFT JOIN t_item b ON b.code = a.item_code AND b.type = a.item_type "
    "WHERE a.orderno = ? ORDER BY a.dest_code, a.groupno, a.item_code, a.indexno, a.lotno";
constexpr const char* kTrackedRowsOfLine =
    "SELECT a.indexno, a.lotno, N(a.realnum) AS realnum, N(a.denotenum) AS denotenum, a.period, a.status, "
    "a.stock_no, a.cell_no, a.mix_no, a.procflag FROM t_output a WHERE a.orderno = ? AND "
    "a.indexno = ? AND a.typeflag = ? AND " WMS_TRACKED " ORDER BY a.lotno";
constexpr const char* kIssuedLotsOfLine =
    "SELECT a.indexno, a.lotno, a.cell_no, N(a.realnum) AS realnum, a.status, a.stock_no FROM t_output_detail a "
    "WHERE a.item_code = ? AND a.item_type = ? AND a.orderno = ? AND a.indexno = ? "
    "ORDER BY a.subindex, a.lotno";
// The first six columns match kIssuedLotsOfLine, and the item code and type follow them because
// here the rows of the order can belong to different items.
constexpr const char* kIssuedLotsOfOrder =
    "SELECT a.indexno, a.lotno, a.cell_no, N(a.realnum) AS realnum, a.status, a.stock_no, a.item_code, a.item_type "
    "FROM t_output_detail a WHERE a.orderno = ? AND a.typeflag = ? ORDER BY a.indexno, a.subindex, a.lotno";
// Gives the same ten columns in the same order as kTrackedRowsOfLine, but reads t_output_detail
// and also takes lines in a warehouse whose cellflag is '1'. A change to one column list should be
// checked against the other.
constexpr const char* kExpandableLotsOfLine =
    "SELECT a.indexno, a.lotno, N(a.realnum) AS realnum, N(a.denotenum) AS denotenum, a.period, a.status, "
    "a.stock_no, a.cell_no, a.mix_no, a.procflag FROM t_output_detail a WHERE a.orderno = ? AND "
    "a.indexno = ? AND a.typeflag = ? AND " WMS_EXPANDABLE " ORDER BY a.subindex, a.lotno";
// The detail column is the constant 0 for all rows; it holds the fourth position's neighbour,
// realnum, in place for readers that go by column number.
constexpr const char* kTrackedRowsOfOrder =
    "SELECT a.indexno, a.lotno, 0 AS detail, N(a.realnum) AS realnum, a.orderno, a.period, a.stock_no, a.cell_no, "
    "a.mix_no FROM t_output a WHERE a.orderno = ? AND a.typeflag = ? AND " WMS_TRACKED " ORDER BY a.indexno, a.lotno";
#undef WMS_TRACKED
#undef WMS_EXPANDABLE
// A part code of several lot-tracked types gives its row once per type.
constexpr const char* kLotsOfOrder =
    "SELECT a.indexno, a.lotno, N(a.realnum) AS realnum FROM t_output a JOIN {master} b ON b.code = a.item_code "
    "WHERE a.orderno = ? AND a.typeflag = ?";

}  // namespace

std::int32_t Cls_Output::GetDatList(bool OpFlg, bool TypeFlg)
{
    return guarded("GetDatList", [&] {
        const std::span<const ListColumn> layout = layoutOf(OpFlg, TypeFlg);
        const char* kind = kindOf(TypeFlg);
        std::string sql;
        frame::SqlParams p;
        for (const ListMaster* m : kMasterOrder) {
            // UNION, unlike UNION ALL, drops duplicates, so rows equal in all columns come out
            // once. The layouts carry indexno, which keeps different lines apart.
            if (!sql.empty()) sql += " UNION ";
            sql += goodslines::listSelect(goodslines::kGoodsOutSide, layout, *m);
            // The values must follow the question marks of the joined text, branch by branch: kind
            // and order number twice, then the warehouse if one is set. Three branches therefore
            // bind 12 values, or 15 with a warehouse.
            p.insert(p.end(), {kind, OrderNo, kind, OrderNo});
            if (!SeachStockNo.empty()) {
                sql += " AND a.stock_no = ?";
                p.push_back(SeachStockNo);
            }
        }
        // The order clause is added once, after the last branch, so it sorts the combined rows and
        // not a single branch.
        return toResultFile(sql + goodslines::listOrder(callOrder(TypeFlg)), p);
    });
}

std::int32_t Cls_Output::GetDatList1(bool OpFlg, bool TypeFlg)
{
    // Both flags are ignored: the sums run over all rows of the order number, planned and urgent
    // together.
    static_cast<void>(OpFlg);
    static_cast<void>(TypeFlg);
    return guarded("GetDatList1", [&] {
        std::string sql = frame::forms().expand(destinationRows());
        frame::SqlParams p{OrderNo};
        if (!SeachStockNo.empty()) {
            // Must be added before the GROUP BY, and its value after OrderNo, to match the order
            // of the question marks.
            sql += " AND a.stock_no = ?";
            p.push_back(SeachStockNo);
        }
        return toResultFile(sql + " GROUP BY a.dest_code, c.name ORDER BY a.dest_code", p);
    });
}

std::int32_t Cls_Output::GetLotD(bool ExistFlg, bool TypeFlag)
{
    return guarded("GetLotD", [&] {
        // With ExistFlg the list offers lots in stock at the given warehouse and cell that the
        // line does not hold yet; without it, the lots already on the line. In the first case
        // IIndex is bound first because it is returned as the indexno column.
        if (ExistFlg)
            return toResultFile(frame::forms().expand(std::string("SELECT ? AS indexno, t.lotno, N(t.realnum) AS "
                                                                  "realnum, t.period ") +
                                                      kStockLotsNotOnLine),
                                {std::to_string(IIndex), Item_Code, Item_Type, StockNo, CellNo, OrderNo, line()});
        return toResultFile(frame::forms().expand(kTrackedRowsOfLine), {OrderNo, line(), kindOf(TypeFlag)});
    });
}

std::int32_t Cls_Output::GetLotD2(bool ExistFlg, bool TypeFlag)
{
    static_cast<void>(TypeFlag);
    return guarded("GetLotD2", [&] {
        if (ExistFlg)
            return toResultFile(std::string("SELECT ? AS indexno, t.lotno ") + kStockLotsNotOnLine,
                                {std::to_string(IIndex), Item_Code, Item_Type, StockNo, CellNo, OrderNo, line()});
        // Reached only when ExistFlg is false, so the mode has no effect on the list of stock
        // lots.
        if (DestLotListMode == 1) return GetShipSortLines();
        return toResultFile(frame::forms().expand(kExpandableRows), {OrderNo});
    });
}

std::int32_t Cls_Output::GetLotDIf(bool ExistFlg, bool TypeFlag)
{
    // ExistFlg chooses differently here than in GetLotD: both lists read t_output_detail. When it
    // is set, the rows are matched by item and TypeFlag is not used; otherwise they are matched by
    // kind and limited to expandable lines.
    return guarded("GetLotDIf", [&] {
        if (ExistFlg)
            return toResultFile(frame::forms().expand(kIssuedLotsOfLine), {Item_Code, Item_Type, OrderNo, line()});
        return toResultFile(frame::forms().expand(kExpandableLotsOfLine), {OrderNo, line(), kindOf(TypeFlag)});
    });
}

std::int32_t Cls_Output::GetIssuedLotsOfOrder(bool TypeFlag)
{
    return guarded("GetIssuedLotsOfOrder", [&] {
        return toResultFile(frame::forms().expand(kIssuedLotsOfOrder), {OrderNo, kindOf(TypeFlag)});
    });
}

std::int32_t Cls_Output::GetUnionLotData(bool TypeFlag)
{
    return guarded("GetUnionLotData", [&] {
        return toResultFile(frame::forms().expand(kTrackedRowsOfOrder), {OrderNo, kindOf(TypeFlag)});
    });
}

std::int32_t Cls_Output::GetLotData(bool ExistFlg, bool TypeFlag)
{
    // A flag of the item's warehouse that is no number is reported, and
    // the count held so far is the answer.
    std::int32_t held = 0;
    guarded("GetLotData", [&] {
        Picking picking;
        // Fills picking with the master and the sort text used below, so it has to run first. A
        // count below 1 ends the call and is itself the answer.
        held = pickingOrder(picking);
        if (held < 1) return held;
        if (ExistFlg) {
            // Grouping makes one row of a lot, cell and date found in several warehouses, and
            // min(stock_no) gives that row a single warehouse to sort by. The sort text is
            // appended outside the subquery, where only the columns of d can be seen.
            held = toResultFile(
                "SELECT d.lotno, d.cellno, CAST(d.firstindate AS varchar(19)) AS firstindate FROM "
                "(SELECT lotno, cellno, firstindate, min(stock_no) AS stock_no FROM t_detail "
                "WHERE item_code = ? GROUP BY lotno, cellno, firstindate) d" +
                    std::string(picking.order),
                {Item_Code});
            return held;
        }
        std::string sql = frame::forms().expand(goodslines::masterSql(frame::same(kLotsOfOrder), picking.master));
        // The lot-tracking condition is added only when the part master is joined; for the other
        // masters the rows are not filtered by it.
        if (picking.master == goodslines::Master::Item) sql += " AND b.trackflag = '1'";
        // The master's key comes last in the order, so rows with the same line and lot still have
        // a settled sequence.
        held = toResultFile(sql + " ORDER BY a.indexno, a.lotno, b." + goodslines::masterKey(picking.master),
                            {OrderNo, kindOf(TypeFlag)});
        return held;
    });
    return held;
}

std::int32_t Cls_Output::GetShipSortLines()
{
    return guarded("GetShipSortLines", [&] { return toResultFile(frame::forms().expand(kSortRows), {OrderNo}); });
}

}  // namespace goodsout
