// One move of an item's whole stock in a cell to another cell, as the cell
// move screen collects them: its checks, its run as one transaction of the
// stock class and its line in the task log.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace stock {

class Cls_Total;

struct CellMove {
    std::string code, type, name, qty, fromStock, fromCell, toStock, toCell;
};

// Whether two moves take the same item (code and type) from the same
// warehouse, and from the same cell too.
bool SameItemAndStock(const CellMove& a, const CellMove& b);
bool SameSource(const CellMove& a, const CellMove& b);

// The item's first stock row as a move starts from it: the item's name,
// the warehouse and its name, the quantity.
struct MoveSource {
    std::string name, stockNo, stockName, qty;
};
// That row of total's item (MatCode and MatType); none when it has none.
std::optional<MoveSource> FirstMoveSource(Cls_Total& total);

// Whether the move can be one, else false after its box: a target that is
// the source cell, a target cell its warehouse does not have, a source cell
// that holds none of the item. total does the look-up.
bool MoveMakesSense(const CellMove& move, Cls_Total& total);

// Whether the move may join the listed ones: a move without the item's
// code, a warehouse or a cell is passed over, one whose source is listed
// already is refused with its box, the rest are checked as MoveMakesSense
// checks them.
bool MayJoin(const CellMove& move, const std::vector<CellMove>& listed, Cls_Total& total);

// Into another warehouse every cell of the item must go, or its default
// location would move while stock stays behind: the cells of the ticked
// moves must be the source's listed cells. Within one warehouse, or from a
// single cell, any moves may go.
bool EveryCellGoes(bool otherWarehouse, const std::vector<std::string>& listed,
                   const std::vector<std::string>& ticked);

// Today as the moves' date ("yyyy-mm-dd").
std::string MoveDate();

// The move run by total's UpdateItem on date, the target warehouse's
// location rule cellFlag going along; a move done is logged as its "RP"
// line. UpdateItem's answer: empty when it moved.
std::string RunCellMove(const CellMove& move, Cls_Total& total, const std::string& date, std::int16_t cellFlag);

// Moves run one after another on today's date, each as RunCellMove runs
// it; what they left undone is told once at the end, a line per move: the
// moves that failed (their item stays where it was), and those whose
// source cell had emptied meanwhile.
class CellMoveRun {
public:
    CellMoveRun(Cls_Total& total, std::int16_t cellFlag) : total_(total), cellFlag_(cellFlag) {}
    void run(const CellMove& move);
    // The boxes of the moves left undone; none when every move was done.
    void tell() const;

private:
    Cls_Total& total_;
    std::int16_t cellFlag_;
    std::string date_ = MoveDate();
    std::string failed_, empty_;
};

}  // namespace stock
