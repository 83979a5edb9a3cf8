// The record readers: each runs one query and copies its first row (or its
// first rows) into a record the reply builders read. A query's columns come
// in the record's order, as its table in readers.cpp lists them; text is
// cut to the record's CP932 width on a character boundary, a NULL reads as
// the empty text or 0, quantities stay exact decimals.
//
// Results: kReadRow (1), kReadNoRow (2, the record as it was) or
// kReadFailed (0: logged, ErrorReply prepared, the command fails).
#pragma once

#include "terminalserver/statements.h"

#include <optional>
#include <string>
#include <vector>

namespace terminalserver {

// The callers' list sizes.
inline constexpr std::size_t kLotListRows = 10;
inline constexpr std::size_t kCodeListRows = 59;
inline constexpr std::size_t kReasonRows = 30;
inline constexpr std::size_t kUnitRows = 30;
inline constexpr std::size_t kPersonRows = 25;

// The column counts of the line, stocktaking-line and item queries.
inline constexpr std::size_t kLineColumns = 45;
inline constexpr std::size_t kCheckLineColumns = 25;
inline constexpr std::size_t kItemColumns = 37;

// A line whose item name is blank takes the name from LookupItemName.
int ReadLineRecord(CommandContext& context, const Sql& sql, LineRecord& line);
int ReadCheckLineRecord(CommandContext& context, const Sql& sql, CheckLineRecord& line);
int ReadItemRecord(CommandContext& context, const Sql& sql, ItemRecord& item);
int ReadProductRecord(CommandContext& context, const Sql& sql, ProductRecord& product);
// cellno, lotno, period, realnum, firstindate of t_detail.
int ReadLotRow(CommandContext& context, const Sql& sql, LotRow& lot);
// The quantity, cell_no, lotno, subindex, period of a lot row.
int ReadDetailLotRow(CommandContext& context, const Sql& sql, DetailLotRow& lot);
// The quantity, item code, item type and a third text.
int ReadCellContent(CommandContext& context, const Sql& sql, CellContentRow& cell);

// The list readers empty their list and fill it with at most its size of
// rows: 1, or 0 on a failure.
// cellno, lotno, period, realnum, firstindate of t_detail.
int ReadStockLots(CommandContext& context, const Sql& sql, std::vector<LotRow>& lots);
// cell_no, lotno, realnum, subindex, period of a line's lot rows.
int ReadDetailLots(CommandContext& context, const Sql& sql, std::vector<DetailLotRow>& lots);
// The first column of each row: the number of codes (0-59), -1 when a 60th
// row comes (too many to send), 0 on a failure.
int ReadCodeList(CommandContext& context, const Sql& sql, std::vector<std::string>& codes);
// Every row of t_reason (code without trailing blanks), t_unit and t_person,
// in the order the database gives them.
int LoadReasons(CommandContext& context, std::vector<ReasonEntry>& reasons);
int LoadUnits(CommandContext& context, std::vector<UnitEntry>& units);
int LoadPersons(CommandContext& context, std::vector<PersonEntry>& persons);

// The finished and semi-finished goods tables whose rows ReadItemBasic reads.
enum class ItemTable { Goods, SemiGoods };
// code, name, class_code and memo1 of the table's row with the code, into
// those fields of item (the others keep their values): 1 found, 0 not found
// or failed.
int ReadItemBasic(CommandContext& context, ItemRecord& item, ItemTable table, std::string_view code);
// The name of a code among parts, finished and semi-finished goods, in that
// order, skipping blank names; at most size - 1 CP932 bytes. 1 found, 0 not
// found or failed.
int LookupItemName(CommandContext& context, std::string_view code, std::string& name, std::size_t size);
// TRACK, LOGIN and MAXPRTNUM of t_sysconfig's SYSTEM section over the
// defaults 0, 1 and 100; a missing row or a value that is no number keeps
// the default. Always 0.
int ReadTerminalSysConfig(CommandContext& context, TerminalSettings& settings);

}  // namespace terminalserver

namespace terminalserver {

// The goods-in and goods-out lines a line request chooses among.
enum class LineSide { GoodsIn, GoodsOut };
// The orders after the status (descending, so that an inspected line '5'
// comes before an untouched '0'), but the last.
enum class LineOrder {
    LineCellItem,      // indexno, cell_no, item_code
    ItemLineCell,      // item_code, indexno, cell_no
    CellLineItem,      // cell_no, indexno, item_code
    Line,              // indexno
    LineDownCellItem,  // indexno descending, cell_no, item_code
    // indexno, cell_no, item_code whatever the status (no status first).
    LineCellItemAnyStatus,
};
// A bound on the line number: the lines below it, or above it.
struct LineBound {
    bool below = false;
    std::int64_t indexno = 0;
};
struct LineChoice {
    LineSide side = LineSide::GoodsIn;
    std::vector<std::string> stockNos;  // the warehouses the line may lie in
    std::string orderNo;
    std::vector<std::string> statuses;  // the candidate statuses
    std::optional<std::string> itemCode;
    // Only lines whose item has no stock row with a quantity anywhere.
    bool withoutStock = false;
    LineOrder order = LineOrder::LineCellItem;
    std::optional<LineBound> bound;
    std::optional<std::string> destCode;  // goods-out: only lines to this destination
};
// The first line worked on a terminal (procflag '1') of the choice, joined
// with its item, reason, names and supplier or destination.
int ReadLineRecord(CommandContext& context, const LineChoice& choice, LineRecord& line);

}  // namespace terminalserver
