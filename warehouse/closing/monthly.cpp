#include "warehouse/closing/monthly.h"

#include "warehouse/frame/database.h"
#include "warehouse/frame/program.h"

#include <cstdio>

namespace closing {

int DaysInMonth(int year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[(month - 1 + 12) % 12];
}

Day DayOf(const platform::LocalTime& t)
{
    return {t.year, t.month, t.day};
}

Day AddDays(Day d, int n)
{
    for (; n > 0; --n) {
        if (++d.day > DaysInMonth(d.year, d.month)) {
            d.day = 1;
            if (++d.month > 12) d = {d.year + 1, 1, 1};
        }
    }
    for (; n < 0; ++n) {
        if (--d.day < 1) {
            if (--d.month < 1) d = {d.year - 1, 12, 1};
            d.day = DaysInMonth(d.year, d.month);
        }
    }
    return d;
}

std::string DayText(const Day& d)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

std::optional<Day> ParseDay(const std::string& text)
{
    Day d;
    char a = 0, b = 0;
    if (std::sscanf(text.c_str(), "%4d%c%2d%c%2d", &d.year, &a, &d.month, &b, &d.day) != 5) return std::nullopt;
    if (a != b || (a != '-' && a != '/')) return std::nullopt;
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysInMonth(d.year, d.month)) return std::nullopt;
    return d;
}

namespace {

YearMonth monthsLater(YearMonth m, int n)
{
    const int index = m.year * 12 + (m.month - 1) + n;
    return {index / 12, index % 12 + 1};
}

Day firstOf(YearMonth m)
{
    return {m.year, m.month, 1};
}

// The bounds of a range of days as the statements bind them: the first
// day's midnight and the midnight after the last day, so that a time on
// the last day is in and the day after is out.
frame::SqlValue fromMidnight(const Day& d)
{
    return frame::SqlValue::timestamp(DayText(d) + " 00:00:00");
}

}  // namespace

std::optional<ClosingPeriod> ClosingPeriodOf(int shimeDay, const Day& today)
{
    if (shimeDay < 1) return std::nullopt;
    ClosingPeriod p;
    if (shimeDay >= 28) {
        // Run on the month's last day the period ends today; else it is
        // the previous month.
        const bool lastDay = today.day == DaysInMonth(today.year, today.month);
        const YearMonth m = lastDay ? YearMonth{today.year, today.month} : monthsLater({today.year, today.month}, -1);
        p.start = firstOf(m);
        p.end = {m.year, m.month, DaysInMonth(m.year, m.month)};
    } else {
        YearMonth m{today.year, today.month};
        if (today.day < shimeDay) m = monthsLater(m, -1);
        const YearMonth before = monthsLater(m, -1);
        p.end = {m.year, m.month, shimeDay};
        p.start = {before.year, before.month, shimeDay + 1};
    }
    p.year = p.end.year;
    p.month = p.end.month;
    return p;
}

std::array<YearMonth, 2> BaseMonths(const Day& today)
{
    const Day yesterday = AddDays(today, -1);
    const YearMonth m{yesterday.year, yesterday.month};
    return {monthsLater(m, 1 - 12), monthsLater(m, 2 - 12)};
}

