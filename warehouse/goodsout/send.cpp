// The goods-out result send query: the chosen results of the snapshot,
// one row per line or lot. The host file is written from these rows by
// column position, so the layout is a table stated once. With Method 5 the
// send takes what the close archives: the complete lines and the shipped
// part of the short ones, which the close then reopens for the rest.
#include "warehouse/goodsout/output.h"

#include "warehouse/frame/program.h"
#include "warehouse/goodslines/row_choice.h"
#include "warehouse/values/text.h"

#include <span>

namespace goodsout {
namespace {

// One column of the send: its name and its value on a line and on a lot
// (nullptr: as on a line). a is the line or lot, b its master, c a lot's
// line. In the values U(col) stands for a column the parts master sends
// only for parts not kept per lot, W for the master's unit weight, M1 to
// M5 for its memos; K(col) and N(col) are the shared forms.
struct SendColumn {
    const char* name;
    const char* line;
    const char* lot = nullptr;
};

constexpr SendColumn kSendColumns[] = {
    {"orderno", "a.orderno"},
    {"groupno", "a.groupno"},
    {"indexno", "a.indexno", "{point}"},
    {"orderdate", "K(a.orderdate)", "K(c.orderdate)"},
    {"dest_code", "rtrim(a.dest_code)", "rtrim(c.dest_code)"},
    {"lotno", "U(a.lotno)", "a.lotno"},
    {"period", "a.period"},
    {"item_code", "a.item_code"},
    {"item_type", "a.item_type"},
    {"stock_no", "a.stock_no"},
    {"cell_no", "U(a.cell_no)", "a.cell_no"},
    {"mix_no", "a.mix_no"},
    {"denotenum", "N(coalesce(a.denotenum, 0))"},
    {"realnum", "N(coalesce(a.realnum, 0))"},
    {"name", "b.name"},
    {"weight", "{weight}"},
    {"reason_code", "a.reason_code"},
    {"operateid", "a.operateid"},
    {"realdate", "K(a.realdate)"},
    {"memo1", "a.memo1", "c.memo1"},
    {"memo2", "a.memo2", "c.memo2"},
    {"memo3", "a.memo3", "c.memo3"},
    {"memo4", "a.memo4", "c.memo4"},
    {"item_memo1", "b.memo1"},
    {"item_memo2", "{m2}"},
    {"item_memo3", "{m3}"},
    {"item_memo4", "{m4}"},
    {"item_memo5", "{m5}"},
};
static_assert(std::size(kSendColumns) == 28);

// What the master of a send gives: its join, its weight column and its
// further memos.
struct SendMaster {
    const char* join;
    const char* weight;
    bool memos;       // memo2 to memo5 of its own (the goods master sends them empty)
    bool perLotRule;  // lot and cell only for parts not kept per lot
};
constexpr SendMaster kPartsMaster{"LEFT JOIN t_item b ON b.code = a.item_code AND b.type = a.item_type", "b.weight",
                                  true, true};
constexpr SendMaster kGoodsMaster{"LEFT JOIN t_goods b ON b.code = a.item_code AND b.symbol = a.item_type",
                                  "b.std_value", false, false};

std::string valueOf(const SendColumn& c, bool lots, const SendMaster& m)
{
    std::string v = lots && c.lot ? c.lot : c.line;
    if (v.rfind("U(", 0) == 0) {
        const std::string column = v.substr(2, v.size() - 3);
        v = m.perLotRule ? "CASE WHEN b.trackflag = '0' THEN " + column + " ELSE '' END" : column;
    }
    if (v == "{weight}") return goodslines::sendWeight(m.weight);
    for (const char* n : {"2", "3", "4", "5"})
        values::ReplaceText(v, std::string("{m") + n + "}", m.memos ? std::string("b.memo") + n : "''");
    values::ReplaceText(v, "{point}", goodslines::lotPoint("a"));
    return frame::forms().expand(v);
}

std::string columnsOf(bool lots, const SendMaster& m, bool yq)
{
    std::string out;
    for (const SendColumn& c : kSendColumns) out += (out.empty() ? "" : ", ") + valueOf(c, lots, m) + " AS " + c.name;
    // Edition YQ sends the row's further memos before the closing blank.
    if (yq) out += ", a.memo5, a.memo6, a.memo7, a.memo8";
    return out + ", '' AS blank";
}

}  // namespace

std::int32_t Cls_Output::GetDataForExport(std::int16_t Method, std::int16_t FromDetail, std::int16_t outputmode,
                                          std::int16_t codetype)
{
    return guardedAs<std::int32_t>("GetDataForExport", 0, [&] {
        goodslines::checkMethod(Method);
        const std::string& edition = frame::program().EditionKey;
        const bool yq = edition == "YQ", lots = FromDetail != 0;
        // Edition YQ always sends parts.
        const SendMaster& master = yq || codetype == 0 ? kPartsMaster : kGoodsMaster;
        // The snapshot stands only with a send that read it.
        frame::TransactionScope scope(connection_);
        keepSnapshot(false);
        const std::string lines = linesTable(true);
        std::string sql = "SELECT " + columnsOf(lots, master, yq) + " FROM " +
                          (lots ? std::string(lotsTable(true)) : lines) + " a " + master.join;
        // A lot's line: the first row of a line held as several, so that
        // each lot is sent once.
        if (lots)
            sql += " LEFT JOIN " + lines + " c ON c.orderno = a.orderno AND c.indexno = a.indexno AND c.lotno = " +
                   "(SELECT min(x.lotno) FROM " + lines + " x WHERE x.orderno = a.orderno AND x.indexno = a.indexno)";
        const goodslines::Bound chosen =
            lots ? goodslines::lotsToArchive(Method, "a", lines) : goodslines::linesToArchive(Method, "a", lines);
        sql += " WHERE " + chosen.sql;
        if (edition == "ZORE") sql += " AND a.typeflag = '0'";
        if (outputmode == 1) sql += " AND a.typeflag = '0'";
        if (outputmode == 2) sql += " AND a.typeflag = '2'";
        if (codetype == 0 || codetype == 1) sql += " AND b.code IS NOT NULL";
        const std::int32_t n =
            toResultFile(sql + " ORDER BY a.orderno, a.indexno" + (lots ? ", a.subindex" : ", a.lotno"), chosen.params);
        return scope.Commit() ? n : records::kFailed;
    });
}

}  // namespace goodsout
