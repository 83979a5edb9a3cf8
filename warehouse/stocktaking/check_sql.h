// What the stocktaking statements share: the three item masters a line can
// name, and the pieces of text every line query repeats.
#pragma once

#include "warehouse/frame/database.h"

#include <functional>
#include <string>

namespace stocktaking::detail {

// A master a line's item is looked up in. Line queries read the line as c,
// the master as m and the line's warehouse as s.
struct Master {
    const char* join;       // the master joined to the line
    const char* kindText;   // how the lists name the kind
    const char* goodsKind;  // the warehouses (flag1) whose lines the difference list takes
    const char* tracked;    // the line is kept per lot
    const char* trackFlag;  // the tracking flag column of the lists
    const char* price;      // unit price
};

inline constexpr Master kMasters[] = {
    {.join = "JOIN t_item m ON m.code = c.item_code AND m.type = c.item_type",
     .kindText = "部品",
     .goodsKind = "0",
     .tracked = "coalesce(m.trackflag, '') = '1'",
     .trackFlag = "coalesce(m.trackflag, '')",
     .price = "coalesce(m.price, 0)"},
    {.join = "JOIN t_goods m ON m.code = c.item_code",
     .kindText = "製品",
     .goodsKind = "2",
     .tracked = "coalesce(s.cellflag, '') = '1'",
     .trackFlag = "coalesce(s.cellflag, '')",
     .price = "0"},
    {.join = "JOIN t_semigoods m ON m.code = c.item_code",
     .kindText = "半製品",
     .goodsKind = "1",
     .tracked = "coalesce(s.cellflag, '') = '1'",
     .trackFlag = "coalesce(s.cellflag, '')",
     .price = "0"},
};
inline const Master& kParts = kMasters[0];

// A missing status reads as not processed; '3' and above as confirmed.
inline constexpr const char* kStatus = "coalesce(c.status, '0')";
inline constexpr const char* kIsConfirmed = "coalesce(c.status, '0') >= '3'";
// Only items whose master gives them a name are listed.
inline constexpr const char* kNamed = "coalesce(m.name, '') <> ''";
// The line's book stock: its stock row's quantity.
inline constexpr const char* kBookStock =
    "(SELECT d.realnum FROM t_detail d WHERE d.stock_no = c.stock_no AND d.cellno = c.cell_no AND "
    "d.item_code = c.item_code AND d.item_type = c.item_type AND d.lotno = coalesce(c.lotno, '') LIMIT 1)";

// The selection of each master joined by UNION (distinct), its values bound
// once per selection.
struct Union {
    std::string sql;
    frame::SqlParams params;
};
inline Union unionOfMasters(const std::function<Union(const Master&)>& select)
{
    Union all;
    for (const Master& m : kMasters) {
        Union one = select(m);
        if (!all.sql.empty()) all.sql += " UNION ";
        all.sql += one.sql;
        all.params.insert(all.params.end(), one.params.begin(), one.params.end());
    }
    return all;
}

// A quantity as text, the same on both databases; NULL as empty.
inline std::string quantity(const std::string& e)
{
    return "coalesce(" + frame::forms().numberText(e, 3) + ", '')";
}
// The quantity as a whole number, cut toward zero.
inline std::string whole(const std::string& e)
{
    return "coalesce(" + frame::forms().numberText(e, 0) + ", '0')";
}

}  // namespace stocktaking::detail