namespace {

// A part of the supplier: a t_item row of any type whose supplier it is.
#define SUPPLIER_PARTS "(SELECT code FROM t_item WHERE supply_code = ?)"

// Whether any part of the supplier already has a row of the month.
const frame::DialectSql kMonthClosed =
    frame::same("SELECT 1 FROM t_monthly WHERE year = ? AND month = ? AND item_code IN " SUPPLIER_PARTS);

// The history holds a line with lots twice: as its line row (sub-number 0)
// and as its lot rows. A movement is counted by its lot rows, and by its
// line row only when the line has none.
#define ONE_ROW_A_MOVEMENT                                                                                      \
    "(coalesce(subindex, 0) <> 0 OR NOT EXISTS (SELECT 1 FROM t_history k WHERE k.orderno = t_history.orderno " \
    "AND k.indexno = t_history.indexno AND coalesce(k.typeflag, '') = coalesce(t_history.typeflag, '') "        \
    "AND coalesce(k.sag_ku, '') = coalesce(t_history.sag_ku, '') AND coalesce(k.subindex, 0) <> 0))"

// The supplier's stock summed per part and lot (rows of quantity 0 left
// out), and the period's history of the same part and lot summed by
// reason, into one row each. Parts are the supplier's distinct part codes,
// so a part under two types counts its stock and history once.
const frame::DialectSql kAddTotals = frame::same(
    "INSERT INTO t_monthly (year, month, item_code, soufusu, henkansu, haikisu, nyukosu, zaikosu, shiyousu, lotno) "
    "SELECT ?, ?, s.item_code, coalesce(h.soufu, 0), coalesce(h.henkan, 0), coalesce(h.haiki, 0), "
    "coalesce(h.nyuko, 0), s.zaiko, coalesce(h.shuko, 0) - coalesce(h.henko, 0), s.lotno "
    "FROM (SELECT item_code, lotno, sum(realnum) AS zaiko FROM t_detail WHERE realnum <> 0 AND item_code "
    "IN " SUPPLIER_PARTS
    " GROUP BY item_code, lotno) s "
    "LEFT JOIN (SELECT item_code, coalesce(lotno, '') AS lotno, "
    "sum(CASE WHEN reason_code = '22' THEN realnum ELSE 0 END) AS soufu, "
    "sum(CASE WHEN reason_code = '23' THEN realnum ELSE 0 END) AS henkan, "
    "sum(CASE WHEN reason_code = '24' THEN realnum ELSE 0 END) AS haiki, "
    "sum(CASE WHEN reason_code = '11' THEN realnum ELSE 0 END) AS nyuko, "
    "sum(CASE WHEN reason_code = '12' THEN realnum ELSE 0 END) AS henko, "
    "sum(CASE WHEN reason_code IN ('21', '25', '26') THEN realnum ELSE 0 END) AS shuko "
    "FROM t_history WHERE realdate >= ? AND realdate < ? AND item_code IN " SUPPLIER_PARTS " AND " ONE_ROW_A_MOVEMENT
    " GROUP BY item_code, coalesce(lotno, '')) h ON h.item_code = s.item_code AND h.lotno = s.lotno");

// Every cell quantity of the supplier's parts as the quantity at the last
// close.
const frame::DialectSql kKeepOldNum =
    frame::same("UPDATE t_total SET oldnum = realnum WHERE item_code IN " SUPPLIER_PARTS);

// The reorder level of every type of a part whose plain-type row is the
// supplier's: the usage of the two months, cut to a whole number. Parts
// without a row of those months keep theirs.
#define BASE_MONTHS "((m.year = ? AND m.month = ?) OR (m.year = ? AND m.month = ?))"
#define BASE_PARTS                                                           \
    " WHERE code IN (SELECT m.item_code FROM t_monthly m WHERE " BASE_MONTHS \
    " AND m.item_code IN "                                                   \
    "(SELECT p.code FROM t_item p WHERE coalesce(p.type, '') = '' AND p.supply_code = ?))"
const frame::DialectSql kUpdateBase = {
    "UPDATE t_item SET baseline = (SELECT CAST(trunc(sum(m.shiyousu)) AS integer) FROM t_monthly m "
    "WHERE m.item_code = t_item.code AND " BASE_MONTHS ")" BASE_PARTS,
    "UPDATE t_item SET baseline = (SELECT CAST(sum(m.shiyousu) AS integer) FROM t_monthly m "
    "WHERE m.item_code = t_item.code AND " BASE_MONTHS ")" BASE_PARTS,
};

// The suppliers whose closing day reads as the number bound; a closing
// day that is no whole number reads as 0. The file database's driver hands
// the bound number over as text, which never equals an integer there: the
// cast makes it the number again.
#define SUPPLIERS_HEAD "SELECT code, name, person, postno, address, tel, fax, email, memo FROM t_supply WHERE "
const frame::DialectSql kSuppliersOfDay = {
    SUPPLIERS_HEAD
    "(CASE WHEN trim(memo) ~ '^[0-9]{1,9}$' THEN CAST(trim(memo) AS integer) ELSE 0 END) = ? "
    "ORDER BY code",
    SUPPLIERS_HEAD
    "(CASE WHEN length(trim(memo)) BETWEEN 1 AND 9 AND trim(memo) NOT GLOB '*[^0-9]*' "
    "THEN CAST(trim(memo) AS integer) ELSE 0 END) = CAST(? AS integer) ORDER BY code",
};

// The usage and stock rows of a month. A part under several types is
// named by its first type, so that each total is listed once; the usage a
// year and two years earlier is that of the part's first lot there.
#define EARLIER_USE(p, years)                                                                           \
    "N(coalesce((SELECT " p ".shiyousu FROM t_monthly " p " WHERE " p ".item_code = M.item_code AND " p \
    ".year = M.year - " years " AND " p ".month = M.month ORDER BY " p ".lotno LIMIT 1), 0))"
const frame::DialectSql kDateSearch = frame::same(
    "SELECT M.year, M.month, M.item_code, i.name, "
    "N(M.zaikosu - M.nyukosu + M.shiyousu + M.soufusu + M.henkansu + M.haikisu), s.name, i.supply_code, "
    "N(M.nyukosu), N(M.soufusu), N(M.henkansu), N(M.haikisu), N(M.shiyousu), N(M.zaikosu), i.memo2, "
    EARLIER_USE("p1", "1") ", " EARLIER_USE("p2", "2") ", s.memo, M.lotno, i.memo1, i.class_code, c.name, i.dept_code, "
    "d.name FROM t_monthly M LEFT JOIN t_item i ON i.code = M.item_code AND coalesce(i.type, '') = "
    "(SELECT min(coalesce(x.type, '')) FROM t_item x WHERE x.code = M.item_code) "
    "LEFT JOIN t_supply s ON s.code = i.supply_code LEFT JOIN t_class c ON c.code = i.class_code "
    "LEFT JOIN t_dept d ON d.code = i.dept_code WHERE M.year = ? AND M.month = ?");
const char* const kDateSearchOrder =
    " ORDER BY coalesce(i.supply_code, ''), coalesce(i.memo2, ''), M.item_code, M.lotno";

// The case totals of a month: every part row of at least one piece a case
// with its cells in stock (identical rows merged) and the month's
// movements of its code, counted once per part row. Quantities are cut to
// whole numbers and the cases of each history row rounded up by integer
// division.
#define CASES_OF(W, condition) \
    "sum(CASE WHEN " condition " THEN (h.q + " W("x.content") " - 1) / " W("x.content") " ELSE 0 END)"
#define CASE_VIEW(W) \
    "SELECT DISTINCT ?, ?, i.code, i.name, N(i.content), coalesce(v.inputs, 0), coalesce(v.inputcase, 0), "  \
    "coalesce(v.outputs, 0), coalesce(v.outputcase, 0), coalesce(v.backcase, 0), coalesce(v.soufucase, 0), " \
    "coalesce(v.henkancase, 0), coalesce(v.haikicase, 0), " W("t.realnum") ", "                              \
    "(" W("t.realnum") " + " W("i.content") " - 1) / " W("i.content") ", "                                  \
    "coalesce(v.inputcase, 0) + coalesce(v.outputcase, 0), coalesce(s.code, ''), s.name, "                   \
    "coalesce(i.class_code, ''), c.name, i.dept_code, d.name "                                               \
    "FROM t_item i JOIN t_total t ON t.item_code = i.code AND t.realnum <> 0 "                               \
    "LEFT JOIN (SELECT x.code, coalesce(x.type, '') AS type, "                                               \
    "sum(CASE WHEN h.sag_ku = '1' THEN h.q ELSE 0 END) AS inputs, "                                          \
    CASES_OF(W, "h.sag_ku = '1'") " AS inputcase, "                                                          \
    "sum(CASE WHEN h.sag_ku = '2' THEN h.q ELSE 0 END) AS outputs, "                                         \
    CASES_OF(W, "h.sag_ku = '2'") " AS outputcase, "                                                         \
    CASES_OF(W, "h.reason_code = '12'") " AS backcase, "                                                     \
    CASES_OF(W, "h.reason_code = '22'") " AS soufucase, "                                                    \
    CASES_OF(W, "h.reason_code = '23'") " AS henkancase, "                                                   \
    CASES_OF(W, "h.reason_code = '24'") " AS haikicase "                                                     \
    "FROM t_item x JOIN (SELECT item_code, sag_ku, reason_code, " W("realnum") " AS q FROM t_history "       \
    "WHERE realdate >= ? AND realdate < ? AND realnum IS NOT NULL) h ON h.item_code = x.code "               \
    "WHERE " W("x.content") " > 0 GROUP BY x.code, coalesce(x.type, '')) v "                                 \
    "ON v.code = i.code AND v.type = coalesce(i.type, '') "                                                  \
    "LEFT JOIN t_supply s ON s.code = i.supply_code LEFT JOIN t_class c ON c.code = i.class_code "           \
    "LEFT JOIN t_dept d ON d.code = i.dept_code WHERE " W("i.content") " > 0 ORDER BY 17, 19, 3, 14, 4"
#define WHOLE_SERVER(x) "CAST(trunc(" x ") AS integer)"
#define WHOLE_FILE(x) "CAST(" x " AS integer)"
const frame::DialectSql kCaseView = {CASE_VIEW(WHOLE_SERVER), CASE_VIEW(WHOLE_FILE)};

std::string statement(const frame::DialectSql& sql)
{
    return frame::forms().expand(frame::sqlText(sql));
}

Day today()
{
    return DayOf(frame::program().clock->now());
}

}  // namespace

