// Stock moved between cells at the terminal (0061), a shipping box
// reported full (0018), and the request that only wants an answer (0019).
#include "booking.h"
#include "commands.h"

#include "terminalserver/replies.h"
#include "wmscore/triggers/trigger_names.h"

#include <array>
#include <string>

namespace terminalserver {

namespace {

// 0061's request. The cells, like every code the terminal pads with
// blanks, lose their trailing blanks: a padded code would never meet the
// code it stands for.
struct MoveFields {
    RequestField itemCode{14, 16}, itemType{30, 32}, fromStock{62, 2}, fromCell{64, 10}, toStock{74, 2},
        toCell{76, 10}, lotNo{86, 16}, period{102, 16}, quantity{118, 6};
};
constexpr MoveFields kMove{};

enum MoveCode : int {
    kMoved = 0,
    kMoveNotConfigured = 100,
    kWarehousesDiffer = 130,
    kDefaultUnwritten = 131,
};

// What the two warehouses of a move must agree in.
constexpr std::array kCompared{&WarehouseEntry::inmode, &WarehouseEntry::outmode, &WarehouseEntry::cellflag,
                               &WarehouseEntry::fifoflag, &WarehouseEntry::mixflag};

bool sameKind(const WarehouseEntry& a, const WarehouseEntry& b)
{
    if (a.rack.type != b.rack.type) return false;
    for (auto field : kCompared)
        if (a.*field != b.*field) return false;
    return true;
}

// The warehouse table's entry of a number field; nothing for a number
// outside the table (a leading minus, say).
const WarehouseEntry* warehouseEntry(const CommandContext& c, RequestField f)
{
    const std::int64_t n = FieldNumber(c.request, f);
    return n >= 0 && std::size_t(n) < c.data.warehouses.size() ? &c.data.warehouses[std::size_t(n)] : nullptr;
}

constexpr const char* kFixedLocation = "0";
const DialectSql kMoveDefault = same("UPDATE t_item SET stock_no = ?, cellno = ? WHERE code = ? AND type = ?");

// The answer of a step that failed; the command keeps nothing of the move,
// so the destination's share goes with it.
void moveRefused(CommandContext& c, int code)
{
    if (c.outcome.ok) c.outcome = {false, "", "the move was refused"};
    BuildCheckResultReply(c.reply, code, 1);
}

void move(CommandContext& c)
{
    if (!c.slot) {
        LogCommandError(c, "移動実績受信、HT機械号設定エラー");
        return BuildCheckResultReply(c.reply, kMoveNotConfigured, 1);
    }
    const WarehouseEntry* from = warehouseEntry(c, kMove.fromStock);
    const WarehouseEntry* to = warehouseEntry(c, kMove.toStock);
    if (!from || !to || !sameKind(*from, *to)) return BuildCheckResultReply(c.reply, kWarehousesDiffer, 1);
    const RequestFrame& r = c.request;
    const StockPlace destination{FieldText(r, kMove.toStock),  FieldText(r, kMove.toCell), FieldText(r, kMove.itemCode),
                                 FieldText(r, kMove.itemType), FieldText(r, kMove.lotNo),  FieldText(r, kMove.period)};
    StockPlace source = destination;
    source.stockNo = FieldText(r, kMove.fromStock);
    source.cellNo = FieldText(r, kMove.fromCell);
    // The quantity is unsigned as the terminal sends it: the move's
    // direction is given by its cells, and a sign would turn it round.
    const std::string quantityText = r.raw(kMove.quantity.at, kMove.quantity.width);
    if (const std::size_t digits = quantityText.find_first_not_of(' ');
        digits == std::string::npos || quantityText.find_first_not_of("0123456789", digits) != std::string::npos) {
        LogCommandError(c, "移動実績受信、数量が不正です: " + quantityText);
        return BuildCheckResultReply(c.reply, kStockUnwritten, 1);
    }
    const std::int64_t quantity = FieldNumber(r, kMove.quantity);
    if (const int code = MoveStockQuantity(c, destination, quantity); code != kBooked) return moveRefused(c, code);
    if (const int code = MoveStockQuantity(c, source, -quantity); code != kBooked) return moveRefused(c, code);
    if (from->cellflag == kFixedLocation &&
        !DoExecSQL(c, MakeSql(c, kMoveDefault,
                              {destination.stockNo, destination.cellNo, destination.itemCode, destination.itemType}))) {
        LogCommandError(c, "移動実績受信、マスタ更新失敗。");
        return moveRefused(c, kDefaultUnwritten);
    }
    BuildCheckResultReply(c.reply, kMoved, 1);
}

// 0018's request: the box at 32-37 and the destination at 38-45.
struct BoxFields {
    RequestField box{32, 6}, destCode{38, 8};
};
constexpr BoxFields kBox{};

}  // namespace

void HandleMoveResult(CommandContext& c)
{
    move(c);
}

// The file is made once the command has committed, and only while
// [SYSTEM] MPLIST is not 0 (see WriteTriggerFiles).
void HandleBoxFullNotice(CommandContext& c)
{
    BuildAckReply(c.reply);
    if (!c.slot) return LogCommandError(c, "通常満杯受信、HT機械号設定エラー");
    const std::string dest = FieldText(c.request, kBox.destCode);
    const std::optional<std::string> name = triggers::boxFullName(dest, int(FieldNumber(c.request, kBox.box)));
    // A destination that would name a file elsewhere gets none.
    if (!name) return LogCommandError(c, "通常満杯受信、ファイル名が不正です: " + dest);
    c.triggerFiles.push_back({LabelSwitch::BoxList, *name});
}

void HandleAckOnlyRequest(CommandContext& c)
{
    BuildAckReply(c.reply);
}

}  // namespace terminalserver
