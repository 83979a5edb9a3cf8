// The goods-out print lists: the open or finished lines of an order and the
// issued lots of chosen lines in their fixed column layouts, the box list
// and address of a destination, and one result label per lot row through
// the print engine.
#include "warehouse/goodsout/output.h"

#include "warehouse/frame/program.h"
#include "warehouse/values/text.h"

#include <string_view>

namespace goodsout {
namespace {

using goodslines::LabelField;
using goodslines::LabelForm;
using goodslines::Master;

// One column of the print layouts: its value on a planned lot (s the line
// A, E the lot), on an urgent lot (s the lot E) and on a line (s the line
// A; nullptr: as on a lot). {qty} is the quantity and {day} the day the
// line form prints.
struct PrintColumn {
    const char* lot;
    const char* line = nullptr;
};
constexpr PrintColumn kPrintColumns[] = {
    {"{s}.item_code"},
    {"{s}.item_type"},
    {"B.name"},
    {"N(E.realnum)", "N(A.{qty})"},
    {"{s}.dest_code"},
    {"C.name"},
    {"E.stock_no", "A.stock_no"},
    {"E.cell_no", "A.cell_no"},
    {"{s}.reason_code"},
    {"D.name"},
    {"{s}.period"},
    {"{s}.memo1"},
    {"{s}.memo2"},
    {"{s}.memo3"},
    {"CAST({s}.memo4 AS varchar(600))"},
    {"{s}.mix_no"},
    {"{s}.indexno"},
    {"{s}.status"},
    {"''"},
    {"{s}.procflag"},
    {"{s}.procflag"},
    {"''"},
    {"''"},
    {"{s}.procflag"},
    {"K({s}.realdate)", "K(A.{day})"},
    {"{s}.groupno"},
    {"E.lotno", "A.lotno"},
    // The lot rows only.
    {"B.memo1"},
    {"''"},
    {"''"},
    {"''"},
    {"''"},
    {"E.subindex"},
    {"N({s}.denotenum)"},
};
static_assert(std::size(kPrintColumns) == 34);
constexpr std::size_t kLineColumns = 27;

std::string columnsOf(bool lots, const std::string& s, bool finished)
{
    std::string out;
    const std::size_t n = lots ? std::size(kPrintColumns) : kLineColumns;
    for (std::size_t i = 0; i < n; ++i) {
        std::string v = !lots && kPrintColumns[i].line ? kPrintColumns[i].line : kPrintColumns[i].lot;
        values::ReplaceText(v, "{s}", s);
        values::ReplaceText(v, "{qty}", finished ? "realnum" : "denotenum");
        values::ReplaceText(v, "{day}", finished ? "realdate" : "orderdate");
        out += (out.empty() ? "" : ", ") + frame::forms().expand(v) + " AS f" + std::to_string(i + 1);
    }
    return out;
}

// The master, destination and reason of the line or lot s. Parts are
// joined on code and type: a part code kept under two types is two parts,
// and each lot is one label.
std::string masterJoins(const std::string& s, Master master)
{
    std::string b = std::string(" LEFT JOIN ") + goodslines::masterTable(master) + " B ON B.code = " + s + ".item_code";
    if (master == Master::Item) b += " AND B.type = " + s + ".item_type";
    return b + " LEFT JOIN t_dest C ON C.code = " + s + ".dest_code LEFT JOIN t_reason D ON D.code = " + s +
           ".reason_code";
}

// A planned lot meets one finished row of its line: the row of its own lot
// when the line is split by lot and that row is finished, else the line's
// first finished row; so a lot prints once, however many rows its line has.
#define WMS_FINISHED_ROW(x)                                                               \
    "(SELECT min(" x ".lotno) FROM t_output " x " WHERE " x ".orderno = E.orderno AND " x \
    ".indexno = E.indexno "                                                               \
    "AND " x ".item_code = E.item_code AND " x ".typeflag = '0' AND " x ".status >= '3'"
constexpr const char* kLotsLine =
    " FROM t_output_detail E JOIN t_output A ON A.orderno = E.orderno AND A.item_code = E.item_code "
    "AND A.indexno = E.indexno AND A.typeflag = '0' AND A.status >= '3' AND A.lotno = coalesce(" WMS_FINISHED_ROW(
        "A2") " AND A2.lotno = E.lotno), " WMS_FINISHED_ROW("A3") "))";
#undef WMS_FINISHED_ROW

// The destination box list of one picking group.
constexpr const char* kBoxList =
    "SELECT A.orderno, A.dest_code, C.name, A.groupno, CAST(A.realdate AS varchar(19)) AS realdate, A.memo1, "
    "A.memo2, A.memo3, A.memo4, A.item_code, A.item_type, B.name AS item_name, N(A.realnum) AS realnum, C.person, "
    "C.postno, C.address, C.tel, C.fax FROM t_output A LEFT JOIN t_dest C ON C.code = A.dest_code LEFT JOIN t_item B "
    "ON B.code = A.item_code AND B.type = A.item_type WHERE A.dest_code = ? AND A.groupno = ? "
    "ORDER BY A.orderno, A.indexno, A.lotno";
// The destination's latest finished order: of several finished the same
// day, the one of the lowest number.
constexpr const char* kAddressLabel =
    "SELECT A.orderno, A.dest_code, C.name, max(A.groupno) AS groupno, D(A.realdate) AS realday, C.person, C.postno, "
    "C.address, C.tel, C.fax FROM t_output A LEFT JOIN t_dest C ON C.code = A.dest_code WHERE A.dest_code = ? AND "
    "A.realdate IS NOT NULL GROUP BY A.orderno, D(A.realdate), A.dest_code, C.name, C.person, C.postno, C.address, "
    "C.tel, C.fax ORDER BY D(A.realdate) DESC, A.orderno LIMIT 1";

// The goods-out record: fields 6 to 34 from the lots layout, as they
// stand, the work word from the lot's status.
const goodslines::ResultLabelForm kLabelForm{
    "OUTPUTMEMO",
    {{6},  {7},  {0},  {1},  {2},  {3},  {11}, {17, LabelForm::WorkWord},
     {5},  {4},  {8},  {9},  {10}, {12}, {13}, {14},
     {15}, {16}, {18}, {25}, {24}, {26}, {27}, {28},
     {29}, {30}, {31}, {32}, {33}},
    std::size(kPrintColumns),
    "出庫ロット",
    true,
};

}  // namespace

std::int32_t Cls_Output::GetPrintList(bool OpFlg, bool detail, bool emergent)
{
    return guardedAs<std::int32_t>("GetPrintList", 0, [&] {
        const Master master = GetTargetTable();
        const bool urgentLots = detail && emergent;
        const std::string s = urgentLots ? "E" : "A";
        std::string sql;
        frame::SqlParams p{OrderNo};
        if (detail) {
            sql = "SELECT " + columnsOf(true, s, true) +
                  (urgentLots ? std::string(" FROM t_output_detail E") : std::string(kLotsLine)) +
                  masterJoins(s, master) + " WHERE E.orderno = ? AND " + s +
                  ".status >= '3' AND "
                  // The lot row's own kind: an urgent lot kept under a planned
                  // line's order and number is no lot of that line.
                  "E.typeflag = '" +
                  (urgentLots ? goodslines::kUrgentLine : goodslines::kPlannedLine) + "'";
            if (urgentLots) sql += " AND B.code IS NOT NULL";
            if (IIndex > 0) {
                sql += " AND E.indexno = ?";
                p.push_back(line());
            } else {
                sql += " AND E.indexno" + listedLinesIn(p);
            }
        } else {
            // The instruction list keeps the lines being inspected ('4').
            sql = "SELECT " + columnsOf(false, "A", OpFlg) + " FROM t_output A" + masterJoins("A", master) +
                  " WHERE A.orderno = ? AND A.typeflag = '0' AND B.code IS NOT NULL AND " +
                  (OpFlg ? "A.status >= '3'" : "A.status NOT IN ('3', '5')");
        }
        return toResultFile(sql + goodslines::printSort(callOrder(false), s, detail), p);
    });
}

std::int32_t Cls_Output::FindListData(const std::string& destCode, const std::string& groupNo)
{
    return guardedAs<std::int32_t>("FindListData", 0, [&] {
        return toResultFile(frame::forms().expand(kBoxList), {destCode, groupNo});
    });
}

std::int32_t Cls_Output::FindLabelData(const std::string& destCode)
{
    return guardedAs<std::int32_t>("FindLabelData", 0,
                                   [&] { return toResultFile(frame::forms().expand(kAddressLabel), {destCode}); });
}

std::int32_t Cls_Output::PrintFact(const std::string& Sour, const std::string& sFormat,
                                   goodslines::LabelPrinter& printer)
{
    guardedAs<bool>("PrintFact", false,
                    [&] { return goodslines::PrintResultLabels(kLabelForm, OrderNo, Sour, sFormat, printer); });
    return 0;
}

}  // namespace goodsout