Cls_Monthly::Cls_Monthly() : RecordBase("Cls_Monthly") {}

std::int32_t Cls_Monthly::GetMonthDatList(std::int16_t shimeDate)
{
    return guardedAs<std::int32_t>("GetMonthDatList", 0, [&] {
        return toResultFile(frame::sqlText(kSuppliersOfDay), {frame::SqlValue::integer(shimeDate)});
    });
}

std::int32_t Cls_Monthly::AddMonthly(const std::string& supplier, std::int16_t shimeDay)
{
    return guardedAs<std::int32_t>("AddMonthly", kMonthlyFailed, [&]() -> std::int32_t {
        const std::optional<ClosingPeriod> period = ClosingPeriodOf(shimeDay, today());
        if (!period) throw records::RecordFault("締め日 " + std::to_string(shimeDay) + " では締め期間が決まりません");
        const frame::SqlValue year = frame::SqlValue::integer(period->year);
        const frame::SqlValue month = frame::SqlValue::integer(period->month);
        frame::TransactionScope scope(connection_, frame::Claim::Write);
        const std::int32_t closed = anyRow(frame::sqlText(kMonthClosed), {year, month, supplier});
        if (closed < 0) return kMonthlyFailed;
        if (closed > 0) return kMonthlyRefused;
        if (!execute(frame::sqlText(kAddTotals), {year, month, supplier, fromMidnight(period->start),
                                                  fromMidnight(AddDays(period->end, 1)), supplier}))
            return kMonthlyFailed;
        if (!execute(frame::sqlText(kKeepOldNum), {supplier})) return kMonthlyFailed;
        return scope.Commit() ? kMonthlyDone : kMonthlyFailed;
    });
}

