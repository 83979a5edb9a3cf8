#include "warehouse/goodslines/result_correction.h"

#include "warehouse/frame/database.h"

#include <chrono>
#include <cstdio>

namespace goodslines {
namespace {

using frame::SqlParams;
using frame::SqlValue;

// A goods kind of the search: its master joined as b, the word of column
// 9 and the lot tracking of column 25.
struct KindPart {
    const char* join;
    const char* word;
    const char* tracking;
};
constexpr KindPart kKindParts[] = {
    {"JOIN t_item b ON b.code = a.item_code AND b.type = a.item_type", "部品", "b.trackflag"},
    {"JOIN t_goods b ON b.code = a.item_code", "製品", "'1'"},
    {"JOIN t_semigoods b ON b.code = a.item_code", "半製品", "'1'"},
};

void replaceAll(std::string& text, std::string_view token, std::string_view value)
{
    for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size()))
        text.replace(at, token.size(), value);
}

// The goods lines' LIKE escaping, so that a typed '%' or '_' matches
// itself; the pattern finds the text anywhere.
struct Like : GoodsLine {
    static std::string anywhere(const std::string& text) { return "%" + likeEscaped(text) + "%"; }
};

// The instructed and the confirmed quantity of every line and line kind,
// summed once for the whole search: a sum looked up for each listed row
// costs more than all of them, and on PostgreSQL its estimate alone makes
// the statement worth compiling, which takes longer than it runs.
constexpr const char* kLineSums =
    "WITH line_sums AS (SELECT orderno, indexno, typeflag, sum(denotenum) AS denote, sum(CASE WHEN status >= '3' "
    "THEN realnum END) AS real FROM {lots} GROUP BY orderno, indexno, typeflag) ";

// One goods kind's selection of the search, {lines}, {lots}, {partner}
// and {partners} still to be put in, after kLineSums. Its rows are made
// distinct together with the other kinds'.
std::string kindSelection(const KindPart& kind)
{
    const auto forms = frame::forms();
    return std::string("SELECT '+', a.orderno, a.item_code, a.item_type, b.name, a.{partner}, c.name, '', '") +
           kind.word + "', '', a.reason_code, d.name, " + forms.numberText("s.denote", 0) + ", " +
           forms.numberText("s.real", 3) + ", '', " + forms.minuteText("a.realdate") +
           ", '', f.memo1, f.memo2, f.memo3, f.memo4, '', a.indexno, a.status, " + kind.tracking +
           ", a.typeflag, e.name FROM {lines} a " + kind.join +
           " JOIN {lines} f ON f.orderno = a.orderno AND f.indexno = a.indexno "
           "LEFT JOIN line_sums s ON s.orderno = a.orderno AND s.indexno = a.indexno AND s.typeflag = a.typeflag "
           "LEFT JOIN {partners} c ON c.code = f.{partner} LEFT JOIN t_reason d ON d.code = f.reason_code "
           "LEFT JOIN t_person e ON e.id = a.operateid LEFT JOIN t_stock g ON g.stockno = a.stock_no "
           "WHERE a.status >= '3' AND b.name IS NOT NULL";
}

// The columns of a line's lots, in the program's dialect.
std::string lotColumns()
{
    const auto forms = frame::forms();
    return "a.indexno, a.lotno, " + forms.numberText("a.denotenum", 3) + ", " + forms.numberText("a.realnum", 3) +
           ", a.stock_no, a.cell_no, a.mix_no, " + forms.minuteText("a.realdate") + ", a.subindex";
}

// The lines of one look-up of many lines' lots, within the markers both
// databases take.
constexpr std::size_t kLinesPerLookUp = 300;

}  // namespace

