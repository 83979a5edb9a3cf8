// The goods-in line and lot lists the screens load into their grids. The
// grids read the result file by column position, so each layout is stated
// once, as a table, and the statement is built from it: one select per
// article master, each row's value for a line of that master.
#include "warehouse/goodsin/input.h"
#include "warehouse/goodslines/line_list.h"

#include "platform/vb.h"
#include "warehouse/frame/program.h"
#include "warehouse/values/text.h"

#include <array>
#include <span>

namespace goodsin {
namespace {

using goodslines::kGoodsList;
using goodslines::kItemList;
using goodslines::kSemiList;
using goodslines::ListColumn;
using goodslines::ListMaster;
using goodslines::Master;

// A line for which {x} holds stands for several lots: it shows '+' and takes its quantities and
// status from e. Any other line shows an empty text and its own values from a.
constexpr const char* kKai = "CASE WHEN {x} THEN '+' ELSE '' END";
constexpr const char* kDenote = "CASE WHEN {x} THEN N(e.densum) ELSE N(a.denotenum) END";
// The flag column differs by master: a part answers with its lot tracking, goods with the location
// mode of their warehouse. A layout gives the second expression only where the masters differ.
constexpr const char* kFlag = "b.trackflag";
constexpr const char* kGoodsFlag = "f.cellflag";

// These two are macros because each layout entry is one string literal joined at compile time.
// WMS_SIMPLE_ONLY blanks a column for a line where {x} holds, since its lots need not share one
// value.
#define WMS_SIMPLE_ONLY(col) "CASE WHEN {x} THEN '' ELSE " col " END"
// The result-entry and urgent layouts test the same e.minstatus or a.status for realnum, so the
// quantity shown and the status column agree on whether a result has been saved.
#define WMS_LINE_STATUS "CASE WHEN {x} THEN e.minstatus ELSE a.status END"

// The result-entry layout: planned lines with their saved results.
constexpr ListColumn kResultEntryLayout[] = {
    {"kai", kKai},
    {"item_code", "a.item_code"},
    {"item_type", "a.item_type"},
    {"name", "b.name"},
    {"denotenum", kDenote},
    {"realnum",
     "CASE WHEN {x} THEN (CASE WHEN e.minstatus >= '2' THEN N(e.realdone) ELSE '' END) "
     "ELSE (CASE WHEN a.status >= '2' THEN N(a.realnum) ELSE '' END) END"},
    {"lotno", "a.lotno"},
    {"supply_code", "a.supply_code"},
    {"supply_name", "c.name"},
    {"stock_no", "a.stock_no"},
    {"stocktype", "'{kind}'"},
    {"cell_no", "a.cell_no"},
    {"reason_code", "a.reason_code"},
    {"reason_name", "d.name"},
    {"period", WMS_SIMPLE_ONLY("a.period")},
    {"groupno", "a.groupno"},
    {"memo1", "a.memo1"},
    {"memo2", "a.memo2"},
    {"memo3", "a.memo3"},
    {"memo4", "a.memo4"},
    {"mix_no", WMS_SIMPLE_ONLY("a.mix_no")},
    {"indexno", "a.indexno"},
    {"status", WMS_LINE_STATUS},
    {"flag", kFlag, kGoodsFlag},
    {"empty1", "''"},
    {"procflag", WMS_SIMPLE_ONLY("a.procflag")},
    {"orderdate", "D(a.orderdate)"},
};

// The plain layout of the instruction screen.
constexpr ListColumn kPlainLayout[] = {
    {"kai", kKai},
    {"item_code", "a.item_code"},
    {"item_type", "a.item_type"},
    {"name", "b.name"},
    {"denotenum", kDenote},
    {"lotno", "a.lotno"},
    {"supply_code", "a.supply_code"},
    {"supply_name", "c.name"},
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
    {"mix_no", WMS_SIMPLE_ONLY("a.mix_no")},
    {"indexno", "a.indexno"},
    {"status", WMS_LINE_STATUS},
    {"flag", kFlag, kGoodsFlag},
    {"procflag", "a.procflag"},
    {"procflag2", "a.procflag"},
    {"empty1", "''"},
    {"empty2", "''"},
    {"procflag3", "a.procflag"},
};

// The urgent layout of the urgent result screen.
constexpr ListColumn kUrgentLayout[] = {
    {"kai", kKai},
    {"item_code", "a.item_code"},
    {"item_type", "a.item_type"},
    {"name", "b.name"},
    {"weight", "N(b.weight)", "'0'"},
    {"content", "N(b.content)", "'0'"},
    {"realnum",
     "CASE WHEN {x} THEN (CASE WHEN e.minstatus >= '2' THEN N(e.donesum) ELSE N(e.realsum) END) "
     "ELSE (CASE WHEN a.status >= '2' THEN N(a.realnum) ELSE N(a.denotenum) END) END"},
    {"lotno", WMS_SIMPLE_ONLY("a.lotno")},
    {"supply_code", "a.supply_code"},
    {"supply_name", "c.name"},
    {"stock_no", "CASE WHEN b.trackflag = '1' THEN '' ELSE a.stock_no END",
     "CASE WHEN f.cellflag = '1' THEN '' ELSE a.stock_no END"},
    {"stocktype", "'{kind}'"},
    {"cell_no", WMS_SIMPLE_ONLY("a.cell_no")},
    {"reason_code", "a.reason_code"},
    {"reason_name", "d.name"},
    {"period", WMS_SIMPLE_ONLY("a.period")},
    {"groupno", "a.groupno"},
    {"memo1", "a.memo1"},
    {"memo2", "a.memo2"},
    {"memo3", "a.memo3"},
    {"memo4", "a.memo4"},
    {"mix_no", "CASE WHEN b.trackflag = '1' THEN '' ELSE a.mix_no END",
     "CASE WHEN f.cellflag = '1' THEN '' ELSE a.mix_no END"},
    {"indexno", "a.indexno"},
    {"status", WMS_LINE_STATUS},
    {"flag", kFlag, kGoodsFlag},
    {"empty1", "''"},
    {"empty2", "''"},
    {"empty3", "''"},
    {"empty4", "''"},
};

#undef WMS_SIMPLE_ONLY
#undef WMS_LINE_STATUS

// A column added or dropped here without its count in Cls_Input stops the build. Two columns that
// change places still pass, so a reordering must be carried into the code that reads the grid by
// hand.
static_assert(std::size(kResultEntryLayout) == Cls_Input::kResultEntryListFields);
static_assert(std::size(kPlainLayout) == Cls_Input::kPlainListFields);
static_assert(std::size(kUrgentLayout) == Cls_Input::kUrgentListFields);

// Planned lists take parts, semi-finished, finished; the urgent list parts,
// finished, semi-finished.
constexpr std::array<const ListMaster*, 3> kPlannedOrder{&kItemList, &kSemiList, &kGoodsList};
// Both orders begin with the parts select, and a UNION takes its column names from its first
// select, so the names come from the same master in either list.
constexpr std::array<const ListMaster*, 3> kUrgentOrder{&kItemList, &kGoodsList, &kSemiList};

// Urgent is tested first, so OpFlg has no effect on an urgent list.
std::span<const ListColumn> layoutOf(bool OpFlg, bool urgent)
{
    if (urgent) return kUrgentLayout;
    if (OpFlg) return kResultEntryLayout;
    return kPlainLayout;
}

}  // namespace

// Only a TypeFlg of -1 asks for the urgent list; 0, 1 and other values give the planned one. The
// lot methods below differ: through kindOf they take any nonzero value as urgent.
std::int32_t Cls_Input::GetDatList(bool OpFlg, std::int16_t TypeFlg)
{
    return guarded("GetDatList", [&] {
        const bool urgent = TypeFlg == -1;
        const char* kind = urgent ? goodslines::kUrgentLine : goodslines::kPlannedLine;
        const std::span<const ListColumn> layout = layoutOf(OpFlg, urgent);
        std::string sql;
        frame::SqlParams p;
        // Values are bound by position, so each pass appends its text and its values in the same
        // order. With both filters set, an urgent list binds six values per master, 18 in all.
        for (const ListMaster* m : urgent ? kUrgentOrder : kPlannedOrder) {
            // UNION rather than UNION ALL: rows equal in every column come out once.
            if (!sql.empty()) sql += " UNION ";
            sql += goodslines::listSelect(goodslines::kGoodsInSide, layout, *m);
            p.insert(p.end(), {kind, OrderNo, kind, OrderNo});
            // The filters are added with a bare AND, which relies on each select ending inside its
            // WHERE clause. They belong inside the loop, as a condition added after it would
            // restrict the last master only.
            if (!SeachStockNo.empty()) {
                sql += " AND a.stock_no = ?";
                p.push_back(SeachStockNo);
            }
            // The name filter works on the urgent list alone; a planned list ignores
            // PartNameFilter even when it is set.
            if (urgent && !PartNameFilter.empty()) {
                sql += " AND " + frame::forms().contains("b.name");
                p.push_back(PartNameFilter);
            }
        }
        // The order is added once, after the last select, because it sorts the whole union and not
        // one master's part.
        return toResultFile(sql + goodslines::listOrder(GetInCallOut(urgent)), p);
    });
}

}  // namespace goodsin