void Cls_Monthly::UpdateBase(const std::string& supplier)
{
    guarded("UpdateBase", [&]() -> std::int32_t {
        frame::SqlParams params;
        for (int pass = 0; pass < 2; ++pass)
            for (const YearMonth& m : BaseMonths(today())) {
                params.push_back(frame::SqlValue::integer(m.year));
                params.push_back(frame::SqlValue::integer(m.month));
            }
        params.push_back(supplier);
        return execute(frame::sqlText(kUpdateBase), params) ? 0 : records::kFailed;
    });
}

std::int32_t Cls_Monthly::DateSearch()
{
    return guardedAs<std::int32_t>("DateSearch", 0, [&] {
        records::Filters f;
        f.params = {frame::SqlValue::integer(DateStart.year), frame::SqlValue::integer(DateStart.month)};
        f.add(ItemCodeStart, "M.item_code >= ?");
        f.add(ItemCodeEnd, "M.item_code <= ?");
        f.add(SupCodeStart, "i.supply_code >= ?");
        f.add(SupCodeEnd, "i.supply_code <= ?");
        f.add(Deptcode, "i.dept_code = ?");
        return toResultFile(statement(kDateSearch) + f.sql + kDateSearchOrder, f.params);
    });
}

std::int32_t Cls_Monthly::CaseView()
{
    return guardedAs<std::int32_t>("CaseView", 0, [&] {
        const YearMonth m{DateStart.year, DateStart.month};
        return toResultFile(statement(kCaseView), {frame::SqlValue::integer(m.year), frame::SqlValue::integer(m.month),
                                                   fromMidnight(firstOf(m)), fromMidnight(firstOf(monthsLater(m, 1)))});
    });
}

}  // namespace closing