namespace {

std::chrono::sys_days dayOf(const std::string& day)
{
    std::optional<std::string> bound;
    try {
        bound = frame::BoundDateTime(day);
    } catch (const std::invalid_argument&) {
    }
    int y = 0;
    unsigned m = 0, d = 0;
    if (!bound || std::sscanf(bound->c_str(), "%d-%u-%u", &y, &m, &d) != 3)
        throw records::RecordFault("日付ではありません: [" + day + "]");
    return std::chrono::sys_days{std::chrono::year{y} / m / d};
}

std::string midnightOf(std::chrono::sys_days day)
{
    const std::chrono::year_month_day ymd{day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u 00:00:00", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    return text;
}

}  // namespace

std::string DayStart(const std::string& day)
{
    return midnightOf(dayOf(day));
}

std::string DayAfter(const std::string& day)
{
    return midnightOf(dayOf(day) + std::chrono::days{1});
}

ResultCorrection::ResultCorrection(std::string place, const GoodsSide& side)
    : records::RecordBase(std::move(place)), side_(side)
{
}

std::string ResultCorrection::sideSql(const std::string& text) const
{
    std::string sql = text;
    replaceAll(sql, "{lines}", side_.lines);
    replaceAll(sql, "{lots}", side_.lots);
    replaceAll(sql, "{partner}", side_.partner);
    replaceAll(sql, "{partners}", side_.partners);
    return sql;
}

std::int32_t ResultCorrection::GetItemData()
{
    return guardedAs<std::int32_t>("GetItemData", 0,
                                   [&] { return toResultFile("SELECT code, type, name FROM t_item ORDER BY code ASC"); });
}

std::int32_t ResultCorrection::GetReasonData()
{
    return guardedAs<std::int32_t>("GetReasonData", 0,
                                   [&] { return toResultFile("SELECT code, name FROM t_reason ORDER BY code ASC"); });
}

std::int32_t ResultCorrection::GetDatList(std::int16_t OpFlg)
{
    return guardedAs<std::int32_t>("GetDatList", 0, [&]() -> std::int32_t {
        if (OpFlg != 0) {
            const std::string lots = orderLots();
            return lots.empty() ? 0 : toResultFile(lots, {OrderNo});
        }
        // The conditions of every kind's selection, in the order the
        // search names them; the range runs from the first day's midnight
        // up to the one after the last day.
        records::Filters f;
        const auto like = [&](const std::string& column, const std::string& text) {
            f.sql += " AND " + column + " LIKE ? ESCAPE '\\'";
            f.params.push_back(Like::anywhere(text));
        };
        like("a.orderno", OrderNo);
        f.sql += " AND a.realdate >= ? AND a.realdate < ?";
        f.params.push_back(SqlValue::timestamp(DayStart(SearchDate)));
        f.params.push_back(SqlValue::timestamp(DayAfter(SearchDate2)));
        like("a.item_code", Item_Code);
        like("a.{partner}", partnerCode());
        like("a.reason_code", Reason_Code);
        like("a.item_type", Item_Type);
        f.add(StockType, "g.flag1 = ?");
        f.add(SeachStockNo, "a.stock_no = ?");
        // The kinds' rows made distinct once, over all of them, as a UNION
        // would: both databases sort them once rather than per kind.
        std::string sql = std::string(kLineSums) + "SELECT DISTINCT * FROM (";
        SqlParams params;
        for (const KindPart& kind : kKindParts) {
            if (&kind != kKindParts) sql += " UNION ALL ";
            sql += kindSelection(kind) + f.sql;
            params.insert(params.end(), f.params.begin(), f.params.end());
        }
        // Past the line's own order, the rows of one line by their memos
        // and time, so that a listing reads the same each time.
        sql += ") listed ORDER BY 2, 23, 26, 3, 4, 18, 19, 20, 21, 16";
        return toResultFile(sideSql(sql), params);
    });
}

std::int32_t ResultCorrection::GetLotData()
{
    return guardedAs<std::int32_t>("GetLotData", 0, [&] {
        return toResultFile(sideSql("SELECT " + lotColumns() +
                                    " FROM {lots} a WHERE a.orderno = ? AND a.indexno = ? AND a.typeflag = ? AND "
                                    "a.status >= '3' ORDER BY a.subindex, a.lotno"),
                            {OrderNo, SqlValue::integer(IIndex), TypeFlag});
    });
}

std::int32_t ResultCorrection::GetLotsOfLines(const std::vector<LineKey>& lines)
{
    return guardedAs<std::int32_t>("GetLotsOfLines", 0, [&]() -> std::int32_t {
        if (lines.empty() || lines.size() > kLinesPerLookUp) return records::kFailed;
        std::string sql = "SELECT a.orderno, a.typeflag, " + lotColumns() + " FROM {lots} a WHERE a.status >= '3' AND (";
        SqlParams params;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            sql += i ? " OR " : "";
            sql += "(a.orderno = ? AND a.indexno = ? AND a.typeflag = ?)";
            params.insert(params.end(), {lines[i].orderNo, SqlValue::integer(lines[i].line), lines[i].kind});
        }
        sql += ") ORDER BY a.orderno, a.indexno, a.typeflag, a.subindex, a.lotno";
        return toResultFile(sideSql(sql), params);
    });
}

