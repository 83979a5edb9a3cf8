// The lot pages a terminal scrolls through while it works a line: an item's
// stock lots in the warehouse's picking order (0045) and the lot rows of a
// goods-out line under inspection (0047), at most ten a page, each page
// going on after the last row the terminal was shown.
#include "booking.h"
#include "commands.h"

#include "terminalserver/readers.h"
#include "terminalserver/replies.h"
#include "terminalserver/request.h"

#include <array>

namespace terminalserver {

namespace odbc = dbbridge::odbc;

namespace {

using E = ReplyFieldEncoding;

// Reply 1046, data offsets (frame byte - 12); rows of 75 bytes from 116.
namespace stock_page {
constexpr ReplyField itemCode{0, 16, E::A}, itemType{16, 32, E::A}, itemName{48, 56, E::A}, content{104, 8, E::Q},
    stockNo{112, 2, E::A}, count{114, 2, E::N};
constexpr std::size_t kRows = 116, kRowBytes = 75;
constexpr ReplyField cell{0, 10, E::A}, lot{10, 16, E::A}, quantity{26, 8, E::Q}, firstIn{34, 24, E::A},
    period{58, 16, E::A};
}  // namespace stock_page

// Reply 1044; rows of 57 bytes from 52.
namespace inspect_page {
constexpr ReplyField itemCode{0, 16, E::A}, itemType{16, 32, E::A}, stockNo{48, 2, E::A}, count{50, 2, E::N};
constexpr std::size_t kRows = 52, kRowBytes = 57;
constexpr ReplyField cell{0, 10, E::A}, lot{10, 16, E::A}, period{26, 16, E::A}, quantity{42, 6, E::Q},
    subindex{48, 8, E::N};
}  // namespace inspect_page

ReplyField inRow(const ReplyField& f, std::size_t row)
{
    return {static_cast<std::uint16_t>(f.offset + row), f.width, f.enc, f.literal};
}

// The rows of a page from first on, each ended by LF, and the frame
// closed behind the last.
template <class Row, class PutRow>
void putRows(ReplyFrame& reply, std::size_t first, std::size_t rowBytes, const std::vector<Row>& rows, PutRow put)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::size_t at = first + i * rowBytes;
        put(at, rows[i]);
        reply.data()[at + rowBytes - 1] = '\n';
    }
    reply.close(first + rows.size() * rowBytes);
}

// The page statements by the warehouse's fifoflag, and how a page goes on
// after the last row shown. Each reads the lot columns in the stock-lot
// readers' order.
constexpr const char* kLotColumns =
    "SELECT cellno, lotno, period, realnum, firstindate FROM t_detail WHERE item_code = ? AND item_type = ? "
    "AND stock_no = ? AND realnum <> 0";
// How a page goes on after the last row shown: by date, cell and lot in a
// dated order, by cell and lot otherwise.
constexpr const char* kAfterOlder =
    " AND (firstindate > ? OR (firstindate = ? AND cellno > ?) OR (firstindate = ? AND cellno = ? AND lotno > ?))";
constexpr const char* kAfterNewer =
    " AND (firstindate < ? OR (firstindate = ? AND cellno > ?) OR (firstindate = ? AND cellno = ? AND lotno > ?))";
constexpr const char* kAfterCell = " AND (cellno > ? OR (cellno = ? AND lotno > ?))";

struct LastShown {
    std::string cell, lot, firstIn;
};

Sql pageSql(const CommandContext& c, const PickingOrder& o, odbc::Parameters params, const LastShown& last)
{
    std::string text = std::string(kLotColumns) + std::string(ForDialect(c, o.rows));
    if (!o.dated) {
        text += kAfterCell;
        params.insert(params.end(), {last.cell, last.cell, last.lot});
    } else if (!last.firstIn.empty()) {
        // The first page of a dated order starts at its beginning.
        text += o.descending ? kAfterNewer : kAfterOlder;
        const odbc::Parameter date = odbc::Parameter::timestamp(last.firstIn);
        params.insert(params.end(), {date, date, last.cell, date, last.cell, last.lot});
    }
    return {text + o.order + " LIMIT 10", std::move(params)};
}

const DialectSql kItemName = same("SELECT name FROM t_item WHERE code = ? AND type = ? ORDER BY stock_no LIMIT 1");
const DialectSql kItemContent =
    same("SELECT content FROM t_item WHERE code = ? AND type = ? ORDER BY stock_no LIMIT 1");

