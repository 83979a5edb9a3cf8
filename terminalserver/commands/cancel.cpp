// A terminal abandoning its work on one line (0051): what it recorded for
// the line goes, and on request the line goes back to the status it was
// handed out from, so that it can be handed out again. Each status change
// names the status it changes from; lot rows of a line already finished
// are kept.
#include "commands.h"

#include "terminalserver/replies.h"

#include <array>

namespace terminalserver {

namespace odbc = dbbridge::odbc;

namespace {

// 0051's request. The order and warehouse are trimmed as every other
// command's codes are; the line number has six digits here.
struct CancelFields {
    RequestField orderNo{14, 16}, stockNo{30, 2}, indexNo{32, 6}, kind{38, 1, false}, reset{39, 1, false};
};
constexpr CancelFields kCancel{};

// What the lot rows undergo that a cancel always deletes.
enum class Lots {
    Keep,
    // The line's recorded lots, unless the line has gone past '1' (its
    // result is in): an urgent entry has no line before its result.
    Recorded,
    // The rows the inspection added (nothing issued, something counted)
    // go, the others lose their count; while the line is at '4'.
    Inspected,
};
struct CancelKind {
    char kind;
    Lots lots;
    const char* lines;  // the line table (and its lots' table + "_detail")
    const char* from;   // the status reset: from, to (nullptr: none)
    const char* to;
};
constexpr std::array<CancelKind, 6> kCancelKinds{{
    {'1', Lots::Recorded, "t_input", "1", "0"},
    {'2', Lots::Recorded, "t_output", "1", "0"},
    {'3', Lots::Keep, "t_check", "1", "0"},
    {'4', Lots::Inspected, "t_output", "4", "3"},
    {'5', Lots::Keep, "t_input", "4", "0"},
    {'6', Lots::Keep, "t_output", "4", "0"},
}};

const CancelKind* cancelKindOf(char kind)
{
    for (const CancelKind& k : kCancelKinds)
        if (k.kind == kind) return &k;
    return nullptr;
}

struct Line {
    std::string orderNo, stockNo;
    std::int64_t indexNo = 0;
    odbc::Parameters key() const { return {stockNo, orderNo, odbc::Parameter::integer(indexNo)}; }
};

constexpr const char* kOfLine = " WHERE stock_no = ? AND orderno = ? AND indexno = ?";

// The key twice: once for the lot rows, once for their line.
odbc::Parameters twice(const Line& l)
{
    odbc::Parameters p = l.key();
    for (odbc::Parameter& v : l.key()) p.push_back(std::move(v));
    return p;
}

bool deleteLots(CommandContext& c, const CancelKind& k, const Line& l)
{
    const std::string lots = std::string(k.lines) + "_detail";
    switch (k.lots) {
        case Lots::Keep:
            return true;
        case Lots::Recorded:
            if (DoExecSQL(c, {"DELETE FROM " + lots + kOfLine + " AND NOT EXISTS (SELECT 1 FROM " + k.lines + kOfLine +
                                  " AND coalesce(status, '0') <> '1')",
                              twice(l)}))
                return true;
            LogCommandError(c, "中断要求受信、iodetail削除エラー");
            return false;
        case Lots::Inspected: {
            const std::string atFour =
                std::string(" AND EXISTS (SELECT 1 FROM ") + k.lines + kOfLine + " AND status = '4')";
            if (!DoExecSQL(c, {"DELETE FROM " + lots + kOfLine +
                                   " AND coalesce(realnum, 0) = 0 AND coalesce(checknum, 0) <> 0" + atFour,
                               twice(l)})) {
                LogCommandError(c, "中断要求受信、iodetail削除エラー");
                return false;
            }
            if (!DoExecSQL(c, {"UPDATE " + lots + " SET checknum = 0, status = '3'" + kOfLine + atFour, twice(l)})) {
                LogCommandError(c, "outdetail更新エラー");
                return false;
            }
            return true;
        }
    }
    return true;
}

bool resetLine(CommandContext& c, const CancelKind& k, const Line& l)
{
    odbc::Parameters p{k.to};
    for (odbc::Parameter& v : l.key()) p.push_back(std::move(v));
    p.emplace_back(k.from);
    if (DoExecSQL(c,
                  {"UPDATE " + std::string(k.lines) + " SET status = ?" + kOfLine + " AND status = ?", std::move(p)}))
        return true;
    LogCommandError(c, "中断要求受信、更新エラー");
    return false;
}

}  // namespace

// A terminal that is not configured gets the dispatcher's NoDataReply 120.
// A failed statement takes the whole cancel back; the terminal is answered
// 1071 all the same, as it is in every case.
void HandleCancelRequest(CommandContext& c)
{
    if (!c.slot) return LogCommandError(c, "中断要求受信、HT機械号設定エラー");
    const RequestFrame& r = c.request;
    const Line line{FieldText(r, kCancel.orderNo), FieldText(r, kCancel.stockNo), FieldNumber(r, kCancel.indexNo)};
    if (const CancelKind* k = cancelKindOf(FieldText(r, kCancel.kind)[0]))
        if (deleteLots(c, *k, line) && FieldText(r, kCancel.reset) == "1") resetLine(c, *k, line);
    BuildCancelReply(c.reply);
}

}  // namespace terminalserver
