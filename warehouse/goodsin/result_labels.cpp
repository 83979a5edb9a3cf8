// The goods-in result labels: the print query of an order's received lots
// or lines in their fixed column layouts, and one label per lot row through
// the print engine.
#include "warehouse/goodsin/input.h"

#include "platform/text.h"
#include "platform/vb.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/print_engine.h"
#include "warehouse/frame/program.h"
#include "warehouse/values/captions.h"
#include "warehouse/values/dates.h"
#include "warehouse/values/files.h"
#include "warehouse/values/text.h"

#include <algorithm>
#include <array>
#include <filesystem>

namespace goodsin {
namespace {

using goodslines::Master;

constexpr std::size_t kLotColumns = 36;
constexpr std::size_t kLotColumnsYq = 39;

bool editionYq()
{
    return frame::program().EditionKey == "YQ";
}

std::string joined(const std::vector<std::string>& columns)
{
    std::string all;
    for (const std::string& c : columns) all += (all.empty() ? "" : ", ") + c;
    return all;
}

// The lots layout; s is the line (A) for planned lots, the lot (E) for
// urgent lots.
std::string lotColumns(const std::string& s, bool urgent, bool yq, Master master)
{
    const std::string empty = "''";
    std::vector<std::string> c = {s + ".item_code",
                                  s + ".item_type",
                                  "B.name",
                                  frame::forms().numberText("E.realnum", yq ? 0 : 3),
                                  s + ".supply_code",
                                  "C.name",
                                  "E.stock_no",
                                  "E.cell_no",
                                  s + ".reason_code",
                                  "D.name",
                                  yq && !urgent ? "A.period" : "E.period",
                                  s + ".memo1",
                                  s + ".memo2",
                                  s + ".memo3",
                                  s + ".memo4",
                                  s + ".mix_no",
                                  s + ".indexno",
                                  s + ".status",
                                  empty,
                                  s + ".procflag",
                                  s + ".procflag",
                                  empty,
                                  empty,
                                  s + ".procflag",
                                  empty,
                                  s + ".groupno",
                                  frame::forms().dateKey(s + ".realdate"),
                                  "E.lotno",
                                  "B.memo1",
                                  empty,
                                  empty,
                                  empty,
                                  empty,
                                  "E.subindex",
                                  frame::forms().numberText(s + ".denotenum", 3)};
    if (yq)
        c.push_back(s + ".memo5");
    else
        c.push_back(master == Master::Item ? frame::forms().numberText("B.content", 2) : "'0.0'");
    if (yq)
        for (const char* m : {".memo6", ".memo7", ".memo8"}) c.push_back(s + m);
    return joined(c);
}

std::string lineColumns(bool finished)
{
    const std::string empty = "''";
    return joined({"A.item_code",
                   "A.item_type",
                   "B.name",
                   frame::forms().numberText(finished ? "A.realnum" : "A.denotenum", 3),
                   "A.supply_code",
                   "C.name",
                   "A.stock_no",
                   "A.cell_no",
                   "A.reason_code",
                   "D.name",
                   "A.period",
                   "A.memo1",
                   "A.memo2",
                   "A.memo3",
                   "A.memo4",
                   "A.mix_no",
                   "A.indexno",
                   "A.status",
                   empty,
                   "A.procflag",
                   "A.procflag",
                   empty,
                   empty,
                   "A.procflag",
                   frame::forms().dateKey(finished ? "A.realdate" : "A.orderdate"),
                   "A.groupno",
                   "A.lotno"});
}

// The master, supplier and reason of the line or lot s. Parts are joined on
// code and type: a part code kept under two types is two parts, and each
// lot is one label.
std::string masterJoins(const std::string& s, Master master)
{
    std::string b = std::string(" LEFT JOIN ") + goodslines::masterTable(master) + " B ON B.code = " + s + ".item_code";
    if (master == Master::Item) b += " AND B.type = " + s + ".item_type";
    return b + " LEFT JOIN t_supply C ON C.code = " + s + ".supply_code LEFT JOIN t_reason D ON D.code = " + s +
           ".reason_code";
}

// A lot of a planned line meets one row of its line: the row of its own lot
// when the line is split by lot, else the line's first row; so a split line
// prints each lot once.
constexpr const char* kLotsLine =
    " FROM t_input_detail E JOIN t_input A ON A.orderno = E.orderno AND A.item_code = E.item_code "
    "AND A.indexno = E.indexno AND A.typeflag = '0' AND A.lotno = coalesce("
    "(SELECT min(A2.lotno) FROM t_input A2 WHERE A2.orderno = E.orderno AND A2.indexno = E.indexno "
    "AND A2.item_code = E.item_code AND A2.typeflag = '0' AND A2.lotno = E.lotno), "
    "(SELECT min(A3.lotno) FROM t_input A3 WHERE A3.orderno = E.orderno AND A3.indexno = E.indexno "
    "AND A3.item_code = E.item_code AND A3.typeflag = '0'))";

using goodslines::LabelField;
using goodslines::LabelForm;

// Fields 6 to 33 of the record, from the lots layout.
const std::vector<LabelField> kLotFields{
    {6, LabelForm::Plain},   {7, LabelForm::Plain},    {0, LabelForm::Plain},  {1, LabelForm::Plain},
    {2, LabelForm::Plain},   {3, LabelForm::Quantity}, {11, LabelForm::Plain}, {17, LabelForm::WorkWord},
    {5, LabelForm::Plain},   {4, LabelForm::Plain},    {8, LabelForm::Plain},  {9, LabelForm::Plain},
    {10, LabelForm::Expiry}, {12, LabelForm::Plain},   {13, LabelForm::Plain}, {14, LabelForm::Plain},
    {15, LabelForm::Plain},  {16, LabelForm::Plain},   {18, LabelForm::Plain}, {25, LabelForm::Plain},
    {26, LabelForm::Plain},  {27, LabelForm::Plain},   {28, LabelForm::Plain}, {29, LabelForm::Plain},
    {30, LabelForm::Plain},  {31, LabelForm::Plain},   {32, LabelForm::Plain}, {33, LabelForm::Plain},
};
const std::vector<LabelField> kYqMemoFields{
    {35, LabelForm::Plain}, {36, LabelForm::Plain}, {37, LabelForm::Whole}, {38, LabelForm::Whole}};
const std::vector<LabelField> kQuantityFields{{34, LabelForm::Quantity}, {35, LabelForm::Quantity}};

// The goods-in record of the edition: the lots layout's fields, with
// edition YQ's further memos before the two quantities.
goodslines::ResultLabelForm labelForm()
{
    const bool yq = editionYq();
    goodslines::ResultLabelForm form{"INPUTMEMO", kLotFields, yq ? kLotColumnsYq : kLotColumns, "入庫ロット", false};
    if (yq) form.fields.insert(form.fields.end(), kYqMemoFields.begin(), kYqMemoFields.end());
    form.fields.insert(form.fields.end(), kQuantityFields.begin(), kQuantityFields.end());
    return form;
}

}  // namespace

std::int32_t Cls_Input::GetPrintList(bool OpFlg, bool detail, bool emergent)
{
    return guardedAs<std::int32_t>("GetPrintList", 0, [&] {
        const Master master = GetTargetTable();
        const bool yq = editionYq();
        const bool urgentLots = detail && emergent;
        const std::string s = urgentLots ? "E" : "A";
        std::string sql;
        frame::SqlParams p{OrderNo};
        if (detail) {
            sql = "SELECT " + lotColumns(s, urgentLots, yq, master) +
                  (urgentLots ? std::string(" FROM t_input_detail E") : std::string(kLotsLine)) +
                  masterJoins(s, master) + " WHERE E.orderno = ? AND " + s +
                  ".status >= '3' AND "
                  // The lot row's own kind: an urgent lot kept under a planned
                  // line's order and number is no lot of that line.
                  "E.typeflag = '" +
                  (urgentLots ? goodslines::kUrgentLine : goodslines::kPlannedLine) + "'";
            if (IIndex > 0) {
                sql += " AND E.indexno = ?";
                p.push_back(line());
            } else if (IIndex == -1) {
                sql += " AND E.indexno" + listedLinesIn(p);
            }
        } else {
            sql = "SELECT " + lineColumns(OpFlg) + " FROM t_input A" + masterJoins("A", master) +
                  " WHERE A.orderno = ? AND A.status " + (OpFlg ? ">=" : "<") + " '3' AND A.typeflag = '0'";
        }
        return toResultFile(sql + goodslines::printSort(GetInCallOut(false), s, detail), p);
    });
}

bool Cls_Input::PrintFact(const std::string& Sour, const std::string& sFormat, LabelPrinter& printer)
{
    return guardedAs<bool>("PrintFact", false,
                           [&] { return goodslines::PrintResultLabels(labelForm(), OrderNo, Sour, sFormat, printer); });
}

}  // namespace goodsin