void stockPage(CommandContext& c, const std::string& itemCode, const std::string& itemType,
               const std::vector<LotRow>& rows, const std::string& name, Quantity content)
{
    namespace P = stock_page;
    BeginReply(c.reply, "0000", "1046");
    c.reply.put(P::itemCode, itemCode);
    c.reply.put(P::itemType, itemType);
    c.reply.put(P::itemName, name);
    c.reply.put(P::content, content);
    c.reply.put(P::stockNo, c.request.raw(62, 2));
    c.reply.put(P::count, std::int64_t(rows.size()));
    putRows(c.reply, P::kRows, P::kRowBytes, rows, [&](std::size_t at, const LotRow& row) {
        c.reply.put(inRow(P::cell, at), row.cellNo);
        c.reply.put(inRow(P::lot, at), row.lotNo);
        c.reply.put(inRow(P::quantity, at), row.quantity);
        c.reply.put(inRow(P::firstIn, at), row.firstInDate);
        c.reply.put(inRow(P::period, at), row.period);
    });
}

// The lists answer a terminal that is not configured with nothing to send;
// so do the lot pages.
bool configured(CommandContext& c, const char* logName)
{
    if (c.slot) return true;
    c.trace.push_back({"ER", std::string(logName) + "、HT機械号設定エラー"});
    BuildNoDataReply(c.reply, kNothingToSend);
    return false;
}

}  // namespace

void HandleLotDetailRequest(CommandContext& c)
{
    if (!configured(c, "ロット明細要求受信")) return;
    const RequestFrame& r = c.request;
    const std::string itemCode = r.text(14, 16), itemType = r.text(30, 32), stockNo = r.text(62, 2);
    const LastShown last{r.text(64, 10), r.text(74, 16), r.text(98, 24)};
    std::vector<LotRow> rows;
    std::string name;
    Quantity content;
    // A warehouse number outside the table (a sign in the field) has no
    // picking order: its page is empty.
    const std::int64_t number = r.number(62, 2);
    if (number >= 0 && std::size_t(number) < c.data.warehouses.size()) {
        const PickingOrder& o = PickingOrderOf(c.data.warehouses[std::size_t(number)].fifoflag);
        if (!ReadStockLots(c, pageSql(c, o, {itemCode, itemType, stockNo}, last), rows)) {
            c.trace.push_back({"ER", "ロット明細データ取得失敗"});
            rows.clear();
        }
    }
    constexpr std::size_t kNameBuffer = 57;  // 56 bytes and the terminator
    if (QueryText(c, MakeSql(c, kItemName, {itemCode, itemType}), name, kNameBuffer) == kReadFailed) {
        c.trace.push_back({"ER", "部品名称取得失敗"});
        name.clear();
    }
    if (QueryFloat(c, MakeSql(c, kItemContent, {itemCode, itemType}), content) == kReadFailed) {
        c.trace.push_back({"ER", "入り数取得失敗"});
        content = {};
    }
    stockPage(c, itemCode, itemType, rows, name, content);
}

void HandleInspectLotDetailRequest(CommandContext& c)
{
    namespace P = inspect_page;
    if (!configured(c, "検品ロット明細要求受信")) return;
    const RequestFrame& r = c.request;
    const std::string itemCode = r.text(14, 16), itemType = r.text(30, 32);
    std::vector<DetailLotRow> rows;
    const Sql page{
        "SELECT cell_no, lotno, realnum, subindex, period FROM t_output_detail WHERE item_code = ? "
        "AND item_type = ? AND stock_no = ? AND orderno = ? AND indexno = ? AND subindex > ? "
        "ORDER BY subindex LIMIT 10",
        {itemCode, itemType, r.text(62, 2), r.text(64, 16), odbc::Parameter::integer(r.number(80, 8)),
         odbc::Parameter::integer(r.number(88, 8))}};
    if (!ReadDetailLots(c, page, rows)) {
        c.trace.push_back({"ER", "検品ロット明細データ取得失敗"});
        rows.clear();
    }
    BeginReply(c.reply, "0000", "1044");
    c.reply.put(P::itemCode, itemCode);
    c.reply.put(P::itemType, itemType);
    c.reply.put(P::stockNo, r.raw(62, 2));
    c.reply.put(P::count, std::int64_t(rows.size()));
    putRows(c.reply, P::kRows, P::kRowBytes, rows, [&](std::size_t at, const DetailLotRow& row) {
        c.reply.put(inRow(P::cell, at), row.cellNo);
        c.reply.put(inRow(P::lot, at), row.lotNo);
        c.reply.put(inRow(P::period, at), row.period);
        c.reply.put(inRow(P::quantity, at), row.quantity);
        c.reply.put(inRow(P::subindex, at), row.subindex);
    });
}

}  // namespace terminalserver
