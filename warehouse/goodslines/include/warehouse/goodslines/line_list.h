// How both sides build the line lists their grids load: one select per
// article master, each column's value stated for a line of the parts
// master and for one of the goods masters, joined by UNION. The grids read
// the result file by column position, so a side states each layout once,
// as a table of these columns.
#pragma once

#include "warehouse/goodslines/goods_line.h"

#include <span>
#include <string>

namespace goodslines {

// One column of a line list: its name in the result and its value on a
// line of the parts master and on one of the goods masters (nullptr: as
// parts). In the values {x} stands for "the line is shown with a '+'",
// {plain} for "the line is shown row by row" (a row whose warehouse has no
// flags is neither), {kind} for the master's caption, and the forms of
// SqlForms::expand may be used. The aliases the values read: a the line's
// row, b the master, c the partner, d the reason, e the line's sums
// (lineSums), f the row's warehouse.
struct ListColumn {
    const char* name;
    const char* parts;
    const char* goods = nullptr;
};

// What one master's select of a line list joins and calls its lines.
struct ListMaster {
    Master master;
    const char* join;        // the master as b
    const char* expandable;  // a lot-tracked part, or a warehouse with free locations
    const char* plain;       // every flag of the line '0'
    const char* kind;        // the caption of the goods-kind column
};
extern const ListMaster kItemList;
extern const ListMaster kSemiList;
extern const ListMaster kGoodsList;

// The select list of layout for lines of master m.
std::string listColumns(std::span<const ListColumn> layout, const ListMaster& m);

// The join of the sums of each line (alias e) over the rows of its kind:
// densum (instructed), minstatus (lowest status), realdone (result of the
// rows at '2' and above), realsum (every row's result), donesum (rows at
// '1' and above). Binds the kind, then the order number.
std::string lineSums(const GoodsSide& side);

// One master's select of the list: the side's line table as a with the
// master, partner, reason, sums and warehouse joined, for the kind and
// order bound in that order (twice: the sums, then the rows), its
// lines only where the master knows the code.
std::string listSelect(const GoodsSide& side, std::span<const ListColumn> layout, const ListMaster& m);

// The ORDER BY of a list by the side's call order: by item code ("2"), by
// warehouse and cell ("3"), by line number ("0", "1", "4"); none for any
// other code; rows equal in those by line number and lot. The columns are
// named item_code, stock_no, cell_no, indexno, lotno.
std::string listOrder(const std::string& callOrder);

}  // namespace goodslines
