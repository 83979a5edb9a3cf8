/*
 * Reads the goods-out lines of the case-sort warehouses and works out, from a line's number texts,
 * how many cases it ships and whether it gets a label. Lines joins fixed pieces of SQL, runs the
 * statement into the result file and turns each row of that file into a CaseLabelLine. The
 * calculations take those texts later and touch no database. CaseShipped and CaseLabelRefusal both
 * go through CaseCount, so the count, the shipped quantity and the refusal follow one rounding
 * rule.
 */
#include "case_labels.h"

#include "warehouse/frame/database.h"
#include "warehouse/frame/program.h"

#include <cfenv>
#include <charconv>
#include <cmath>

namespace goodsout {

namespace {

// Selects by the same outmode '2' as the subquery in kLinesFrom; the two must change together.
constexpr const char* kCaseSortWarehouses = "SELECT count(*) FROM t_stock WHERE outmode = '2'";
// Columns in CaseLabelLine's order; the part by code and type, so that a
// line gives one row whatever other types share its code.
constexpr const char* kLinesFrom =
    "SELECT a.orderno, a.dest_code, coalesce(d.name, ''), D(a.orderdate), a.item_code, a.item_type, "
    "coalesce(i.name, ''), i.content, a.denotenum, coalesce(d.person, ''), coalesce(d.postno, ''), "
    "coalesce(d.address, ''), coalesce(d.tel, ''), coalesce(d.fax, ''), a.indexno, a.stock_no, a.cell_no, "
    "coalesce(i.trackflag, '0') FROM t_output a LEFT JOIN t_dest d ON d.code = a.dest_code "
    "LEFT JOIN t_item i ON i.code = a.item_code AND i.type = a.item_type "
    "WHERE a.stock_no IN (SELECT s.stockno FROM t_stock s WHERE s.outmode = '2')";
// A line at a terminal is booked by the terminal's result, and an
// unplanned line is not changed by the booking; both are left out.
constexpr const char* kBookable = " AND a.typeflag = '0' AND a.status IN ('0', '2')";
// Without the status test of kBookable, so lines already sent are found again for a reprint.
constexpr const char* kOfOrder = " AND a.orderno = ?";
constexpr const char* kLinesBy = " ORDER BY a.orderno, a.dest_code, a.indexno, a.lotno";

// The whole text must be one number: "12.5" is read, while "", "12 " and "12a" give nullopt.
// from_chars ignores the locale, so the decimal point is always a full stop.
std::optional<double> numberOf(const std::string& text)
{
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

double roundedHalfEven(double value)
{
    // nearbyint follows the thread's current rounding mode, so the mode is set first: 2.5 gives 2
    // and 3.5 gives 4.
    std::fesetround(FE_TONEAREST);
    return std::nearbyint(value);
}

// A number as its shortest text ("12", "12.5"), whichever database read
// it; empty for none.
std::string plainNumber(const std::string& text)
{
    const std::optional<double> value = numberOf(text);
    if (!value) return {};
    // The shortest text of a double needs at most 24 characters, so the buffer suffices; "12.500"
    // comes out as "12.5".
    char shortest[32];
    const auto [end, ec] = std::to_chars(shortest, shortest + sizeof shortest, *value);
    return ec == std::errc() ? std::string(shortest, end) : std::string();
}

}  // namespace

std::optional<long long> CaseCount(const std::string& quantity, const std::string& content)
{
    const std::optional<double> qty = numberOf(quantity);
    const std::optional<double> per = numberOf(content);
    if (!qty || !per) return std::nullopt;
    // Quantity 25 with content 12 gives 36 / 12 = 3 cases, quantity 24 gives 35 / 12, cut to 2.
    // Only the divisor is rounded on its own; the sum takes the content as read.
    const double perCase = roundedHalfEven(*per);
    // A content such as 0.5 rounds to 0 and would be divided by below.
    if (perCase <= 0) return std::nullopt;
    return static_cast<long long>(std::floor(roundedHalfEven(*qty + *per - 1) / perCase));
}

double CaseShipped(const CaseLabelLine& line)
{
    const std::optional<long long> cases = CaseCount(line.denoteNum, line.content);
    const std::optional<double> per = numberOf(line.content);
    // Three cases of 12 for an instructed 25 ship 36.
    return cases && per ? static_cast<double>(*cases) * *per : 0;
}

CaseRefusal CaseLabelRefusal(const CaseLabelLine& line, bool booking)
{
    const std::optional<double> per = numberOf(line.content);
    // Tested before the count, which is also nullopt for a missing content and would turn
    // NoContent into BelowOne.
    if (!per || *per <= 0) return CaseRefusal::NoContent;
    if (!CaseCount(line.denoteNum, line.content)) return CaseRefusal::BelowOne;
    if (booking && line.lotTracked) return CaseRefusal::LotTracked;
    return CaseRefusal::None;
}

CaseLabelRows::CaseLabelRows() : RecordBase("Cls_Output") {}

std::int32_t CaseLabelRows::Warehouses() const
{
    return guarded("GetCaseSortStocks", [&] {
        const std::string n = firstField(kCaseSortWarehouses, {});
        // count(*) gives a row even when nothing matches, so an empty field means that the query
        // failed, not that there are no warehouses.
        return n.empty() ? records::kFailed : static_cast<std::int32_t>(std::stol(n));
    });
}

std::optional<std::vector<CaseLabelLine>> CaseLabelRows::Lines(const std::string& orderNo) const
{
    using Lines = std::optional<std::vector<CaseLabelLine>>;
    return guardedAs<Lines>("GetCaseLabels", std::nullopt, [&]() -> Lines {
        frame::SqlParams params;
        std::string sql = kLinesFrom;
        if (orderNo.empty()) {
            sql += kBookable;
        } else {
            sql += kOfOrder;
            // Added only together with the placeholder of kOfOrder, so that markers and values
            // stay equal in number.
            params.push_back(orderNo);
        }
        // A failure returns before the result file is read, and as nullopt, which a caller can
        // tell from an order without lines.
        if (toResultFile(frame::forms().expand(sql + kLinesBy), params) < 0) return std::nullopt;
        std::vector<CaseLabelLine> lines;
        for (const std::string& row : frame::QueryResultLines(frame::program().paths.queryResultFile)) {
            // The 18 columns of kLinesFrom fill c[1] to c[18]; a new column needs a larger vector
            // and its own index below.
            std::vector<std::string> c(19);  // the fields count from 1
            frame::SplitFields(row, c, true);
            lines.push_back({.orderNo = c[1],
                             .destCode = c[2],
                             .destName = c[3],
                             .orderDate = c[4],
                             .itemCode = c[5],
                             .itemType = c[6],
                             .itemName = c[7],
                             .content = plainNumber(c[8]),
                             .denoteNum = c[9],
                             .person = c[10],
                             .postNo = c[11],
                             .address = c[12],
                             .tel = c[13],
                             .fax = c[14],
                             .indexNo = c[15],
                             .stockNo = c[16],
                             .cellNo = c[17],
                             .lotTracked = c[18] == "1"});
        }
        return lines;
    });
}

}  // namespace goodsout
