// Warehouses as the stores' tests lay them out directly in the database.
#pragma once

#include "record_fixture.h"

#include <string>

namespace stores::testing {

using namespace records::testing;

// A t_stock row: number, type, flags (cell, fifo, mix), goods kind.
inline std::string stockRow(const std::string& no, const std::string& type, const std::string& cell,
                            const std::string& fifo, const std::string& mix, const std::string& kind = "0")
{
    // The warehouse measures 2 by 3 by 4 with maxmix 1. An empty cell argument stores NULL in
    // cellflag, while empty fifo, mix or kind arguments store empty strings.
    return "INSERT INTO t_stock (stockno,name,type,maxbank,maxbay,maxlevel,maxmix,cellflag,fifoflag,mixflag,flag1) "
           "VALUES ('" +
           no + "','倉庫" + no + "','" + type + "',2,3,4,1," + (cell.empty() ? "NULL" : "'" + cell + "'") + ",'" +
           fifo + "','" + mix + "','" + kind + "')";
}

// One t_total row, always under mixno 1 with usage '0'. Without an item the item_code is an empty
// string, not NULL.
inline std::string cellRow(const std::string& stock, const std::string& cell, const std::string& item = "")
{
    return "INSERT INTO t_total (stock_no,cellno,mixno,item_code,usage) VALUES ('" + stock + "','" + cell + "','1','" +
           item + "','0')";
}

// One t_detail row, despite the name: lot L1 with a realnum of 5. It adds no t_total row; a test
// that needs both also runs cellRow with the same stock, cell and item.
inline std::string stockRowOf(const std::string& stock, const std::string& cell, const std::string& item,
                              const std::string& type = "")
{
    return "INSERT INTO t_detail (stock_no,cellno,mixno,item_code,item_type,lotno,realnum) VALUES ('" + stock + "','" +
           cell + "','1','" + item + "','" + type + "','L1',5)";
}

}  // namespace stores::testing
