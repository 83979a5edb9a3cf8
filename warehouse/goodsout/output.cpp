// The goods-out record's own line writes: the update modes of the shipping
// and inspection work, the rows of removed lots, whole orders with their
// allocation rows, and the small questions about one line.
#include "warehouse/goodsout/output.h"

#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/users/person.h"

#include <array>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <limits>

namespace goodsout {
namespace {

using frame::DialectSql;
using frame::SqlParams;

// The values of a mode in their bound forms.
struct ModeValues {
    frame::SqlValue line, denote, real, realDate;
    std::string user;
};

enum class ModeKind {
    None,    // no statement: nothing changes, the update box and -1
    Shared,  // the write both sides make alike
    Write,   // a statement of its own: 1, or the update box and -1
    Query,   // a number read: the number, or the update box and -1
};

struct OutputMode {
    ModeKind kind;
    DialectSql sql;
    SqlParams (*values)(const Cls_Output& o, const ModeValues& v);
    // Whether the mode writes RealDate: only then is it read as a date, so
    // that a result date left malformed does not fail a mode without it.
    bool dated = false;
};

SqlParams noValues(const Cls_Output&, const ModeValues&)
{
    return {};
}

const std::array<OutputMode, 12> kModes{{
    // 0: the planned line edited.
    {ModeKind::Write,
     frame::same("UPDATE t_output SET dest_code = ?, period = ?, item_code = ?, item_type = ?, stock_no = ?, "
                 "cell_no = ?, mix_no = ?, denotenum = ?, reason_code = ?, groupno = ?, lotno = ?, memo1 = ?, "
                 "memo2 = ?, memo3 = ?, memo4 = ?, status = ?, procflag = ? WHERE orderno = ? AND indexno = ? "
                 "AND typeflag = '0'"),
     [](const Cls_Output& o, const ModeValues& v) -> SqlParams {
         return {o.Dest_Code, o.Period,      o.Item_Code, o.Item_Type, o.StockNo, o.CellNo, o.MixNo,
                 v.denote,    o.Reason_Code, o.GroupNo,   o.LotNo,     o.memo1,   o.Memo2,  o.Memo3,
                 o.Memo4,     o.Status,      o.ProcFlag,  o.OrderNo,   v.line};
     }},
    // 1: a result saved on the planned line.
    {ModeKind::Shared, {"", ""}, noValues},
    // 2: a result added to the planned line, by a relative amount so that
    // the terminal server's result meanwhile is kept.
    {ModeKind::Write,
     frame::same("UPDATE t_output SET status = ?, realnum = coalesce(realnum, 0) + ?, realdate = ?, operateid = ? "
                 "WHERE orderno = ? AND indexno = ? AND typeflag = '0'"),
     [](const Cls_Output& o, const ModeValues& v) -> SqlParams {
         return {o.Status, v.real, v.realDate, v.user, o.OrderNo, v.line};
     },
     true},
    // 3: status and result of the LotNo row alone, so that a line of
    // several lots keeps each lot's own quantity.
    {ModeKind::Shared, {"", ""}, noValues},
    // 4: the LotNo row of the planned line back to unprocessed.
    {ModeKind::Shared, {"", ""}, noValues},
    // 5: every row of the line sent to the terminals, whatever its kind.
    {ModeKind::Write, frame::same("UPDATE t_output SET status = '1' WHERE orderno = ? AND indexno = ?"),
     [](const Cls_Output& o, const ModeValues& v) -> SqlParams {
         return {o.OrderNo, v.line};
     }},
    // 6: an inspection row.
    {ModeKind::Write,
     frame::same(
         "INSERT INTO t_output (indexno, orderno, dest_code, item_code, denotenum, realnum, groupno, orderdate, "
         "operateid, lotno, status, item_type) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '-1', '4', ?)"),
     [](const Cls_Output& o, const ModeValues& v) -> SqlParams {
         return {v.line,      o.OrderNo,  o.Dest_Code, o.Item_Code,
                 v.denote,    v.real,     o.GroupNo,   frame::SqlValue::timestamp(frame::BoundDateTime(o.OrderDate)),
                 o.OperateID, o.Item_Type};
     }},
    // 7: the line's rows of that destination and item marked inspected.
    {ModeKind::Write,
     frame::same("UPDATE t_output SET status = '4', realnum = ?, groupno = ?, lotno = '-1', operateid = ? "
                 "WHERE orderno = ? AND dest_code = ? AND item_code = ? AND indexno = ?"),
     [](const Cls_Output& o, const ModeValues& v) -> SqlParams {
         return {v.real, o.GroupNo, o.OperateID, o.OrderNo, o.Dest_Code, o.Item_Code, v.line};
     }},
    // 8: the inspected rows of the destination's line number, of any order.
    {ModeKind::Query, frame::same("SELECT count(*) FROM t_output WHERE dest_code = ? AND indexno = ? AND status = '4'"),
     [](const Cls_Output& o, const ModeValues& v) -> SqlParams {
         return {o.Dest_Code, v.line};
     }},
    // 9: every row of the line shipped.
    {ModeKind::Write, frame::same("UPDATE t_output SET status = '3' WHERE orderno = ? AND indexno = ?"),
     [](const Cls_Output& o, const ModeValues& v) -> SqlParams {
         return {o.OrderNo, v.line};
     }},
    // 10: the order's highest line number.
    {ModeKind::Query, frame::same("SELECT coalesce(max(indexno), 0) FROM t_output WHERE orderno = ?"),
     [](const Cls_Output& o, const ModeValues&) -> SqlParams { return {o.OrderNo}; }},
    // 11: the instructed quantity of a destination, an item repeated with
    // the same quantity counted once.
    {ModeKind::Query,
     frame::same(
         "SELECT coalesce(sum(denotenum), 0) FROM (SELECT DISTINCT denotenum, item_code, item_type FROM t_output "
         "WHERE orderno = ? AND dest_code = ?) DERIVEDTBL"),
     [](const Cls_Output& o, const ModeValues&) -> SqlParams {
         return {o.OrderNo, o.Dest_Code};
     }},
}};

const DialectSql kLotOfOne =
    frame::same("SELECT orderno FROM t_output WHERE orderno = ? AND indexno = ? AND lotno = ? AND realnum = 1");
const DialectSql kLineTypes = frame::same("SELECT DISTINCT item_type FROM t_output WHERE orderno = ? AND indexno = ?");
const DialectSql kDeleteRemovedLots =
    frame::same("DELETE FROM t_output WHERE orderno = ? AND lotno = '-2' AND dest_code = ?");
const DialectSql kDeleteAllocations = frame::same("DELETE FROM t_lack WHERE orderno = ?");
const DialectSql kDeleteLineAllocations = frame::same("DELETE FROM t_lack WHERE orderno = ? AND indexno = ?");
const DialectSql kDeleteUntouchedOrder = frame::same(
    "DELETE FROM t_output WHERE orderno = ? AND typeflag = '0' AND NOT EXISTS (SELECT 1 FROM t_output x "
    "WHERE x.orderno = ? AND x.typeflag = '0' AND COALESCE(NULLIF(x.status, ''), '0') <> '0')");
const DialectSql kPlannedRowsLeft = frame::same("SELECT count(*) FROM t_output WHERE orderno = ? AND typeflag = '0'");

// A read number as it stands; anything else, empty text too, is a fault.
double numberOf(const std::string& text)
{
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        throw records::RecordFault("数値ではありません: [" + text + "]");
    return value;
}

// A count or sum as a 32-bit whole number, halves to even; empty is 0.
std::int32_t wholeOf(const std::string& text)
{
    if (text.empty()) return 0;
    const double value = numberOf(text);
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    if (rounded > std::numeric_limits<std::int32_t>::max() || rounded < std::numeric_limits<std::int32_t>::min())
        throw records::RecordFault("数値が 32 ビットを超えます: " + text);
    return static_cast<std::int32_t>(rounded);
}

}  // namespace

Cls_Output::Cls_Output() : goodslines::GoodsLine("Cls_Output", goodslines::kGoodsOutSide) {}

void Cls_Output::SetSqlFileName(const std::string& path)
{
    resultFile_ = path;
}

void Cls_Output::RestoreSqlFileName()
{
    resultFile_ = frame::program().paths.queryResultFile;
}

std::optional<std::int32_t> Cls_Output::readNumber(const std::string& sql, const frame::SqlParams& params)
{
    std::string rows;
    if (frame::RunSql(connection_, sql, params, rows, frame::kPlainBuffer) < 0) return std::nullopt;
    return wholeOf(frame::NthField(rows, 1, "\t"));
}

std::optional<double> Cls_Output::DestinationDenoteSum()
{
    return guardedAs<std::optional<double>>("DestinationDenoteSum", std::nullopt, [&]() -> std::optional<double> {
        constexpr std::size_t kDestinationSum = 11;
        const OutputMode& m = kModes[kDestinationSum];
        std::string rows;
        if (frame::RunSql(connection_, frame::sqlText(m.sql), m.values(*this, ModeValues{}), rows,
                          frame::kPlainBuffer) < 0) {
            frame::ErrorBox(records::kUpdateFailedBox, "");
            return std::nullopt;
        }
        return numberOf(frame::NthField(rows, 1, "\t"));
    });
}

std::int32_t Cls_Output::Update(std::int16_t Statuss)
{
    return guardedAs<std::int32_t>("Update", 0, [&] {
        std::int32_t rc = records::kFailed;
        if (Statuss >= 0 && static_cast<std::size_t>(Statuss) < kModes.size()) {
            const OutputMode& m = kModes[static_cast<std::size_t>(Statuss)];
            const ModeValues v{line(), num(DenoteNum), num(RealNum), m.dated ? when(RealDate) : frame::SqlValue(),
                               users::loginUser().id};
            switch (m.kind) {
                case ModeKind::None:
                    break;
                case ModeKind::Shared:
                    rc = updateLine(Statuss);
                    break;
                case ModeKind::Write:
                    rc = execute(frame::sqlText(m.sql), m.values(*this, v)) ? 1 : records::kFailed;
                    break;
                case ModeKind::Query:
                    if (const auto number = readNumber(frame::sqlText(m.sql), m.values(*this, v))) return *number;
                    break;
            }
        }
        if (rc < 0) frame::ErrorBox(records::kUpdateFailedBox, "");
        return rc;
    });
}

std::int32_t Cls_Output::ChkIsExsit()
{
    return guardedAs<std::int32_t>("ChkIsExsit", 0, [&] {
        return anyRow(frame::sqlText(kLotOfOne), {OrderNo, line(), LotNo}) > 0 ? 1 : -1;
    });
}

std::string Cls_Output::GetType()
{
    return guardedText("GetType", [&]() -> std::string {
        std::string rows;
        if (frame::RunSql(connection_, frame::sqlText(kLineTypes), {OrderNo, line()}, rows, frame::kPlainBuffer) == 1)
            return rows;
        frame::ReportFailure(0, "", "", true);
        return {};
    });
}

std::int32_t Cls_Output::Delete1()
{
    return guardedAs<std::int32_t>("Delete1", 0, [&] {
        if (execute(frame::sqlText(kDeleteRemovedLots), {OrderNo, Dest_Code})) return 1;
        frame::ErrorBox(records::kDeleteFailedBox, "");
        return records::kFailed;
    });
}

// A line sent to a terminal, saved, picked or shipped keeps its whole
// order: its issued lots and stock bookings would lose the line they
// belong to.
void Cls_Output::DeleteOrd()
{
    DeleteUntouchedOrd();
}

// The lines and their allocation rows go together, only with the order:
// allocations left behind would still hold stock for an order that no
// longer exists, and a refused delete keeps both.
bool Cls_Output::DeleteUntouchedOrd()
{
    return guardedAs<bool>("DeleteUntouchedOrd", false, [&] {
        frame::TransactionScope scope(connection_, frame::Claim::Write);
        if (!holdPlannedRows(false) || !execute(frame::sqlText(kDeleteUntouchedOrder), {OrderNo, OrderNo}))
            return false;
        const std::optional<std::int32_t> left = readNumber(frame::sqlText(kPlannedRowsLeft), {OrderNo});
        if (!left || *left != 0) return false;
        return execute(frame::sqlText(kDeleteAllocations), {OrderNo}) && scope.Commit();
    });
}

std::int32_t Cls_Output::DeleteOpenLineWithLacks(const std::string& status)
{
    return guardedAs<std::int32_t>("DeleteOpenLineWithLacks", records::kFailed, [&] {
        frame::TransactionScope scope(connection_, frame::Claim::Write);
        std::int32_t done = DeleteOpenLine(status);
        if (done == 1 && !execute(frame::sqlText(kDeleteLineAllocations), {OrderNo, line()})) done = records::kFailed;
        if (done == 1 && !scope.Commit()) done = records::kFailed;
        return done;
    });
}

}  // namespace goodsout
