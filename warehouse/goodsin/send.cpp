// The goods-in result send query: the chosen results, one row per line or
// lot, in the send layout of the edition. The host file is written from
// these rows by column position, so each layout is a table stated once.
#include "warehouse/goodsin/input.h"

#include "warehouse/frame/program.h"
#include "warehouse/goodslines/row_choice.h"
#include "warehouse/values/text.h"

#include <span>

namespace goodsin {
namespace {

// The send variants, in the order of a column's values below.
enum Variant { PartsLines, GoodsLines, PartsLots, GoodsLots, YqLines, YqLots, ZoreLines, ZoreLots, kVariants };

// One column of the send: its name and its value per variant (nullptr: as
// the parts lines). a is the line or lot, b its master, c a lot's line. In
// the values K(col) stands for a date as yyyymmdd, N(col) for a quantity
// as text, W(col) for the unit weight as the host takes it, {point} for a
// lot's line and lot number "3.2".
struct SendColumn {
    const char* name;
    const char* values[kVariants] = {};
};

#define WMS_UNTRACKED(col) "CASE WHEN b.trackflag = '0' THEN " col " ELSE '' END"
constexpr SendColumn kSendColumns[] = {
    {"orderno", {"a.orderno"}},
    {"groupno", {"a.groupno"}},
    {"indexno", {"a.indexno", nullptr, "{point}", "{point}", nullptr, "{point}"}},
    {"orderdate", {"K(a.orderdate)", nullptr, "K(c.orderdate)", nullptr, nullptr, "K(c.orderdate)"}},
    {"supply_code",
     {"rtrim(a.supply_code)", nullptr, "rtrim(c.supply_code)", nullptr, nullptr, "rtrim(c.supply_code)", "'999'",
      "'999'"}},
    {"lotno", {WMS_UNTRACKED("a.lotno"), "a.lotno", "a.lotno", "a.lotno", nullptr, "a.lotno", "a.lotno", "a.lotno"}},
    {"period", {"a.period"}},
    {"item_code", {"a.item_code"}},
    {"item_type", {"a.item_type"}},
    {"stock_no", {"a.stock_no"}},
    {"cell_no",
     {WMS_UNTRACKED("a.cell_no"), "a.cell_no", "a.cell_no", "a.cell_no", nullptr, "a.cell_no", "a.cell_no",
      "a.cell_no"}},
    {"mix_no", {"a.mix_no"}},
    {"denotenum", {"N(a.denotenum)"}},
    {"realnum", {"N(a.realnum)"}},
    {"name", {"b.name"}},
    {"weight", {"W(b.weight)", "W(b.std_value)", "b.weight", "W(b.std_value)"}},
    {"reason_code",
     {"a.reason_code", nullptr, nullptr, nullptr, "CASE WHEN a.typeflag = '2' THEN '92' ELSE '91' END",
      "CASE WHEN a.typeflag = '2' THEN '92' ELSE '91' END"}},
    {"operateid", {"a.operateid"}},
    {"realdate", {"K(a.realdate)"}},
    {"memo1", {"a.memo1", nullptr, "c.memo1", "c.memo1", nullptr, "c.memo1"}},
    {"memo2", {"a.memo2", nullptr, "c.memo2", "c.memo2", nullptr, "c.memo2"}},
    {"memo3", {"a.memo3", nullptr, "c.memo3", "c.memo3", nullptr, "c.memo3"}},
    {"memo4", {"a.memo4", nullptr, "c.memo4", "c.memo4", nullptr, "c.memo4"}},
    {"item_memo1", {"b.memo1"}},
};
#undef WMS_UNTRACKED
static_assert(std::size(kSendColumns) == 24);

// After column 23: the parts' further item memos, the goods' single blank,
// and edition YQ's item memos and the row's further memos.
constexpr const char* kPartsTail[] = {"b.memo2 AS item_memo2", "b.memo3 AS item_memo3", "b.memo4 AS item_memo4",
                                      "b.memo5 AS item_memo5", "'' AS blank"};
constexpr const char* kGoodsTail[] = {"'' AS blank"};
constexpr const char* kYqTail[] = {"b.memo2 AS item_memo2",
                                   "b.memo3 AS item_memo3",
                                   "b.memo4 AS item_memo4",
                                   "b.memo5 AS item_memo5",
                                   "a.memo5",
                                   "a.memo6",
                                   "a.memo7",
                                   "a.memo8",
                                   "'' AS blank"};
static_assert(24 + std::size(kPartsTail) == 29 && 24 + std::size(kGoodsTail) == 25 && 24 + std::size(kYqTail) == 33);

std::span<const char* const> tailOf(Variant v)
{
    if (v == GoodsLines || v == GoodsLots) return kGoodsTail;
    if (v == YqLines || v == YqLots) return kYqTail;
    return kPartsTail;
}

bool goods(Variant v)
{
    return v == GoodsLines || v == GoodsLots;
}
bool lots(Variant v)
{
    return v == PartsLots || v == GoodsLots || v == YqLots || v == ZoreLots;
}
// The standard edition reads the snapshot; editions YQ and ZORE send from
// the working tables.
bool fromSnapshot(Variant v)
{
    return v <= GoodsLots;
}

Variant variantOf(std::int16_t FromDetail, std::int16_t codetype)
{
    const std::string& edition = frame::program().EditionKey;
    if (edition == "ZORE") return FromDetail != 0 ? ZoreLots : ZoreLines;
    if (edition == "YQ") return FromDetail != 0 ? YqLots : YqLines;
    if (FromDetail != 0) return codetype == 0 ? PartsLots : GoodsLots;
    if (codetype == 0) return PartsLines;
    if (codetype == 1) return GoodsLines;
    throw records::RecordFault("送信する品目の種類が正しくありません（codetype = " + std::to_string(codetype) + "）。");
}

// Puts the dialect's forms in for W(col), {point} and the shared forms.
std::string expandedSend(std::string text)
{
    if (text.rfind("W(", 0) == 0) return goodslines::sendWeight(text.substr(2, text.size() - 3));
    values::ReplaceText(text, "{point}", goodslines::lotPoint("a"));
    return frame::forms().expand(text);
}

std::string columnsOf(Variant v)
{
    std::string out;
    for (const SendColumn& c : kSendColumns) {
        const char* value = c.values[v] ? c.values[v] : c.values[PartsLines];
        out += (out.empty() ? "" : ", ") + expandedSend(value) + " AS " + c.name;
    }
    for (const char* t : tailOf(v)) out += std::string(", ") + t;
    return out;
}

}  // namespace

std::int32_t Cls_Input::GetDataForExport(std::int16_t Method, std::int16_t FromDetail, std::int16_t outputmode,
                                         std::int16_t codetype)
{
    return guardedAs<std::int32_t>("GetDataForExport", 0, [&] {
        goodslines::checkMethod(Method);
        const Variant v = variantOf(FromDetail, codetype);
        // The snapshot stands only with a send that read it.
        frame::TransactionScope scope(connection_);
        keepSnapshot(false);
        const bool snapshot = fromSnapshot(v);
        const std::string lines = linesTable(snapshot);
        std::string sql = "SELECT " + columnsOf(v) + " FROM " + (lots(v) ? std::string(lotsTable(snapshot)) : lines) +
                          " a " +
                          (goods(v) ? "LEFT JOIN t_goods b ON b.code = a.item_code AND b.symbol = a.item_type"
                                    : "LEFT JOIN t_item b ON b.code = a.item_code AND b.type = a.item_type");
        // A lot's line: the first row of a line held as several, so that
        // each lot is sent once.
        if (lots(v) && v != ZoreLots)
            sql += " LEFT JOIN " + lines + " c ON c.orderno = a.orderno AND c.indexno = a.indexno AND c.lotno = " +
                   "(SELECT min(x.lotno) FROM " + lines + " x WHERE x.orderno = a.orderno AND x.indexno = a.indexno)";
        sql += " WHERE " +
               (lots(v) ? goodslines::chosenLots(Method, "a", lines) : goodslines::chosenLines(Method, "a", lines));
        if (v == ZoreLines || v == ZoreLots) sql += " AND a.typeflag = '0'";
        if (outputmode == 1) sql += " AND a.typeflag = '0'";
        if (outputmode == 2) sql += " AND a.typeflag = '2'";
        if (codetype == 0 || codetype == 1) sql += " AND b.code IS NOT NULL";
        const std::int32_t n = toResultFile(sql, {});
        return scope.Commit() ? n : records::kFailed;
    });
}

}  // namespace goodsin
