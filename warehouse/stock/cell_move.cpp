// The checks, the run and the task log line of a cell move.
#include "warehouse/stock/cell_move.h"

#include "platform/vb.h"
#include "warehouse/frame/database.h"
#include "warehouse/frame/messages.h"
#include "warehouse/frame/program.h"
#include "warehouse/stock/total.h"
#include "warehouse/stores/cell.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace stock {
namespace {

std::string caption(const char* key)
{
    return frame::program().settings.text("MEMOSET", key);
}

// The task log's line of a move done.
std::string logText(const CellMove& m)
{
    return "[" + caption("ITEMCODE") + "      ]：" + m.code + ",[" + caption("ITEMTYPE") + "                   ]：" +
           m.type + ",[移動元倉庫]：" + m.fromStock + ",[移動元棚番]：" + m.fromCell + ",[移動先倉庫]：" + m.toStock +
           ",[移動先棚番]：" + m.toCell + ",[在庫数]：" + m.qty;
}

}  // namespace

// The cell and the target are left out, so rows from different cells of one warehouse match.
// Frm_CellMove::cmd_delete_Click uses this to take an item's rows off the list together.
bool SameItemAndStock(const CellMove& a, const CellMove& b)
{
    return a.code == b.code && a.type == b.type && a.fromStock == b.fromStock;
}

// Target and quantity do not count: one source cell can be listed once for an item, whatever its
// destination.
bool SameSource(const CellMove& a, const CellMove& b)
{
    return a.fromCell == b.fromCell && SameItemAndStock(a, b);
}

std::optional<MoveSource> FirstMoveSource(Cls_Total& total)
{
    const std::string row = total.GetDatForMove();
    if (row.empty()) return std::nullopt;
    const auto field = [&](int n) { return frame::NthField(row, n, "\t"); };
    return MoveSource{.name = field(3), .stockNo = field(4), .stockName = field(5), .qty = field(7)};
}

// Reports its own refusals, so a caller need not add a message for false. It leaves the source's
// keys in total, which the run has to overwrite.
bool MoveMakesSense(const CellMove& move, Cls_Total& total)
{
    // Trimmed on both sides, so that "A-1 " and "A-1" in one warehouse count as the same cell.
    const std::string fromCell = platform::vb::Trim(move.fromCell);
    if (move.fromStock == move.toStock && fromCell == platform::vb::Trim(move.toCell)) {
        frame::ErrorBox("移動先が移動元と同じ棚番です。別の棚番を指定してください。");
        return false;
    }
    // The target takes typed text: only a cell the target warehouse has may
    // receive stock (a failed look-up was reported already).
    stores::Cls_Cell cells;
    cells.StockNo = move.toStock;
    cells.CellNo = move.toCell;
    const std::int32_t known = cells.Exists();
    if (known == 0)
        frame::ErrorBox("移動先の倉庫「" + move.toStock +
                            "」にその棚番はありません。移動先の棚番を一覧から選んでください。",
                        cells.CellNo);
    if (known != 1) return false;
    total.MatCode = move.code;
    total.MatType = move.type;
    total.Stock_No = move.fromStock;
    total.CellNo = fromCell;
    // Empty means no stock row of the item in that cell. Rows that add up to zero still give a
    // text and pass.
    if (total.GetRealnumByCell().empty()) {
        frame::ErrorBox("移動元の棚番にこの部品の在庫がありません。棚番を確かめてください。");
        return false;
    }
    return true;
}

bool MayJoin(const CellMove& move, const std::vector<CellMove>& listed, Cls_Total& total)
{
    using platform::vb::Trim;
    // An incomplete entry is refused without a message. The type is not asked for, since a part
    // may have none.
    if (move.code.empty() || move.fromStock.empty() || Trim(move.fromCell).empty() || move.toStock.empty() ||
        Trim(move.toCell).empty())
        return false;
    if (std::ranges::any_of(listed, [&](const CellMove& m) { return SameSource(m, move); })) {
        frame::ErrorBox("この移動元は既にありますので、追加できません！");
        return false;
    }
    return MoveMakesSense(move, total);
}

bool EveryCellGoes(bool otherWarehouse, const std::vector<std::string>& listed,
                   const std::vector<std::string>& ticked)
{
    // Within one warehouse, or with a single cell to choose from, part of the item's cells may
    // move alone.
    if (!otherWarehouse || listed.size() <= 1) return true;
    // Compared as sets, so order and repeats do not matter: listed A1, A2 agrees with ticked A2,
    // A1, but not with A1 alone.
    return std::set<std::string>(listed.begin(), listed.end()) == std::set<std::string>(ticked.begin(), ticked.end());
}

std::string MoveDate()
{
    const platform::LocalTime now = frame::program().clock->now();
    char today[11];
    std::snprintf(today, sizeof today, "%04d-%02d-%02d", now.year, now.month, now.day);
    return today;
}

// Returns the text of UpdateItem: empty for a move done, "0" where CellMoveRun counts the source
// as empty, anything else as a failure.
std::string RunCellMove(const CellMove& move, Cls_Total& total, const std::string& date, std::int16_t cellFlag)
{
    total.MatCode = move.code;
    total.MatType = move.type;
    // Stock_No and CellNo now mean the target, while MoveMakesSense used them for the source. The
    // source goes into the Old fields, so all of them are set anew for each move.
    total.Stock_No = move.toStock;
    total.CellNo = move.toCell;
    total.UpdateDate = date;
    total.OldCellNo = move.fromCell;
    total.OldStock_No = move.fromStock;
    total.CellFlag = cellFlag;
    const std::string result = total.UpdateItem();
    // Only a move that was done is logged as one.
    if (result.empty()) frame::LogLine("RP", logText(move));
    return result;
}

// A move that fails is only noted here, so the caller can go on with the next one.
void CellMoveRun::run(const CellMove& m)
{
    const std::string result = RunCellMove(m, total_, date_, cellFlag_);
    if (!result.empty())
        (result == "0" ? empty_ : failed_) +=
            m.code + " " + m.fromStock + "/" + m.fromCell + " → " + m.toStock + "/" + m.toCell + "\n";
}

// Meant for the end of the run: one box for each kind of trouble, and none when all moves were
// done.
void CellMoveRun::tell() const
{
    if (!failed_.empty()) frame::ErrorBox("次の移動はできませんでした。在庫は移動前のままです。", failed_);
    if (!empty_.empty())
        frame::WarningBox("次の移動は移動元の棚に在庫がなくなっていたため、何も移動しませんでした。\n" + empty_);
}

}  // namespace stock