std::int32_t ResultCorrection::Update(std::int16_t mode)
{
    return guardedAs<std::int32_t>("Update", 0, [&]() -> std::int32_t {
        const std::string& table = side_.lines;
        const SqlValue line = SqlValue::integer(IIndex);
        if (mode == 0) {
            if (!writable("Update", table,
                          {{side_.partner, partnerCode()}, {"period", Period}, {"item_code", Item_Code},
                           {"item_type", Item_Type}, {"stock_no", StockNo}, {"cell_no", CellNo}, {"mix_no", MixNo},
                           {"reason_code", Reason_Code}, {"memo1", memo1}, {"memo2", Memo2}, {"memo3", Memo3},
                           {"memo4", Memo4}}))
                return records::kFailed;
            const bool ran = execute(
                sideSql("UPDATE {lines} SET {partner} = ?, period = ?, item_code = ?, item_type = ?, stock_no = ?, "
                        "cell_no = ?, mix_no = ?, denotenum = ?, reason_code = ?, memo1 = ?, memo2 = ?, memo3 = ?, "
                        "memo4 = ? WHERE orderno = ? AND indexno = ?"),
                {partnerCode(), Period, Item_Code, Item_Type, StockNo, CellNo, MixNo, decimalValue(DenoteNum),
                 Reason_Code, memo1, Memo2, Memo3, Memo4, OrderNo, line});
            if (!ran) frame::ErrorBox(records::kUpdateFailedBox);
            return ran ? 1 : records::kFailed;
        }
        if (mode == 5) {
            if (!writable("Update", table,
                          {{"memo1", memo1}, {"memo2", Memo2}, {"memo3", Memo3}, {"memo4", Memo4}}))
                return records::kFailed;
            // Only rows that still hold what the line showed: a memo
            // written meanwhile (a terminal, an import, another office) is
            // kept, and so are the memos of another line kind that differ.
            const std::int32_t rows = changed(
                sideSql("UPDATE {lines} SET memo1 = ?, memo2 = ?, memo3 = ?, memo4 = ? WHERE orderno = ? AND "
                        "indexno = ? AND coalesce(memo1, '') = ? AND coalesce(memo2, '') = ? AND "
                        "coalesce(memo3, '') = ? AND coalesce(memo4, '') = ?"),
                {memo1, Memo2, Memo3, Memo4, OrderNo, line, LoadedMemo1, LoadedMemo2, LoadedMemo3, LoadedMemo4});
            if (rows < 0) frame::ErrorBox(records::kUpdateFailedBox);
            return rows < 0 ? records::kFailed : rows > 0 ? 1 : 0;
        }
        // Any other mode ends as a refused statement does: the box, and
        // nothing written.
        frame::LogLine(frame::kLogError, "【Update】修正の種類が正しくありません: " + std::to_string(mode));
        frame::ErrorBox(records::kUpdateFailedBox);
        return records::kFailed;
    });
}

MemosSaved ResultCorrection::SaveMemos(const std::vector<MemoCorrection>& corrections)
{
    MemosSaved saved;
    frame::TransactionScope scope(connection_);
    for (std::size_t i = 0; i < corrections.size() && saved.ok; ++i) {
        const MemoCorrection& c = corrections[i];
        OrderNo = c.orderNo;
        IIndex = c.line;
        memo1 = c.memos[0], Memo2 = c.memos[1], Memo3 = c.memos[2], Memo4 = c.memos[3];
        LoadedMemo1 = c.loaded[0], LoadedMemo2 = c.loaded[1], LoadedMemo3 = c.loaded[2], LoadedMemo4 = c.loaded[3];
        const std::int32_t written = Update(5);
        if (written == 0) saved.stale.push_back(i);
        saved.ok = written >= 0;
    }
    saved.ok = saved.ok && scope.Commit();
    if (!saved.ok) saved.stale.clear();
    return saved;
}

}  // namespace goodslines