namespace goodsin {
namespace {

// The lot lists, each with its columns in the order its reader indexes,
// every column named, so that the header line is the same on both
// databases. Rows come in the line's lot order so that both databases give
// them alike.
constexpr const char* kLotsOfLine =
    "SELECT indexno, lotno, cell_no, N(realnum) AS realnum, status, stock_no, period FROM t_input_detail "
    "WHERE item_code = ? AND item_type = ? AND orderno = ? AND indexno = ? ORDER BY subindex, lotno";
// Lots of one line, given only if its part is lot-tracked. The columns are those of
// kExpandableLots in the same order; that statement also admits lines whose warehouse has free
// locations.
constexpr const char* kTrackedLots =
    "SELECT a.indexno, a.lotno, N(a.realnum) AS realnum, N(a.denotenum) AS denotenum, a.period, a.status, a.stock_no, "
    "a.cell_no, a.mix_no, a.procflag FROM t_input_detail a WHERE a.orderno = ? AND a.indexno = ? AND "
    "a.typeflag = ? AND "
    "EXISTS (SELECT 1 "
    "FROM t_item b WHERE b.code = a.item_code AND b.type = a.item_type AND b.trackflag = '1') "
    "ORDER BY a.subindex, a.lotno";
// A line is expandable by its part's lot tracking or its warehouse's free
// locations.
#define WMS_EXPANDABLE                                                                                     \
    "(EXISTS (SELECT 1 FROM t_item b WHERE b.code = a.item_code AND b.type = a.item_type AND b.trackflag " \
    "= '1') OR EXISTS (SELECT 1 FROM t_stock s WHERE s.stockno = a.stock_no AND s.cellflag = '1'))"
// Lots in stock at the line's cell that none of the line's rows carries yet. The line number is
// bound first as a constant column and again in the subquery. With stock rows of lots A, B and B
// and a line that has A, the answer is the single row B.
constexpr const char* kStockLotsNotOnLine =
    "SELECT DISTINCT ? AS indexno, t.lotno FROM t_detail t WHERE t.item_code = ? AND t.item_type = ? AND "
    "t.stock_no = ? AND t.cellno = ? AND NOT EXISTS (SELECT 1 FROM t_input i WHERE i.orderno = ? AND "
    "i.indexno = ? AND i.lotno = t.lotno) ORDER BY lotno";
// Covers all expandable lines of the order, not one line. Here status comes before denotenum,
// unlike in the lot statements, so a reader that goes by position can't be shared with them.
constexpr const char* kExpandableRows =
    "SELECT a.indexno, a.lotno, N(a.realnum) AS realnum, a.status, N(a.denotenum) AS denotenum, a.period, a.stock_no, "
    "a.cell_no, a.mix_no, (SELECT s.type FROM t_stock s WHERE s.stockno = a.stock_no) AS stock_type FROM t_input a "
    "WHERE a.orderno = ? AND "
    "a.typeflag = ? AND " WMS_EXPANDABLE " ORDER BY a.indexno, a.lotno";
// Looks through the detail rows of every order for the item at this cell. Without DISTINCT, a lot
// held in two detail rows is listed twice; DISTINCT would clash with sorting by subindex, which is
// not selected.
constexpr const char* kReceivedLotsNotOnLine =
    "SELECT ? AS indexno, a.lotno FROM t_input_detail a WHERE a.item_code = ? AND a.item_type = ? AND "
    "a.stock_no = ? AND a.cell_no = ? AND NOT EXISTS (SELECT 1 FROM t_input i WHERE i.orderno = ? AND "
    "i.indexno = ? AND i.lotno = a.lotno) ORDER BY a.subindex, a.lotno";
constexpr const char* kExpandableLots =
    "SELECT a.indexno, a.lotno, N(a.realnum) AS realnum, N(a.denotenum) AS denotenum, a.period, a.status, a.stock_no, "
    "a.cell_no, a.mix_no, a.procflag FROM t_input_detail a WHERE a.orderno = ? AND a.indexno = ? AND "
    "a.typeflag = ? "
    "AND " WMS_EXPANDABLE " ORDER BY a.subindex, a.lotno";
#undef WMS_EXPANDABLE
// The rows of an order's lines with lots: of the parts master only the
// lot-tracked ones (a code of two types is one row, not two).
constexpr const char* kLineLots =
    "SELECT a.indexno, a.lotno, N(a.realnum) AS realnum, a.period, a.stock_no, a.cell_no, a.mix_no FROM t_input a "
    "WHERE a.orderno = ? AND a.typeflag = ?";
constexpr const char* kTrackedCode =
    " AND EXISTS (SELECT 1 FROM t_item b WHERE b.code = a.item_code AND b.trackflag = '1')";

// t_input has a row per line and lot, so DISTINCT is what gives each order number once.
constexpr const char* kOrderNumbers = "SELECT DISTINCT orderno FROM t_input WHERE typeflag = ? ORDER BY orderno";
// The date is that of the lowest indexno among rows of typeflag '0'; an order with only urgent
// lines finds no row.
constexpr const char* kOrderDate =
    "SELECT D(orderdate) FROM t_input WHERE orderno = ? AND typeflag = '0' ORDER BY indexno LIMIT 1";
// Counts saved rows over the whole table, whatever their order or kind.
constexpr const char* kSavedRows = "SELECT count(*) FROM t_input WHERE status = '2'";
// The row count, whether a row is open ('1') or done ('3' and higher),
// whether one is saved ('2'), and the status of a line of one row.
constexpr const char* kLineStatuses =
    "SELECT count(*), max(CASE WHEN status = '1' OR status >= '3' THEN 1 ELSE 0 END), "
    "max(CASE WHEN status = '2' THEN 1 ELSE 0 END), min(status) FROM t_input "
    "WHERE orderno = ? AND indexno = ? AND typeflag = ?";
// Must end inside its WHERE clause, because GetRealNum adds a status condition to it.
constexpr const char* kLineReal = "SELECT N(realnum) FROM t_input WHERE orderno = ? AND indexno = ? AND typeflag = '0'";
constexpr const char* kLineDenote =
    "SELECT N(denotenum) FROM t_input WHERE orderno = ? AND indexno = ? AND typeflag = '0' AND "
    "item_code = ? AND "
    "item_type = ?";

const char* kindOf(std::int16_t urgent)
{
    return urgent != 0 ? goodslines::kUrgentLine : goodslines::kPlannedLine;
}

// A quantity as the whole number the members answer: the fraction cut off.
std::int32_t wholeOf(const std::string& field)
{
    // Fix cuts toward zero: "12.9" gives 12 and "-2.5" gives -2. Val reads an empty field as 0.
    return static_cast<std::int32_t>(platform::vb::Fix(platform::vb::Val(field)));
}

}  // namespace

// Statements that use the N() or D() shorthand go through forms().expand before they run; this one
// has neither and is passed as it stands.
std::int32_t Cls_Input::GetDj(std::int16_t urgent)
{
    return guarded("GetDj", [&] { return toResultFile(kOrderNumbers, {kindOf(urgent)}); });
}

std::string Cls_Input::GetOrdDate()
{
    return guardedText("GetOrdDate", [&] { return bufferText(frame::forms().expand(kOrderDate), {OrderNo}); });
}

std::string Cls_Input::GetNumWhenStatusIs2()
{
    return guardedText("GetNumWhenStatusIs2", [&] { return bufferText(kSavedRows, {}); });
}

// With ExistFlg the line's lots are found by item, order and line, and urgent is not used. Without
// it the kind counts and the part must be lot-tracked. The layouts differ too: seven columns with
// status fifth, against ten with status sixth.
std::int32_t Cls_Input::GetLotD(bool ExistFlg, std::int16_t urgent)
{
    return guarded("GetLotD", [&] {
        if (ExistFlg) return toResultFile(frame::forms().expand(kLotsOfLine), {Item_Code, Item_Type, OrderNo, line()});
        return toResultFile(frame::forms().expand(kTrackedLots), {OrderNo, line(), kindOf(urgent)});
    });
}

// ExistFlg picks between two unlike questions: the stock lots still to be offered for this line,
// as two columns, or the expandable rows of the whole order, for which the line number plays no
// part.
std::int32_t Cls_Input::GetLotD2(bool ExistFlg, std::int16_t urgent)
{
    return guarded("GetLotD2", [&] {
        // The values follow the question marks: line number, item, location, then order and line
        // number again for the subquery.
        if (ExistFlg)
            return toResultFile(kStockLotsNotOnLine, {line(), Item_Code, Item_Type, StockNo, CellNo, OrderNo, line()});
        return toResultFile(frame::forms().expand(kExpandableRows), {OrderNo, kindOf(urgent)});
    });
}

// Works as GetLotD2 does, but offers lots from received detail rows instead of stock, and without
// ExistFlg stays with the current line.
std::int32_t Cls_Input::GetLotDIf(bool ExistFlg, std::int16_t urgent)
{
    return guarded("GetLotDIf", [&] {
        if (ExistFlg)
            return toResultFile(kReceivedLotsNotOnLine,
                                {line(), Item_Code, Item_Type, StockNo, CellNo, OrderNo, line()});
        return toResultFile(frame::forms().expand(kExpandableLots), {OrderNo, line(), kindOf(urgent)});
    });
}

std::int32_t Cls_Input::GetLotData(std::int16_t urgent)
{
    return guarded("GetLotData", [&] {
        std::string sql = frame::forms().expand(kLineLots);
        // Has to be added before the ORDER BY. Goods lines skip it, as their codes are not looked
        // up in the parts master.
        if (GetTargetTable() == Master::Item) sql += kTrackedCode;
        return toResultFile(sql + " ORDER BY a.indexno, a.lotno", {OrderNo, kindOf(urgent)});
    });
}

// Answers the number of rows of the line and sets Status on the way. When the line has no rows the
// answer is 0 and Status keeps its former value, so a caller should look at the count first.
std::int32_t Cls_Input::GetStatus(std::int16_t urgent)
{
    return guarded("GetStatus", [&] {
        // An aggregate always gives its one row; none is a failed statement.
        const std::string r = firstRow(kLineStatuses, {OrderNo, line(), kindOf(urgent)});
        if (r.empty()) return records::kFailed;
        const std::int32_t n = wholeOf(frame::NthField(r, 1, "\t"));
        const bool openOrDone = frame::NthField(r, 2, "\t") == "1";
        const bool saved = frame::NthField(r, 3, "\t") == "1";
        // A single row passes on its own status, such as "5". Several rows are folded into three
        // values: statuses 0 and 2 give "2", 2 and 3 give "3", 0 and 1 also give "3", and 0 and 0
        // give "0".
        if (n == 1)
            Status = std::to_string(static_cast<std::int16_t>(platform::vb::Val(frame::NthField(r, 4, "\t"))));
        else if (n > 1)
            Status = !(openOrDone || saved) ? "0" : openOrDone ? "3" : "2";
        return n;
    });
}

// The meaning of the answer depends on the number of rows. One row gives its received quantity;
// several give how many of them have status 3 or higher, so a line of three lots with two done
// answers 2, whatever their quantities.
std::int32_t Cls_Input::GetRealNum()
{
    return guardedAs<std::int32_t>("GetRealNum", 0, [&]() -> std::int32_t {
        std::string rows;
        const frame::SqlParams key{OrderNo, line()};
        const std::int32_t n =
            frame::RunSql(connection_, frame::forms().expand(kLineReal), key, rows, frame::kPlainBuffer);
        if (n == 1) return wholeOf(rows);
        // Takes in both a line without rows and a negative result.
        if (n < 2) return 0;
        // Only the row count of this second run matters; the quantities it writes to rows are not
        // read.
        const std::int32_t done = frame::RunSql(connection_, frame::forms().expand(kLineReal) + " AND status >= '3'",
                                                key, rows, frame::kPlainBuffer);
        return done;
    });
}

// Follows GetRealNum, but the item must match as well. One row gives the planned quantity with its
// fraction cut off; several give the plain number of rows, with no status test.
std::int32_t Cls_Input::GetDenoNum()
{
    return guardedAs<std::int32_t>("GetDenoNum", 0, [&]() -> std::int32_t {
        std::string rows;
        const std::int32_t n = frame::RunSql(connection_, frame::forms().expand(kLineDenote),
                                             {OrderNo, line(), Item_Code, Item_Type}, rows, frame::kPlainBuffer);
        if (n == 1) return wholeOf(rows);
        return n < 2 ? 0 : n;
    });
}

}  // namespace goodsin
